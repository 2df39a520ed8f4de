#include "engine/properties/framework/saturated_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace zor {
namespace {

// Each piece of the line spans a halving of the distance to Tc, 1 - T/Tc, where the states bend as a power
// of it: a Chebyshev series of this degree follows them there to about 1e-14.
constexpr int kDegree = 16;
constexpr int kNodes = kDegree + 1;
// Far from Tc the pieces are this wide at most, in 1 - T/Tc, where a vapour's volume spans decades.
constexpr Real kWidestPiece = 0.06L;
// Closer to Tc the pieces would grow too many, and the saturated densities there follow rules of their own.
constexpr Real kNearestToTc = 1e-4L;  // in 1 - T/Tc
// A piece whose last coefficients exceed this, relative to the largest value of their property at either end
// of the dome in the piece, has a jump or a kink in it, as where a refinement of a saturated density is
// refused or a density is taken as the critical one: the fit does not follow it, and it is not used. (The
// noise of a refined liquid's density, about 1e-11 of its enthalpy, passes.)
constexpr Real kFitTolerance = 1e-10L;
// Where the line of a quality may be flat in a piece is told from this many points in it, with a margin.
constexpr int kTurnSamples = 48;
constexpr Real kTurnMargin = 0.5L;  // of the spread of the flat line's quality between two samples
constexpr Real kTurnMarginQuality = 1e-3L;

// The properties fitted for each end of the dome; the volume by its logarithm, which spans decades.
enum Column { kEnthalpy, kIntEnergy, kEntropy, kLogVolume, kColumns };
constexpr int kLiquid = 0;
constexpr int kVapor = kColumns;
constexpr std::size_t kSeries = std::size_t{2} * kColumns;  // both ends

using Series = std::array<Real, kNodes>;

// T_k at the nodes of the fit, cos(pi k (j + 1/2) / n).
const std::array<Series, kNodes> kChebyshevAtNodes = [] {
  std::array<Series, kNodes> at{};
  for (int k = 0; k < kNodes; ++k) {
    for (int j = 0; j < kNodes; ++j) at[k][j] = std::cos(std::numbers::pi_v<Real> * k * (j + 0.5L) / kNodes);
  }
  return at;
}();

Real SumOfSeries(const Series& coefficients, Real y) {
  Real later = 0, latest = 0;
  for (int k = kDegree; k > 0; --k) {
    const Real next = 2 * y * latest - later + coefficients[k];
    later = latest;
    latest = next;
  }
  return y * latest - later + coefficients[0];
}

// Two sums at once, each as SumOfSeries takes it: their recurrences overlap where one alone would wait on
// each step's products.
std::pair<Real, Real> SumsOfSeries(const Series& a, const Series& b, Real y) {
  Real later_a = 0, latest_a = 0, later_b = 0, latest_b = 0;
  for (int k = kDegree; k > 0; --k) {
    const Real next_a = 2 * y * latest_a - later_a + a[k];
    const Real next_b = 2 * y * latest_b - later_b + b[k];
    later_a = latest_a;
    latest_a = next_a;
    later_b = latest_b;
    latest_b = next_b;
  }
  return {y * latest_a - later_a + a[0], y * latest_b - later_b + b[0]};
}

// The series of the derivative in y.
Series SlopeSeries(const Series& c) {
  Series d{};
  for (int k = kDegree; k > 0; --k) d[k - 1] = (k + 1 < kNodes ? d[k + 1] : 0) + 2 * k * c[k];
  d[0] /= 2;
  return d;
}

std::optional<Column> ColumnOf(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::Enthalpy:
      return kEnthalpy;
    case PropertyKind::IntEnergy:
      return kIntEnergy;
    case PropertyKind::Entropy:
      return kEntropy;
    case PropertyKind::Volume:
      return kLogVolume;
    default:
      return std::nullopt;
  }
}

// A value of a line of quality with its slope in T.
struct LineValue {
  Real Value;
  Real ByT;
};

struct Piece {
  Real Low;
  Real High;
  std::array<Series, kSeries> Values;
  std::array<Series, kSeries> Slopes;  // in T
  bool IsFitted = false;
  bool Sound = false;
  // For each column, the qualities whose line is flat somewhere in the piece lie between these, and those
  // whose line is flat between two samples of it between these.
  std::array<Real, kColumns> FlatLow;
  std::array<Real, kColumns> FlatHigh;
  std::array<std::array<Real, kTurnSamples>, kColumns> StretchFlatLow;
  std::array<std::array<Real, kTurnSamples>, kColumns> StretchFlatHigh;

