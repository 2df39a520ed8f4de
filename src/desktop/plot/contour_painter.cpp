#include "desktop/plot/contour_painter.h"

#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "desktop/plot/plot_style.h"
#include "desktop/toolkit/drawing.h"
#include "engine/core/number_format.h"
#include "engine/plot/band_grid.h"

namespace zor {
namespace {

// Places in a band curve's y array, from 1.
constexpr int kSpectrumEntry = 7;
constexpr int kArrowSpacingEntry = 12;
constexpr int kArrowLengthEntry = 14;
constexpr int kArrowHeadEntry = 15;
constexpr int kBandsUnderArrowsEntry = 16;

constexpr int kScaleLabelDigits = 4;
constexpr int kDefaultBandCount = 5;  // for levels whose number cannot be told

Real Entry(const PlotRec& curve, int place) { return curve.Y.Values[static_cast<size_t>(place) - 1]; }

// The bands between the lowest and the highest level, the quotient taken in single precision.
int BandCount(const BandGridView& grid) {
  const float quotient = static_cast<float>((grid.LevelHigh - grid.LevelLow) / grid.LevelStep);
  if (!std::isfinite(quotient) || std::fabs(quotient) >= static_cast<float>(INT_MAX))
    return kDefaultBandCount;
  return std::abs(static_cast<int>(std::trunc(quotient)));
}

// Levels that can be walked: a stored header may hold anything.
bool LevelsUsable(const BandGridView& grid) {
  return std::isfinite(grid.LevelLow) && std::isfinite(grid.LevelHigh) && std::isfinite(grid.LevelStep) &&
         grid.LevelStep > 0;
}

struct Vertex {
  Real X;
  Real Y;
  Real Z;
};

Vertex InterpolateEdge(const Vertex& a, const Vertex& b, Real level) {
  Real t;
  if (a.Z != b.Z) {
    t = std::clamp((level - a.Z) / (b.Z - a.Z), Real{0}, Real{1});
  } else {
    t = level <= b.Z ? 0 : 1;
  }
  return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), level};
}

void SortByHeight(Vertex& v1, Vertex& v2, Vertex& v3) {
  if (v1.Z > v2.Z) std::swap(v1, v2);
  if (v1.Z > v3.Z) std::swap(v1, v3);
  if (v2.Z > v3.Z) std::swap(v2, v3);
}

struct Gradient {
  Real Magnitude = 0;
  Real DzDx = 0;
  Real DzDy = 0;
};

// Of the plane through the three vertices, by Cramer's rule.
Gradient PlaneGradient(const Vertex& a, const Vertex& b, const Vertex& c) {
  const Real d = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
  if (d == 0) return {};
  const Real dzdx = ((b.Z - a.Z) * (c.Y - a.Y) - (c.Z - a.Z) * (b.Y - a.Y)) / d;
  const Real dzdy = ((b.X - a.X) * (c.Z - a.Z) - (c.X - a.X) * (b.Z - a.Z)) / d;
  return {std::sqrt(dzdx * dzdx + dzdy * dzdy), dzdx, dzdy};
}

Real Sign(Real x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

class BandPainter {
 public:
  BandPainter(const PlotCanvas& canvas, const PlotRec& curve, const BandGridView& grid,
              const AxisMapping& x_map, const AxisMapping& y_map)
      : canvas_(canvas),
        p_(canvas.Painter),
        grid_(grid),
        x_map_(x_map),
        y_map_(y_map),
        rainbow_(Entry(curve, kSpectrumEntry) > 0.1),
        n_(BandCount(grid)) {}

  void DrawColourBands();
  void DrawGradientArrows(const PlotRec& curve);
  // The colour of band 0 (below the lowest level) .. n + 1 (above the highest).
  QColor Colour(int band) const;
  void FillBand(const QPolygon& polygon, int band);
  int Bands() const { return n_; }

 private:
  QPoint Pixel(const Vertex& v) const { return {x_map_.ToPixel(v.X), y_map_.ToPixel(v.Y)}; }
  Vertex Node(int i, int j) const { return {grid_.XOf(i), grid_.YOf(j), grid_.At(i, j)}; }
  void FillTriangle(Vertex v1, Vertex v2, Vertex v3);

  const PlotCanvas& canvas_;
  QPainter& p_;
  const BandGridView& grid_;
  const AxisMapping& x_map_;
  const AxisMapping& y_map_;
  const bool rainbow_;
  const int n_;
  int brush_band_ = -1;
};

QColor BandPainter::Colour(int band) const {
  if (!canvas_.InColour) {
    // Grey from black below the lowest level to white above the highest.
    if (band <= 0) return Qt::black;
    const int g = (band - 1) * 254 / std::max(n_, 1) + 1;
    return {g, g, g};
  }
  int level;
  if (band <= 0) {
    level = 0;
  } else if (band >= n_ + 1) {
    level = 255;
  } else {
    level = static_cast<int>(std::lround(static_cast<double>(band) / n_ * 255));
  }
  return BandColour(level, rainbow_);
}

void BandPainter::FillBand(const QPolygon& polygon, int band) {
  if (band != brush_band_) {
    const QColor colour = Colour(band);
    p_.setBrush(colour);
    p_.setPen(QPen(colour, 1));
    brush_band_ = band;
  }
  p_.drawPolygon(polygon);
}

void BandPainter::DrawColourBands() {
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < grid_.Q; ++i) {
    for (int j = 0; j < grid_.Q; ++j) {
      FillTriangle(Node(i, j), Node(i + 1, j + 1), Node(i, j + 1));
      FillTriangle(Node(i, j), Node(i + 1, j + 1), Node(i + 1, j));
    }
  }
  p_.restore();
}

