#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/real.h"

// What the property framework asks of a real fluid. Everything here is per kilogram and in the internal
// units: K, kPa, kg/m^3, m^3/kg, kJ/kg, kJ/kg-K, Pa s, W/m-K and N/m. The user's units, the molar basis,
// reference offsets and the search for a state are the framework's business.
namespace zor {

class SaturatedLine;
class IsobarLadder;
class EstimatedDome;

struct CriticalPoint {
  Real T;
  Real P;
  Real v;
};

struct RealFluidConstants {
  std::string_view Name;
  int OwnRow;        // of the substance table; an alias shares the row of its main fluid
  Real GasConstant;  // kJ/kmol-K, as the equation's authors took it
  Real MolWeight;    // kg/kmol

  // The point that reduces the equation: tau = Tc/T, delta = rho Vc.
  Real Tc;
  Real Pc;
  Real Vc;

  // The range of the equation, and the temperatures that a property plot spans.
  Real TLower;
  Real TUpper;
  Real PUpper;
  Real PlotTLow;
  Real PlotTHigh;

  std::optional<Real> TTriplePoint;  // helium and air have none
  std::optional<Real> HFusion;       // kJ/kmol
  Real DipoleMoment;                 // debye
  std::optional<Real> LJSigma;       // Angstrom
  std::optional<Real> LJEpsK;        // K

  // A mixture described by one equation. Its bubble and dew lines differ, so it has no T_sat or P_sat, and
  // its critical point is not the point that reduces the equation.
  bool PseudoPure = false;
  std::optional<CriticalPoint> MixtureCriticalPoint;

  Real SpecificGasConstant() const { return GasConstant / MolWeight; }

  // What T_crit, P_crit and v_crit answer.
  CriticalPoint Critical() const { return MixtureCriticalPoint.value_or(CriticalPoint{Tc, Pc, Vc}); }
};

// In the equation's own reference state. The enthalpy is u + P/rho.
struct CaloricValues {
  Real u;
  Real s;
};

struct HeatCapacities {
  Real Cp;
  Real Cv;
};

// P, u and s at one (T, rho) with their slopes, which is what a Newton step in (T, rho) needs. The values are
// those of Pressure and Caloric to the last bit; the slopes are approximate where an equation takes its own
// by differences.
struct StateSlopes {
  Real P, PByT, PByDensity;
  Real u, UByT, UByDensity;
  Real s, SByT, SByDensity;
};

// P as Pressure gives it, with its slope in density at constant temperature.
struct PressureSlope {
  Real P;
  Real ByDensity;
};

// A solved state that is not two-phase.
struct TransportState {
  Real T;
  Real P;
  Real Density;
  Real Quality;       // -100 liquid, 100 vapour, or within 0.001 of 0 or 1 on the saturation line
  int HelpTopic = 0;  // of the fluid, for its range warnings
};

// The answers depend on the arguments alone. A model remembers what it worked out for its last few
// temperatures, so calls that repeat a temperature *exactly* are cheap and callers need no cache of their
// own.
class RealFluidModel {
 public:
  virtual ~RealFluidModel() = default;

  virtual const RealFluidConstants& Constants() const = 0;

  // The equation of state, which knows nothing of phases: inside the dome it gives its own loops. Both
  // arguments are positive. These set no error.
  virtual Real Pressure(Real t, Real density) const = 0;
  virtual CaloricValues Caloric(Real t, Real density) const = 0;

  // For the searches in (T, rho). These set no error.
  virtual PressureSlope PressureWithSlope(Real t, Real density) const = 0;
  virtual StateSlopes Slopes(Real t, Real density) const = 0;
  // The last step of a search along an isotherm, which need not be worked out again: PressureWithSlope, the
  // same to the last bit, having also worked out what CaloricAfterStep needs at this density; and u and s at
  // `density`, carried from those at `from` to second order. For a last step, of at most 1e-5, within a few
  // parts in 1e15 of Caloric's: the third order of such a step, far above a long double's rounding.
  virtual PressureSlope PressureWithCaloricSlope(Real t, Real density) const = 0;
  virtual CaloricValues CaloricAfterStep(Real t, Real from, Real density) const = 0;
  // B/Vc, where B is the second virial coefficient at t: nearly so, for a start.
  virtual Real ReducedSecondVirial(Real t) const = 0;
  // C/Vc^2, where C is the third, likewise.
  virtual Real ReducedThirdVirial(Real t) const = 0;
  // Whether those slopes are the derivatives of the values, so that Newton's method on them converges
  // quadratically: not where an equation takes some of its own by differences.
  virtual bool HasExactSlopes() const = 0;

