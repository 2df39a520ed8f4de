#pragma once

#include <map>
#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/tables/table.h"

namespace zor {

// The base of the dialogs whose Apply button changes tables at once, and whose Cancel takes all of that back.
class TableChangesDialog : public TDlgForm {
 public:
  explicit TableChangesDialog(const QString& caption);

  void reject() override;

 protected:
  // Call before each change to the table's columns.
  void KeepForCancel(TableRec& table);
  void EnableApply(bool enabled);

 private:
  std::map<TableRec*, std::vector<TableColumnRec>> kept_;
};

}  // namespace zor
