// INTERPOLATE2D: a surface through, or fitted to, the scattered points that lie nearest to the target.

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/warnings.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/functions/lookup_access.h"

namespace zor {
namespace {

constexpr int kLeastPoints = 8;
constexpr int kLeastRowsKept = 4;
constexpr size_t kMostBasisPoints = 8000;  // their matrix takes a gigabyte
constexpr std::string_view kName = "Interpolate2D";

// X and Y are measured from the target.
struct Point {
  Real X = 0;
  Real Y = 0;
  Real Z = 0;
};

struct Distance {
  Real Squared = 0;
  int Row = 0;

  bool operator<(const Distance& other) const { return Squared < other.Squared; }
};

// Rows of coefficients, each followed by its right side.
using System = std::vector<std::vector<Real>>;

// Gaussian elimination with partial pivoting. Nothing when a pivot is no larger than `least_pivot`.
std::optional<std::vector<Real>> SolveDense(System rows, Real least_pivot) {
  const size_t size = rows.size();
  for (size_t k = 0; k < size; ++k) {
    const auto smaller = [&](const auto& a, const auto& b) { return std::abs(a[k]) < std::abs(b[k]); };
    const auto place = rows.begin() + static_cast<ptrdiff_t>(k);
    std::iter_swap(place, std::max_element(place, rows.end(), smaller));
    CheckUserInterrupt();
    if (Failed() || !(std::abs(rows[k][k]) > least_pivot)) return {};
    for (size_t i = k + 1; i < size; ++i) {
      const Real factor = rows[i][k] / rows[k][k];
      for (size_t j = k; j <= size; ++j) rows[i][j] -= factor * rows[k][j];
    }
  }
  std::vector<Real> solution(size);
  for (size_t i = size; i-- > 0;) {
    Real rest = rows[i][size];
    for (size_t j = i + 1; j < size; ++j) rest -= rows[i][j] * solution[j];
    solution[i] = rest / rows[i][i];
  }
  return solution;
}

Real Separation(const Point& a, const Point& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
}

// The linear radial basis: a weighted sum of the distances to the points, which passes through every one.
Real RadialBasis(const std::vector<Point>& points) {
  if (points.size() > kMostBasisPoints) return FailedValue(Msg::NotEnoughMemoryForProcess);
  const auto apart = [&](const Point& point) { return Separation(point, points.front()) > 0; };
  if (std::none_of(points.begin(), points.end(), apart)) return FailedValue(Msg::Singularity);

  System system;
  for (const Point& point : points) {
    std::vector<Real>& row = system.emplace_back();
    for (const Point& other : points) row.push_back(Separation(point, other));
    row.push_back(point.Z);
  }
  const std::optional<std::vector<Real>> weights = SolveDense(std::move(system), 0);
  if (!weights) return Failed() ? kFailedValue : FailedValue(Msg::Interpolate2DFailed);
  Real sum = 0;
  for (size_t at = 0; at < points.size(); ++at) sum += (*weights)[at] * Separation(points[at], {});
  return sum;
}

// Maps one coordinate of the points to -1..1, which keeps the normal equations well conditioned.
struct Span {
  Real Low = kInfinity;
  Real High = -kInfinity;

