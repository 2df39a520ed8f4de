// Any text as a macro: cut into its commands, each of which the analysis tools' words read as they would
// before acting on it. A line is either taken, with every choice in range, or refused with an error.

#include <cstdint>
#include <cstdlib>

#include "desktop/macros/macro_script.h"
#include "desktop/macros/macro_words.h"
#include "desktop/shell/analysis_lines.h"
#include "engine/analysis/uncertainty.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Answers Yes to whatever is asked, so a message raised while a line is read never waits for a
// user.
class QuietHost : public Host {
 public:
  Answer ShowMessage(const MessageRequest&) override { return Answer::Yes; }
};

QuietHost g_host;

// Aborts by itself rather than through assert, so the checks also hold in builds that define
// NDEBUG.
void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsVariable(int number) { return MainModule().Variables.Has(number); }

// A reader that fails says so; a refused item names the line.
void RequireOutcome(bool taken) {
  // Both mismatches abort: a line taken with an error pending, and a line refused without one.
  Require(taken != Failed());
  if (!taken && FailedWith(Msg::FinishedText)) {
    Require(g_error.ErrorText.starts_with("Unrecognized macro command: ") || g_error.ErrorText.empty());
  }
}

void MinMaxWord(std::string_view text) {
  // The reader gets a copy that starts from the current settings; g_min_max itself is not handed
  // over to be changed.
  MinMaxSettingsRec settings = g_min_max;
  const bool taken = ReadMinMaxItems("MinMax " + std::string(text), text, settings);
  RequireOutcome(taken);
  if (!taken) return;
  Require(settings.Method >= 1 && settings.Method <= 3);
  Require(settings.MutationRate >= 1 && settings.MutationRate <= 8);
  // Both ends are excluded: a tolerance of exactly 0 or 1 must have been refused.
  Require(settings.Tolerance > 0 && settings.Tolerance < 1);
  Require(settings.MaxFunctionCalls >= 1 && settings.Individuals >= 2 && settings.Generations >= 1);
  Require(IsVariable(settings.ObjectiveVariable) && !settings.IndependentVariables.empty());
  for (const int variable : settings.IndependentVariables) Require(IsVariable(variable));
}

void TableRunWord(std::string_view word, std::string_view text) {
  const std::optional<TableRunLine> line = ReadTableRunLine(word, text);
  RequireOutcome(line.has_value());
  if (!line) return;
  Require(line->Table != nullptr && line->Table->Kind == TableKind::Parametric);
  // A range equal to the table's own is let through as it stands. Any other must lie within the
  // table: with the three runs of Table 1, 2 to 3 passes, while 3 to 2 or 1 to 4 aborts unless the
  // table itself holds that range.
  const bool own = line->FirstRun == line->Table->FirstRun && line->LastRun == line->Table->LastRun;
  Require(own ||
          (line->FirstRun >= 1 && line->FirstRun <= line->LastRun && line->LastRun <= line->Table->Rows));
  // What follows the run part of a MinMaxTable line is held to the same rules as a plain MinMax
  // line.
  if (word == "MinMaxTable") MinMaxWord(line->Rest);
}

void UncertaintyWord(std::string_view text) {
  const std::optional<UncertaintySettingsRec> settings = ReadUncertaintyList(text);
  if (!settings) return;
  Require(!settings->Calculated.empty() && std::ssize(settings->Calculated) <= kMaxCalculatedVariables);
  Require(!settings->Measured.empty() && std::ssize(settings->Measured) <= kMaxStoredMeasuredVariables);
  for (const int variable : settings->Calculated) Require(IsVariable(variable));
  for (const MeasuredVariable& measured : settings->Measured) {
    Require(IsVariable(measured.Variable) && measured.Uncertainty >= 0);
    // Zero means that no variable gives the uncertainty; any other number must belong to a
    // variable of the main module.
    Require(measured.UncertaintyVariable == 0 || IsVariable(measured.UncertaintyVariable));
  }
}

