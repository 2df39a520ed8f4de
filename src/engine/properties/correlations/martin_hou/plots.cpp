// The lines of a Martin-Hou refrigerant's property diagrams, and the values that the dialog offers for them.

#include <algorithm>
#include <cmath>

#include "engine/core/notify.h"
#include "engine/properties/correlations/martin_hou/martin_hou_fluid.h"
#include "engine/properties/correlations/martin_hou/state_procedures.h"
#include "engine/properties/framework/plot_server.h"

namespace zor {
namespace {

constexpr int kDivisions = 32;
// The entry of LineValues that carries the top of the P-h dome from its liquid line to its vapour line.
constexpr int kDomeTop = 9;

// Serves one request. It works in the units of record.h; values change units as they enter and leave the
// request. A point without a state is left out.
class RefrigerantPlot final : public PlotLines {
 public:
  // The members are initialised in the order of their declaration, and t_low_ needs tc_, while
  // p_low_ needs t_low_; keep that order below. Without a range in the record, a critical
  // temperature of 600 R gives a lowest temperature of 390 R, and one of 700 R gives 420 R.
  RefrigerantPlot(MHStateSolver& solver, PropertyDiagram diagram, PlotRequest& request)
      : PlotLines(diagram, request),
        solver_(solver),
        fluid_(solver.Fluid()),
        mh_(solver.Record()),
        tc_(mh_.CritTemperature),
        pc_(mh_.CritPressure),
        t_low_(fluid_.RangeTmin.value_or(std::min(420.0L, 0.65L * tc_))),
        p_low_(fluid_.RangePmin.value_or(std::min(14.7L, MHSaturationPressure(mh_, t_low_)))) {}

 private:
  Real LinT(Real i) const { return Linear(t_low_, tc_, i, kDivisions); }
  Real LogP(Real i) const { return Geometric(p_low_, pc_, i, kDivisions); }
  // With t_low_ at 400 and tc_ at 700, a share of 0.25 gives 775.
  Real AboveCritical(Real share) const { return tc_ + share * (tc_ - t_low_); }
  Real TopPressure() const { return fluid_.RangePmax.value_or(2.5L * pc_); }
  Real LowestHsPressure() const { return std::min<Real>(1, MHSaturationPressure(mh_, t_low_)); }
  // A blend with a glide stays one degree further below the critical temperature.
  Real DomeTop(Real below_critical) const { return tc_ - below_critical - (mh_.Glide() ? 1 : 0); }
  // Has no h or s, so it can be added only to diagrams whose axes are among T, P and v.
  FluidState CriticalPoint() const { return {.T = tc_, .P = pc_, .v = mh_.CritVolume}; }

  // kNoState when there is none.
  FluidState Solve(StateInput first, StateInput second) const;
  FluidState SaturatedState(StateInput where, Real x) const;
  StateInput LineFromUser(PropertyKind kind, Real value) const override {
    return solver_.FromUser(kind, value);
  }
  void AddPoint(const FluidState& state);
  void AddPoint(StateInput first, StateInput second) { AddPoint(Solve(first, second)); }

  template <typename Value>
  void Offer(PropertyKind kind, int count, const Value& value) {
    request_.LineCount = count;
    for (int i = 0; i < count; ++i) {
      // The value is computed before its entry is overwritten, because OfferIsotherms reads its
      // input from the same entry.
      const Real offered = value(i);
      request_.LineValues[i] = std::isfinite(offered) ? solver_.ToUser(kind, offered) : kNoProperty;
    }
  }
  void OfferIsobars() override;
  void OfferIsotherms() override;
  void OfferIsochores() override;
  void OfferIsentropes() override;
  void OfferRoundEntropies(int count, Real from, Real towards);

  void TraceSaturatedLiquid() override;
  void TraceSaturatedVapor() override;
  void TraceTopOfVaporLine();
  void TraceTopOfPhVaporLine();
  void TraceIsobar(StateInput p) override;
  void TraceIsobarFromDome(StateInput p);
  void TraceIsotherm(StateInput t) override;
  void TraceSupercriticalIsotherm(StateInput t);
  void TraceQualityLine(StateInput x) override;
  void TraceIsochore(StateInput v) override;
  void TraceIsentrope(StateInput s) override;

