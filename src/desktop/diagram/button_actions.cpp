/*
 * Carries out what a press on a diagram button asks for, from calculations and links to saved
 * inputs, prints and plots. PerformButtonAction finds the button in g_diagram and hands it to the
 * function for its action; doCalcButtonSolve runs the calculations, and the link functions open
 * files, windows, programs or macros. Several of them write the chosen file back into the button's
 * Target, so that a later press starts from it. Errors pass through the global error state, which
 * is tested between tables and cleared after an error has been shown, so that it does not reach
 * the next calculation.
 */
#include "desktop/diagram/button_actions.h"

#include <fmt/format.h>

#include <QMessageBox>
#include <set>

#include "desktop/diagram/animation_bar.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/plot/plot_form.h"
#include "desktop/tables/table_commands.h"
#include "desktop/tables/table_solve.h"
#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/solve_tables.h"
#include "engine/analysis/table_run.h"
#include "engine/analysis/variable_info/diagram_inputs.h"
#include "engine/analysis/variable_info/var_file.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/diagram/macro_link.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/driver.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/plot/plot.h"
#include "engine/tables/files/lookup_files.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr char kInputsFilter[] = "Variable Input File (*.VAR)";
// Longest part of a file name that the not-found message quotes.
constexpr int kMaxQuotedName = 120;

// Ids of the buttons for which MayRunLink no longer asks. They are kept in memory beside the
// document's data, not in it.
std::set<DiagramItemId> g_trusted_buttons;

bool IsTableAction(CalcAction action) {
  return action == CalcAction::SolveTable || action == CalcAction::MinMaxTable ||
         action == CalcAction::UncertaintyTable;
}

// The last action leaves the switch and shares the final return, so that every path yields a
// command.
Command CommandOf(CalcAction action) {
  switch (action) {
    case CalcAction::Solve:
      return Command::Solve;
    case CalcAction::SolveTable:
      return Command::SolveTable;
    case CalcAction::MinMax:
      return Command::MinMax;
    case CalcAction::MinMaxTable:
      return Command::MinMaxTable;
    case CalcAction::Uncertainty:
      return Command::UncertaintyPropagation;
    case CalcAction::UncertaintyTable:
      break;
  }
  return Command::UncertaintyPropagationTable;
}

int ParametricTableCount() { return TablesOf(TableKind::Parametric).Tables.Count(); }

// The tables that a table action runs: every one for 0, else the one of that tab if it exists.
std::vector<int> TablesToRun(int table_no) {
  // With three tables, 0 gives 1, 2 and 3, 2 gives just 2, and 5 gives an empty list, so that
  // nothing runs.
  std::vector<int> tables;
  for (int number = 1; number <= ParametricTableCount(); ++number) {
    if (table_no == 0 || table_no == number) tables.push_back(number);
  }
  return tables;
}

void SolveEachTable(int table_no, TableAnimation* animation) {
  for (const int number : TablesToRun(table_no)) {
    // Tested before the next table, because RunDiagramTable clears the error on entry.
    if (Failed() && g_error.ErrorNumber > Msg::None) break;
    SelectTable(TableKind::Parametric, number);
    const ScopedValue inputs(g_reading_inputs.UseDiagramInputs, true);
    // Set for each table in turn, since RunDiagramTable clears it after a calculation.
    g_run.Animating = animation != nullptr;
    RunDiagramTable(animation);
    // The table window may be gone after a run, and the remaining tables are then left out.
    if (!FindChild(ChildWindowTag::Parametric)) break;
  }
}

// Decides which window ends up in front. An active Residuals window stays there, and so does
// everything when the directives ask for no window. Without a chosen window the one that was
// active before the calculation returns, or else the diagram; a chosen window is raised here after
// table actions alone.
void AfterCalculation(TDiagramForm& window, TGForm* was_active, CalcAction action) {
  const TGForm* active = ActiveChild();
  if (active && active->Tag() == ChildWindowTag::Residuals) return;
  const WindowChoices& choices = g_directives.Windows;
  if (choices.ShowNoWindow) return;
  if (choices.ShowWindowChoice == ChildWindowTag::None) {
    TGForm* front = was_active ? was_active : &window;
    front->BringToFront();
    front->update();
    return;
  }
  if (!IsTableAction(action)) return;
  if (TGForm* chosen = FindChild(choices.ShowWindowChoice)) chosen->BringToFront();
}

