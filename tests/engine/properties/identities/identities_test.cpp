// The thermodynamic identities that every family must obey, checked through the public property calls over
// every substance of the five families. The states are shares of each fluid's range
// (identity_states.csv); how closely each family holds each identity, and the few places where a family has
// no such identity, are data (identity_tolerances.csv, identity_exceptions.csv), so that a family that
// drifts from the others shows here.

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/properties/correlations/ideal_gas/species.h"
#include "engine/properties/framework/plot_support.h"
#include "tests/engine/properties/realfluids/fluid_tests.h"
#include "tests/engine/properties/round_trip.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

enum class Identity { HEqualsUPlusPv, CpIsDhDt, CvIsDuDt, TdsIsDuPlusPdv, SoundSpeed, RoundTrip };

constexpr std::pair<Identity, std::string_view> kIdentityNames[] = {
    {Identity::HEqualsUPlusPv, "h_u_pv"},
    {Identity::CpIsDhDt, "cp"},
    {Identity::CvIsDuDt, "cv"},
    {Identity::TdsIsDuPlusPdv, "t_ds"},
    {Identity::SoundSpeed, "sound_speed"},
    {Identity::RoundTrip, "round_trip"},
};

std::string_view NameOf(Identity identity) {
  for (const auto& [each, name] : kIdentityNames) {
    if (each == identity) return name;
  }
  return {};
}

// A substance, the range its states are spread over (K and kPa), and for moist air the humidity ratio that
// every call holds fixed.
struct Subject {
  std::string Family;
  std::string Name;
  Real TLow;
  Real THigh;
  Real PLow;
  Real PHigh;
  std::optional<StateInput> Fixed;
};

struct StateShare {
  Real T;
  Real P;
};

struct Case {
  Subject Of;
  StateShare Share;
};

void PrintTo(const Case& c, std::ostream* stream) {
  *stream << c.Of.Name << " at " << static_cast<double>(c.Share.T) << "," << static_cast<double>(c.Share.P);
}

std::vector<Subject> AllSubjects() {
  std::vector<Subject> subjects;
  for (const RoundTripSubject& fluid : RealFluidSubjects())
    subjects.push_back({"real_fluid", fluid.Name, fluid.TLow, fluid.THigh, 10, fluid.PHigh});
  subjects.push_back({"steam", "Steam", 280, 1000, 1, 50000});
  for (const RoundTripSubject& fluid : MartinHouSubjects()) {
    subjects.push_back({"martin_hou", fluid.Name, fluid.TLow, fluid.THigh, 10, fluid.PHigh});
  }
  for (const SpeciesRec& gas : BuiltInSpecies()) {
    subjects.push_back({"ideal_gas", std::string(gas.Constants.Name), gas.Constants.PlotTMin,
                        gas.Constants.PlotTMax, 10, 10000});
  }
  subjects.push_back({"ideal_gas", "Air", 200, 2000, 10, 10000});
  subjects.push_back({"moist_air", "AirH2O", 260, 340, 60, 200, StateInput{PropertyKind::HumRat, 0.005L}});
  return subjects;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  const auto rows = ReadFigures("identity_states.csv", "identities");
  for (const Subject& subject : AllSubjects()) {
    for (const auto& row : rows) cases.push_back({subject, {std::stold(row.at(0)), std::stold(row.at(1))}});
  }
  return cases;
}

// By family, the largest share of each identity's scale that it may miss by.
std::map<std::pair<std::string, Identity>, Real> Tolerances() {
  std::map<std::pair<std::string, Identity>, Real> tolerances;
  for (const auto& row : ReadFigures("identity_tolerances.csv", "identities")) {
    for (size_t i = 0; i < std::size(kIdentityNames); ++i)
      tolerances[{row.at(0), kIdentityNames[i].first}] = std::stold(row.at(i + 1));
  }
  return tolerances;
}

// A subject's name or family, and the identities it lacks, with why.
std::map<std::pair<std::string, std::string>, std::string> Exceptions() {
  std::map<std::pair<std::string, std::string>, std::string> exceptions;
  for (const auto& row : ReadFigures("identity_exceptions.csv", "identities"))
    exceptions[{row.at(0), row.at(1)}] = row.at(2);
  return exceptions;
}

class Identities : public EngineTest, public testing::WithParamInterface<Case> {
 protected:
  Identities() {
    g_settings.Units.TempScale = TemperatureScale::Absolute;
    const Subject& subject = GetParam().Of;
    fluid_ = AllocateFluid(FindSubstance(subject.Name).value());
    t_ = Linear(subject.TLow, subject.THigh, GetParam().Share.T, 1);
    p_ = Geometric(subject.PLow, subject.PHigh, GetParam().Share.P, 1);
  }

