/*
 * Lists the equations of the solved modules and of the main program with their residuals, unit
 * check, call counts and text. ListResiduals clears the unit check and runs a ResidualLister,
 * which handles one module at a time: given values first, then equations in solving order. That
 * order matters, because a table of the block in which each variable was first listed decides
 * where its name is bold. Cells are separated by tabs, so headings and rows must agree on the
 * optional units column. Flags gathered on the way choose the hints at the end of a screen
 * listing.
 */
#include "engine/analysis/diagnosis/residuals.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "engine/analysis/diagnosis/equation_display.h"
#include "engine/analysis/name_uses.h"
#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/equations/macro_set.h"
#include "engine/equations/problem.h"
#include "engine/equations/titles.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/results/results.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

constexpr NumberFormatRec kResidualFormat = {NumberStyle::Exponential, 3};
constexpr Real kLeastResidual = 1E-999L;
// Larger sizes are shown as this value, which keeps the exponent to three digits.
constexpr Real kGreatestResidual = 9.99E999L;
// From this count on the column shows ">>" instead of the number.
constexpr int kMostCalls = 999999;
// In the place of the block that determines a variable.
constexpr int kNotListed = INT_MAX;
// Differs from kNotListed and from ordinary block numbers, so MarkVariables does not make a given
// variable bold again in an equation.
constexpr int kGiven = INT_MIN;
constexpr std::string_view kUnsetResidual = "    ******    ";

constexpr RunStyle kBold = {.Bold = true};
constexpr RunStyle kRed = {Ink::Red};
constexpr RunStyle kBlue = {Ink::Blue};

// Decides on the units column in the heading, the given values and the equations alike; if one of
// them differed, its later cells would shift.
bool ChecksUnits() { return g_settings.Options.CheckUnitsAutomatically; }

// A negligible residual reads " 0.000E+00" in either column; the absolute one otherwise has its sign.
std::string ResidualText(Real residual, bool signed_column) {
  // Tested before the size is taken, because the marker for a missing value is not a residual to
  // be formatted.
  if (residual == kNotSet) return std::string(kUnsetResidual);
  const Real size = std::abs(residual);
  if (size < kLeastResidual) return " " + FormatValue(kResidualFormat, 0);
  std::string magnitude = FormatValue(kResidualFormat, std::min(size, kGreatestResidual));
  if (!signed_column) return magnitude;
  // A residual of -0.00123 reads "-1.230E-03" here and "1.230E-03" in the relative column.
  return (residual < 0 ? "-" : " ") + magnitude;
}

std::string ResidualColumns(Real relative, Real absolute) {
  return fmt::format("\t{}\t{}", ResidualText(relative, false), ResidualText(absolute, true));
}

// Both residuals must be too large. With a tolerance of 1E-6 the absolute limit is 1E-9, so a
// relative residual of 1E-3 with an absolute one of 1E-10 still passes.
bool MissedTolerance(const EquationRec& equation) {
  const Real tolerance = g_settings.StopCriteria.RelResidualTol;
  return std::abs(equation.ResidualRelative) > tolerance && std::abs(equation.Residual) > tolerance / 1000;
}

