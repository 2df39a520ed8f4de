/*
 * Decides which stretches of the equation text count, by judging the condition of an $IF or $IFNOT
 * and keeping the open branches on the IfStack of the text's Sections. OpenBranch splits the
 * condition at OR, has a Condition judge each part and pushes the result; $ELSE flips the
 * innermost entry and $ENDIF removes it. While a branch is off, EndsInactiveBranch counts nested
 * $IFs without touching the stack. A condition can also leave marks in g_compile and g_problem:
 * that it depends on the table run, or that another pass is needed.
 */
#include "engine/language/directives/conditions.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/names.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/kept_reading.h"
#include "engine/platform/text.h"
#include "engine/solver/functions/unit_functions.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr size_t kAbsent = std::string_view::npos;

// The same text with what is quoted made unrecognisable.
std::string HideQuoted(std::string text) {
  bool quoted = false;
  for (char& c : text) {
    if (c == '\'') {
      quoted = !quoted;
    } else if (quoted) {
      c = '?';
    }
  }
  return text;
}

bool InTableRun() { return g_run.TableRunNumber > 0; }

// One condition, in upper case and with its IF or IFNOT. Its value means nothing after an error.
class Condition {
 public:
  // The blank after the word lets a keyword searched with a leading blank match at the very start
  // of the condition.
  Condition(bool negated, std::string_view text)
      : negated_(negated), text_(fmt::format("{} {}", Word(), text)), bare_(HideQuoted(text_)) {}

  // The order of the tests matters, since a short keyword also matches a longer one: MINMAXTABLE
  // must be settled before MINMAX, and UNCERTAINTYTABLE before UNCERTAINTY. What matches no
  // keyword is taken for a string comparison.
  bool IsMet() const {
    const bool parametric = Has(" PARAMETRIC");
    const bool min_max_table = Has(" MINMAXTABLE") || Has(" MIN/MAXTABLE");
    const bool uncertainty_table = Has(" UNCERTAINTYTABLE");
    if ((parametric || min_max_table || uncertainty_table) && Has("=")) return Signed(NamesRunningTable());
    if (parametric) return Signed(InTableRun() && CurrentTable(TableKind::Parametric));
    if (min_max_table) return Signed(g_run.MinMaxMode && InTableRun());

    // These two are not each other's opposites: models use them to tell three kinds of run apart.
    if (Has(" MINMAX") || Has(" MIN/MAX")) return Signed(g_run.MinMaxMode) && (negated_ || !InTableRun());
    // Outside a table run both $IF and $IFNOT UNCERTAINTYTABLE are off.
    if (uncertainty_table) return Signed(g_run.UncertaintyMode) && InTableRun();

    if (Has("UNCERTAINTY")) return Signed(g_run.UncertaintyMode);
    if (Has(" DIAGRAMW")) return Signed(TheHost().IsWindowShown(ChildWindowTag::Diagram));
    if (Has(" MACRO")) return Signed(g_mode.MacroLogOn || g_mode.BatchMode);
    if (Has(" INTEGRALT")) {
      // The $INTEGRALTABLE may stand further down, so the answer is only settled in another pass.
      g_problem.RecompileRequested = true;
      return Signed(!g_directives.IntegralTableText.empty());
    }
    if (Has(" TABLERUN#")) return Signed(ComparesRunNumber());
    if (Has(" UNITSYSTEM")) return Signed(NamesUnitSystem());
    return Signed(ComparesString());
  }

 private:
  std::string_view Word() const { return negated_ ? "IFNOT" : "IF"; }
  bool Has(std::string_view keyword) const { return Contains(bare_, keyword); }
  // For IFNOT a false from a failed test comes out as true, which is why callers must ask Failed()
  // before they use the result.
  bool Signed(bool holds) const { return holds != negated_; }
  std::string_view After(size_t position) const { return Trim(std::string_view(text_).substr(position + 1)); }
  bool IfConditionError() const {
    return FailWithHelp(kIfDirectiveHelp, Msg::UnknownIfDirective, "$" + text_);
  }

