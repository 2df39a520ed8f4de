/*
 * Edits the look of one table column, or of a block of columns, with a live preview in the title
 * of the format group. A change of style or digits goes through FillDigits and ShowExample, which
 * read the current choice back with Format, and the table itself is changed only in Apply or
 * DeleteColumn. For a block the header, position and statistics groups are not built and their
 * pointers stay null, so code that uses them must test IsBlock first. Both ways of changing the
 * table call MakeUndo before they touch it.
 */
#include "desktop/tables/format_table_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "desktop/tables/controls.h"
#include "desktop/tables/table_look.h"
#include "desktop/toolkit/text.h"
#include "desktop/units/unit_list_dialog.h"
#include "engine/core/notify.h"
#include "engine/equations/variable.h"
#include "engine/plot/table_columns.h"
#include "engine/tables/arrays_table.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

// Stands in for the first cell in the preview when that cell is blank or the column holds strings.
constexpr Real kExampleForBlank = 987.654321L;
constexpr int kLongestHeader = 30;
constexpr int kNarrowest = 20;
constexpr int kWidest = 2000;

// For the Time style the box shows the digits as "M" (hours and minutes) or "S" (and seconds), and its list
// what they mean.
class DigitBox : public QComboBox {
 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QStylePainter painter(this);
    QStyleOptionComboBox box;
    initStyleOption(&box);
    // Items without this role give an invalid value and keep their normal text, so the short form
    // appears just for the Time entries that FillDigits marks.
    if (const QVariant shown = currentData(kShownRole); shown.isValid()) box.currentText = shown.toString();
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    painter.drawControl(QStyle::CE_ComboBoxLabel, box);
  }

 public:
  static constexpr int kShownRole = Qt::UserRole + 1;
};

constexpr std::pair<NumberStyle, const char*> kStyles[] = {{NumberStyle::Auto, "Auto format"},
                                                           {NumberStyle::Fixed, "Fixed decimal"},
                                                           {NumberStyle::Exponential, "Exponential"},
                                                           {NumberStyle::Engineering, "Engineering"},
                                                           {NumberStyle::Time, "Time"},
                                                           {NumberStyle::String, "String"},
                                                           {NumberStyle::Hidden, "Hidden"}};

QString CaptionFor(TableKind kind, int column, const CellRange& columns) {
  if (columns.Width() > 1) return QString("Format Columns %1 to %2").arg(columns.Left).arg(columns.Right);
  QString window = ToQString(TableKindName(kind));
  // The names of tables that cannot be edited are shown with "Window" in place of "Table".
  if (!IsEditable(kind)) window.replace("Table", "Window");
  return QString("Format %1 Column %2").arg(window).arg(column);
}

// A double click, or the first item of its menu, opens the list of units.
class UnitsEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void mouseDoubleClickEvent(QMouseEvent*) override { ChooseUnits(); }

  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* list = new QAction("Units List", menu);
    connect(list, &QAction::triggered, this, [this] { ChooseUnits(); });
    // The separator goes before the first standard action and the new item before the separator,
    // which puts the item at the top. If the menu were empty, value(0) would give null and both
    // would simply be appended.
    menu->insertAction(menu->insertSeparator(menu->actions().value(0)), list);
    menu->popup(event->globalPos());
  }

 private:
  void ChooseUnits() {
    TSelUnitsDlg list;
    list.move(window()->frameGeometry().topRight());
    // Cancelling, or accepting without a unit, leaves the text as it was.
    if (list.ShowModal() && !list.SelectedUnit().empty()) setText(ToQString(list.SelectedUnit()));
  }
};

}  // namespace

