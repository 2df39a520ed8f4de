#include "engine/analysis/min_max/search_methods.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "engine/core/sentinels.h"

namespace zor {
namespace {

using Point = std::vector<Real>;

constexpr Real kWorst = std::numeric_limits<Real>::infinity();
// 2 - the golden ratio: the part of an interval by which a golden-section step goes into it.
const Real kGoldenPart = (3 - std::sqrt(5.0L)) / 2;
constexpr Real kSpanFraction = 1E-10L;

// A variable's own scale, which keeps a tolerance meaningful at and near zero.
Real ScaleOf(Real x, Real lower, Real upper) {
  const Real span = upper - lower;
  return std::max(std::abs(x),
                  std::isfinite(span) && span < kInfinity ? kSpanFraction * span : kSpanFraction);
}

// The objective's change is relative to its size, but no finer than `tolerance` squared, so that a minimum
// of zero can be reached.
bool ValueSettled(Real old_value, Real new_value, Real tolerance) {
  if (!std::isfinite(old_value) || !std::isfinite(new_value)) return false;
  return std::abs(new_value - old_value) <= tolerance * (std::abs(new_value) + tolerance);
}

Real Dot(std::span<const Real> a, std::span<const Real> b) {
  return std::inner_product(a.begin(), a.end(), b.begin(), Real{0});
}

}  // namespace

Objective::Objective(Function function, int max_calls)
    : function_(std::move(function)), max_calls_(std::max(max_calls, 1)) {}

Real Objective::operator()(std::span<const Real> point) {
  if (Ended()) return kWorst;
  ++calls_;
  const std::optional<Real> value = function_(point);
  if (!value) {
    stopped_ = true;
    return kWorst;
  }
  const Real result = std::isnan(*value) ? kWorst : *value;
  if (best_point_.empty() || result < best_value_) {
    best_point_.assign(point.begin(), point.end());
    best_value_ = result;
  }
  return result;
}

bool SearchBounds::IsFinite(size_t variable) const {
  return std::abs(Lower[variable]) < kInfinity && std::abs(Upper[variable]) < kInfinity;
}

std::vector<Real> SearchBounds::Project(std::vector<Real> point) const {
  for (size_t at = 0; at < point.size(); ++at) point[at] = std::clamp(point[at], Lower[at], Upper[at]);
  return point;
}

bool HasSettled(Real old_value, Real new_value, std::span<const Real> old_point,
                std::span<const Real> new_point, const SearchBounds& bounds, Real tolerance) {
  if (!ValueSettled(old_value, new_value, tolerance)) return false;
  for (size_t at = 0; at < new_point.size(); ++at) {
    const Real scale = ScaleOf(new_point[at], bounds.Lower[at], bounds.Upper[at]);
    if (std::abs(new_point[at] - old_point[at]) > tolerance * scale) return false;
  }
  return true;
}

SearchOutcome GoldenSection(Objective& objective, Real lower, Real upper, Real tolerance) {
  const auto at = [&](Real x) { return objective(std::span<const Real>(&x, 1)); };
  Real a = lower;
  Real b = upper;
  Real x1 = a + kGoldenPart * (b - a);
  Real x2 = b - kGoldenPart * (b - a);
  Real f1 = at(x1);
  Real f2 = at(x2);
  SearchOutcome outcome;
  while (!objective.Ended()) {
    ++outcome.Iterations;
    if (f1 < f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = a + kGoldenPart * (b - a);
      f1 = at(x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = b - kGoldenPart * (b - a);
      f2 = at(x2);
    }
    const Real best = f1 < f2 ? x1 : x2;
    if (b - a <= tolerance * ScaleOf(best, lower, upper) && ValueSettled(f1, f2, tolerance)) {
      outcome.Converged = true;
      break;
    }
  }
  return outcome;
}

namespace {

struct Bracket {
  Real Lower;
  Real Upper;
  Real Inside;  // lower than both ends, as far as the search went
};

// Steps downhill, each step 1.618 times the last, until the function rises or a bound is reached.
Bracket BracketMinimum(Objective& objective, Real lower, Real upper, Real start) {
  const auto at = [&](Real x) { return objective(std::span<const Real>(&x, 1)); };
  Real step = 0.1L * std::max(std::abs(start), Real{1});
  Real previous = std::clamp(start, lower, upper);
  Real f_previous = at(previous);
  Real x = std::clamp(previous + step, lower, upper);
  Real f = at(x);
  if (f > f_previous) {
    std::swap(previous, x);
    std::swap(f_previous, f);
    step = -step;
  }
  while (!objective.Ended()) {
    step *= 1 + (1 - kGoldenPart);
    const Real next = std::clamp(x + step, lower, upper);
    if (next == x) break;  // at a bound
    const Real f_next = at(next);
    if (f_next > f) return {std::min(previous, next), std::max(previous, next), x};
    previous = x;
    x = next;
    f = f_next;
  }
  return {std::min(previous, x), std::max(previous, x), x};
}

}  // namespace

SearchOutcome QuadraticApproximations(Objective& objective, Real lower, Real upper, Real start,
                                      Real tolerance) {
  Real a = lower;
  Real b = upper;
  Real x = std::clamp(start, lower, upper);
  if (std::abs(lower) >= kInfinity || std::abs(upper) >= kInfinity) {
    const Bracket bracket = BracketMinimum(objective, lower, upper, start);
    a = bracket.Lower;
    b = bracket.Upper;
    x = bracket.Inside;
  }
  if (!(x > a && x < b)) x = a + kGoldenPart * (b - a);

  const auto at = [&](Real point) { return objective(std::span<const Real>(&point, 1)); };
  Real w = x;
  Real v = x;
  Real fx = at(x);
  Real fw = fx;
  Real fv = fx;
  Real d = 0;
  Real e = 0;  // the step before last
  SearchOutcome outcome;
  while (!objective.Ended()) {
    const Real middle = (a + b) / 2;
    const Real tol1 = tolerance * ScaleOf(x, lower, upper) / 2;
    const Real tol2 = 2 * tol1;
    if (std::abs(x - middle) <= tol2 - (b - a) / 2) {
      outcome.Converged = true;
      break;
    }
    ++outcome.Iterations;
    bool golden = true;
    if (std::abs(e) > tol1) {
      Real r = (x - w) * (fx - fv);
      Real q = (x - v) * (fx - fw);
      Real p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::abs(q);
      r = e;
      e = d;
      if (std::isfinite(p) && std::abs(p) < std::abs(q * r / 2) && p > q * (a - x) && p < q * (b - x)) {
        d = p / q;
        const Real u = x + d;
        if (u - a < tol2 || b - u < tol2) d = middle > x ? tol1 : -tol1;
        golden = false;
      }
    }
    if (golden) {
      e = x >= middle ? a - x : b - x;
      d = kGoldenPart * e;
    }
    const Real u = x + (std::abs(d) >= tol1 ? d : (d > 0 ? tol1 : -tol1));
    const Real fu = at(u);
    if (fu <= fx) {
      (u >= x ? a : b) = x;
      v = w, fv = fw;
      w = x, fw = fx;
      x = u, fx = fu;
    } else {
      (u < x ? a : b) = u;
      if (fu <= fw || w == x) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u, fv = fu;
      }
    }
  }
  return outcome;
}

SearchOutcome DirectSearch(Objective& objective, const SearchBounds& bounds, std::span<const Real> start,
                           Real tolerance) {
  constexpr Real kReflection = 1, kExpansion = 2, kContraction = 0.5L, kShrink = 0.5L;
  const size_t n = start.size();
  struct Vertex {
    Point X;
    Real F;
  };
  const auto vertex = [&](Point x) {
    x = bounds.Project(std::move(x));
    const Real f = objective(x);
    return Vertex{std::move(x), f};
  };

  // The usual simplex: 5 % along each axis, or a small step from zero.
  std::vector<Vertex> simplex;
  simplex.push_back(vertex(Point(start.begin(), start.end())));
  for (size_t axis = 0; axis < n && !objective.Ended(); ++axis) {
    Point x = simplex[0].X;
    x[axis] = x[axis] != 0 ? 1.05L * x[axis] : 0.00025L;
    if (x[axis] > bounds.Upper[axis]) x[axis] = simplex[0].X[axis] - (x[axis] - simplex[0].X[axis]);
    simplex.push_back(vertex(std::move(x)));
  }
  const auto by_value = [](const Vertex& a, const Vertex& b) { return a.F < b.F; };
  std::stable_sort(simplex.begin(), simplex.end(), by_value);

  // A new vertex goes after those that are as good: the tie rule of Lagarias et al.
  const auto replace_worst = [&](Vertex&& accepted) {
    simplex.pop_back();
    const auto place = std::upper_bound(simplex.begin(), simplex.end(), accepted, by_value);
    simplex.insert(place, std::move(accepted));
  };
  const auto along = [&](const Point& centroid, Real factor) {
    Point x(n);
    for (size_t j = 0; j < n; ++j) x[j] = centroid[j] + factor * (centroid[j] - simplex[n].X[j]);
    return x;
  };

  SearchOutcome outcome;
  while (!objective.Ended()) {
    bool settled = true;
    for (size_t i = 1; i <= n && settled; ++i)
      settled = HasSettled(simplex[i].F, simplex[0].F, simplex[i].X, simplex[0].X, bounds, tolerance);
    if (settled) {
      outcome.Converged = true;
      break;
    }
    ++outcome.Iterations;

    Point centroid(n, 0);
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) centroid[j] += simplex[i].X[j] / static_cast<Real>(n);
    }
    Vertex reflected = vertex(along(centroid, kReflection));
    if (reflected.F < simplex[0].F) {
      Vertex expanded = vertex(along(centroid, kReflection * kExpansion));
      replace_worst(expanded.F < reflected.F ? std::move(expanded) : std::move(reflected));
      continue;
    }
    if (reflected.F < simplex[n - 1].F) {
      replace_worst(std::move(reflected));
      continue;
    }
    if (reflected.F < simplex[n].F) {
      Vertex outside = vertex(along(centroid, kReflection * kContraction));
      if (outside.F <= reflected.F) {
        replace_worst(std::move(outside));
        continue;
      }
    } else {
      Vertex inside = vertex(along(centroid, -kContraction));
      if (inside.F < simplex[n].F) {
        replace_worst(std::move(inside));
        continue;
      }
    }
    for (size_t i = 1; i <= n && !objective.Ended(); ++i) {
      Point x(n);
      for (size_t j = 0; j < n; ++j) x[j] = simplex[0].X[j] + kShrink * (simplex[i].X[j] - simplex[0].X[j]);
      simplex[i] = vertex(std::move(x));
    }
    std::stable_sort(simplex.begin(), simplex.end(), by_value);
  }
  return outcome;
}