  MHStateSolver& solver_;
  const Refrigerant& fluid_;
  const MartinHouRecord& mh_;
  const Real tc_;
  const Real pc_;
  const Real t_low_;
  const Real p_low_;
};

FluidState RefrigerantPlot::Solve(StateInput first, StateInput second) const {
  CheckUserInterrupt();
  // After a cancel the error is left standing, so the remaining points of the plot are skipped
  // quickly. Any other error is cleared, so that one point without a state does not spoil the
  // next.
  if (FailedWith(Msg::Cancelled)) return kNoState;
  ClearError();
  return solver_.MartinHouState(first, second).value_or(kNoState);
}

// Close to the critical point there may be none, and one a little lower serves.
FluidState RefrigerantPlot::SaturatedState(StateInput where, Real x) const {
  constexpr int kMaxRetries = 10;
  FluidState state = Solve(where, AtX(x));
  for (int retry = 0; retry < kMaxRetries && std::isnan(state.T) && !FailedWith(Msg::Cancelled); ++retry) {
    // The step is 1 degree or 5 pressure units of the user's, hence the conversion there and back.
    // Ten retries lower a temperature by at most 10 degrees.
    const Real step = where.Kind == PropertyKind::Temperature ? 1 : 5;
    where = solver_.FromUser(where.Kind, solver_.ToUser(where.Kind, where.Value) - step);
    state = Solve(where, AtX(x));
  }
  return state;
}

void RefrigerantPlot::AddPoint(const FluidState& state) {
  if (std::isnan(state[axes_.X])) return;
  request_.Xs.push_back(solver_.ToUser(axes_.X, state[axes_.X]));
  request_.Ys.push_back(solver_.ToUser(axes_.Y, state[axes_.Y]));
}

// The request says how far down the pressure axis each isotherm is to cross the dome.
void RefrigerantPlot::OfferIsotherms() {
  Offer(PropertyKind::Temperature, 4, [&](int i) {
    // An entry of 0 stands for the critical pressure and 1 for p_low_. Within 1 psia of the
    // critical pressure tc_ is offered directly, as the search could fail there.
    const Real p = Geometric(pc_, p_low_, request_.LineValues[i], 1);
    return std::abs(p - pc_) < 1 ? tc_ : MHSaturationTemperature(mh_, p);
  });
}

void RefrigerantPlot::OfferIsobars() {
  if (diagram_ == PropertyDiagram::hs) {
    Offer(PropertyKind::Pressure, 6, [&](int i) { return Geometric(0.9L * pc_, LowestHsPressure(), i, 5); });
  } else {
    // Spaced evenly in temperature, not in pressure: with tc_ at 700 and t_low_ at 400 the isobars
    // are those that boil at 625, 550, 475 and 400.
    Offer(PropertyKind::Pressure, 4,
          [&](int i) { return MHSaturationPressure(mh_, Linear(tc_, t_low_, i + 1, 4)); });
  }
}

void RefrigerantPlot::OfferIsochores() {
  const Real wet = Solve(AtT(t_low_), AtX(0.01L)).v;
  const Real dry = Solve(AtT(t_low_), AtX(1)).v;
  Offer(PropertyKind::Volume, 6, [&](int i) { return Geometric(wet, dry, i, 5); });
}

void RefrigerantPlot::OfferIsentropes() {
  if (diagram_ == PropertyDiagram::Tv) {
    const Real wet = Solve(AtP(pc_ / 2), AtX(0.9L)).s;
    return OfferRoundEntropies(4, wet, Solve(AtP(pc_ / 2), AtT(tc_)).s);
  }
  if (diagram_ == PropertyDiagram::Pv) {
    const Real dense = Solve(AtP(0.9L * pc_), AtX(1)).s;
    const Real thin_volume = 1.2L * Solve(AtP(p_low_), AtX(1)).v;
    return OfferRoundEntropies(4, dense, Solve(AtP(p_low_), AtV(thin_volume)).s);
  }
  const FluidState high = Solve(AtP(Geometric(pc_, p_low_, 0.5L, 5)), AtX(1));
  FluidState low = Solve(AtP(Geometric(pc_, p_low_, 4.5L, 5)), AtX(1));
  // Along a vapour line that leans to the right the entropy hardly changes.
  if (low.h < high.h) low = Solve(AtP(low.P), AtH(high.h + 0.8L * (high.h - low.h)));
  OfferRoundEntropies(5, high.s, low.s);
}

void RefrigerantPlot::OfferRoundEntropies(int count, Real from, Real towards) {
  const auto rounded = [](Real value, Real scale) { return std::nearbyint(scale * value) / scale; };
  const Real first = rounded(solver_.ToUser(PropertyKind::Entropy, from), 10);
  const Real exact_step = (solver_.ToUser(PropertyKind::Entropy, towards) - first) / count;
  // Steps are rounded to tenths, or to hundredths where tenths would give zero. From 0.93 towards
  // 1.13 with five lines, first is 0.9 and the exact step 0.046, so the lines are 0.9, 0.95, 1.0,
  // 1.05 and 1.1.
  const Real step = rounded(exact_step, rounded(exact_step, 10) != 0 ? 10 : 100);
  request_.LineCount = count;
  for (int i = 0; i < count; ++i)
    request_.LineValues[i] = std::isfinite(step) ? first + i * step : kNoProperty;
}

void RefrigerantPlot::TraceSaturatedLiquid() {
  const auto add = [&](StateInput where) { AddPoint(SaturatedState(where, 0)); };
  for (int i = 0; i < kDivisions; ++i) {
    // The h-s line begins halfway between t_low_ and tc_ and ends its regular points at 32/35 of
    // the rest.
    const Real t = diagram_ == PropertyDiagram::hs ? Linear((t_low_ + tc_) / 2, tc_, i + 1, 35) : LinT(i);
    add(HasPressureAxis() ? AtP(LogP(i)) : AtT(t));
  }
  if (axes_.X == PropertyKind::Entropy) {
    for (const Real share : {0.96L, 0.98L}) add(AtT(Linear(t_low_, tc_, share, 1)));
    return add(AtT(DomeTop(0.001L)));
  }
  add(HasPressureAxis() ? AtP(0.985L * pc_) : AtT(0.99L * tc_));
  if (diagram_ != PropertyDiagram::Ph) return AddPoint(CriticalPoint());
  // The P-h line ends on the vapour side, just below the critical pressure. Its last enthalpy, in
  // the user's units, is left in LineValues for TraceTopOfPhVaporLine, so the liquid line has to
  // be traced before the vapour line.
  AddPoint(SaturatedState(AtP(0.995L * pc_), 1));
  if (!request_.Xs.empty()) request_.LineValues[kDomeTop] = request_.Xs.back();
}

void RefrigerantPlot::TraceSaturatedVapor() {
  TraceTopOfVaporLine();
  for (int i = kDivisions - 1; i >= 0; --i)
    AddPoint(SaturatedState(HasPressureAxis() ? AtP(LogP(i)) : AtT(LinT(i)), 1));
}

// From the end of the liquid line down to the first regular point. The dome is flat there.
void RefrigerantPlot::TraceTopOfVaporLine() {
  if (diagram_ == PropertyDiagram::Ph) return TraceTopOfPhVaporLine();
  if (axes_.X == PropertyKind::Entropy) {
    // Starts from the liquid side so that the two lines meet at the top of the dome. The two
    // vapour points that follow lie a quarter and half of the way to the first regular point on a
    // T-s diagram, and at most 0.001 degrees below the top on an h-s diagram.
    const FluidState top = SaturatedState(AtT(DomeTop(0.0001L)), 0);
    AddPoint(top);
    for (int i = 0; i < 2; ++i) {
      const bool ts = diagram_ == PropertyDiagram::Ts;
      AddPoint(
          SaturatedState(AtT(ts ? Linear(top.T, LinT(kDivisions - 1), i + 1, 4) : top.T - 0.001L * i), 1));
    }
    return;
  }
  AddPoint(CriticalPoint());
  // The gap is divided by volume, since temperature and pressure hardly change near the top. Three
  // steps give two points between the critical and the regular volume, and two steps give one.
  const int steps = HasPressureAxis() ? 3 : 2;
  const Real regular =
      SaturatedState(HasPressureAxis() ? AtP(LogP(kDivisions - 1)) : AtT(LinT(kDivisions - 1)), 1).v;
  for (int i = 1; i < steps; ++i) {
    FluidState state = Solve(AtV(Linear(mh_.CritVolume, regular, i, steps)), AtX(1));
    // Keeps a point near the top from being drawn above the critical point.
    state.P = std::min(state.P, pc_);
    AddPoint(state);
  }
}

void RefrigerantPlot::TraceTopOfPhVaporLine() {
  const Real top_h = solver_.FromUser(PropertyKind::Enthalpy, request_.LineValues[kDomeTop]).Value;
  AddPoint({.P = pc_, .h = top_h});
  const Real regular_p = LogP(kDivisions - 1);
  const Real regular_h = SaturatedState(AtP(regular_p), 1).h;
  for (int i = 1; i < 3; ++i) {
    const Real wanted = Linear(top_h, regular_h, i, 3);
    FluidState state = kNoState;
    // Goes down in pressure by tenths of the gap until the vapour's enthalpy passes the wanted
    // one. A state that could not be solved has no enthalpy that passes the test, so the search
    // goes on; after eleven tries the last state is used.
    for (int step = 0; step <= 10 && !(state.h > wanted); ++step)
      state = Solve(AtP(0.9999L * pc_ - 0.1L * step * (pc_ - regular_p)), AtX(1));
    AddPoint(state);
  }
}

void RefrigerantPlot::TraceIsobar(StateInput p) {
  const bool subcritical = p.Value <= pc_;
  if (subcritical && diagram_ != PropertyDiagram::hs) return TraceIsobarFromDome(p);
  if (diagram_ == PropertyDiagram::Tv) {
    // The 5 degrees keep the coldest point clear of the critical temperature.
    for (int i = 31; i >= 0; --i) AddPoint(AtT(Linear(tc_, AboveCritical(0.25L), i, 31) + 5), p);
    return;
  }
  const Real x = subcritical ? 0.2L : 1;
  // A subcritical isobar on the h-s diagram ends near a quality of 0.2 instead of running to the
  // liquid line. A supercritical one ends near the entropy of saturated vapour just below the
  // critical temperature.
  const Real near = (subcritical ? Solve(p, AtX(x)) : SaturatedState(AtT(tc_ - 0.0001L), x)).s;
  const Real cold = SaturatedState(AtT(t_low_), x).s;
  // fmax passes over a value that is not a number, so one failed solution still leaves an end for
  // the line.
  const Real far = std::fmax(cold, Solve(AtT(AboveCritical(0.25L)), p).s);
  for (int i = 0; i < kDivisions; ++i) AddPoint(AtS(Linear(far, near, i, kDivisions)), p);
}

void RefrigerantPlot::TraceIsobarFromDome(StateInput p) {
  constexpr int kSteps = 30;
  AddPoint(p, AtX(0));
  const FluidState vapor = Solve(p, AtX(1));
  AddPoint(vapor);
  if (diagram_ == PropertyDiagram::Tv) {
    for (int i = 1; i <= kSteps; ++i) AddPoint(AtT(Linear(vapor.T, AboveCritical(0.25L), i, kSteps)), p);
    return;
  }
  // Entropy is the variable here and not temperature, and the line runs to the larger of the two
  // entropies, that of a hot gas or of saturated vapour at t_low_. The loop starts at 1 because
  // the vapour point is already drawn.
  const Real hot = Solve(AtP(0.9L * pc_), AtT(AboveCritical(0.3L))).s;
  const Real far = std::fmax(hot, Solve(AtT(t_low_), AtX(1)).s);
  for (int i = 1; i <= kSteps; ++i) AddPoint(AtS(Linear(vapor.s, far, i, kSteps)), p);
}

void RefrigerantPlot::TraceIsotherm(StateInput t) {
  if (t.Value > tc_) return TraceSupercriticalIsotherm(t);
  const FluidState liquid = Solve(t, AtX(0));
  const FluidState vapor = Solve(t, AtX(1));
  // Stops one step short of the saturation pressure, where temperature and pressure do not fix the
  // quality; the two saturated states are added by themselves.
  for (int i = 0; i < 16; ++i) AddPoint(t, AtP(Geometric(TopPressure(), liquid.P, i, 16)));
  AddPoint(liquid);
  AddPoint(vapor);
  // The first point lies 0.3 of a step below the vapour's pressure, as a step of 0 would land on
  // the dome again.
  for (int i = 0; i <= 21; ++i) AddPoint(t, AtP(Geometric(vapor.P, p_low_, i == 0 ? 0.3L : i, 21)));
}

void RefrigerantPlot::TraceSupercriticalIsotherm(StateInput t) {
  constexpr int kSteps = 39;
  if (diagram_ == PropertyDiagram::Ph) {
    // The factor 1.2 carries the line past the critical pressure: with p_low_ at 10 and pc_ at
    // 1000 it starts at 10 * 100^1.2, about 2512.
    for (int i = kSteps; i >= 0; --i) AddPoint(t, AtP(Geometric(p_low_, pc_, 1.2L * i, kSteps)));
    return;
  }
  const Real densest = Solve(AtP(pc_ - 1), AtX(1)).v;
  const Real thinnest = Solve(AtP(p_low_), AtX(1)).v;
  // Outside the P-h diagram the points are spaced by volume, between those of saturated vapour
  // just below the critical pressure and at p_low_.
  for (int i = 0; i <= kSteps; ++i) AddPoint(t, AtV(Geometric(densest, thinnest, i, kSteps)));
}

void RefrigerantPlot::TraceQualityLine(StateInput x) {
  if (HasPressureAxis()) {
    // Starts nine tenths of the way from p_low_ to pc_, since a quality has no meaning above the
    // dome.
    for (int i = 0; i <= 41; ++i) AddPoint(AtP(Geometric(Linear(p_low_, pc_, 0.9L, 1), p_low_, i, 41)), x);
    return;
  }
  for (int i = 0; i <= kDivisions; ++i) {
    AddPoint(diagram_ == PropertyDiagram::hs ? AtP(Geometric(0.9L * pc_, LowestHsPressure(), i, kDivisions))
                                             : AtT(Linear(0.95L * tc_, t_low_, i, kDivisions)),
             x);
  }
}

// With a point on the saturated-vapour line, where the isochore has its corner.
void RefrigerantPlot::TraceIsochore(StateInput v) {
  Real corner = Solve(v, AtX(1)).T;
  // Without a saturated-vapour state at this volume there is no corner, and the lower loop alone
  // draws the line from near 1.25 tc_. Otherwise the first loop ends on the corner and the second
  // starts one step below it, so the corner is drawn once.
  if (std::isnan(corner)) {
    corner = 1.25L * tc_;
  } else {
    for (int i = 0; i <= 15; ++i)
      AddPoint(AtT(Linear(fluid_.RangeTmax.value_or(1.25L * tc_), corner, i, 15)), v);
  }
  for (int i = 1; i <= 16; ++i) AddPoint(AtT(Linear(corner, t_low_, i, 16)), v);
}

void RefrigerantPlot::TraceIsentrope(StateInput s) {
  for (int i = 0; i <= 41; ++i) AddPoint(AtP(Geometric(TopPressure(), p_low_, i, 41)), s);
}

// There is no T-h diagram, and the h-s diagram has no second family.
constexpr PlotCoverage kCoverage = {};

}  // namespace

void TMartinHouFluid::PlotData(PlotRequest& request) {
  // This request asks for constants and not for a diagram, so it is answered before any plot is
  // made.
  if (request.Code == kCriticalDataCode) {
    request.LineCount = 4;
    request.LineValues = {MolarMass(), TCrit(), PCrit(), Record().CriticalCompressibility()};
    return;
  }
  ServePlotRequest(request, kCoverage, [&](PropertyDiagram diagram) {
    // The plot holds references to the request and to the solver's data, so it must not outlive
    // them.
    return std::make_unique<RefrigerantPlot>(*solver_, diagram, request);
  });
}

}  // namespace zor
