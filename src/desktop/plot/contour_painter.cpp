#include "desktop/plot/contour_painter.h"

#include <QImage>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <array>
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
constexpr int kDefaultBandCount = 5;
constexpr int kMostPicturePixels =
    8192;  // along each side of the bands' picture  // for levels whose number cannot be told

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
  // The same as polygons, for targets that keep shapes rather than pixels.
  void DrawColourBandShapes();
  void DrawGradientArrows(const PlotRec& curve);
  // The colour of band 0 (below the lowest level) .. n + 1 (above the highest).
  QColor Colour(int band) const;
  int Bands() const { return n_; }

 private:
  QPoint Pixel(const Vertex& v) const { return {x_map_.ToPixel(v.X), y_map_.ToPixel(v.Y)}; }
  Vertex Node(int i, int j) const { return {grid_.XOf(i), grid_.YOf(j), grid_.At(i, j)}; }
  // The band of a height: band k holds the heights above level k - 1 and up to level k.
  int BandOf(double z) const;
  // Bands of one colour share a shade; the shades rise with the band.
  int ShadeOf(int band) const;
  // The first band above `band` in another shade, or n + 2 when none is.
  int NextShade(int band) const;
  void FillTriangle(Vertex v1, Vertex v2, Vertex v3);
  void FillBand(const QPolygon& polygon, int band);

  const PlotCanvas& canvas_;
  QPainter& p_;
  const BandGridView& grid_;
  const AxisMapping& x_map_;
  const AxisMapping& y_map_;
  const bool rainbow_;
  const int n_;
  int brush_band_ = -1;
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

// A point of the band picture, in its pixels, with the height there.
struct RasterVertex {
  double X;
  double Y;
  double Z;
};

// Fills triangles of a picture pixel by pixel: a pixel whose centre lies inside takes the colour of the
// height that the triangle's plane gives there. Neighbours that share an edge share its pixels out
// between them, so the bands have neither gaps nor seams.
template <typename ColourOfHeight>
class BandRaster {
 public:
  BandRaster(QImage& image, ColourOfHeight colour) : image_(image), colour_(colour) {}
  void Fill(RasterVertex a, RasterVertex b, RasterVertex c);

 private:
  QImage& image_;
  ColourOfHeight colour_;
};

// A pixel on an edge belongs to the triangle on the edge's left, seen along it (y downwards), or to the
// one below a level edge: one of the two triangles that share it.
bool OwnsEdge(const RasterVertex& from, const RasterVertex& to) {
  return to.Y > from.Y || (to.Y == from.Y && to.X < from.X);
}

template <typename ColourOfHeight>
void BandRaster<ColourOfHeight>::Fill(RasterVertex a, RasterVertex b, RasterVertex c) {
  double area = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
  if (area == 0 || !std::isfinite(area)) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  // The plane of the heights, in pixels.
  const double dzdx = ((b.Z - a.Z) * (c.Y - a.Y) - (c.Z - a.Z) * (b.Y - a.Y)) / area;
  const double dzdy = ((b.X - a.X) * (c.Z - a.Z) - (c.X - a.X) * (b.Z - a.Z)) / area;
  const int left = std::max(0, static_cast<int>(std::floor(std::min({a.X, b.X, c.X}))));
  const int right = std::min(image_.width() - 1, static_cast<int>(std::ceil(std::max({a.X, b.X, c.X}))));
  const int top = std::max(0, static_cast<int>(std::floor(std::min({a.Y, b.Y, c.Y}))));
  const int bottom = std::min(image_.height() - 1, static_cast<int>(std::ceil(std::max({a.Y, b.Y, c.Y}))));
  const RasterVertex* edges[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
  bool owns[3];
  for (int e = 0; e < 3; ++e) owns[e] = OwnsEdge(*edges[e][0], *edges[e][1]);
  for (int y = top; y <= bottom; ++y) {
    const double cy = y + 0.5;
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int x = left; x <= right; ++x) {
      const double cx = x + 0.5;
      bool inside = true;
      for (int e = 0; e < 3 && inside; ++e) {
        const RasterVertex& p = *edges[e][0];
        const RasterVertex& q = *edges[e][1];
        const double side = (q.X - p.X) * (cy - p.Y) - (q.Y - p.Y) * (cx - p.X);
        inside = side > 0 || (side == 0 && owns[e]);
      }
      if (inside) row[x] = colour_(a.Z + dzdx * (cx - a.X) + dzdy * (cy - a.Y));
    }
  }
}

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

