#pragma once

// "Modify Plot n: title": the shown plot as a whole and each of its curves. The dialog changes the plot in
// place, so that the Plot window shows each step; Cancel puts back the plot as it was when it opened.

#include "desktop/toolkit/dialog.h"
#include "engine/plot/plot.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace zor {

class TModPlot : public TDlgForm {
 public:
  explicit TModPlot(int plot_no);

  QListWidget* PlotListBox() const { return list_; }
  QLineEdit* TitleEdit() const { return title_; }
  QLineEdit* Width() const { return width_; }
  QLineEdit* Height() const { return height_; }
  QPushButton* WidthUnits() const { return units_; }
  QCheckBox* XChange() const { return exchange_; }
  QComboBox* ColorBox() const { return color_; }
  QRadioButton* Y2RB() const { return y2_; }

  // The Delete button: the selected curves go, with their legends and labels.
  void DeleteClick();
  // Applies the shown curve and the plot's settings, as the Apply button does.
  void ApplyClick();
  // Cancel: the plot as it was when the dialog opened.
  void reject() override;

 protected:
  bool Apply() override;

 private:
  QWidget* BuildCurveGroup();
  QWidget* BuildPlotGroup();
  MPRRec& Plot() const;
  void FillPlotList();
  void SetPlotLineInfo();
  void ApplyCurveSettings();
  void ApplyPlotSettings();
  bool ApplySize();
  void ReorderFromList();
  void ToggleUnits();
  void ShowSmoothing();
  std::vector<int> SelectedRows() const;

  // An axis's scale at open, which a curve takes when it moves onto that axis.
  struct OpenScale {
    Real Min = 0;
    Real Max = 1;
    Real Step = 0;
    int Intervals = 5;
    NumberFormatRec Format;
  };
  void TakeOpenScales();
  void ApplySides(PlotRec& curve);

  int plot_no_;
  MPRRec backup_;
  std::array<OpenScale, kPlotAxisCount> open_scales_;
  bool x2_exists_ = false;
  bool y2_exists_ = false;  // whole curves, error values and all
  int current_ = -1;
  bool filling_ = false;
  bool last_exchange_ = false;

  QListWidget* list_ = nullptr;
  QComboBox* line_ = nullptr;
  QComboBox* color_ = nullptr;
  QComboBox* symbol_ = nullptr;
  QSlider* symbol_size_ = nullptr;
  QSpinBox* spacing_ = nullptr;
  QCheckBox* smooth_ = nullptr;
  QComboBox* smooth_kind_ = nullptr;
  QSlider* smooth_points_ = nullptr;
  QFormLayout* curve_form_ = nullptr;
  QCheckBox* auto_update_ = nullptr;
  QRadioButton* x1_ = nullptr;
  QRadioButton* x2_ = nullptr;
  QRadioButton* y1_ = nullptr;
  QRadioButton* y2_ = nullptr;
  QLineEdit* title_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  QPushButton* units_ = nullptr;
  QCheckBox* white_ = nullptr;
  QComboBox* border_color_ = nullptr;
  QComboBox* border_line_ = nullptr;
  QComboBox* grid_color_ = nullptr;
  QComboBox* grid_line_ = nullptr;
  QSpinBox* major_ticks_ = nullptr;
  QSpinBox* minor_ticks_ = nullptr;
  QCheckBox* exchange_ = nullptr;
  QPushButton* delete_ = nullptr;
};

// Plots > Modify Plot, on the plot shown. True when the user pressed OK.
bool RunModifyPlot();

}  // namespace zor