void ShowFileNotFound(std::string_view name, MessageKind kind) {
  ShowMessageBox(
      std::string(GetMessagePrefix(kind == MessageKind::Error ? MessageType::Error : MessageType::Warning)) +
          MessageText(Msg::FileNotFound, std::string(name.substr(0, kMaxQuotedName))),
      kind);
}

// The string variable that receives the name of the file that a save or load button used.
void PassFileName(const PlotButtonRec& button) {
  // For save and load buttons ActionOption holds the number of a variable; if none is found, the
  // name is not passed on.
  VariableRec* variable = MainModule().Variables.Find(button.ActionOption);
  if (!variable) return;
  variable->Value = FindOrAddName(button.Target);
  variable->State = kStateKnown;
  // The equations are checked again after the variable has changed. An error from this is shown
  // and cleared here, so that it does not linger after the button's work.
  CheckEquations(false);
  ShowPendingError();
  ClearError();
}

void SaveInputsToFile(PlotButtonRec& button) {
  CopyValuesToGuesses();
  const std::optional<Path> file =
      ChooseFileToSave("Save Diagram Inputs", kInputsFilter, PathFromText(button.Target));
  if (!file) return;
  button.Target = TextFromPath(*file);
  AddSearchDirectory(file->parent_path());
  const std::string document = TextFromPath(g_document.Path.filename());
  std::string text;
  for (const std::string& line : DiagramInputLines(g_diagram, document)) text += line + "\r\n";
  // A failed write returns here, so the variable receives the file name only after the file has
  // been written.
  if (const IOError error = ReplaceFile(*file, text); error != IOError::None)
    return ShowIOError(error, *file);
  PassFileName(button);
}

void LoadInputsFromFile(PlotButtonRec& button) {
  const std::optional<Path> chosen = ChooseFileToOpen("Load Diagram Inputs", kInputsFilter);
  if (!chosen) return;
  // The button remembers the path as chosen, while the reading below uses the path that LocateFile
  // returns.
  button.Target = TextFromPath(*chosen);
  const std::optional<Path> file = LocateFile(button.Target);
  if (!file) return;
  AddSearchDirectory(file->parent_path());
  const std::string name = TextFromPath(*file);
  ReadVarInfoFile(name, {.Module = &MainModule()}, {.AllVariables = true, .CheckDocument = true});
  ShowPendingError();
  ClearError();
  if (!g_diagram.RadioGroupList.empty() || !g_diagram.CheckBoxList.empty()) {
    // The file is read a second time for the radio groups and check boxes, which are set apart
    // from the variables, and just when the diagram has some.
    if (const FileText read = ReadFileText(*file)) ApplyDiagramChoices(g_diagram, read.Text);
    // The boxes and groups on screen show the choices just read, in every window.
    for (TDiagramForm* window : DiagramWindows()) window->Controls().Sync();
  }
  PassFileName(button);
  if (TDiagramForm* main = MainDiagram()) main->UpdateInputs();
  // The save buttons take over the loaded name, so the next save proposes the same file.
  for (PlotButtonRec& other : g_diagram.ButtonList) {
    if (other.Action == ButtonAction::SaveInputs) other.Target = button.Target;
  }
}

// A name without a folder belongs beside the distributable program that runs, or beside the document.
std::optional<Path> LocateHelpFile(const std::string& target) {
  const Path home = g_mode.DistributableMode ? g_folders.ProgramFolder : g_document.Path.parent_path();
  // A plain "guide.pdf" is looked for in the home folder first; "docs/guide.pdf" contains a
  // separator and goes straight to LocateFile.
  if (target.find_first_of("/\\") == std::string::npos && !home.empty()) {
    if (std::optional<Path> found = FindFile(home / PathFromText(target))) return found;
  }
  return LocateFile(target);
}

void ShowHelpButton(const PlotButtonRec& button) {
  const std::optional<Path> file = LocateHelpFile(button.Target);
  if (!file) return ShowFileNotFound(button.Target, MessageKind::Error);
  ShowHelp({.HelpFile = *file, .Topic = button.Caption});
}

