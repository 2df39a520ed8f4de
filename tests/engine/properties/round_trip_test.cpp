/*
 * Takes states from a grid over each fluid's range, feeds pairs of their properties back through
 * the property functions, and judges whether the same state returns. A second test compares three
 * pairs in SI with the same pairs in molar and English units, and a third tries single states that
 * are hard to recover. The property functions read the global unit settings, so these must match
 * the numbers passed at each call.
 */
#include "tests/engine/properties/round_trip.h"

#include <fmt/format.h>

#include "engine/platform/text.h"
#include "tests/support/engine_test.h"

namespace zor {

// GoogleTest finds this by argument-dependent lookup in zor, which does not search the unnamed
// namespace below, so it has to stay outside that.
void PrintTo(const RoundTripSubject& subject, std::ostream* stream) { *stream << subject.Name; }

namespace {

class RoundTrips : public EngineTest, public testing::WithParamInterface<RoundTripSubject> {
 protected:
  RoundTrips() {
    // The subjects' temperatures and the grid built from them are in kelvin.
    g_settings.Units.TempScale = TemperatureScale::Absolute;
    fluid_ = AllocateFluid(FindSubstance(GetParam().Name).value());
  }

  // A grid size of 3 gives 28 points: 8 at each of three temperatures below the critical one, and
  // 4 at a single one above. A point that fails is reported and left out, and the rest are still
  // tried.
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
  // Pairs are listed in the order of PropertyKind, so P comes second only beside T, and T always
  // precedes x.
  return pair.First == kP || pair.Second == kP || (pair.First == kT && pair.Second == kX);
}

// A Martin-Hou refrigerant's liquid is an estimate, and so is a blend's mixture.
bool IsHeldTo(const RoundTripSubject& subject, InputPair pair, const FluidState& state) {
  // Only subjects with a LiquidSpread are excused, and only from pairs without T or P: a subcooled
  // liquid is still tried from P and h, but not from h and s.
  const bool estimated = subject.LiquidSpread && (state.x < 0 || (state.IsSaturated() && subject.Glide > 0));
  return !estimated || pair.First == kT || pair.First == kP;
}

TEST_P(RoundTrips, EveryPairLeadsBackOrGivesAMessage) {
  int tried = 0;
  int messages = 0;
  for (const FluidState& state : States(3)) {
    for (const InputPair pair : AllInputPairs()) {
      if (!CanFix(pair, state) || !IsHeldTo(GetParam(), pair, state)) continue;
      const auto [outcome, reached] = TryRoundTrip(*fluid_, state, pair);
      SCOPED_TRACE(pair.Name() + " of " + Describe(state) + " gives " + Describe(reached));
      ++tried;
      if (outcome == RoundTrip::Message) {
        EXPECT_FALSE(MustComeBack(pair)) << PendingErrorText();
        ++messages;
        continue;
      }
      const std::optional<Real> liquid_spread = GetParam().LiquidSpread;
      // The outcome is not judged here, only how far the state has moved. With T fixed, the
      // liquid's h, u, s or v may also fit a mixture, whose volume is then not compared.
      if (liquid_spread && state.x < 0) {
        EXPECT_NEAR(reached.T, state.T, *liquid_spread);
        const bool fits_a_mixture = pair.First == kT && pair.Second != kP && reached.IsSaturated();
        EXPECT_TRUE(fits_a_mixture || IsClose(reached.v, state.v, 0.1L));
        continue;
      }
      // The English conversion factors have few digits, and a blend's u and P are not of the same pressure.
      const Real work = reached.P * reached.v;
      // In kPa and m3/kg, P v is in kJ/kg like h and u. For a Martin-Hou fluid without glide, 1000
      // kPa and 0.05 m3/kg make 50, and so a tolerance of 0.05.
      EXPECT_NEAR(reached.h, reached.u + work,
                  !liquid_spread         ? 1e-6
                  : GetParam().Glide > 0 ? 3
                                         : 1e-3 * work);
      // With a glide, a mixture may return at another temperature, for steam by less than 0.5 K.
      // Elsewhere a twin will do, unless the pair is one that must come back.
      if (GetParam().Glide > 0 && state.IsSaturated()) {
        EXPECT_TRUE(outcome == RoundTrip::Twin || std::abs(reached.T - state.T) < GetParam().Glide);
      } else {
        EXPECT_TRUE(outcome == RoundTrip::Back || (outcome == RoundTrip::Twin && !MustComeBack(pair)));
      }
    }
  }
  // Integer division: 452 tries allow 4 messages, and fewer than 100 allow none.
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
      // The loop below leaves another unit system set, while state is in SI. The reference is what
      // this same pair gives in SI, not state itself, so a glide or a twin does not pass for an
      // error of units.
      g_settings.Units = si;
      const auto expected =
          StateFrom(*fluid_, {pair.First, state[pair.First]}, {pair.Second, state[pair.Second]});
      ASSERT_TRUE(expected);
      for (const UnitSystemRec& units : kSystems) {
        g_settings.Units = units;
        const auto convert = [&](PropertyKind kind, const FluidState& of) {
          // Both conversions read the global units, which are therefore switched to SI and back.
          // Going through English units repeats the rounding of the short factors such a fluid
          // works with.
          if (GetParam().LiquidSpread) {
            g_settings.Units = si;
            const Real english = ConvertUserToEnglish(kind, of[kind], molar_mass);
            g_settings.Units = units;
            return ConvertEnglishToUser(kind, english, molar_mass);
          }
          // Kinds from kH to kV are h, u, s and v, the ones given per mass; this relies on the
          // order of PropertyKind.
          return FromSI(units, kind, of[kind]) *
                 (units.MolarBasis && kind >= kH && kind <= kV ? molar_mass : 1);
        };
        const auto reached = StateFrom(*fluid_, {pair.First, convert(pair.First, state)},
                                       {pair.Second, convert(pair.Second, state)});
        ASSERT_TRUE(reached) << PendingErrorText();
        // StateFrom returns the two given properties untouched, so the other five are the real
        // comparison.
        for (const PropertyKind kind : {kT, kP, kH, kU, kS, kV, kX}) {
          EXPECT_TRUE(IsClose((*reached)[kind], convert(kind, *expected), 1e-6L, 1e-7L))
              << InputPair::Letter(kind) << " from " << pair.Name() << " in " << GetUnitSystemText() << " at "
              << Describe(state);
        }
      }
    }
  }
}

