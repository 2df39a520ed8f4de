#include "engine/plot/nice_scale.h"

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/sentinels.h"
#include "engine/plot/axis_scale.h"

namespace zor {
namespace {

// Rounded to single precision first, so that 2.9999999 from a logarithm counts as the 3 it stands for.
Real Trunc(Real x) { return std::trunc(static_cast<Real>(static_cast<float>(x))); }
int Round(Real x) { return RoundToInt(static_cast<float>(x)); }

Real PowerOfTen(Real exponent) { return RaiseToPower(10, exponent); }

bool IsUsableRange(Real range) { return range > 0 && range != kNotSet && range != kInfinity; }

// A tighten of the limits shrinks the range each time it changes something; this many rounds are more
// than any range needs, and keep rounding noise from going on for ever.
constexpr int kMostTightenings = 100;

// 5 intervals become 10 for the trimming; a trimmed end takes one away, and fewer than 5 are doubled.
int TrimmedCount(int intervals) {
  --intervals;
  return intervals < 5 ? 2 * intervals : intervals;
}

// Takes away empty intervals at both ends. Returns the count of intervals that is left.
int Tighten(Real& min, Real& max, int intervals, Real data_min, Real data_max) {
  for (int round = 0; round < kMostTightenings; ++round) {
    bool changed = false;
    int n = intervals == 5 ? 10 : intervals;
    intervals = n;
    const Real top = min + (max - min) * (n - 1) / n;
    if (data_max <= top + top * 1E-12L) {
      max = top;
      intervals = n = TrimmedCount(n);
      changed = true;
    }
    const Real bottom = min + (max - min) / n;
    if (bottom - bottom * 1E-12L <= data_min) {
      min = bottom;
      intervals = TrimmedCount(n);
      changed = true;
    }
    if (!changed) break;
  }
  return intervals;
}

// Decades that hold the data, from the decade below the smallest value to the one above the largest.
void LogDecades(Real& low, Real& high, Real data_low, Real data_high) {
  if (low <= 0) low = 1E-6L;
  const Real low_log = Log10Safe(low);
  low = PowerOfTen(SignValue(low_log) * Trunc(std::fabs(low_log) + 0.99L) - 1);
  const Real high_log = Log10Safe(high) + 1;
  high = PowerOfTen(SignValue(high_log) * Trunc(std::fabs(high_log) + 0.99L));
  while (low > data_low && low > 1E-99L) low /= 10;
  while (low < data_low / 10) low *= 10;
  while (high > data_high * 10) high /= 10;
  while (high < data_high) high *= 10;
}

// The largest of 1, 2 and 5 times a power of ten that is a useful step over the range.
Real ChooseStep(Real range) {
  const Real step = PowerOfTen(Trunc(Log10Safe(range)));
  if (range < step / 5) return step / 5;
  if (range < step / 2) return step / 2;
  return step;
}

void RoundOutwards(Real& low, Real& high, Real step, Real data_low, Real data_high) {
  low = step * Trunc(low / step);
  while (low > data_low) low -= step;
  high = step * Trunc((high + 0.99L * step) / step);
  while (high < data_high) high += step;
}

}  // namespace

int CountIntervals(Real range, Real step) {
  Real count = range / step;
  if (!(count > 0) || !std::isfinite(count)) return 5;
  while (count < 10) count *= 10;
  for (int n = 9; n >= 3; --n) {
    if (std::fabs(n * Round(count / n) - count) < 1E-6L) return n;
  }
  return 5;
}

void NiceScale(bool log, Real& min, Real& max, int& intervals) {
  const Real min0 = min;
  const Real max0 = max;
  if (log) {
    intervals = 5;
    LogDecades(min, max, min0, max0);
    return;
  }
  Real step = 1;
  const auto count = [&] {
    if (max - min == 0) {
      // A single value: a range around it, of one either side of zero, else a tenth of it.
      if (std::fabs(min) <= 1E-15L) {
        min -= 1;
        max += 1;
      } else {
        min -= 0.1L * std::fabs(min);
        max += 0.1L * std::fabs(max);
      }
      intervals = CountIntervals(2, step);
    } else {
      intervals = CountIntervals(max - min, step);
    }
  };
  if (IsUsableRange(max - min)) {
    step = ChooseStep(max - min);
    RoundOutwards(min, max, step, min0, max0);
    count();
    intervals = Tighten(min, max, intervals, min0, max0);
  }
  count();
}

ScaleProposal ProposeScale(bool log, Real data_low, Real data_high) {
  ScaleProposal proposal{.Low = data_low, .High = data_high};
  if (std::fabs(data_high - data_low) < 1E-6L) return proposal;
  if (log) {
    proposal.Digits = 0;
    LogDecades(proposal.Low, proposal.High, data_low, data_high);
    return proposal;
  }
  const Real range = data_high - data_low;
  if (!IsUsableRange(range) || std::fabs(data_low) == kInfinity || std::fabs(data_high) == kInfinity) {
    return proposal;  // the scanned limits as they are
  }
  const Real log_range = Trunc(Log10Safe(range));
  Real step = PowerOfTen(log_range);
  if (step / 5 > range) {
    step /= 5;
  } else if (step / 2 > range) {
    step /= 2;
  }
  Real& low = proposal.Low;
  Real& high = proposal.High;
  RoundOutwards(low, high, step, data_low, data_high);
  int n = CountIntervals(high - low, step);
  // Decimals enough to tell the ticks apart, while the numbers are neither huge nor tiny.
  int decimals = Round(Log10Safe((high - low) / n));
  if (decimals <= 0) --decimals;
  decimals = std::max(-decimals, 0);
  proposal.Digits = std::fabs(log_range) < 5 ? decimals : 3;
  Tighten(low, high, n, data_low, data_high);
  if (proposal.Digits == 0 && std::fabs(Round(low) - low) > 0.01L) proposal.Digits = 1;
  proposal.Intervals = CountIntervals(high - low, step);
  return proposal;
}

}  // namespace zor
