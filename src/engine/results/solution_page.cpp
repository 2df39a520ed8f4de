/*
 * Turns one tab of the Solution window into a page of ready text. BuildSolutionPage hands the tab
 * to a PageBuilder, which writes the header, then the groups of variables or the uncertainty
 * blocks, and last the footer. The functions above it make single lines and entries, with their
 * figures already formatted. While the groups are listed, the builder collects the automatic units
 * and whether arrays were left out. The footer reports both, so the groups must come first.
 */
#include "engine/results/solution_page.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/unit_system.h"
#include "engine/core/warnings.h"
#include "engine/equations/titles.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/traceback.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

using Note = SolutionNote::Kind;
using Tab = SolutionTab::Kind;

constexpr std::string_view kRealEnding = "_r";
constexpr NumberFormatRec kTwoDecimals{NumberStyle::Fixed, 2};

std::string UnitSettingsLine() {
  if (!MainModule().ComplexMode) return "Unit Settings: " + GetUnitSystemText();
  return fmt::format("Complex Number Mode: Angular values in [{}]",
                     g_settings.Units.UsesDegrees() ? "degrees" : "radians");
}

// The first two families go by another name when there is a single independent variable:
// WithoutDerivatives reads Golden Section for x, but Direct Search for x and y. The blanks that
// begin each method text separate it from the colon.
std::string MinMaxSummaryLine(const MinMaxResult& result) {
  std::vector<std::string> names;
  for (const int number : result.Independents) names.push_back(MainModule().Variables[number].Name);
  const bool single = names.size() == 1;
  std::string method;
  switch (result.Method) {
    case MinMaxResult::Family::WithoutDerivatives:
      method = single ? "  Golden Section method" : "  Direct Search method";
      break;
    case MinMaxResult::Family::WithDerivatives:
      method = single ? " Quadratic Approximations method" : " Variable Metric method";
      break;
    case MinMaxResult::Family::Genetic:
      method = fmt::format("  Genetic method ({} individuals, {} generations)", result.Individuals,
                           result.Generations);
  }
  return fmt::format("{} of {}({})  {} iterations:{}", result.Maximize ? "Maximization" : "Minimization",
                     MainModule().Variables[result.Objective].Name, Join(names, ","), result.Iterations,
                     method);
}

// Divides by a floating-point number, so 1250 ms reads 1.25; an integer division would give 1.
std::string CallSummary(int calls, int milliseconds) {
  return fmt::format(" ({} call{}, {} sec)", calls, calls > 1 ? "s" : "",
                     FormatValue(kTwoDecimals, milliseconds / 1000.0L));
}

std::string CalculationTime(int milliseconds) {
  return "Calculation time = " + SecondsText(milliseconds) + ".";
}

std::string WarningsNote() {
  if (!g_warnings.AlwaysShowWarnings) return "(Warnings are disabled)";
  return fmt::format("({} warning{})", g_warnings.Lines.size(), g_warnings.Lines.size() == 1 ? "" : "s");
}

// A routine and a MODULE as a whole show their calls and time. One call of a MODULE has an
// instance above 0 and shows its own label in place of these totals. The other tabs get a heading
// only for a run of a table, and an empty text otherwise.
std::string Heading(const SolutionTab& tab, int instance) {
  const std::string start = "Local variables in ";
  if (tab.Shows == Tab::Routine) {
    const RoutineRec& routine = g_problem.Routines[tab.Index];
    return start + BlockTitle(routine) + CallSummary(routine.CallCount, routine.TimeSpent);
  }
  if (tab.Shows == Tab::Module) {
    const ModuleRec& module = *g_problem.ModuleList[tab.Index];
    if (instance > 0) return start + BlockTitle(module) + InstanceLabel(module, instance);
    return start + (module.ComplexMode ? "(Complex) " : "") + BlockTitle(module) +
           CallSummary(module.SolveCount, module.SolveTime);
  }
  const bool several_sets = g_problem.ModuleList.size() > 1 || g_results.Uncertainty;
  if (!g_settings.Options.ShowLocalVariables || !several_sets || g_run.TableRunNumber == 0) return {};
  return fmt::format("({}, Run {})", g_run.TableRunName, g_run.TableRunNumber);
}

// Serves variables and locals alike, because it uses only fields that both records have. A string
// gets no units even if its record holds some. The hidden mark stays in Format for the caller to
// test.
template <typename Variable>
SolutionEntry PlainEntry(VariableRef ref, const Variable& variable) {
  return {.Variable = ref,
          .Name = std::string(WithoutInstancePrefix(variable.Name)),
          .Value = ValueText(variable),
          .Units = variable.IsString ? "" : BracketUnits(variable.Units, ref),
          .Format = UnpackFormatCode(variable.ShowInSolution),
          .UnitsAuto = variable.UnitsAuto};
}

