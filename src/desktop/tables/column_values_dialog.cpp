/*
 * Changes the cells of one column over a range of rows, by clearing them, entering a string or a
 * series, or applying an equation. The constructor builds and connects the pages before
 * ShowLastSettings fills the fields, so that checking a radio button there also turns the page.
 * Apply then branches on the checked button. String columns are treated apart, as their cells hold
 * the number of a name and not a value to calculate with.
 */
#include "desktop/tables/column_values_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/analysis/column_equation.h"
#include "engine/core/notify.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/tables/cells.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

using SecondMode = AlterSettings::SecondMode;

constexpr int kColumnValuesHelpTopic = 172;
constexpr int kFewestPatternRows = 2;
constexpr int kFullPrecision = 15;

// Strips the brackets that the units may have and puts one pair round them, so m and [m] both read
// [m]. No units give an empty label.
QString UnitsLabel(const TableRec& table, int column) {
  const std::string units = StripSquareBrackets(ColumnUnits(table, column));
  return units.empty() ? QString() : ToQString('[' + units + ']');
}

std::string TypedNumber(const QLineEdit* edit) { return RemoveSpaces(ToEngineText(edit->text())); }

// As the column shows it, unless that would change it.
QString RememberedText(const TableRec& table, int column, Real value) {
  // A rounded text would be read back as another number: if 0.125 were shown as 0.13, the two
  // would differ and the longer form would be used.
  const QString shown = EditableText(table, column, value);
  if (TextToNumber(ToEngineText(shown)) == value) return shown;
  return ToQString(FormatNumberUngrouped(value, kFullPrecision));
}

}  // namespace

// Selected rows 4 to 7 open as 4 to 7. A single row, 4 to 4, opens as the whole table.
TTableChgDlg::TTableChgDlg(TableRec& table, int column, int top_row, int bottom_row)
    : TableChangesDialog(ToQString(ColumnHeaderName(table.Column(column))) +
                         QString(":  Column %1").arg(column)),
      table_(table),
      column_(column),
      first_row_(NewRowSpin(bottom_row > top_row ? top_row : 1, table.Rows)),
      last_row_(NewRowSpin(bottom_row > top_row ? bottom_row : table.Rows, table.Rows)),
      clear_values_(new QRadioButton(Column().IsString ? "C&lear Strings" : "C&lear Values")),
      set_values_(new QRadioButton(Column().IsString ? "&Enter Strings" : "&Enter Values")),
      set_equation_(new QRadioButton("Enter E&quation")),
      values_grid_(new QGridLayout),
      series_(values_grid_),
      use_pattern_(new QCheckBox),
      pattern_kind_(new QComboBox),
      pattern_rows_(NewRowSpin(AlterSettings().AlterPatternRows, kMaxTableRows)),
      equation_(new QLineEdit) {
  auto* rows = new QFormLayout;
  rows->addRow("&First Row", first_row_);
  rows->addRow("Last &Row", last_row_);
  auto* choices = new QVBoxLayout;
  auto* pages = new QStackedWidget;
  const std::pair<QRadioButton*, QWidget*> choice_pages[] = {
      {clear_values_, new QWidget}, {set_values_, MakeValuesGroup()}, {set_equation_, MakeEquationGroup()}};
  for (const auto& [choice, page] : choice_pages) {
    choices->addWidget(choice);
    const int index = pages->addWidget(page);
    // toggled also follows setChecked, which ShowLastSettings uses. The button that is switched
    // off sends false and must not turn the page.
    connect(choice, &QRadioButton::toggled, pages, [pages, index](bool checked) {
      if (checked) pages->setCurrentIndex(index);
    });
  }
  auto* top = new QHBoxLayout;
  top->addLayout(rows, 1);
  top->addSpacing(fontMetrics().height());
  top->addLayout(choices, 1);
  Body()->addLayout(top);
  Body()->addWidget(pages);
  // clicked, unlike toggled, does not follow setChecked, so ShowLastSettings keeps control of the
  // focus.
  connect(set_values_, &QRadioButton::clicked, this, [this] { series_.FirstValue->setFocus(); });
  connect(set_equation_, &QRadioButton::clicked, this, [this] { equation_->setFocus(); });

  const bool takes_equation = table.Kind == TableKind::Lookup && !Column().IsString;
  set_equation_->setVisible(takes_equation);
  // An equation left over here would make ShowLastSettings check the button that has just been
  // hidden.
  if (!takes_equation) Column().Alter.AlterEquation.clear();
  ShowLastSettings();
  SetHelpTopic(*this, kColumnValuesHelpTopic);
}

