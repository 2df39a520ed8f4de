/*
 * Keeps the columns that tables had before their first change, so that Cancel can put them back
 * and announce the new layout.
 */
#include "desktop/tables/table_changes_dialog.h"

#include <QPushButton>

#include "engine/tables/edits.h"

namespace zor {

TableChangesDialog::TableChangesDialog(const QString& caption)
    : TDlgForm(caption, QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel) {
  // The dialog stays open whatever Apply returns.
  connect(Buttons()->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { Apply(); });
}

void TableChangesDialog::reject() {
  for (auto& [table, columns] : kept_) {
    table->Columns = std::move(columns);
    LayoutChanged(*table);
  }
  kept_.clear();
  TDlgForm::reject();
}

// try_emplace ignores later calls for the same table, so the oldest copy survives repeated
// changes. The key is the table's address, which must not change meanwhile.
void TableChangesDialog::KeepForCancel(TableRec& table) { kept_.try_emplace(&table, table.Columns); }

void TableChangesDialog::EnableApply(bool enabled) {
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(enabled);
  Buttons()->button(QDialogButtonBox::Apply)->setEnabled(enabled);
}

}  // namespace zor
