/*
 * Finds the full state of a real fluid from two of its properties. Flash puts the pair in order of
 * kind, looks among the model's recent states, and only then checks the inputs, picks the routine
 * for the pair and tests the answer. A state is remembered only after passing all of this, so a
 * hit needs no further checks. StateSearch serves searches along a line of states: its root
 * finders call Miss, which gets its states through At and keeps the closest one.
 */
#include "engine/properties/framework/flash.h"

#include <array>
#include <unordered_map>

#include "engine/properties/framework/flash_routines.h"

namespace zor {
namespace {

// The equations of a problem ask for several properties of one state, and ask again for each column of the
// Jacobian. The key is exact, so that a result never depends on what was asked before.
class RecentStates {
 public:
  const FluidState* Find(StateInput first, StateInput second) const {
    for (const Entry& entry : entries_) {
      if (Same(entry.First, first) && Same(entry.Second, second)) return &entry.State;
    }
    return nullptr;
  }

  void Add(StateInput first, StateInput second, const FluidState& state) {
    entries_[oldest_] = {first, second, state};
    // The slots are reused in turn, 15 being followed by 0. A hit does not renew an entry, so a
    // state is dropped after 16 further additions.
    oldest_ = (oldest_ + 1) % entries_.size();
  }

 private:
  struct Entry {
    StateInput First{};
    StateInput Second{};
    FluidState State;
  };

  static bool Same(StateInput a, StateInput b) { return a.Kind == b.Kind && a.Value == b.Value; }

  std::array<Entry, 16> entries_;
  size_t oldest_ = 0;
};

RecentStates& RecentStatesOf(const RealFluidModel& model) {
  // The key is the model's address, so a model has to stay where it is. References into this map
  // survive its growth, which lets Flash hold one while it solves.
  static std::unordered_map<const RealFluidModel*, RecentStates> states;
  return states[&model];
}

bool CheckInputs(const RealFluidConstants& fluid, StateInput first, StateInput second) {
  // Relies on the order of kinds that Flash has set up: quality is the last kind, so it can only
  // come second.
  const bool wet = second.Kind == PropertyKind::Quality;
  if (first.Kind == PropertyKind::Enthalpy && second.Kind == PropertyKind::IntEnergy)
    return Fail(Msg::EnthalpyWithIntEnergy);
  if (first.Kind == PropertyKind::Temperature && first.Value <= 0) {
    return Fail(wet ? Msg::DivisionByZero : Msg::NegativeAbsoluteTemperature);
  }
  for (const StateInput input : {first, second}) {
    if (input.Kind == PropertyKind::Pressure && input.Value <= 0) return Fail(Msg::NegativeAbsolutePressure);
  }
  if (wet) {
    // The margin lets T_crit and P_crit come back from the user's units.
    const Real critical = first.Kind == PropertyKind::Temperature ? fluid.Tc
                          : first.Kind == PropertyKind::Pressure  ? fluid.Pc
                                                                  : kUnbounded;
    if (first.Value > critical * (1 + 1e-17L)) return Fail(Msg::AboveCriticalPoint);
    if (second.Value < 0 || second.Value > 1) return Fail(Msg::QualityOutOfRange);
  }
  const auto is_usable = [](StateInput input) {
    return std::isfinite(input.Value) && (input.Kind != PropertyKind::Volume || input.Value > 0);
  };
  // Refuses without setting an error of its own, unlike the checks above.
  return is_usable(first) && is_usable(second);
}

FlashResult FlashPair(const RealFluidModel& model, StateInput first, StateInput second) {
  if (first.Kind == PropertyKind::Temperature) {
    if (second.Kind == PropertyKind::Pressure) return FlashTP(model, first.Value, second.Value);
    if (second.Kind == PropertyKind::Volume) return StateAt(model, first.Value, second.Value);
    if (second.Kind == PropertyKind::Quality) return FlashTX(model, first.Value, second.Value);
    return FlashAtTemperature(model, first.Value, second);
  }
  if (first.Kind == PropertyKind::Pressure) {
    if (second.Kind == PropertyKind::Volume) return FlashPV(model, first.Value, second.Value);
    if (second.Kind == PropertyKind::Quality) return FlashPX(model, first.Value, second.Value);
    return FlashAtPressure(model, first.Value, second);
  }
  if (second.Kind == PropertyKind::Volume) return FlashAtVolume(model, second.Value, first);
  if (second.Kind == PropertyKind::Quality) return FlashAtQuality(model, second.Value, first);
  // Only entropy with h or u is left here, since CheckInputs has refused h with u.
  return FlashAtEntropy(model, second.Value, first);
}

bool IsMeaningful(const RealFluidConstants& fluid, const FluidState& state) {
  // One NaN or infinity in any term makes the whole sum non-finite, so a single test covers all
  // seven.
  return std::isfinite(state.T + state.P + state.h + state.u + state.s + state.v + state.x) && state.v > 0 &&
         state.T >= fluid.Tc / 1000;
}

}  // namespace

std::optional<FluidState> Flash(const RealFluidModel& model, StateInput first, StateInput second) {
  if (first.Kind > second.Kind) std::swap(first, second);
  RecentStates& recent = RecentStatesOf(model);
  if (const FluidState* state = recent.Find(first, second)) return *state;

  if (!CheckInputs(model.Constants(), first, second)) return {};
  const FlashResult state = FlashPair(model, first, second);
  // A state that arrives together with an error is dropped too, and as failures are not stored,
  // the same inputs are solved afresh next time.
  if (!state || Failed() || !IsMeaningful(model.Constants(), *state)) return {};
  recent.Add(first, second, *state);
  return state;
}

FlashResult StateSearch::Find(const RootSearch& search) {
  closest_ = FindRoot([this](Real variable) { return Miss(variable); }, search);
  return closest_.Found ? At(closest_.X) : std::nullopt;
}

Real StateSearch::WalkEnd(const RootSearch& search) {
  // The qualifier is needed because the member of the same name hides the free function.
  return zor::WalkEnd([this](Real variable) { return Miss(variable); }, search);
}

FlashResult StateSearch::Scan(Real low, Real high, Real tolerance, const SureSign& sure_sign) {
  closest_ = ScanForRoot([this](Real variable) { return Miss(variable); }, low, high, tolerance, sure_sign);
  return closest_.Found ? At(closest_.X) : std::nullopt;
}

FlashResult StateSearch::At(Real variable) {
  // The best state is kept apart from the last one, so a root found earlier in the search is
  // returned without evaluating the line again.
  if (variable == best_.X) return best_state_;
  if (variable != last_variable_) {
    last_state_ = line_(variable);
    last_variable_ = variable;
  }
  return last_state_;
}

Real StateSearch::Miss(Real variable) {
  const FlashResult state = At(variable);
  const Real miss = state ? (*state)[given_.Kind] - given_.Value : kNotANumber;
  // False for NaN, so a variable without a state never becomes the best. After misses of 3, -1 and
  // 2 the second is kept; on a tie the newer one wins.
  if (std::abs(miss) <= std::abs(best_.F)) {
    best_ = {variable, miss};
    best_state_ = state;
  }
  return miss;
}

}  // namespace zor
