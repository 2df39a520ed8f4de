#pragma once

// Axis limits on whole steps, from the range of the data they must hold.

#include "engine/platform/real.h"

namespace zor {

// An automatic scale of a shown plot, made again after its data changed: the limits widen or tighten to
// hold [min, max] on neat ticks.
void NiceScale(bool log, Real& min, Real& max, int& intervals);

// What the plot setup proposes for a column whose values lie in [data_low, data_high].
struct ScaleProposal {
  Real Low = 0;
  Real High = 0;
  int Intervals = 5;
  int Digits = 4;  // decimals of the labels
};
ScaleProposal ProposeScale(bool log, Real data_low, Real data_high);

// How many intervals of a step divide the range evenly: 9 down to 3, else 5.
int CountIntervals(Real range, Real step);

}  // namespace zor