int BandPainter::BandOf(double z) const {
  const double low = static_cast<double>(grid_.LevelLow);
  const double high = static_cast<double>(grid_.LevelHigh);
  if (z <= low) return 0;
  if (z >= high) return z == high ? n_ : n_ + 1;
  const double k = std::ceil((z - low) / static_cast<double>(grid_.LevelStep));
  return k < n_ + 1 ? std::max(static_cast<int>(k), 1) : n_ + 1;
}

int BandPainter::ShadeOf(int band) const {
  if (!canvas_.InColour) return band <= 0 ? -1 : (std::min(band, n_ + 1) - 1) * 254 / std::max(n_, 1) + 1;
  if (band <= 0) return 0;
  if (band >= n_ + 1) return 255;
  return static_cast<int>(std::lround(static_cast<double>(band) / n_ * 255));
}

int BandPainter::NextShade(int band) const {
  const int shade = ShadeOf(band);
  if (ShadeOf(n_ + 1) == shade) return n_ + 2;
  int low = band;     // of the shade
  int high = n_ + 1;  // of another
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (ShadeOf(middle) == shade ? low : high) = middle;
  }
  return high;
}

void BandPainter::FillBand(const QPolygon& polygon, int band) {
  if (band != brush_band_) {
    const QColor colour = Colour(band);
    p_.setBrush(colour);
    // The outline covers the seams that a target's own filling may leave between neighbours.
    p_.setPen(QPen(colour, 1));
    brush_band_ = band;
  }
  p_.drawPolygon(polygon);
}

