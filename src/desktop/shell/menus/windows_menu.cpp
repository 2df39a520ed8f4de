/*
 * Builds the Windows menu, along with a few buttons that belong to tool bars and the error box.
 * Most items go through WindowItem, whose Run calls ShowAndRecord to bring the window to the front
 * and add a replay line to the macro. WithTabs wraps such an item so that a window with several
 * tabs offers them as a submenu. TableButton instead falls back on another command when its window
 * does not exist. Windows are looked up by tag at the time of use, so no item holds a window
 * pointer.
 */
#include "desktop/macros/calculator.h"
#include "desktop/shell/diagram_commands.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/shell/report_commands.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/results/debug_form.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"

namespace zor {
namespace {

using Tag = ChildWindowTag;

// A shortcut ends in a single digit from 1 to 9, so later tabs can be reached only through the
// submenu.
constexpr int kNumberedTabs = 9;

// Values left by the iterations count too, so the solution can be looked at without a valid
// solution.
bool HasValues() { return g_problem.SolutionValid || g_problem.IterationValuesAvailable; }

bool CanShowSolution() { return FindChild(Tag::Solution) && HasValues(); }

// Residuals have a flag of their own; HasValues does not decide about them.
bool CanShowResiduals() { return FindChild(Tag::Residuals) && g_problem.ResidualsAvailable; }

// QStringList::value gives an empty string for an index out of range, so a window without tabs
// yields a pair of quotes with nothing between them instead of a failure.
std::string QuotedTab(const TGForm& window) {
  return "'" + ToEngineText(window.TabCaptions().value(window.CurrentTab())) + "'";
}

// The line that replays a choice of the window in this menu; empty for a choice that is not recorded.
std::string MacroLineFor(const TGForm& window, bool from_submenu) {
  // The same window can be recorded in two ways: a choice from its submenu and a click on the item
  // itself may give different lines, as for Lookup and Plot. Windows that fall to the default,
  // such as Macro and Debug, are not recorded.
  switch (window.Tag()) {
    case Tag::Equations:
      return "ShowWindow EquationWindow";
    case Tag::Solution:
      return from_submenu ? "" : "ShowWindow Solution";
    case Tag::Residuals:
      return "ShowWindow Residuals";
    case Tag::Report:
      return "ShowWindow Report";
    case Tag::Arrays:
      return "ShowWindow Arrays";
    case Tag::Integral:
      return "ShowWindow IntegralTable";
    case Tag::Parametric:
      return "ShowWindow Parametric " + QuotedTab(window);
    case Tag::Lookup:
      return (from_submenu ? "ShowWindow LookupTable " : "Show LookupTable ") + QuotedTab(window);
    case Tag::Plot:
      // Tabs count from 0 here but from 1 in the macro, so the third plot tab, index 2, becomes
      // "ShowWindow Plot 3".
      return from_submenu ? "ShowWindow Plot " + std::to_string(window.CurrentTab() + 1) : "Show Plot";
    default:
      return "";
  }
}

// Does nothing if the window does not exist. A tab is given only by a submenu choice, so its
// presence also tells MacroLineFor where the choice came from.
void ShowAndRecord(Tag tag, std::optional<int> tab = {}) {
  TGForm* window = FindChild(tag);
  if (!window) return;
  // The tab has to be selected before the line is made, because MacroLineFor reads the caption or
  // number of the window's current tab.
  if (tab) window->SelectTab(*tab);
  window->BringToFront();
  if (const std::string line = MacroLineFor(*window, tab.has_value()); !line.empty()) MacroMemoAdd(line);
}

CommandSpec WindowItem(Command id, Tag tag, const QString& caption, const QString& icon,
                       const QString& shortcut = {}, std::function<bool()> enabled = {}) {
  // Without a test of its own, an item is enabled as long as its window exists. Solution and
  // Residuals pass stricter tests that also ask for something to show.
  if (!enabled) enabled = [tag] { return HasWindow(tag); };
  return {.Id = id,
          .Caption = caption,
          .Shortcut = shortcut,
          .Icon = icon,
          .Run = [tag] { ShowAndRecord(tag); },
          .Enabled = std::move(enabled),
          // The other windows show what a calculation is changing.
          .WhileBusy = tag == Tag::Equations || tag == Tag::Macro};
}

// With several tabs the item becomes a submenu of them. `keys` and a digit choose one of the first nine.
CommandSpec WithTabs(CommandSpec item, Tag tag, const QString& keys = {}) {
  // This shortcut serves the item while the window has one tab. Without keys, as for Solution, the
  // item keeps the shortcut it came with.
  if (!keys.isEmpty()) item.Shortcut = keys + "1";
  // The captions are read on each call, so the submenu follows tabs that were added, removed or
  // renamed. The lambda outlives this function and therefore holds copies of the tag and keys.
  item.Choices = [tag, keys] {
    const QStringList captions = FindChild(tag)->TabCaptions();
    std::vector<MenuChoice> choices;
    // A single tab needs no submenu; the empty list leaves the item to its own Run.
    if (captions.size() < 2) return choices;
    for (int tab = 0; tab < captions.size(); ++tab) {
      // With "Ctrl+Alt+" as keys, tab index 2 gets Ctrl+Alt+3 and index 8 gets Ctrl+Alt+9; index 9
      // gets no shortcut. Captions are escaped because an ampersand in a tab's name would
      // otherwise mark a mnemonic.
      choices.push_back(
          {EscapeMnemonics(captions[tab]), [tag, tab] { ShowAndRecord(tag, tab); },
           !keys.isEmpty() && tab < kNumberedTabs ? keys + QString::number(tab + 1) : QString()});
    }
    return choices;
  };
  return item;
}

CommandSpec DebugItem() {
  CommandSpec item = WindowItem(Command::DebugWindow, Tag::Debug, "De&bug Window", "debug");
  // While the window is open the item carries its title, which may change; otherwise it returns to
  // the fixed caption. The caption is copied into the lambda because the local item is gone by the
  // time it runs.
  item.Update = [caption = item.Caption](QAction& action) {
    action.setText(HasWindow(Tag::Debug) ? EscapeMnemonics(FindChild(Tag::Debug)->windowTitle()) : caption);
  };
  return item;
}

// Shows the table window, or else runs the command that makes its first table.
CommandSpec TableButton(Command id, Tag tag, const QString& icon, Command create, std::string macro_line) {
  // The button stays enabled without a window as long as the creating command is. In that case the
  // click runs the command and returns before the macro line, so only showing an existing window
  // records it here.
  return {.Id = id,
          .Icon = icon,
          .Run =
              [=] {
                if (!HasWindow(tag)) return Commands().Run(create);
                ShowChild(tag);
                if (!macro_line.empty()) MacroMemoAdd(macro_line);
              },
          .Enabled = [=] { return HasWindow(tag) || Commands().IsEnabled(create); }};
}

}  // namespace

MenuSpec WindowsMenu() {
  // The three tabbed items with digit shortcuts need different prefixes, or their digits would
  // clash: Ctrl+ for Parametric tables, Ctrl+Alt+ for plots and Ctrl+Shift+ for Lookup tables.
  std::vector<CommandSpec> items = {
      WindowItem(Command::EquationsWindow, Tag::Equations, "&Equations", "equations", "Ctrl+E"),
      {.Id = Command::FormattedEquations,
       .Caption = "&Formatted Equations",
       .Icon = "formatted",
       .Run = FormattedEquations1Click,
       .Enabled = [] { return HasWindow(Tag::FormattedEquations); }},
      WithTabs(WindowItem(Command::SolutionWindow, Tag::Solution, "Sol&ution", "solution", "Ctrl+U",
                          CanShowSolution),
               Tag::Solution),
      WindowItem(Command::ArraysWindow, Tag::Arrays, "Arra&ys", "arrays"),
      WindowItem(Command::ResidualsWindow, Tag::Residuals, "&Residuals", "residuals", "", CanShowResiduals),
      WithTabs(WindowItem(Command::ParametricTables, Tag::Parametric, "Parametric &Tables", "parametric"),
               Tag::Parametric, "Ctrl+"),
      WindowItem(Command::IntegralTables, Tag::Integral, "&Integral Tables", "integral"),
      WithTabs(WindowItem(Command::PlotWindows, Tag::Plot, "&Plot Windows", "plot"), Tag::Plot, "Ctrl+Alt+"),
      WithTabs(WindowItem(Command::LookupTables, Tag::Lookup, "&Lookup Tables", "lookup"), Tag::Lookup,
               "Ctrl+Shift+"),
      {.Id = Command::DiagramWindow,
       .Caption = "&Diagram Window",
       .Shortcut = "Ctrl+D",
       .Icon = "diagram",
       .Run = DiagramWindow1Click,
       .Choices = DiagramWindowChoices},
      WindowItem(Command::ReportWindow, Tag::Report, "Report Window", "report"),
      WindowItem(Command::MacroWindow, Tag::Macro, "Macro Window", "macro"),
      DebugItem(),
      {.Id = Command::Warnings,
       .Caption = "Warnings",
       .Run = ShowWarningsWindow,
       .Enabled = [] { return g_warnings.WarningsIssued; }},
      {},
      {.Id = Command::Tile,
       .Caption = "&Tile",
       .Run = [] { Workspace::Instance().Tile(); },
       .WhileBusy = true},
      {.Id = Command::Cascade,
       .Caption = "&Cascade",
       .Run = [] { Workspace::Instance().Cascade(); },
       .WhileBusy = true},
      {.Id = Command::ShowHideToolbars, .Caption = "ShowHideToolbars", .Run = ShowHideToolbars1Click},
      {.Id = Command::Calculator, .Caption = "Calculator", .Icon = "calculator", .Run = Calculator1Click},
  };
  return {.Caption = "&Windows", .Items = std::move(items)};
}

// The recorded line names no tab, unlike the one MacroLineFor makes for the Parametric item of the
// menu.
CommandSpec ParametricButton() {
  return TableButton(Command::ParametricButton, Tag::Parametric, "parametric", Command::NewParametricTable,
                     "ShowWindow Parametric");
}

CommandSpec LookupButton() {
  return TableButton(Command::LookupButton, Tag::Lookup, "lookup", Command::NewLookupTable, "");
}

// The diagram tool bar's text button.
CommandSpec AddDiagramTextButton() {
  return {.Id = Command::AddDiagramText, .Caption = "Add text", .Run = AddDiagramText1Click};
}

// The error box's button, which opens the Debug window on the calls that led to the error.
CommandSpec TracebackButton() {
  return {.Id = Command::Traceback,
          .Run = [] { TDebugForm::Open(DebugMode::Traceback, MainModule()); },
          .WhileBusy = true};
}

}  // namespace zor
