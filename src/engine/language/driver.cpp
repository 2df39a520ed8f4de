/*
 * Takes the equation text from reading to solution and reports what goes wrong on the way. A
 * compile resets the run, reads the text in one or two passes or takes over the reading that a
 * check kept, and hands the outcome to Conclude, which reports an error or goes on to tables,
 * units and solving. The passes talk through g_problem and g_compile, and g_driver holds what must
 * outlive a reading: the $DOLAST lines, the diagram values and the libraries that are open.
 * BeginReading has to come before each pass, since it clears the requests of the pass before.
 */
#include "engine/language/driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/trace.h"
#include "engine/equations/variables.h"
#include "engine/language/attachments.h"
#include "engine/language/compile_statistics.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/directives/integral_table.h"
#include "engine/language/directives/settings_directives.h"
#include "engine/language/kept_reading.h"
#include "engine/language/reader/diagram_lines.h"
#include "engine/language/reader/equation_sets.h"
#include "engine/language/reader/routine_blocks.h"
#include "engine/language/reader/text_reader.h"
#include "engine/language/reading_inputs.h"
#include "engine/language/solve_step.h"
#include "engine/platform/clock.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/equation_error.h"
#include "engine/solver/random.h"
#include "engine/solver/single_equations.h"
#include "engine/solver/solve.h"
#include "engine/solver/traceback.h"
#include "engine/tables/arrays_table.h"
#include "engine/tables/table.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

struct DriverState {
  Sections TextSections;  // as the last reading of the equation text left them
  std::string FailedDiagramLine;
  std::vector<DiagramValue> DiagramValues;  // as the last reading took them
  // Above zero while the main text or a library is being read; CompileLibrary uses it to tell
  // whether it was called in the middle of a compile.
  int OpenReadings = 0;
  // A stack, outermost library first, by which a library that includes itself is found.
  std::vector<std::filesystem::path> OpenLibraries;
};
DriverState g_driver;

// `reading`: the text is to be read, rather than a kept reading taken over.
void BeginCompile(bool reading) {
  ClearError();
  ClearTraceback();
  ClearRandomValues();
  // The reading confirms the states that the text still uses.
  if (reading) UnconfirmReferenceStates();
  g_run.StopRequested = false;
  g_trace = {};
  g_problem.ResidualsAvailable = g_problem.IterationValuesAvailable = false;
  g_directives.ReportedSyntaxErrors.clear();
  // After a take-over these still describe the text as the check read it, and no reading follows
  // to set them again.
  if (reading) {
    g_compile.DependsOnRun = false;
    g_compile.IndexVariables.clear();
  }
}

void BeginReading(int pass) {
  // The pass itself raises this again if it finds that another is needed, so a request must be
  // acted on before the next BeginReading.
  g_problem.RecompileRequested = false;
  g_compile.CompilePass = pass;
  g_compile.CheckUnitsForNewEquations = true;
  g_compile.MainEquationsBegun = g_compile.ArraysTableWanted = false;
  g_compile.Place = {};
}

// A check that only serves another command does not complain.
bool RefuseDiagramInputs(const CompileOptions& options) {
  const bool quiet = options.CheckMode && !options.ShowStatistics;
  // The text of the error has to be shown before Fail puts Cancelled in its place.
  if (!quiet) ShowMessageBox(PendingErrorText(), MessageKind::Information);
  return Fail(Msg::Cancelled);
}

// A table that $OPENLOOKUP loads does not take the window from the one that the user was looking at.
void ReturnToLookupTab(int number) {
  const TableList& list = TablesOf(TableKind::Lookup);
  // The number is looked up again because reading the text may have removed that table.
  if (list.Tables.Has(number) && list.CurrentTable != number) SelectTable(TableKind::Lookup, number);
}