namespace {

struct Slopes {
  Point Gradient;
  Point Curvature;  // the diagonal of the Hessian, where central differences give it
};

// A difference step's part of its variable's scale. A forward difference is off by about step·f''/2 and a
// central one by step²·f'''/6, so the forward step is the smaller.
constexpr Real kCentralStep = 1E-5L;
constexpr Real kForwardStep = 1E-6L;

Real DifferenceStep(Real x, Real part) { return part * std::max(std::abs(x), Real{1}); }

// Differences at `x`, whose value is `f`: central, or forward (backward against an upper bound) at one call a
// variable. Central ones turn one-sided against a bound.
std::optional<Slopes> Differences(Objective& objective, const SearchBounds& bounds, const Point& x, Real f,
                                  bool central) {
  Slopes slopes{Point(x.size()), Point(x.size())};
  for (size_t j = 0; j < x.size(); ++j) {
    const Real step = DifferenceStep(x[j], central ? kCentralStep : kForwardStep);
    Point above = x, below = x;
    above[j] = std::min(x[j] + step, bounds.Upper[j]);
    below[j] = std::max(x[j] - step, bounds.Lower[j]);
    if (!central) (above[j] > x[j] ? below[j] : above[j]) = x[j];
    const Real f_above = above[j] == x[j] ? f : objective(above);
    const Real f_below = below[j] == x[j] ? f : objective(below);
    if (objective.Ended() || !std::isfinite(f_above) || !std::isfinite(f_below)) return std::nullopt;
    if (above[j] == below[j]) continue;  // bounds that hold the variable still
    slopes.Gradient[j] = (f_above - f_below) / (above[j] - below[j]);
    const Real up = above[j] - x[j], down = x[j] - below[j];
    if (up > 0 && down > 0)
      slopes.Curvature[j] = 2 * ((f_above - f) / up - (f - f_below) / down) / (up + down);
  }
  return slopes;
}

// Whether a forward difference's error, step·|f''|/2 with the curvature last measured, would be more than a
// hundredth of some part of the gradient, as it becomes near the minimum.
bool ForwardDifferencesTooCoarse(const Point& x, const Point& gradient, const Point& curvature) {
  for (size_t j = 0; j < x.size(); ++j) {
    if (DifferenceStep(x[j], kForwardStep) * std::abs(curvature[j]) / 2 > 1E-2L * std::abs(gradient[j]))
      return true;
  }
  return false;
}

}  // namespace

