/*
 * Decides what the solution display lists and how its values read. ListSolutionTabs names the
 * tabs, ListVariables turns a tab into lists of references, and VariableAt and LocalAt lead from a
 * reference to its record. The remaining functions make the texts for units, complex values, calls
 * and uncertainties. All of it works on the shared problem, results and settings; PrepareSolution
 * changes the positions and formats that the others read, so it has to come before them.
 */
#include "engine/results/listing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/display_code.h"
#include "engine/equations/name_text.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

using Kind = SolutionTab::Kind;

constexpr size_t kMaxTabs = 500;
constexpr size_t kMaxKeyVariables = 500;
// An absolute limit: in the Auto style a part of a complex number below it counts as zero.
constexpr Real kNegligiblePart = 1e-6L;

struct InstancePrefix {
  int Module = 0;
  int Instance = 0;
};

// The name @2\5.x gives module 2 and instance 5. The point is looked for from the backslash on, so
// without a backslash no point is found either, and such a name gives zeros, as does a part that
// is no integer.
InstancePrefix ParseInstancePrefix(std::string_view name) {
  const size_t backslash = name.find('\\');
  const size_t point = name.find('.', backslash);
  if (!name.starts_with('@') || point == name.npos) return {};
  return {ParsePlainInteger(name.substr(1, backslash - 1)).value_or(0),
          ParsePlainInteger(name.substr(backslash + 1, point - backslash - 1)).value_or(0)};
}

bool HasLocalsToShow(const RoutineRec& routine) { return !routine.Private && !routine.Locals.empty(); }

// Positions run from 1, since KeyVariableList takes 0 to mean that a variable is no key variable.
void NumberKeyVariables(const std::vector<int>& numbers) {
  int position = 0;
  for (const int number : numbers) MainModule().Variables[number].DisplayPosition = ++position;
}

// Array elements take over the format of their column, so that both places show a value alike.
// Strings keep their own.
void TakeFormatsOfArraysTable() {
  const TableRec* table = CurrentTable(TableKind::Arrays);
  if (!table) return;
  for (VariableRec& variable : MainModule().Variables) {
    if (IsLeftToArraysWindow(variable) && !variable.IsString && table->HasColumn(variable.ArrayColumn)) {
      variable.Format = table->Column(variable.ArrayColumn).Format;
    }
  }
}

VariableList ListSet(const ModuleRec& module) {
  VariableList list;
  for (const int number : module.DisplayOrder) {
    const VariableRec& variable = module.Variables[number];
    if (!variable.Name.starts_with('@')) list.Variables.push_back({.Module = module.Index, .Number = number});
  }
  return list;
}

// The variables of a MODULE's calls live in the main program.
std::vector<VariableList> ListInstances(const ModuleRec& module) {
  // The map puts the calls in the order of their instance numbers, while the variables within a
  // call keep the main program's display order.
  std::map<int, std::vector<VariableRef>> instances;
  for (const int number : MainModule().DisplayOrder) {
    const InstancePrefix prefix = ParseInstancePrefix(MainModule().Variables[number].Name);
    if (prefix.Module == module.Index) instances[prefix.Instance].push_back({.Number = number});
  }
  std::vector<VariableList> lists;
  lists.reserve(instances.size());
  for (auto& [instance, variables] : instances) lists.push_back({instance, std::move(variables)});
  return lists;
}

VariableList ListLocals(int routine_number) {
  const RoutineRec& routine = g_problem.Routines[routine_number];
  VariableList list;
  // The first local is the routine's name, which only a function gives a value.
  for (int place = routine.IsFunction ? 0 : 1; place < std::ssize(routine.Locals); ++place) {
    const LocalVariableRec& local = routine.Locals[place];
    // A local without a slot or still holding one of the two marker values has no result to show.
    if (local.SlotNumber >= 0 && local.Value != kNotSet && local.Value != kNotDefined) {
      list.Variables.push_back({.Routine = routine_number, .Number = place});
    }
  }
  std::stable_sort(list.Variables.begin(), list.Variables.end(), [](VariableRef a, VariableRef b) {
    return CompareArrayNames(LocalAt(a).UpperName, LocalAt(b).UpperName) < 0;
  });
  return list;
}

// Needs uncertainty results to be present. The pointer leads into them and lasts no longer than
// they do.
const UncertaintyResults::MeasuredVariable* FindMeasured(int number) {
  for (const auto& measured : g_results.Uncertainty->Measured) {
    if (measured.Variable == number) return &measured;
  }
  return nullptr;
}

