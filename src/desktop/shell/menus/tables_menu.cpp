/*
 * Builds the Tables menu and supplies the tests for existing tables that enable its commands, and
 * that the Plots menu shares. The list runs from Parametric tables through Lookup tables to
 * commands that work on either, with empty entries between the groups. Commands that create or
 * read in a table carry no test, since they must work when there is none yet; those that change,
 * store or delete one are enabled only while a table of the right kind exists.
 */
#include "desktop/shell/analysis_commands.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/shell/parametric_commands.h"
#include "desktop/tables/new_table_dialog.h"
#include "desktop/tables/table_commands.h"
#include "engine/tables/table.h"

namespace zor {

// StoreParametricTable1Click dereferences the current Parametric table without a check of its own,
// so its menu item depends on this test.
bool HasParametricTable() { return CurrentTable(TableKind::Parametric) != nullptr; }

bool HasLookupTable() { return CurrentTable(TableKind::Lookup) != nullptr; }

// CurrentTable itself serves as the predicate: the pointer it returns for each kind counts as true
// unless it is null, and the search stops at the first kind that has a table.
bool HasAnyTable() { return std::any_of(kTableKinds.begin(), kTableKinds.end(), CurrentTable); }

MenuSpec TablesMenu() {
  // Insert, delete and similar commands that serve both kinds of table are wrapped in lambdas that
  // fix the kind, so a Lookup item must pass TableKind::Lookup and be tested with HasLookupTable.
  std::vector<CommandSpec> items = {
      {.Id = Command::NewParametricTable,
       .Caption = "&New Parametric Table",
       .Icon = "new_table",
       .Run = NewParametricTable1Click},
      {.Id = Command::AlterValues,
       .Caption = "&Alter Values",
       .Run = AlterValues1Click,
       .Enabled = HasParametricTable},
      {.Id = Command::RetrieveParametricTable,
       .Caption = "Retrieve Parametic Table",
       .Run = RetrieveParametricTable1Click},
      {.Id = Command::StoreParametricTable,
       .Caption = "Store Parametric Table",
       .Run = StoreParametricTable1Click,
       .Enabled = HasParametricTable},
      {.Id = Command::InsertDeleteRuns,
       .Caption = "&Insert/Delete Runs",
       .Run = [] { InsertDeleteRows(TableKind::Parametric); },
       .Enabled = HasParametricTable},
      {.Id = Command::InsertDeleteVars,
       .Caption = "Insert/Delete &Vars",
       .Run = [] { InsertDeleteVariables(); },
       .Enabled = HasParametricTable},
      {.Id = Command::DeleteParametricTable,
       .Caption = "&Delete Parametric Table",
       .Run = [] { DeleteTables(TableKind::Parametric); },
       .Enabled = HasParametricTable},
      {},
      {.Id = Command::NewLookupTable, .Caption = "New &Lookup Table", .Run = NewLookupTable1Click},
      {.Id = Command::OpenLookupTable, .Caption = "&Open Lookup Table", .Run = OpenLookupTable1Click},
      {.Id = Command::InsertDeleteLookupRows,
       .Caption = "Insert/Delete Lookup Rows",
       .Run = [] { InsertDeleteRows(TableKind::Lookup); },
       .Enabled = HasLookupTable},
      {.Id = Command::InsertDeleteLookupCols,
       .Caption = "Insert/Delete Lookup Cols",
       .Run = InsertDeleteLookupCols1Click,
       .Enabled = HasLookupTable},
      {.Id = Command::DeleteLookupTable,
       .Caption = "De&lete Lookup Table",
       .Run = [] { DeleteTables(TableKind::Lookup); },
       .Enabled = HasLookupTable},
      {},
      {.Id = Command::SaveTable, .Caption = "Save Table", .Run = SaveTableClick, .Enabled = HasAnyTable},
      {.Id = Command::LinearRegression,
       .Caption = "Linear Regression",
       .Run = LinearRegression1Click,
       .Enabled = HasAnyTable},
  };
  return {.Caption = "&Tables", .Items = std::move(items)};
}

}  // namespace zor
