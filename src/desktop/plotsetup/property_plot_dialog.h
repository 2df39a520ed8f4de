#pragma once

// "Property Plot Information": a fluid, a kind of diagram and the lines to draw on it. The engine's
// PropPlotChoices is the dialog's state; the controls show it and write it back.

#include <array>

#include "desktop/toolkit/dialog.h"
#include "engine/plotsetup/property_plot.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zor {

class TPropPlotDlg : public TDlgForm {
 public:
  TPropPlotDlg();

  // The controls that tests reach.
  QListWidget* FluidList() const { return fluids_; }
  QRadioButton* KindButton(DiagramKind kind) const { return kinds_[static_cast<size_t>(kind)]; }
  QCheckBox* RowBox(bool second, int row) const {
    return Set(second).Rows[static_cast<size_t>(row) - 1].Check;
  }
  QLineEdit* RowEdit(bool second, int row) const {
    return Set(second).Rows[static_cast<size_t>(row) - 1].Edit;
  }
  QPushButton* GroupToggle(bool second) const { return Set(second).Toggle; }
  QCheckBox* QualityBox() const { return quality_; }
  QLineEdit* PressureEdit() const { return pressure_; }
  QLineEdit* LowEdit() const { return t_low_; }
  QLineEdit* HighEdit() const { return t_high_; }
  const PropPlotChoices& Choices() const { return choices_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QCheckBox* Check = nullptr;
    QLineEdit* Edit = nullptr;
    QLabel* Units = nullptr;
  };
  struct LineSet {
    QGroupBox* Group = nullptr;
    QPushButton* Toggle = nullptr;
    std::array<Row, kIsolineRows> Rows;
  };

  bool Apply() override;
  QGroupBox* BuildSet(LineSet& set, const QString& name);
  const LineSet& Set(bool second) const { return second ? second_ : first_; }

  void ListBox1Click();
  void KindClick(DiagramKind kind);
  void GroupClick(LineSet& set);
  void FluidInfoClick();
  void ReferenceListChange();
  void ShowChoices();
  void ReadChoices();

  PropPlotChoices choices_;
  bool showing_ = false;

  QListWidget* fluids_ = nullptr;
  QGroupBox* type_ = nullptr;
  std::array<QRadioButton*, kDiagramKinds> kinds_ = {};
  LineSet first_;
  LineSet second_;
  QGroupBox* pressure_group_ = nullptr;
  QGroupBox* temperature_group_ = nullptr;
  QLineEdit* pressure_ = nullptr;
  QLabel* pressure_units_ = nullptr;
  QLineEdit* t_low_ = nullptr;
  QLineEdit* t_high_ = nullptr;
  QLabel* low_units_ = nullptr;
  QLabel* high_units_ = nullptr;
  QCheckBox* quality_ = nullptr;
  QCheckBox* mollier_ = nullptr;
  QGroupBox* reference_group_ = nullptr;
  QComboBox* reference_ = nullptr;
};

// The Plots menu's Property Plot: the dialog, then the new plot in the Plot window.
void RunPropertyPlot();

}  // namespace zor
