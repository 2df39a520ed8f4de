#pragma once

#include <functional>
#include <optional>

#include "engine/equations/module.h"
#include "engine/properties/framework/fluid.h"

namespace zor {

// Told of the inputs of each property call that an evaluation makes while it is set.
inline std::function<void(TFluid& fluid, const PropertyInputs& inputs)> g_property_call_observer;

// An unknown that is the temperature of one of its equation's property calls, such as the y of
// P_sat(Water,T=y)=200, whose guess lies outside the range where the fluid has such a property: the default
// guess of 1 K is below every triple point. A search from there meets the edge of what can be evaluated
// before the range, so the bracketed search starts inside the range instead.
//
// The range is from the triple point to the critical point, where every fluid has both phases; a state
// above the critical temperature is in range too, except for the saturation properties.
class FluidRangeOfUnknown {
 public:
  // Null unless the unknown at `guess` makes the temperature input of one of the equation's property calls
  // lie outside its fluid's range. The input may be the unknown itself or any affine function of it, such
  // as y+273.15. Evaluates the equation; the variable's value and the error are left as they were.
  static std::optional<FluidRangeOfUnknown> Find(ModuleRec& module, EquationRec& equation, int number,
                                                 Real guess);

  // The value of the unknown that puts the input midway through the range.
  Real StartInside() const { return UnknownFor(low_ + (high_ - low_) / 2); }

  // Whether the equation could hold only below the range: at both ends of the range the residual has one
  // sign, and it is nearer to zero at the lower end. Evaluates the equation.
  bool RootLiesBelow(EquationRec& equation) const;

  // Leaves the message that the temperature is below the fluid's range, for the guess.
  void FailBelowRange() const;

 private:
  FluidRangeOfUnknown(VariableRec& variable, TFluid& fluid, Real guess, Real input, Real slope, Real low,
                      Real high);
  Real UnknownFor(Real input) const { return guess_ + (input - input_) / slope_; }

  VariableRec* variable_;
  TFluid* fluid_;
  Real guess_;
  Real input_;  // the temperature input at the guess
  Real slope_;  // its change with the unknown
  Real low_, high_;
};

}  // namespace zor