void OpenDocumentLink(PlotButtonRec& button) {
  if (const std::optional<Path> file = LocateFile(button.Target)) {
    // CanClear may refuse, and the current document then stays. It has to be asked before opening,
    // since OpenFileName replaces the document.
    if (g_diagram_hooks.CanClear && !g_diagram_hooks.CanClear()) return;
    if (g_diagram_hooks.OpenFileName) g_diagram_hooks.OpenFileName(*file);
    return;
  }
  // A target that begins with an asterisk, such as "*.TXT", is a pattern for the file dialog and
  // not a missing file, so it gives no warning.
  if (!button.Target.starts_with('*')) ShowFileNotFound(button.Target, MessageKind::Warning);
  const std::string upper = ToUpper(button.Target);
  QString filter = "ZOR files (*.ZOR);;Text Lookup files (*.TXT);;All types (*.*)";
  if (Contains(upper, "TXT")) {
    filter = "Text Lookup files (*.TXT);;ZOR files (*.ZOR);;All types (*.*)";
  } else if (Contains(upper, "*.*")) {
    filter = "All types (*.*);;ZOR files (*.ZOR);;Text Lookup files (*.TXT)";
  }
  const std::optional<Path> chosen = ChooseFileToOpen("Open ZOR File", filter);
  if (!chosen) return;
  AddSearchDirectory(chosen->parent_path());
  // Just the name is stored, which is why the folder was added to the search directories above.
  // This happens before the opening, as the button belongs to the diagram of the current document
  // and is not used afterwards.
  button.Target = TextFromPath(chosen->filename());
  // The document chosen here replaces the current one as surely as one that was found.
  if (g_diagram_hooks.CanClear && !g_diagram_hooks.CanClear()) return;
  if (g_diagram_hooks.OpenFileName) g_diagram_hooks.OpenFileName(*chosen);
}

void OpenChildWindowLink(const PlotButtonRec& button) {
  const std::optional<int> number = StrToIntGrouped(button.Target);
  if (!number) {
    ShowMessageBox(fmt::format("'{}' is not a valid integer value.", button.Target));
    return;
  }
  TDiagramForm* window = nullptr;
  // Zero or less means the main diagram. Other numbers count the hot areas from 1, so 3 reads
  // element 2, and a number past the end opens nothing.
  if (*number <= 0) {
    window = MainDiagram();
  } else if (*number <= std::ssize(g_diagram.HotAreaList)) {
    window = DiagramWindow(g_diagram.HotAreaList[*number - 1].ChildWindowNo);
  }
  if (window) window->BringToFront();
}

void RunMacroLink(PlotButtonRec& button) {
  const std::optional<MacroLink> link = ReadMacroLink(button.Target);
  if (!link) {
    ShowPendingError();
    return ClearError();
  }
  const std::optional<Path> file = LocateFile(link->File);
  if (!file) return ShowFileNotFound(link->File, MessageKind::Error);
  std::string arguments;
  for (const std::string& argument : link->Arguments) arguments += (arguments.empty() ? "" : ", ") + argument;
  // The question shows the file that was located, not the raw target, followed by the arguments:
  // for a and b the text ends in "  a, b".
  if (!MayRunLink(button, TextFromPath(*file) + (arguments.empty() ? "" : "  " + arguments))) return;
  // A macro may change the current folder of the whole process, so it is noted here and put back
  // afterwards.
  const Path folder = std::filesystem::current_path();
  {
    // Batch mode holds just for the macro; the closing brace restores the earlier value.
    const ScopedValue batch(g_mode.BatchMode, true);
    if (g_diagram_hooks.RunMacro) g_diagram_hooks.RunMacro(*file, link->Arguments);
  }
  // With an error code the call does not throw, for instance when the old folder no longer exists.
  std::error_code ignored;
  std::filesystem::current_path(folder, ignored);
}

