#include "engine/properties/framework/isobar_starts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/errors.h"
#include "engine/properties/framework/flash_routines.h"

namespace zor {
namespace {

// The ladder's pressures are Pc 2^(i / kRowsPerDoubling), and each isobar is worked out at kNodes
// temperatures evenly spaced in ln T over the range of the equation: below Pc only those of the vapour.
// Between them the start is a cubic in T along each isobar and linear in ln p across them: within a few parts
// in 1e3 of the state, from where Newton's method needs about three states.
constexpr int kRowsPerDoubling = 4;
constexpr int kMostRows = 20 * kRowsPerDoubling;   // up to a million times Pc
constexpr int kRowsBelow = 20 * kRowsPerDoubling;  // vapours down to a millionth of Pc
constexpr int kNodes = 16;

// The properties that may be given, then the logarithm of the density.
enum Column { kEnthalpy, kIntEnergy, kEntropy, kLogDensity, kColumns };

std::optional<Column> ColumnOf(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::Enthalpy:
      return kEnthalpy;
    case PropertyKind::IntEnergy:
      return kIntEnergy;
    case PropertyKind::Entropy:
      return kEntropy;
    default:
      return std::nullopt;
  }
}

struct Node {
  Real T = 0;
  bool Sound = false;
  std::array<Real, kColumns> Value{};
  std::array<Real, kColumns> ByT{};  // along the isobar
};

// A value and slope at both ends of a stretch of width `width`, as a cubic (Hermite's) in the share of the
// stretch.
struct Stretch {
  Real Low, High, LowSlope, HighSlope, Width;

  Real At(Real share) const {
    const Real rest = 1 - share;
    return rest * rest * ((1 + 2 * share) * Low + share * Width * LowSlope) +
           share * share * ((3 - 2 * share) * High - rest * Width * HighSlope);
  }
  Real SlopeAt(Real share) const {  // in the share
    const Real rest = 1 - share;
    return 6 * share * rest * (High - Low) + rest * (1 - 3 * share) * Width * LowSlope +
           share * (3 * share - 2) * Width * HighSlope;
  }
  // The cubic rises all through where the slopes are not too steep beside the chord (Fritsch and Carlson);
  // elsewhere the chord stands for it.
  bool IsMonotone() const {
    const Real chord = (High - Low) / Width;
    return LowSlope > 0 && HighSlope > 0 && LowSlope <= 3 * chord && HighSlope <= 3 * chord;
  }

  // The share at which the stretch has `value`, which lies between its ends.
  Real ShareOf(Real value) const {
    constexpr int kSteps = 4;
    Real share = (value - Low) / (High - Low);
    if (!IsMonotone()) return share;
    for (int step = 0; step < kSteps; ++step) {
      share = std::clamp<Real>(share - (At(share) - value) / SlopeAt(share), 0, 1);
    }
    return share;
  }
};

}  // namespace

class IsobarLadder {
 public:
  explicit IsobarLadder(const RealFluidModel& model) : model_(model) {
    const RealFluidConstants& fluid = model.Constants();
    log_t_low_ = std::log(fluid.TLower);
    log_t_step_ = (std::log(fluid.TUpper) - log_t_low_) / (kNodes - 1);
  }

  std::optional<TemperatureDensity> Start(Real p, Column column, Real value) const;

 private:
  using Row = std::array<Node, kNodes>;

  // Nothing while a calculation is being stopped, whose searches give up at once: such a row would keep
  // states that it never found.
  const Row* RowAt(int i) const;
  Real NodeT(int j) const { return std::exp(log_t_low_ + log_t_step_ * j); }
  // The stretch of a row from node j to j + 1 in one column, or nothing where a node is not sound.
  std::optional<Stretch> StretchOf(const Row& row, int j, Column column) const;
  // The temperature at which a row has the value, and the density there.
  std::optional<Real> TemperatureOf(const Row& row, Column column, Real value) const;
  std::optional<Real> LogDensityAt(const Row& row, Real t) const;

  const RealFluidModel& model_;  // which owns the ladder
  Real log_t_low_;
  Real log_t_step_;
  mutable std::vector<std::unique_ptr<Row>> rows_;  // from the lowest up, each made on its first use
};