  void Include(Real x) {
    Low = std::min(Low, x);
    High = std::max(High, x);
  }
  Real Width() const { return High - Low; }
  Real Scaled(Real x) const { return (2 * x - Low - High) / Width(); }
};

std::array<Span, 2> SpansOf(const std::vector<Point>& points) {
  std::array<Span, 2> spans;
  for (const Point& point : points) {
    spans[0].Include(point.X);
    spans[1].Include(point.Y);
  }
  return spans;
}

Real QuadraticSurface(const std::vector<Point>& points) {
  constexpr size_t kTerms = 6;
  constexpr Real kRoundingNoise = 1E-17L;
  const std::array<Span, 2> spans = SpansOf(points);
  const auto terms_at = [&](const Point& point) {
    const Real x = spans[0].Scaled(point.X);
    const Real y = spans[1].Scaled(point.Y);
    return std::array<Real, kTerms + 1>{1, x, x * x, y, y * y, x * y, point.Z};
  };
  System normal(kTerms, std::vector<Real>(kTerms + 1));
  for (const Point& point : points) {
    const auto terms = terms_at(point);
    for (size_t i = 0; i < kTerms; ++i) {
      for (size_t j = 0; j <= kTerms; ++j) normal[i][j] += terms[i] * terms[j];
    }
  }
  const auto coefficients = SolveDense(std::move(normal), kRoundingNoise * points.size());
  if (!coefficients) return Failed() ? kFailedValue : FailedValue(Msg::Singularity);
  const auto terms = terms_at({});
  return std::inner_product(coefficients->begin(), coefficients->end(), terms.begin(), Real{0});
}

void HeapSort(std::vector<Distance>& heap) {
  const auto sift_down = [&](size_t parent, size_t size) {
    for (size_t child = 2 * parent + 1; child < size; parent = child, child = 2 * parent + 1) {
      if (child + 1 < size && heap[child] < heap[child + 1]) ++child;
      if (!(heap[parent] < heap[child])) return;
      std::swap(heap[parent], heap[child]);
    }
  };
  for (size_t parent = heap.size() / 2; parent-- > 0;) sift_down(parent, heap.size());
  for (size_t size = heap.size(); size-- > 1;) {
    std::swap(heap.front(), heap[size]);
    sift_down(0, size);
  }
}

// Distance counts in fractions of each column's range.
std::vector<Point> Nearest(const std::vector<Point>& points, const std::array<Span, 2>& spans, size_t count) {
  if (count == points.size()) return points;
  std::vector<Distance> distances;
  distances.reserve(points.size());
  for (const Point& point : points) {
    const Real x = point.X / spans[0].Width();
    const Real y = point.Y / spans[1].Width();
    distances.push_back({x * x + y * y, static_cast<int>(distances.size())});
  }
  std::vector<Distance> least(count + 1);
  std::partial_sort_copy(distances.begin(), distances.end(), least.begin(), least.end());
  // On a grid several points may tie for the last place. Saved results depend on which of them heapsort
  // picks.
  if (!(least[count - 1] < least[count])) {
    HeapSort(distances);
    least = std::move(distances);
  }
  std::vector<Point> nearest;
  for (size_t at = 0; at < count; ++at) nearest.push_back(points[least[at].Row]);
  return nearest;
}

// Incomplete rows are allowed only at the end.
std::vector<Point> ReadPoints(const TableRec& table, const std::array<int, 3>& columns, Real x, Real y) {
  const auto cell = [&](int row, int axis) { return table.Column(columns[axis]).Cell(row).Value; };
  const auto incomplete = [&](int row) {
    return IsBlank(cell(row, 0)) || IsBlank(cell(row, 1)) || IsBlank(cell(row, 2));
  };
  // The table's rows are counted before incomplete ones at its end are dropped, down to a few.
  int rows = table.Rows;
  if (rows < kLeastPoints) Fail(Msg::TooFewPoints, kLeastPoints, kName);
  while (rows > kLeastRowsKept && incomplete(rows)) --rows;

  std::vector<Point> points;
  points.reserve(rows);
  for (int row = 1; row <= rows && !Failed(); ++row) {
    if (incomplete(row)) Fail(Msg::MissingDataInRow, row, "");
    points.push_back({cell(row, 0) - x, cell(row, 1) - y, cell(row, 2)});
  }
  return points;
}

// The size of `method` is the number of points to use; its sign chooses the surface.
Real Interpolate2D(const LookupSource& source, const std::array<int, 3>& columns, Real x, Real y,
                   int method) {
  const std::vector<Point> points = ReadPoints(source.Table(), columns, x, y);
  if (Failed()) return kFailedValue;
  const std::array<Span, 2> spans = SpansOf(points);
  for (size_t axis = 0; axis < spans.size(); ++axis) {
    if (spans[axis].Width() == 0) return FailedValue(Msg::NoVariability, source.ColumnName(columns[axis]));
  }
  const int64_t wanted = std::abs(int64_t{method});
  if (wanted < kLeastPoints) AddWarning(MessageText(Msg::TooFewPoints, kLeastPoints, kName));
  const std::vector<Point> nearest =
      Nearest(points, spans, std::min(std::max<int64_t>(wanted, kLeastPoints), std::ssize(points)));
  return method < 0 ? QuadraticSurface(nearest) : RadialBasis(nearest);
}

}  // namespace

void RunInterpolate2D(Evaluation& evaluation) {
  const int method = evaluation.PopInteger();
  const Real y = evaluation.Pop();
  const Real x = evaluation.Pop();
  // Which of the three columns, counted from 0, hold x and y.
  const int y_place = evaluation.PopInteger() - 1;
  const int x_place = evaluation.PopInteger() - 1;
  const std::span<const Real> names = evaluation.PopValues(3);
  const std::optional<LookupSource> source = LookupSource::Pop(evaluation);
  if (!source) return;
  evaluation.Pop();  // the sub-code

  const std::array places = {x_place, y_place, 3 - x_place - y_place};
  std::array<int, 3> columns = {};
  for (size_t axis = 0; axis < columns.size(); ++axis) {
    columns[axis] = RoundToInt(source->ColumnNumber(names[places[axis]]));
    if (!Failed() && !source->Table().HasColumn(columns[axis]))
      Fail(Msg::ColumnOutsideTable, columns[axis], "Lookup");
    if (Failed() || !source->HasColumnOf(columns[axis], CellType::Number)) return;
  }
  evaluation.Push(Interpolate2D(*source, columns, x, y, method));
}

}  // namespace zor
