/*
 * Tests whether the guess for an unknown puts a fluid's temperature input outside the fluid's
 * range. Find evaluates the equation at two nearby points while an observer records those inputs,
 * and takes the change of each input as a slope. The object it returns keeps that straight line,
 * so that an end of the range can be turned back into a value of the unknown. Each evaluation
 * works on the shared error, the observer and the variable's value, so these are put back or
 * cleared around it.
 */
#include "engine/solver/fluid_start.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/string_table.h"
#include "engine/core/unit_system.h"
#include "engine/solver/evaluator.h"

namespace zor {
namespace {

struct TemperatureInput {
  TFluid* Fluid;
  Real Value;
};

// The temperature inputs of the property calls that one evaluation of the equation makes, in their order.
// Empty where the evaluation stops before reaching them.
std::vector<TemperatureInput> TemperatureInputsAt(EquationRec& equation, VariableRec& variable, Real x) {
  std::vector<TemperatureInput> inputs;
  g_property_call_observer = [&inputs](TFluid& fluid, const PropertyInputs& values) {
    for (int i = 0; i < fluid.NumInputs; ++i) {
      if (fluid.InputKind[i] == PropertyKind::Temperature) inputs.push_back({&fluid, values[i]});
    }
  };
  variable.Value = x;
  EvaluateResidual(equation);
  // The observer holds a reference to the local vector, so it must be gone before this function
  // returns.
  g_property_call_observer = nullptr;
  // The evaluation may well fail at such a point. The inputs recorded before the failure are still
  // good, so only the error is dropped.
  ClearError();
  return inputs;
}

struct Range {
  Real Low, High;
};

std::optional<Range> RangeOf(TFluid& fluid) {
  const Range range = {fluid.TTriple(), fluid.TCrit()};
  const bool known =
      !Failed() && range.Low != kNoProperty && range.High != kNoProperty && range.Low < range.High;
  ClearError();
  return known ? std::optional(range) : std::nullopt;
}

}  // namespace

FluidRangeOfUnknown::FluidRangeOfUnknown(VariableRec& variable, TFluid& fluid, Real guess, Real input,
                                         Real slope, Real low, Real high)
    : variable_(&variable),
      fluid_(&fluid),
      guess_(guess),
      input_(input),
      slope_(slope),
      low_(low),
      high_(high) {}

std::optional<FluidRangeOfUnknown> FluidRangeOfUnknown::Find(ModuleRec& module, EquationRec& equation,
                                                             int number, Real guess) {
  if (equation.FluidNodes.empty()) return std::nullopt;
  VariableRec& variable = module.Variables[number];
  const Real value = variable.Value;
  const ErrorState pending = g_error;
  // RangeOf reads a set error as an unknown range, so the pending one is put aside first.
  ClearError();

  // Which inputs follow the unknown, and how, from a second evaluation a small step away.
  const Real step = 1E-3L * std::max(std::abs(guess), Real{1});
  const std::vector<TemperatureInput> at_guess = TemperatureInputsAt(equation, variable, guess);
  const std::vector<TemperatureInput> stepped =
      at_guess.empty() ? at_guess : TemperatureInputsAt(equation, variable, guess + step);
  std::optional<FluidRangeOfUnknown> found;
  for (size_t i = 0; i < at_guess.size() && i < stepped.size() && !found; ++i) {
    const auto [fluid, input] = at_guess[i];
    const Real slope = (stepped[i].Value - input) / step;
    // The inputs are paired by position, so a different fluid there means that the two evaluations
    // made different calls. UnknownFor divides by the slope, which therefore must not be 0. With
    // T=2*y and a guess of 1, the input is 2 and the slope 2, so an input of 300 belongs to y = 1
    // + 298/2 = 150.
    if (stepped[i].Fluid != fluid || !std::isfinite(slope) || slope == 0) continue;
    const std::optional<Range> range = RangeOf(*fluid);
    if (!range) continue;
    const bool saturation = fluid->PropToken == Token::Saturation;
    if (input < range->Low || (saturation && input > range->High))
      found = FluidRangeOfUnknown(variable, *fluid, guess, input, slope, range->Low, range->High);
  }
  variable.Value = value;
  g_error = pending;
  return found;
}

bool FluidRangeOfUnknown::RootLiesBelow(EquationRec& equation) const {
  const Real value = variable_->Value;
  const Real inset = 1E-6L * (high_ - low_);
  const auto residual_at = [&](Real input) -> std::optional<Real> {
    variable_->Value = UnknownFor(input);
    const Real residual = EvaluateResidual(equation);
    const bool evaluated = !Failed();
    // A user's stop stays pending for the caller.
    if (!FailedWith(Msg::Cancelled)) ClearError();
    return evaluated ? std::optional(residual) : std::nullopt;
  };
  const std::optional<Real> low = residual_at(low_ + inset), high = residual_at(high_ - inset);
  variable_->Value = value;
  // Residuals of 50 and 900 give true; -50 and 900 differ in sign, which points to a root inside
  // the range, and give false.
  return low && high && (*low < 0) == (*high < 0) && std::abs(*low) < std::abs(*high);
}

void FluidRangeOfUnknown::FailBelowRange() const {
  const std::string units = GetPropertyUnits(PropertyKind::Temperature);
  const std::string range = FormatNumber(low_) + " < T [" + units + "] < " + FormatNumber(high_);
  ClearError();
  FailWithHelp(fluid_->HelpTopic, Msg::TemperatureOutOfRange, range, FormatNumber(input_) + " " + units,
               " for " + NameByIndex(fluid_->NameArg));
}

}  // namespace zor
