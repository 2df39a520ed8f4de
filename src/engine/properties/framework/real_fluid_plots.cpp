// The lines of a real fluid's property diagrams, and the values that the dialog offers for them.

#include <algorithm>
#include <cmath>

#include "engine/core/notify.h"
#include "engine/properties/framework/plot_server.h"
#include "engine/properties/framework/real_fluid.h"
#include "engine/properties/framework/root_search.h"

namespace zor {
namespace {

constexpr int kDivisions = 30;
constexpr Real kJustBelow = 1e-6L;  // the critical point, in K or kPa
constexpr Real kUnsolvedValue = 999;

// Serves one request. It works in internal units; values change units as they enter and leave the request.
class PropertyPlot final : public SolvedPlotLines {
 public:
  // The initialiser of p_low_ reads t_low_, which works because members are initialised in
  // declaration order and t_low_ is declared first. Keep that order when adding or moving fields.
  PropertyPlot(const StateSolver& solver, int help_topic, PropertyDiagram diagram, PlotRequest& request)
      : SolvedPlotLines(diagram, request),
        solver_(solver),
        help_topic_(help_topic),
        tc_(solver.Constants().Tc),
        pc_(solver.Constants().Pc),
        t_low_(solver.Constants().PlotTLow),
        t_high_(solver.Constants().PlotTHigh),
        p_low_(solver.Model().BubblePressureAncillary(t_low_)) {}

  void TraceIsentropeByTemperature();

 private:
  // Step 0 is the lowest plot temperature and step kDivisions the critical one. Callers stop at
  // kDivisions - 1 and add their own points near the critical state; -1 is also used, for a step
  // below the range.
  Real PlotTemperatureAt(int i) const { return Linear(t_low_, tc_, i, kDivisions); }
  // Equal ratios rather than equal differences, so the points are evenly spread on a logarithmic
  // pressure axis.
  Real PlotPressureAt(int i) const { return Geometric(p_low_, pc_, i, kDivisions); }
  Real TopPressure() const { return std::min(10 * pc_, solver_.Constants().PUpper); }

  std::optional<FluidState> Solve(StateInput first, StateInput second) const override;
  Real ToUser(PropertyKind kind, Real value) const override { return solver_.ToUser(kind, value); }
  StateInput LineFromUser(PropertyKind kind, Real value) const override {
    return {kind, solver_.FromUser(kind, value)};
  }
  void SetLineValues(PropertyKind kind, const std::vector<Real>& values);
  void RoundLineValues();

  void OfferIsobars() override;
  void OfferIsotherms() override;
  void OfferIsochores() override;
  void OfferIsentropes() override;
  std::vector<Real> EntropiesForPhDiagram() const;

  // The saturation line from the lowest plot temperature to the critical point.
  std::vector<StateInput> DomeFlank() const;
  void TraceSaturatedLiquid() override;
  void TraceSaturatedVapor() override;
  void TraceIsobar(StateInput isobar) override;
  void TraceSubcriticalIsotherm(Real t);
  void TraceIsotherm(StateInput isotherm) override;
  void TraceQualityLine(StateInput quality) override;
  void TraceIsochore(StateInput isochore) override;
  void TraceIsentrope(StateInput isentrope) override;

