#pragma once

// "Modify Axis for ...": one axis of the shown plot at a time. The axis buttons apply what was typed for
// the axis being left; OK applies and keeps the plot's texts and objects at their data values; Cancel puts
// every axis back as it was when the dialog opened.

#include "desktop/toolkit/dialog.h"
#include "engine/plotsetup/modify_axis.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace zor {

class TModAxisDlg : public TDlgForm {
 public:
  explicit TModAxisDlg(AxisEditor editor);

  PlotAxis Axis() const { return editor_.Axis(); }
  // Clicks an axis button: the boxes shown are applied first, and a refusal keeps the axis.
  void SwitchAxis(PlotAxis axis);
  // The boxes as the user left them.
  AxisForm ReadForm() const;
  // Cancel: the plot as it was when the dialog opened.
  void reject() override;

  QLineEdit* MinVE() const { return min_; }
  QLineEdit* MaxVE() const { return max_; }
  QLineEdit* IntervalV() const { return interval_; }
  QLineEdit* SizeV() const { return size_; }
  QCheckBox* GridBox() const { return grid_; }
  QCheckBox* AutoRescaleCB() const { return auto_scale_; }
  QRadioButton* AxisButton(PlotAxis axis) const { return axis_buttons_[axis]; }

 protected:
  bool Apply() override;

 private:
  void BuildAxisGroup(QVBoxLayout* column);
  void BuildScaleGroup(QVBoxLayout* column);
  void BuildDisplayGroup(QVBoxLayout* column);
  void SetDefaults();
  void ShowKind();
  void ShowGridMode();
  void ShowStyle(char letter);
  void EnableLimits();
  // Sends the user back to a refused box; false.
  bool Refuse(AxisField field);

  AxisEditor editor_;
  std::optional<AxisForm> shown_;  // the form that the boxes were filled from
  bool min_edited_ = false;
  bool max_edited_ = false;
  bool minor_grids_ = false;
  char style_letter_ = 'A';
  int digits_ = 3;

  std::array<QRadioButton*, kPlotAxisCount> axis_buttons_ = {};
  QLineEdit* min_ = nullptr;
  QLineEdit* max_ = nullptr;
  QLineEdit* interval_ = nullptr;
  QLabel* interval_label_ = nullptr;
  QRadioButton* linear_ = nullptr;
  QRadioButton* log_ = nullptr;
  QCheckBox* log_ticks_ = nullptr;
  QCheckBox* grid_ = nullptr;
  QPushButton* grids_or_ticks_ = nullptr;
  QLineEdit* minor_ = nullptr;
  QCheckBox* zero_ = nullptr;
  QCheckBox* show_scale_ = nullptr;
  QGroupBox* display_ = nullptr;
  QToolButton* style_ = nullptr;
  QToolButton* digits_box_ = nullptr;
  QComboBox* font_ = nullptr;
  QLineEdit* size_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QComboBox* color_ = nullptr;
  QSpinBox* angle_ = nullptr;
  QCheckBox* same_font_ = nullptr;
  QCheckBox* reverse_ = nullptr;
  QCheckBox* auto_scale_ = nullptr;
};

// Plots > Modify Axes, with the lower x axis; the Plot window opens it on the axis that was double-clicked.
// True when the user pressed OK.
bool RunModifyAxis(PlotAxis axis = kBottomX);

}  // namespace zor
