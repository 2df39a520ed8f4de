/*
 * Edits the error bars of one curve along one axis: two like groups of controls are filled from
 * the stored choice, and OK reads them back into an ErrorBarChoice that goes to ApplyErrorBars.
 * Both sides run through the same functions, with the Side passed in. Within a side the table kind
 * decides the entries of the tab box, the tab decides the current table, and that table fills the
 * column list. Each of these steps resets the ones after it, so stored values must be put back in
 * the same order.
 */
#include "desktop/plotsetup/error_bar_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/plot/plot_setup.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

constexpr int kErrorBarHelpTopic = 425;

constexpr int kTableKindRows = 4;

// These kinds hold a list of tables that SelectTable switches between, so their tab box picks a
// table. For the Integral table the same box picks a run.
bool HasTabs(TableKind kind) { return kind == TableKind::Parametric || kind == TableKind::Lookup; }

// The tab captions that a table kind offers: its tables, or the runs of the Integral table.
QStringList TabsOf(TableKind kind) {
  QStringList captions;
  if (HasTabs(kind)) {
    for (const TableRec& table : TablesOf(kind).Tables) captions << ToQString(table.TableName);
  } else if (kind == TableKind::Integral && CurrentTable(kind)) {
    for (const std::string& caption : RunTabCaptions(*CurrentTable(kind))) captions << ToQString(caption);
  }
  return captions;
}

}  // namespace

TErrorBarDlg::TErrorBarDlg(PlotRec& curve, int axis)
    : TDlgForm("Specify Error Bar Information for "), curve_(curve), axis_(axis) {
  SetHelpTopic(*this, kErrorBarHelpTopic);
  setObjectName("ErrorBarDlg");
  const std::string& name = axis == 1 ? curve.X.ColumnName : curve.Y.ColumnName;
  setWindowTitle(ToQString("Specify Error Bar Information for " + name));
  auto* sides = new QHBoxLayout;
  BuildSide(upper_, "Uncertainty Value", 'P');
  BuildSide(lower_, "Lower Uncertainty Value", 'M');
  sides->addWidget(upper_.Group, 0, Qt::AlignTop);
  sides->addWidget(lower_.Group, 0, Qt::AlignTop);
  Body()->addLayout(sides);
  identical_ = new QCheckBox("Identical upper and lower values");
  identical_->setObjectName("IdenticalCB");
  identical_->setChecked(true);
  // clicked answers the user only, not setChecked, so FormActivate calls IdenticalCBClick itself
  // after it has set the box.
  connect(identical_, &QCheckBox::clicked, this, [this] { IdenticalCBClick(); });
  Body()->addWidget(identical_);
  // Comes last because it fills both groups and the check box, which must all exist by then.
  FormActivate();
}

// Both sides get the same widgets, told apart by the prefix of their object names: the upper
// absolute box is "PAbsEdit", the lower one "MAbsEdit". The connections keep a reference to the
// side, so it must be a member that lives as long as the dialog, not a local copy.
void TErrorBarDlg::BuildSide(Side& side, const char* caption, char prefix) {
  const auto named = [prefix](QWidget* widget, const char* name) {
    widget->setObjectName(QString(QChar(prefix)) + name);
    return widget;
  };
  side.Group = new QGroupBox(caption);
  auto* grid = new QGridLayout(side.Group);
  side.Absolute = new QRadioButton("Absolute uncertainty =");
  side.AbsEdit = new QLineEdit;
  side.Relative = new QRadioButton("Relative uncertainty =");
  side.RelEdit = new QLineEdit;
  side.TableRB = new QRadioButton("Set uncertainty to values in table");
  named(side.Absolute, "AbsoluteRB");
  named(side.AbsEdit, "AbsEdit");
  named(side.Relative, "RelativeRB");
  named(side.RelEdit, "RelEdit");
  named(side.TableRB, "TableRB");
  auto* group = new QButtonGroup(side.Group);
  for (QRadioButton* button : {side.Absolute, side.Relative, side.TableRB}) {
    group->addButton(button);
    connect(button, &QRadioButton::toggled, this, [this, &side](bool on) {
      // A change of source toggles two buttons, one off and one on. Acting only on the one
      // switched on runs SourceClick once, when the new state is settled.
      if (on) SourceClick(side);
    });
  }
  for (QLineEdit* edit : {side.AbsEdit, side.RelEdit})
    edit->setMaximumWidth(10 * fontMetrics().averageCharWidth());
  grid->addWidget(side.Absolute, 0, 0);
  grid->addWidget(side.AbsEdit, 0, 1);
  grid->addWidget(side.Relative, 1, 0);
  grid->addWidget(side.RelEdit, 1, 1);
  grid->addWidget(side.TableRB, 2, 0, 1, 2);

  side.TableBox = new QGroupBox("Table");
  auto* table = new QVBoxLayout(side.TableBox);
  side.WhichTable = new QComboBox;
  side.WhichTable->setMaxVisibleItems(kTableKindRows);
  side.TableID = new QComboBox;
  side.Columns = new QListWidget;
  side.Columns->setMinimumHeight(6 * fontMetrics().height());
  side.Columns->setMaximumHeight(10 * fontMetrics().height());
  table->addWidget(side.WhichTable);
  table->addWidget(side.TableID);
  table->addWidget(side.Columns);
  grid->addWidget(side.TableBox, 3, 0, 1, 2);
  // The columns are filled here as well because FillErrorTableList returns early when the kind has
  // no tab box to show, and would leave the columns of the former kind in the list.
  connect(side.WhichTable, &QComboBox::activated, this, [this, &side] {
    FillErrorTableList(side);
    FillErrorColumnList(side);
  });
  connect(side.TableID, &QComboBox::activated, this, [this, &side] { TableIDBoxChange(side); });
}