SearchOutcome VariableMetric(Objective& objective, const SearchBounds& bounds, std::span<const Real> start,
                             Real tolerance) {
  constexpr Real kSufficientDecrease = 1E-4L;
  constexpr int kMaxBacktracks = 40;
  const size_t n = start.size();
  const auto identity = [n] {
    std::vector<Point> h(n, Point(n, 0));
    for (size_t i = 0; i < n; ++i) h[i][i] = 1;
    return h;
  };

  Point x = bounds.Project(Point(start.begin(), start.end()));
  Real f = objective(x);
  // The first gradient is central, for the curvatures that start the inverse Hessian and judge the forward
  // differences that follow. Those take half the calls, and serve until the gradient is small enough for
  // their error to count; from then on the differences are central, and only a central gradient ends the
  // search.
  std::optional<Slopes> slopes = Differences(objective, bounds, x, f, /*central=*/true);
  std::optional<Point> g;
  if (slopes) g = slopes->Gradient;
  bool central = false;
  Point curvature = slopes ? slopes->Curvature : Point(n, 0);
  // The inverse Hessian starts from the curvatures last measured, where they are positive.
  const auto diagonal_start = [&] {
    std::vector<Point> h = identity();
    for (size_t i = 0; i < n; ++i) {
      if (curvature[i] > 0 && std::isfinite(1 / curvature[i])) h[i][i] = 1 / curvature[i];
    }
    return h;
  };
  std::vector<Point> h = diagonal_start();
  SearchOutcome outcome;
  while (g && !objective.Ended()) {
    ++outcome.Iterations;
    Point p(n, 0);
    for (size_t i = 0; i < n; ++i) p[i] = -Dot(h[i], *g);
    // A variable on a bound that the step would cross is held there.
    const auto hold_at_bounds = [&] {
      for (size_t i = 0; i < n; ++i) {
        if ((x[i] <= bounds.Lower[i] && p[i] < 0) || (x[i] >= bounds.Upper[i] && p[i] > 0)) p[i] = 0;
      }
    };
    hold_at_bounds();
    if (!(Dot(p, *g) < 0)) {
      h = diagonal_start();
      for (size_t i = 0; i < n; ++i) p[i] = -(*g)[i];
      hold_at_bounds();
      if (!(Dot(p, *g) < 0)) {
        outcome.Converged = true;  // a minimum on the bounds
        break;
      }
    }

    Real alpha = 1;
    Point trial;
    Real f_trial = 0;
    bool accepted = false;
    for (int backtrack = 0; backtrack < kMaxBacktracks && !objective.Ended(); ++backtrack) {
      trial = x;
      for (size_t i = 0; i < n; ++i) trial[i] += alpha * p[i];
      trial = bounds.Project(std::move(trial));
      Point moved(n);
      for (size_t i = 0; i < n; ++i) moved[i] = trial[i] - x[i];
      const Real slope = Dot(*g, moved);
      f_trial = objective(trial);
      if (f_trial <= f + kSufficientDecrease * slope) {
        accepted = true;
        break;
      }
      // The minimum of the parabola through f, the slope and f_trial, kept within a tenth and a half.
      const Real denominator = 2 * (f_trial - f - slope);
      const Real next = std::isfinite(f_trial) && denominator > 0 ? -slope * alpha / denominator : alpha / 2;
      alpha = std::clamp(next, alpha / 10, alpha / 2);
    }
    if (!accepted) break;

    const bool settled = HasSettled(f, f_trial, x, trial, bounds, tolerance);
    if (settled && central) {
      outcome.Converged = true;
      break;
    }
    central = central || settled || ForwardDifferencesTooCoarse(x, *g, curvature);
    slopes = Differences(objective, bounds, trial, f_trial, central);
    if (!slopes) break;
    if (central) curvature = slopes->Curvature;
    Point s(n), y(n);
    for (size_t i = 0; i < n; ++i) {
      s[i] = trial[i] - x[i];
      y[i] = slopes->Gradient[i] - (*g)[i];
    }
    x = std::move(trial);
    f = f_trial;
    g = slopes->Gradient;

    const Real ys = Dot(y, s);
    if (!(ys > 1E-12L * std::sqrt(Dot(y, y) * Dot(s, s)))) continue;
    // H := (I - rho s y') H (I - rho y s') + rho s s'
    const Real rho = 1 / ys;
    Point hy(n);
    for (size_t i = 0; i < n; ++i) hy[i] = Dot(h[i], y);
    const Real yhy = Dot(y, hy);
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        h[i][j] += -rho * (s[i] * hy[j] + hy[i] * s[j]) + (rho * rho * yhy + rho) * s[i] * s[j];
      }
    }
  }
  return outcome;
}