bool ReadPass(int pass, const CompileOptions& options) {
  BeginReading(pass);
  // A table run collects the warnings of all its rows.
  if (g_run.TableRunName.empty()) SetupForWarnings();
  BeginDirectives();
  // The second pass starts from the diagram values that the first one took, and must have them
  // back before the diagram lines are built from them.
  if (pass == 2) RestoreDiagramValues(g_driver.DiagramValues);
  PrepareEquationSets();
  ResetCallHistory();
  DiagramInputs diagram = BuildDiagramLines();
  // Stored before the test for failure, because ReportCompileError puts these values back even
  // when the reading stops here.
  g_driver.DiagramValues = diagram.Values;
  if (Failed()) return RefuseDiagramInputs(options);

  const int64_t start = TickCount();
  // A library that the text includes sees the raised count and leaves its error to this reading.
  // The count drops back on every way out.
  const ScopedValue reading(g_driver.OpenReadings, g_driver.OpenReadings + 1);
  const int lookup_tab = TablesOf(TableKind::Lookup).CurrentTable;
  TextReader reader;
  const bool read = reader.ReadEquationText(std::move(diagram.Lines));
  ReturnToLookupTab(lookup_tab);
  // Copied even after a failed reading, so the sections and the failed line belong to the latest
  // pass.
  g_driver.TextSections = reader.TextSections();
  g_driver.FailedDiagramLine = reader.FailedDiagramLine();

  // The equations that CountEquations leaves out are counted as diagram inputs: with 12 in the
  // module and 10 counted, 2 are added to the string inputs.
  const int diagram_equations =
      static_cast<int>(MainModule().Equations.size()) - CountEquations(MainModule());
  g_reading_figures = {.CompileTime = TickCount() - start,
                       .DiagramItemCount = diagram.ItemCount,
                       .DiagramInputCount = diagram.StringInputCount + diagram_equations};
  return read;
}

// At most two passes are made. A request raised during the second is not looked at here, so
// whatever asks for a pass must be satisfied by one more.
bool ReadPasses(const CompileOptions& options) {
  if (!ReadPass(1, options)) return false;
  DropUnconfirmedReferenceStates();
  // The table can be sized only after a whole pass has run, and the text is then read again with
  // the table in place.
  if (g_compile.ArraysTableWanted) {
    SizeArraysTable();
    g_problem.RecompileRequested = true;
  }
  if (!g_problem.RecompileRequested) return true;
  // This has to run between the passes, while the values found by the first are still there.
  KeepKnownValuesForSecondPass();
  return ReadPass(2, options);
}

bool ReadEquationText(const CompileOptions& options) {
  // The starting conditions are noted before the first pass, so that KeepReading can tell whether
  // the reading itself changed them.
  BeginKeptReading();
  if (!ReadPasses(options)) return false;
  if (options.CheckMode) KeepReading();
  return true;
}

const ModuleRec* FindSetThatIsNotSquare() {
  for (const auto& module : g_problem.ModuleList) {
    if (module->NotSquare) return module.get();
  }
  return nullptr;
}

// Puts the values back first, then looks for the most exact place to show: a diagram line, a
// module that is not square, or else the statement being compiled.
void ReportCompileError() {
  RestoreSavedValues();
  RestoreDiagramValues(g_driver.DiagramValues);
  // Taken out of the state, so that a later error without a diagram line is not reported at this
  // one.
  const std::string diagram_line = std::exchange(g_driver.FailedDiagramLine, {});
  if (!diagram_line.empty()) return ShowDiagramInputError(diagram_line);

  const StatementPlace& place = g_compile.Place;
  std::optional<TextRange> range;
  if (place.Line > 0) range = {place.Start, place.End + 1};

  const ModuleRec* not_square = FailedWith(Msg::ModuleNotSquare) ? FindSetThatIsNotSquare() : nullptr;
  if (!not_square) return ShowEquationError(range);
  if (range) SelectAndScroll(*range);
  ReportNotSquare(*not_square);
  // The report may leave no error pending, but callers still have to find that the compile failed.
  if (!Failed()) Fail(Msg::Cancelled);
}

bool SetUpIntegralTable() {
  DoIntegralTable(g_directives.IntegralTableText);
  if (Failed()) ShowEquationError(std::nullopt);
  return !Failed();
}

bool ShowStatistics() {
  RemoveIntegrationVariables(MainModule());
  if (Failed()) {
    ReportSolveError();
    return false;
  }
  ShowMessageBox(MakeCompileStatistics(MainModule()).Text, MessageKind::Information);
  return true;
}

// Solves at least once, counting from 1, and goes on until a solve fails or the loop is stopped.
// Both endings switch the animation off.
bool Animate(AnimationLoop& loop, bool do_last_pending) {
  bool solved = false;
  g_run.LoopCounter = 0;
  do {
    loop.ShowLoopCounter(++g_run.LoopCounter);
    solved = SolveCompiledEquations(do_last_pending);
  } while (solved && loop.IsLooping());
  g_run.Animating = false;
  loop.StopLooping();
  return solved;
}