void CurveFitWord(std::string_view text) {
  const std::optional<CurveFitLine> line = ReadCurveFitLine(text);
  RequireOutcome(line.has_value());
  if (!line) return;
  const int kind = static_cast<int>(line->Info.Kind);
  Require(kind >= 1 && kind <= 5);
  // The order counts only for a polynomial, so the other kinds may carry any value there.
  Require(line->Info.Kind != FitKind::Polynomial || (line->Info.PolyOrder >= 1 && line->Info.PolyOrder <= 8));
  Require(line->Guesses.empty() || line->Info.Kind == FitKind::UserEquation);
}

void RegressionWord(std::string_view text) {
  const std::optional<RegressionLine> line = ReadRegressionLine(text);
  RequireOutcome(line.has_value());
  if (!line) return;
  const int columns = line->Table->ColumnCount();
  // Columns count from 1, and each X column must come with its name.
  Require(line->YColumn >= 1 && line->YColumn <= columns && line->XColumns.size() == line->XNames.size());
  for (const int column : line->XColumns) Require(column >= 1 && column <= columns);
}

// Solvable for a search: P of R, with a table of three runs and a lookup table of three columns.
void MakeProblem() {
  // Three equations in four variables leave R free, which gives a search something to vary. With
  // V=10 and r=5, P is 100*5/100 = 5 at R=5, its largest value.
  SetEquationText("P = V^2*R/(R+r)^2\nV=10\nr=5");
  // The problem is only checked, since with R free there is nothing to solve; the check also makes
  // the variables that the tables look up next.
  Require(CheckEquations(/*solve_direct=*/false));
  const ModuleRec& main = MainModule();
  AddTable(MakeParametricTable("Table 1", 3, {FindVariable(main, "V"), FindVariable(main, "R")}));
  TableRec& data = AddTable(MakeTable(TableKind::Lookup, "Data", 5, 3));
  // The headers give macro lines names by which to refer to the columns.
  for (const auto& [column, name] : {std::pair{1, "y"}, {2, "x1"}, {3, "x2"}})
    data.Column(column).Header = name;
}

}  // namespace
}  // namespace zor

// Runs once before the first input, so the problem, its tables and the macro words are shared by
// all inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace zor;
  InitGlobals(ExecutablePath().parent_path());
  SetHost(&g_host);
  MakeProblem();
  AddMacroWord({"MinMax", MinMaxWord});
  // A word's function receives only its argument, so the lambda adds the word itself, by which
  // TableRunWord tells the two table commands apart.
  AddMacroWord({"MinMaxTable", [](std::string_view text) { TableRunWord("MinMaxTable", text); }});
  AddMacroWord({"UNCERTAINTY", UncertaintyWord});
  AddMacroWord({"UncertaintyTable", [](std::string_view text) { TableRunWord("UncertaintyTable", text); }});
  AddMacroWord({"CurveFit", CurveFitWord, MacroArgument::RestOfLine});
  AddMacroWord({"LinearRegression", RegressionWord});
  return 0;
}

// Cuts the text into statements, checks where loops and labels point, then runs each known word
// once in listed order. Loops and jumps are not followed, so a macro that would repeat for ever
// still ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Only the call matters: the result is dropped, and ParseMacro gets the text as it came.
  SubstituteArguments(text, {"'Table 1'", "R"});
  const std::optional<MacroScript> script = ParseMacro(text);
  if (!script) return 0;
  for (size_t at = 0; at < script->Statements.size(); ++at) {
    const std::optional<size_t> loop = script->Statements[at].LoopStart;
    Require(!loop || *loop <= at);  // an UNTIL right after its REPEAT is its own loop
  }
  // A label may equal the number of statements: in a macro of three, label 3 stands after the last
  // one.
  for (const auto& [label, statement] : script->Labels) Require(statement <= script->Statements.size());
  for (const MacroStatement& statement : script->Statements) {
    // RequireOutcome reads the pending error, so one left by an earlier statement would be taken
    // for this one's.
    ClearError();
    const MacroCall call = FindMacroWord(statement.Text);
    if (!call.Word) continue;
    call.Word->Run(call.Argument);
  }
  ClearError();
  return 0;
}