void OpenLookupLink(PlotButtonRec& button) {
  const std::string upper = ToUpper(button.Target);
  QStringList filters = {"ZOR Lookup files (*.LKT)", "Text Lookup files (*.TXT)", "CSV data files (*.CSV)",
                         "All types (*.*)"};
  int first = 0;
  if (Contains(upper, "TXT")) {
    first = 1;
  } else if (Contains(upper, "CSV")) {
    first = 2;
  } else if (Contains(upper, "*.*")) {
    first = 3;
  }
  // The matching filter moves to the front, where the dialog offers it first, and the others keep
  // their order: a CSV target gives CSV, LKT, TXT and all types.
  filters.move(first, 0);
  const std::optional<Path> chosen = ChooseFileToOpen("Open Lookup File", filters.join(";;"));
  if (!chosen) return;
  AddSearchDirectory(chosen->parent_path());
  std::string name = TextFromPath(chosen->filename());
  // The last four characters are compared, so "air.lkt" is stored as "air" while "air.dat" keeps
  // its ending. A name shorter than four characters is compared whole, matches none and is not
  // shortened.
  const std::string extension = ToUpper(name.size() >= 4 ? name.substr(name.size() - 4) : name);
  if (extension == ".LKT" || extension == ".TXT" || extension == ".CSV") name.resize(name.size() - 4);
  button.Target = name;
  // The file chosen here is the one opened: a tab of that name already shows it.
  if (FindChild(ChildWindowTag::Lookup) && !FindTable(TableKind::Lookup, name)) {
    ClearError();
    if (OpenLookupTable(TextFromPath(*chosen))) ShowNewLookupTable();
    ShowPendingError();
    ClearError();
  }
}

// A distributable program changes to another of its models; the full program only says what the button
// will do there.
void OpenEmbeddedModel(const PlotButtonRec& button) {
  const std::optional<int> variant = StrToIntGrouped(button.Target);
  if (!variant) {
    ShowMessageBox(fmt::format("'{}' is not a valid integer value.", button.Target));
  } else if (g_mode.DistributableMode) {
    if (g_diagram_hooks.OpenVariant) g_diagram_hooks.OpenVariant(*variant);
  } else {
    ShowMessageBox(std::string(GetMessagePrefix(MessageType::Warning)) +
                       MessageText(Msg::ButtonStartsFile, button.Target),
                   MessageKind::Warning);
  }
}

// For links ActionOption is a LinkKind, whereas save and load buttons use the same field for a
// variable number and print buttons for the choice of what to print. An unknown value does
// nothing.
void FollowLink(PlotButtonRec& button) {
  switch (static_cast<LinkKind>(button.ActionOption)) {
    case LinkKind::Program:
      if (MayRunLink(button, button.Target)) ExecuteAndWait(button.Target);
      break;
    case LinkKind::Document:
      OpenDocumentLink(button);
      break;
    case LinkKind::EmbeddedModel:
      OpenEmbeddedModel(button);
      break;
    case LinkKind::ChildWindow:
      OpenChildWindowLink(button);
      break;
    case LinkKind::Macro:
      RunMacroLink(button);
      break;
    case LinkKind::LookupFile:
      OpenLookupLink(button);
      break;
    case LinkKind::None:
      break;
  }
}

}  // namespace

void TrustButton(const PlotButtonRec& button) { g_trusted_buttons.insert(button.Id); }

// Asks before a link starts a program or macro, unless the program is distributable or the
// button's id is already in the set. A Yes adds the id, so the question comes once for each
// button; any other answer refuses.
bool MayRunLink(PlotButtonRec& button, const std::string& what) {
  if (g_mode.DistributableMode || g_trusted_buttons.contains(button.Id)) return true;
  QMessageBox box(QMessageBox::Warning, "ZOR", ToQString(MessageText(Msg::RunLinkQuestion, what)),
                  QMessageBox::Yes | QMessageBox::No, DialogParent());
  box.setTextFormat(Qt::PlainText);  // the target is the document's, and is run as written
  // Pressing Enter without reading must not start anything.
  box.setDefaultButton(QMessageBox::No);
  if (box.exec() != QMessageBox::Yes) return false;
  TrustButton(button);
  return true;
}

// Solves the current Parametric table over the runs stored in it, and returns false without
// calculating if an edit cannot be finished, there is no table or the range is refused. It clears
// old errors and stop requests first, so callers with several tables must test for failure before
// calling it again.
bool RunDiagramTable(TableAnimation* animation) {
  ClearError();
  g_run.StopRequested = false;
  if (TGForm* table_window = FindChild(ChildWindowTag::Parametric);
      table_window && !table_window->FinishEditing())
    return false;
  HideChild(ChildWindowTag::FormattedEquations);
  TableRec* table = CurrentTable(TableKind::Parametric);
  if (!table) return false;
  // The range comes from the table's own first and last run, so the user is not asked for it here.
  if (!ChooseRuns(*table, {table->FirstRun, table->FirstRunVariable},
                  {table->LastRun, table->LastRunVariable})) {
    ShowPendingError();
    ClearError();
    return false;
  }
  const bool solved = CalculateTables([animation] { return DoSolveTable({.Animation = animation}); });
  g_run.Animating = false;
  return solved;
}

