// The lines of an ideal gas's property diagrams, and the values that the dialog offers for them.

#include <cmath>

#include "engine/properties/correlations/ideal_gas/gas_state.h"
#include "engine/properties/correlations/ideal_gas/ideal_gas.h"
#include "engine/properties/framework/plot_server.h"

namespace zor {
namespace {

// The loops run from 0 to kSteps inclusive, so a full line has 48 points.
constexpr int kSteps = 47;
constexpr int kLines = 6;

// The ends of a line across a pressure axis, in kPa. They are round in the user's unit.
std::pair<Real, Real> PressureSpan() {
  const auto span = [](Real low, Real high) {
    return std::pair(ConvertUserToSI(PropertyKind::Pressure, low),
                     ConvertUserToSI(PropertyKind::Pressure, high));
  };
  // 0.1 to 10 bar and 0.01 to 1 MPa are both 10 to 1000 kPa, while the span in Pa starts lower, at
  // 0.01 kPa.
  switch (g_settings.Units.PressureUnit) {
    case PressureUnits::Bar:
      return span(0.1L, 10);
    case PressureUnits::Pa:
      return span(10, 1e6L);
    case PressureUnits::MPa:
      return span(0.01L, 1);
    default:
      return g_settings.Units.EnglishUnits ? span(1, 100) : span(10, 1000);
  }
}

// Rounds to 1/parts: with 10 parts, 6.847 becomes 68.47, then 68, then 6.8.
Real RoundTo(Real parts, Real value) { return std::nearbyint(parts * value) / parts; }

// Serves one request. It works per kmol; values change units as they enter and leave the request. There is
// no dome.
class GasPlot final : public PlotLines {
 public:
  GasPlot(const GasModel& gas, PropertyDiagram diagram, PlotRequest& request)
      : PlotLines(diagram, request),
        gas_(gas),
        t_min_(gas.Constants().PlotTMin),
        t_max_(gas.Constants().PlotTMax) {}

 private:
  // In the user's units.
  Real ValueOf(PropertyKind kind, StateInput first, StateInput second) const {
    return GasToUser(gas_, kind, GasProperty(gas_, kind, std::array{first, second}));
  }

  StateInput LineFromUser(PropertyKind kind, Real value) const override {
    return {kind, GasFromUser(gas_, kind, value)};
  }

  template <typename Value>
  void Offer(int count, const Value& value) {
    request_.LineCount = count;
    for (int i = 0; i < count; ++i) request_.LineValues[i] = value(i);
  }

  void OfferIsobars() override {
    constexpr Real kPressures[] = {100, 200, 500, 1000};
    Offer(4, [&](int i) { return ConvertSIToUser(PropertyKind::Pressure, kPressures[i]); });
  }

  void OfferIsotherms() override {
    Offer(kLines, [&](int i) {
      return ConvertSIToUser(PropertyKind::Temperature, Linear(t_min_, t_max_, i, kLines - 1));
    });
  }

  void OfferIsochores() override {
    // By v = RT/P the cold, high-pressure corner has the smallest volume and the hot, low-pressure
    // corner the largest. From 300 K to 1500 K they differ by a factor of 5 * 100 = 500, so the
    // values between are spaced by ratio.
    const Real first = ValueOf(PropertyKind::Volume, AtT(t_min_), AtP(1000));
    const Real last = ValueOf(PropertyKind::Volume, AtT(t_max_), AtP(10));
    Offer(kLines, [&](int i) { return Geometric(first, last, i, kLines - 1); });
  }

  void OfferIsentropes() override {
    return HasPressureAxis() ? OfferIsentropesByPressure() : OfferIsentropesByVolume();
  }

  void OfferIsentropesByVolume() {
    // AtV takes a volume per kmol. On a mass basis the limits of 1000 and 0.001 are meant per kg,
    // so the molar mass scales them.
    const Real amount = g_settings.Units.MolarBasis ? 1 : gas_.Constants().MolWeight;
    const Real from = ValueOf(PropertyKind::Entropy, AtT(t_min_), AtV(1000 * amount));
    const Real to = ValueOf(PropertyKind::Entropy, AtT(t_max_), AtV(0.001L * amount));
    const Real first = RoundTo(10, Linear(from, to, 1, 12));
    // The step can be negative. The volume falls by a factor of a million between the two corners,
    // which takes R ln(1e6), about 13.8 R, off the entropy and can outweigh the gain from the
    // higher temperature. The values are then offered in falling order.
    Real step = RoundTo(10, (to - first) / kLines);
    if (step == 0) step = RoundTo(100, to - first);
    Offer(kLines, [&](int i) { return first + i * step; });
  }