const IsobarLadder::Row* IsobarLadder::RowAt(int i) const {
  const int index = i + kRowsBelow;
  if (static_cast<int>(rows_.size()) <= index) rows_.resize(index + 1);
  if (rows_[index]) return rows_[index].get();
  const Real p = model_.Constants().Pc * std::exp2(static_cast<Real>(i) / kRowsPerDoubling);
  auto row = std::make_unique<Row>();
  for (int j = 0; j < kNodes; ++j) {
    const Real t = NodeT(j);
    // Below Pc the row holds the vapour alone.
    if (i < 0 && !(t >= model_.Constants().Tc || p < model_.DewPressureAncillary(t))) continue;
    const FlashResult state = StateOnSide(model_, t, p, PhaseSide::ByPressure);
    if (!state) continue;
    const Real density = 1 / state->v;
    const StateSlopes at = model_.Slopes(t, density);
    if (!(at.PByDensity > 0)) continue;
    // Along the isobar, d/dT = d/dT - (dP/dT / dP/drho) d/drho.
    const Real density_by_t = -at.PByT / at.PByDensity;
    const Real h_by_density = at.UByDensity + (at.PByDensity - at.P / density) / density;
    Node& node = (*row)[j];
    node.T = t;
    node.Value = {at.u + at.P / density, at.u, at.s, std::log(density)};
    node.ByT = {at.UByT + at.PByT / density + h_by_density * density_by_t,
                at.UByT + at.UByDensity * density_by_t, at.SByT + at.SByDensity * density_by_t,
                density_by_t / density};
    node.Sound = std::isfinite(node.Value[kEnthalpy] + node.ByT[kEnthalpy] + node.Value[kEntropy] +
                               node.ByT[kEntropy] + node.ByT[kIntEnergy] + node.ByT[kLogDensity]);
  }
  if (Failed()) return nullptr;
  rows_[index] = std::move(row);
  return rows_[index].get();
}

std::optional<Stretch> IsobarLadder::StretchOf(const Row& row, int j, Column column) const {
  const Node& low = row[j];
  const Node& high = row[j + 1];
  if (!low.Sound || !high.Sound) return std::nullopt;
  return Stretch{low.Value[column], high.Value[column], low.ByT[column], high.ByT[column], high.T - low.T};
}

std::optional<Real> IsobarLadder::TemperatureOf(const Row& row, Column column, Real value) const {
  for (int j = 0; j + 1 < kNodes; ++j) {
    const Node& low = row[j];
    const Node& high = row[j + 1];
    if (!low.Sound || !high.Sound || !(value >= low.Value[column] && value <= high.Value[column])) continue;
    // A value between two nodes along which the isobar does not rise is no start.
    if (!(high.Value[column] > low.Value[column])) return std::nullopt;
    const Stretch stretch = *StretchOf(row, j, column);
    return low.T + stretch.Width * stretch.ShareOf(value);
  }
  return std::nullopt;
}

std::optional<Real> IsobarLadder::LogDensityAt(const Row& row, Real t) const {
  const int j = std::clamp(static_cast<int>((std::log(t) - log_t_low_) / log_t_step_), 0, kNodes - 2);
  const std::optional<Stretch> stretch = StretchOf(row, j, kLogDensity);
  if (!stretch) return std::nullopt;
  const Real share = (t - row[j].T) / stretch->Width;
  return share >= 0 && share <= 1 ? std::optional(stretch->At(share)) : std::nullopt;
}