  const StateSolver& solver_;
  const int help_topic_;
  const Real tc_;
  const Real pc_;
  const Real t_low_;
  const Real t_high_;
  const Real p_low_;
};

// Once the user has cancelled, a request for a state comes back empty without reaching the solver,
// so the tracing loops need no exit of their own and run out quickly.
std::optional<FluidState> PropertyPlot::Solve(StateInput first, StateInput second) const {
  CheckUserInterrupt();
  if (FailedWith(Msg::Cancelled)) return {};
  return solver_.Solve(first, second);
}

// Writes through the iterator and does not grow LineValues, so that must already have room; the
// longest list here has six values. A NaN is stored as 999 in any unit, without conversion.
void PropertyPlot::SetLineValues(PropertyKind kind, const std::vector<Real>& values) {
  request_.LineCount = static_cast<int>(values.size());
  std::transform(values.begin(), values.end(), request_.LineValues.begin(), [&](Real value) {
    return std::isnan(value) ? kUnsolvedValue : solver_.ToUser(kind, value);
  });
}

// Equal, round steps from the first value towards the last.
void PropertyPlot::RoundLineValues() {
  // Works on the values SetLineValues has already converted, so they come out round in the user's
  // units. Only the first and last are read; whatever lies between is overwritten.
  auto& values = request_.LineValues;
  const int count = request_.LineCount;
  Real scale = 1;
  Real step = 0;
  for (int decimals = 1; decimals <= 4 && step == 0; ++decimals) {
    scale *= 10;
    // Takes the fewest decimals, up to four, that give a step other than zero. A span of 0.12 over
    // 4 lines gives 0.03: one decimal rounds it to 0, two keep it. Dividing by count and not count
    // - 1 ends the series short of the last value: 1.2 to 2.9 becomes 1.2, 1.6, 2.0, 2.4.
    step = std::nearbyint(scale * (values[count - 1] - values[0]) / count) / scale;
  }
  // Its vapour line leans so far over that the usual isentropes would leave the diagram.
  if (diagram_ == PropertyDiagram::Ph && solver_.Row() == Substance::NNonane) {
    values[0] -= 0.2L;
    step /= 2;
  }
  values[0] = std::nearbyint(scale * values[0]) / scale;
  for (int i = 1; i < count; ++i) values[i] = values[i - 1] + step;
}

void PropertyPlot::OfferIsobars() {
  std::vector<Real> pressures;
  if (diagram_ == PropertyDiagram::hs) {
    // Six pressures in equal ratios, both ends included, from just under critical down to 5 kPa or
    // the lowest plot pressure, whichever is less.
    for (int i = 0; i < 6; ++i) pressures.push_back(Geometric(0.9L * pc_, std::min<Real>(5, p_low_), i, 5));
  } else {
    for (int i = 0; i < 4; ++i) {
      // Saturation pressures at the middles of four equal temperature bands. With a critical
      // temperature of 400 K and a lowest of 200 K, these are the pressures at 375, 325, 275 and
      // 225 K.
      pressures.push_back(solver_.Model().BubblePressureAncillary(Linear(tc_, t_low_, i + 0.5L, 4)));
    }
  }
  SetLineValues(PropertyKind::Pressure, pressures);
}

// The request says how far down the pressure axis each one is to cross the dome.
void PropertyPlot::OfferIsotherms() {
  std::vector<Real> temperatures;
  for (int i = 0; i < 4; ++i) {
    // LineValues holds shares on entry and temperatures on return, so the results are gathered in
    // a separate vector first. A share of 0 means the critical pressure and 1 the lowest; 0.5
    // between 4000 and 40 kPa gives 400 kPa.
    const Real p = Geometric(pc_, p_low_, request_.LineValues[i], 1);
    temperatures.push_back(solver_.Model().SatTemperatureAncillary(p, 0).value_or(kNotANumber));
  }
  SetLineValues(PropertyKind::Temperature, temperatures);
}

void PropertyPlot::OfferIsochores() {
  const Real liquid = ValueOf(PropertyKind::Volume, AtT(t_low_), AtX(0));
  const Real vapor = ValueOf(PropertyKind::Volume, AtT(t_low_), AtX(1));
  std::vector<Real> volumes = {Geometric(liquid, vapor, 1, 6)};
  // The series restarts from the first volume but counts from 2, which leaves a double gap after
  // it. For 0.001 and 1000 the first is 0.01, the second about 0.46 and the last 1000, the
  // saturated vapour at the lowest temperature.
  for (int i = 2; i <= 6; ++i) volumes.push_back(Geometric(volumes[0], vapor, i, 6));
  SetLineValues(PropertyKind::Volume, volumes);
}

void PropertyPlot::OfferIsentropes() {
  constexpr PropertyKind kEntropy = PropertyKind::Entropy;
  // Just the two ends are computed in the first two branches. The zeros between them are
  // placeholders that RoundLineValues replaces, so it has to follow SetLineValues.
  std::vector<Real> entropies(4);
  if (diagram_ == PropertyDiagram::Tv) {
    entropies.front() = ValueOf(kEntropy, AtX(0.9L), AtP(pc_ / 2));
    entropies.back() = ValueOf(kEntropy, AtT(tc_), AtP(pc_ / 2));
  } else if (diagram_ == PropertyDiagram::Pv) {
    entropies.front() = ValueOf(kEntropy, AtX(1), AtP(0.95L * pc_));
    const Real vapor = ValueOf(PropertyKind::Volume, AtX(1), AtP(p_low_));
    entropies.back() = ValueOf(kEntropy, AtV(1.4L * vapor), AtP(p_low_));
  } else {
    entropies = EntropiesForPhDiagram();
  }
  SetLineValues(kEntropy, entropies);
  RoundLineValues();
}

// Spans the vapour side of the dome between a tenth and nine tenths of the way down the
// logarithmic pressure axis. Where the saturated vapour has less enthalpy at the low pressure than
// at the high one, the last isentrope is moved out into the superheated region: 2600 and 2700 give
// 2780. Otherwise it starts on the vapour line itself.
std::vector<Real> PropertyPlot::EntropiesForPhDiagram() const {
  const StateInput highest = AtP(Geometric(pc_, p_low_, 0.5L, 5));
  const StateInput lowest = AtP(Geometric(pc_, p_low_, 4.5L, 5));
  const Real high_h = ValueOf(PropertyKind::Enthalpy, highest, AtX(1));
  const Real low_h = ValueOf(PropertyKind::Enthalpy, lowest, AtX(1));
  std::vector<Real> entropies(5);
  entropies.front() = ValueOf(PropertyKind::Entropy, highest, AtX(1));
  entropies.back() =
      ValueOf(PropertyKind::Entropy, lowest, low_h < high_h ? AtH(high_h + 0.8L * (high_h - low_h)) : AtX(1));
  return entropies;
}

// The last six points close in on the critical point, where the dome is flat.
std::vector<StateInput> PropertyPlot::DomeFlank() const {
  std::vector<StateInput> flank;
  flank.reserve(kDivisions + 6);
  for (int i = 0; i < kDivisions; ++i) {
    flank.push_back(HasPressureAxis() ? AtP(PlotPressureAt(i)) : AtT(PlotTemperatureAt(i)));
  }
  const StateInput last = flank.back();
  const Real critical = HasPressureAxis() ? pc_ : tc_;
  const Real divisor = HasPressureAxis() ? 25 : 36;
  for (int i = 5; i >= 0; --i) {
    // The distance to the critical point shrinks with the square of i. On a temperature axis the
    // shares of the remaining gap are 25/36, 16/36, 9/36, 4/36, 1/36 and 0, less the small offset.
    // With 25 as the divisor the first of the six nearly repeats the last even step.
    flank.push_back({last.Kind, critical - kJustBelow - (critical - last.Value) * i * i / divisor});
  }
  return flank;
}

void PropertyPlot::TraceSaturatedLiquid() {
  if (axes_.X != PropertyKind::Entropy) {
    for (const StateInput where : DomeFlank()) AddPoint(where, AtX(0));
    return;
  }
  Real t = 0;
  for (int i = 0; i < kDivisions; ++i) {
    // The h-s line begins one step above the halfway temperature and stops at 30/35 of the way to
    // critical. Between 200 and 400 K that is about 302.9 to 385.7 K, against 200 to 393.3 K on
    // the other entropy diagrams.
    t = diagram_ == PropertyDiagram::hs ? Linear((t_low_ + tc_) / 2, tc_, i + 1, 35) : PlotTemperatureAt(i);
    AddPoint(AtT(t), AtX(0));
  }
  // Shares of the gap left after the loop, which is why t is declared outside it. From 393.3 K
  // towards 400 K they give about 396.7, 398.3, 399.3 and 399.9 K.
  for (const Real share : {0.5L, 0.75L, 0.9L, 0.98L}) AddPoint(AtT(Linear(t, tc_, share, 1)), AtX(0));
  AddPoint(AtT(tc_ - kJustBelow), AtX(0));
}

// It begins at the liquid line's last point, so that the two halves of the dome meet. On a T-s diagram it
// ends at the liquid line's first temperature, so that the dome's feet stand level; the h-s dome's liquid
// side starts halfway up, and its vapour side runs a step below the range, as Mollier charts draw it.
void PropertyPlot::TraceSaturatedVapor() {
  if (axes_.X != PropertyKind::Entropy) {
    const std::vector<StateInput> flank = DomeFlank();
    for (auto where = flank.rbegin(); where != flank.rend(); ++where) {
      AddPoint(*where, AtX(where == flank.rbegin() ? 0 : 1));
    }
    return;
  }
  AddPoint(AtT(tc_ - kJustBelow), AtX(0));
  for (const Real share : {0.998L, 0.99L}) AddPoint(AtT(Linear(t_low_, tc_, share, 1)), AtX(1));
  const int lowest = diagram_ == PropertyDiagram::hs ? -1 : 0;
  for (int i = kDivisions - 1; i >= lowest; --i) AddPoint(AtT(PlotTemperatureAt(i)), AtX(1));
}

void PropertyPlot::TraceIsobar(StateInput isobar) {
  const Real p = isobar.Value;
  // Temperature cannot be the stepped property, because inside the dome it stays fixed, or nearly
  // so, along an isobar and does not tell the states apart. Volume or entropy keeps changing
  // there.
  const PropertyKind stepped = diagram_ == PropertyDiagram::Tv ? PropertyKind::Volume : PropertyKind::Entropy;
  const Real hottest = ValueOf(stepped, AtT(t_high_), AtP(p));
  if (p <= pc_ && diagram_ != PropertyDiagram::hs) {
    AddPoint(AtP(p), AtX(0));
    AddPoint(AtP(p), AtX(1));
    const Real vapor = ValueOf(stepped, AtP(p), AtX(1));
    // Starts at 1 because step 0 would repeat the saturated vapour point. The stretch across the
    // dome needs no points between its two ends.
    for (int i = 1; i <= 28; ++i) AddPoint({stepped, Linear(vapor, hottest, i, 28)}, AtP(p));
    return;
  }

  Real coldest = 0;
  if (p <= pc_) {
    coldest = ValueOf(stepped, AtP(p), AtX(0.4L));
    if (Failed()) return;
  } else {
    Real t = Linear(stepped == PropertyKind::Volume ? tc_ : t_high_, t_low_, 0.05L, 1);
    // The cold end is taken from a saturated liquid, which does not exist above the critical
    // temperature. With 200, 400 and 600 K as lowest, critical and highest, the entropy case first
    // gives 580 K and is brought back to 330 K; the volume case gives 390 K and stays.
    if (t > tc_) t = Linear(tc_, t_low_, 0.35L, 1);
    coldest = ValueOf(stepped, AtT(t), AtX(0));
  }
  // Runs from hot to cold, the reverse of the branch above. The factor 1.001 carries the last
  // point slightly past the cold end.
  for (int i = 0; i <= 29; ++i) AddPoint({stepped, Linear(hottest, coldest, 1.001L * i, 29)}, AtP(p));
}

void PropertyPlot::TraceSubcriticalIsotherm(Real t) {
  // Bubble and dew pressures are asked for separately because a blend can have different values
  // for them at one temperature.
  const Real bubble_p = ValueOf(PropertyKind::Pressure, AtT(t), AtX(0));
  const Real dew_p = ValueOf(PropertyKind::Pressure, AtT(t), AtX(1));
  for (int i = 0; i < 16; ++i) AddPoint(AtT(t), AtP(Geometric(TopPressure(), bubble_p, i, 16)));
  const int liquid_points = static_cast<int>(request_.Xs.size());
  AddPoint(AtT(t), AtX(0));
  AddPoint(AtT(t), AtX(1));

  // Makes up for liquid points that were not stored: with n of them the line has n + 2 + (44 - n)
  // = 46 points if the rest solve. On a P-v diagram a full line has 16 + 2 + 58 = 76, as many as
  // an isotherm above critical.
  const int steps = diagram_ == PropertyDiagram::Pv ? 57 : 43 - liquid_points;
  // Exactly at the dew pressure, temperature and pressure do not fix the state, so the first
  // vapour point lies 0.3 of a step below it.
  for (int i = 0; i <= steps; ++i) AddPoint(AtT(t), AtP(Geometric(dew_p, p_low_, i == 0 ? 0.3L : i, steps)));
}

void PropertyPlot::TraceIsotherm(StateInput isotherm) {
  const Real t = isotherm.Value;
  if (diagram_ == PropertyDiagram::Ph) solver_.CheckTemperature(t, help_topic_);
  if (t <= tc_) return TraceSubcriticalIsotherm(t);

  if (diagram_ == PropertyDiagram::Ph) {
    for (int i = 1; i <= 48; ++i) AddPoint(AtT(t), AtP(Geometric(TopPressure(), p_low_, i, 48)));
    return;
  }
  // The volume range is borrowed from the saturated vapour, from 10 kPa under the critical
  // pressure to the lowest plot pressure. Temperature and volume then fix each point of the
  // isotherm.
  const Real densest = ValueOf(PropertyKind::Volume, AtP(pc_ - 10), AtX(1));
  const Real thinnest = ValueOf(PropertyKind::Volume, AtP(p_low_), AtX(1));
  for (int i = 0; i <= 75; ++i) AddPoint(AtT(t), AtV(Geometric(densest, thinnest, i, 75)));
}

void PropertyPlot::TraceQualityLine(StateInput quality) {
  const Real x = quality.Value;
  const bool by_temperature = diagram_ == PropertyDiagram::Ts || diagram_ == PropertyDiagram::Tv;
  const Real top_p = HasPressureAxis() ? Linear(p_low_, pc_, 0.9L, 1) : 0.9L * pc_;
  for (int i = 0; i <= kDivisions; ++i) {
    AddPoint(by_temperature ? AtT(Linear(t_high_, t_low_, i, kDivisions))
                            : AtP(Geometric(top_p, p_low_, i, kDivisions)),
             AtX(x));
  }
}

// With a point on the saturated-vapour line, where the isochore has its corner.
void PropertyPlot::TraceIsochore(StateInput isochore) {
  const Real v = isochore.Value;
  const std::optional<FluidState> corner = Solve(AtV(v), AtX(1));
  // No saturated vapour has this volume, as with volumes smaller than the critical one, so the
  // line is drawn in even steps without a corner.
  if (!corner) {
    for (int i = 1; i <= 36; ++i) AddPoint(AtT(Linear(t_high_, t_low_, i, 36)), AtV(v));
    return;
  }
  // Stops a step short of the corner, and the loop below starts a step past it, so the corner
  // appears once. 17 + 1 + 18 gives 36 points, the same number as without a corner.
  for (int i = 0; i < 17; ++i) AddPoint(AtT(Linear(t_high_, corner->T, i, 17)), AtV(v));
  AddPoint(*corner);
  for (int i = 1; i <= 18; ++i) AddPoint(AtT(Linear(corner->T, t_low_, i, 18)), AtV(v));
}

void PropertyPlot::TraceIsentrope(StateInput isentrope) {
  const Real s = isentrope.Value;
  for (int i = 0; i <= kDivisions; ++i) {
    const std::optional<FluidState> state = Solve(AtS(s), AtP(Geometric(4 * pc_, p_low_, i, kDivisions)));
    // Starting at four times the critical pressure can give states hotter than the diagram shows.
    // Those are skipped, so the line begins where it enters the range.
    if (state && state->T <= t_high_) AddPoint(*state);
  }
}

void PropertyPlot::TraceIsentropeByTemperature() {
  const StateInput s = Line(PropertyKind::Entropy);
  for (int i = 0; i <= kDivisions; ++i) AddPoint(s, AtT(Linear(2 * tc_, t_low_, i, kDivisions)));
}

// The T-h diagram takes its isentropes' values from the T-v diagram.
constexpr PlotCoverage kCoverage = {.ThDiagram = true};

}  // namespace

void TRealFluid::PlotData(PlotRequest& request) {
  const PropertyUnitsScope user_units(true);
  if (request.Code == kCriticalDataCode) {
    request.LineCount = 4;
    request.LineValues[0] = 18;
    request.LineValues[1] = ConvertSIToUser(PropertyKind::Temperature, Constants().Tc);
    request.LineValues[2] = ConvertSIToUser(PropertyKind::Pressure, Constants().Pc);
    request.LineValues[3] = ConvertSIToUser(PropertyKind::Volume, Constants().Vc);
    return;
  }
  if (request.Code == kIsentropeByTemperatureCode) {
    // This request does not go through ServePlotRequest, so the old points are cleared here,
    // before anything can fail. If the reference state cannot be set, the lists stay empty.
    request.Xs.clear();
    request.Ys.clear();
    if (!solver_.SetReferenceState()) return;
    PropertyPlot(solver_, HelpTopic, PropertyDiagram::Tv, request).TraceIsentropeByTemperature();
    return;
  }
  ServePlotRequest(request, kCoverage, [&](PropertyDiagram diagram) -> std::unique_ptr<PlotLines> {
    // Entropy and enthalpy are relative to the reference state, so it has to be in force before
    // any line or offered value is computed.
    if (!solver_.SetReferenceState()) return nullptr;
    return std::make_unique<PropertyPlot>(solver_, HelpTopic, diagram, request);
  });
}

}  // namespace zor
