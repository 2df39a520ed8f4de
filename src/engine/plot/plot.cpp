/*
 * Keeps the curves of a plot on common axis scales and walks through the places where a plot holds
 * variable numbers. SyncCurveAxes makes the same pass over the x and the y axes, with the first
 * curve on a side as the model for the later ones.
 */
#include "engine/plot/plot.h"

#include "engine/tables/table.h"

namespace zor {
namespace {

void SyncAxis(std::vector<PlotRec>& curves, CurveAxis PlotRec::*direction) {
  std::array<const CurveAxis*, 2> first_on_side = {};
  for (PlotRec& curve : curves) {
    CurveAxis& axis = curve.*direction;
    if (axis.Side != kSecondarySide) axis.Side = kPrimarySide;
    // Sides are 1 and 2, so the index is 0 or 1. The pointer aims into the curve vector, which
    // must not be resized in this loop.
    const CurveAxis*& first = first_on_side[axis.Side - kPrimarySide];
    if (!first) first = &axis;
    axis.Min = first->Min;
    axis.Max = first->Max;
    axis.Step = first->Step;
    axis.Intervals = first->Intervals;
    axis.Log = first->Log;
  }
}

bool ColumnsAreVariables(const PlotRec& curve) {
  return curve.Source == static_cast<int>(TableKind::Parametric) ||
         curve.Source == static_cast<int>(TableKind::Integral);
}

}  // namespace

void SyncCurveAxes(MPRRec& plot) {
  SyncAxis(plot.Curves, &PlotRec::X);
  SyncAxis(plot.Curves, &PlotRec::Y);
}

void ForEachVariableNumber(MPRRec& plot, const VariableNumberVisitor& visit) {
  for (PlotRec& curve : plot.Curves) {
    // For other tables these fields hold plain column numbers, which must not be taken for
    // variables.
    if (!ColumnsAreVariables(curve)) continue;
    VisitBoundVariables(visit, curve.X.Column, curve.Y.Column, curve.ZColumn);
    if (curve.Kind == PlotKind::Surface) VisitBoundVariables(visit, curve.ContourColor);
  }
  for (PlotTextRec& text : plot.Texts) VisitBoundVariables(visit, text.VariableNo);
  for (PlotObjectRec& object : plot.Objects) ForEachVariableNumber(object, visit);
  for (AxisSettings& axis : plot.Settings.Axes) {
    for (int& number : axis.AxisLimitVars) VisitBoundVariables(visit, number);
  }
}

}  // namespace zor