std::optional<TemperatureDensity> IsobarLadder::Start(Real p, Column column, Real value) const {
  const Real rows_up = std::log2(p / model_.Constants().Pc) * kRowsPerDoubling;
  if (!(rows_up >= -kRowsBelow && rows_up < kMostRows)) return std::nullopt;
  const int i = static_cast<int>(std::floor(rows_up));
  const Real share = rows_up - i;
  const Row* low = RowAt(i);
  const Row* high = low ? RowAt(i + 1) : nullptr;
  if (!high) return std::nullopt;
  const std::optional<Real> t_low = TemperatureOf(*low, column, value);
  const std::optional<Real> t_high = TemperatureOf(*high, column, value);
  if (!t_low || !t_high) return std::nullopt;
  const Real t = std::lerp(*t_low, *t_high, share);
  const std::optional<Real> density_low = LogDensityAt(*low, t);
  const std::optional<Real> density_high = LogDensityAt(*high, t);
  if (!density_low || !density_high) return std::nullopt;
  return TemperatureDensity{t, std::exp(std::lerp(*density_low, *density_high, share))};
}

std::optional<TemperatureDensity> IsobarLadderStart(const RealFluidModel& model, Real p, StateInput given) {
  const std::optional<Column> column = ColumnOf(given.Kind);
  const RealFluidConstants& fluid = model.Constants();
  // A pseudo-pure fluid's vapour starts at its dew line, which the rows do not follow.
  if (!column || !(p >= fluid.Pc || !fluid.PseudoPure)) return std::nullopt;
  if (!model.IsobarLadderTable) model.IsobarLadderTable = std::make_shared<const IsobarLadder>(model);
  return model.IsobarLadderTable->Start(p, *column, given.Value);
}

namespace {

// The ends of the dome at kDomeNodes temperatures evenly spaced from TLower up to kFarFromTc Tc, where they
// are still far apart.
constexpr int kDomeNodes = 32;
// The margin, in IsFarFromDome's, by which a state lies surely beyond the dome that the ancillaries' ends
// give, which the table follows to within a small part of it.
constexpr Real kSurelyFar = 2;
// The share of the density that a vapour's first step may take away, as the flash's Newton bounds let it.
constexpr Real kVaporShrink = 0.4L;

enum DomeColumn { kDomeEnergy, kDomeEntropy, kDomeVolume, kDomePressure, kDomeColumns };
enum DomeEnd { kLiquidEnd, kVaporEnd, kEnds };

struct DomeNode {
  // The equation's u, s and P at the ancillary's density, and that volume, with their slopes along the line.
  std::array<std::array<Real, kDomeColumns>, kEnds> Value{};
  std::array<std::array<Real, kDomeColumns>, kEnds> ByT{};
  std::array<Real, kEnds> Stiffness{};  // dP/drho
  // The vapour's u, s and v along its isobar, in T, and its density's.
  std::array<Real, kDomeColumns> VaporAlongIsobar{};
  // The logarithm of the ancillary's saturation pressure, and its slope.
  Real LogSatPressure = 0;
  Real LogSatPressureByT = 0;
};

}  // namespace

class EstimatedDome {
 public:
  explicit EstimatedDome(const RealFluidModel& model);

  std::optional<StartBesideDome> Start(Real p, PropertyKind kind, Real value) const;

 private:
  std::optional<TemperatureDensity> LiquidStart(Real p, int top, PropertyKind kind, Real value) const;
  TemperatureDensity VaporStart(Real p, Real t_sat, int top, Real share, PropertyKind kind, Real value) const;
  Real NodeT(int j) const { return t_low_ + step_ * j; }
  // The stretch from node j to j + 1 of the given value at one end, with h as u + p v.
  Stretch StretchOf(int j, DomeEnd end, PropertyKind kind, Real p) const;
  Stretch ColumnStretch(int j, DomeEnd end, DomeColumn column) const;
  // The saturation temperature at p, as the ancillary has it to within a few parts in 1e7, with the stretch
  // that holds it and its share of it.
  struct SaturationPoint {
    Real T;
    int Stretch;
    Real Share;
  };
  std::optional<SaturationPoint> SaturationAt(Real p) const;

  Real t_low_ = 0;
  Real step_ = 0;
  std::vector<Real> log_sat_pressures_;  // of the nodes, rising
  std::vector<DomeNode> nodes_;          // empty for a pseudo-pure fluid, or where an end is not sound
};