// The sign is written apart from the size, so 3 and -2 read as 3 - 2 and the imaginary letter. In
// the Auto style a negligible part is dropped: 0 and -2 leave the imaginary part alone, and when
// both are negligible the real one is shown.
std::string FormatRectangular(const VariableRec& real, const VariableRec* imaginary) {
  const Real im = imaginary ? imaginary->Value : 0;
  const bool only_imaginary = real.Format.Style == NumberStyle::Auto &&
                              std::abs(real.Value) < kNegligiblePart && std::abs(im) > kNegligiblePart;
  std::string real_text = FormatNumber(real.Format, real.Value);
  if (!imaginary || (imaginary->Format.Style == NumberStyle::Auto && std::abs(im) < kNegligiblePart))
    return real_text;
  const std::string size = FormatNumber(imaginary->Format, std::abs(im)) + " " + ImaginaryLetter();
  if (only_imaginary) return (im < 0 ? "- " : " ") + size;
  return real_text + (im < 0 ? " - " : " + ") + size;
}

}  // namespace

// Uncertainty results replace the usual tabs by two. Otherwise one default tab comes first, and it
// stays the only one unless local variables are shown. kMaxTabs holds back routines and modules
// but not the key variables.
std::vector<SolutionTab> ListSolutionTabs() {
  if (g_results.Uncertainty)
    return {{Kind::Uncertainty, 0, "Uncertainty Results"}, {Kind::Main, 0, "Solution"}};
  std::vector<SolutionTab> tabs(1);
  if (!g_settings.Options.ShowLocalVariables) return tabs;
  for (int number = 1; number <= g_problem.Routines.Count() && tabs.size() < kMaxTabs; ++number) {
    const RoutineRec& routine = g_problem.Routines[number];
    if (HasLocalsToShow(routine) && routine.Called) tabs.push_back({Kind::Routine, number, routine.Name});
  }
  if (!KeyVariableList().empty()) tabs.push_back({Kind::KeyVariables, 0, "Key Variables"});
  for (const auto& module : g_problem.ModuleList) {
    const bool listed = !module->IsMain() && module->Active && !module->Private && tabs.size() < kMaxTabs;
    if (listed) tabs.push_back({Kind::Module, module->Index, module->Name});
  }
  return tabs;
}

bool VarinSolution() {
  for (const RoutineRec& routine : g_problem.Routines) {
    if (g_settings.Options.ShowLocalVariables && HasLocalsToShow(routine)) return true;
  }
  const ModuleRec& main = MainModule();
  return std::any_of(main.DisplayOrder.begin(), main.DisplayOrder.end(), [&](int number) {
    const VariableRec& variable = main.Variables[number];
    return !UnpackFormatCode(variable.ShowInSolution).IsHidden() && !IsLeftToArraysWindow(variable);
  });
}

// Renumbering closes the gaps that removed key variables leave: positions 2, 5 and 9 become 1, 2
// and 3.
void PrepareSolution() {
  NumberKeyVariables(KeyVariableList());
  TakeFormatsOfArraysTable();
  if (!g_settings.Options.CheckUnitsAutomatically) return;
  // The check runs with an empty g_error, so that an error already pending is not mixed up with
  // what the check reports.
  const ScopedValue pending_error(g_error, {});
  ClearUnitsCheck();
  CountUnitProblems();
}

std::vector<int> KeyVariableList() {
  const ModuleRec& main = MainModule();
  std::vector<int> numbers;
  for (const int number : main.DisplayOrder) {
    if (main.Variables[number].DisplayPosition > 0 && numbers.size() < kMaxKeyVariables)
      numbers.push_back(number);
  }
  std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) {
    return main.Variables[a].DisplayPosition < main.Variables[b].DisplayPosition;
  });
  return numbers;
}

// The place counts from 0 in the list without the moved variable: with 4, 7, 9, moving 4 to place
// 1 gives 7, 4, 9. Places outside the list are clamped to its ends, and a number that is no key
// variable changes nothing.
void MoveKeyVariable(int number, int place) {
  std::vector<int> numbers = KeyVariableList();
  if (std::erase(numbers, number) == 0) return;
  numbers.insert(numbers.begin() + std::clamp<ptrdiff_t>(place, 0, std::ssize(numbers)), number);
  NumberKeyVariables(numbers);
  MarkDocumentChanged();
}

std::string KeyVariableComment(int number) {
  return number < std::ssize(g_problem.VariableComments) ? g_problem.VariableComments[number] : "";
}

// Index is a routine's number for a Routine tab, so that case must be handled before Index is used
// on ModuleList. The Uncertainty and Main tabs both carry 0 and list the same variables. A module
// expanded inline gets one list for each call.
std::vector<VariableList> ListVariables(const SolutionTab& tab) {
  if (tab.Shows == Kind::Routine) return {ListLocals(tab.Index)};
  if (tab.Shows == Kind::KeyVariables) {
    VariableList list;
    for (const int number : KeyVariableList()) list.Variables.push_back({.Number = number});
    return {list};
  }
  const ModuleRec& module = *g_problem.ModuleList[tab.Index];
  if (!module.IsMain() && module.ExpandedInline) return ListInstances(module);
  return {ListSet(module)};
}