  Real Reduced(Real t) const { return (2 * t - Low - High) / (High - Low); }

  // The ends' values and slopes; u and s and h follow the lever rule as they are, v as itself.
  LineValue End(int column, int side, Real y) const {
    const auto [value, slope] = SumsOfSeries(Values[side + column], Slopes[side + column], y);
    LineValue end{value, slope};
    if (column == kLogVolume) {
      end.Value = std::exp(end.Value);
      end.ByT *= end.Value;
    }
    return end;
  }

  // The same values alone, for a walk that needs only their sign.
  Real EndValue(int column, int side, Real y) const {
    const Real value = SumOfSeries(Values[side + column], y);
    return column == kLogVolume ? std::exp(value) : value;
  }
  Real ValueAt(Real t, int column, Real x) const {
    const Real y = Reduced(t);
    return std::lerp(EndValue(column, kLiquid, y), EndValue(column, kVapor, y), x);
  }

  LineValue At(Real t, int column, Real x) const {
    const Real y = Reduced(t);
    const LineValue liquid = End(column, kLiquid, y);
    const LineValue vapor = End(column, kVapor, y);
    return {std::lerp(liquid.Value, vapor.Value, x), std::lerp(liquid.ByT, vapor.ByT, x)};
  }

  bool IsMonotone(int column, Real x) const { return Sound && (x < FlatLow[column] || x > FlatHigh[column]); }

  Real SampleT(int i) const { return Low + (High - Low) * i / kTurnSamples; }

  // How far the line of quality x goes from t towards `to`, within the piece, without a stretch between two
  // samples where it may turn: `to`, or the end of the last stretch without one (t itself in its own).
  Real MonotoneUntil(int column, Real x, Real t, Real to) const {
    if (!Sound) return t;
    if (IsMonotone(column, x) || t == to) return to;
    const bool up = to > t;
    const int own = std::clamp(static_cast<int>((Reduced(t) + 1) / 2 * kTurnSamples), 0, kTurnSamples - 1);
    for (int j = own; j >= 0 && j < kTurnSamples; j += up ? 1 : -1) {
      if (!(x < StretchFlatLow[column][j] || x > StretchFlatHigh[column][j])) {
        return j == own ? t : SampleT(up ? j : j + 1);
      }
      if (up ? SampleT(j + 1) >= to : SampleT(j) <= to) break;
    }
    return to;
  }

  // The line of quality x is flat where x = -liquid' / (vapor' - liquid'): between two samples, near the
  // qualities that give it there.
  void FindFlatQualities() {
    for (int column = 0; column < kColumns; ++column) {
      Real last_flat = 0;
      int last_sign = 0;
      FlatLow[column] = kUnboundedQuality;
      FlatHigh[column] = -kUnboundedQuality;
      for (int i = 0; i <= kTurnSamples; ++i) {
        const Real y = -1 + 2 * static_cast<Real>(i) / kTurnSamples;
        const Real liquid = End(column, kLiquid, y).ByT;
        const Real width = End(column, kVapor, y).ByT - liquid;
        const int sign = width > 0 ? 1 : width < 0 ? -1 : 0;
        const Real flat = -liquid / width;
        if (i > 0) {
          Real& low = StretchFlatLow[column][i - 1];
          Real& high = StretchFlatHigh[column][i - 1];
          if (sign == 0 || sign != last_sign) {
            low = -kUnboundedQuality;
            high = kUnboundedQuality;
          } else {
            const Real margin = kTurnMargin * std::abs(flat - last_flat) + kTurnMarginQuality;
            low = std::min(flat, last_flat) - margin;
            high = std::max(flat, last_flat) + margin;
          }
          FlatLow[column] = std::min(FlatLow[column], low);
          FlatHigh[column] = std::max(FlatHigh[column], high);
        }
        last_flat = flat;
        last_sign = sign;
      }
    }
  }

  static constexpr Real kUnboundedQuality = 1e30L;
};