EstimatedDome::EstimatedDome(const RealFluidModel& model) {
  const RealFluidConstants& fluid = model.Constants();
  const Real t_high = kFarFromTc * fluid.Tc;
  if (fluid.PseudoPure || !(fluid.TLower < t_high)) return;
  t_low_ = fluid.TLower;
  step_ = (t_high - t_low_) / (kDomeNodes - 1);
  std::vector<DomeNode> nodes(kDomeNodes);
  std::vector<Real> log_sat_pressures(kDomeNodes);
  for (int j = 0; j < kDomeNodes; ++j) {
    const Real t = NodeT(j);
    const Real sat_pressure = model.SatPressureAncillary(t, 0);
    nodes[j].LogSatPressure = log_sat_pressures[j] = std::log(sat_pressure);
    nodes[j].LogSatPressureByT = model.SatPressureSlope(t, 0) / sat_pressure;
    if (!(nodes[j].LogSatPressureByT > 0) || (j > 0 && !(log_sat_pressures[j] > log_sat_pressures[j - 1])))
      return;
    for (const DomeEnd end : {kLiquidEnd, kVaporEnd}) {
      const bool vapor = end == kVaporEnd;
      const Real density = model.SatDensityEstimate(t, vapor);
      const Real density_by_t = model.SatDensitySlope(t, vapor);
      const StateSlopes at = model.Slopes(t, density);
      if (!(at.PByDensity > 0) || !std::isfinite(at.u + at.s + at.P + density_by_t)) return;
      nodes[j].Value[end] = {at.u, at.s, 1 / density, at.P};
      nodes[j].ByT[end] = {at.UByT + at.UByDensity * density_by_t, at.SByT + at.SByDensity * density_by_t,
                           -density_by_t / (density * density), at.PByT + at.PByDensity * density_by_t};
      nodes[j].Stiffness[end] = at.PByDensity;
      if (vapor) {
        const Real density_by_t_at_p = -at.PByT / at.PByDensity;
        nodes[j].VaporAlongIsobar = {at.UByT + at.UByDensity * density_by_t_at_p,
                                     at.SByT + at.SByDensity * density_by_t_at_p,
                                     -density_by_t_at_p / (density * density), density_by_t_at_p};
      }
    }
  }
  nodes_ = std::move(nodes);
  log_sat_pressures_ = std::move(log_sat_pressures);
}

std::optional<EstimatedDome::SaturationPoint> EstimatedDome::SaturationAt(Real p) const {
  const Real log_p = std::log(p);
  if (nodes_.empty() || !(log_p >= log_sat_pressures_.front() && log_p <= log_sat_pressures_.back()))
    return std::nullopt;
  const auto above = std::upper_bound(log_sat_pressures_.begin(), log_sat_pressures_.end(), log_p);
  const int j = std::clamp(static_cast<int>(above - log_sat_pressures_.begin()) - 1, 0, kDomeNodes - 2);
  const Stretch line{nodes_[j].LogSatPressure, nodes_[j + 1].LogSatPressure, nodes_[j].LogSatPressureByT,
                     nodes_[j + 1].LogSatPressureByT, step_};
  const Real share = line.ShareOf(log_p);
  return SaturationPoint{NodeT(j) + step_ * share, j, share};
}

Stretch EstimatedDome::ColumnStretch(int j, DomeEnd end, DomeColumn column) const {
  return {nodes_[j].Value[end][column], nodes_[j + 1].Value[end][column], nodes_[j].ByT[end][column],
          nodes_[j + 1].ByT[end][column], step_};
}

Stretch EstimatedDome::StretchOf(int j, DomeEnd end, PropertyKind kind, Real p) const {
  if (kind == PropertyKind::Entropy) return ColumnStretch(j, end, kDomeEntropy);
  Stretch stretch = ColumnStretch(j, end, kDomeEnergy);
  if (kind == PropertyKind::Enthalpy) {
    const Stretch volume = ColumnStretch(j, end, kDomeVolume);
    stretch.Low += p * volume.Low;
    stretch.High += p * volume.High;
    stretch.LowSlope += p * volume.LowSlope;
    stretch.HighSlope += p * volume.HighSlope;
  }
  return stretch;
}