  // Only water has these from its equation; for the others the framework takes differences of states.
  virtual std::optional<HeatCapacities> ExactHeatCapacities(Real t, Real density) const = 0;

  // The saturation line, for t > 0; a temperature above Tc is taken as Tc. The quality (0 bubble, 1 dew)
  // matters only to a pseudo-pure fluid. The densities are already refined to the pressure where the fluid
  // asks for it. These set no error.
  virtual Real SatPressureAncillary(Real t, Real quality) const = 0;
  virtual Real SatLiquidDensityAncillary(Real t) const = 0;
  virtual Real SatVaporDensityAncillary(Real t) const = 0;
  // The saturated density of the ancillary before it is refined to the pressure: a start for a search, and
  // close enough to tell a state that is far from the saturation line.
  virtual Real SatDensityEstimate(Real t, bool vapor) const = 0;
  // Whether that density is as a rule refined to the pressure, or taken as it is.
  virtual bool RefinesSatDensity(bool vapor) const = 0;
  // d/dT of SatDensityEstimate, nearly: the slope of the saturated line where its density is taken as it is.
  virtual Real SatDensitySlope(Real t, bool vapor) const = 0;
  // d/dT of SatPressureAncillary, nearly: to steer a search along the saturation line.
  virtual Real SatPressureSlope(Real t, Real quality) const = 0;
  Real BubblePressureAncillary(Real t) const { return SatPressureAncillary(t, 0); }
  Real DewPressureAncillary(Real t) const { return SatPressureAncillary(t, 1); }

  // The inverse of SatPressureAncillary, to full precision; Tc for a pressure between the end of that curve
  // and Pc. Nothing, and no error set, where no temperature has the pressure.
  virtual std::optional<Real> SatTemperatureAncillary(Real p, Real quality) const = 0;

  // These add their own range warnings. Where there is no value they set the error and return nothing.
  virtual std::optional<Real> Viscosity(const TransportState& state) const = 0;
  virtual std::optional<Real> Conductivity(const TransportState& state) const = 0;

  // False where the property is refused for the substance as such, before its arguments are looked at.
  virtual bool HasConductivity() const = 0;
  virtual bool HasSurfaceTension() const = 0;

  // Warns outside the range of the fit, and is 0 from Tc on. Requires HasSurfaceTension().
  virtual Real SurfaceTension(Real t, int help_topic) const = 0;

  // The fit of the saturated line that the flashes along a line of quality start from (saturated_line.h),
  // made piece by piece as they need it and kept as long as the model.
  mutable std::shared_ptr<const SaturatedLine> SaturatedLineFit;
  // The isobars that the flashes with P given start from above Pc, and for a vapour below it
  // (isobar_starts.h), likewise, and the ends of the dome at the ancillary's densities that liquids and
  // vapours far from the dome start from below Pc.
  mutable std::shared_ptr<const IsobarLadder> IsobarLadderTable;
  mutable std::shared_ptr<const EstimatedDome> EstimatedDomeTable;
  // The states that the flashes with s given start from, the same at every call, worked out on their first:
  // a thin gas at Tc, and the ancillary's saturated liquid at 0.7 Tc (or the lowest T). And that liquid's
  // entropy, ln T and ln rho at temperatures evenly spaced from the lowest to near Tc, in which a liquid with
  // a given entropy finds the saturated liquid with it; empty where the entropy does not rise along them.
  struct EntropyFlashStarts {
    StateSlopes ThinGasAtTc;
    Real LiquidT;
    Real LiquidDensity;
    StateSlopes Liquid;
    std::vector<Real> LineEntropy, LineLogT, LineLogDensity;
  };
  mutable std::optional<EntropyFlashStarts> EntropyStarts;
};

}  // namespace zor