void BandPainter::FillTriangle(Vertex v1, Vertex v2, Vertex v3) {
  SortByHeight(v1, v2, v3);
  const Real low = grid_.LevelLow;
  const Real high = grid_.LevelHigh;
  const Real step = grid_.LevelStep;
  if (!std::isfinite(v1.Z) || !std::isfinite(v3.Z)) return;
  if (v3.Z <= low) return FillBand(QPolygon({Pixel(v1), Pixel(v2), Pixel(v3)}), 0);
  if (v1.Z >= high) return FillBand(QPolygon({Pixel(v1), Pixel(v2), Pixel(v3)}), v1.Z == high ? n_ : n_ + 1);
  if (v3.Z > high) FillBand(QPolygon({Pixel(v1), Pixel(v2), Pixel(v3)}), n_ + 1);

  // Only the levels from the first above vertex 1 to the first at or above vertex 3 cut the triangle.
  const Real from = std::floor((v1.Z - low) / step);
  int k = from > 0 ? static_cast<int>(std::min<Real>(from, n_ + 1)) : 0;
  QPoint long_cut = Pixel(v1);
  QPoint short_cut = long_cut;
  bool below_middle = true;  // the previous cut runs on the edge from vertex 1 to vertex 2
  for (; k <= n_ + 1; ++k) {
    const Real level = low + k * step;
    if (level <= v1.Z) continue;
    const QPoint next_long = Pixel(InterpolateEdge(v1, v3, level));
    const bool next_below = level < v2.Z;
    const QPoint next_short =
        Pixel(next_below ? InterpolateEdge(v1, v2, level) : InterpolateEdge(v2, v3, level));
    QPolygon slice({long_cut, next_long, next_short});
    if (below_middle && !next_below) slice << Pixel(v2);
    slice << short_cut;
    FillBand(slice, std::min(k, n_ + 1));
    long_cut = next_long;
    short_cut = next_short;
    below_middle = next_below;
    if (level >= v3.Z) break;
  }
}

void BandPainter::DrawGradientArrows(const PlotRec& curve) {
  const int spacing = SafeRound(Entry(curve, kArrowSpacingEntry));
  if (spacing < 1) return;
  const int length = std::max(5, SafeRound(Entry(curve, kArrowLengthEntry)));
  const int head = std::max(2, SafeRound(Entry(curve, kArrowHeadEntry)));
  struct Sample {
    Vertex V[3];
    Gradient G;
  };
  std::vector<Sample> samples;
  Real smallest = 1E99;
  Real largest = -1E99;
  for (int i = 0; i < grid_.Q; i += spacing) {
    for (int j = 0; j < grid_.Q; j += spacing) {
      Sample s{{Node(i, j), Node(i + 1, j + 1), Node(i + 1, j)}, {}};
      s.G = PlaneGradient(s.V[0], s.V[1], s.V[2]);
      if (!std::isfinite(s.G.Magnitude)) continue;
      smallest = std::min(smallest, s.G.Magnitude);
      largest = std::max(largest, s.G.Magnitude);
      samples.push_back(s);
    }
  }
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, canvas_.Target != PlotTarget::Printer);
  p_.setPen(QPen(Qt::black, canvas_.DrawScale));
  p_.setBrush(Qt::NoBrush);
  const Real scale = canvas_.DrawScale;
  for (const Sample& s : samples) {
    QRect box;
    for (const Vertex& v : s.V) box |= QRect(Pixel(v), QSize(1, 1));
    const QPointF centre((box.left() + box.right()) / 2.0, (box.top() + box.bottom()) / 2.0);
    const Real g =
        largest == smallest ? 0 : std::round((s.G.Magnitude - smallest) / (largest - smallest) * 1000);
    const Real slope = s.G.DzDx == 0 ? 1E20L : s.G.DzDy / s.G.DzDx;
    const Real dx = g / std::sqrt(slope * slope + 1) * Sign(s.G.DzDx);
    const Real dy = -std::sqrt(std::max<Real>(g * g - dx * dx, 0)) * Sign(s.G.DzDy);
    const int w = SafeRound(length / 1414.0L * dx * scale);
    const int v = SafeRound(length / 1414.0L * dy * scale);
    if (w != 0 || v != 0) {
      // Towards decreasing z.
      const QPointF from = centre + QPointF(w, v);
      const QPointF to = centre - QPointF(w, v);
      p_.drawLine(from, to);
      DrawArrowHead(p_, from, to, canvas_.Scaled(head), Qt::black, ArrowHead::Filled);
    } else {
      const qreal radius = canvas_.Scaled(head);
      p_.drawEllipse(centre, radius, radius);
    }
  }
  p_.restore();
}

}  // namespace