// Assignments, then what was solved on its own, then what no block took, then the blocks.
std::vector<EquationRec*> InSolvingOrder(const ModuleRec& module) {
  std::vector<EquationRec*> equations;
  for (const auto& equation : module.Equations) equations.push_back(equation.get());
  const auto rank = [](const EquationRec* equation) {
    const int block = equation->Block;
    // Block 0 ranks as (2, 0) and so comes just before block 1, while block -2 ranks as (1, 2).
    // The sort is stable, so equations of equal rank keep the module's order.
    return std::pair(block == kNoBlock ? 0 : block < 0 ? 1 : 2, std::abs(block));
  };
  std::stable_sort(equations.begin(), equations.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
  return equations;
}

// The plural sentence, made singular only for one equation and for a set without blocks, whose one "block"
// stands for the equations solved alone.
std::string Summary(const ModuleRec& module) {
  const size_t count = module.Equations.size();
  // The main program is named only when there are other modules to tell it from.
  const std::string place = !module.IsMain()                  ? " in " + BlockTitle(module)
                            : g_problem.ModuleList.size() > 1 ? " in the Main program"
                                                              : "";
  return fmt::format("There {} a total of {} equation{} in {} block{}{}.", count == 1 ? "is" : "are", count,
                     count == 1 ? "" : "s", CountBlocks(module), module.BlockCount == 0 ? " " : "s", place);
}

// A subscript that cannot be worked out stays as it was written.
std::string EvaluateSubscript(std::string_view subscript) {
  // Plain numbers need no work, and a range with ".." has no single value, so both stay as
  // written.
  if (IsAllDigits(subscript) || Contains(subscript, "..")) return std::string(subscript);
  std::vector<std::string> indices;
  for (const std::string_view index : SplitArguments(subscript)) {
    // These four values are replaced for one evaluation and put back at the end of each pass, so
    // trying out a subscript leaves no error or changed mode behind.
    const ScopedValue error(g_error, ErrorState());
    const ScopedValue no_new_variables(g_problem.ExpressionMode, true);
    const ScopedValue no_respelling(g_compile.Place, StatementPlace());
    const ScopedValue no_warnings(g_compile.CheckMode, false);
    const std::optional<int> value = EvalSubscript(index);
    // One index that fails leaves the whole subscript as written, so the result is never half
    // evaluated.
    if (!value) return std::string(subscript);
    indices.push_back(std::to_string(*value));
  }
  // With i = 3 and a comma as list separator, "i+1,2" becomes "4,2".
  return Join(indices, std::string(1, g_separators.ListSeparator));
}

std::string EvaluateSubscripts(std::string text) {
  if (!Contains(text, '[')) return text;
  std::string result;
  size_t copied = 0;
  for (const NameUse& use : FindNameUses(text)) {
    const size_t first = use.BaseEnd + 1;
    // A name inside a subscript already replaced starts before `copied` and is skipped, as its
    // text has been dealt with.
    if (!use.HasSubscript() || use.Start < copied || text[use.BaseEnd] != '[') continue;
    result.append(text, copied, first - copied);
    // Stops at the closing bracket, which is copied with the next piece. For "X[i+1]" first is 2
    // and copied is 5: "X[" is copied, "i+1" is evaluated, and "]" follows at the end.
    copied = use.End - 1;
    result += EvaluateSubscript(std::string_view(text).substr(first, copied - first));
  }
  return result.append(text, copied);
}

// The main program's copy of a module's equation begins "@2\1:" and goes on in the module's own names.
ModuleRec* ModuleOfCopy(std::string_view text) {
  // The colon has to come before any '='. "@2\1.x=3" has no colon and gives null, as does a number
  // beyond the module list.
  if (!text.starts_with('@') || text.find(':') > text.find('=')) return nullptr;
  const size_t index = std::strtoul(text.data() + 1, nullptr, 10);
  return index < g_problem.ModuleList.size() ? g_problem.ModuleList[index].get() : nullptr;
}

class ResidualLister {
 public:
  explicit ResidualLister(ListingTarget target) : on_screen_(target == ListingTarget::Screen) {
    listing_.ColumnWidths = {7, 13, 13, 6, 9};
  }

  Listing Run() {
    for (const auto& module : g_problem.ModuleList) {
      // A module that was not solved in a call of its own has no residuals to show, so all these
      // conditions must hold.
      const bool was_called = module->Active && module->Complete && !module->NotSquare &&
                              !module->ExpandedInline && module->SolveCount > 0;
      if (!module->IsMain() && was_called && !module->Private && !module->FromLibrary) ListModule(*module);
    }
    // The main program comes last and is listed without these conditions.
    ListModule(MainModule());
    if (on_screen_) AddLegend();
    if (!on_screen_ && EquationsHidden()) KeepFirstColumns();
    return std::move(listing_);
  }

 private:
  struct Mark {
    // Points into the variable's own name, so the listing shows the variable's spelling even where
    // the equation uses other capitals.
    std::string_view Name;
    RunStyle Style;
  };
  using Marks = std::unordered_map<std::string, Mark>;  // by the upper-case name, as the equation writes it

  // Drops the colour of the summary and the column headings in a printout. Bold and red names in
  // the equations do not pass through here.
  RunStyle OnScreen(RunStyle style) const { return on_screen_ ? style : RunStyle(); }

  void ListModule(ModuleRec& module) {
    module_ = &module;
    // Variable numbers belong to one module, so the table starts afresh for each.
    listed_block_.assign(module.VariableCount() + 1, kNotListed);
    listing_.AddLine(Summary(module), OnScreen(kBlue));
    listing_.AddLine(
        fmt::format("Block\tRel. Res. \tAbs. Res.{}\tCalls\tEquations", ChecksUnits() ? "\tUnits" : ""),
        OnScreen(kRed));
    // Has to precede the equations, because it records the variables that are already accounted
    // for.
    if (module.IsMain()) ListGivenValues();
    // The count lets the units that later equations suggest settle the earlier ones.
    if (ChecksUnits()) CountUnitProblems({&module});
    for (const EquationRec* equation : InSolvingOrder(module)) ListEquation(*equation);
    listing_.AddLine();
  }

  void ListGivenValues() {
    const ModuleRec& main = *module_;
    const auto list_state = [&](int state, std::string_view source, std::optional<int> calls) {
      for (const int number : main.DisplayOrder) {
        const VariableRec& variable = main.Variables[number];
        if (variable.State == state)
          ListGivenValue(source, calls, number, FormatValue(variable.Format, variable.Value));
      }
    };
    list_state(kStateSetByMacro, "Macro", 1);
    list_state(kStateImported, "Import", std::nullopt);
    if (g_results.MinMax) ListSearchResult(*g_results.MinMax);
    list_state(kStateSetByTable, "Table", g_results.TableRunCount);
  }

  void ListSearchResult(const MinMaxResult& result) {
    for (const int number : result.Independents) {
      // A number that the module does not know is passed over.
      const VariableRec* variable = module_->Variables.Find(number);
      if (variable)
        ListGivenValue("M", result.Calls, number, FormatNumber(variable->Format, variable->Value));
    }
  }

  void ListGivenValue(std::string_view source, std::optional<int> calls, int number,
                      const std::string& value) {
    // From here on the variable counts as listed, so no equation shows it in bold as a result.
    listed_block_[number] = kGiven;
    // The residuals are given as zero, which both columns show as " 0.000E+00".
    listing_
        .AddLine(fmt::format("{}{}{}{}\t", source, ResidualColumns(0, 0), ChecksUnits() ? "\t OK" : "",
                             calls ? fmt::format("\t{}", *calls) : ""))
        .Add(module_->Variables[number].Name, kBold)
        .Add('=' + value);
  }

  void ListEquation(const EquationRec& equation) {
    ListingLine& line = listing_.AddLine();
    // The line keeps a pointer to the equation, so it can be used only as long as the module keeps
    // that record.
    line.Subject = {.Is = LineSubject::Kind::Equation, .Equation = {module_->Index, 0, &equation}};
    // Negative block numbers are shown as 0; "D" replaces the number of an equation that is not
    // counted.
    const std::string block = equation.NotCounted ? "D" : std::to_string(std::max(equation.Block, 0));
    const bool missed = MissedTolerance(equation);
    any_missed_ |= missed;
    line.Add(missed ? block : ' ' + block, missed ? kBold : RunStyle());
    line.Add(ResidualColumns(equation.ResidualRelative, equation.Residual));
    if (ChecksUnits()) line.Add('\t' + std::string(UnitsColumnText(equation)));
    // A count below one is shown as 1.
    const int calls = std::max(equation.EvaluationCount, 1);
    line.Add(calls >= kMostCalls ? "\t>>\t" : fmt::format("\t{}\t", calls));
    // Returns before any variable is marked, so with hidden equations listed_block_ stays as it
    // was and the hint on integration variables does not appear.
    if (EquationsHidden()) return void(line.Add(" "));
    if (module_->ComplexMode) line.Add(equation.PartSelector == kImaginaryPart ? "(i)  " : "(r)  ");
    AddMarkedText(equation, line);
  }

  void AddMarkedText(const EquationRec& equation, ListingLine& line) {
    ModuleRec* const copied_from = ModuleOfCopy(equation.Text);
    // For a copied equation the subscripts are worked out in the module it came from, whose names
    // it uses. The former module returns when the method ends.
    const ScopedValue current(g_problem.CurrentModule, copied_from ? copied_from : module_);
    // The CALL text is put in first, so its subscripts are evaluated too. '@' references stay
    // until the pieces are added, because the marks are looked up by the stored names.
    const std::string text = EvaluateSubscripts(FixCall(equation.Text, equation.Range()));
    const Marks marks = MarkVariables(equation, copied_from != nullptr);
    size_t written = 0;
    for (const NameUse& use : marks.empty() ? std::vector<NameUse>() : FindNameUses(text)) {
      const auto mark = marks.find(ToUpper(use.Whole(text)));
      // A use that begins inside a name already written is skipped, or that text would appear
      // twice.
      if (mark == marks.end() || use.Start < written) continue;
      if (use.Start > written) line.Add(FixAtSigns(text.substr(written, use.Start - written)));
      line.Add(FixAtSigns(mark->second.Name), mark->second.Style);
      written = use.End;
    }
    if (written < text.size()) line.Add(FixAtSigns(text.substr(written)));
  }

  // A variable is bold in the equations of the first block that uses it, as that block determines it.
  Marks MarkVariables(const EquationRec& equation, bool is_copy) {
    Marks marks;
    for (const int number : VariablesOfEquation(equation)) {
      const VariableRec& variable = module_->Variables[number];
      const bool integrated =
          IsIntegrationVariable(*module_, number) ||
          std::any_of(equation.IntegralTerms.begin(), equation.IntegralTerms.end(),
                      [&](const IntegralTermRec& term) { return term.Variable == number; });
      any_integrated_ |= integrated;
      if (!integrated) {
        int& listed = listed_block_[number];
        // The first equation to use a variable sets its block; others pass only if their block is
        // the same. If x first appears in block 2, it is bold in all of that block's equations
        // that name it and plain in block 5. This relies on InSolvingOrder keeping a block
        // together.
        if (listed != kNotListed && listed != equation.Block) continue;
        listed = equation.Block;
        // The block is recorded first, so a known variable of a module is settled here without a
        // mark.
        if (!module_->IsMain() && variable.State == kStateKnown) continue;
      }
      std::string_view name = variable.Name;
      // A copy names the variable without its module prefix, so "@2\1.x" is looked up as "x".
      if (is_copy) name.remove_prefix(name.find('.') + 1);
      const RunStyle style = integrated ? kRed : kBold;
      marks[ToUpper(name)] = {name, style};
      // An equation in complex mode may write the name without its part, so Z_R is entered both as
      // Z_R and as Z.
      if (module_->ComplexMode && (EndsWithNoCase(name, "_R") || EndsWithNoCase(name, "_I"))) {
        name.remove_suffix(2);
        marks[ToUpper(name)] = {name, style};
      }
    }
    return marks;
  }

  // A printout of a document that hides its equations keeps only the first column of each line.
  void KeepFirstColumns() {
    for (ListingLine& line : listing_.Lines) {
      for (auto run = line.Runs.begin(); run != line.Runs.end(); ++run) {
        if (const size_t tab = run->Text.find('\t'); tab != std::string::npos) {
          run->Text.resize(tab);
          // Erasing ends the use of the iterator, hence the break. A line without a tab, such as
          // the summary, is kept whole.
          line.Runs.erase(run + 1, line.Runs.end());
          break;
        }
      }
    }
  }

  void AddLegend() {
    // The flags cover all the modules listed, so each of these hints appears at most once, below
    // the last module.
    if (any_missed_) {
      listing_.AddLine(MessageText(Msg::BoldBlockHint), kBlue);
      listing_.AddLine();
    }
    listing_.AddLine(MessageText(Msg::BoldVariableHint), kBlue);
    if (any_integrated_) listing_.AddLine(MessageText(Msg::IntegrationVariableHint), kRed);
    listing_.AddLine();
  }

  const bool on_screen_;
  Listing listing_;
  ModuleRec* module_ = nullptr;
  // Holds kNotListed, kGiven or the block whose equations show the variable in bold.
  std::vector<int> listed_block_;  // by variable number
  bool any_missed_ = false;
  bool any_integrated_ = false;
};

}  // namespace

Listing ListResiduals(ListingTarget target) {
  // Errors raised while the list is made stay local; the error state from before is restored on
  // return.
  const ScopedValue error(g_error, ErrorState());
  // Must come before the run, in which ListModule counts the unit problems afresh.
  ClearUnitsCheck();
  return ResidualLister(target).Run();
}

std::string_view UnitsColumnText(const EquationRec& equation) {
  // An equation taken out of the check shows X whatever its state. The state is read after
  // ListModule has counted the problems.
  if (!equation.CheckUnits) return " X ";
  return equation.UnitCheckState == 0 ? " OK " : " ? ";
}

}  // namespace zor
