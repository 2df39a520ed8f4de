#include "engine/plotsetup/contour_tracing.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/plot/axis_scale.h"
#include "engine/plot/plot_setup.h"
#include "engine/plotsetup/band_options.h"

namespace zor {
namespace {

constexpr int kLabelDigits = 3;
constexpr int kFewestLevelPoints = 3;  // a level of a single segment is not worth a curve

// Places in a band curve's y array, from 1.
enum BandEntry {
  kLevelMin = 4,
  kLevelMax = 5,
  kLevelStep = 6,
  kFullSpectrum = 7,
  kXKey = 8,
  kYKey = 9,
  kZKey = 10,
  kColorKey = 11,
  kDensity = 12,
  kReserved13 = 13,
  kArrowLength = 14,
  kArrowHead = 15,
  kShowContours = 16,
  kChoicesMarker = 21,
  kTabChoice = 22,
  kZChoice = 25,
};
constexpr int kGridStart = 4;  // the grid's first value in the x array
constexpr Real kChoicesHeld = 999;

struct Vertex {
  Real X;
  Real Y;
  Real Z;
};

// Where the level crosses the edge from a to b.
Vertex InterpolateOnEdge(const Vertex& a, const Vertex& b, Real level) {
  Real f;
  if (a.Z != b.Z) {
    f = std::clamp((level - a.Z) / (b.Z - a.Z), Real{0}, Real{1});
  } else {
    f = b.Z >= level ? 0 : 1;
  }
  return {a.X + f * (b.X - a.X), a.Y + f * (b.Y - a.Y), level};
}

// Equal heights keep their order, so that a flat triangle always gives the same pair of vertices.
void SortByHeight(Vertex& v1, Vertex& v2, Vertex& v3) {
  if (v1.Z > v2.Z) std::swap(v1, v2);
  if (v1.Z > v3.Z) std::swap(v1, v3);
  if (v3.Z < v2.Z) std::swap(v2, v3);
}

struct PixelBox {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool Inside(const SmallRectRec& frame, int margin) const {
    return Left >= frame.Left + margin && Right <= frame.Right - margin && Top >= frame.Top + margin &&
           Bottom <= frame.Bottom - margin;
  }
  bool Meets(const PixelBox& other, int gap) const {
    return Left < other.Right + gap && other.Left < Right + gap && Top < other.Bottom + gap &&
           other.Top < Bottom + gap;
  }
};

// A label's box keeps this far from the frame, its ticks and the labels placed before it.
constexpr int kLabelClearance = 3;

// The label stands on its line, centred on a point of it: the middle point where it can, otherwise the
// nearest along the line whose box lies inside the frame and clear of the labels placed before. A line that
// has no such point goes without a label.
void PlaceContourLabel(MPRRec& plot, const PlotRec& curve, Real level, const ContourLineJob& job,
                       std::vector<PixelBox>& placed) {
  PlotTextRec label;
  label.Text = FormatNumber(NumberFormatRec{}, level, kLabelDigits);
  label.FontIndex = job.LabelFontIndex;
  label.FontSize = job.LabelFontSize - 1;
  label.Opaque = true;
  const int width = EstimateTextWidth(label.Text, label.FontSize);
  const int height = EstimateTextHeight(label.FontSize);

  const SmallRectRec& frame = plot.Settings.Frame;
  const AxisMapping x_map = MapX(curve, plot.Settings, frame);
  const AxisMapping y_map = MapY(curve, plot.Settings, frame);
  const int count = curve.NPoints();
  const int middle = count / 2 - 1;
  const auto box_at = [&](int point) {
    const int x = x_map.ToPixel(curve.X.Values[static_cast<size_t>(point)]);
    const int y = y_map.ToPixel(curve.Y.Values[static_cast<size_t>(point)]);
    return PixelBox{x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height};
  };
  const auto fits = [&](const PixelBox& box) {
    return box.Inside(frame, kLabelClearance) &&
           std::none_of(placed.begin(), placed.end(),
                        [&](const PixelBox& other) { return box.Meets(other, kLabelClearance); });
  };
  for (int offset = 0; offset <= std::max(middle, count - 1 - middle); ++offset) {
    for (const int point : {middle + offset, middle - offset}) {
      if (point < 0 || point >= count) continue;
      const PixelBox box = box_at(point);
      if (!fits(box)) continue;
      label.Bounds = {box.Left, box.Top, kUnmeasuredPlotText, kUnmeasuredPlotText};
      label.SavedBounds = label.Bounds;
      plot.Texts.push_back(std::move(label));
      placed.push_back(box);
      return;
    }
  }
}

}  // namespace

bool TraceContourLevel(PlotRec& curve, const ValueGrid& grid, Real level) {
  const int r = grid.R;
  const size_t most = 2 * static_cast<size_t>(r + 1) * static_cast<size_t>(r + 1);
  std::vector<Real> xs;
  std::vector<Real> ys;
  try {
    xs.reserve(most);
    ys.reserve(most);
  } catch (const std::bad_alloc&) {
    curve.X.Values.clear();
    curve.Y.Values.clear();
    return Fail(Msg::NotEnoughMemoryForProcess);
  }
  const Real x_span = curve.X.Max - curve.X.Min;
  const Real y_span = curve.Y.Max - curve.Y.Min;
  const auto node = [&](int i, int j) -> Vertex {
    return {curve.X.Min + x_span * i / r, curve.Y.Min + y_span * j / r, grid.At(i, j)};
  };
  const auto cross = [&](const Vertex& a, const Vertex& b) {
    const Vertex p = InterpolateOnEdge(a, b, level);
    xs.push_back(p.X);
    ys.push_back(p.Y);
  };
  for (int i = 0; i < r; ++i) {
    for (int j = 0; j < r; ++j) {
      for (const bool lower : {true, false}) {
        Vertex v1 = node(i, j);
        Vertex v2 = lower ? node(i + 1, j) : node(i, j + 1);
        Vertex v3 = node(i + 1, j + 1);
        SortByHeight(v1, v2, v3);
        if (v1.Z == kUndefinedNode || v2.Z == kUndefinedNode || v3.Z == kUndefinedNode) continue;
        if (level > v3.Z || level < v1.Z || xs.size() >= most) continue;
        cross(v1, v3);
        if (level < v2.Z) {
          cross(v1, v2);
        } else {
          cross(v2, v3);
        }
      }
    }
  }
  xs.shrink_to_fit();
  ys.shrink_to_fit();
  curve.X.Values = std::move(xs);
  curve.Y.Values = std::move(ys);
  return true;
}

int TraceContourLines(MPRRec& plot, size_t first, const ValueGrid& grid, const ContourLineJob& job) {
  const ContourLevels& levels = job.Levels;
  const int first_line = plot.Curves[first].LineNo;
  const size_t texts_before = plot.Texts.size();
  std::vector<PixelBox> labels;
  size_t current = first;
  int kept = 0;
  // Each level is counted from the lowest, so that no rounding gathers from one level to the next: the
  // zero level of a symmetric range is zero.
  for (int k = 0;; ++k) {
    const Real level = levels.Min + k * levels.Step;
    if (!(level <= levels.Max)) break;
    PlotRec& curve = plot.Curves[current];
    // Out of memory: the levels after it would fare no better, and those before it are taken back.
    if (!TraceContourLevel(curve, grid, level)) {
      plot.Curves.erase(plot.Curves.begin() + static_cast<std::ptrdiff_t>(first),
                        plot.Curves.begin() + static_cast<std::ptrdiff_t>(current) + 1);
      plot.Texts.resize(texts_before);
      return 0;
    }
    const Real next = levels.Min + (k + 1) * levels.Step;
    if (curve.NPoints() >= kFewestLevelPoints) {
      curve.LineNo = first_line + kept;
      ++kept;
      if (job.Labels) PlaceContourLabel(plot, curve, level, job, labels);
      if (levels.Max >= next && next != level) {
        // The copy brings the template's look; its points are replaced by the next level's.
        plot.Curves.insert(plot.Curves.begin() + static_cast<std::ptrdiff_t>(current) + 1, curve);
        ++current;
      }
    }
    // A step too small to change the level would never end.
    if (next == level) break;
  }
  if (plot.Curves[current].NPoints() < kFewestLevelPoints && current > first)
    plot.Curves.erase(plot.Curves.begin() + static_cast<std::ptrdiff_t>(current));
  if (kept == 0) plot.Curves.erase(plot.Curves.begin() + static_cast<std::ptrdiff_t>(first));
  return kept;
}

void StoreBandGrid(PlotRec& curve, const ValueGrid& grid, const BandCurveSettings& settings) {
  // A band curve made again keeps how it is painted.
  const bool remade = IsBandCurve(curve);
  const BandOptions kept = BandOptionsOf(curve);
  const Real reserved = remade ? curve.Y.Values[kReserved13 - 1] : 10;

  const int r = grid.R;
  const size_t size = static_cast<size_t>(r + 1) * static_cast<size_t>(r + 1) + kGridStart - 1;
  std::vector<Real> xs(size);
  std::vector<Real> ys(size);
  xs[0] = r;
  xs[1] = curve.X.Min;
  xs[2] = curve.X.Max;
  std::copy(grid.Values.begin(), grid.Values.end(), xs.begin() + kGridStart - 1);
  ys[0] = r;
  ys[1] = curve.Y.Min;
  ys[2] = curve.Y.Max;
  const auto y = [&](int entry) -> Real& { return ys[static_cast<size_t>(entry) - 1]; };
  y(kLevelMin) = settings.Levels.Min;
  y(kLevelMax) = settings.Levels.Max;
  y(kLevelStep) = settings.Levels.Step;
  y(kXKey) = settings.XKey;
  y(kYKey) = settings.YKey;
  y(kZKey) = settings.ZKey;
  y(kColorKey) = settings.ColorKey;
  y(kReserved13) = reserved;
  curve.Kind = PlotKind::ColorBands;
  curve.X.Values = std::move(xs);
  curve.Y.Values = std::move(ys);
  BandOptions options = remade ? kept : BandOptions{};
  options.Gradient = settings.Gradient;
  SetBandOptions(curve, options);
}

void StoreBandChoices(PlotRec& curve, int tab, int x_entry, int y_entry, int z_entry) {
  if (!IsBandCurve(curve) || std::ssize(curve.Y.Values) < kZChoice) return;
  Real* entries = &curve.Y.Values[kChoicesMarker - 1];
  entries[0] = kChoicesHeld;
  entries[1] = tab;
  entries[2] = x_entry;
  entries[3] = y_entry;
  entries[4] = z_entry;
}

std::optional<HeldBandChoices> HeldChoicesOf(const PlotRec& curve) {
  if (!IsBandCurve(curve) || std::ssize(curve.Y.Values) < kZChoice) return std::nullopt;
  const Real* entries = &curve.Y.Values[kChoicesMarker - 1];
  if (entries[0] != kChoicesHeld) return std::nullopt;
  return HeldBandChoices{RoundToInt(entries[1]), RoundToInt(entries[2]), RoundToInt(entries[3]),
                         RoundToInt(entries[4])};
}

}  // namespace zor