SolutionEntry VariableEntry(VariableRef ref) {
  const VariableRec& variable = VariableAt(ref);
  SolutionEntry entry = PlainEntry(ref, variable);
  const int stop_block = EvaluationStopBlock();
  // A stop at block 4 grays the main program's blocks 4, 5 and later; 0 means no stop, and the
  // variables of modules keep their colour.
  if (stop_block > 0 && ref.Module == 0 && variable.BlockIndex >= stop_block)
    entry.Format.ForeColor = kGrayForeColor;

  const ModuleRec& module = *g_problem.ModuleList[ref.Module];
  if (module.ComplexMode && !variable.IsString && !variable.IsImaginaryPart) {
    const VariableRec* partner = ComplexPartner(module, variable);
    // z_r is shown as z once its partner is found, since the value then holds both parts. Without
    // a partner the name keeps its ending.
    if (partner && EndsWithNoCase(entry.Name, kRealEnding))
      entry.Name.resize(entry.Name.size() - kRealEnding.size());
    entry.Value = FormatComplexValue(variable, partner);
    entry.IsComplex = true;
  }
  return entry;
}

SolutionEntry UncertaintyEntry(int number) {
  SolutionEntry entry = PlainEntry({.Number = number}, MainModule().Variables[number]);
  entry.Value += UncertaintySuffix(number);
  return entry;
}

// Derivatives is read by calculated variable first and measured one second, so its rows and
// columns must keep the order of Calculated and Measured.
std::vector<UncertaintyBlock> UncertaintyBlocks(const UncertaintyResults& results) {
  std::vector<UncertaintyBlock> blocks;
  for (size_t y = 0; y < results.Calculated.size(); ++y) {
    UncertaintyBlock& block = blocks.emplace_back(UncertaintyBlock{UncertaintyEntry(results.Calculated[y])});
    const Real sigma = UncertaintyOf(results.Calculated[y]);
    for (size_t x = 0; x < results.Measured.size(); ++x) {
      const int measured = results.Measured[x].Variable;
      const Real derivative = results.Derivatives[y][x];
      // A share is the square of derivative times measured uncertainty over the total: 2 * 0.3 / 1
      // gives 0.6, and so 36 %. A total of 0 gives a share of 0 and avoids the division by zero.
      const Real ratio = sigma == 0 ? 0 : derivative * UncertaintyOf(measured) / sigma;
      block.Contributions.push_back({UncertaintyEntry(measured),
                                     FormatNumber(MainModule().Variables[measured].Format, derivative),
                                     FormatValue(kTwoDecimals, 100 * ratio * ratio) + " %"});
    }
  }
  return blocks;
}

// Builds one page and is then used up, because Build moves the page out. It keeps a reference to
// the tab, which must outlive it.
class PageBuilder {
 public:
  PageBuilder(const SolutionTab& tab, PageUse use) : tab_(tab), use_(use) {}

  SolutionPage Build() {
    AddHeader();
    if (tab_.Shows == Tab::Uncertainty) {
      page_.Groups.push_back({Heading(tab_, 0)});
      page_.Uncertainties = UncertaintyBlocks(*g_results.Uncertainty);
    } else {
      for (const VariableList& list : ListVariables(tab_)) AddGroup(list);
    }
    page_.SingleColumn = tab_.Shows == Tab::KeyVariables;
    page_.OfLocals = tab_.Shows == Tab::Routine || tab_.Shows == Tab::Module;

    const bool is_main = tab_.Shows == Tab::Main || tab_.Shows == Tab::Uncertainty;
    // The key variables also take the local branch, which adds nothing for them. A picture gets no
    // unit check.
    if (g_settings.Options.CheckUnitsAutomatically && use_ != PageUse::Picture) {
      is_main ? AddMainUnitCheck() : AddLocalUnitCheck();
    }
    if (is_main && use_ == PageUse::Screen) AddClosingNotes();
    return std::move(page_);
  }

 private:
  void AddHeader() {
    if (use_ == PageUse::Print && tab_.Caption == "Main") AddAbove(Note::Title, "SOLUTION");
    if (use_ == PageUse::Print && tab_.Shows == Tab::KeyVariables) AddAbove(Note::Title, "KEY VARIABLES");
    // With uncertainty results, their tab takes the settings line over from the Main tab, so the
    // line does not appear on both.
    const bool first_tab = tab_.Shows == (g_results.Uncertainty ? Tab::Uncertainty : Tab::Main);
    if (first_tab && use_ != PageUse::Picture) AddAbove(Note::Settings, UnitSettingsLine());
    if (g_results.MinMax) AddAbove(Note::Success, MinMaxSummaryLine(*g_results.MinMax));
  }