// An empty kind box has no data, which reads as 0 and falls back to Parametric. The functions that
// use the result still have to cope with a kind that has no table.
TableKind TErrorBarDlg::KindOf(const Side& side) {
  const int kind = side.WhichTable->currentData().toInt();
  return kind >= 1 && kind <= 4 ? static_cast<TableKind>(kind) : TableKind::Parametric;
}

void TErrorBarDlg::FormActivate() {
  const ErrorBarChoice stored = StoredErrorBarChoice(curve_, axis_);
  FillSide(upper_, stored.Upper);
  FillSide(lower_, stored.Lower);
  identical_->setChecked(stored.Identical);
  IdenticalCBClick();
}

// Only the box of the stored kind gets the stored text, while the other starts at a formatted
// zero. Restoring runs from table kind to tab to column, since each of these fills the next list
// afresh and selects its first entry.
void TErrorBarDlg::FillSide(Side& side, const ErrorSideChoice& stored) {
  const QString zero = ToQString(FormatValue({NumberStyle::Fixed, 4}, 0));
  side.AbsEdit->setText(stored.Kind == ErrorKind::Absolute ? ToQString(stored.ValueText) : zero);
  side.RelEdit->setText(stored.Kind == ErrorKind::Relative ? ToQString(stored.ValueText) : zero);
  side.WhichTable->clear();
  for (const TableKind kind : kTableKinds) {
    if (CurrentTable(kind))
      side.WhichTable->addItem(ToQString(std::string(TableKindName(kind))), static_cast<int>(kind));
  }
  // Kinds without a current table were left out above, so the stored one may be missing. findData
  // then gives -1, and max turns that into the first kind listed.
  side.WhichTable->setCurrentIndex(std::max(side.WhichTable->findData(static_cast<int>(stored.Table)), 0));
  // Without a table there is no column to take the values from.
  side.TableRB->setEnabled(side.WhichTable->count() > 0);
  FillErrorTableList(side);
  FillErrorColumnList(side);
  const TableKind kind = KindOf(side);
  // The constructor gets here before the dialog is on screen, when isVisible would be false for
  // every control. isHidden tells whether the box itself was hidden.
  if (HasTabs(kind) && !side.TableID->isHidden()) {
    const int tables = side.TableID->count();
    // Stored numbers count from 1: table 2 of 3 becomes index 1, while table 5 of 3 falls back to
    // index 0.
    side.TableID->setCurrentIndex(stored.TableNo >= 1 && stored.TableNo <= tables ? stored.TableNo - 1 : 0);
    TableIDBoxChange(side);
  }
  if (stored.Column >= 1 && stored.Column <= side.Columns->count())
    side.Columns->setCurrentRow(stored.Column - 1);
  QRadioButton* chosen = stored.Kind == ErrorKind::Relative                                   ? side.Relative
                         : stored.Kind == ErrorKind::TableColumn && side.TableRB->isEnabled() ? side.TableRB
                                                                                              : side.Absolute;
  chosen->setChecked(true);
  // setChecked sends no signal when the button is already checked, so the controls are enabled or
  // disabled here in any case.
  SourceClick(side);
}

