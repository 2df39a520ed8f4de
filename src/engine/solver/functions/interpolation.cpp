// INTERPOLATE and DIFFERENTIATE: a polynomial through the two to four rows around the given value.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/warnings.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/functions/lookup_access.h"

namespace zor {
namespace {

constexpr int kLinearPoints = 2;
constexpr int kCubicPoints = 4;
// A cubic needs four points but is used only from five rows up.
constexpr int kLeastRowsForCubic = 5;

struct Point {
  Real X = 0;
  Real Y = 0;
};

struct ValueAndSlope {
  Real Value = 0;
  Real Slope = 0;
};

// Newton's divided differences. The nearest point leads, so that at a point its own value comes out exactly.
ValueAndSlope PolynomialThrough(std::span<Point> points, Real x) {
  const auto nearer = [&](const Point& a, const Point& b) { return std::abs(a.X - x) < std::abs(b.X - x); };
  std::iter_swap(points.begin(), std::min_element(points.begin(), points.end(), nearer));
  // Goes from the end down, so that points[at - 1].Y is still the difference of the order before.
  // Equal X would divide by zero here; At rules them out. For (1, 1), (2, 4), (3, 9) the Y become
  // 1, 3, 1.
  for (size_t order = 1; order < points.size(); ++order) {
    for (size_t at = points.size() - 1; at >= order; --at) {
      points[at].Y = (points[at].Y - points[at - 1].Y) / (points[at].X - points[at - order].X);
    }
  }
  ValueAndSlope result;
  // Horner's scheme for the value and its derivative at once. Slope comes first because it needs
  // Value from before this step. The points above give 1.44 and a slope of 2.4 at x = 1.2.
  for (size_t at = points.size(); at-- > 0;) {
    result.Slope = result.Slope * (x - points[at].X) + result.Value;
    result.Value = result.Value * (x - points[at].X) + points[at].Y;
  }
  return result;
}

// One column as a function of another, over the rows from the first to the last that has a given value.
class Curve {
 public:
  // The number of points follows from the code's place in its group: the first means two, the next
  // three, then four, which is all that the array in At can hold. Blanks are skipped at both ends
  // only; one in between fails later, in Given.
  Curve(const LookupSource& source, int given, int result, InterpolateCode code)
      : source_(source),
        given_(given),
        result_(result),
        differentiates_(code >= InterpolateCode::DifferentiateLinear),
        wanted_points_(kLinearPoints + static_cast<int>(code) -
                       static_cast<int>(differentiates_ ? InterpolateCode::DifferentiateLinear
                                                        : InterpolateCode::Linear)),
        last_(source.Table().Rows) {
    while (first_ <= last_ && IsBlank(Stored(first_, given_))) ++first_;
    while (last_ > first_ && IsBlank(Stored(last_, given_))) --last_;
  }

  Real At(Real x, bool inverted) const {
    if (last_ - first_ + 1 < kLinearPoints) return FailedValue(Msg::NoSuchLookupCell);
    const int row = FindBracketRow(x);
    const int count = PointCount();
    // More than two points start one row ahead of the bracket, and the clamp keeps them inside the
    // data. With rows 1 to 10, four points and row 9, the start moves from 8 to 7. PointCount
    // never exceeds the rows, which keeps the clamp's bounds in order.
    const int start = std::clamp(count == kLinearPoints ? row : row - 1, first_, last_ - count + 1);

    std::array<Point, kCubicPoints> points;
    for (int at = 0; at < count; ++at) {
      points[at] = {Given(start + at), Stored(start + at, result_)};
      // Also catches a blank that FindBracketRow met on its way.
      if (Failed()) return kFailedValue;
      if (IsBlank(points[at].Y)) return WithoutData(points[at].X, row);
      const auto repeats = [&](const Point& earlier) { return earlier.X == points[at].X; };
      if (std::any_of(points.begin(), points.begin() + at, repeats)) return FailRepeated(points[at].X);
    }
    const ValueAndSlope curve = PolynomialThrough(std::span(points).first(count), x);
    if (!differentiates_) return curve.Value;
    if (!inverted) return curve.Slope;
    // The slope of the inverse curve is the reciprocal, 0.25 for a slope of 4; a flat curve has
    // none.
    return curve.Slope != 0 ? 1 / curve.Slope : FailedValue(Msg::DivisionByZero);
  }

