/*
 * Fills the main tool bar from one fixed table, whose rows become buttons from left to right. The
 * buttons use the actions held by the command table, so the bar shows a command without making a
 * second action for it. Each command must therefore be in that table before the loop in
 * CreateSpeedbar asks for it.
 */
#include "desktop/shell/speedbar.h"

#include <QToolBar>
#include <QToolButton>

#include "desktop/shell/menus/menus.h"

namespace zor {
namespace {

// A row written as {} keeps the default Separator and becomes a dividing line.
struct Button {
  Command Id = Command::Separator;
  const char* Hint = "";
};

constexpr Button kButtons[] = {
    {Command::Open, "Open"},
    {Command::SaveButton, "Save file"},
    {Command::Print, "Print"},
    {},
    {Command::Cut, "Cut"},
    {Command::Copy, "Copy"},
    {Command::Paste, "Paste"},
    {Command::Highlight, "Highlight"},
    {},
    {Command::VariableInformation, "Variable Info"},
    {Command::FunctionInfo, "Function Info"},
    {Command::UnitSystem, "Unit System"},
    {},
    {Command::CheckFormat, "Check Equations"},
    {Command::Solve, "Solve"},
    {Command::SolveTable, "Solve Table"},
    {Command::MinMax, "Min/Max"},
    {Command::UpdateGuesses, "Update Guesses"},
    {},
    {Command::NewParametricTable, "New Parametric Table"},
    {Command::XYPlot, "New Plot Window"},
    {Command::OverlayPlot, "Overlay Plot"},
    {Command::ShowPlotToolBar, "Show/Hide Tool Bar"},
    {Command::PropertyPlot, "Property Plot"},
    {},
    {Command::EquationsWindow, "Equations Window"},
    {Command::FormattedEquations, "Formatted Equations"},
    {Command::SolutionWindow, "Solution Window"},
    {Command::ResidualsWindow, "Residuals Window"},
    {Command::ArraysWindow, "Arrays Table"},
    {Command::ParametricButton, "Parametric Table"},
    {Command::IntegralTables, "Integral Table"},
    {Command::PlotWindows, "Plot Window"},
    {Command::LookupButton, "Lookup Tables"},
    {Command::DiagramWindow, "Diagram Window"},
    {Command::ReportWindow, "Report Window"},
    {},
    {Command::HelpIndex, "Help Index"},
    {Command::Calculator, "Calculator"},
};

constexpr QSize kIconSize(22, 22);

}  // namespace

QToolBar* CreateSpeedbar(CommandTable& commands) {
  // Comes before the loop, which looks up some of these by Id. The last two have no row in
  // kButtons, so they are registered without getting a button.
  for (const CommandSpec& spec : {SaveButton(), HighlightButton(), ParametricButton(), LookupButton(),
                                  TracebackButton(), AddDiagramTextButton()}) {
    commands.Add(spec);
  }
  auto* bar = new QToolBar("Tool Bar");
  bar->setMovable(false);
  bar->setIconSize(kIconSize);
  for (const Button& button : kButtons) {
    if (button.Id == Command::Separator) {
      bar->addSeparator();
      continue;
    }
    QAction* action = commands.Action(button.Id);
    action->setToolTip(button.Hint);
    bar->addAction(action);
  }
  // widgetForAction finds a button only once the action is on the bar, so this follows the loop.
  // For a plain action that widget is a QToolButton.
  auto* highlight = static_cast<QToolButton*>(bar->widgetForAction(commands.Action(Command::Highlight)));
  highlight->setMenu(CreateHiliteColorsMenu(highlight));
  // A click on the button itself runs the command; the arrow beside it opens the colours menu.
  highlight->setPopupMode(QToolButton::MenuButtonPopup);
  return bar;
}

}  // namespace zor