// All that follows a reading, whether it succeeded or not.
bool Conclude(bool read, const CompileOptions& options, bool do_last_pending) {
  TheHost().EndCompileProgress();
  if (!read) {
    ReportCompileError();
    return g_problem.SolutionValid = g_problem.EquationsCompiled = false;
  }
  g_problem.EquationsCompiled = true;
  // Only a text without equations is solved at once: an equation that holds no variable is still an error.
  const bool nothing_to_solve = MainModule().DisplayOrder.empty() && MainModule().Equations.empty();
  // Outside check mode an older solution stops being valid here, before solving starts. Check mode
  // leaves the flag for CheckEquations to clear.
  if (!options.CheckMode) g_problem.SolutionValid = nothing_to_solve;
  if (nothing_to_solve) return true;

  SortDisplayOrder(MainModule());
  // A failed integral table ends the work here: neither the statistics nor the solver is reached.
  bool succeeded = !options.SetUpIntegralTable || SetUpIntegralTable();
  if (succeeded && options.CheckMode) {
    succeeded = !options.ShowStatistics || ShowStatistics();
  } else if (succeeded) {
    // Solving changes the records that a kept reading relies on. The check mode branch above does
    // not come here, which is how its reading survives for a Solve.
    ForgetKeptReading();
    // Unit problems do not stop the solving. They are remembered, and the warning follows only if
    // a solution is found.
    const bool unit_problems = options.CheckUnitsFirst && CheckUnitsBeforeSolving();
    AnimationLoop* loop = g_run.Animating ? g_attachments.Animation : nullptr;
    succeeded = loop ? Animate(*loop, do_last_pending) : SolveCompiledEquations(do_last_pending);
    if (succeeded && unit_problems) WarnOfUnitProblems();
  }
  // With both flags down, the next check compiles afresh. An error that leaves a valid solution
  // outside check mode does not cost the compiled equations.
  if (Failed() && (options.CheckMode || !g_problem.SolutionValid)) {
    g_problem.SolutionValid = g_problem.EquationsCompiled = false;
  }
  return succeeded;
}

bool ReadLibraryPass(int pass, std::string_view text, const LibrarySource& library) {
  BeginReading(pass);
  return TextReader().ReadLibrary(text, library);
}

bool ReadLibrary(std::string_view text, const LibrarySource& library) {
  const ScopedValue loading(g_mode.LoadingLibrary, true);
  const ScopedValue reading(g_driver.OpenReadings, g_driver.OpenReadings + 1);
  // The library gets a compile state of its own, and the one of an interrupted compile comes back
  // at the end. The same goes for the recompile request below: a library that needs two passes
  // does not make the main text be read twice.
  const ScopedValue compile_state(g_compile, CompileState());
  const ScopedValue request(g_problem.RecompileRequested, false);
  const ScopedValue module(g_problem.CurrentModule, &MainModule());
  const ScopedValue routine(g_problem.CurrentFunction, 0);
  return ReadLibraryPass(1, text, library) &&
         (!g_problem.RecompileRequested || ReadLibraryPass(2, text, library));
}

}  // namespace

bool CompileEquations(const CompileOptions& options) {
  const ScopedValue check_mode(g_compile.CheckMode, options.CheckMode);
  // A Solve that follows a check of the same text solves what the check read.
  const bool taken_over = !options.CheckMode && TakeOverKeptReading();
  BeginCompile(/*reading=*/!taken_over);
  // When a reading is taken over, the text sections are still those that the check left, so the
  // $DOLAST lines are at hand.
  const bool read = taken_over || ReadEquationText(options);
  if (!Conclude(read, options, HasDoLastEquations())) return false;
  // Asked again only after the reading, which may have changed the answer. A row of a table run,
  // with a number above 0, stops before this section.
  const bool do_last_follows = HasDoLastEquations() && !options.CheckMode && g_run.TableRunNumber == 0;
  return !do_last_follows || DoLastEquations();
}

