/*
 * Recognises the statements that begin with "$" and carries them out. ProcessDirective walks a
 * table of keywords, runs the handler of the first match and tells the host if the options or
 * units came out different. Handlers work through shared state: settings, the current module or
 * routine, the Sections of the text and the requests in g_directives. One whose effect reaches
 * back to equations already read sets RecompileRequested, so handlers must bear being run again in
 * the next pass. BeginDirectives clears the requests before a reading, so that a directive deleted
 * from the text loses its effect.
 */
#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/text_items.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/trace.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/directives/conditions.h"
#include "engine/language/directives/data_directives.h"
#include "engine/language/directives/directive.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/directives/item_lists.h"
#include "engine/language/directives/settings_directives.h"
#include "engine/language/directives/window_directives.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/units/constants.h"

namespace zor {
namespace {

// Inner blanks go too, so "Auto On" is read as AUTOON.
std::string ArgumentWord(const Directive& directive) { return ToUpper(RemoveSpaces(directive.Arguments())); }

// Any other word gives no value, and the callers then leave their setting as it was.
std::optional<bool> OnOrOff(const Directive& directive) {
  const std::string word = ArgumentWord(directive);
  if (word != "ON" && word != "OFF") return {};
  return word == "ON";
}

void AddBookmark(const Directive& directive) {
  // A bookmark's line and position refer to the equation text, so a library adds none.
  if (g_mode.LoadingLibrary) return;
  g_directives.BookmarkList.push_back(
      {ToUpper(directive.AfterKeyword()), directive.Source.Line, directive.Source.Range.Start});
}

void WarningsDirective(const Directive& directive) {
  if (const auto on = OnOrOff(directive))
    g_settings.Options.ShowWarnings = g_warnings.AlwaysShowWarnings = *on;
}

void LocalDirective(const Directive& directive) {
  if (const auto on = OnOrOff(directive)) g_settings.Options.ShowLocalVariables = *on;
}

// BeginDirectives takes this flag back at the next reading, except for library modules.
void UpdateDirective(const Directive&) { CurrentModule().UpdateGuesses = true; }

void CheckUnitsDirective(const Directive& directive) {
  if (const auto on = OnOrOff(directive)) g_compile.CheckUnitsForNewEquations = *on;
  const std::string word = ArgumentWord(directive);
  // ON and OFF change only the state of this compile, while AUTOON and AUTOOFF change an option
  // and so can reach the host as a changed setting.
  if (word == "AUTOON" || word == "AUTOOFF") g_settings.Options.CheckUnitsAutomatically = word == "AUTOON";
}

void AutoSetUnitsDirective(const Directive& directive) {
  const auto on = OnOrOff(directive);
  if (!on) return;
  g_settings.Options.SetUnitsAutomatically = *on;
  // Switching off also withdraws the units that were set automatically.
  if (!*on) ClearAutoUnits();
}

void PrivateDirective(const Directive&) {
  // Inside a routine the directive concerns that routine, otherwise the module around it; in the
  // main program it does nothing.
  if (RoutineRec* routine = g_problem.Routines.Find(g_problem.CurrentFunction)) {
    routine->Private = true;
  } else if (!CurrentModule().IsMain()) {
    CurrentModule().Private = true;
  }
}

// The variables exist only once the text has been read, hence the second pass.
void SetUpTrace(const Directive& directive) {
  g_problem.RecompileRequested = true;
  if (g_compile.CompilePass == 1 || !g_run.SolveCommandRunning || !CurrentModule().IsMain()) return;
  for (const std::string_view item : SplitItems(directive.AfterKeyword())) {
    if (item.starts_with('/')) {
      // An item such as /500 sets the capacity; an unreadable number, zero or a negative one
      // becomes no change.
      const int capacity = StrToIntGrouped(item.substr(1)).value_or(0);
      if (capacity > 0) g_trace.TraceCapacity = capacity;
      continue;
    }
    const int number = FindVariable(MainModule(), item);
    // Unknown names are passed over without an error, and the test for traced ones keeps a
    // repeated pass from adding a variable twice.
    if (number == 0 || FindTracedVariable(number)) continue;
    // Once the limit is reached the rest of the list is dropped, including any capacity in it.
    if (std::ssize(g_trace.TracedVariables) == kMaxTracedVariables) return;
    // The guess is the first traced value, ahead of those of the calculation.
    g_trace.TracedVariables.push_back({.Number = number, .Values = {MainModule().Variables[number].Guess}});
  }
}

void IntegralTableDirective(const Directive& directive) {
  if (!directive.Arguments().empty()) g_directives.IntegralTableText = ToUpper(directive.Arguments());
}

void ConstantDirective(const Directive& directive) {
  // A single blank on either side of the equals sign is dropped, so "X# = 5" is read like "X#=5".
  std::string text = ReplaceAllText(ReplaceAllText(directive.AfterKeyword(), " =", "="), "= ", "=");
  // Each call takes its item off the front of the text, so these five lines must keep the order in
  // which the directive gives them.
  const std::string name = ExtractFirstItem(text);
  const std::string si_value = ExtractFirstItem(text);
  const std::string si_units = ExtractFirstItem(text);
  const std::string english_value = ExtractFirstItem(text);
  const std::string english_units = ExtractFirstItem(text);
  if (si_value.empty()) {
    Fail(Msg::UnrecognizedDirectiveFormat, "$CONSTANT");
    return;
  }
  // This has to be asked before DefineConstant, after which the name is found in any case.
  const bool is_new = !FindConstantIndex(name);
  DefineConstant(name, "Global Constant", si_value, si_units,
                 english_value.empty() ? si_value : english_value,
                 english_units.empty() ? si_units : english_units);

  // The equations above the directive have used the value that the last compile left, or taken the
  // name for a variable.
  const bool redefined = std::exchange(g_constants.ConstantRedefined, false);
  // With no equations read yet, none can have used the old meaning, and the extra pass is saved.
  if ((redefined || is_new) && !MainModule().Equations.empty()) g_problem.RecompileRequested = true;
}

void ArraysDirective(const Directive& directive) {
  const auto on = OnOrOff(directive);
  if (!on) return;
  g_settings.Options.UseArrayWindow = *on;
  // The existing array tables go at once, not at the next calculation.
  if (!*on) DisposeTables(TableKind::Arrays);
}

void ComplexDirective(const Directive& directive) {
  const std::string word = ArgumentWord(directive);
  const bool on = word.starts_with("ON");
  if (!on && !word.starts_with("OFF")) return;

  ModuleRec& current = CurrentModule();
  // Only switching on is refused here; the main program and a SUBPROGRAM may do both.
  if (on && !current.IsMain() && !current.IsSubprogram) {
    Fail(Msg::RoutineInComplexMode);
    return;
  }
  const bool before = current.ComplexMode;
  (current.IsSubprogram ? current : MainModule()).ComplexMode = on;
  g_settings.Options.ComplexMode = on;
  // The letter is optional: "ON" alone keeps the present one, and "ON J" arrives as ONJ, whose
  // third character decides.
  if (word.starts_with("ONI") || word.starts_with("ONJ")) {
    // The equations above the directive have taken the other letter for the imaginary unit.
    const bool j = word[2] == 'J';
    if (std::exchange(g_settings.Options.ImaginaryJ, j) != j) g_problem.RecompileRequested = true;
  }
  // The next pass meets the directive again, finds the mode already set and asks for nothing more.
  if (current.ComplexMode != before) g_problem.RecompileRequested = true;
}

// Elsewhere $REAL is not taken as a directive at all, and ProcessDirective answers false.
bool InComplexMainProgram(const Directive&) { return CurrentModule().IsMain() && MainModule().ComplexMode; }

void RealDirective(const Directive& directive) {
  g_problem.RecompileRequested = true;
  ModuleRec& main = MainModule();
  for (const std::string_view name : SplitItems(directive.AfterKeyword())) {
    g_directives.RealVariableList.insert(ToUpper(name));
    // The imaginary part of each named variable is created if need be and set to zero: for "x"
    // that is x_i.
    const std::string part = std::string(name) + "_i";
    int number = FindVariable(main, part);
    if (number == 0) number = NewVariable(main, part);
    // No variable could be made, so the remaining names are given up as well.
    if (number == 0) return;
    main.Variables[number].Value = main.Variables[number].SavedValue = 0;
  }
}

void SumRowDirective(const Directive& directive) {
  const auto on = OnOrOff(directive);
  // The exchange stores the new choice within the test, and the tables are only refilled when it
  // differs from the old one.
  if (!on || std::exchange(g_settings.Options.TableSumRow, *on) == *on) return;
  for (TableRec& table : TablesOf(TableKind::Parametric).Tables) {
    for (int column = 1; column <= table.ColumnCount(); ++column) FillSumAvg(table, column);
  }
  NotifyTablesChanged(TableKind::Parametric, TableChange::Layout);
}

void DoLastDirective(const Directive& directive) {
  Sections& sections = directive.TextSections;
  // DoLastSeen stays set after the block has ended, while InDoLastBlock marks just the lines
  // inside. A second $DOLAST discards the lines gathered by the first.
  sections.DoLastSeen = sections.InDoLastBlock = true;
  sections.DoLastStart = directive.Source;
  sections.DoLastLines.clear();
}

void EndDoLastDirective(const Directive& directive) {
  if (!directive.TextSections.DoLastSeen) FailWithHelp(kDoLastHelp, Msg::EndDoLastWithoutDoLast);
  directive.TextSections.InDoLastBlock = false;
}

void RequiredOutputsDirective(const Directive& directive) {
  const std::optional<int> count = StrToIntGrouped(ArgumentWord(directive));
  // An unreadable count only sounds a signal; no error is set and the reading goes on.
  if (!count) return PlaySignal(Signal::ErrorSound);
  if (RoutineRec* routine = g_problem.Routines.Find(g_problem.CurrentFunction)) {
    // The count is at least 1, so 0 is stored as 1. Outside a routine it is ignored.
    routine->RequiredOutputs = std::max(*count, 1);
  }
}

bool HasArguments(const Directive& directive) { return !directive.Arguments().empty(); }

struct DirectiveRow {
  std::string_view Keyword;
  void (*Handler)(const Directive&);
  bool (*Applies)(const Directive&) = nullptr;  // where the keyword alone does not make it a directive
};

// A keyword matches every longer spelling, so the order settles overlaps such as INTEGRALAUTOSTEP and
// INTEGRAL.
constexpr DirectiveRow kDirectives[] = {
    {"BOOKMARK", AddBookmark},
    {"WARN", WarningsDirective},
    {"REFERENCE", ApplyReferenceDirective},
    {"LOCAL", LocalDirective},
    {"UPDATE", UpdateDirective},
    {"CHECKUNITS", CheckUnitsDirective},
    {"AUTOSETUNITS", AutoSetUnitsDirective},
    {"STOPCRIT", StopCriteriaDirective},
    {"UNITS", UnitSystemDirective},
    {"PRIVATE", PrivateDirective},
    {"TRACE", SetUpTrace},
    {"TABWIDTH", TabStopsDirective},
    {"TABSTOPS", TabStopsDirective},
    {"SAVELOOK", SaveDirective, HasArguments},
    {"SAVETABLE", SaveDirective, HasArguments},
    {"INTEGRALAUTOSTEP", IntegralAutoStepDirective},
    {"INTEGRAL", IntegralTableDirective},
    {"EXPORT", ExportDirective},
    {"IMPORT", ImportDirective},
    {"CONSTANT", ConstantDirective},
    {"SHOWWINDOW", ShowWindowDirective},
    {"HIDEWINDOW", HideWindowDirective},
    {"OPENLOOK", OpenLookupDirective},
    {"ARRAY", ArraysDirective},
    {"COMPLEX", ComplexDirective},
    {"REAL", RealDirective, InComplexMainProgram},
    {"SUMROW", SumRowDirective},
    {"DOLAST", DoLastDirective},
    {"ENDDOLAST", EndDoLastDirective},
    {"REQUIREDOUT", RequiredOutputsDirective},
    {"IF ", IfDirective},
    {"IFNOT ", IfNotDirective},
    {"ELSE", ElseDirective},
    {"END", EndIfDirective},
};

}  // namespace

// ProcessDirective has checked for the "$", so there is a character to drop.
std::string_view Directive::Text() const { return std::string_view(Source.Text).substr(1); }

// The keyword may be shorter than the word as written: "$WARNINGS ON" matches WARN, so this gives
// "INGS ON" where Arguments() gives "ON". It needs a matched keyword, as substr throws when the
// text is shorter.
std::string_view Directive::AfterKeyword() const { return Trim(Text().substr(Keyword.size())); }

std::string_view Directive::Arguments() const {
  const size_t blank = Text().find(' ');
  return blank == std::string_view::npos ? std::string_view() : Trim(Text().substr(blank));
}

bool ProcessDirective(const Statement& statement, Sections& sections) {
  if (!statement.Text.starts_with('$')) return false;
  for (const DirectiveRow& row : kDirectives) {
    const Directive directive{statement, row.Keyword, sections};
    if (!StartsWithNoCase(directive.Text(), row.Keyword)) continue;
    // A row that does not apply ends the search; later rows are not tried.
    if (row.Applies && !row.Applies(directive)) return false;

    // Copies from before the handler let one comparison serve every directive, and a directive
    // that repeats the present setting causes no notice.
    const OptionsRec options = g_settings.Options;
    const UnitSystemRec units = g_settings.Units;
    row.Handler(directive);
    if (options != g_settings.Options || units != g_settings.Units) TheHost().SettingsChanged();
    // True means recognised, not successful; the caller must look for a pending error.
    return true;
  }
  return false;
}

std::optional<std::string_view> DeclaredRealName(const VariableRec& variable) {
  const std::string& key = variable.UpperName;
  if (!key.ends_with("_R") && !key.ends_with("_I")) return {};
  const size_t length = key.size() - 2;
  if (!g_directives.RealVariableList.contains(key.substr(0, length))) return {};
  // The match is made in upper case, but the result keeps the case of Name: for T_r it is "T". It
  // is a view into the variable's own name and must not outlive it.
  return std::string_view(variable.Name).substr(0, length);
}

void BeginDirectives() {
  // The reference states and the complaints already reported are not cleared here, as they have to
  // last from one pass to the next.
  g_directives.RealVariableList.clear();
  g_directives.BookmarkList.clear();
  g_directives.ExportList.clear();
  g_directives.SaveTableList.clear();
  g_directives.Windows = {};
  // "$IF INTEGRALTABLE" learns from the first pass about a directive further down.
  if (g_compile.CompilePass == 1) g_directives.IntegralTableText.clear();
  for (const auto& module : g_problem.ModuleList) {
    if (!module->FromLibrary) module->UpdateGuesses = false;
  }
}

}  // namespace zor