// Only the controls of the chosen source can be used.
void TErrorBarDlg::SourceClick(Side& side) {
  side.AbsEdit->setEnabled(side.Absolute->isChecked());
  side.RelEdit->setEnabled(side.Relative->isChecked());
  const bool table = side.TableRB->isChecked();
  for (QWidget* widget : {static_cast<QWidget*>(side.WhichTable), static_cast<QWidget*>(side.TableID),
                          static_cast<QWidget*>(side.Columns)})
    widget->setEnabled(table);
}

void TErrorBarDlg::FillErrorTableList(Side& side) {
  const TableKind kind = KindOf(side);
  const QStringList tabs = TabsOf(kind);
  // The Integral table offers its runs only when it has several.
  const bool shown = HasTabs(kind) ? !tabs.isEmpty() : kind == TableKind::Integral && tabs.size() >= 2;
  side.TableID->clear();
  side.TableID->setHidden(!shown);
  if (!shown) return;
  side.TableID->addItems(tabs);
  side.TableID->setCurrentIndex(0);
  TableIDBoxChange(side);
}

void TErrorBarDlg::TableIDBoxChange(Side& side) {
  const TableKind kind = KindOf(side);
  // The columns are read from the current table of the kind, so it has to be switched before they
  // are listed. Picking an Integral run switches no table; its number only goes into the choice.
  if (HasTabs(kind) && side.TableID->count() > 0) SelectTable(kind, side.TableID->currentIndex() + 1);
  FillErrorColumnList(side);
}

void TErrorBarDlg::FillErrorColumnList(Side& side) {
  // Cleared before the test, so that a kind without a table shows an empty list instead of the
  // former columns.
  side.Columns->clear();
  const TableKind kind = KindOf(side);
  const TableRec* table = CurrentTable(kind);
  if (!table) return;
  for (const ColumnEntry& entry : TableColumnEntries(*table)) {
    auto* item = new QListWidgetItem(ToQString(entry.Name));
    item->setData(Qt::UserRole, entry.IsString ? 1 : 0);
    side.Columns->addItem(item);
  }
  if (side.Columns->count() > 0) side.Columns->setCurrentRow(0);
}

// The lower group is hidden, not cleared, so its entries come back when the box is unticked.
void TErrorBarDlg::IdenticalCBClick() {
  const bool identical = identical_->isChecked();
  lower_.Group->setHidden(identical);
  upper_.Group->setTitle(identical ? "Uncertainty Value" : "Upper Uncertainty Value");
  adjustSize();
}

// Texts are passed on as typed, for ApplyErrorBars to judge. Table and column numbers count from
// 1, and 0 means none: row 0 gives column 1, and a list without a current row, -1, gives column 0.
ErrorSideChoice TErrorBarDlg::ChoiceOf(const Side& side) const {
  ErrorSideChoice choice;
  if (side.Relative->isChecked()) {
    choice.Kind = ErrorKind::Relative;
    choice.ValueText = ToEngineText(side.RelEdit->text());
  } else if (side.TableRB->isChecked()) {
    choice.Kind = ErrorKind::TableColumn;
    choice.Table = KindOf(side);
    choice.TableNo = side.TableID->isHidden() ? 0 : side.TableID->currentIndex() + 1;
    choice.Column = side.Columns->currentRow() + 1;
  } else {
    choice.Kind = ErrorKind::Absolute;
    choice.ValueText = ToEngineText(side.AbsEdit->text());
  }
  return choice;
}

bool TErrorBarDlg::Apply() {
  // The lower side is read even while it is hidden; the flag beside it says that both are alike.
  const ErrorBarChoice choice{ChoiceOf(upper_), ChoiceOf(lower_), identical_->isChecked()};
  const auto fewer = [] {
    return ShowMessageBox(MessageText(Msg::TooFewUncertaintyValues), MessageKind::WarningYesNo) ==
           Answer::Yes;
  };
  const auto value_edit = [](const Side& side) {
    return side.Relative->isChecked() ? side.RelEdit : side.AbsEdit;
  };
  switch (ApplyErrorBars(curve_, axis_, choice, fewer)) {
    case ErrorBarRefusal::UpperValue:
      RejectEditValue(value_edit(upper_));
      return false;
    case ErrorBarRefusal::LowerValue:
      RejectEditValue(value_edit(lower_));
      return false;
    // The user said no to the question, so no box is marked as wrong.
    case ErrorBarRefusal::Declined:
      return false;
    case ErrorBarRefusal::None:
      break;
  }
  return true;
}

}  // namespace zor
