/*
 * Answers property calls for one refrigerant by turning the user's inputs into a state and reading
 * the wanted value from it. NewMartinHouFluid finds the record, built in or from a file, and puts
 * a solver for it in the cache, which fluids of the same substance then share. A call passes
 * through SolveState, which checks the input kinds, converts the inputs to the record's units,
 * solves and warns; the result is converted back on the way out. An empty state stands for a trial
 * call or a failure, and most methods turn it into kNoProperty.
 */
#include "engine/properties/correlations/martin_hou/martin_hou_fluid.h"

#include "engine/core/arithmetic.h"
#include "engine/core/number_format.h"
#include "engine/core/string_table.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/properties/correlations/martin_hou/built_in_refrigerants.h"
#include "engine/properties/correlations/martin_hou/equation.h"
#include "engine/properties/correlations/martin_hou/refrigerant_file.h"
#include "engine/properties/framework/call_checks.h"

namespace zor {
namespace {

std::optional<Refrigerant> FindOrReadRefrigerant(Substance id) {
  if (const Refrigerant* built_in = FindBuiltInRefrigerant(id)) return *built_in;
  const SubstanceRec& row = SubstanceAt(id);
  // Returns empty without setting an error, which tells the caller that the row belongs to another
  // family.
  if (row.Kind != SubstanceKind::Correlation || row.FilePath.empty()) return {};

  const FileText file = ReadFileText(row.FilePath);
  if (!file) {
    Fail(Msg::FileReadError, static_cast<int>(file.Error), TextFromPath(row.FilePath));
    g_error.ErrorText = PendingErrorText();
    return {};
  }
  const std::optional<MartinHouRecord> record = ReadMartinHouFile(file.Text, id);
  if (!record) return {};
  return Refrigerant{*record};
}

}  // namespace

std::shared_ptr<TFluid> NewMartinHouFluid(Substance id) {
  auto& cache = g_refrigerants.MHRecordCache;
  // A failed lookup is not stored, so the next call for that substance tries its file again.
  if (!cache.contains(id)) {
    const std::optional<Refrigerant> fluid = FindOrReadRefrigerant(id);
    if (!fluid) return nullptr;
    cache[id] = std::make_shared<MHStateSolver>(*fluid, id);
  }
  return std::make_shared<TMartinHouFluid>(cache[id]);
}

Real TMartinHouFluid::IsIdealGas() { return 0; }
Real TMartinHouFluid::MolarMass() { return Record().MolarWeight; }
Real TMartinHouFluid::TCrit() { return solver_->ToUser(PropertyKind::Temperature, Record().CritTemperature); }
Real TMartinHouFluid::PCrit() { return solver_->ToUser(PropertyKind::Pressure, Record().CritPressure); }
Real TMartinHouFluid::VCrit() { return solver_->ToUser(PropertyKind::Volume, Record().CritVolume); }

Real TMartinHouFluid::AcentricFactor() {
  const MartinHouRecord& mh = Record();
  // With a saturation pressure of 0.066 of the critical one at 0.7 Tc, the logarithm is -1.18 and
  // the factor 0.18. Both pressures are in the record's units, so the ratio needs no conversion.
  return -1 - Log10Of(MHSaturationPressure(mh, 0.7L * mh.CritTemperature) / mh.CritPressure);
}

Real TMartinHouFluid::TTriple() {
  if (!Record().TripleTemperature) return Reject(Msg::PropertiesUnavailable, "Triple point");
  return solver_->ToUser(PropertyKind::Temperature, *Record().TripleTemperature);
}

// Its triple point is in its own units, in TTriple.
std::optional<TFluid::KnownConstants> TMartinHouFluid::Known() const {
  const Refrigerant& fluid = Fluid();
  return KnownConstants{.Dipole = fluid.DipoleMoment,
                        .HFusion = fluid.HFusion,
                        .LJEnergy = fluid.LJEnergy,
                        .LJLength = fluid.LJLength};
}

std::optional<FluidState> TMartinHouFluid::SolveState(const PropertyInputs& inputs, PropertyKind wanted) {
  // The kinds are checked before Silent is looked at, so a trial call still reports wrong inputs
  // although it solves nothing.
  if (!CheckInputKinds(*this, wanted) || Silent) return {};
  const StateInput first = solver_->FromUser(InputKind[0], inputs[0]);
  const StateInput second = solver_->FromUser(InputKind[1], inputs[1]);
  const std::optional<FluidState> state = solver_->MartinHouState(first, second);
  if (!state) return {};

  const auto is_given = [&](PropertyKind kind) { return first.Kind == kind || second.Kind == kind; };
  // Temperature and volume may be given in either order; the flag is set only when both are.
  solver_->WarnOf(*state, is_given(PropertyKind::Temperature) && is_given(PropertyKind::Volume));
  return state;
}

std::optional<FluidState> TMartinHouFluid::SolveSinglePhase(const PropertyInputs& inputs,
                                                            std::string_view property, int help_topic) {
  const std::optional<FluidState> state = SolveState(inputs);
  // An empty state passes through as it is, since its cause has already been dealt with. A mixture
  // fails here with its quality in the message.
  if (!state || !state->IsTwoPhase()) return state;
  FailWithHelp(help_topic, Msg::UndeterminedInTwoPhase, property, FormatNumber(state->x));
  return {};
}

Real TMartinHouFluid::StateProperty(PropertyKind wanted, const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveState(inputs, wanted);
  return state ? solver_->ToUser(wanted, (*state)[wanted]) : kNoProperty;
}

Real TMartinHouFluid::SaturationProperty(PropertyKind wanted, PropertyKind given, Real input) {
  const bool by_pressure = given == PropertyKind::Pressure;
  if (!HasOnlyInput(*this, given)) {
    return Reject(Msg::AcceptsOnlyParameter, by_pressure ? "T_sat" : "P_sat",
                  by_pressure ? "pressure" : "temperature");
  }
  // With a glide the bubble and dew values differ, so there is no single answer. This stands
  // before the Silent test, so a trial call is refused as well.
  if (Record().Glide())
    return Reject(by_pressure ? Msg::BlendSaturationTemperature : Msg::BlendSaturationPressure);
  if (Silent) return kNoProperty;
  // Any quality would do here: without a glide, pressure and temperature are the same right across
  // the dome.
  const std::optional<FluidState> state = solver_->MartinHouState(solver_->FromUser(given, input), AtX(0.5L));
  if (!state) return kNoProperty;
  solver_->WarnOf(*state);
  return solver_->ToUser(wanted, (*state)[wanted]);
}

Real TMartinHouFluid::TSat(const PropertyInputs& inputs) {
  return SaturationProperty(PropertyKind::Temperature, PropertyKind::Pressure, inputs[0]);
}

Real TMartinHouFluid::PSat(const PropertyInputs& inputs) {
  return SaturationProperty(PropertyKind::Pressure, PropertyKind::Temperature, inputs[0]);
}

Real TMartinHouFluid::Phase(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = Silent ? std::nullopt : SolveState(inputs);
  // The result is the number of a name in the string table, not a quantity. A trial call or a
  // failed solution gives the name "undefined".
  return FindOrAddName(state ? PhaseName(*state, Record().CritTemperature, Record().CritPressure)
                             : "undefined");
}

}  // namespace zor
