// The lines of water's property diagrams, and the values that the dialog offers for them.

#include "engine/core/notify.h"
#include "engine/properties/correlations/steam/steam.h"
#include "engine/properties/correlations/steam/steam_state.h"
#include "engine/properties/framework/plot_server.h"
#include "engine/properties/framework/root_search.h"

namespace zor {
namespace {

// With water's well-known 273.16 K and about 647.1 K, kTTop comes to about 946 K and
// kTBelowCritical to about 628 K.
constexpr Real kTLow = kSteamTriplePoint;
constexpr Real kTc = kSteamCriticalT;
constexpr Real kTTop = kTc + 0.8L * (kTc - kTLow);
constexpr Real kTBelowCritical = kTc - 0.05L * (kTc - kTLow);
constexpr Real kPLow = 0.62L;
constexpr Real kPc = kSteamCriticalP;
constexpr Real kPTop = 81500;
// Only T, h and s are filled in, so this state serves just the diagrams with entropy on the X
// axis, as the tip of their dome.
constexpr FluidState kCriticalPoint = {.T = kTc, .h = 2100, .s = 4.4298L};

// Serves one request. It works in internal units; values change units as they enter and leave the request.
class SteamPlot final : public SolvedPlotLines {
 public:
  SteamPlot(bool ice, PropertyDiagram diagram, PlotRequest& request)
      : SolvedPlotLines(diagram, request), ice_(ice) {}

 private:
  std::optional<FluidState> Solve(StateInput first, StateInput second) const override;
  Real ToUser(PropertyKind kind, Real value) const override { return SteamToUser(kind, value); }
  StateInput LineFromUser(PropertyKind kind, Real value) const override {
    return {kind, SteamFromUser(kind, value)};
  }

  template <typename Value>
  void Offer(PropertyKind kind, int count, const Value& value) {
    request_.LineCount = count;
    for (int i = 0; i < count; ++i) request_.LineValues[i] = SteamToUser(kind, value(i));
  }
  void OfferIsobars() override;
  void OfferIsotherms() override;
  void OfferIsochores() override;
  void OfferIsentropes() override;

  // The saturation line, upwards, on the diagrams without an entropy axis.
  std::vector<StateInput> DomeFlank() const;
  void TraceSaturatedLiquid() override;
  void TraceSaturatedVapor() override;
  void TraceIsobar(StateInput p) override;
  void TraceIsotherm(StateInput t) override;
  void TraceSupercriticalIsotherm(StateInput t);
  void TraceQualityLine(StateInput x) override;
  void TraceIsochore(StateInput v) override;
  void TraceIsentrope(StateInput s) override;

