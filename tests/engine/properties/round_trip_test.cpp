#include "tests/engine/properties/round_trip.h"

#include "engine/platform/text.h"
#include "tests/support/engine_test.h"

namespace zor {

void PrintTo(const RoundTripSubject& subject, std::ostream* stream) { *stream << subject.Name; }

namespace {

class RoundTrips : public EngineTest, public testing::WithParamInterface<RoundTripSubject> {
 protected:
  RoundTrips() {
    g_settings.Units.TempScale = TemperatureScale::Absolute;
    fluid_ = AllocateFluid(FindSubstance(GetParam().Name).value());
  }

  std::vector<FluidState> States(int grid_size) {
    std::vector<FluidState> states;
    for (const GridPoint& point : StateGrid(*fluid_, GetParam(), grid_size)) {
      const std::optional<FluidState> state = StateFrom(*fluid_, point.First, point.Second);
      EXPECT_TRUE(state) << PendingErrorText();
      if (state) states.push_back(*state);
    }
    return states;
  }

  std::shared_ptr<TFluid> fluid_;
};

std::string Describe(const FluidState& state) {
  return fmt::format("T={:.6g} P={:.6g} v={:.6g} x={:.6g}", state.T, state.P, state.v, state.x);
}

// Whatever else the pairs may do, these are the ones that models rest on.
bool MustComeBack(InputPair pair) {
  return pair.First == kP || pair.Second == kP || (pair.First == kT && pair.Second == kX);
}

TEST_P(RoundTrips, EveryPairLeadsBackOrGivesAMessage) {
  int tried = 0;
  int messages = 0;
  for (const FluidState& state : States(3)) {
    for (const InputPair pair : AllInputPairs()) {
      if (!CanFix(pair, state)) continue;
      const auto [outcome, reached] = TryRoundTrip(*fluid_, state, pair);
      SCOPED_TRACE(pair.Name() + " of " + Describe(state) + " gives " + Describe(reached));
      ++tried;
      if (outcome == RoundTrip::Message) {
        EXPECT_FALSE(MustComeBack(pair)) << PendingErrorText();
        ++messages;
        continue;
      }
      EXPECT_NEAR(reached.h, reached.u + reached.P * reached.v, 1e-6);
      if (GetParam().Glide > 0 && state.IsSaturated()) {
        EXPECT_TRUE(outcome == RoundTrip::Twin || std::abs(reached.T - state.T) < GetParam().Glide);
      } else {
        EXPECT_TRUE(outcome == RoundTrip::Back || (outcome == RoundTrip::Twin && !MustComeBack(pair)));
      }
    }
  }
  EXPECT_LE(messages, tried / 100);
}

TEST_P(RoundTrips, TheMolarBasisAndEnglishUnitsAgreeWithSI) {
  const UnitSystemRec kSystems[] = {
      {.MolarBasis = true, .PressureUnit = PressureUnits::MPa, .EnergyUnit = EnergyUnits::J},
      {.EnglishUnits = true},
      {.EnglishUnits = true, .MolarBasis = true, .PressureUnit = PressureUnits::Atm},
  };
  const Real molar_mass = fluid_->MolarMass();
  const UnitSystemRec si = g_settings.Units;
  for (const FluidState& state : States(2)) {
    for (const InputPair pair : {InputPair{kP, kH}, {kS, kP}, {kT, kV}}) {
      g_settings.Units = si;
      const auto expected =
          StateFrom(*fluid_, {pair.First, state[pair.First]}, {pair.Second, state[pair.Second]});
      ASSERT_TRUE(expected);
      for (const UnitSystemRec& units : kSystems) {
        g_settings.Units = units;
        const auto convert = [&](PropertyKind kind, const FluidState& of) {
          return FromSI(units, kind, of[kind]) *
                 (units.MolarBasis && kind >= kH && kind <= kV ? molar_mass : 1);
        };
        const auto reached = StateFrom(*fluid_, {pair.First, convert(pair.First, state)},
                                       {pair.Second, convert(pair.Second, state)});
        ASSERT_TRUE(reached) << PendingErrorText();
        for (const PropertyKind kind : {kT, kP, kH, kU, kS, kV, kX}) {
          EXPECT_TRUE(IsClose((*reached)[kind], convert(kind, *expected), 1e-6L, 1e-7L))
              << InputPair::Letter(kind) << " from " << pair.Name() << " in " << GetUnitSystemText() << " at "
              << Describe(state);
        }
      }
    }
  }
}

std::string NameOf(const testing::TestParamInfo<RoundTripSubject>& info) {
  return RemoveAll(info.param.Name, '-');
}

INSTANTIATE_TEST_SUITE_P(RealFluids, RoundTrips, testing::ValuesIn(RealFluidSubjects()), NameOf);
INSTANTIATE_TEST_SUITE_P(Steam, RoundTrips,
                         testing::Values(RoundTripSubject{"Steam", 273.16L, 1300, 100000, 0.5L}), NameOf);

}  // namespace
}  // namespace zor
