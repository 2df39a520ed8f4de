/*
 * Presents a variable sheet to Qt's views as a table. Text, colors, fonts and editability are
 * worked out from the sheet on request, and typed text goes back to it through setData(). The only
 * cell content kept here is the last text the sheet refused, with the cell it was typed in; data()
 * shows it in red instead of the sheet's own text. Until a sheet is set both counts are 0, so a
 * view has no cell to ask about.
 */
#include "desktop/windows/varinfo/variable_model.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

// Indexed by column number, so the order must follow SheetColumn, with an entry for each column
// that the sheet counts.
constexpr const char* kHeadings[] = {"Variable", "Guess", "Lower", "Upper", "Display",
                                     "",         "",      "Units", "Key",   "Comment"};
constexpr QColor kAutoUnitsColor(128, 0, 128);

// Relies on Guess, Lower and Upper standing next to each other in SheetColumn.
bool HoldsNumber(SheetColumn column) { return column >= SheetColumn::Guess && column <= SheetColumn::Upper; }

Qt::Alignment AlignmentOf(SheetColumn column) {
  if (HoldsNumber(column)) return Qt::AlignRight | Qt::AlignVCenter;
  return column == SheetColumn::Units || column == SheetColumn::Comment ? Qt::AlignLeft | Qt::AlignVCenter
                                                                        : Qt::AlignCenter;
}

}  // namespace

void VariableModel::SetSheet(VariableSheet sheet, bool allow_renaming) {
  beginResetModel();
  sheet_ = std::move(sheet);
  allow_renaming_ = allow_renaming;
  // The index belongs to the old sheet. If it were kept, the old text would show in red over a
  // cell of the new one.
  bad_link_ = {};
  endResetModel();
}

void VariableModel::Refresh() {
  // Without rows there is no first or last cell to name, so no signal is sent.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void VariableModel::ForgetBadLink() {
  bad_link_ = {};
  Refresh();
}

int VariableModel::rowCount(const QModelIndex& parent) const {
  // Qt also asks for the children of a cell. A table has none, hence 0 for a valid parent.
  return sheet_ && !parent.isValid() ? sheet_->RowCount() : 0;
}

int VariableModel::columnCount(const QModelIndex& parent) const {
  return sheet_ && !parent.isValid() ? sheet_->ColumnCount() : 0;
}

Qt::ItemFlags VariableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const bool editable = sheet_->IsEditable(index.row(), ColumnOf(index)) &&
                        (allow_renaming_ || ColumnOf(index) != SheetColumn::Name);
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QVariant VariableModel::Color(int row, SheetColumn column) const {
  const QPalette palette = QApplication::palette();
  const NumberStyle style = sheet_->Format(row).Style;
  const bool idle_digits = style == NumberStyle::Auto || style == NumberStyle::String ||
                           sheet_->Hilite(row) == HiliteStyle::Hidden;
  const bool gray =
      (HoldsNumber(column) && sheet_->Block().Routine) ||
      (column == SheetColumn::Guess && (sheet_->IsString(row) || sheet_->Options().ShowValues)) ||
      (column == SheetColumn::Style && style == NumberStyle::String) ||
      (column == SheetColumn::Digits && idle_digits);
  if (gray) return palette.color(QPalette::PlaceholderText);
  if (column == SheetColumn::Units && sheet_->HasAutoUnits(row))
    return Paper::Of(palette).Ink(kAutoUnitsColor);
  // An empty variant leaves the view its usual text color.
  return {};
}

QVariant VariableModel::Font(int row, SheetColumn column) const {
  const HiliteStyle hilite = column == SheetColumn::Hilite ? sheet_->Hilite(row) : HiliteStyle::Normal;
  QFont font;
  font.setBold(hilite == HiliteStyle::Bold || (column == SheetColumn::Guess && sheet_->IsKnown(row)));
  font.setUnderline(hilite == HiliteStyle::Underline);
  return font;
}

QVariant VariableModel::data(const QModelIndex& index, int role) const {
  // This also keeps an unset bad_link_, which is an invalid index, from matching below.
  if (!index.isValid()) return {};
  const int row = index.row();
  const SheetColumn column = ColumnOf(index);
  switch (role) {
    case Qt::DisplayRole:
      return index == bad_link_ ? bad_name_ : ToQString(sheet_->Text(row, column));
    case Qt::EditRole:
      return index == bad_link_ ? bad_name_ : ToQString(sheet_->EditText(row, column));
    case Qt::ForegroundRole:
      return index == bad_link_ ? Paper::Of(QApplication::palette()).Ink(Qt::red) : Color(row, column);
    case Qt::FontRole:
      return Font(row, column);
    case Qt::TextAlignmentRole:
      return AlignmentOf(column).toInt();
    default:
      return {};
  }
}

QVariant VariableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return orientation == Qt::Horizontal && role == Qt::DisplayRole ? kHeadings[section] : QVariant();
}

bool VariableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !flags(index).testFlag(Qt::ItemIsEditable)) return false;
  const QString text = value.toString();
  if (!UnstorableCharacters(text).isEmpty()) {
    PlaySignal(Signal::ErrorSound);
    return false;
  }
  // Must come before SetText, which may set a new bad link. A new guess or limit retires the old
  // one, even in another cell; an edit of units or a comment does not.
  if (HoldsNumber(ColumnOf(index))) bad_link_ = {};
  if (!sheet_->SetText(index.row(), ColumnOf(index), ToEngineText(text))) {
    bad_link_ = index;
    bad_name_ = text;
  }
  Refresh();
  // True even if the sheet refused the text, since that text is now kept here and displayed.
  return true;
}

}  // namespace zor