  bool NamesRunningTable() const {
    const std::string name = RemoveQuoteMarks(After(bare_.find('=')));
    const TableRec* table = CurrentTable(TableKind::Parametric);
    return InTableRun() && table && EqualsNoCase(table->TableName, name);
  }

  bool ComparesRunNumber() const {
    const size_t start = bare_.find_first_of("=<>");
    if (start == kAbsent) return IfConditionError();
    const char relation = bare_[start];
    // If the relation ends the text, this reads the string's terminating zero and is false.
    const bool or_equal = relation != '=' && bare_[start + 1] == '=';
    const std::optional<int> limit = StrToIntGrouped(After(or_equal ? start + 1 : start));
    if (!limit) return IfConditionError();

    const int run = g_run.TableRunNumber;
    const bool only_rises = !g_tables.ReverseRunOrder && !g_run.Animating;
    // While runs only rise, an equality with a run already passed stays false: TABLERUN#=2 at run
    // 3 needs no new reading. Other relations are marked in any case.
    const bool can_still_change = relation != '=' || *limit >= run || !only_rises;
    if (can_still_change) g_compile.DependsOnRun = true;
    if (run == *limit) return relation == '=' || or_equal;
    // For TABLERUN#>=3, run 3 has returned true above, run 5 gives '>' and holds, and run 2 gives
    // '<' and does not. An '=' matches neither.
    return relation == (run < *limit ? '<' : '>');
  }

  bool NamesUnitSystem() const {
    const size_t open = bare_.find('(');
    const size_t close = bare_.find(')', open);
    // Without an opening parenthesis the second search starts at npos and finds nothing either, so
    // one test covers both.
    if (close == kAbsent) return IfConditionError();
    const std::string word = RemoveQuoteMarks(Trim(text_.substr(open + 1, close - open - 1)));
    if (Failed()) return false;
    const auto keyword = FindUnitSystemKeyword(word);
    if (!keyword) return IfConditionError();
    // This relies on the order of the enum: a keyword added after Pa would count as SI only too.
    const bool si_only = *keyword >= UnitSystemKeyword::Pa;  // Pa, MPa, kJ and J
    return UnitSystemHas(*keyword) && !(si_only && g_settings.Units.EnglishUnits);
  }

  bool ComparesString() const {
    size_t name_end = bare_.find('$');
    if (name_end == kAbsent) return IfConditionError();
    // For an array element such as A$[2] the name runs to the bracket, and an unclosed bracket is
    // caught by the next test.
    if (bare_[name_end + 1] == '[') name_end = bare_.find(']', name_end);
    if (name_end == kAbsent) return IfConditionError();

    const size_t name_start = Word().size();
    const VariableRec* variable = KnownVariable(Trim(text_.substr(name_start, name_end + 1 - name_start)));
    if (!variable) return false;
    const size_t equals = bare_.find('=', name_end);
    if (equals == kAbsent) {
      return FailWithHelp(kIfDirectiveHelp, Msg::UnrecognizedDirectiveFormat, "$IF StringVariable$=");
    }
    std::string_view compared = After(equals);
    const size_t close = compared.starts_with('\'') ? compared.find('\'', 1) : kAbsent;
    // What follows the closing quote is ignored.
    if (close != kAbsent) compared = compared.substr(0, close + 1);
    return EqualsNoCase(NameByValue(variable->Value), RemoveQuoteMarks(compared));
  }

