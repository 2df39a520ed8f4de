#pragma once

// "Modify Plot n: title": the shown plot as a whole and each of its curves. The dialog changes the plot in
// place, so that the Plot window shows each step; Cancel puts back the plot as it was when it opened.

#include <QPoint>
#include <functional>

#include "desktop/toolkit/dialog.h"
#include "engine/plot/plot.h"
#include "engine/plotsetup/band_options.h"
#include "engine/plotsetup/curve_binding.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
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
  QGroupBox* AnimationGroup() const { return animation_; }
  QComboBox* EqualGreaterCB() const { return equal_greater_; }
  QSpinBox* SpinFrame() const { return frame_; }
  QCheckBox* ErrorBarsXCB() const { return error_bars_[0]; }
  QCheckBox* ErrorBarsYCB() const { return error_bars_[1]; }
  QPushButton* HotWirePropsB() const { return data_; }
  QPushButton* DumpDataBtn() const { return get_data_; }
  QGroupBox* PlotOptions() const { return plot_options_; }
  QCheckBox* BandedLegendBox() const { return band_legend_; }
  QCheckBox* FullSpectrumCB() const { return full_spectrum_; }
  QCheckBox* GradientCB() const { return gradient_; }
  QGroupBox* GradientBox() const { return gradient_box_; }
  QCheckBox* SuperimposeCB() const { return superimpose_; }
  QSlider* LengthSB() const { return arrow_length_; }
  QSlider* ArrowHeadSB() const { return arrow_head_; }
  QSlider* DensitySB() const { return density_; }
  QPushButton* BandedUpdateButton() const { return band_update_; }

  // The Delete button: the selected curves go, with their legends and labels.
  void DeleteClick();
  // "Update Contours": the X-Y-Z plot dialog makes the shown band curve again.
  void BandedUpdateButtonClick();
  // Applies the shown curve and the plot's settings, as the Apply button does.
  void ApplyClick();
  // The Data button: binds the shown curve, and the other selected curves of its table, to other rows,
  // columns or another table.
  void HotWirePropsBClick();
  // Get Data: the points of each selected curve go into a new Lookup table.
  void DumpDataBtnClick();
  // Cancel: the plot as it was when the dialog opened.
  void reject() override;

 protected:
  bool Apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildCurveGroup();
  QWidget* BuildPlotOptions();
  QWidget* BuildBandOptions();
  QWidget* BuildPlotGroup();
  MPRRec& Plot() const;
  void FillPlotList();
  void SetPlotLineInfo();
  void ApplyCurveSettings();
  void ApplyShownCurve();
  void ApplyPlotSettings();
  bool ApplySize();
  void MoveCurve(int from, int to);
  void ApplyListOrder();
  void ToggleUnits();
  void ShowSmoothing();
  std::vector<int> SelectedCurves() const;
  int CurveOfRow(int row) const;
  PlotRec* CurrentCurve() const;
  void PlotListBoxClick();
  void EnableForSelection();
  void FillErrorBarBoxes(const PlotRec& curve);
  void ErrorBarsCBClick(int axis);
  void FixHotWireUpdate(int place);
  void DropPendingBindings();
  void FillBandOptions(const PlotRec& curve);
  void ShowGradientOptions(const PlotRec& curve);
  void ChangeBand(const std::function<void(BandOptions&)>& change);
  void DrawPreviews();

  // A new binding that the Data button chose for a curve, read in when the curve is next applied.
  struct PendingBinding {
    int Place = 0;
    CurveBinding Chosen;
  };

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
  bool error_bar_dialog_armed_ = false;
  bool closing_ = false;
  bool binding_refused_ = false;
  std::vector<PendingBinding> bindings_;
  struct DragState {
    bool Armed = false;
    bool Dragging = false;
    int Row = -1;
    QPoint Start;
  };
  DragState drag_;

  QListWidget* list_ = nullptr;
  QLabel* reordered_ = nullptr;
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
  QGroupBox* plot_options_ = nullptr;
  QGroupBox* x_group_ = nullptr;
  QGroupBox* y_group_ = nullptr;
  QGroupBox* animation_ = nullptr;
  QComboBox* equal_greater_ = nullptr;
  QSpinBox* frame_ = nullptr;
  QGroupBox* error_group_ = nullptr;
  std::array<QCheckBox*, 2> error_bars_ = {};
  QPushButton* data_ = nullptr;
  QPushButton* get_data_ = nullptr;
  QWidget* band_options_ = nullptr;
  QCheckBox* band_legend_ = nullptr;
  QCheckBox* full_spectrum_ = nullptr;
  QCheckBox* gradient_ = nullptr;
  QGroupBox* gradient_box_ = nullptr;
  QCheckBox* superimpose_ = nullptr;
  QSlider* arrow_length_ = nullptr;
  QSlider* arrow_head_ = nullptr;
  QSlider* density_ = nullptr;
  QLabel* length_preview_ = nullptr;
  QLabel* density_preview_ = nullptr;
  QPushButton* band_update_ = nullptr;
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