using AwkwardStates = EngineTest;

// Where the ancillaries and the equation disagree, a pair also fits a state that does not exist.
TEST_F(AwkwardStates, LeadBackOrToATrueTwin) {
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  const struct {
    const char* Fluid;
    Real T;
    StateInput Other;
    InputPair Pair;
  } kCases[] = {
      {"Helium", 5.15785875L, AtX(0.25L), {kH, kS}},       {"Deuterium", 38.11075L, AtX(0.45L), {kH, kS}},
      {"Deuterium", 29.85775L, AtP(58.427955L), {kT, kU}}, {"CarbonMonoxide", 132.0775L, AtX(0), {kH, kV}},
      {"Methanol", 509.46275L, AtX(0.75L), {kH, kS}},
  };
  for (const auto& test : kCases) {
    const std::shared_ptr<TFluid> fluid = AllocateFluid(FindSubstance(test.Fluid).value());
    const FluidState state = StateFrom(*fluid, AtT(test.T), test.Other).value();
    const auto [outcome, reached] = TryRoundTrip(*fluid, state, test.Pair);
    // A message fails here too, unlike in the grid test.
    EXPECT_TRUE(outcome == RoundTrip::Back || outcome == RoundTrip::Twin)
        << test.Fluid << " gives " << Describe(reached);
  }
}

// GoogleTest allows only letters, digits and underscores in these names, so n-Butane becomes
// nButane.
std::string NameOf(const testing::TestParamInfo<RoundTripSubject>& info) {
  return RemoveAll(info.param.Name, '-');
}

INSTANTIATE_TEST_SUITE_P(RealFluids, RoundTrips, testing::ValuesIn(RealFluidSubjects()), NameOf);
INSTANTIATE_TEST_SUITE_P(MartinHou, RoundTrips, testing::ValuesIn(MartinHouSubjects()), NameOf);
// Steam has no LiquidSpread, so its liquid is held to the strict rules; the 0.5 is its glide.
INSTANTIATE_TEST_SUITE_P(Steam, RoundTrips,
                         testing::Values(RoundTripSubject{"Steam", 273.16L, 1300, 100000, 0.5L}), NameOf);

}  // namespace
}  // namespace zor