QGroupBox* TTableChgDlg::MakeValuesGroup() {
  auto* group = new QGroupBox(Column().IsString ? "Enter Strings" : "Enter Values");
  group->setLayout(values_grid_);
  auto* first_units = new QLabel(UnitsLabel(table_, column_));
  auto* second_units = new QLabel(first_units->text());
  // This is the grid that series_ was built on; column 2 puts the units beside its first and
  // second value.
  values_grid_->addWidget(first_units, 0, 2);
  values_grid_->addWidget(second_units, 1, 2);

  auto* pattern = new QWidget;
  auto* row = new QHBoxLayout(pattern);
  row->setContentsMargins({});
  use_pattern_->setAccessibleName("Use a pattern");
  // The order counts: EnterValues casts the index to PatternKind, and ShowLastSettings takes 1 for
  // Apply.
  pattern_kind_->addItems({"Repeat pattern every", "Apply pattern every"});
  pattern_rows_->setObjectName("RepeatApplyRowsEdit");
  pattern_rows_->setMinimum(kFewestPatternRows);
  row->addWidget(use_pattern_);
  for (QWidget* part : std::initializer_list<QWidget*>{pattern_kind_, pattern_rows_, new QLabel("rows")}) {
    row->addWidget(part);
    part->setEnabled(false);
    connect(use_pattern_, &QCheckBox::toggled, part, &QWidget::setEnabled);
  }
  row->addStretch();
  values_grid_->addWidget(pattern, 2, 0, 1, 3);

  // A multiplier has no units, so their label goes. Another mode needs another second value,
  // proposed from the whole table; with a pattern the text in the field is kept.
  connect(series_.LastIncBox, &QComboBox::currentIndexChanged, this, [this, second_units] {
    second_units->setVisible(series_.Mode() != SecondMode::Multiplier && !Column().IsString);
    if (!use_pattern_->isChecked()) ProposeSecondValue({1, table_.Rows});
  });
  if (Column().IsString) {
    // A string has no series or pattern, so just the field of the first value remains.
    for (QWidget* part : std::initializer_list<QWidget*>{series_.FirstValueL, first_units, series_.LastIncBox,
                                                         series_.IncorLast, second_units, pattern}) {
      part->hide();
    }
  }
  return group;
}

QGroupBox* TTableChgDlg::MakeEquationGroup() {
  auto* group = new QGroupBox("Enter Equation (Use #x to refer to values in column x)");
  equation_->setObjectName("EquationEdit");
  (new QFormLayout(group))->addRow(QString("#%1=").arg(column_), equation_);
  return group;
}

// A pattern is shown as it was last entered, from the remembered settings. Without one the fields
// start from what the cells hold now. A remembered equation decides which page opens, and its
// field or the first value is selected, so that typing replaces it.
void TTableChgDlg::ShowLastSettings() {
  const AlterSettings& last = Column().Alter;
  const RowRange rows{first_row_->value(), last_row_->value()};
  series_.SetMode(last.AlterSecondMode);
  if (Column().IsString) {
    series_.FirstValue->setText(ToQString(CellText(table_, rows.First, column_)));
  } else if (last.AlterPattern) {
    use_pattern_->setChecked(true);
    pattern_kind_->setCurrentIndex(last.AlterPatternKind == AlterSettings::PatternKind::Apply ? 1 : 0);
    pattern_rows_->setValue(last.AlterPatternRows);
    series_.FirstValue->setText(RememberedText(table_, column_, last.AlterFirstValue));
    series_.IncorLast->setText(RememberedText(table_, column_, last.AlterSecondValue));
  } else {
    series_.FirstValue->setText(EditableText(table_, column_, GetMyCell(table_, rows.First, column_)));
    // Emptied first, as ProposeSecondValue leaves the field untouched when it has nothing to
    // propose.
    series_.IncorLast->clear();
    ProposeSecondValue(rows);
  }
  equation_->setText(ToQString(last.AlterEquation));
  const bool by_equation = !last.AlterEquation.empty();
  (by_equation ? set_equation_ : set_values_)->setChecked(true);
  QLineEdit* edit = by_equation ? equation_ : series_.FirstValue;
  edit->setFocus();
  edit->selectAll();
}