// A selection one column wide is replaced by the column that was asked for, so columns_ and
// column_ agree whenever IsBlock is false. The statistics are taken once here and later changes of
// format just print them anew.
TFormatTableDlg::TFormatTableDlg(TableRec& table, int column, CellRange selection, int width)
    : TDlgForm(CaptionFor(table.Kind, column, selection)),
      table_(table),
      column_(column),
      columns_(selection.Width() > 1 ? selection : CellRange{column, 1, column, 1}),
      width_(width),
      statistics_(StatisticsOf(table, column)) {
  ColumnHeaderInfo header = HeaderInfo(table, column);
  // The style shown has to agree with what the column holds: a string column is shown as String
  // whatever its stored style, and a numeric column stored as String is shown as Auto.
  if (table.Column(column).IsString) {
    header.Format.Style = NumberStyle::String;
  } else if (header.Format.Style == NumberStyle::String) {
    header.Format.Style = NumberStyle::Auto;
  }

  auto* grid = new QGridLayout;
  Body()->addLayout(grid);
  // The dialog follows its contents, so it shrinks and grows as ShowExample hides and shows rows
  // and groups.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  if (!IsBlock()) grid->addWidget(MakeHeaderGroup(header), 0, 0);
  grid->addWidget(MakeFormatGroup(header.Format), 1, 0);
  if (!IsBlock()) {
    grid->addWidget(MakePositionGroup(), 0, 1);
    grid->addWidget(MakeStatisticsGroup(), 1, 1);
    (title_->isEnabled() ? title_ : units_)->setFocus();
  }
  if (!IsBlock() && IsEditable(table.Kind)) {
    QPushButton* remove = Buttons()->addButton("Delete", QDialogButtonBox::ResetRole);
    // Keeps Enter from pressing Delete when that button has the focus.
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, [this] { DeleteColumn(); });
  }
  // Comes last because for a single column it uses the position box and the statistics fields made
  // above.
  ShowExample();
}

QWidget* TFormatTableDlg::MakeHeaderGroup(const ColumnHeaderInfo& header) {
  auto* group = new QGroupBox("Column Header");
  auto* form = new QFormLayout(group);
  form->addRow("&Title:", title_ = new QLineEdit(ToQString(header.Name)));
  form->addRow("&Units:", units_ = new UnitsEdit(ToQString(header.Units)));
  title_->setEnabled(table_.Kind == TableKind::Lookup);
  title_->setMaxLength(200);
  if (title_->isEnabled()) title_->selectAll();
  // setMaxLength cuts text that is already there, so the limit is raised when the column's present
  // units are longer than the usual maximum.
  units_->setMaxLength(std::max<int>(kMaxUnitsLength, static_cast<int>(header.Units.size())));
  return group;
}

QWidget* TFormatTableDlg::MakeFormatGroup(NumberFormatRec format) {
  format_group_ = new QGroupBox;
  format_form_ = new QFormLayout(format_group_);
  format_form_->addRow("&Style:", style_ = new QComboBox);
  format_form_->addRow("&Digits:", digits_ = new DigitBox);
  digits_->setObjectName("DigitBox");
  style_->setObjectName("Stylebox");
  format_form_->addRow("&Background color", color_ = new QComboBox);
  // The upper limit grows with the present width. A column of 2400 pixels gets the range 20 to
  // 2400 and keeps its value, where a limit of 2000 would clamp it and make Apply see a change of
  // width.
  format_form_->addRow("Column &width",
                       width_box_ = NewSpinBox(kNarrowest, std::max(kWidest, width_), width_));
  format_form_->addRow(hidden_note_ = new QLabel("A hidden column can be restored by changing the\n"
                                                 "Display setting in Variable Info command with\n"
                                                 "Show Array Variables unchecked."));
  width_box_->setSuffix(" pixels");
  // The list index equals the table color number, which Apply relies on when it stores
  // currentIndex.
  for (int color = 0; IsTableColor(color); ++color)
    color_->addItem(ColorSwatch(TableColor(color)), kTableColorNames[color]);
  const int color = table_.Column(column_).ColumnColor;
  color_->setCurrentIndex(IsTableColor(color) ? color : 0);

  // Only a Lookup column can change between numbers and texts; a variable's name settles which it holds.
  const bool fixed_type = table_.Kind != TableKind::Lookup;
  for (const auto& [style, name] : kStyles) {
    // Hiding is offered for the Arrays table alone, where Apply rebuilds the table afterwards.
    if (style == NumberStyle::Hidden && table_.Kind != TableKind::Arrays) continue;
    style_->addItem(name, static_cast<int>(style));
    const int last = style_->count() - 1;
    if (style == format.Style) style_->setCurrentIndex(last);
    if (style == NumberStyle::String)
      static_cast<QStandardItemModel*>(style_->model())->item(last)->setEnabled(!fixed_type);
  }
  // With a fixed type a string column has no other style to go to, so the whole list is disabled.
  // A numeric one just has its String entry disabled.
  style_->setDisabled(fixed_type && format.Style == NumberStyle::String);
  // Needs the style to be selected already, because the choice of digits depends on it. The
  // signals are connected afterwards, since ShowExample would otherwise run before the position
  // box and statistics exist.
  FillDigits(format.Digits);

  connect(style_, &QComboBox::currentIndexChanged, this, [this] {
    // The old digits are read before FillDigits clears the list, so the choice carries over where
    // the new style allows it.
    FillDigits(Format().Digits);
    ShowExample();
  });
  connect(digits_, &QComboBox::currentIndexChanged, this, [this] { ShowExample(); });
  return format_group_;
}