// The root of the line's miss between two temperatures of one piece where the miss changes sign, by
// Newton's method kept inside the bracket. A volume's miss is taken by its logarithm, which is nearly
// straight in T where the vapour's volume spans decades.
// The line's values at the ends of the bracket are the caller's.
FittedRoot RootInPiece(const Piece& piece, int column, Real x, Real given, Real low, Real low_value,
                       Real high, Real high_value) {
  constexpr int kMostSteps = 60;
  constexpr Real kSettled = 1e-15L;  // relative
  // A Newton step this small leaves an error of its square over the line's bend, below rounding even in the
  // narrow pieces next to Tc: it is taken without working out the line once more to confirm it.
  constexpr Real kLastStep = 1e-10L;  // relative
  const bool by_log = column == kLogVolume;
  const auto miss_of = [&](const LineValue& at) {
    return by_log ? LineValue{std::log(at.Value / given), at.ByT / at.Value}
                  : LineValue{at.Value - given, at.ByT};
  };
  const Real low_miss = by_log ? std::log(low_value / given) : low_value - given;
  const Real high_miss = by_log ? std::log(high_value / given) : high_value - given;
  const bool low_below = low_miss < 0;
  Real t = low + (high - low) * low_miss / (low_miss - high_miss);
  if (!(t > low && t < high)) t = (low + high) / 2;
  LineValue at = piece.At(t, column, x);
  for (int step = 0; step < kMostSteps; ++step) {
    const LineValue miss = miss_of(at);
    if (miss.Value == 0) break;
    ((miss.Value < 0) == low_below ? low : high) = t;
    Real next = t - miss.Value / miss.ByT;
    if (std::abs(next - t) <= kSettled * t) break;
    if (std::abs(next - t) <= kLastStep * t && next > low && next < high) return {next, at.ByT};
    if (!(next > low && next < high)) next = (low + high) / 2;
    t = next;
    at = piece.At(t, column, x);
    if (high - low <= kSettled * t) break;
  }
  return {t, at.ByT};
}

}  // namespace

// The line in pieces from TLower to just below Tc, each fitted to the saturated states at its Chebyshev
// nodes.
class SaturatedLine {
 public:
  explicit SaturatedLine(const RealFluidModel& model);

  std::optional<FittedRoot> RootFrom(Real x, StateInput given, Real start, Real first_step) const;
  // Where the fit is sure to follow the real line: the same root, the same sign or the same turns.
  std::optional<FittedRoot> ScanRoot(Real x, StateInput given, Real low, Real high) const;
  // The way that a walk from `start` goes, and the line's value there.
  struct WalkStart {
    bool Up;
    Real Value;
  };
  std::optional<WalkStart> StartOfWalk(int column, Real x, Real given, Real start, Real first_step) const;
  // The sign of the miss at t, where the fit is sure of it; 0 elsewhere.
  int SureSign(int column, Real x, Real given, Real t) const;

 private:
  // The piece that holds t, or nothing beyond the fit. The pieces follow one another upwards, each
  // starting where the one before ends, so that they are searched by halves.
  std::optional<size_t> PieceAt(Real t) const;
  // The first piece that does not end below t: pieces_.size() above the fit, 0 where t is not a number.
  size_t FirstPieceNotBelow(Real t) const;
  bool IsMonotoneBetween(Real low, Real high, int column, Real x) const;
  // The first root from `from` towards `to`, where every piece on the way rises or falls all through; the
  // line's value at `from` where the caller has it.
  std::optional<FittedRoot> Walk(int column, Real x, Real given, Real from, Real to,
                                 std::optional<Real> known_value = {}) const;

  // Fits a piece on its first use: a flash needs only those from its start to its root.
  void Fit(Piece& piece) const;
  const Piece& Fitted(size_t i) const;

  const RealFluidModel& model_;        // which owns the fit
  mutable std::vector<Piece> pieces_;  // from the coldest up
};

SaturatedLine::SaturatedLine(const RealFluidModel& model) : model_(model) {
  const RealFluidConstants& fluid = model.Constants();
  if (fluid.PseudoPure || !(fluid.TLower < fluid.Tc)) return;
  for (Real far = 1 - fluid.TLower / fluid.Tc, near = 0; far > kNearestToTc; far = near) {
    near = std::max({far / 2, far - kWidestPiece, kNearestToTc});
    Piece& piece = pieces_.emplace_back();
    piece.Low = fluid.Tc * (1 - far);
    piece.High = fluid.Tc * (1 - near);
  }
}

