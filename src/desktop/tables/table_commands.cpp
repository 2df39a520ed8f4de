/*
 * Runs the menu commands that make, open, reshape, delete and save tables, mostly by way of modal
 * dialogs. A new Lookup table, whether made in a dialog or read from files, ends in
 * ShowNewLookupTable, which disposes of the Lookup undo state and resets the solution before it
 * brings up the window. A table that was made or opened is also recorded as a macro command.
 */
#include "desktop/tables/table_commands.h"

#include <fmt/format.h>

#include "desktop/tables/insert_dialogs.h"
#include "desktop/tables/lookup_dialogs.h"
#include "desktop/tables/save_table_dialog.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

int g_lookup_kind = 0;  // the file type last chosen

// A format file is asked for only when the name does not end in .LKT. Cancelling that question
// leaves `format_file` empty, and the table is opened without one.
bool OpenLookupFile(const Path& file, bool with_format) {
  std::string format_file;
  if (with_format && !HasExtension(file, ".LKT")) {
    const auto chosen = ChooseFileToOpen("Select Format File", "Format File (*.fmt)", file.parent_path());
    if (chosen) format_file = TextFromPath(*chosen);
  }
  const std::string name = TextFromPath(file);
  if (!OpenLookupTable(name, format_file)) return false;
  MacroMemoAdd(format_file.empty() ? "OpenLookup " + name
                                   : fmt::format("OpenLookup {} /FORMAT={}", name, format_file));
  return true;
}

}  // namespace

void ShowNewLookupTable() {
  DisposeUndo(TableKind::Lookup);
  MarkDocumentChanged();
  ResetSolution(ResetMode::DisposeRoutines);
  ShowChild(ChildWindowTag::Lookup);
}

void NewLookupTable1Click() {
  if (!TNewLookupDlg().ShowModal()) return;
  const TableRec& table = *CurrentTable(TableKind::Lookup);
  MacroMemoAdd(
      fmt::format("NewLookup '{}'  Rows={}  Cols={}", table.TableName, table.Rows, table.ColumnCount()));
  ShowNewLookupTable();
}

void OpenLookupTable1Click() {
  TMyOpenLookupDialog chooser(g_preferences.FolderList[kDefaultFileFolder]);
  SelectKind(chooser, g_lookup_kind);
  const bool chosen = chooser.exec() == QDialog::Accepted;
  // Remembered even if the dialog was cancelled; a negative answer becomes 0.
  g_lookup_kind = std::max(ChosenKind(chooser), 0);
  const std::vector<Path> files = chooser.Files();
  if (!chosen || files.empty()) return;

  AddSearchDirectory(files.front().parent_path());
  ClearError();
  // Stops at the first file that fails. If the second of three fails, the first stays open, the
  // third is not tried, and ShowNewLookupTable still runs.
  const auto unread = std::find_if_not(files.begin(), files.end(), [&](const Path& file) {
    return OpenLookupFile(file, chooser.ReadWithFormat());
  });
  ShowPendingError();
  if (unread != files.begin()) ShowNewLookupTable();
}

void InsertDeleteRows(TableKind kind) {
  TInsertRunsDlg(kind).ShowModal();
  MarkDocumentChanged();
}

void InsertDeleteLookupCols1Click() {
  TInsertColsDlg().ShowModal();
  MarkDocumentChanged();
}

void DeleteTables(TableKind kind) { TDeleteTableDlg(kind).ShowModal(); }

void SaveTableClick() { TSaveTableDlg().ShowModal(); }

}  // namespace zor