namespace {

// Uniform numbers from a fixed sequence, the same with every library.
class Random {
 public:
  Real Uniform() { return static_cast<Real>(engine_() >> 11) * 0x1p-53L; }
  size_t Below(size_t count) { return std::min(static_cast<size_t>(Uniform() * count), count - 1); }

 private:
  std::mt19937_64 engine_{20130405};
};

}  // namespace

SearchOutcome Genetic(Objective& objective, const SearchBounds& bounds, const GeneticSettings& settings) {
  constexpr Real kCrossover = 0.85L;
  constexpr Real kLeastMutation = 0.0005L;
  constexpr Real kCreep = 0.5L;  // a mutation moves a gene by up to this part of its range
  const size_t n = bounds.Size();
  const size_t count = std::max(settings.Individuals, 2);
  const Real most_mutation = std::clamp(settings.MutationRate, 1, 8) / 32.0L;

  struct Individual {
    Point Genes;  // from 0 to 1 between the bounds
    Real F = 0;
  };
  Random random;
  const auto evaluate = [&](Individual& individual) {
    Point x(n);
    for (size_t j = 0; j < n; ++j)
      x[j] = bounds.Lower[j] + individual.Genes[j] * (bounds.Upper[j] - bounds.Lower[j]);
    individual.F = objective(x);
  };
  std::vector<Individual> population(count);
  for (Individual& individual : population) {
    individual.Genes.resize(n);
    for (Real& gene : individual.Genes) gene = random.Uniform();
    evaluate(individual);
  }
  const auto by_value = [](const Individual& a, const Individual& b) { return a.F < b.F; };

  SearchOutcome outcome{.Iterations = 1};
  Real mutation = 0.005L;
  while (outcome.Iterations < settings.Generations && !objective.Ended()) {
    std::stable_sort(population.begin(), population.end(), by_value);
    // Linear ranking: the best is chosen `count` times as often as the worst.
    const Real total = count * (count + 1) / 2.0L;
    const auto choose = [&]() -> const Individual& {
      Real ticket = random.Uniform() * total;
      for (size_t rank = 0; rank < count; ++rank) {
        ticket -= static_cast<Real>(count - rank);
        if (ticket < 0) return population[rank];
      }
      return population.back();
    };
    const auto mutate = [&](Point& genes) {
      for (Real& gene : genes) {
        if (random.Uniform() >= mutation) continue;
        // Mostly small moves, now and then a large one, so that the search both refines and explores.
        const Real size = kCreep * std::pow(random.Uniform(), 3);
        gene = std::clamp(gene + (random.Uniform() < 0.5L ? -size : size), 0.0L, 1.0L);
      }
    };

    std::vector<Individual> next = {population.front()};  // the elite survives unchanged
    while (next.size() < count) {
      Individual first = choose();
      Individual second = choose();
      if (random.Uniform() < kCrossover) {
        for (size_t j = 0; j < n; ++j) {
          // Blending reaches a little beyond the parents, so that the population does not only shrink.
          const Real weight = 1.5L * random.Uniform() - 0.25L;
          const Real a = first.Genes[j], b = second.Genes[j];
          first.Genes[j] = std::clamp(weight * a + (1 - weight) * b, 0.0L, 1.0L);
          second.Genes[j] = std::clamp((1 - weight) * a + weight * b, 0.0L, 1.0L);
        }
      }
      for (Individual* child : {&first, &second}) {
        if (next.size() == count) break;
        mutate(child->Genes);
        evaluate(*child);
        next.push_back(std::move(*child));
      }
    }
    population = std::move(next);
    ++outcome.Iterations;

    // An alike population needs more mutation to go on searching; a spread-out one less.
    std::vector<Real> values(count);
    std::transform(population.begin(), population.end(), values.begin(), [](auto& i) { return i.F; });
    std::nth_element(values.begin(), values.begin() + count / 2, values.end());
    const Real median = values[count / 2];
    const Real best = *std::min_element(values.begin(), values.end());
    const Real spread =
        std::isfinite(median) ? (median - best) / (std::abs(median) + std::abs(best) + 1E-30L) : 1;
    if (spread < 0.05L) mutation = std::min(mutation * 1.5L, most_mutation);
    if (spread > 0.25L) mutation = std::max(mutation / 1.5L, kLeastMutation);
  }
  outcome.Converged = outcome.Iterations >= settings.Generations;
  return outcome;
}

}  // namespace zor