QWidget* TFormatTableDlg::MakePositionGroup() {
  auto* group = new QGroupBox("Position");
  (new QFormLayout(group))
      ->addRow("&Move to column number", position_ = NewSpinBox(1, table_.ColumnCount(), column_));
  return group;
}

QWidget* TFormatTableDlg::MakeStatisticsGroup() {
  constexpr std::array kLabels = {"Sum:", "Average:", "Std. Dev:", "Minimum:", "Maximum:"};
  auto* group = new QGroupBox("Statistics");
  auto* form = new QFormLayout(group);
  for (size_t at = 0; at < kLabels.size(); ++at) {
    QLineEdit* figure = figures_[at] = new QLineEdit;
    figure->setReadOnly(true);
    figure->setFrame(false);
    // Leaves the figures out of the Tab order, while a click still lets their text be selected and
    // copied.
    figure->setFocusPolicy(Qt::ClickFocus);
    figure->setAlignment(Qt::AlignRight);
    figure->setStyleSheet("QLineEdit { background: transparent }");
    form->addRow(kLabels[at], figure);
  }
  return group;
}

// Rebuilds the list of digits for the current style and selects the given number. Time has the two
// values 1 and 2, so going from Fixed with 5 digits to Time gives 2. Other styles list 0 to 9, and
// a number outside that, such as 12, is appended so that it is not lost.
void TFormatTableDlg::FillDigits(int digits) {
  // Clearing and refilling change the current index several times, and each change would run
  // ShowExample on a half-filled list.
  const QSignalBlocker quiet(digits_);
  digits_->clear();
  if (Format().Style == NumberStyle::Time) {
    digits_->addItem("Hr:Min", 1);
    digits_->addItem("Hr:Min:Sec", 2);
    digits_->setItemData(0, "M", DigitBox::kShownRole);
    digits_->setItemData(1, "S", DigitBox::kShownRole);
    digits = std::clamp(digits, 1, 2);
  } else {
    for (int count = 0; count <= 9; ++count) digits_->addItem(QString::number(count), count);
    if (digits_->findData(digits) < 0) digits_->addItem(QString::number(digits), digits);
  }
  digits_->setCurrentIndex(digits_->findData(digits));
}

NumberFormatRec TFormatTableDlg::Format() const {
  return {static_cast<NumberStyle>(style_->currentData().toInt()), digits_->currentData().toInt()};
}