void BandPainter::DrawColourBandShapes() {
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

// The triangle is cut at the levels where the shade changes, so that a million levels cost no more shapes
// than there are shades.
void BandPainter::FillTriangle(Vertex v1, Vertex v2, Vertex v3) {
  SortByHeight(v1, v2, v3);
  const Real low = grid_.LevelLow;
  const Real high = grid_.LevelHigh;
  const Real step = grid_.LevelStep;
  if (!std::isfinite(v1.Z) || !std::isfinite(v3.Z)) return;
  const QPolygon whole({Pixel(v1), Pixel(v2), Pixel(v3)});
  if (v3.Z <= low) return FillBand(whole, 0);
  if (v1.Z >= high) return FillBand(whole, v1.Z == high ? n_ : n_ + 1);
  if (v3.Z > high) FillBand(whole, n_ + 1);

  // The first band whose top lies above vertex 1.
  const Real from = std::floor((v1.Z - low) / step);
  int k = from > 0 ? static_cast<int>(std::min<Real>(from, n_ + 1)) : 0;
  while (k <= n_ && low + k * step <= v1.Z) ++k;
  QPoint long_cut = Pixel(v1);
  QPoint short_cut = long_cut;
  bool below_middle = true;  // the previous cut runs on the edge from vertex 1 to vertex 2
  while (k <= n_ + 1) {
    const int next = NextShade(k);
    const Real level = low + (next - 1) * step;  // the top of the shade's last band
    const QPoint next_long = Pixel(InterpolateEdge(v1, v3, level));
    const bool next_below = level < v2.Z;
    const QPoint next_short =
        Pixel(next_below ? InterpolateEdge(v1, v2, level) : InterpolateEdge(v2, v3, level));
    QPolygon slice({long_cut, next_long, next_short});
    if (below_middle && !next_below) slice << Pixel(v2);
    slice << short_cut;
    FillBand(slice, k);
    if (level >= v3.Z) break;
    long_cut = next_long;
    short_cut = next_short;
    below_middle = next_below;
    k = next;
  }
}

// The bands are made as a picture, pixel by pixel, so that their cost follows the pixels of the frame and
// not the number of levels: a million levels paint as fast as ten.
void BandPainter::DrawColourBands() {
  const int q = grid_.Q;
  std::vector<int> xs(static_cast<size_t>(q) + 1);
  std::vector<int> ys(static_cast<size_t>(q) + 1);
  for (int i = 0; i <= q; ++i) {
    xs[static_cast<size_t>(i)] = x_map_.ToPixel(grid_.XOf(i));
    ys[static_cast<size_t>(i)] = y_map_.ToPixel(grid_.YOf(i));
  }
  const auto [x_low, x_high] = std::minmax_element(xs.begin(), xs.end());
  const auto [y_low, y_high] = std::minmax_element(ys.begin(), ys.end());
  QRect bounds(QPoint(*x_low, *y_low), QPoint(*x_high, *y_high));
  // Only what can be seen is made: the frame clips, and a grid zoomed far beyond it is cut to its size.
  if (p_.hasClipping()) bounds &= p_.clipBoundingRect().toAlignedRect();
  bounds &= QRect(bounds.topLeft(), QSize(kMostPicturePixels, kMostPicturePixels));
  if (bounds.isEmpty()) return;
  const QTransform device = p_.deviceTransform();
  // A picture of the target's own pixels, where the painter magnifies.
  const qreal scale =
      device.isScaling()
          ? std::clamp(std::max(std::fabs(device.m11()), std::fabs(device.m22())), qreal{1}, qreal{8})
          : 1;
  QImage image(static_cast<int>(std::ceil(bounds.width() * scale)),
               static_cast<int>(std::ceil(bounds.height() * scale)), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return;
  image.fill(Qt::transparent);

  std::array<QRgb, 256> palette;
  for (int level = 0; level < 256; ++level)
    palette[static_cast<size_t>(level)] = BandColour(level, rainbow_).rgb();
  int last_band = -1;
  QRgb last_colour = 0;
  const auto colour = [&](double z) {
    const int band = BandOf(z);
    if (band != last_band) {
      last_band = band;
      last_colour = canvas_.InColour
                        ? palette[static_cast<size_t>(
                              band <= 0        ? 0
                              : band >= n_ + 1 ? 255
                                               : std::lround(static_cast<double>(band) / n_ * 255))]
                        : Colour(band).rgb();
    }
    return last_colour;
  };
  BandRaster raster(image, colour);
  const auto vertex = [&](int i, int j) {
    return RasterVertex{(xs[static_cast<size_t>(i)] - bounds.left()) * scale,
                        (ys[static_cast<size_t>(j)] - bounds.top()) * scale,
                        static_cast<double>(grid_.At(i, j))};
  };
  for (int i = 0; i < q; ++i) {
    for (int j = 0; j < q; ++j) {
      const RasterVertex corner = vertex(i, j);
      const RasterVertex opposite = vertex(i + 1, j + 1);
      raster.Fill(corner, opposite, vertex(i, j + 1));
      raster.Fill(corner, opposite, vertex(i + 1, j));
    }
  }
  p_.drawImage(QRectF(bounds.topLeft(), QSizeF(image.width() / scale, image.height() / scale)), image);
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
  // A picture is no use where the target keeps only shapes, as a Windows metafile does.
  if (!arrows || Entry(curve, kBandsUnderArrowsEntry) > 0) {
    if (canvas.RasterOps) {
      painter.DrawColourBands();
    } else {
      painter.DrawColourBandShapes();
    }
  }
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