  bool Holds(Identity identity) const {
    const Subject& subject = GetParam().Of;
    const auto exceptions = Exceptions();
    for (const std::string& who : {subject.Name, subject.Family}) {
      if (exceptions.contains({who, std::string(NameOf(identity))})) return false;
    }
    return true;
  }
  Real Tolerance(Identity identity) const { return Tolerances().at({GetParam().Of.Family, identity}); }

  // The property function at a state given by two properties, in SI units on a mass basis.
  std::optional<Real> Get(std::string_view function, StateInput first, StateInput second = {}) {
    std::vector<StateInput> given = {first};
    if (second.Kind != PropertyKind::None && !FixedByFirst(function, first)) given.push_back(second);
    if (GetParam().Of.Fixed) given.push_back(*GetParam().Of.Fixed);
    ClearError();
    const BuiltInFunctionRec& entry = *FindPropertyFunction(function);
    fluid_->PropToken = entry.Token;
    const Real value = CallPropertyFunction(*fluid_, entry.SubCode, SetInputs(*fluid_, given));
    if (Failed()) return std::nullopt;
    return value;
  }
  std::optional<Real> AtTP(std::string_view function, Real t, Real p) {
    return Get(function, AtT(t), AtP(p));
  }

  // An ideal gas's energies, heat capacities and sound speed, and its temperature from an energy, are
  // functions of one input, and it refuses a second.
  bool FixedByFirst(std::string_view function, StateInput first) const {
    if (GetParam().Of.Family != "ideal_gas") return false;
    if (function == "Temperature") return first.Kind == kH || first.Kind == kU;
    return first.Kind == kT && (function == "Enthalpy" || function == "IntEnergy" || function == "Cp" ||
                                function == "Cv" || function == "SoundSpeed");
  }

  // Whether T and P give one phase there and a step away on either side, so that a difference means a slope.
  bool SinglePhaseAround(Real t, Real dt) {
    return SamePhase({{AtT(t), AtP(p_)}, {AtT(t - dt), AtP(p_)}, {AtT(t + dt), AtP(p_)}});
  }
  // Whether these states are all liquid or all vapour.
  bool SamePhase(std::initializer_list<std::pair<StateInput, StateInput>> states) {
    if (GetParam().Of.Family == "ideal_gas" || GetParam().Of.Family == "moist_air") return true;
    std::optional<Real> first;
    for (const auto& [one, other] : states) {
      const auto x = Get("Quality", one, other);
      if (!x || std::abs(*x) < 1 || (first && *x != *first)) return false;
      first = x;
    }
    return true;
  }

  std::shared_ptr<TFluid> fluid_;
  Real t_ = 0;
  Real p_ = 0;
};

std::string Where(Real t, Real p) { return fmt::format("at T={:.6g} K, P={:.6g} kPa", t, p); }

