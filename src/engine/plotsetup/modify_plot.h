#pragma once

// What Modify Plot does to a plot as a whole: its frame size, the order and the removal of curves with
// the texts that belong to them, the exchange of x and y, and the axes that are left once curves go.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/plot/plot.h"

namespace zor {

// Whether a cubic spline can go through the curve: at least three points whose x keeps one direction.
bool CanSmoothIt(const PlotRec& curve);

// After curves moved or went: titles of axes that no curve uses are removed, and when no curve is left on
// the lower x or left y axis, or the first curve is not on it, the axes are turned round.
void CheckX2Y2Scales(MPRRec& plot);

// Removes the curves at these places (from 0), with their legends, point labels and integral texts; the
// texts of later curves follow them down. The curves removed are handed back, in order.
std::vector<PlotRec> DeleteCurves(MPRRec& plot, std::vector<int> places);

// Puts the curves in the order of `order` (old places from 0) and renumbers them; legends, point labels
// and integral texts follow their curves.
void ReorderCurves(MPRRec& plot, const std::vector<int>& order);

// Puts the curve at `place` on a right y axis of its own, which scales automatically, takes the left
// axis's numbers and gets a title unless one is there.
void MoveToNewRightAxis(int plot_no, int place);

// Every curve swaps x and y, the axis titles swap, and texts inside the plot area turn with it.
void ExchangeXY(MPRRec& plot);

// The frame's size in inches or centimetres, by the plot's screen resolution.
enum class SizeUnit { Inches, Centimetres };
std::optional<SizeUnit> SizeUnitByName(std::string_view name);  // "in" or "cm"
Real InchesOf(Real size, SizeUnit unit);
Real FrameWidth(const MPRRec& plot, SizeUnit unit);
Real FrameHeight(const MPRRec& plot, SizeUnit unit);

// Sets the frame to this size; texts and objects inside it keep their share of it. Nothing changes when
// either edge is below half an inch or would leave a frame that pixels cannot reach.
enum class SizeRefusal { None, Width, Height };
SizeRefusal SetFrameSize(MPRRec& plot, Real width, Real height, SizeUnit unit);

}  // namespace zor