  static const VariableRec* KnownVariable(std::string_view name) {
    ModuleRec& module = CurrentModule();
    const int number = FindOrAddVariable(name);
    // A variable without a value gets one more chance, from the row of the running table; null is
    // returned only after an error has been set.
    if (number > 0 && !module.Variables[number].IsKnown()) TakeValueFromTableRun(module, number);
    if (number > 0 && module.Variables[number].IsKnown()) return &module.Variables[number];

    // Variables that the diagram or a table will set are no news to someone who only looks at the problem.
    if (ReadingInCheckMode() && !g_compile.NewTableCompile && !InTableRun()) {
      Fail(Msg::Cancelled);
    } else {
      FailWithHelp(kIfDirectiveHelp, Msg::StringMustBeConstant, name);
    }
    return nullptr;
  }

  static void TakeValueFromTableRun(ModuleRec& module, int number) {
    const TableRec* table = CurrentTable(TableKind::Parametric);
    const int run = g_run.TableRunNumber;
    // The range test must come before Cell(run) is asked for below.
    if (!table || run < 1 || run > table->Rows || !ReadingInCheckMode() || !module.IsMain()) return;
    for (const TableColumnRec& column : table->Columns) {
      if (column.VariableIndex != number || !column.Cell(run).Entered) continue;
      // Another row may hold another string, so the reading is valid for this run only.
      g_compile.DependsOnRun = true;
      RemoveFromAppearanceOrder(module, number);
      module.Variables[number].Value = column.Cell(run).Value;
      module.Variables[number].State = kStateSetByTable;
    }
  }

  // Members are initialised in this order, which the constructor needs: Word() reads negated_ to
  // build text_, and bare_ is made from text_.
  bool negated_;
  std::string text_;
  std::string bare_;  // text_ without what is quoted
};

// "$IFNOT A OR B" holds when neither does.
void OpenBranch(const Directive& directive, bool negated) {
  constexpr std::string_view kOr = " OR ";
  const std::string text = ToUpper(directive.AfterKeyword());
  // An OR inside quotes does not split, and the blanks in kOr keep a name like ORDER$ whole.
  const size_t split = HideQuoted(text).find(kOr);
  bool active = Condition(negated, text.substr(0, split)).IsMet();
  if (split != kAbsent && !Failed()) {
    // The second part is judged even when the first has decided, so its marks for later runs and
    // passes are set too.
    const bool second = Condition(negated, text.substr(split + kOr.size())).IsMet();
    // Both parts are already negated here, so "neither" is an AND: with A false and B true, $IFNOT
    // gives true and false, hence off.
    active = negated ? active && second : active || second;
  }
  if (!Failed()) directive.TextSections.IfStack.push_back({directive.Source, active});
}

bool RequireOpenBranch(const Directive& directive, std::string_view name) {
  return !directive.TextSections.IfStack.empty() ||
         FailWithHelp(kIfDirectiveHelp, Msg::DirectiveWithoutIf, name);
}

}  // namespace

void IfDirective(const Directive& directive) { OpenBranch(directive, /*negated=*/false); }

void IfNotDirective(const Directive& directive) { OpenBranch(directive, /*negated=*/true); }

void ElseDirective(const Directive& directive) {
  if (!RequireOpenBranch(directive, "$ELSE")) return;
  bool& active = directive.TextSections.IfStack.back().Active;
  active = !active;
}

void EndIfDirective(const Directive& directive) {
  if (RequireOpenBranch(directive, "$ENDIF")) directive.TextSections.IfStack.pop_back();
}

bool EndsInactiveBranch(std::string_view line, Sections& sections) {
  const bool is_end = StartsWithNoCase(line, "$ENDIF");
  // At depth 0 the $ENDIF returns here, before the decrement, so the depth does not fall below
  // zero. After a nested $IF the depth is 1, its $ELSE is passed over, and its $ENDIF brings the
  // depth back to 0.
  if (sections.SkippedIfDepth == 0 && (is_end || StartsWithNoCase(line, "$ELSE"))) return true;
  if (is_end) --sections.SkippedIfDepth;
  // This prefix covers $IFNOT as well.
  if (StartsWithNoCase(line, "$IF")) ++sections.SkippedIfDepth;
  return false;
}

}  // namespace zor