// The one that would give the values which the rows have now.
void TTableChgDlg::ProposeSecondValue(RowRange rows) {
  if (Column().IsString) return;
  const Real first = GetMyCell(table_, rows.First, column_);
  // The table's last row has no next cell to read; blank stands for it, and then no step can be
  // worked out.
  const Real next = rows.First < table_.Rows ? GetMyCell(table_, rows.First + 1, column_) : kBlankCell;
  Real value = GetMyCell(table_, rows.Last, column_);
  // With 2 and 6 in the first two rows the increment is 4 and the multiplier 3. LastValue takes
  // the cell of the last row as it is.
  if (series_.Mode() != SecondMode::LastValue) {
    const bool multiplies = series_.Mode() == SecondMode::Multiplier;
    // A first value of 0 gives no ratio, but still gives an increment.
    if (IsBlank(first) || IsBlank(next) || (multiplies && first == 0)) return;
    value = multiplies ? next / first : next - first;
  }
  if (!IsBlank(value)) series_.IncorLast->setText(EditableText(table_, column_, value));
}

bool TTableChgDlg::Apply() {
  const RowRange rows{first_row_->value(), last_row_->value()};
  // Comes before the branches, since each of them can change the table.
  KeepForCancel(table_);
  if (set_equation_->isChecked()) return EnterEquation(rows);
  if (set_values_->isChecked()) return Column().IsString ? EnterString(rows) : EnterValues(rows);
  ClearColumnRuns(table_, column_, rows);
  RecordAlterValues(table_, column_, rows, "Clear ");
  return true;
}

bool TTableChgDlg::EnterString(RowRange rows) {
  if (!UnstorableCharacters(series_.FirstValue->text()).isEmpty()) {
    RejectEditValue(series_.FirstValue);
    return false;
  }
  const std::string text = ToEngineText(series_.FirstValue->text());
  // The cell stores, as a Real, the number that FindOrAddName gives for the text. The other
  // settings keep their defaults.
  SetColumnRuns(table_, column_, rows, {.AlterFirstValue = static_cast<Real>(FindOrAddName(text))});
  RecordAlterValues(table_, column_, rows, "First='" + text + '\'');
  return true;
}

bool TTableChgDlg::EnterValues(RowRange rows) {
  std::optional<AlterSettings> fill = series_.Read();
  // Fields that Read rejects leave the cells and the remembered settings as they were.
  if (!fill) return false;
  fill->AlterPattern = use_pattern_->isChecked();
  fill->AlterPatternKind = static_cast<AlterSettings::PatternKind>(pattern_kind_->currentIndex());
  fill->AlterPatternRows = pattern_rows_->value();
  // Remembered with the column, so that ShowLastSettings can offer the same pattern when the
  // dialog opens again.
  Column().Alter = *fill;
  SetColumnRuns(table_, column_, rows, *fill);
  // Records the numbers as they were typed, without spaces, rather than the values read from them.
  RecordAlterValues(table_, column_, rows,
                    FillMacroText(*fill, TypedNumber(series_.FirstValue), TypedNumber(series_.IncorLast)));
  return true;
}

bool TTableChgDlg::EnterEquation(RowRange rows) {
  const ColumnEquationResult result =
      ApplyColumnEquation(table_, column_, rows, ToEngineText(equation_->text()));
  // A pending message is shown whatever the result, then cleared. Only a refusal keeps the dialog
  // open, with the equation selected for correction.
  ShowPendingError();
  ClearError();
  if (result != ColumnEquationResult::Refused) return true;
  equation_->setFocus();
  equation_->selectAll();
  return false;
}

}  // namespace zor