void SaturatedLine::Fit(Piece& piece) const {
  std::array<Series, kSeries> values;
  piece.Sound = true;
  for (int j = 0; j < kNodes; ++j) {
    const Real y = kChebyshevAtNodes[1][j];
    const Saturation ends =
        SaturationAt(model_, (piece.Low + piece.High) / 2 + (piece.High - piece.Low) / 2 * y);
    for (const auto& [side, state] : {std::pair{kLiquid, &ends.Liquid}, std::pair{kVapor, &ends.Vapor}}) {
      values[side + kEnthalpy][j] = state->h;
      values[side + kIntEnergy][j] = state->u;
      values[side + kEntropy][j] = state->s;
      values[side + kLogVolume][j] = std::log(state->v);
    }
    if (!(ends.Liquid.v < ends.Vapor.v)) piece.Sound = false;
  }
  // The scale of each property in the piece, at either end of the dome, for the fit's tolerance.
  std::array<Real, kColumns> scale{};
  for (size_t series = 0; series < kSeries; ++series) {
    for (const Real value : values[series])
      scale[series % kColumns] = std::max(scale[series % kColumns], std::abs(value));
  }
  for (size_t series = 0; series < kSeries; ++series) {
    Series& c = piece.Values[series];
    for (int k = 0; k < kNodes; ++k) {
      Real sum = 0;
      for (int j = 0; j < kNodes; ++j) sum += values[series][j] * kChebyshevAtNodes[k][j];
      c[k] = (k == 0 ? 1 : 2) * sum / kNodes;
    }
    const Real tail = std::max(std::abs(c[kDegree]), std::abs(c[kDegree - 1]));
    if (!std::isfinite(c[0]) || !(tail <= kFitTolerance * scale[series % kColumns])) piece.Sound = false;
    piece.Slopes[series] = SlopeSeries(c);
    for (Real& slope : piece.Slopes[series]) slope *= 2 / (piece.High - piece.Low);
  }
  if (piece.Sound) piece.FindFlatQualities();
  piece.IsFitted = true;
}

const Piece& SaturatedLine::Fitted(size_t i) const {
  Piece& piece = pieces_[i];
  if (!piece.IsFitted) Fit(piece);
  return piece;
}

size_t SaturatedLine::FirstPieceNotBelow(Real t) const {
  const auto first = std::partition_point(pieces_.begin(), pieces_.end(),
                                          [t](const Piece& piece) { return piece.High < t; });
  return static_cast<size_t>(first - pieces_.begin());
}

std::optional<size_t> SaturatedLine::PieceAt(Real t) const {
  const size_t i = FirstPieceNotBelow(t);
  if (i < pieces_.size() && t >= pieces_[i].Low && t <= pieces_[i].High) return i;
  return std::nullopt;
}

bool SaturatedLine::IsMonotoneBetween(Real low, Real high, int column, Real x) const {
  for (size_t i = FirstPieceNotBelow(low); i < pieces_.size() && !(pieces_[i].Low > high); ++i) {
    const Piece& piece = Fitted(i);
    const Real end = std::min(high, piece.High);
    if (piece.MonotoneUntil(column, x, std::max(low, piece.Low), end) != end) return false;
  }
  return true;
}

std::optional<FittedRoot> SaturatedLine::Walk(int column, Real x, Real given, Real from, Real to,
                                              std::optional<Real> known_value) const {
  const std::optional<size_t> first = PieceAt(from);
  if (!first) return std::nullopt;
  const bool up = to > from;
  Real from_value = known_value ? *known_value : Fitted(*first).ValueAt(from, column, x);
  const int count = static_cast<int>(pieces_.size());
  for (int i = static_cast<int>(*first); i >= 0 && i < count; i += up ? 1 : -1) {
    const Piece& piece = Fitted(i);
    const Real bound = up ? std::min(piece.High, to) : std::max(piece.Low, to);
    // Up to where the line may turn: a root beyond that is not the walk's.
    const Real end = piece.MonotoneUntil(column, x, from, bound);
    const Real end_value = piece.ValueAt(end, column, x);
    if ((end_value < given) != (from_value < given) || end_value == given) {
      if (end == from) break;
      return up ? RootInPiece(piece, column, x, given, from, from_value, end, end_value)
                : RootInPiece(piece, column, x, given, end, end_value, from, from_value);
    }
    if (end != bound || end == to) break;
    from = end;
    from_value = end_value;
  }
  return std::nullopt;
}

namespace {

// The sign of a miss on the line where the dome has this width; 0 where it is within the fit's error.
int SignOfMiss(Real miss, Real width) {
  constexpr Real kSure = 1e-6L;  // of the dome's width there, far beyond the fit's error
  if (!(std::abs(miss) > kSure * std::abs(width))) return 0;
  return miss > 0 ? 1 : -1;
}

}  // namespace