TEST_P(Identities, HoldThroughThePropertyCalls) {
  const Real t = t_;
  const Real p = p_;
  const Real dt = 5e-4L * t;
  const auto h = AtTP("Enthalpy", t, p);
  ASSERT_TRUE(h) << PendingErrorText() << " " << Where(t, p);
  const auto u = AtTP("IntEnergy", t, p);
  const auto v = AtTP("Volume", t, p);
  const auto s = AtTP("Entropy", t, p);
  ASSERT_TRUE(u && v && s) << PendingErrorText() << " " << Where(t, p);
  SCOPED_TRACE(GetParam().Of.Name + " " + Where(t, p));

  if (Holds(Identity::HEqualsUPlusPv)) {
    EXPECT_NEAR(*h, *u + p * *v, Tolerance(Identity::HEqualsUPlusPv) * (std::abs(*u) + p * *v + 1));
  }
  if (Holds(Identity::RoundTrip)) {
    const auto back = Get("Temperature", AtH(*h), AtP(p));
    ASSERT_TRUE(back) << PendingErrorText();
    EXPECT_NEAR(*back, t, Tolerance(Identity::RoundTrip) * t);
  }
  if (!SinglePhaseAround(t, dt)) return;  // the differences would cross the dome

  const auto hotter = [&](std::string_view function) { return AtTP(function, t + dt, p); };
  const auto colder = [&](std::string_view function) { return AtTP(function, t - dt, p); };
  if (Holds(Identity::CpIsDhDt)) {
    const auto cp = AtTP("Cp", t, p);
    const auto h_hot = hotter("Enthalpy");
    const auto h_cold = colder("Enthalpy");
    ASSERT_TRUE(cp && h_hot && h_cold) << PendingErrorText();
    EXPECT_NEAR(*cp, (*h_hot - *h_cold) / (2 * dt), Tolerance(Identity::CpIsDhDt) * *cp);
  }
  if (Holds(Identity::TdsIsDuPlusPdv)) {
    const auto s_hot = hotter("Entropy");
    const auto s_cold = colder("Entropy");
    const auto u_hot = hotter("IntEnergy");
    const auto u_cold = colder("IntEnergy");
    const auto v_hot = hotter("Volume");
    const auto v_cold = colder("Volume");
    ASSERT_TRUE(s_hot && s_cold && u_hot && u_cold && v_hot && v_cold) << PendingErrorText();
    const Real du = *u_hot - *u_cold;
    const Real work = p * (*v_hot - *v_cold);
    EXPECT_NEAR(t * (*s_hot - *s_cold), du + work,
                Tolerance(Identity::TdsIsDuPlusPdv) * (std::abs(du) + std::abs(work)));
  }
  // A step along the isochore or the isentrope of a liquid near its dome may well leave the liquid.
  if (Holds(Identity::CvIsDuDt) &&
      SamePhase({{AtT(t), AtV(*v)}, {AtT(t - dt), AtV(*v)}, {AtT(t + dt), AtV(*v)}})) {
    const auto cv = AtTP("Cv", t, p);
    const auto u_hot = Get("IntEnergy", AtT(t + dt), AtV(*v));
    const auto u_cold = Get("IntEnergy", AtT(t - dt), AtV(*v));
    ASSERT_TRUE(cv && u_hot && u_cold) << PendingErrorText();
    EXPECT_NEAR(*cv, (*u_hot - *u_cold) / (2 * dt), Tolerance(Identity::CvIsDuDt) * *cv);
  }
  const Real dv = 1e-6L * *v;
  if (Holds(Identity::SoundSpeed) && SamePhase({{AtS(*s), AtV(*v - dv)}, {AtS(*s), AtV(*v + dv)}})) {
    // c^2 = -v^2 (dP/dv) at constant entropy; P in kPa.
    const auto c = AtTP("SoundSpeed", t, p);
    const auto p_thin = Get("Pressure", AtS(*s), AtV(*v + dv));
    const auto p_dense = Get("Pressure", AtS(*s), AtV(*v - dv));
    ASSERT_TRUE(c && p_thin && p_dense) << PendingErrorText();
    const Real slope = (*p_thin - *p_dense) / (2 * dv);
    EXPECT_NEAR(*c, std::sqrt(-1000 * *v * *v * slope), Tolerance(Identity::SoundSpeed) * *c);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySubstance, Identities, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.Of.Family + "_" + info.param.Of.Name + "_" +
                                              std::to_string(info.index);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

using IdentitySuite = EngineTest;

// Every substance of every family takes part: the counts are printed, and a family that lost its members
// would show.
TEST_F(IdentitySuite, CoversEveryFamily) {
  std::map<std::string, std::set<std::string>> members;
  for (const Subject& subject : AllSubjects()) members[subject.Family].insert(subject.Name);
  const size_t states = ReadFigures("identity_states.csv", "identities").size();
  for (const auto& [family, names] : members) {
    std::cout << fmt::format("{}: {} substances x {} states\n", family, names.size(), states);
  }
  EXPECT_EQ(members.size(), 5U);
  EXPECT_EQ(members["real_fluid"].size(), AllRealFluidModels().size());
  EXPECT_EQ(members["martin_hou"].size(), PureRefrigerants().size() + RefrigerantBlends().size());
  EXPECT_EQ(members["ideal_gas"].size(), BuiltInSpecies().size() + 1);
  EXPECT_GT(states, 5U);
}

using TwoPhaseRows = EngineTest;

// The table says which properties a mixture of liquid and vapour lacks; every family with a dome refuses them
// there, and gives the others.
TEST_F(TwoPhaseRows, AreRefusedInTheDomeByEveryFamilyThatHasOne) {
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  for (const char* fluid : {"R134a", "Steam", "R12"}) {
    for (const PropertyRow& row : PropertyTable()) {
      if (row.Function.Token != Token::StateProperty || row.Function.ArgCount != 2 ||
          row.Function.SubCode == static_cast<int>(StatePropertyCode::Phase))
        continue;
      Call(row.Function.Name, fluid, {AtT(280), AtX(0.5L)});
      if (!row.InTwoPhase) {
        EXPECT_TRUE(Failed()) << row.Function.Name << " of a mixture of " << fluid;
      }
    }
    Call("Enthalpy", fluid, {AtT(280), AtX(0.5L)});
    EXPECT_FALSE(Failed()) << PendingErrorText();
  }
}

}  // namespace
}  // namespace zor
