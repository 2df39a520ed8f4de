#pragma once

#include <optional>

#include "desktop/toolkit/dialog.h"
#include "engine/analysis/fits/curve_fits.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace zor {

// Curve Fit: fits a curve of a plot by one of five kinds, shows the result, and on OK adds the fitted curve
// to the plot and copies the equation, as its check boxes say.
class TCurveFitDlg : public TDlgForm {
 public:
  TCurveFitDlg();

  int PlotNumber() const;
  int CurveNumber() const;
  // After OK: the curve that the plot gained, 0 for none.
  int AddedCurve() const { return added_curve_; }

 protected:
  bool Apply() override;

 private:
  void FillCurves();
  void FollowKind();
  void FindParameters();
  bool Fit();
  FitKind Kind() const;

  QComboBox* plots_;
  QComboBox* curves_;
  QRadioButton* kinds_[5];
  QSpinBox* order_;
  QLineEdit* equation_;
  QTableWidget* guesses_;
  QSpinBox* iterations_;
  QLineEdit* tolerance_;
  QCheckBox* show_on_plot_;
  QCheckBox* copy_;
  QPlainTextEdit* results_;
  std::optional<CurveFitResult> fit_;
  int added_curve_ = 0;
};

// "CurveFit Plot=1 Curve=1 Fit=Poly Order=2 Show": the line that replays the dialog's fit.
std::string CurveFitMacroLine(int plot_no, int curve, std::span<const UserFitParameter> guesses);

// The data of a curve, and the names that a fit gives its axes. False when there is no such curve.
bool CurveData(int plot_no, int curve, std::vector<Real>& x, std::vector<Real>& y, std::string& x_name,
               std::string& y_name);

}  // namespace zor
