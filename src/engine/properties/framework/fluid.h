#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/substances.h"
#include "engine/core/tokens.h"
#include "engine/core/unit_system.h"
#include "engine/platform/real.h"

namespace zor {

// The state inputs of a property call, in the order written and in the user's units.
using PropertyInputs = std::array<Real, 3>;

// What a property operation returns beside its error.
constexpr Real kNoProperty = -999;

// The quality of a state outside the two-phase region.
constexpr Real kLiquidQuality = -100;
constexpr Real kVaporQuality = 100;

// One question of the property-plot dialog and its answer, in the user's units. plot_codes.h has the codes.
struct PlotRequest {
  int Code = 0;
  int LineCount = 0;  // out: how many LineValues were written; in: which of them to trace, from 1
  std::array<Real, 10> LineValues = {};
  std::vector<Real> Xs;  // the points of a traced line
  std::vector<Real> Ys;
};

// What every substance can be asked. Each property call of an equation owns one object, which remembers the
// kinds of that call's inputs. Inputs and results are in the user's units and basis. An operation that fails
// sets the error; the defaults here report that the substance lacks the property.
class TFluid {
 public:
  TFluid() = default;
  TFluid(const TFluid&) = delete;
  TFluid& operator=(const TFluid&) = delete;
  virtual ~TFluid() = default;

  Token PropToken = {};  // of the call
  Substance FluidId = Substance::Defer;
  int HelpTopic = 0;    // goes with the errors and warnings of this substance when positive
  int NameArg = 0;      // the name that the call is bound to, in the string table; 0 while deferred
  bool Silent = false;  // during the compiler's trial call, which only checks the kinds of the inputs
  int NumInputs = 0;
  std::array<PropertyKind, 3> InputKind = {};

  virtual Real IsIdealGas();
  virtual Real MolarMass();
  virtual Real TCrit();
  virtual Real PCrit();
  virtual Real VCrit();
  virtual Real Dipole();
  virtual Real AcentricFactor();
  virtual Real TTriple();
  virtual Real EnthalpyFusion();
  virtual Real EkLJ();
  virtual Real SigmaLJ();

  // The properties of one state. Each family fixes the state in its own way, so the defaults ask
  // StateProperty; density is one over the volume, in the property table.
  virtual Real Temperature(const PropertyInputs& inputs);
  virtual Real Pressure(const PropertyInputs& inputs);
  virtual Real Enthalpy(const PropertyInputs& inputs);
  virtual Real IntEnergy(const PropertyInputs& inputs);
  virtual Real Entropy(const PropertyInputs& inputs);
  virtual Real Volume(const PropertyInputs& inputs);
  virtual Real Quality(const PropertyInputs& inputs);
  virtual Real SpecHeat(const PropertyInputs& inputs);
  virtual Real Cv(const PropertyInputs& inputs);
  virtual Real Viscosity(const PropertyInputs& inputs);
  virtual Real Conductivity(const PropertyInputs& inputs);
  // cp mu / k, from the three operations, which report their own failures.
  virtual Real Prandtl(const PropertyInputs& inputs);
  virtual Real SoundSpeed(const PropertyInputs& inputs);
  virtual Real SurfaceTension(const PropertyInputs& inputs);
  virtual Real VolExpCoef(const PropertyInputs& inputs);
  virtual Real Fugacity(const PropertyInputs& inputs);
  virtual Real TSat(const PropertyInputs& inputs);
  virtual Real PSat(const PropertyInputs& inputs);
  // The name of the phase, as its number in the string table; 0 for none.
  virtual Real Phase(const PropertyInputs& inputs);

  virtual Real WetBulb(const PropertyInputs& inputs);
  virtual Real DewPoint(const PropertyInputs& inputs);
  virtual Real HumRat(const PropertyInputs& inputs);
  virtual Real RelHum(const PropertyInputs& inputs);

  virtual void PlotData(PlotRequest& request);

 protected:
  // The constants that every family turns into the user's units by the same rules; an empty one is one that
  // the family lacks. None for what is no substance yet.
  struct KnownConstants {
    std::optional<Real> Dipole;    // Debye
    std::optional<Real> TTriple;   // K
    std::optional<Real> HFusion;   // kJ/kmol
    std::optional<Real> LJEnergy;  // epsilon/k, K
    std::optional<Real> LJLength;  // sigma, Angstrom
  };
  virtual std::optional<KnownConstants> Known() const { return std::nullopt; }

  // The property `wanted` (T, P, h, u, s, v or x) of the state that the inputs fix.
  virtual Real StateProperty(PropertyKind wanted, const PropertyInputs& inputs);
  // Whether Prandtl takes this failure of the viscosity for its own, and names itself in the message.
  virtual bool NamesPrandtlIn(Msg /*failure*/) const { return false; }

  // Sets the error, unless this is the trial call or an earlier error is pending. Returns kNoProperty.
  Real Refuse(Msg message, std::string_view argument = {}) const;
  Real Unavailable(std::string_view property) const { return Refuse(Msg::PropertyDataUnavailable, property); }
};

// A family declares its own rule for the operations it names, and only for those:
// ZOR_STATE_OVERRIDES(SpecHeat, Cv) declares Real SpecHeat(const PropertyInputs& inputs) override; and the
// same for Cv. The constants, which take no inputs, go by ZOR_CONSTANT_OVERRIDES.
#define ZOR_STATE_OVERRIDES(...) ZOR_FOR_EACH(ZOR_STATE_OVERRIDE, __VA_ARGS__)
#define ZOR_CONSTANT_OVERRIDES(...) ZOR_FOR_EACH(ZOR_CONSTANT_OVERRIDE, __VA_ARGS__)
// A name in a declaration cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZOR_STATE_OVERRIDE(name) Real name(const PropertyInputs& inputs) override;
#define ZOR_CONSTANT_OVERRIDE(name) Real name() override;
// NOLINTEND(bugprone-macro-parentheses)

// ZOR_FOR_EACH(m, a, b, c) is m(a) m(b) m(c), for up to 64 names. Each step leaves the next one unexpanded
// (ZOR_FOR_EACH_AGAIN is not followed by its parentheses until the rescan), so the recursion runs for as many
// rescans as ZOR_EXPAND gives.
#define ZOR_FOR_EACH(macro, ...) __VA_OPT__(ZOR_EXPAND(ZOR_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ZOR_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(ZOR_FOR_EACH_AGAIN ZOR_PARENTHESES(macro, __VA_ARGS__))
#define ZOR_FOR_EACH_AGAIN() ZOR_FOR_EACH_STEP
#define ZOR_PARENTHESES ()
#define ZOR_EXPAND(...) ZOR_EXPAND16(ZOR_EXPAND16(ZOR_EXPAND16(ZOR_EXPAND16(__VA_ARGS__))))
#define ZOR_EXPAND16(...) ZOR_EXPAND4(ZOR_EXPAND4(ZOR_EXPAND4(ZOR_EXPAND4(__VA_ARGS__))))
#define ZOR_EXPAND4(...) ZOR_EXPAND1(ZOR_EXPAND1(ZOR_EXPAND1(ZOR_EXPAND1(__VA_ARGS__))))
#define ZOR_EXPAND1(...) __VA_ARGS__

}  // namespace zor
