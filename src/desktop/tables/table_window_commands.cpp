// The Edit commands, the context menus and the header buttons of a table window.

#include <QMenu>

#include "desktop/tables/column_values_dialog.h"
#include "desktop/tables/format_table_dialog.h"
#include "desktop/tables/insert_dialogs.h"
#include "desktop/tables/lookup_dialogs.h"
#include "desktop/tables/new_table_dialog.h"
#include "desktop/tables/sort_dialog.h"
#include "desktop/tables/table_look.h"
#include "desktop/tables/table_print.h"
#include "desktop/tables/table_solve.h"
#include "desktop/tables/table_window.h"
#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/plot/table_columns.h"
#include "engine/tables/cells.h"
#include "engine/tables/sorting.h"

namespace zor {
namespace {

// In milliseconds, compared with `since_activation_` in `AcceptsPress`.
constexpr int kActivationMilliseconds = 100;

// Deleting is offered only for whole rows or whole columns of an editable table; a block of cells
// yields a default, disabled state. Rows are tested first, so a selection that covers the whole
// table counts as rows. The caption follows the count: one row gives "&Delete Row", three give
// "&Delete Rows".
EditState DeleteState(const TableRec& table, const CellRange& range) {
  if (!IsEditable(table.Kind)) return {};
  if (range.IsWholeRows(table)) return {true, range.Height() > 1 ? "&Delete Rows" : "&Delete Row"};
  if (range.IsWholeColumns(table)) return {true, range.Width() > 1 ? "&Delete Columns" : "&Delete Column"};
  return {};
}

}  // namespace

// `FillCellMenu` takes its enabled flags from here too. A default `EditState` means disabled,
// which is also the answer for a window without a table and for operations not listed.
EditState TTableForm::StateOf(EditOperation operation) const {
  const TableRec* table = Table();
  if (!table) return {};
  const CellRange range = grid_->Selection();
  switch (operation) {
    case EditOperation::Undo:
      return {CanUndo(kind_)};
    case EditOperation::Cut:
      return {IsEditable(kind_) && !range.IsEmpty(), Caption(Msg::MenuCutTable)};
    case EditOperation::Copy:
      return {!range.IsEmpty(), Caption(Msg::MenuCopyTable)};
    case EditOperation::CopyAlternate:
      return {!range.IsEmpty(), Caption(Msg::MenuCopyTableWithHeaders)};
    case EditOperation::Paste:
      // Paste needs three things together: an editable kind, text on the clipboard, and
      // `DistributableMode` off.
      return {IsEditable(kind_) && ClipboardHasText() && !g_mode.DistributableMode,
              Caption(Msg::MenuPasteTable)};
    case EditOperation::Delete:
      return DeleteState(*table, range);
    case EditOperation::SelectAll:
      return {true};
    default:
      return {};
  }
}

void TTableForm::Perform(EditOperation operation) {
  // The refresh comes first because it can change the tabs, the table and the selection; only then
  // are the content check and the selection below worth reading.
  Refresh();
  if (!HasContent()) return;
  const CellRange range = grid_->Selection();
  switch (operation) {
    case EditOperation::Undo: {
      // Constructed before the undo and destroyed after it, since the object lives to the end of
      // this scope. The other column changes in this file use it the same way, so keep it ahead of
      // the change.
      const CurvesFollowColumns follow(*Table());
      return Undo(kind_);
    }
    case EditOperation::Cut:
      return Cut();
    case EditOperation::Copy:
      // Holding Shift while copying chooses the E-format.
      return Copy({.EFormat = IsShiftDown()});
    case EditOperation::CopyAlternate:
      return Copy({.WithHeaders = true});
    case EditOperation::Paste:
      return PasteAt(range.Top, range.Left, PasteMode::Data);
    case EditOperation::Delete:
      return DeleteSelection();
    case EditOperation::SelectAll:
      return grid_->selectAll();
    default:
      return;
  }
}

void TTableForm::Copy(CopyOptions options) {
  // `value` falls back to the table's own name when the current tab index lies outside the caption
  // list.
  const std::string tab = ToEngineText(TabCaptions().value(CurrentTab(), ToQString(Table()->TableName)));
  CopyTtoClip(*Table(), tab, grid_->Selection(), options);
  // Copying shrinks the selection, so a caller that still needs the old range must read it
  // beforehand, as `Cut` does.
  grid_->ShrinkSelection();
}

void TTableForm::Cut() {
  // The order matters: the range is saved before `Copy` shrinks the selection, and the undo state
  // is taken before any cell is cleared.
  const CellRange range = grid_->Selection();
  MakeUndo(kind_);
  Copy({.EFormat = true});
  ClearSelectedCells(*Table(), range);
}

void TTableForm::Print(PrintJob& job, int tab) {
  if (IsEditable(kind_)) {
    // Tabs count from 0 but tables from 1, so tab 0 prints table 1. A number with no table prints
    // nothing.
    if (const TableRec* table = TablesOf(kind_).Tables.Find(tab + 1)) PrintTable(job, *table);
  } else if (HasContent()) {
    // The run is switched in a copy, so printing another tab leaves the table on screen at its own
    // run. Tab 2 prints run 3.
    TableRec run = *Table();
    ShowIntegralRun(run, tab + 1);
    PrintTable(job, run);
  }
}

void TTableForm::PrintSelection1Click() {
  RunPrintJob([this](PrintJob& job) { PrintTable(job, *Table(), grid_->Selection()); });
}

void TTableForm::PasteAt(int row, int column, PasteMode mode) {
  // `Paste` reports the range it filled. The grid must catch up through `Refresh` before its top
  // left cell is selected, because pasting may have changed the table's size.
  const CellRange filled = Paste(*Table(), row, column, mode);
  ShowPendingError();
  Refresh();
  grid_->Select({filled.Left, filled.Top, filled.Left, filled.Top});
}

void TTableForm::DeleteSelection() {
  // Read before the selection shrinks; otherwise `Clear` would get the reduced range.
  const CellRange range = grid_->Selection();
  if (IsEditable(kind_)) grid_->ShrinkSelection();
  if (!HasContent()) return;
  const CurvesFollowColumns follow(*Table());
  Clear(*Table(), range);
}

bool TTableForm::AcceptsPress() const {
  // Presses are refused during a calculation and for the first 100 ms after activation, so a click
  // that merely activates the window does not also sort or solve. At 40 ms a press is ignored, at
  // 100 ms it counts. A timer that was never started imposes no wait.
  return !g_run.IsBusy() &&
         (!since_activation_.isValid() || since_activation_.elapsed() >= kActivationMilliseconds);
}

// The corner's action depends on the kind: a Parametric table solves its shown run range, a Lookup
// table pastes from row 1 at the column chosen in a dialog, and the others sort their columns.
void TTableForm::PressCorner() {
  if (kind_ == TableKind::Parametric) {
    const auto [first, last] = grid_->ShownRunRange();
    SolveRunRange(first, last);
  } else if (kind_ == TableKind::Lookup) {
    TLookupTablePaste dialog(Table()->ColumnCount());
    if (dialog.ShowModal()) PasteAt(1, dialog.StartColumn(), dialog.Mode());
  } else {
    const CurvesFollowColumns follow(*Table());
    SortArraysColumns(*Table());
  }
}

void TTableForm::AlterValues(int column) {
  // Clipping to the table's rows keeps anything beyond the last row out of the range passed on.
  const CellRange range = grid_->Selection().Within(*Table(), Table()->Rows);
  // The selected rows count only if the selection lies wholly in the pressed column. With rows 3
  // to 7 of column 2 selected, pressing column 2 passes 3 and 7, while pressing column 4 passes 0
  // and 0, meaning no chosen rows.
  const bool rows_chosen = !range.IsEmpty() && range.Width() == 1 && range.Left == column;
  MakeUndo(kind_);
  TTableChgDlg(*Table(), column, rows_chosen ? range.Top : 0, rows_chosen ? range.Bottom : 0).ShowModal();
}

void TTableForm::MoveColumn(int column, int new_position) {
  // The undo state must be taken before the reorder, or it would hold the new order.
  MakeUndo(kind_);
  {
    const CurvesFollowColumns follow(*Table());
    Reorder(*Table(), column, new_position);
  }
  // Runs after the inner scope has closed, so `follow` is already destroyed when the moved column
  // is selected at its new place.
  grid_->SelectColumns(new_position, new_position);
}

void TTableForm::ReturnToEditor() {
  BringToFront();
  grid_->FocusEditor();
}

void TTableForm::doFormat(int column) {
  // Table columns count from 1 and the grid's sections from 0, so the width of column 1 is read
  // from section 0.
  TFormatTableDlg(*Table(), column, grid_->Selection(), grid_->columnWidth(column - 1)).ShowModal();
}

// The new column goes after column `after`; 0 puts it ahead of the first. Parametric columns are
// variables, so that kind opens its own dialog and takes no undo state here.
void TTableForm::InsertColumn(int after) {
  if (kind_ == TableKind::Parametric) return InsertDeleteVariables(after);
  MakeUndo(kind_);
  const CurvesFollowColumns follow(*Table());
  if (!InsertLookupColumns(*Table(), after, 1)) ShowPendingError();
}

void TTableForm::InsertOrDeleteRows(bool insert) {
  TInsertRunsDlg dialog(kind_);
  dialog.RestrictTo(insert, grid_->Selection());
  dialog.ShowModal();
}

void TTableForm::ShowMenu(int row, int column, QPoint screen_position) {
  // An edit that cannot be registered keeps the menu from opening, so the menu's commands never
  // run beside a half-typed cell.
  if (g_run.IsBusy() || !FinishEditing()) return;
  if (ActiveChild() != this) BringToFront();
  Refresh();
  // Checked after the refresh, which may have found that the last table is gone.
  if (!HasContent()) return;

  const CellRange range = grid_->Selection();
  if (row == 0) {
    // A press inside the selection keeps it, and a press outside replaces it. With columns 2 to 4
    // selected, column 3 keeps all three and column 6 selects itself alone. Rows below follow the
    // same rule.
    const bool inside = range.HasColumn(column);
    grid_->SelectColumns(inside ? range.Left : column, inside ? range.Right : column);
    // A table that cannot be edited has no column menu; its header opens the format dialog
    // directly.
    if (!IsEditable(kind_)) return doFormat(column);
  } else if (column == 0) {
    const bool inside = range.HasRow(row);
    grid_->SelectRows(inside ? range.Top : row, inside ? range.Bottom : row);
  }

  auto* menu = new QMenu(this);
  // `popup` returns at once, so the menu must outlive this function and deletes itself when
  // closed. For the same reason the items capture their values by copy, never by reference to
  // locals here.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  row == 0 ? FillColumnMenu(*menu, column) : column == 0 ? FillRowMenu(*menu) : FillCellMenu(*menu);
  menu->popup(screen_position);
}

void TTableForm::AddItem(QMenu& menu, const QString& caption, bool enabled, std::function<void()> run) {
  menu.addAction(caption, this,
                 [this, run = std::move(run)] {
                   // Tested again at the moment of choice, because the table may have gone while
                   // the menu stood open.
                   if (HasContent()) run();
                 })
      ->setEnabled(enabled);
}

void TTableForm::FillCellMenu(QMenu& menu) {
  const auto add_operation = [&](const QString& caption, EditOperation operation) {
    AddItem(menu, caption, StateOf(operation).Enabled, [this, operation] { Perform(operation); });
  };
  add_operation("Cut", EditOperation::Cut);
  add_operation("Copy", EditOperation::Copy);
  AddItem(menu, "Copy (E-format)", true, [this] { Copy({.EFormat = true}); });
  add_operation("Copy with Headers", EditOperation::CopyAlternate);
  add_operation("Paste", EditOperation::Paste);
  menu.addSeparator();
  const int column = grid_->Selection().Left;
  // `HasColumn` guards the `Column` call in the item below: the conditions short-circuit, so a
  // selection outside the table's columns is never looked up.
  const bool one_column = grid_->Selection().Width() == 1 && Table()->HasColumn(column);
  AddItem(menu, "Alter Values", IsEditable(kind_) && one_column && !Table()->Column(column).IsString,
          [this, column] { AlterValues(column); });
  AddItem(menu, "Print Selection", true, [this] { PrintSelection1Click(); });
}

void TTableForm::FillColumnMenu(QMenu& menu, int column) {
  const CellRange range = grid_->Selection();
  AddItem(menu, "Alter Values", range.Width() == 1, [this, column] { AlterValues(column); });
  AddItem(menu, "Properties", true, [this, column] { doFormat(column); });
  AddItem(menu, "Sort", true, [this, range] { TSortForm(*Table(), range.Left).ShowModal(); });
  menu.addSeparator();
  // `InsertColumn` inserts after a column, so left of the selection means after `Left - 1`. With
  // columns 2 to 4 selected, this passes 1 and the item below passes 4.
  AddItem(menu, "Insert Column to the Left", true, [this, range] { InsertColumn(range.Left - 1); });
  AddItem(menu, "Insert Column to the Right", true, [this, range] { InsertColumn(range.Right); });
  AddItem(menu, "Delete column", true, [this] { DeleteSelection(); });
}

void TTableForm::FillRowMenu(QMenu& menu) {
  const TableRec& table = *Table();
  // Clipped to the real rows, so a selection holding none of them leaves `range` empty and
  // disables the items that need rows.
  const CellRange range = grid_->Selection().Within(table, table.Rows);
  const bool has_rows = !range.IsEmpty();
  // Wraps a change to a range of rows as a menu item. The table is fetched anew when the item
  // runs, while the range is the one selected when the menu was built.
  const auto add_change = [&](QMenu& to, const QString& caption, bool enabled, auto change) {
    AddItem(to, caption, enabled && has_rows, [this, range, change] {
      change(*Table(), range.Top, range.Bottom);
      grid_->ShrinkSelection();
    });
  };
  // The last selected row decides between adding and removing. `RowInfo` counts from 0, so row 5
  // is entry 4; `has_rows` is tested first to keep an empty range from indexing it.
  add_change(menu, has_rows && table.RowInfo[range.Bottom - 1].Border ? "Remove Border" : "Add Border", true,
             ToggleBorder);

  QMenu& colors = *menu.addMenu("Background Color");
  // Starts at `kNoRowColor`, which gives the "None" item. `IsTableColor` guards both the name
  // lookup and the swatch, since that entry has neither.
  for (int color = kNoRowColor; color < std::ssize(kTableColors); ++color) {
    add_change(colors, IsTableColor(color) ? kTableColorNames[color] : "None", true,
               [color](TableRec& rows, int top, int bottom) { SetRowColor(rows, top, bottom, color); });
    if (IsTableColor(color)) colors.actions().back()->setIcon(ColorSwatch(TableColor(color)));
  }

  menu.addSeparator();
  const bool parametric = kind_ == TableKind::Parametric;
  const QString rows = parametric ? " Runs" : " Rows";
  AddItem(menu, "Insert" + rows, IsEditable(kind_), [this] { InsertOrDeleteRows(true); });
  AddItem(menu, "Delete" + rows, IsEditable(kind_) && has_rows, [this] { InsertOrDeleteRows(false); });
  add_change(menu, "Clear" + rows, IsEditable(kind_), ClearRows);
  menu.addSeparator();
  // Only a Parametric table can switch its sum row; for other kinds the item is shown disabled.
  AddItem(menu, HasSumRow(table) ? "Hide Sum" : "Show Sum", parametric,
          [this] { SetShowSumRow(!HasSumRow(*Table())); });
}

}  // namespace zor
