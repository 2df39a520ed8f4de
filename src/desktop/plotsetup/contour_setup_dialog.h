#pragma once

// X-Y-Z Plot Setup: contour lines, colour bands or a gradient plot from three columns of a table, or from
// a block of it read as a grid of heights. While the grid is made a bar shows the progress, and Abort
// stops it. Opened on a colour-band curve, it makes that curve again from the choices it was made with.

#include <array>

#include "desktop/plotsetup/setup_controls.h"
#include "desktop/toolkit/dialog.h"
#include "engine/plotsetup/contour_setup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QWidget;

namespace zor {

// What the next opening of the dialog starts from: the choices of the last plot made, there or by a macro.
struct ContourDialogDefaults {
  int Resolution = 0;
  bool Bands = false;  // also for a gradient plot
  bool Plot3D = false;
  bool Label = false;
  bool TableData2D = false;
  int TableKind = 0;
  std::array<int, 3> Lists = {-1, -1, -1};
  int Method = -1;
  int TableId = -1;
};
inline ContourDialogDefaults g_contour_defaults;

class TContourSetup : public TDlgForm {
 public:
  // A new plot, contour lines over the plot shown, or (Edit) the band curve of the plot shown made again,
  // its legend shown as label_contours says.
  explicit TContourSetup(ContourMode mode = ContourMode::NewPlot, size_t edited_curve = 0,
                         bool label_contours = true);

  // The controls that tests and the macro words reach.
  QListWidget* XList() const { return x_.List; }
  QListWidget* YList() const { return y_.List; }
  QListWidget* ZList() const { return z_list_; }
  QLineEdit* LevelMinBox() const { return min_z_; }
  QLineEdit* LevelMaxBox() const { return max_z_; }
  QLineEdit* LevelStepBox() const { return step_z_; }
  QRadioButton* TypeButton(ContourType type) const { return types_[static_cast<size_t>(type)]; }
  QCheckBox* LegendBox() const { return legend_; }
  QGroupBox* ZGroup() const { return z_group_; }
  QSlider* SmoothingBar() const { return smoothing_; }
  QPushButton* AbortButton() const { return abort_; }
  void SetTableData2D(bool on);

  // Proposes the limits of an axis in its boxes.
  void MinMax(ContourAxis axis);

  void reject() override;

  // The z group's click on a 3-D plot: between the z variable and the variable that colours the surface.
  void GroupBox3Click(bool by_click = true);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct AxisControls : SetupAxisControls {
    QLabel* FormatLabel = nullptr;
    std::array<bool, 3> Edited = {};
  };

  bool Apply() override;
  QGroupBox* BuildAxis(AxisControls& axis, const QString& letter);
  QWidget* BuildSide();
  void FormActivate();
  void ShowEditedLimits();
  void FillTableKinds();
  void TableIDFill();
  void ShowTableTab(TableKind kind, int number);
  int& KindTab(TableKind kind);
  void WhichTableBoxChange();
  void TableIDBoxChange();
  void SetRows();
  void SetLists();
  void ListClick(QListWidget* list, ContourAxis axis);
  void TypeClick(ContourType type);
  void Plot3DClick();
  bool Plot3D() const;
  void LogClick(AxisControls& axis, ContourAxis which, bool log);
  void StyleMenu(AxisControls& axis);
  void DigitMenu(AxisControls& axis);
  ContourChoices ReadChoices() const;
  void ShowRefusal(ContourField field);
  bool Progress(int percent);
  AxisControls& Of(ContourAxis axis) { return axis == ContourAxis::X ? x_ : y_; }

  PlotSetup tables_;
  ContourRun run_;
  bool overlay_;
  bool edit_;
  PlotRec edited_;  // of an edit, as it was when the dialog opened
  bool label_contours_;
  int shown_plot_ = 0;
  bool aborted_ = false;
  bool working_ = false;
  bool activating_ = false;
  std::array<int, 4> kind_tabs_ = {-1, -1, -1, -1};  // the tab last chosen for each kind of table
  // The colour variable of a 3-D plot: chosen in the z list while the z group is switched to it.
  bool color_selecting_ = false;
  int color_entry_ = -1;
  int saved_z_entry_ = -1;
  QString saved_z_min_;
  QString saved_z_max_;

  PlotHeading heading_;
  QComboBox* table_kind_ = nullptr;
  QComboBox* table_id_ = nullptr;
  QRadioButton* columns_data_ = nullptr;
  QRadioButton* table_data_ = nullptr;
  AxisControls x_;
  AxisControls y_;
  QGroupBox* z_group_ = nullptr;
  QListWidget* z_list_ = nullptr;
  QLineEdit* min_z_ = nullptr;
  QLineEdit* max_z_ = nullptr;
  QLineEdit* step_z_ = nullptr;
  QLabel* step_z_label_ = nullptr;
  std::array<bool, 3> z_edited_ = {};
  QCheckBox* legend_ = nullptr;
  QGroupBox* rows_ = nullptr;
  QSpinBox* first_row_ = nullptr;
  QSpinBox* last_row_ = nullptr;
  QGroupBox* rows_2d_ = nullptr;
  QGroupBox* columns_2d_ = nullptr;
  QSpinBox* first_row_2d_ = nullptr;
  QSpinBox* last_row_2d_ = nullptr;
  QSpinBox* first_column_2d_ = nullptr;
  QSpinBox* last_column_2d_ = nullptr;
  QGroupBox* type_group_ = nullptr;
  std::array<QRadioButton*, 4> types_ = {};  // and the 3-D plot, not offered
  QComboBox* method_ = nullptr;
  QSlider* resolution_ = nullptr;
  QLabel* smoothing_label_ = nullptr;
  QSlider* smoothing_ = nullptr;
  QWidget* progress_panel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* abort_ = nullptr;
};

// The gridding method of the last plot that the dialog made, which a replayed line uses too.
GriddingMethod RememberedGriddingMethod();
// A macro's plot leaves its choices for the next opening of the dialog, as a plot made there does.
void RememberContourChoices(const ContourChoices& choices, int table_tab);

// Opens the dialog for a new plot, or for contour lines over the plot shown.
void RunContourSetup(bool overlay);
// Opens the dialog on a colour-band curve of a plot, which an OK makes again in its place. True when it did.
bool RunContourUpdate(int plot_no, size_t curve, bool label_contours);

}  // namespace zor
