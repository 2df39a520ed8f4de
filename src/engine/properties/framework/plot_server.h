#pragma once

// The property-plot dialog asks every family the same questions of a diagram: the values to offer for a
// family of lines, the two halves of the dome, one line of a family. ServePlotRequest answers them all; a
// family says only how its own lines run, in a PlotLines of its own. The critical data, the isentropes that a
// T-v diagram traces by temperature and the psychrometric chart stay with the families that have them.

#include <memory>
#include <optional>

#include "engine/properties/framework/fluid.h"
#include "engine/properties/framework/fluid_state.h"
#include "engine/properties/framework/plot_support.h"
#include "engine/properties/framework/root_search.h"

namespace zor {

// Which of the dialog's items a family draws.
struct PlotCoverage {
  bool ThDiagram = false;  // its second family takes the values that the T-v diagram offered
  PlotItem LastOnHs = PlotItem::QualityLine;  // the h-s diagram has no second family
  bool QualityLines = true;
};

bool Covers(const PlotCoverage& coverage, PropertyDiagram diagram, PlotItem item);

// A family's lines on one diagram, for one request. The first family is isobars, or isotherms where the
// pressure is an axis; the second is isochores on a T-s diagram and isentropes elsewhere. A traced line's
// value comes in the family's own units.
class PlotLines {
 public:
  PlotLines(PropertyDiagram diagram, PlotRequest& request)
      : diagram_(diagram), axes_(*AxesOf(diagram)), request_(request) {}
  PlotLines(const PlotLines&) = delete;
  PlotLines& operator=(const PlotLines&) = delete;
  virtual ~PlotLines() = default;

  void Serve(PlotItem item);

 protected:
  bool HasPressureAxis() const { return axes_.Y == PropertyKind::Pressure; }

  // The value of the line that the request asks for, from the user's units into the family's.
  virtual StateInput LineFromUser(PropertyKind kind, Real value) const = 0;

  virtual void OfferIsobars() = 0;
  virtual void OfferIsotherms() = 0;
  virtual void OfferIsochores() = 0;
  virtual void OfferIsentropes() = 0;

  // A family without a dome draws neither.
  virtual void TraceSaturatedLiquid() {}
  virtual void TraceSaturatedVapor() {}
  virtual void TraceIsobar(StateInput p) = 0;
  virtual void TraceIsotherm(StateInput t) = 0;
  virtual void TraceQualityLine(StateInput /*x*/) {}
  virtual void TraceIsochore(StateInput v) = 0;
  virtual void TraceIsentrope(StateInput s) = 0;

  // The request's line, the last of its values.
  StateInput Line(PropertyKind kind) const {
    return LineFromUser(kind, request_.LineValues.at(request_.LineCount - 1));
  }

  const PropertyDiagram diagram_;
  const DiagramAxes axes_;
  PlotRequest& request_;
};

// The lines of a family whose state at two inputs may not exist: points and values go through its Solve and
// back into the user's units by its ToUser.
class SolvedPlotLines : public PlotLines {
 protected:
  using PlotLines::PlotLines;

  // In the family's units; none where there is no such state, or once the user has stopped the plot.
  virtual std::optional<FluidState> Solve(StateInput first, StateInput second) const = 0;
  virtual Real ToUser(PropertyKind kind, Real value) const = 0;

  // Not a number when there is no such state.
  Real ValueOf(PropertyKind kind, StateInput first, StateInput second) const {
    const std::optional<FluidState> state = Solve(first, second);
    return state ? (*state)[kind] : kNotANumber;
  }
  void AddPoint(StateInput first, StateInput second) {
    if (const std::optional<FluidState> state = Solve(first, second)) AddPoint(*state);
  }
  void AddPoint(const FluidState& state) {
    request_.Xs.push_back(ToUser(axes_.X, state[axes_.X]));
    request_.Ys.push_back(ToUser(axes_.Y, state[axes_.Y]));
  }
};

// Answers the request with the lines that `make_lines(diagram)` gives, made only for an item that the family
// draws, once the request's earlier points are cleared. `make_lines` gives null where the family cannot draw.
template <class MakeLines>
void ServePlotRequest(PlotRequest& request, const PlotCoverage& coverage, const MakeLines& make_lines) {
  const PropertyDiagram diagram = DiagramOfCode(request.Code);
  const PlotItem item = ItemOfCode(request.Code);
  if (!Covers(coverage, diagram, item)) return;
  request.Xs.clear();
  request.Ys.clear();
  if (const std::unique_ptr<PlotLines> lines = make_lines(diagram)) lines->Serve(item);
}

}  // namespace zor
