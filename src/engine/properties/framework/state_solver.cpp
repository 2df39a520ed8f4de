/*
 * Stands between the user's property values and the flash, which works in SI units on the model's
 * own zero of enthalpy and entropy. SetReferenceState solves for the reference liquid and stores
 * two offsets; ToUser and FromUser apply them, so it has to run before values are converted. Solve
 * runs the flash and turns a failure or an approximate result into a message, with its inputs
 * converted back by ToUser. The range checks warn about or refuse a temperature or pressure
 * outside the fluid's limits.
 */
#include "engine/properties/framework/state_solver.h"

#include "engine/core/number_format.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/flash.h"

namespace zor {
namespace {

constexpr Real kLowestPressure = 1e-6L;  // kPa

// The saturated liquid whose h and s a reference state fixes.
struct ReferencePoint {
  std::string_view Name;
  StateInput Where;
  Real h;
  Real s;
};

// Without a point the offsets stay zero and values keep the model's own zero; by default that
// holds for fluids other than R134a, which takes the ASH point.
std::optional<ReferencePoint> FindReferencePoint(ReferenceState option, Substance fluid) {
  constexpr ReferencePoint kAshrae{"ASH", {PropertyKind::Temperature, 233.15L}, 0, 0};
  switch (option) {
    case ReferenceState::NBP:
      return ReferencePoint{"NBP", {PropertyKind::Pressure, 101.325L}, 0, 0};
    case ReferenceState::ASH:
      return kAshrae;
    case ReferenceState::IIR:
      return ReferencePoint{"IIR", {PropertyKind::Temperature, 273.15L}, 200, 1};
    default:
      return fluid == Substance::R134a ? std::optional(kAshrae) : std::nullopt;
  }
}

// Enthalpy and internal energy share one offset, which keeps their difference, P v, unchanged.
bool IsEnergy(PropertyKind kind) { return kind == PropertyKind::Enthalpy || kind == PropertyKind::IntEnergy; }

void Warn(const std::string& text, int help_topic) {
  if (help_topic > 0) g_error.ErrorHelpContext = help_topic;
  AddWarning(text);
}

}  // namespace

bool StateSolver::SetReferenceState() {
  const SubstanceRec& row = SubstanceAt(Row());
  if (reference_ == row.RefStateOption) return true;

  // Cleared until the new offsets are in place, so that after a failure the next call tries again
  // instead of returning early.
  reference_.reset();
  enthalpy_offset_ = entropy_offset_ = 0;
  if (const auto point = FindReferencePoint(row.RefStateOption, Row())) {
    const std::optional<FluidState> liquid = Solve(point->Where, {PropertyKind::Quality, 0});
    if (!liquid) return Fail(Msg::ReferenceStateInvalid, row.Name, point->Name);
    // If the model gives h = 50 where IIR wants 200, the offset is -150, and ToUser turns 50 into
    // 50 + 150 = 200.
    enthalpy_offset_ = liquid->h - point->h;
    entropy_offset_ = liquid->s - point->s;
  }
  reference_ = row.RefStateOption;
  return true;
}

Real StateSolver::ToUser(PropertyKind kind, Real value) const {
  // The offsets are per unit of mass, so they come off before the molar conversion. With an offset
  // of 50 and a molar weight of 18, 200 becomes 150 * 18 = 2700; FromUser undoes the steps in
  // reverse, 2700 / 18 + 50 = 200.
  if (IsEnergy(kind)) value -= enthalpy_offset_;
  if (kind == PropertyKind::Entropy) value -= entropy_offset_;
  if (IsSpecific(kind) && g_settings.Units.MolarBasis) value *= Constants().MolWeight;
  return ConvertSIToUser(kind, value);
}

Real StateSolver::FromUser(PropertyKind kind, Real value) const {
  value = ConvertUserToSI(kind, value);
  if (IsSpecific(kind) && g_settings.Units.MolarBasis) value /= Constants().MolWeight;
  if (IsEnergy(kind)) value += enthalpy_offset_;
  if (kind == PropertyKind::Entropy) value += entropy_offset_;
  return value;
}

std::optional<FluidState> StateSolver::Solve(StateInput first, StateInput second) const {
  // An error left from before would make Failed() true below and hide that this flash did not
  // converge.
  ClearError();
  const std::optional<FluidState> state = Flash(model_, first, second);
  // An error that the flash has set itself is kept; the general message is for a flash that gave
  // no reason.
  if (!state && !Failed()) {
    g_error.ErrorArgs = DescribeInputs(first, second);
    Fail(Msg::PropertyNotConvergedWithInputs);
  } else if (state && state->Approximate && state->x >= 0 && !g_run.JacobianPass) {
    AddWarning(FillMessage(Msg::PropertyNotConvergedWithInputs, DescribeInputs(first, second)));
  }
  return state;
}

MessageArgs StateSolver::DescribeInputs(StateInput first, StateInput second) const {
  // Puts the pair in one fixed order, whichever way the caller gave it: by kind, except that
  // volume comes before entropy.
  if (first.Kind > second.Kind) std::swap(first, second);
  if (first.Kind == PropertyKind::Entropy && second.Kind == PropertyKind::Volume) std::swap(first, second);
  const auto letter = [](StateInput input) {
    // Indexed by the kind's number, so the letters have to follow the order of PropertyKind.
    return std::string(1, " TPhusvx"[static_cast<int>(input.Kind)]);
  };
  const auto value = [this](StateInput input) {
    const std::string number = FormatNumber(ToUser(input.Kind, input.Value));
    return input.Kind == PropertyKind::Quality ? number : number + " " + GetPropertyUnits(input.Kind);
  };
  return {letter(first), value(first), letter(second), value(second)};
}

void StateSolver::CheckTemperature(Real t, int help_topic) const {
  const RealFluidConstants& fluid = Constants();
  if (g_run.JacobianPass || IsWithinRange(t, fluid.TLower, fluid.TUpper)) return;
  Warn(MessageText(Msg::TemperatureOutOfRange, TemperatureRangeText(fluid), FormatNumber(t) + " K",
                   " for " + SubstanceAt(Row()).Name),
       help_topic);
}

bool StateSolver::CheckPressure(Real p, int help_topic) const {
  const RealFluidConstants& fluid = Constants();
  if (g_run.JacobianPass || IsWithinRange(p, kLowestPressure, fluid.PUpper)) return true;
  const std::string range = "0 < P [kPa] < " + FormatNumber(fluid.PUpper);
  const std::string name = " for " + SubstanceAt(Row()).Name;
  // Too low a pressure, zero and negative ones included, is an error that stops the call; one
  // above PUpper gets a warning and the calculation goes on.
  if (p < kLowestPressure) {
    if (help_topic > 0) g_error.ErrorHelpContext = help_topic;
    return Fail(Msg::PressureOutOfRange, range, "", name);
  }
  Warn(MessageText(Msg::PressureOutOfRange, range, "", name), help_topic);
  return true;
}

}  // namespace zor
