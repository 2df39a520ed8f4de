#pragma once

#include <QAbstractTableModel>

#include "engine/tables/table.h"

namespace zor {

// The current table of one kind. The engine may change the table at any moment, and the model catches up in
// Reload: until then it keeps its size, and the cells that the table has lost are empty.
class TableModel : public QAbstractTableModel {
 public:
  TableModel(TableKind kind, QObject* parent) : QAbstractTableModel(parent), kind_(kind) {}

  // Null when the kind has no table, or has changed to another since Reload.
  TableRec* Table() const;
  // The table, if it has this cell.
  const TableRec* TableWith(const QModelIndex& cell) const;

  // True when the table is another one or has another size, which makes the views start afresh.
  bool Reload();

  int rowCount(const QModelIndex& = {}) const override { return rows_; }
  int columnCount(const QModelIndex& = {}) const override { return columns_; }
  QVariant data(const QModelIndex& cell, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& cell) const override;
  bool setData(const QModelIndex& cell, const QVariant& text, int role = Qt::EditRole) override;

 private:
  const TableKind kind_;
  const TableRec* loaded_ = nullptr;  // only ever compared
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace zor