 private:
  Real Stored(int row, int column) const { return source_.Table().Column(column).Cell(row).Value; }

  Real Given(int row) const {
    const Real value = Stored(row, given_);
    return IsBlank(value) ? FailedValue(Msg::NonNumericCell, row, given_, "Lookup") : value;
  }

  // The row at or before x, or the nearer end when x is beyond the column's values.
  int FindBracketRow(Real x) const {
    if (Given(first_) == x) return first_;
    if (Given(last_) == x) return last_;
    const int side = SignInt(Given(first_) - x);
    // A row is before x when it lies on the first row's side of it, so one search serves rising
    // and falling columns. A cell equal to x is not before it.
    const auto is_before = [&](int row) { return SignInt(Given(row) - x) == side; };

    int before = first_;
    int after = last_;
    // Both ends lie on one side of x, so halving cannot start. In 1, 5, 2 with x = 3 the scan
    // stops at rows 1 and 2.
    if (is_before(last_)) {
      // The column may rise and fall again: the first crossing counts.
      for (after = first_ + 1; after <= last_ && is_before(after) && !Failed();) before = after++;
      if (after > last_) return NearerEnd(x);
    }
    // Keeps `before` on the first row's side and `after` off it. After a scan the two are
    // neighbours already.
    while (after - before > 1) {
      const int middle = (before + after) / 2;
      (is_before(middle) ? before : after) = middle;
    }
    return Given(after) == x ? after : before;
  }

  int NearerEnd(Real x) const {
    AddWarning(MessageText(Msg::ExtrapolationRequired, source_.ColumnName(result_), source_.Title(),
                           source_.ColumnName(given_), FormatNumber(x)));
    return std::abs(Given(first_) - x) >= std::abs(Given(last_) - x) ? last_ : first_;
  }

  int PointCount() const {
    const int rows = last_ - first_ + 1;
    // Three wanted points in two rows become two. Four wanted points in four rows become a line,
    // not a parabola.
    if (wanted_points_ < kCubicPoints || rows >= kLeastRowsForCubic) return std::min(wanted_points_, rows);
    AddWarning(MessageText(Msg::LinearInterpolationUsed, differentiates_ ? "Differentiate" : "Interpolate"));
    return kLinearPoints;
  }

  // The value in the bracket's row can stand in for an interpolated one, but not for a slope.
  Real WithoutData(Real lacking_x, int row) const {
    // The error is raised first for its text, which becomes a warning when the row has a value to
    // offer. The text must be taken before the error is cleared.
    Fail(Msg::DataNotProvided, source_.ColumnName(result_), source_.ColumnName(given_),
         FormatNumber(lacking_x), source_.Title());
    if (differentiates_ || IsBlank(Stored(row, result_))) return kFailedValue;
    AddWarning(PendingErrorText());
    ClearError();
    return Stored(row, result_);
  }

  Real FailRepeated(Real x) const {
    if (differentiates_) return FailedValue(Msg::DivisionByZero);
    return FailedValue(Msg::InterpolationDivisionByZero, source_.ColumnName(given_),
                       source_.Table().TableName, FormatNumber(x));
  }

  // A reference, so the source has to outlive the curve.
  const LookupSource& source_;
  const int given_;
  const int result_;
  // Must stay declared before wanted_points_, whose initializer reads it.
  const bool differentiates_;
  const int wanted_points_;
  int first_ = 1;
  int last_;
};

}  // namespace

void RunInterpolate(Evaluation& evaluation) {
  const Real x = evaluation.Pop();
  // The call gave the value of the column that it differentiates.
  const bool inverted = evaluation.PopInteger() < 0;
  const Real given_name = evaluation.Pop();
  const Real result_name = evaluation.Pop();
  const std::optional<LookupSource> source = LookupSource::Pop(evaluation);
  if (!source) return;
  const auto code = evaluation.PopCode<InterpolateCode>();
  evaluation.Pop();  // the sub-code once more

  const int given = RoundToInt(source->ColumnNumber(given_name));
  const int result = Failed() ? 0 : RoundToInt(source->ColumnNumber(result_name));
  if (Failed() || !source->HasColumnOf(result, CellType::Number) ||
      !source->HasColumnOf(given, CellType::Number))
    return;
  // The curve reads its columns unchecked, so both must be known to exist and to hold numbers by
  // now.
  evaluation.Push(Curve(*source, given, result, code).At(x, inverted));
}

}  // namespace zor