int SaturatedLine::SureSign(int column, Real x, Real given, Real t) const {
  const std::optional<size_t> i = PieceAt(t);
  if (!i || !Fitted(*i).Sound) return 0;
  const Piece& piece = pieces_[*i];
  const Real y = piece.Reduced(t);
  const Real liquid = piece.EndValue(column, kLiquid, y);
  const Real vapor = piece.EndValue(column, kVapor, y);
  return SignOfMiss(std::lerp(liquid, vapor, x) - given, vapor - liquid);
}

// The sign, the slope and the value at the start all come from the ends' sums there, taken once.
std::optional<SaturatedLine::WalkStart> SaturatedLine::StartOfWalk(int column, Real x, Real given, Real start,
                                                                   Real first_step) const {
  const std::optional<size_t> first = PieceAt(start);
  if (!first || !PieceAt(start * (1 + first_step))) return std::nullopt;
  if (!IsMonotoneBetween(start, start * (1 + first_step), column, x)) return std::nullopt;
  const Piece& piece = Fitted(*first);
  if (!piece.Sound) return std::nullopt;
  const Real y = piece.Reduced(start);
  const LineValue liquid = piece.End(column, kLiquid, y);
  const LineValue vapor = piece.End(column, kVapor, y);
  const Real value = std::lerp(liquid.Value, vapor.Value, x);
  const int sign = SignOfMiss(value - given, vapor.Value - liquid.Value);
  if (sign == 0) return std::nullopt;
  const bool rising = std::lerp(liquid.ByT, vapor.ByT, x) > 0;
  return WalkStart{(sign < 0) == rising, value};
}

std::optional<FittedRoot> SaturatedLine::RootFrom(Real x, StateInput given, Real start,
                                                  Real first_step) const {
  const std::optional<Column> column = ColumnOf(given.Kind);
  if (!column || pieces_.empty()) return std::nullopt;
  const std::optional<WalkStart> walk = StartOfWalk(*column, x, given.Value, start, first_step);
  if (!walk) return std::nullopt;
  return Walk(*column, x, given.Value, start, walk->Up ? pieces_.back().High : pieces_.front().Low,
              walk->Value);
}

std::optional<FittedRoot> SaturatedLine::ScanRoot(Real x, StateInput given, Real low, Real high) const {
  const std::optional<Column> column = ColumnOf(given.Kind);
  if (!column) return std::nullopt;
  Real left = low;
  int left_sign = SureSign(*column, x, given.Value, low);
  for (int i = 1; i <= kScanIntervals && left_sign != 0; ++i) {
    // The scan's own points, to the last bit.
    const Real right = low + (high - low) * i / kScanIntervals;
    const int right_sign = SureSign(*column, x, given.Value, right);
    if (right_sign == 0) break;
    if (right_sign != left_sign) {
      if (!IsMonotoneBetween(left, right, *column, x)) break;
      return Walk(*column, x, given.Value, right, left);
    }
    left = right;
  }
  return std::nullopt;
}

namespace {

const SaturatedLine& SaturatedLineOf(const RealFluidModel& model) {
  if (!model.SaturatedLineFit) model.SaturatedLineFit = std::make_shared<const SaturatedLine>(model);
  return *model.SaturatedLineFit;
}

}  // namespace

std::optional<FittedRoot> FittedRootOnQualityLine(const RealFluidModel& model, Real x, StateInput given,
                                                  Real start, Real first_step) {
  return SaturatedLineOf(model).RootFrom(x, given, start, first_step);
}

int FittedSignOnQualityLine(const RealFluidModel& model, Real x, StateInput given, Real t) {
  const std::optional<Column> column = ColumnOf(given.Kind);
  return column ? SaturatedLineOf(model).SureSign(*column, x, given.Value, t) : 0;
}

std::optional<FittedRoot> FittedRootOfScan(const RealFluidModel& model, Real x, StateInput given,
                                           const RootSearch& walk, Real low, Real high) {
  const SaturatedLine& line = SaturatedLineOf(model);
  const std::optional<Column> column = ColumnOf(given.Kind);
  if (!column || !(walk.Start <= walk.Low)) return std::nullopt;
  const auto start = line.StartOfWalk(*column, x, given.Value, walk.Start, walk.FirstStep);
  if (!start || start->Up) return std::nullopt;
  return line.ScanRoot(x, given, low, high);
}

}  // namespace zor
