#pragma once

// New Plot Setup and Setup Overlay: the user picks a table, an x column and one or more y columns, and
// the setup makes a curve of each.

#include <array>

#include "desktop/plotsetup/setup_controls.h"
#include "desktop/toolkit/dialog.h"
#include "engine/plot/plot_commit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zor {

class TPlotSetup : public TDlgForm {
 public:
  // A new x-y or bar plot, or more curves on the plot shown.
  TPlotSetup(bool overlay, bool bar_plot);

  const PlotSetup& Setup() const { return setup_; }

  // The controls that tests and the macro words reach, by their names.
  QListWidget* XList() const { return x_.List; }
  QListWidget* YList() const { return y_.List; }

  void reject() override;

 private:
  // The controls of one axis.
  struct AxisControls : SetupAxisControls {
    QComboBox* Scale = nullptr;
    // What the limit boxes show until the user types.
    Real Low = 0;
    Real High = 0;
    Real StepValue = 0;
    bool HasData = false;  // else the minimum box says so
  };

  bool Apply() override;
  QGroupBox* BuildAxis(AxisControls& axis, bool is_y);
  QGroupBox* BuildLabels();
  QWidget* BuildRightColumn();
  void FormActivate();

  void FillTableKinds();
  void WhichTableBoxChange();
  void TableIDFill();
  void TableIDBoxChange();
  void SetRows();
  void SetXList();
  void SetYList();
  void SetErrorBarCB();
  void ListBoxXClick();
  void ListBoxYClick();
  void ScaleBoxChange(bool is_y);
  void MinMax(bool is_y);
  void ShowLocked(AxisControls& axis, PlotAxis remembered);
  void Reformat(AxisControls& axis);
  void FixFormatFields(AxisControls& axis, bool enabled);
  void SetStyle(AxisControls& axis, NumberStyle style);
  void LogClick(bool is_y, bool log);
  void FillSymbols(bool with_bars);
  void SetAutoEntries(bool several);

  bool AxisLocked(bool is_y) const;
  int XColumn() const;
  std::vector<int> YColumns() const;
  PlotChoices ReadChoices() const;
  AxisChoices ReadAxis(const AxisControls& axis) const;
  void ShowRefusal(CommitField field);

  PlotSetup setup_;
  bool overlay_;

  PlotHeading heading_;
  AxisControls x_;
  AxisControls y_;
  QGroupBox* labels_ = nullptr;
  QComboBox* label_font_ = nullptr;
  QSpinBox* label_size_ = nullptr;
  QComboBox* label_style_ = nullptr;
  QComboBox* label_orientation_ = nullptr;
  QComboBox* table_kind_ = nullptr;
  QComboBox* table_id_ = nullptr;
  QSpinBox* first_row_ = nullptr;
  QSpinBox* last_row_ = nullptr;
  QCheckBox* spline_ = nullptr;
  QCheckBox* auto_update_ = nullptr;
  QCheckBox* legend_ = nullptr;
  QCheckBox* array_indices_ = nullptr;
  QCheckBox* error_bars_ = nullptr;
  QLabel* symbol_label_ = nullptr;
  QLabel* line_label_ = nullptr;
  QComboBox* line_ = nullptr;
  QComboBox* symbol_ = nullptr;
  QComboBox* bar_ = nullptr;
  QComboBox* color_ = nullptr;
  int saved_symbol_ = 0;
  int saved_color_ = 0;
  std::array<int, 4> table_index_ = {};  // per table kind, the table last chosen
};

// Opens the setup for a new x-y or bar plot, or for an overlay on the shown plot.
void RunPlotSetup(bool overlay, bool bar_plot);

}  // namespace zor