void doCalcButtonSolve(TDiagramForm& window, CalcAction action, int table_no, bool skip_confirmations) {
  ClearError();
  // Noted before the calculation, which may bring other windows to the front; AfterCalculation
  // uses it to go back.
  TGForm* was_active = ActiveChild();
  if (window.IsEditMode()) return;
  // While the animation bar is shown a Solve or a skipped Solve Table plays as an animation.
  TAnimationBar* bar = AnimationBar();
  const bool animated = bar && !g_diagram.Animation.BarHidden;
  {
    // The setting lasts to the end of this block, so the earlier value is back before
    // AfterCalculation arranges the windows.
    const ScopedValue skipping(g_run.SkipConfirmations, skip_confirmations);
    // Without a Solve hook this case is passed over, and the action ends up as an ordinary command
    // in the last branch.
    if (animated && action == CalcAction::Solve && g_diagram_hooks.Solve) {
      g_run.Animating = true;
      g_diagram_hooks.Solve();
      g_run.Animating = false;
    } else if (action == CalcAction::SolveTable && skip_confirmations) {
      // With the bar hidden a null animation is passed, and the tables are solved without
      // Animating being set.
      if (FindChild(ChildWindowTag::Parametric)) SolveEachTable(table_no, animated ? bar : nullptr);
    } else if (IsTableAction(action) && skip_confirmations) {
      // Each chosen table in turn, with the choice that its command made last, until one fails.
      for (const int number : TablesToRun(table_no)) {
        if (!FindChild(ChildWindowTag::Parametric) || (Failed() && g_error.ErrorNumber > Msg::None)) break;
        SelectTable(TableKind::Parametric, number);
        Commands().Run(CommandOf(action));
      }
    } else {
      // A table command works on the current table, so the button's table is made current before
      // the command runs.
      if (IsTableAction(action)) {
        for (const int number : TablesToRun(table_no)) SelectTable(TableKind::Parametric, number);
      }
      Commands().Run(CommandOf(action));
    }
  }
  AfterCalculation(window, was_active, action);
}

void PerformButtonAction(TDiagramForm& window, DiagramItemId id) {
  PlotButtonRec* button = FindItem(g_diagram.ButtonList, id);
  if (!button || window.IsEditMode()) return;
  switch (button->Action) {
    case ButtonAction::Calculate:
      // The stored number is forced into the six actions: -1 becomes 0 and 9 becomes 5. The
      // calculation is tied to the main diagram, even when the button was pressed in another
      // window.
      doCalcButtonSolve(*MainDiagram(), static_cast<CalcAction>(std::clamp(button->Tag, 0, 5)),
                        button->TableNo, button->SkipConfirmations);
      break;
    case ButtonAction::Link:
      FollowLink(*button);
      break;
    case ButtonAction::Help:
      ShowHelpButton(*button);
      break;
    case ButtonAction::SaveInputs:
      SaveInputsToFile(*button);
      break;
    case ButtonAction::LoadInputs:
      LoadInputsFromFile(*button);
      break;
    case ButtonAction::Print:
      // 0 prints the diagram window that holds the button; any other value runs the general Print
      // command.
      if (button->ActionOption == 0) {
        RunPrintJob([&window](PrintJob& job) {
          job.AdvancePrintLines(1);
          window.PrintWindow(job);
        });
      } else {
        Commands().Run(Command::Print);
      }
      break;
    case ButtonAction::ShowPlot:
      // Plot tabs count from 1, so 0 or a number beyond the plot list shows nothing.
      if (TPlotForm* plots = FindChild<TPlotForm>();
          plots && button->Tag >= 1 && button->Tag <= std::ssize(g_plots.PlotList)) {
        plots->PlotTabControlChange(button->Tag);
        plots->Show();
        plots->BringToFront();
        plots->OfferReturnTo(&window);
      }
      break;
    case ButtonAction::AudioVisual:
      break;
  }
  // Reached after every action, as each case ends in break, so all diagram windows show the values
  // that the action may have changed.
  TDiagramForm::InvalidateAllWindows();
}

}  // namespace zor