std::optional<StartBesideDome> EstimatedDome::Start(Real p, PropertyKind kind, Real value) const {
  const std::optional<SaturationPoint> saturation = SaturationAt(p);
  if (!saturation) return std::nullopt;
  const auto [t_sat, top, share] = *saturation;
  const Real liquid = StretchOf(top, kLiquidEnd, kind, p).At(share);
  const Real vapor = StretchOf(top, kVaporEnd, kind, p).At(share);
  const Real margin = kSurelyFar * kFarFromDome * (vapor - liquid);
  if (!(margin > 0)) return std::nullopt;
  if (value < liquid - margin) {
    const std::optional<TemperatureDensity> start = LiquidStart(p, top, kind, value);
    return start ? std::optional(StartBesideDome{*start, false, t_sat}) : std::nullopt;
  }
  if (value > vapor + margin) {
    return StartBesideDome{VaporStart(p, t_sat, top, share, kind, value), true, t_sat};
  }
  return std::nullopt;
}

// Where the compressed saturated liquid has the value, below the stretch `top`.
std::optional<TemperatureDensity> EstimatedDome::LiquidStart(Real p, int top, PropertyKind kind,
                                                             Real value) const {
  for (int j = top; j >= 0; --j) {
    const Stretch stretch = StretchOf(j, kLiquidEnd, kind, p);
    if (!(value >= stretch.Low)) continue;
    if (!(value <= stretch.High) || !(stretch.High > stretch.Low)) return std::nullopt;
    const Real share = stretch.ShareOf(value);
    const Real t = NodeT(j) + step_ * share;
    // Compressed from the saturated liquid's pressure to p.
    const Real saturated = 1 / ColumnStretch(j, kLiquidEnd, kDomeVolume).At(share);
    const Real stiffness =
        std::lerp(nodes_[j].Stiffness[kLiquidEnd], nodes_[j + 1].Stiffness[kLiquidEnd], share);
    const Real compressed =
        saturated + (p - ColumnStretch(j, kLiquidEnd, kDomePressure).At(share)) / stiffness;
    return TemperatureDensity{t, compressed > saturated / 2 ? compressed : saturated};
  }
  return std::nullopt;
}

// The first step of Newton's method from the saturated vapour at t_sat, which lies in the stretch `top` at
// `share`, within the factors by which the flash lets a step change T and the density.
TemperatureDensity EstimatedDome::VaporStart(Real p, Real t_sat, int top, Real share, PropertyKind kind,
                                             Real value) const {
  const auto along = [&](DomeColumn column) {
    return std::lerp(nodes_[top].VaporAlongIsobar[column], nodes_[top + 1].VaporAlongIsobar[column], share);
  };
  const Real by_t = kind == PropertyKind::Entropy    ? along(kDomeEntropy)
                    : kind == PropertyKind::Enthalpy ? along(kDomeEnergy) + p * along(kDomeVolume)
                                                     : along(kDomeEnergy);
  // The ancillary's density, at p.
  const Real stiffness =
      std::lerp(nodes_[top].Stiffness[kVaporEnd], nodes_[top + 1].Stiffness[kVaporEnd], share);
  const Real density = 1 / ColumnStretch(top, kVaporEnd, kDomeVolume).At(share) +
                       (p - ColumnStretch(top, kVaporEnd, kDomePressure).At(share)) / stiffness;
  const Real dt = (value - StretchOf(top, kVaporEnd, kind, p).At(share)) / by_t;
  const Real d_density = along(kDomePressure) * dt;
  Real taken = 1;
  if (dt > 2 * t_sat) taken = 2 * t_sat / dt;
  if (d_density < -kVaporShrink * density) taken = std::min(taken, -kVaporShrink * density / d_density);
  return {t_sat + taken * dt, density + taken * d_density};
}

std::optional<StartBesideDome> StartBesideTheDome(const RealFluidModel& model, Real p, StateInput given) {
  if (!ColumnOf(given.Kind)) return std::nullopt;
  if (!model.EstimatedDomeTable) model.EstimatedDomeTable = std::make_shared<const EstimatedDome>(model);
  return model.EstimatedDomeTable->Start(p, given.Kind, given.Value);
}

}  // namespace zor
