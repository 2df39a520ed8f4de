/*
 * Translates commands and menu captions into help topic numbers through two constant tables.
 * TZOR_D::AddMenu asks for them while it builds the menus and attaches the numbers to the actions.
 * A key that is not listed gives 0 and no error, so a forgotten entry shows only as missing help.
 */
#include <unordered_map>

#include "desktop/shell/menus/menus.h"

namespace zor {

int HelpTopicOfCommand(Command command) {
  // Built at the first call and kept from then on. A command listed twice would keep just one of
  // its numbers, without any error.
  static const std::unordered_map<Command, int> kTopics = {
      {Command::Open, 13},
      {Command::New, 169},
      {Command::Merge, 15},
      {Command::Save, 16},
      {Command::SaveAs, 17},
      {Command::Print, 18},
      {Command::PrintSetup, 19},
      {Command::LoadLibrary, 20},
      {Command::LoadTextbook, 192},
      {Command::MakeDistributable, 187},
      {Command::Exit, 21},
      {Command::Undo, 24},
      {Command::Cut, 25},
      {Command::Copy, 26},
      {Command::Paste, 27},
      {Command::Delete, 28},
      {Command::SelectAll, 29},
      {Command::Find, 31},
      {Command::Replace, 32},
      {Command::Next, 33},
      {Command::VariableInformation, 35},
      {Command::FunctionInfo, 36},
      {Command::UnitSystem, 37},
      {Command::StopCriteria, 38},
      {Command::DefaultInfo, 39},
      {Command::ShowDiagramToolBar, 197},
      {Command::Preferences, 41},
      {Command::CheckFormat, 43},
      {Command::Solve, 44},
      {Command::SolveTable, 45},
      {Command::UncertaintyPropagation, 203},
      {Command::UncertaintyPropagationTable, 204},
      {Command::MinMax, 46},
      {Command::MinMaxTable, 47},
      {Command::UpdateGuesses, 48},
      {Command::ResetGuesses, 49},
      {Command::NewParametricTable, 51},
      {Command::AlterValues, 52},
      {Command::InsertDeleteRuns, 54},
      {Command::InsertDeleteVars, 55},
      {Command::DeleteParametricTable, 56},
      {Command::NewLookupTable, 57},
      {Command::OpenLookupTable, 58},
      {Command::SaveTable, 59},
      {Command::InsertDeleteLookupRows, 60},
      {Command::InsertDeleteLookupCols, 61},
      {Command::DeleteLookupTable, 62},
      {Command::NewPlotWindow, 64},
      {Command::OverlayPlot, 65},
      {Command::ModifyPlot, 66},
      {Command::ModifyAxes, 67},
      {Command::ShowPlotToolBar, 236},
      {Command::DeletePlotWindow, 70},
      {Command::PropertyPlot, 71},
      {Command::CurveFit, 72},
      {Command::Tile, 78},
      {Command::Cascade, 79},
      {Command::HelpIndex, 81},
      {Command::UsingHelp, 82},
      {Command::About, 83},
  };
  const auto found = kTopics.find(command);
  // Command::Solve gives 44. Command::Redo is not listed and gives 0, and AddMenu then sets no
  // topic on its action.
  return found != kTopics.end() ? found->second : 0;
}

// The key is the whole caption with its ampersand: "&File" gives 14, but "File" gives 0. Whoever
// renames a menu or moves its mnemonic must change the key here as well.
int HelpTopicOfMenu(const QString& caption) {
  static const std::unordered_map<QString, int> kTopics = {
      {"&File", 14},   {"&Edit", 23},  {"&Search", 30},  {"&Options", 34}, {"&Calculate", 42},
      {"&Tables", 50}, {"&Plots", 63}, {"&Windows", 77}, {"&Help", 80},
  };
  const auto found = kTopics.find(caption);
  return found != kTopics.end() ? found->second : 0;
}

}  // namespace zor