  void OfferIsentropesByPressure() {
    const Real from = ValueOf(PropertyKind::Entropy, AtT(t_min_), AtP(500));
    Real to = ValueOf(PropertyKind::Entropy, AtT(t_max_), AtP(1000));
    // Doubling the pressure costs R ln 2 of entropy, which a narrow temperature range may not make
    // up. At 100 kPa the hot end gains R ln 5 over the 500 kPa of the cold end instead, so the
    // order is right again.
    if (from > to) to = ValueOf(PropertyKind::Entropy, AtT(t_max_), AtP(100));
    const Real first = RoundTo(10, Linear(from, to, 1, 4));
    Real step = RoundTo(10, (to - from) / kLines);
    if (step == 0) step = to - from;
    Offer(kLines, [&](int i) { return first + i * step; });
  }

  // Clears the error of the point before. False once the user has stopped the plot.
  static bool BeginPoint() {
    // A point that fails must not cost the line its other points, so its error is dropped. A
    // cancellation is kept, and the loops then run out without further calculation.
    if (!FailedWith(Msg::Cancelled)) ClearError();
    return !Failed();
  }

  void AddPoint(StateInput first, StateInput second) {
    if (!BeginPoint()) return;
    const Real x = ValueOf(axes_.X, first, second);
    const Real y = ValueOf(axes_.Y, first, second);
    // Both coordinates are known before either is stored, so Xs and Ys stay the same length when a
    // point is left out.
    if (Failed() || !std::isfinite(x)) return;
    request_.Xs.push_back(x);
    request_.Ys.push_back(y);
  }

  // `from` may be the hotter end: isochores and isentropes are traced from hot to cold, isobars
  // from cold to hot.
  void TraceByTemperature(StateInput constant, Real from, Real to) {
    for (int i = 0; i <= kSteps; ++i) AddPoint(AtT(Linear(from, to, i, kSteps)), constant);
  }

  void TraceIsobar(StateInput p) override { TraceByTemperature(p, t_min_, t_max_); }
  void TraceIsochore(StateInput v) override { TraceByTemperature(v, t_max_, t_min_); }

  void TraceIsotherm(StateInput t) override {
    const auto [low, high] = PressureSpan();
    // The volume goes as 1/P, so equal steps would leave the low-pressure end coarse. From 10 to
    // 1000 kPa they are 21 kPa, and the first would cut the volume to about a third; equal ratios
    // change it by about 10% a step.
    const auto spacing = diagram_ == PropertyDiagram::Pv ? Geometric : Linear;
    for (int i = 0; i <= kSteps; ++i) AddPoint(t, AtP(spacing(low, high, i, kSteps)));
  }

  // With the pressure as an axis, only within the diagram's temperatures, which saves the search for the
  // others.
  void TraceIsentrope(StateInput s) override {
    if (!HasPressureAxis()) return TraceByTemperature(s, t_max_, t_min_);
    const auto [low, high] = PressureSpan();
    const auto spacing = diagram_ == PropertyDiagram::Ph ? Geometric : Linear;
    // T with s gives the pressure by formula, whereas each point from s and P needs a root search
    // for the temperature.
    const auto pressure_at = [&](Real t) {
      return BeginPoint() ? GasProperty(gas_, PropertyKind::Pressure, std::array{AtT(t), s}) : kNoProperty;
    };
    const Real coldest = pressure_at(t_min_);
    const Real hottest = pressure_at(t_max_);
    for (int i = 0; i <= kSteps; ++i) {
      const Real p = spacing(low, high, i, kSteps);
      // Along an isentrope the pressure rises with the temperature, so the pressures at t_min_ and
      // t_max_ enclose the part of the line that belongs to the diagram.
      if (p >= coldest && p <= hottest) AddPoint(s, AtP(p));
    }
  }

  const GasModel& gas_;
  const Real t_min_;
  const Real t_max_;
};

// There is no T-h diagram, and the h-s diagram has only isobars.
constexpr PlotCoverage kCoverage = {.LastOnHs = PlotItem::FirstFamilyLine, .QualityLines = false};

}  // namespace

void TIdealGas::PlotData(PlotRequest& request) {
  // This request is for constants, not for a diagram. It is answered with the molar mass and
  // returns before any GasPlot is made.
  if (request.Code == kCriticalDataCode) {
    request.LineCount = 4;
    request.LineValues = {Constants().MolWeight};
    return;
  }
  // Must stay in scope until ServePlotRequest returns, so that it covers the conversions GasPlot
  // makes.
  const PropertyUnitsScope user_units(true);
  ServePlotRequest(request, kCoverage, [&](PropertyDiagram diagram) {
    // GasPlot keeps a reference to the gas, which this fluid's shared model keeps alive during the
    // call.
    return std::make_unique<GasPlot>(Model(), diagram, request);
  });
}

}  // namespace zor
