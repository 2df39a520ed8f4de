/*
 * Builds the Options menu, whose commands open dialogs or switch a setting. Two items follow the
 * state through Update functions: the unit system by its icon, the diagram tool bar by its text.
 * Opening the menu marks the document as changed, unless a calculation runs.
 */
#include "desktop/diagram/diagram_form.h"
#include "desktop/shell/diagram_commands.h"
#include "desktop/shell/function_info_dialog.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/shell/preferences/settings_commands.h"
#include "desktop/shell/variable_commands.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/text.h"
#include "desktop/units/constants_dialog.h"
#include "desktop/units/convert_info_dialog.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"

namespace zor {
namespace {

// A list with a single constant does not count: sizes 0 and 1 give false, and 2 gives true as long
// as complex mode is off.
bool ConstantsAvailable() { return g_constants.ConstantList.size() > 1 && !g_settings.Options.ComplexMode; }

void ShowUnitSystem(QAction& item) {
  const QString icon = g_settings.Units.EnglishUnits ? "units_english" : "units_si";
  // The action's data holds the name of the icon it shows, so the icon is loaded again only after
  // a change of units. A new action has no data, which differs from both names, so the first
  // update sets the icon. Nothing else may use this action's data.
  if (item.data() == icon) return;
  item.setData(icon);
  item.setIcon(Icon(icon));
}

void ShowDiagramToolBarCaption(QAction& item) {
  // Without an active diagram the item offers to show the tool bar; only a diagram in edit mode
  // turns it to hiding.
  const TDiagramForm* window = ActiveDiagram();
  item.setText(
      Caption(window && window->IsEditMode() ? Msg::MenuHideDiagramToolBar : Msg::MenuShowDiagramToolBar));
}

}  // namespace

// AddMenu connects OnOpen before Idle, and Qt calls them in that order, so the refresh on opening
// already sees the document as changed. The mark is set by opening the menu alone, whether or not
// a command follows.
MenuSpec OptionsMenu() {
  std::vector<CommandSpec> items = {
      {.Id = Command::VariableInformation,
       .Caption = "&Variable Info",
       .Shortcut = "F9",
       .Icon = "variable_info",
       .Run = VariableInformation1Click},
      {.Id = Command::FunctionInfo,
       .Caption = "&Function Info",
       .Icon = "function_info",
       .Run = FunctionInfo1Click},
      {.Id = Command::UnitConversionInfo, .Caption = "Unit &Conversion Info", .Run = ShowUnitConversionInfo},
      {.Id = Command::Constants,
       .Caption = "Co&nstants",
       .Run = [] { TConstantDlg().ShowModal(); },
       .Enabled = ConstantsAvailable},
      {},
      {.Id = Command::UnitSystem,
       .Caption = "&Unit System",
       .Run = UnitSystem1Click,
       .Update = ShowUnitSystem},
      {.Id = Command::StopCriteria, .Caption = "&Stop Criteria", .Run = StopCriteria1Click},
      {.Id = Command::DefaultInfo, .Caption = "&Default Info", .Run = DefaultInfo1Click},
      {},
      {.Id = Command::ShowDiagramToolBar,
       .Caption = "&Show Diagram Tool Bar",
       .Run = ShowDiagramToolBarClick,
       .Enabled = CanShowDiagramToolBar,
       .Update = ShowDiagramToolBarCaption},
      {.Id = Command::Preferences, .Caption = "&Preferences", .Run = Preferences1Click},
  };
  // The document holds what these dialogs change.
  return {.Caption = "&Options", .Items = std::move(items), .OnOpen = [] {
            if (!g_run.Calculating) MarkDocumentChanged();
          }};
}

}  // namespace zor
