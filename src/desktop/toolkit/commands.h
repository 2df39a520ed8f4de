#pragma once

#include <QAction>
#include <functional>
#include <map>
#include <vector>

#include "desktop/toolkit/document_window.h"

class QMenu;

namespace zor {

// clang-format off
enum class Command {
  Separator,
  // File
  Open, New, Merge, Save, SaveAs, Print, PrintSetup, LoadLibrary, LoadTextbook, MakeDistributable, MakeMacro,
  CreateLatexReport, Exit,
  // Edit and Search
  Undo, Redo, Cut, Copy, CopyWithHeaders, Paste, Delete, SelectAll, InsertModifyArray, Highlight,
  Find, Replace, Next,
  // Options
  VariableInformation, FunctionInfo, UnitConversionInfo, Constants, UnitSystem, StopCriteria, DefaultInfo,
  ShowDiagramToolBar, Preferences,
  // Calculate
  CheckFormat, Solve, SolveTable, MinMax, MinMaxTable, UncertaintyPropagation, UncertaintyPropagationTable,
  CheckUnits, UpdateGuesses, ResetGuesses, ResetLimits,
  // Tables
  NewParametricTable, AlterValues, RetrieveParametricTable, StoreParametricTable, InsertDeleteRuns,
  InsertDeleteVars, DeleteParametricTable, NewLookupTable, OpenLookupTable, InsertDeleteLookupRows,
  InsertDeleteLookupCols, DeleteLookupTable, SaveTable, LinearRegression,
  // Plots
  NewPlotWindow, XYPlot, BarPlot, ContourPlot, OverlayPlot, ModifyPlot, ModifyAxes, ShowPlotToolBar,
  DeletePlotWindow, PropertyPlot, CurveFit,
  // Windows
  EquationsWindow, FormattedEquations, SolutionWindow, ArraysWindow, ResidualsWindow, ParametricTables,
  IntegralTables, PlotWindows, LookupTables, DiagramWindow, ReportWindow, MacroWindow, DebugWindow, Warnings,
  Tile, Cascade, ShowHideToolbars, Calculator,
  // Help
  HelpIndex, LibraryHelp, UsingHelp, Manual, About, NewFeatures, WebSite, VersionCheck,
  // In no menu
  SaveButton, ParametricButton, LookupButton, Traceback, AddDiagramText,
};
// clang-format on

// Everything about one command. Without Run, Items or Choices it is always disabled.
struct CommandSpec {
  Command Id = Command::Separator;
  QString Caption;
  QString Shortcut;  // as "Ctrl+O"; alternatives are separated by "; "
  QString Icon;
  std::function<void()> Run;
  std::function<bool()> Enabled;  // none: always
  // Sets whatever else follows the state: caption, check mark, icon.
  std::function<void(QAction&)> Update;
  // While this gives any entries, the item is a submenu of them.
  std::function<std::vector<MenuChoice>()> Choices;
  std::vector<CommandSpec> Items;  // a fixed submenu
  bool WhileBusy = false;          // may run during a calculation, because it only looks
};

// Keeps a changing run of entries at the end of a menu, after a separator if the menu has others.
class ChoiceList {
 public:
  explicit ChoiceList(QMenu* menu) : menu_(menu) {}
  // A choice captioned "-" without a Run is a separator.
  void Set(std::vector<MenuChoice> choices);

 private:
  QMenu* menu_;
  std::vector<MenuChoice> choices_;
  std::vector<QAction*> actions_;
};

// The one table through which menus, tool buttons, shortcuts and other windows run commands.
class CommandTable {
 public:
  explicit CommandTable(QWidget* owner);
  ~CommandTable();

  QAction* Add(CommandSpec spec);
  QAction* Action(Command id) const { return entries_.at(id).Action; }
  bool IsEnabled(Command id) const;
  // Runs the command if it is enabled. During a calculation it stops the calculation instead.
  void Run(Command id);
  // Brings every action into line with the state of the program.
  void Refresh();
  // A rule above every command's own: what the running program allows at all.
  void SetPermission(std::function<bool(Command)> allows) { allows_ = std::move(allows); }

 private:
  struct Entry {
    CommandSpec Spec;
    QAction* Action = nullptr;
    QMenu* Submenu = nullptr;
    std::unique_ptr<ChoiceList> Choices;
  };

  void Refresh(Entry& entry);

  QWidget* owner_;
  std::map<Command, Entry> entries_;
  std::function<bool(Command)> allows_;
};

// The main window's table.
CommandTable& Commands();

}  // namespace zor