void DrawContourLines(const PlotCanvas& canvas, const PlotRec& curve, const AxisMapping& x_map,
                      const AxisMapping& y_map) {
  const int color = curve.ContourColor != -1 ? curve.ContourColor : curve.ColorIndex;
  SetPlotLineStyle(canvas, curve.LineStyle, color);
  canvas.Painter.setRenderHint(QPainter::Antialiasing, canvas.Target != PlotTarget::Printer);
  const size_t n = std::min(curve.X.Values.size(), curve.Y.Values.size());
  std::vector<QLine> segments;
  segments.reserve(n / 2);
  for (size_t k = 0; k + 1 < n; k += 2) {
    segments.emplace_back(x_map.ToPixel(curve.X.Values[k]), y_map.ToPixel(curve.Y.Values[k]),
                          x_map.ToPixel(curve.X.Values[k + 1]), y_map.ToPixel(curve.Y.Values[k + 1]));
  }
  canvas.Painter.drawLines(segments.data(), static_cast<int>(segments.size()));
}

void DrawContourFill(const PlotCanvas& canvas, const PlotRec& curve, const AxisMapping& x_map,
                     const AxisMapping& y_map) {
  const std::optional<BandGridView> grid = ReadBandGrid(curve);
  if (!grid || !LevelsUsable(*grid)) return;
  BandPainter painter(canvas, curve, *grid, x_map, y_map);
  const bool arrows = Entry(curve, kArrowSpacingEntry) > 0;
  if (!arrows || Entry(curve, kBandsUnderArrowsEntry) > 0) painter.DrawColourBands();
  if (arrows) painter.DrawGradientArrows(curve);
}

QRect DrawColourScale(const PlotCanvas& canvas, const PlotRec& curve, const PlotSettingsRec& settings,
                      const QRect& frame) {
  const std::optional<BandGridView> grid = ReadBandGrid(curve);
  if (!grid || !LevelsUsable(*grid)) return {};
  if (Entry(curve, kArrowSpacingEntry) > 0 && Entry(curve, kBandsUnderArrowsEntry) <= 0) return {};
  static const AxisMapping kNoMapping;
  BandPainter bands(canvas, curve, *grid, kNoMapping, kNoMapping);
  QPainter& p = canvas.Painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const int n = bands.Bands();
  const double height = frame.bottom() - frame.top();
  const int x0 = frame.right() + canvas.Scaled(20);
  const int x1 = x0 + canvas.Scaled(20);
  const auto top_of = [&](int k) {
    return frame.top() + static_cast<int>(std::lround(k * 0.95 * height / (n + 2)));
  };
  // Band 0 at the top. With many levels most boxes are less than a pixel high: each row is filled once.
  for (int k = n + 1; k >= 0; --k) {
    const int top = top_of(k);
    const int bottom = top_of(k + 1);
    if (bottom > top) p.fillRect(QRect(x0, top, x1 - x0, bottom - top), bands.Colour(k));
  }

  const AxisSettings& axis = settings.Axes[kLeftY];
  const QFont font = PlotFont(axis.AxisFontIndex, axis.AxisFontSize, axis.AxisFontStyle, canvas.DrawScale);
  p.setFont(font);
  p.setPen(canvas.IndexColor(axis.AxisColor));
  const QFontMetrics metrics(font);
  const bool crowded = height < canvas.Scaled(19) * (static_cast<double>(n) + 2);
  const int label_x = x1 + canvas.Scaled(10);
  QRect box(QPoint(x0, frame.top()), QPoint(x1, top_of(n + 2)));
  for (int k = n + 1; k >= 1; --k) {
    if (crowded && k != 1 && k != n + 1 && k != (n + 2) / 2) continue;
    const Real value = grid->LevelHigh - (n + 1 - k) * grid->LevelStep;
    const QString text = QString::fromStdString(FormatNumber(NumberFormatRec{}, value, kScaleLabelDigits));
    const int y = top_of(k);
    const QRect place(label_x, y - metrics.height() / 2, metrics.horizontalAdvance(text), metrics.height());
    p.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, text);
    box |= place.adjusted(0, 0, canvas.Scaled(30), canvas.Scaled(10));
  }
  p.restore();
  return box;
}

QColor BandColour(int level, bool rainbow) {
  const int a = std::clamp(level, 0, 255);
  if (!rainbow) return {a, 0, 255 - a};
  const int b = 255 - a;
  if (b <= 85) return {255, 3 * b, 0};
  if (b <= 170) {
    const int v = 3 * (b - 85);
    return {255 - v, 255, 0};
  }
  const int v = 3 * (b - 170);
  return {0, 255 - v, v};
}

}  // namespace zor
