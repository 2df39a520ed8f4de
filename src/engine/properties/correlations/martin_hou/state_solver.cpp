/*
 * Turns two known properties of a refrigerant into one full state. The pair is put in order of
 * kind, checked, compared with the last pair solved, and then handed to the procedure for that
 * pair. Only a finite result with no error set is kept, so a failure leaves the last good state in
 * the cache. The procedures work in the units of record.h; the user's units appear in the
 * conversions and in the quoted inputs of messages. Warnings are separate from solving, and the
 * caller asks for them through WarnOf.
 */
#include "engine/properties/correlations/martin_hou/state_solver.h"

#include <cmath>
#include <utility>

#include "engine/core/number_format.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/properties/correlations/martin_hou/built_in_refrigerants.h"
#include "engine/properties/correlations/martin_hou/state_procedures.h"
#include "engine/properties/realfluids/transport/correlation.h"

namespace zor {
namespace {

using enum PropertyKind;

// Values are compared exactly, so an input moved by a tiny difference step is solved afresh, and
// one that is not a number never matches.
bool IsSameInput(StateInput a, StateInput b) { return a.Kind == b.Kind && a.Value == b.Value; }

// One sum tests all seven fields, since an infinity or NaN in any of them survives the additions.
// This is what catches kNoState.
bool IsFinite(const FluidState& state) {
  return std::isfinite(state.T + state.P + state.h + state.u + state.s + state.v + state.x);
}

// For two different kinds, the lower first. At no pressure there is no state: the equation of state would
// answer for 1 psia instead, which is what it falls back on inside its own iterations.
bool CheckValues(StateInput first, StateInput second) {
  const bool by_caloric = second.Kind == Enthalpy || second.Kind == Entropy;
  if (first.Kind == Pressure && (first.Value == 0 || (first.Value < 0 && by_caloric)))
    return Fail(Msg::PressureNotPositive);
  if (second.Kind == Pressure && second.Value == 0) return Fail(Msg::PressureNotPositive);
  if (Failed()) return false;
  // Let through, this pair would reach MHStateEnergyEntropy, which would read the internal energy
  // as an entropy.
  if (first.Kind == Enthalpy && second.Kind == IntEnergy) return Fail(Msg::NoDataForInputs);
  // The negated range also refuses a quality that is not a number.
  if (second.Kind == Quality && !(second.Value >= 0 && second.Value <= 1))
    return Fail(Msg::QualityOutOfRange);
  return true;
}

// Relies on the lower kind standing first, in the order T, P, h, u, s, v, x. Quality can then only
// be `second`, and the last line is left with h or u against s.
FluidState FindState(const MartinHouRecord& mh, StateInput first, StateInput second) {
  if (first.Kind == Temperature) {
    if (second.Kind == Pressure) return MHStateTP(mh, first.Value, second.Value);
    if (second.Kind == Quality) return MHStateTx(mh, first.Value, second.Value);
    return MHStateFromTemperature(mh, first.Value, second);
  }
  if (first.Kind == Pressure) {
    if (second.Kind == Quality) return MHStatePx(mh, first.Value, second.Value);
    return MHStateFromPressure(mh, first.Value, second);
  }
  if (second.Kind == Quality) return MHStateFromQuality(mh, second.Value, first);
  if (second.Kind == Volume) return MHStateFromVolume(mh, second.Value, first);
  return MHStateEnergyEntropy(mh, first, second.Value);
}

}  // namespace

Real MHStateSolver::ToUser(PropertyKind kind, Real value) const {
  return ConvertEnglishToUser(kind, value, Record().MolarWeight);
}

StateInput MHStateSolver::FromUser(PropertyKind kind, Real value) const {
  return {kind, ConvertUserToEnglish(kind, value, Record().MolarWeight)};
}

std::optional<FluidState> MHStateSolver::MartinHouState(StateInput first, StateInput second) {
  // Both orders of a pair now share one cache entry, and the checks and FindState get the order
  // they need.
  if (first.Kind > second.Kind) std::swap(first, second);
  if (!CheckValues(first, second)) return {};
  if (last_ && IsSameInput(last_->First, first) && IsSameInput(last_->Second, second)) return last_->State;

  const FluidState state = FindState(Record(), first, second);
  // Both tests are needed: a refusal sets the error, but a search that finds nothing may return
  // only kNoState.
  if (Failed() || !IsFinite(state)) {
    ExplainFailure(first, second);
    return {};
  }
  last_ = {first, second, state};
  return state;
}

void MHStateSolver::ExplainFailure(StateInput first, StateInput second) const {
  // Indexed by the number of the kind, with a blank at 0, so the letters must stay in step with
  // the enumeration.
  const auto letter = [](StateInput input) { return " TPhusvx"[static_cast<int>(input.Kind)]; };
  if (FailedWith(Msg::StateOnSaturationLine)) {
    // The procedure raised this without arguments. It is raised again with the pressure and then
    // the temperature, in the user's units.
    Fail(Msg::StateOnSaturationLine, Quoted(second), Quoted(first));
  } else if (FailedWith(Msg::AboveCriticalPoint)) {
    g_error.ErrorHelpContext = SubstanceAt(row_).HelpTopic;
  } else if (!Failed() && first.Kind == Pressure && second.Kind == Enthalpy) {
    Fail(Msg::PropertyNotConverged);
  } else if (!Failed()) {
    Fail(Msg::PropertyNotConvergedWithInputs, letter(first), Quoted(first), letter(second), Quoted(second));
  }
}

std::string MHStateSolver::Quoted(StateInput input) const {
  const std::string number = FormatNumber(ToUser(input.Kind, input.Value));
  return input.Kind == Quality ? number : number + " " + GetPropertyUnits(input.Kind);
}

std::string MHStateSolver::SubcooledWarning() const {
  const std::string_view name = MHRefrigerantName(Record().MHType);
  return MessageText(Msg::SubcooledEstimated, name.empty() ? SubstanceAt(row_).Name : name);
}

// The list keeps one line for each equation, so what one state warns of is said in one line. A difference
// step raises no range warning, and so adds no line that would take the place of one that has it.
void MHStateSolver::WarnOf(const FluidState& state, bool below_liquid_volume) const {
  if (!g_settings.Options.ShowWarnings) return;
  std::string text;
  if (fluid_.RangePmax && state.P > *fluid_.RangePmax) {
    if (g_run.JacobianPass) return;
    text = MessageText(Msg::PressureOutOfRange, "0 to " + FormatNumber(*fluid_.RangePmax) + " [psia]");
  }
  if (state.x == kLiquidQuality) {
    if (!text.empty()) text += "  ";
    if (below_liquid_volume) {
      text +=
          "The specific volume provided to this routine is less than the specific volume for saturated "
          "liquid "
          "at the same temperature.  ";
    }
    text += SubcooledWarning();
  }
  if (!text.empty()) AddWarning(text);
}

}  // namespace zor
