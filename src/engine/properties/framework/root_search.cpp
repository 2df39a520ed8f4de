/*
 * Finds where a residual crosses zero in a positive variable. FindRoot tells from the residual's
 * sign and slope on which side of the current point the root lies, narrows an Interval with that,
 * and has the interval confine the proposed step before the residual is worked out there. WalkEnd
 * applies the same sign rule to give the direction alone. ScanForRoot looks for a change of sign
 * on an even grid and hands that bracket to FindRoot. Found has to be tested before a Root's X is
 * used.
 */
#include "engine/properties/framework/root_search.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/secant.h"

namespace zor {
namespace {

constexpr int kMaxSteps = 100;

// Relative distances in the variable.
constexpr Real kPrecision = 1e-13L;
constexpr Real kNoise = 1e-10L;       // a secant through points this close shows rounding errors
constexpr Real kLocalSecant = 1e-3L;  // one through points this close shows the slope
constexpr Real kNoRoomLeft = 1e-17L;

// Where the root can still be.
class Interval {
 public:
  explicit Interval(const RootSearch& search) : search_(search), low_(search.Low), high_(search.High) {}

  // For a point where the residual has a value. Exclude alone serves points without one: they move
  // an end but do not mark it as tried, so they cannot complete a bracket.
  void Narrow(Real x, bool root_above) {
    Exclude(x, root_above);
    (root_above ? low_tried_ : high_tried_) = true;
  }
  void Exclude(Real x, bool root_above) { (root_above ? low_ : high_) = x; }

  bool IsBracket() const { return low_tried_ && high_tried_; }
  bool IsEmpty() const { return high_ - low_ <= kNoRoomLeft * low_; }
  Real Middle() const { return (low_ + high_) / 2; }

  // The proposed step from x, which is one end of the interval, cut to what the search allows.
  Real Confine(Real x, Real proposal, bool root_above) const {
    // From x = 100 with Grow = 1.5 the limit is 150: a proposal of 180 is cut to it, and one of
    // 90, which leads away from the root, is replaced by it. With high_ at 140 the step goes to
    // the middle instead, 120.
    if (root_above) {
      const Real farthest = x * search_.Grow;
      const Real next = proposal > x ? std::min(proposal, farthest) : farthest;
      return next < high_ ? next : Middle();
    }
    // With x = 100, Shrink = 0.8 and Landmark = 90 the limit is 90 rather than 80. From 90 itself
    // the landmark no longer holds the step back, and the limit is 72.
    const Real farthest = std::max(x * search_.Shrink, x > search_.Landmark ? search_.Landmark : 0);
    const Real next = proposal < x ? std::max(proposal, farthest) : farthest;
    return next > low_ ? next : Middle();
  }

 private:
  const RootSearch& search_;
  Real low_;
  Real high_;
  bool low_tried_ = false;
  bool high_tried_ = false;
};

bool HasSettled(Real previous, Real x, Real proposal) {
  const Real last_step = std::abs(x - previous) / x;
  return last_step < kNoise || (last_step < kLocalSecant && std::abs(proposal - x) < kPrecision * x);
}

}  // namespace

// A secant search, kept inside the interval that the slope and the points so far leave for the root.
Root FindRoot(const Residual& residual, const RootSearch& search) {
  Real x = search.Start;
  Real f = residual(x);
  if (!std::isfinite(f)) return {};
  const bool rising = search.Direction == Slope::AsAtStart ? residual(x * (1 + search.FirstStep)) > f
                                                           : search.Direction == Slope::Rising;
  Root best{x, f};
  Interval interval(search);
  SecantSearchState secant{.PrevX = x, .PrevF = f};
  Real previous = 0;
  Real earlier_size[2] = {kUnbounded, kUnbounded};

  for (int step = 0; step < kMaxSteps && f != 0 && !Failed(); ++step) {
    // A negative residual on a rising branch puts the root above x, and so does a positive one on
    // a falling branch.
    const bool root_above = (f < 0) == rising;
    interval.Narrow(x, root_above);
    Real next = x * (root_above ? 1 + search.FirstStep : 1 - search.FirstStep);
    if (step > 0) {
      // The secant gets copies, so that x and f still hold the evaluated point for the tests
      // below.
      Real secant_f = f;
      next = x;
      SecantStep(step, next, secant_f, secant);
      if (std::abs(f) <= search.Tolerance && HasSettled(previous, x, next)) break;
    }
    // A kink, as at the edge of the dome, slows a secant to a crawl.
    if (interval.IsBracket() && std::abs(f) > earlier_size[step % 2] / 2) next = interval.Middle();
    // The slot just compared held the size from two steps back, or infinity at first. Sizes of 8,
    // 6 and 5 bisect a bracket at the third, since 5 > 8 / 2.
    earlier_size[step % 2] = std::abs(f);

    Real next_f = kNotANumber;
    // A point without a value becomes the far end of the interval, so the next try is halfway back
    // to x: from 100, a failure at 150 leads to 125, then to 112.5. These tries use up kMaxSteps
    // too.
    for (; !interval.IsEmpty() && step < kMaxSteps && !Failed(); ++step) {
      next = interval.Confine(x, next, root_above);
      next_f = residual(next);
      if (std::isfinite(next_f)) break;
      interval.Exclude(next, !root_above);
    }
    if (!std::isfinite(next_f)) break;
    previous = x;
    x = next;
    f = next_f;
    if (std::abs(f) <= std::abs(best.F)) best = {x, f};
  }
  // The tolerance alone decides here, so a search that ran out of steps or room still counts if
  // its best point meets it.
  best.Found = std::abs(best.F) <= search.Tolerance && !Failed();
  return best;
}

Real WalkEnd(const Residual& residual, const RootSearch& search) {
  const Real f = residual(search.Start);
  if (!std::isfinite(f)) return kNotANumber;
  const bool rising = search.Direction == Slope::AsAtStart
                          ? residual(search.Start * (1 + search.FirstStep)) > f
                          : search.Direction == Slope::Rising;
  return (f < 0) == rising ? search.High : search.Low;
}

Root ScanForRoot(const Residual& residual, Real low, Real high, Real tolerance, const SureSign& sure_sign) {
  struct Point {
    Real X;
    int SureSign;
    Real F = kNotANumber;
    // Copied along with F when `right` becomes the next `left`, so the scan itself works out a
    // shared grid point once at most.
    bool Evaluated = false;
  };
  const auto point_at = [&](Real x) { return Point{x, sure_sign ? sure_sign(x) : 0}; };
  const auto evaluate = [&](Point& point) {
    if (point.Evaluated) return;
    point.F = residual(point.X);
    point.Evaluated = true;
  };
  Point left = point_at(low);
  for (int i = 1; i <= kScanIntervals && !Failed(); ++i) {
    Point right = point_at(low + (high - low) * i / kScanIntervals);
    if (left.SureSign == 0 || left.SureSign != right.SureSign) {
      evaluate(left);
      evaluate(right);
      // Not a number on either side fails this test, so such an interval is passed over; a zero at
      // an end passes it.
      if (left.F * right.F <= 0) {
        const Root root = FindRoot(residual, {.Start = right.X,
                                              .Direction = right.F > left.F ? Slope::Rising : Slope::Falling,
                                              .Tolerance = tolerance,
                                              .Low = left.X,
                                              .High = right.X});
        // A change of sign may be a jump instead of a root; the scan then goes on to the next
        // interval.
        if (root.Found) return root;
      }
    }
    left = right;
  }
  return {};
}

}  // namespace zor
