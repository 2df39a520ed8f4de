/*
 * Offers the current table to Qt's views, which count rows and columns from 0 where the table
 * counts from 1. Reload records which table it is and its size, and each access compares the live
 * table with that record, so a view that lags behind gets empty cells.
 */
#include "desktop/tables/table_model.h"

#include "desktop/tables/table_look.h"
#include "desktop/toolkit/text.h"
#include "engine/tables/cells.h"

namespace zor {

TableRec* TableModel::Table() const {
  // The pointer handed out is the live one; loaded_ may point to a table that is gone and must not
  // be followed.
  TableRec* table = CurrentTable(kind_);
  return table == loaded_ ? table : nullptr;
}

const TableRec* TableModel::TableWith(const QModelIndex& cell) const {
  const TableRec* table = Table();
  return table && table->HasColumn(cell.column() + 1) && cell.row() < ShownRows(*table) ? table : nullptr;
}

bool TableModel::Reload() {
  const TableRec* table = CurrentTable(kind_);
  const int rows = table ? ShownRows(*table) : 0;
  const int columns = table ? table->ColumnCount() : 0;
  if (table == loaded_ && rows == rows_ && columns == columns_) return false;
  // The size may change only between these two calls, or the views keep indexes into the old one.
  beginResetModel();
  loaded_ = table;
  rows_ = rows;
  columns_ = columns;
  endResetModel();
  return true;
}

QVariant TableModel::data(const QModelIndex& cell, int role) const {
  const TableRec* table = role == Qt::DisplayRole || role == Qt::EditRole ? TableWith(cell) : nullptr;
  return table ? ToQString(CellText(*table, cell.row() + 1, cell.column() + 1)) : QVariant();
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const TableRec* table = Table();
  if (!table || role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return RowLabel(*table, section + 1);
  if (!table->HasColumn(section + 1)) return {};
  const ColumnHeaderInfo header = ShownHeader(*table, section + 1);
  return ToQString(header.Name + " " + header.Units).trimmed();
}

Qt::ItemFlags TableModel::flags(const QModelIndex& cell) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  const TableRec* table = TableWith(cell);
  // The sum row stays read-only: with 10 rows it is index 10, and 9 is the last that can be
  // edited.
  return flags.setFlag(Qt::ItemIsEditable, table && IsEditable(kind_) && cell.row() < table->Rows);
}

bool TableModel::setData(const QModelIndex& cell, const QVariant& text, int role) {
  if (role != Qt::EditRole || !flags(cell).testFlag(Qt::ItemIsEditable)) return false;
  if (!UnstorableCharacters(text.toString()).isEmpty()) return false;
  // Not null here, because flags gives ItemIsEditable only when TableWith found the table.
  TableRec& table = *Table();
  if (!RegisterEdit(table, cell.row() + 1, cell.column() + 1, ToEngineText(text.toString()))) return false;
  FillSumAvg(table, cell.column() + 1);
  return true;
}

}  // namespace zor
