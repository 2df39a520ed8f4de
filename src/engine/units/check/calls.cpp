// The arguments of a call against the units that the routine or subprogram declares for its parameters.

#include <algorithm>
#include <numeric>

#include "engine/core/arithmetic.h"
#include "engine/equations/name_text.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/units/check/walk.h"
#include "engine/units/conversion.h"
#include "engine/units/unit_text.h"

namespace zor {
namespace {

struct Callee {
  std::string_view Kind;
  std::string_view Name;
  int RoutineNumber = 0;
  int HelpTopic = 0;
};

// Rest: nothing is known of this parameter, and those after it go unchecked too.
enum class Match { Agrees, Rest, Problem };

template <typename... Args>
Match Mismatch(Msg message, const Args&... args) {
  Fail(message, args...);
  FailWithText(MessageText(message));
  return Match::Problem;
}

std::string UnitsOf(std::string_view field, const Callee& callee) {
  return GetNameText(Trim(field), callee.RoutineNumber, NameComments::Strip);
}

// A string variable that should name the units has not been given a value.
bool AwaitsString(std::string_view units) { return units.size() > 1 && units.ends_with('$'); }

template <typename Parameter>
Match CompareParameter(const Parameter& parameter, const Quantity& argument, const Callee& callee) {
  const std::string units = UnitsOf(parameter.Units, callee);
  if (parameter.IsString || EqualsNoCase(units, "ANY") || AwaitsString(units)) return Match::Rest;
  if (NamesAnyUnit(argument.Units)) return Match::Agrees;
  const std::optional<UnitMeasure> expected = ParseUnitString(units);
  if (!expected) return Match::Problem;

  const std::string owner = std::string(callee.Kind) + ' ' + std::string(callee.Name);
  if (!SameDimensionsExceptAngle(argument.Measure.Dimensions, expected->Dimensions)) {
    const Msg message = parameter.Units.empty() ? Msg::ParameterUnitsNotSet : Msg::ParameterUnitsDiffer;
    return Mismatch(message, parameter.Name, owner, EmptyToDim(units), EmptyToDim(argument.Units));
  }
  const bool is_routine = callee.RoutineNumber != 0;
  if (FactorsDiffer(argument.Measure, *expected, kTermTolerance) &&
      (!is_routine || HasDimensions(argument.Measure.Dimensions))) {
    g_error.ErrorHelpContext = callee.HelpTopic;
    const Real ratio = argument.Measure.Factor / expected->Factor;
    return Mismatch(
        Msg::UnitsDifferByFactor,
        "parameter " + parameter.Name + " in " + owner + " [" + EmptyToDim(units) + ']',
        "the units provided to this " + std::string(callee.Kind) + " [" + EmptyToDim(argument.Units) + ']',
        FormatNumber(is_routine ? ratio : 1 / ratio));
  }
  const char scale = TemperatureScaleOf(units);
  const char given_scale = TemperatureScaleOf(argument.Units);
  if (scale && given_scale && scale != given_scale) {
    return Mismatch(Msg::InputUnits, callee.Name, "temperature", units, argument.Units);
  }
  return Match::Agrees;
}

// The place in Locals of the parameter that each value of a call stands for, inputs and then outputs. An
// array argument may be shorter than the array declared.
std::vector<size_t> ParameterPlaces(const RoutineRec& routine, const CallRec& call) {
  const std::vector<int>& declared = routine.CallDescriptor.GroupSizes;
  const int values = call.InputCount - (routine.IsFunction ? 0 : 1) + call.OutputCount;
  std::vector<size_t> places;
  if (values == routine.InputCount + routine.OutputCount || call.GroupSizes.size() > declared.size()) {
    places.resize(std::max(values, 0));
    std::iota(places.begin(), places.end(), 1);
    return places;
  }
  size_t first = 1;
  for (size_t group = 0; group < call.GroupSizes.size(); ++group) {
    for (int element = 0; element < call.GroupSizes[group]; ++element) places.push_back(first + element);
    first += declared[group];
  }
  return places;
}

}  // namespace

// The inputs, then for a PROCEDURE the number of the output wanted, then the routine's number.
bool UnitWalk::RunRoutineCall() {
  const CallRec& call = equation_.CallList.at(next_call_++);
  const int number = FindRoutine(call.Name);
  if (number == 0 || g_problem.Routines[number].Private) return false;
  const RoutineRec& routine = g_problem.Routines[number];
  const Callee callee{"Function", routine.Name, number};
  scales_ = {};

  const size_t levels = call.InputCount + 1;
  if (!Needs(levels)) return false;
  const Arguments inputs = Top(levels).first(levels - (routine.IsFunction ? 1 : 2));
  const std::vector<size_t> places = ParameterPlaces(routine, call);
  const auto local_for = [&](size_t value) {
    return value < places.size() && places[value] < routine.Locals.size() ? &routine.Locals[places[value]]
                                                                          : nullptr;
  };
  for (size_t i = 0; i < inputs.size() && local_for(i); ++i) {
    const Match match = CompareParameter(*local_for(i), inputs[i], callee);
    if (match == Match::Problem) return false;
    if (match == Match::Rest) break;
  }

  const LocalVariableRec* result =
      routine.IsFunction ? routine.Locals.data() : local_for(inputs.size() + RoundToInt(Top(2)[0].Value) - 1);
  if (!result || result->IsString) return false;
  std::string units = UnitsOf(result->Units, callee);
  // With parentheses, lest the name be taken for a variable of the caller that is in want of units.
  return !AwaitsString(units) && ReplaceWithUnits(levels, result->Name + "( )", std::move(units));
}

// The inputs, then the number of the output wanted.
bool UnitWalk::RunSubprogramCall() {
  if (equation_.CallCount < 1 || equation_.CallCount >= std::ssize(g_problem.ModuleList)) return false;
  ModuleRec& module = *g_problem.ModuleList[equation_.CallCount];
  const ScopedValue current(g_problem.CurrentModule, &module);
  const Callee callee{"SubProgram", module.Name, 0, help_topic_};
  const auto compare = [&](size_t place, const Quantity& argument) {
    if (place >= module.ArgumentVariables.size()) return Match::Rest;
    return CompareParameter(module.Variables[module.ArgumentVariables[place]], argument, callee);
  };

  const size_t count = module.InputCount;
  if (stack_.size() <= count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (compare(i, Top(count + 1)[i]) != Match::Agrees) return false;
  }
  const bool is_whole_right_side = stack_.size() == count + 2 && position_ + 1 == equation_.Code.size();
  if (is_whole_right_side && !stack_.front().Units.empty()) {
    compare(count + RoundToInt(stack_.back().Value) - 1, stack_.front());
  }
  return false;
}

}  // namespace zor