  void AddGroup(const VariableList& list) {
    EntryGroup group{Heading(tab_, list.Instance)};
    for (const VariableRef ref : list.Variables) {
      // Runs before any variable is skipped, so automatic units are noted even for a hidden
      // variable, an imaginary part or an array element.
      ref.IsLocal() ? NoteAutoUnits(LocalAt(ref)) : NoteAutoUnits(VariableAt(ref));
      if (!ref.IsLocal() && !IsListed(ref)) continue;
      SolutionEntry entry = ref.IsLocal() ? PlainEntry(ref, LocalAt(ref)) : VariableEntry(ref);
      if (tab_.Shows == Tab::KeyVariables) entry.Comment = KeyVariableComment(ref.Number);
      // Hidden entries drop out only here. A list that loses all its entries still gives a group
      // with its heading.
      if (!entry.Format.IsHidden()) group.Entries.push_back(std::move(entry));
    }
    page_.Groups.push_back(std::move(group));
  }

  // Besides answering, it records that an array element was left out, which the closing remark
  // depends on.
  bool IsListed(VariableRef ref) {
    const VariableRec& variable = VariableAt(ref);
    if (tab_.Shows == Tab::Main && IsLeftToArraysWindow(variable)) {
      arrays_left_out_ = true;
      return false;
    }
    // A complex number stands on the line of its real part.
    return !variable.IsImaginaryPart || !ComplexPartner(*g_problem.ModuleList[ref.Module], variable);
  }

  // The first few are named, each followed by two blanks; the variables of a MODULE's calls are not.
  template <typename Variable>
  void NoteAutoUnits(const Variable& variable) {
    if (!variable.UnitsAuto || !g_settings.Options.SetUnitsAutomatically) return;
    // A name that begins with @ neither appears nor uses up one of the places, so many calls of a
    // MODULE cannot crowd out the main program's names.
    if (auto_units_count_ < kNamedAutoUnits && !variable.Name.starts_with('@')) {
      auto_units_names_ += variable.Name + "  ";
      ++auto_units_count_;
    }
  }

  void AddMainUnitCheck() {
    if (const int count = CountUnitProblems(); count > 0) {
      Add(Note::UnitProblems, MessageText(Msg::UnitProblemCount, count, count == 1 ? " was" : "s were"));
    } else {
      Add(Note::Success, MessageText(Msg::NoUnitProblems));
    }
    // Only the tab of the main program names them.
    if (tab_.Shows == Tab::Main && !auto_units_names_.empty())
      Add(Note::SuggestedUnits, MessageText(Msg::UnitsSuggested, auto_units_names_));
  }

  void AddLocalUnitCheck() {
    if (tab_.Shows == Tab::Routine) {
      AddLocalProblems({.RoutineNumber = tab_.Index},
                       g_problem.Routines[tab_.Index].IsFunction ? "Function" : "Procedure");
      // A routine's tab does not name its locals, it only says that some were given units.
      if (!auto_units_names_.empty())
        Add(Note::SuggestedUnits, MessageText(Msg::UnitsSuggested, "some variables"));
    } else if (tab_.Shows == Tab::Module && !g_problem.ModuleList[tab_.Index]->ExpandedInline) {
      AddLocalProblems({.Module = g_problem.ModuleList[tab_.Index].get()}, "Subprogram");
    }
  }

  void AddLocalProblems(UnitScope scope, std::string_view kind) {
    // Print gets no local count: the 0 ends the method without a note.
    const int count = use_ == PageUse::Screen ? CountUnitProblems(scope) : 0;
    if (count == 0) return;
    Add(Note::UnitProblems,
        MessageText(Msg::UnitProblemsInRoutine, count, count == 1 ? " was" : "s were", kind));
  }

  void AddClosingNotes() {
    Add(Note::Success, CalculationTime(MainModule().SolveTime));
    if (g_warnings.WarningsIssued) Add(Note::Warnings, WarningsNote());
    if (arrays_left_out_) {
      Add(Note::Remark, "Array variables are in the Arrays window");
      // Marks the remark just added, so it must directly follow that Add.
      page_.Footer.back().AfterBlankLine = true;
    }
    if (EvaluationStopBlock() > 0) {
      Add(Note::Doubt, "Variables in gray type may not have been correctly evaluated.");
    }
  }

  void AddAbove(Note kind, std::string text) { page_.Header.push_back({kind, std::move(text)}); }
  void Add(Note kind, std::string text) { page_.Footer.push_back({kind, std::move(text)}); }

  const SolutionTab& tab_;
  const PageUse use_;
  SolutionPage page_;
  bool arrays_left_out_ = false;
  int auto_units_count_ = 0;
  std::string auto_units_names_;
};

}  // namespace

SolutionPage BuildSolutionPage(const SolutionTab& tab, PageUse use) {
  // Needs a name: an unnamed object would end at once, not after the page is built.
  const ScopedValue pending_error(g_error, {});
  return PageBuilder(tab, use).Build();
}

}  // namespace zor
