/*
 * Checks two ways of rounding a data range to axis limits: ProposeScale returns limits, intervals
 * and digits in a record, while NiceScale rewrites the caller's own limits. Both run through
 * tables that hold a data range beside the axis expected for it, and two further tests cover
 * ranges that cannot be rounded.
 */
#include "engine/plot/nice_scale.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

struct ProposalCase {
  // On a logarithmic axis the limits go out to powers of ten, as 0.05 .. 300 to 0.01 .. 1000, with
  // 5 intervals in the cases here.
  bool Log;
  Real DataLow, DataHigh;
  Real Low, High;
  int Intervals, Digits;
};

// The data ranges of columns, and the axes that the plot setup offers for them.
const ProposalCase kProposals[] = {
    {false, 0.3L, 9.7L, 0, 10, 5, 1},
    {false, 0.3L, 7.2L, 0, 8, 8, 1},
    {false, 0.012L, 0.087L, 0.01L, 0.09L, 8, 3},
    {false, 120, 980, 100, 1000, 9, 0},
    {false, -3, 12, -5, 12.5L, 5, 0},
    {false, 1, 1.5L, 1, 1.5L, 5, 2},
    {false, 4, 4, 4, 4, 5, 4},
    {true, 0.05L, 300, 0.01L, 1000, 5, 0},
    {true, 3, 7, 1, 10, 5, 0},
};

TEST(ProposeScaleTest, RoundsTheDataOutwardsOnNeatSteps) {
  for (const ProposalCase& c : kProposals) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.DataLow) << " .. "
                                    << static_cast<double>(c.DataHigh));
    const ScaleProposal proposal = ProposeScale(c.Log, c.DataLow, c.DataHigh);
    // The added 1E-15 leaves room for rounding when the expected limit is 0 and the relative part
    // vanishes.
    EXPECT_NEAR(proposal.Low, c.Low, 1E-12L * std::fabs(c.Low) + 1E-15L);
    EXPECT_NEAR(proposal.High, c.High, 1E-12L * std::fabs(c.High) + 1E-15L);
    EXPECT_EQ(proposal.Intervals, c.Intervals);
    EXPECT_EQ(proposal.Digits, c.Digits);
  }
}

struct NiceCase {
  bool Log;
  Real Min, Max;
  Real NiceMin, NiceMax;
  int Intervals;
};

// Automatic scales of a plot, made again for the data it now holds.
const NiceCase kNiceScales[] = {
    {false, 0.13L, 0.87L, 0.1L, 0.9L, 8}, {false, 5, 5, 4.5L, 5.5L, 5}, {false, 0, 0, -1, 1, 5},
    {false, 0, 400, 0, 400, 8},           {true, 3, 700, 1, 1000, 5},
};

TEST(NiceScaleTest, HoldsTheDataOnNeatTicks) {
  for (const NiceCase& c : kNiceScales) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.Min) << " .. " << static_cast<double>(c.Max));
    // NiceScale takes these by reference and overwrites them, so the constant cases are copied
    // first. Equal limits are spread, 5 .. 5 to 4.5 .. 5.5, where ProposeScale leaves 4 .. 4
    // alone.
    Real min = c.Min;
    Real max = c.Max;
    int intervals = 0;
    NiceScale(c.Log, min, max, intervals);
    EXPECT_NEAR(min, c.NiceMin, 1E-12L);
    EXPECT_NEAR(max, c.NiceMax, 1E-12L);
    EXPECT_EQ(intervals, c.Intervals);
  }
}

TEST(ProposeScaleTest, AnInfiniteRangeKeepsTheScannedLimits) {
  // The answer has the same 5 intervals and 4 digits that the equal limits 4 .. 4 get in
  // kProposals.
  const ScaleProposal proposal = ProposeScale(false, -1E3999L, 3);
  EXPECT_EQ(proposal.Low, -1E3999L);
  EXPECT_EQ(proposal.High, 3);
  EXPECT_EQ(proposal.Intervals, 5);
  EXPECT_EQ(proposal.Digits, 4);
}

TEST(NiceScaleTest, AnEmptyOrReversedRangeEndsWithoutLooping) {
  // The lower limit starts above the upper one. What becomes of the two is not checked, just that
  // the call returns with 5 intervals.
  Real min = 1E3999L;
  Real max = -1E3999L;
  int intervals = 0;
  NiceScale(false, min, max, intervals);
  EXPECT_EQ(intervals, 5);
  EXPECT_EQ(CountIntervals(-3, 1), 5);
}

}  // namespace
}  // namespace zor
