/*
 * Carries out the menu commands that solve, alter, store and retrieve Parametric tables, joining
 * the dialogs to the engine's table functions. A stored table takes along the place of its window.
 * Retrieving reads that place back, shows the window and only then moves it, since the window has
 * to exist first.
 */
#include "desktop/shell/parametric_commands.h"

#include <QMdiSubWindow>

#include "desktop/shell/calculation.h"
#include "desktop/tables/alter_values_dialog.h"
#include "desktop/tables/solve_table_dialog.h"
#include "desktop/tables/table_solve.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/solve_tables.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/language/attachments.h"
#include "engine/tables/parametric_file.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

constexpr char kParametricFileFilter[] = "Parametric table files (*.par)";

// The place is given as top, left, width and height. Without a window the empty rectangle gives a
// width and height of 0, which PlaceTableWindow ignores when the table is read back.
TableWindowPlace PlaceOfTableWindow() {
  const TGForm* window = FindChild(ChildWindowTag::Parametric);
  const QRect frame = window ? window->Frame()->geometry() : QRect();
  return {frame.top(), frame.left(), frame.width(), frame.height()};
}

// The file may come from a larger screen, or be damaged.
void PlaceTableWindow(const TableWindowPlace& place) {
  TGForm* window = FindChild(ChildWindowTag::Parametric);
  if (!window || window->IsFloating() || place.Width <= 0 || place.Height <= 0) return;
  const QSize room = Workspace::Instance().viewport()->size();
  // The size is cut down first so that the upper bounds for std::clamp cannot be negative. In a
  // room 1000 wide, a stored left of 1500 with width 600 becomes 400; with width 1200 the width
  // becomes 1000 and the left edge 0.
  const QSize size = QSize(place.Width, place.Height).boundedTo(room);
  window->Frame()->setGeometry(std::clamp(place.Left, 0, room.width() - size.width()),
                               std::clamp(place.Top, 0, room.height() - size.height()), size.width(),
                               size.height());
}

}  // namespace

void SolveTable1Click() {
  if (!CurrentTable(TableKind::Parametric))
    return void(ShowMessageBox(MessageText(Msg::TableRequired, "Parametric")));
  // The tag is kept instead of the pointer, and the window is looked up again after the
  // calculation, which may have changed which windows exist.
  const ChildWindowTag was_active = ActiveChild() ? ActiveChild()->Tag() : ChildWindowTag::None;
  TSolveTableDlg dialog;
  if (!dialog.ShowModal()) return;
  const bool solved = CalculateTables([&] { return SolveTables(dialog.Chosen()); });
  if (solved && dialog.ShowsUnitWarnings()) ShowUnitWarnings();
  // The hook may be unset, so it is tested before the call. It runs whether or not the solve
  // succeeded.
  if (g_mode.DistributableMode && g_attachments.HideWithheldTables) g_attachments.HideWithheldTables();
  CheckHideWindow();
  if (solved) CheckShowWindow(FindChild(was_active));
}

void AlterValues1Click() { TAlterValuesDlg().ShowModal(); }

void StoreParametricTable1Click() {
  // There must be a current Parametric table here; the menu item is disabled without one.
  const TableRec& table = *CurrentTable(TableKind::Parametric);
  const std::optional<Path> file =
      ChooseFileToSave("Store Parametric Table in File", kParametricFileFilter, ParametricFileName(table));
  if (file) StoreTable(*file, table, PlaceOfTableWindow());
}

void RetrieveParametricTable1Click() {
  const std::optional<Path> file =
      ChooseFileToOpen("Retrieve Parametric Table from File", kParametricFileFilter);
  // A cancelled file dialog and a failed read both end as an empty place, so one test covers them
  // and no window is shown.
  const std::optional<TableWindowPlace> place = file ? RetrieveTable(*file) : std::nullopt;
  if (!place) return;
  ShowChild(ChildWindowTag::Parametric);
  PlaceTableWindow(*place);
}

}  // namespace zor
