#pragma once

#include <functional>
#include <vector>

#include "engine/properties/framework/real_fluid_model.h"
#include "engine/properties/realfluids/series.h"

// Ancillary equations: fits of the vapour pressure and the saturated densities to temperature. They, not
// equal Gibbs energies, define the saturation line of every fluid.
namespace zor {

// What is made of the sum S. Tr is T/Tc.
enum class AncillaryForm {
  Sum,              // Scale S
  Exponential,      // Scale exp(S)
  Wagner,           // Scale exp(S/Tr)
  Compressibility,  // a vapour density, with S as its compressibility factor
};

enum class AncillaryVariable {
  Theta,  // 1 - Tr
  Tr,
  TauMinusOne,
};

// Whether a density is corrected so that the equation of state gives the ancillary pressure there.
enum class Refinement {
  None,
  Always,
  BelowCriticalPoint,  // but at Tc, or on the wrong side of the critical density, it is the critical density
  IfSmall,             // only if that moves it by less than 5 %
};

// For a fluid with an equation of its own kind; `pressure` is the vapour pressure, when a density is asked
// for.
using AncillaryFormula = Real (*)(const RealFluidConstants& fluid, Real t, Real pressure);

// S = sum of n x^(k/Root) over the terms, + LogTr ln(Tr)
struct Ancillary {
  AncillaryForm Form = AncillaryForm::Sum;
  AncillaryVariable Variable = AncillaryVariable::Theta;
  int Root = 1;
  std::vector<Monomial> Terms;
  Real LogTr = 0;
  Real Scale = 0;                      // 0 stands for the fluid's critical pressure or density
  Real Tc = 0;                         // 0 stands for the fluid's
  bool AtMostCritical = false;         // for fits of the pressure that overshoot just below Tc
  AncillaryFormula Formula = nullptr;  // in place of all the above
  Refinement Refine = Refinement::None;
};

// A formula for the liquid. Rackett, J. Chem. Eng. Data 15 (1970) 514.
Real RackettDensity(const RealFluidConstants& fluid, Real t, Real pressure);

// For 0 < t <= Tc.
Real AncillaryPressure(const Ancillary& ancillary, const RealFluidConstants& fluid, Real t);
// Its logarithm, which a fit of the logarithm gives without an exponential and a logarithm of that.
Real LogAncillaryPressure(const Ancillary& ancillary, const RealFluidConstants& fluid, Real t);
Real AncillaryDensity(const Ancillary& ancillary, const RealFluidConstants& fluid, Real t, Real pressure);

enum class SaturationSide { Liquid, Vapor };

// The density near `guess`, on its side of the critical density, at which `pressure_at` gives the vapour
// pressure on the branch where it rises with the density (`slope_at` > 0); where a short secant search finds
// none, that root found by a search from the side's far end, or, where the vapour pressure lies beyond the
// isotherm's loop, the end of the branch.
Real RefineSatDensity(const std::function<Real(Real)>& pressure_at, const std::function<Real(Real)>& slope_at,
                      Real sat_pressure, Real guess, Real critical_density, SaturationSide side);

// The two points of a vapour-pressure curve, given by its logarithm, that every inversion of it starts from:
// at tc and at 0.7 tc. They hold for every pressure, and a curve that is inverted often keeps them.
struct SatPressureStart {
  Real LogAtTc;
  Real LogAtCold;
};
SatPressureStart SatPressureStartOf(const std::function<Real(Real)>& log_pressure_at, Real tc);

// The highest temperature up to tc at which a vapour-pressure curve gives p, which lies below the curve's
// end. The curve is given by its logarithm.
std::optional<Real> InvertSatPressure(const std::function<Real(Real)>& log_pressure_at, Real p, Real tc,
                                      const SatPressureStart& start);

}  // namespace zor