bool SolveEquations() {
  const ScopedValue calculating(g_run.Calculating, true);
  const ScopedValue command(g_run.SolveCommandRunning, true);
  const ScopedValue check_only(g_compile.CheckOnly, false);
  // Equations of one unknown are solved while they are read, and their routines share the time limit.
  const SolveClock clock;
  g_run.LoopCounter = 0;
  g_reading_inputs.UseDiagramInputs = true;
  // Conclude builds a new integral table during the compile, so the old one has to go first.
  DisposeTables(TableKind::Integral);
  const bool solved = CompileEquations({.SetUpIntegralTable = true, .CheckUnitsFirst = true});
  // The flag decides rather than the result, so a solution that is still valid after a later
  // failure also updates the guesses.
  if (g_problem.SolutionValid) UpdateFlaggedGuesses();
  return solved;
}

bool CheckEquations(bool solve_direct) {
  ClearError();
  // Once an outer caller has set CheckOnly, a nested call with solve_direct does not lift it.
  const ScopedValue check_only(g_compile.CheckOnly, g_compile.CheckOnly || !solve_direct);
  // A text with $DOLAST is compiled each time, because that section is compiled in place of the
  // equations and the records may be its own.
  const bool stale = !g_problem.EquationsCompiled || HasDoLastEquations();
  const bool compiled = !stale || CompileEquations({.CheckMode = true});
  g_problem.SolutionValid = false;
  g_problem.CurrentModule = &MainModule();
  if (!stale || !solve_direct) return compiled;

  ForgetKeptReading();
  // Done even when the compile failed, so it comes before the return.
  for (const int number : RunColumnVariables()) AddToAppearanceOrder(MainModule(), number);
  if (!compiled) return false;
  // An equation that fails here is reported by the Solve command.
  const UnsolvedValues unsolved;
  SolveSingleEquations(/*run_blocking=*/true, /*check_mode=*/true);
  unsolved.Restore();
  // Must be read before the error is cleared. A failure here still returns true, but leaves the
  // equations marked as not compiled, so that the next command reads the text again.
  g_problem.EquationsCompiled = !Failed();
  ClearError();
  return true;
}

bool HasDoLastEquations() { return g_driver.TextSections.DoLastSeen; }

bool DoLastEquations() {
  ForgetKeptReading();
  const ScopedValue check_mode(g_compile.CheckMode, false);
  PrepareForDoLast();
  BeginReading(/*pass=*/2);  // there is no going back for another
  if (g_run.TableRunName.empty()) SetupForWarnings();
  const bool read = TextReader().ReadStatements(g_driver.TextSections.DoLastLines);
  // An integral table that the main equations have already made is kept; only without one is it
  // set up here.
  return Conclude(read, {.SetUpIntegralTable = !CurrentTable(TableKind::Integral)},
                  /*do_last_pending=*/false);
}

bool CompileLibrary(std::string_view text, const std::filesystem::path& file,
                    const std::filesystem::path& help_file) {
  std::vector<std::filesystem::path>& open = g_driver.OpenLibraries;
  // If A includes B and B includes A, the list holds A and B when A comes up again, and the call
  // fails before reading anything.
  if (std::find(open.begin(), open.end(), file) != open.end()) {
    return FailWithText(fmt::format("Library file {} includes itself.", TextFromPath(file)));
  }
  const bool on_its_own = g_driver.OpenReadings == 0;
  // In the middle of a compile a stop that the user asked for must stay in force.
  if (on_its_own) g_run.StopRequested = false;
  open.push_back(file);
  // Counted before the reading, so that even a library that fails makes an earlier kept reading no
  // longer match.
  NoteLibraryCompiled();
  const bool read = ReadLibrary(text, {file, help_file});
  open.pop_back();
  if (!read && on_its_own) ShowEquationError(std::nullopt);
  return read;
}

void ResetLanguage() {
  ForgetKeptReading();
  UnconfirmReferenceStates();
  // No reading comes between the two calls to confirm a state, so those of the old text are
  // dropped.
  DropUnconfirmedReferenceStates();
  g_problem.RecompileRequested = false;
  g_driver.TextSections = {};
  g_driver.DiagramValues.clear();
  g_directives = {};
  g_reading_inputs = {};
  g_reading_figures = {};
  g_compile = {};
  g_duplicate_advice_shown = false;
  g_warn_of_overwritten_routines = true;
}

}  // namespace zor
