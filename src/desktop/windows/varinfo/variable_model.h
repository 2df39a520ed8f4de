#pragma once

#include <QAbstractTableModel>
#include <optional>

#include "engine/analysis/variable_info/variable_sheet.h"

namespace zor {

inline SheetColumn ColumnOf(const QModelIndex& index) { return static_cast<SheetColumn>(index.column()); }

// A sheet of variables, for Qt's views.
class VariableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetSheet(VariableSheet sheet, bool allow_renaming);
  VariableSheet& Sheet() { return *sheet_; }
  QModelIndex Cell(int row, SheetColumn column) const { return index(row, static_cast<int>(column)); }
  // After any change of the variables: one edit can reach many cells.
  void Refresh();

  // The guess or limit in which a name was typed that no variable has. Not valid when there is none.
  QModelIndex BadLink() const { return bad_link_; }
  void ForgetBadLink();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  QVariant Color(int row, SheetColumn column) const;
  QVariant Font(int row, SheetColumn column) const;

  std::optional<VariableSheet> sheet_;
  bool allow_renaming_ = true;
  QModelIndex bad_link_;
  QString bad_name_;
};

}  // namespace zor