void TFormatTableDlg::ShowExample() {
  const NumberFormatRec format = Format();
  const bool hidden = format.Style == NumberStyle::Hidden;
  const Real first = GetMyCell(table_, 1, column_);
  // The first row supplies the example, so the preview shows one of the column's own numbers where
  // it can.
  const Real example = IsBlank(first) || table_.Column(column_).IsString ? kExampleForBlank : first;
  format_group_->setTitle(hidden ? "Delete Column"
                          : format.Style == NumberStyle::String
                              ? "Format"
                              : "Format: " + ToQString(FormatNumber(format, example)));
  // The style row stays visible, so the user can still turn away from Hidden.
  for (QWidget* control : std::initializer_list<QWidget*>{digits_, color_, width_box_}) {
    format_form_->setRowVisible(control, !hidden);
  }
  format_form_->setRowVisible(hidden_note_, hidden);
  digits_->setEnabled(format.Style != NumberStyle::Auto && format.Style != NumberStyle::String);
  if (IsBlock()) return;
  position_->parentWidget()->setHidden(hidden);
  figures_.front()->parentWidget()->setHidden(hidden);
  SetStatistics();
}

void TFormatTableDlg::SetStatistics() {
  NumberFormatRec format = Format();
  // Sums and deviations are not times of day, so for Time they are printed with three decimals. A
  // String column gets the default format.
  if (format.Style == NumberStyle::Time) format = {NumberStyle::Fixed, 3};
  if (format.Style == NumberStyle::String) format = {};
  // A figure is left empty when there are too few values for it. A column with one value shows its
  // sum and average, but no deviation, minimum or maximum.
  const auto text = [&](Real value, int needed) {
    return statistics_.Count >= needed ? ToQString(FormatNumber(format, value)) : QString();
  };
  const Real uncertainty = statistics_.SumUncertainty;
  figures_[0]->setText(text(statistics_.Sum, 1) +
                       (uncertainty > 0 ? ToQString("\xB1") + text(uncertainty, 1) : QString()));
  figures_[1]->setText(text(statistics_.Average, 1));
  figures_[2]->setText(text(statistics_.StandardDeviation, 2));
  figures_[3]->setText(text(statistics_.Minimum, 2));
  figures_[4]->setText(text(statistics_.Maximum, 2));
}

bool TFormatTableDlg::CheckHeader() {
  for (QLineEdit* edit : {title_, units_}) {
    if (UnstorableCharacters(edit->text()).isEmpty()) continue;
    RejectEditValue(edit);
    return false;
  }
  // Counts the title, one more character and the units: a title of 26 characters with units of 5
  // makes 32, which is over the limit of 30 and brings up the question. Answering Yes returns
  // false and keeps the dialog open, while another answer accepts the long header.
  const qsizetype length = title_->text().trimmed().size() + 1 + units_->text().size();
  return table_.Kind != TableKind::Lookup || length <= kLongestHeader ||
         ShowMessageBox(MessageText(Msg::ColumnHeaderTooLong, kLongestHeader), MessageKind::WarningYesNo) !=
             Answer::Yes;
}

// The header is checked before MakeUndo, so a rejected header leaves neither an undo step nor a
// half-applied format.
bool TFormatTableDlg::Apply() {
  if (!IsBlock() && !CheckHeader()) return false;
  MakeUndo(table_.Kind);
  ColumnAppearance appearance{Format(), color_->currentIndex()};
  // Width is set just when the user changed it. Otherwise formatting a block would give its
  // columns the width of the one the dialog was opened on.
  if (width_box_->value() != width_) appearance.Width = width_box_->value();
  for (int column = columns_.Left; column <= columns_.Right; ++column)
    FormatColumn(table_, column, appearance);

  if (appearance.Format.Style == NumberStyle::Hidden) {
    BuildArraysTable(true);
  } else if (!IsBlock()) {
    // The header is written before the move, because afterwards column_ may number a different
    // column.
    SetColumnHeader(table_, column_, ToEngineText(title_->text().trimmed()), ToEngineText(units_->text()));
    // Created before the columns move and alive until the block ends, so it spans the whole move.
    const CurvesFollowColumns follow(table_);
    Reorder(table_, column_, position_->value());
  }
  return true;
}

// Works on the table directly and closes the dialog itself, so edits in the other controls are not
// checked or applied first.
void TFormatTableDlg::DeleteColumn() {
  MakeUndo(table_.Kind);
  const CurvesFollowColumns follow(table_);
  DeleteColumns(table_, column_, column_);
  done(Accepted);
}

}  // namespace zor