  const bool ice_;
};

std::optional<FluidState> SteamPlot::Solve(StateInput first, StateInput second) const {
  // The cancellation is looked for first, since clearing would wipe it out. An error left by an
  // earlier point has to go, because the searches behind SteamState give up once Failed() is true.
  CheckUserInterrupt();
  if (FailedWith(Msg::Cancelled)) return {};
  ClearError();
  return SteamState(first, second, ice_);
}

// Except on the h-s diagram, the request says how far down from the critical point each is to cross the dome.
void SteamPlot::OfferIsotherms() {
  const auto shares = request_.LineValues;
  Offer(PropertyKind::Temperature, 4,
        [&](int i) { return SatTemperature(Geometric(kPc, kPLow, shares[i], 1)).value_or(kTc); });
}

void SteamPlot::OfferIsobars() {
  const auto shares = request_.LineValues;
  if (diagram_ == PropertyDiagram::hs) {
    Offer(PropertyKind::Pressure, 4, [](int i) { return Geometric(0.9L * kPc, 1, i, 3); });
  } else {
    Offer(PropertyKind::Pressure, 4, [&](int i) { return SatPressure(Linear(kTc, kTLow, shares[i], 1)); });
  }
}

void SteamPlot::OfferIsochores() {
  // The six volumes span the dome at kTLow, both edges included. value() throws on an empty
  // result, so the correlation has to cover kTLow.
  const Saturation dome = SatStateFromT(kTLow).value();
  Offer(PropertyKind::Volume, 6, [&](int i) { return Geometric(dome.Liquid.v, dome.Vapor.v, i, 5); });
}

// In equal steps that are round in the user's unit.
void SteamPlot::OfferIsentropes() {
  constexpr PropertyKind kEntropy = PropertyKind::Entropy;
  // Step 0 is the critical pressure and step 6 is kPLow. Saturated vapour gains entropy as its
  // pressure falls, so step 5.5 gives the highest value and 0.5 the lowest.
  const auto vapor_entropy = [&](Real step) {
    return ValueOf(kEntropy, AtP(Geometric(kPc, kPLow, step, 6)), AtX(1));
  };
  const auto round = [](Real value) { return std::nearbyint(10 * value) / 10; };

  const bool ph = diagram_ == PropertyDiagram::Ph;
  const Real highest = ph ? vapor_entropy(5.5L) : diagram_ == PropertyDiagram::Tv ? 6.5L : 9.5L;
  const Real first = round(SteamToUser(kEntropy, ph ? vapor_entropy(0.5L) : 5));
  request_.LineCount = ph ? 6 : 4;
  // `first` is already in the user's unit, so Offer, which converts, is not used here. Where that
  // unit equals the internal one, the T-v diagram gets (6.5 - 5) / 4 = 0.375, rounded to 0.4:
  // lines at 5, 5.4, 5.8 and 6.2.
  const Real step = round((SteamToUser(kEntropy, highest) - first) / request_.LineCount);
  for (int i = 0; i < request_.LineCount; ++i) request_.LineValues[i] = first + i * step;
}

// The last points close in on the critical point, where the dome is flat.
std::vector<StateInput> SteamPlot::DomeFlank() const {
  std::vector<StateInput> flank;
  if (HasPressureAxis()) {
    // This loop stops one step short of kPc, and the next adds kPc less 5400, 2400, 600 and 0.
    // None may exceed kPc, which SaturatedState would refuse.
    for (int i = 0; i < 20; ++i) flank.push_back(AtP(Geometric(kPLow, kPc, i, 20)));
    for (int i = 3; i >= 0; --i) flank.push_back(AtP(kPc - 600 * i * i));
  } else {
    for (int i = 0; i < 10; ++i) flank.push_back(AtT(Linear(kTLow, kTc, i, 10)));
    for (int i = 2; i >= 0; --i) flank.push_back(AtT(kTc - 3 * i * i));
  }
  return flank;
}

void SteamPlot::TraceSaturatedLiquid() {
  if (axes_.X != PropertyKind::Entropy) {
    for (const StateInput where : DomeFlank()) AddPoint(where, AtX(0));
    return;
  }
  for (int i = 0; i < 14; ++i) AddPoint(AtT(Linear(kTLow, kTc, i, 14)), AtX(0));
  // Near the tip the temperature hardly changes while the entropy runs on, so these points step in
  // entropy: 3.9798, 4.1298 and 4.2798, before the tip at 4.4298.
  for (int i = 3; i > 0; --i) AddPoint(AtS(kCriticalPoint.s - 0.15L * i), AtX(0));
  AddPoint(kCriticalPoint);
}

void SteamPlot::TraceSaturatedVapor() {
  if (axes_.X != PropertyKind::Entropy) {
    const std::vector<StateInput> flank = DomeFlank();
    for (auto where = flank.rbegin(); where != flank.rend(); ++where) AddPoint(*where, AtX(1));
    return;
  }
  AddPoint(kCriticalPoint);
  for (int i = 1; i <= 3; ++i) AddPoint(AtS(kCriticalPoint.s + 0.2L * i), AtX(1));
  for (int i = 9; i >= 0; --i) AddPoint(AtT(Linear(kTLow, kTc, i, 10)), AtX(1));
}

void SteamPlot::TraceIsobar(StateInput p) {
  // Temperature stands still while an isobar crosses the dome, so the steps follow the X axis
  // instead.
  const PropertyKind stepped = axes_.X;
  const int points = stepped == PropertyKind::Volume ? 12 : 22;
  const Real hottest = ValueOf(stepped, AtT(kTTop), p);
  if (p.Value <= kPc && diagram_ != PropertyDiagram::hs) {
    AddPoint(p, AtX(0));
    AddPoint(p, AtX(1));
    const Real vapor = ValueOf(stepped, p, AtX(1));
    for (int i = 1; i <= points - 2; ++i) AddPoint({stepped, Linear(vapor, hottest, i, points - 2)}, p);
    return;
  }
  const Real coldest =
      p.Value <= kPc ? ValueOf(stepped, p, AtX(0.4L)) : ValueOf(stepped, AtT(kTBelowCritical), AtX(0));
  // The factor carries the last point slightly past `coldest`: with 22 points, i = 21 lies at
  // 21.021 of 21 steps.
  for (int i = 0; i < points; ++i) AddPoint({stepped, Linear(hottest, coldest, 1.001L * i, points - 1)}, p);
}

void SteamPlot::TraceIsotherm(StateInput t) {
  if (t.Value > kTc) return TraceSupercriticalIsotherm(t);
  const Real boiling = ValueOf(PropertyKind::Pressure, t, AtX(0));
  // The loop ends before `boiling`, since T with its own saturation pressure fixes no single state
  // and fails with StateOnSaturationLine. The two qualities supply the dome's edges, and for the
  // same reason the last loop replaces step 0 by step 0.3.
  for (int i = 0; i < 16; ++i) AddPoint(t, AtP(Geometric(kPTop, boiling, i, 16)));
  AddPoint(t, AtX(0));
  AddPoint(t, AtX(1));
  const int steps = diagram_ == PropertyDiagram::Pv ? 28 : 8;
  for (int i = 0; i <= steps; ++i) AddPoint(t, AtP(Geometric(boiling, kPLow, i == 0 ? 0.3L : i, steps)));
}

void SteamPlot::TraceSupercriticalIsotherm(StateInput t) {
  if (diagram_ == PropertyDiagram::Ph) {
    for (int i = 1; i <= 27; ++i) AddPoint(t, AtP(Geometric(32416, kPLow, i, 27)));
    return;
  }
  // Above the critical temperature, T and v give the state directly, without a search. The ends
  // are the volumes of saturated vapour just below kPc and at kPLow.
  const Real densest = ValueOf(PropertyKind::Volume, AtP(kPc - 10), AtX(1));
  const Real thinnest = ValueOf(PropertyKind::Volume, AtP(kPLow), AtX(1));
  for (int i = 0; i <= 46; ++i) AddPoint(t, AtV(Geometric(densest, thinnest, i, 46)));
}

void SteamPlot::TraceQualityLine(StateInput x) {
  // Each of the three ranges stops short of the critical point, where the lines of all qualities
  // meet.
  for (int i = 0; i <= 21; ++i) {
    if (diagram_ == PropertyDiagram::hs) {
      AddPoint(AtP(Geometric(0.9L * kPc, 1, i, 21)), x);
    } else if (HasPressureAxis()) {
      AddPoint(AtP(Geometric(Linear(kPLow, kPc, 0.9L, 1), kPLow, i, 21)), x);
    } else {
      AddPoint(AtT(Linear(kTBelowCritical, kTLow, i, 21)), x);
    }
  }
}

// With a point on the saturated-vapour line, where the isochore has its corner.
void SteamPlot::TraceIsochore(StateInput v) {
  // A volume below the critical one has no saturated-vapour state and so no corner: the first loop
  // is skipped and the second covers the range down from kTTop. Otherwise the first loop ends on
  // the corner at i = 11, and the second starts at i = 1 so as not to repeat it.
  const std::optional<FluidState> corner = Solve(v, AtX(1));
  for (int i = 0; corner && i <= 11; ++i) AddPoint(AtT(Linear(kTTop, corner->T, i, 11)), v);
  for (int i = 1; i <= 12; ++i) AddPoint(AtT(Linear(corner ? corner->T : kTTop, kTLow, i, 12)), v);
}

void SteamPlot::TraceIsentrope(StateInput s) {
  for (int i = 0; i <= 21; ++i)
    AddPoint(HasPressureAxis() ? AtP(Geometric(kPTop, kPLow, i, 21)) : AtT(Linear(920, 300, i, 21)), s);
}

// There is no T-h diagram, and the h-s diagram has no second family.
constexpr PlotCoverage kCoverage = {};

}  // namespace

void TSteam::PlotData(PlotRequest& request) {
  const PropertyUnitsScope user_units(true);
  if (request.Code == kCriticalDataCode) {
    request.LineCount = 4;
    request.LineValues = {18, TCrit(), PCrit(), ConvertSIToUser(PropertyKind::Volume, kSteamCriticalV)};
    return;
  }
  ServePlotRequest(request, kCoverage, [&](PropertyDiagram diagram) {
    return std::make_unique<SteamPlot>(ice_, diagram, request);
  });
}

}  // namespace zor