// To be asked before VariableAt or LocalAt when the problem may have changed since the reference
// was made, as those two make no test themselves.
bool Exists(VariableRef ref) {
  if (ref.IsLocal()) {
    return g_problem.Routines.Has(ref.Routine) &&
           ref.Number < std::ssize(g_problem.Routines[ref.Routine].Locals);
  }
  return ref.Module < std::ssize(g_problem.ModuleList) &&
         g_problem.ModuleList[ref.Module]->Variables.Has(ref.Number);
}

VariableRec& VariableAt(VariableRef ref) { return g_problem.ModuleList[ref.Module]->Variables[ref.Number]; }

LocalVariableRec& LocalAt(VariableRef ref) { return g_problem.Routines[ref.Routine].Locals[ref.Number]; }

bool IsLeftToArraysWindow(const VariableRec& variable) {
  return g_settings.Options.UseArrayWindow && !g_results.Uncertainty && variable.ArrayRow != kNoArrayRow;
}

// Instances count from 1 and CallTexts from 0. Instance 2 with a call text of a, \xFF and b is
// labelled \2  (a..b); an instance beyond the texts gets its number alone.
std::string InstanceLabel(const ModuleRec& module, int instance) {
  if (instance <= 0) return {};
  const bool labelled = instance <= std::ssize(module.CallTexts);
  return fmt::format("\\{}", instance) +
         (labelled ? "  (" + ReplaceAll(module.CallTexts[instance - 1], "\xFF", "..") + ")" : "");
}

// Without a point, find gives npos, and adding 1 wraps it to 0, so the whole name is returned.
std::string_view WithoutInstancePrefix(std::string_view name) {
  return name.starts_with('@') ? name.substr(name.find('.') + 1) : name;
}

// Empty units stay empty, and "-" becomes [-] without passing through GetNameText. That function
// is not told the module, so the owner's is made current for the call.
std::string BracketUnits(std::string_view units, VariableRef owner) {
  const ScopedValue module(g_problem.CurrentModule, g_problem.ModuleList[owner.Module].get());
  const std::string text = units == "-" ? "-" : GetNameText(units, owner.Routine, NameComments::Keep);
  return text.empty() ? text : "[" + text + "]";
}

const VariableRec* ComplexPartner(const ModuleRec& module, const VariableRec& variable) {
  const VariableRec* partner = module.ComplexMode ? module.Variables.Find(variable.PartnerVariable) : nullptr;
  return partner && !partner->IsUnused() ? partner : nullptr;
}

// A missing imaginary part counts as 0. The polar forms use the real part's format for both
// numbers: 3 and 4 give the magnitude 5 and the angle 0.927, which divided by kRadiansPerDegree is
// 53.13 degrees.
std::string FormatComplexValue(const VariableRec& real, const VariableRec* imaginary) {
  const ComplexForm form = UnpackFormatCode(real.ShowInSolution).ComplexStyle;
  if (form != ComplexForm::PolarDegrees && form != ComplexForm::PolarRadians)
    return FormatRectangular(real, imaginary);
  const Polar polar = RectToPolar(real.Value, imaginary ? imaginary->Value : 0);
  const bool degrees = form == ComplexForm::PolarDegrees;
  return FormatNumber(real.Format, polar.Magnitude) + kPolarSign +
         FormatNumber(real.Format, degrees ? polar.Angle / kRadiansPerDegree : polar.Angle) +
         (degrees ? "\xB0" : "");
}

bool IsUncertaintyVariable(int number) {
  const std::vector<int>& calculated = g_results.Uncertainty->Calculated;
  return FindMeasured(number) || std::find(calculated.begin(), calculated.end(), number) != calculated.end();
}

// A measured variable takes its uncertainty from the variable that holds it, if there is one, and
// otherwise from its own field. kNotSet is caught before the scaling. A relative 0.05 on a value
// of -20 gives 1, the sign being dropped.
Real UncertaintyOf(int number) {
  const VariableRec& variable = MainModule().Variables[number];
  const auto* measured = FindMeasured(number);
  const VariableRec* holder = measured ? MainModule().Variables.Find(measured->UncertaintyVariable) : nullptr;
  const Real sigma = holder ? holder->Value : variable.Uncertainty;
  if (sigma == kNotSet) return 0;
  return std::abs(variable.UncertaintyRelative ? sigma * variable.Value : sigma);
}

// The integral's share is added for calculated variables but not for measured ones, and strings
// get no suffix.
std::string UncertaintySuffix(int number) {
  const VariableRec& variable = MainModule().Variables[number];
  if (variable.IsString) return {};
  std::string text = "\xB1" + FormatNumber(variable.Format, UncertaintyOf(number));
  const std::map<int, Real>& integrals = g_results.Uncertainty->IntegralUncertainties;
  if (const auto found = integrals.find(number); found != integrals.end() && !FindMeasured(number)) {
    text += " (\xB1" + FormatNumber(variable.Format, found->second) + " for integral)";
  }
  return text;
}

}  // namespace zor
