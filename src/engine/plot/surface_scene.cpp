#include "engine/plot/surface_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/number_format.h"

namespace zor {
namespace {

constexpr Vec3 kTarget = {0, 0, 1};
constexpr double kOrthogonalPixels = 9.6;  // per unit and focal length
constexpr double kPerspectivePixels = 0.96 * 8.6;
constexpr double kSetUpViewerWidth = 634;
constexpr double kSetUpViewerHeight = 384;
constexpr double kNearest = 0.01;
constexpr double kFurthest = 100;
constexpr double kHighestElevation = 89.99;  // degrees: the camera never passes over a pole
constexpr double kAxisLength = 1.5;
constexpr double kGridStep = 0.1;
constexpr int kGridLines = 21;            // -1 to 1 by 0.1
constexpr int kOutermostSurfaceLine = 9;  // the lines stand at -0.9 to 0.9 by 0.1
// However the sampling range is cut or stretched, a side of the surface has no more samples than this.
constexpr int kMostSamples = 2001;
// Lines of the grid planes and axes lie over faces only where they cross them; a point of a line is drawn
// unless a face lies nearer than this.
constexpr float kLineDepthBias = 2E-2F;

constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
constexpr Vec3 operator*(double k, Vec3 a) { return {k * a.X, k * a.Y, k * a.Z}; }
constexpr double Dot(Vec3 a, Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
Vec3 Normalized(Vec3 a) {
  const double length = std::sqrt(Dot(a, a));
  return length > 0 ? (1 / length) * a : a;
}

Vec3 ToVec(const std::array<Real, 3>& a) {
  return {static_cast<double>(a[0]), static_cast<double>(a[1]), static_cast<double>(a[2])};
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

uint32_t Pack(float r, float g, float b) {
  const auto channel = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255));
  };
  return 0xFF000000U | channel(r) << 16 | channel(g) << 8 | channel(b);
}

struct Vertex {
  SurfaceProjection::Point At;
  float R = 0, G = 0, B = 0;  // 0..1
  float U = 0, V = 0;         // the sampling x and y, for the mesh lines
};

// The lines across the surface at every tenth of x or y, drawn by the faces themselves: a line then has the
// depth of its face at every pixel, so it is whole wherever its face shows, however steep, and hidden
// wherever a nearer face hides it.
struct MeshLines {
  bool AtX = false;  // lines of constant x
  bool AtY = false;
  float Width = 1;  // pixels
  uint32_t Color = 0xFF000000U;
};

// Colour and depth buffers with Gouraud triangles and lines that are tested against the depth.
class Rasteriser {
 public:
  Rasteriser(int width, int height, uint32_t background)
      : width_(width),
        height_(height),
        pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), background),
        depth_(pixels_.size(), std::numeric_limits<float>::infinity()) {}

  void Triangle(Vertex a, Vertex b, Vertex c, const MeshLines& mesh = {});
  void Line(SurfaceProjection::Point a, SurfaceProjection::Point b, uint32_t color, int width);
  std::vector<uint32_t> TakePixels() { return std::move(pixels_); }

 private:
  void Dot(int x, int y, float key, uint32_t color, int width);

  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
  std::vector<float> depth_;
};

// How much of a pixel a mesh line covers, 0 to 1, at the sampling coordinate `value`, `reach` being half the
// line's width and `per_pixel` a pixel's worth of the coordinate: whole across its width, as the line's
// pixels always were, and fading over a pixel beyond, so that its edges are smooth.
float MeshLineCover(float value, float reach, float per_pixel) {
  const float tenths = std::round(value / static_cast<float>(kGridStep));
  if (std::fabs(tenths) > kOutermostSurfaceLine) return 0;
  const float off = std::fabs(value - tenths * static_cast<float>(kGridStep));
  if (off <= reach) return 1;
  if (!(per_pixel > 0)) return 0;
  return std::max(0.0F, 1 - (off - reach) / per_pixel);
}

void Rasteriser::Triangle(Vertex a, Vertex b, Vertex c, const MeshLines& mesh) {
  if (!a.At.Visible || !b.At.Visible || !c.At.Visible) return;
  float area = (b.At.X - a.At.X) * (c.At.Y - a.At.Y) - (b.At.Y - a.At.Y) * (c.At.X - a.At.X);
  if (!(std::fabs(area) > 0) || !std::isfinite(area)) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  const float min_x = std::min({a.At.X, b.At.X, c.At.X});
  const float max_x = std::max({a.At.X, b.At.X, c.At.X});
  const float min_y = std::min({a.At.Y, b.At.Y, c.At.Y});
  const float max_y = std::max({a.At.Y, b.At.Y, c.At.Y});
  // Pixel (x, y) is sampled at its centre.
  const int x0 = std::max(0, static_cast<int>(std::ceil(min_x - 0.5F)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(max_x - 0.5F)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(min_y - 0.5F)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(max_y - 0.5F)));
  if (x0 > x1 || y0 > y1) return;

  // Each edge function is positive inside; a pixel on an edge shared by two triangles is drawn by both,
  // which the depth test makes harmless, so the surface has no cracks.
  const auto edge = [](const Vertex& p, const Vertex& q, float x, float y) {
    return (q.At.X - p.At.X) * (y - p.At.Y) - (q.At.Y - p.At.Y) * (x - p.At.X);
  };
  const float inverse = 1 / area;
  const float dbc = -(c.At.Y - b.At.Y), dca = -(a.At.Y - c.At.Y), dab = -(b.At.Y - a.At.Y);
  // How far the sampling x and y move over half a line's width, across and down the picture.
  const auto reach = [&](float Vertex::*coordinate) {
    const float across = (a.*coordinate * dbc + b.*coordinate * dca + c.*coordinate * dab) * inverse;
    const float down = (a.*coordinate * (c.At.X - b.At.X) + b.*coordinate * (a.At.X - c.At.X) +
                        c.*coordinate * (b.At.X - a.At.X)) *
                       inverse;
    return 0.5F * mesh.Width * (std::fabs(across) + std::fabs(down));
  };
  const float reach_u = mesh.AtX ? reach(&Vertex::U) : 0;
  const float reach_v = mesh.AtY ? reach(&Vertex::V) : 0;
  const float pixel_u = reach_u / (0.5F * mesh.Width);
  const float pixel_v = reach_v / (0.5F * mesh.Width);
  const float line_r = static_cast<float>(mesh.Color >> 16 & 0xFF) / 255;
  const float line_g = static_cast<float>(mesh.Color >> 8 & 0xFF) / 255;
  const float line_b = static_cast<float>(mesh.Color & 0xFF) / 255;
  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5F;
    const float px = static_cast<float>(x0) + 0.5F;
    float wa = edge(b, c, px, py);
    float wb = edge(c, a, px, py);
    float wc = edge(a, b, px, py);
    size_t index = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x0);
    for (int x = x0; x <= x1; ++x, ++index, wa += dbc, wb += dca, wc += dab) {
      if (wa < 0 || wb < 0 || wc < 0) continue;
      const float ka = wa * inverse, kb = wb * inverse, kc = wc * inverse;
      const float key = ka * a.At.Key + kb * b.At.Key + kc * c.At.Key;
      if (!(key < depth_[index])) continue;
      depth_[index] = key;
      const float cover =
          std::max(mesh.AtX ? MeshLineCover(ka * a.U + kb * b.U + kc * c.U, reach_u, pixel_u) : 0.0F,
                   mesh.AtY ? MeshLineCover(ka * a.V + kb * b.V + kc * c.V, reach_v, pixel_v) : 0.0F);
      if (cover >= 1) {
        pixels_[index] = mesh.Color;
        continue;
      }
      const float red = ka * a.R + kb * b.R + kc * c.R;
      const float green = ka * a.G + kb * b.G + kc * c.G;
      const float blue = ka * a.B + kb * b.B + kc * c.B;
      pixels_[index] = Pack(red + cover * (line_r - red), green + cover * (line_g - green),
                            blue + cover * (line_b - blue));
    }
  }
}

void Rasteriser::Dot(int x, int y, float key, uint32_t color, int width) {
  const int from = -(width - 1) / 2;
  for (int dy = from; dy < from + width; ++dy) {
    const int yy = y + dy;
    if (yy < 0 || yy >= height_) continue;
    for (int dx = from; dx < from + width; ++dx) {
      const int xx = x + dx;
      if (xx < 0 || xx >= width_) continue;
      const size_t index = static_cast<size_t>(yy) * static_cast<size_t>(width_) + static_cast<size_t>(xx);
      if (key - kLineDepthBias > depth_[index]) continue;
      depth_[index] = std::min(depth_[index], key);
      pixels_[index] = color;
    }
  }
}

void Rasteriser::Line(SurfaceProjection::Point a, SurfaceProjection::Point b, uint32_t color, int width) {
  if (!a.Visible || !b.Visible) return;
  const float dx = b.X - a.X, dy = b.Y - a.Y;
  const float reach = std::max(std::fabs(dx), std::fabs(dy));
  // A line that runs far off the picture is drawn only where the picture is.
  const float limit = 4.0F * static_cast<float>(width_ + height_);
  if (!std::isfinite(reach) || std::fabs(a.X) > limit || std::fabs(a.Y) > limit || std::fabs(b.X) > limit ||
      std::fabs(b.Y) > limit)
    return;
  const int steps = std::max(1, static_cast<int>(std::ceil(reach)));
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    Dot(static_cast<int>(std::floor(a.X + t * dx)), static_cast<int>(std::floor(a.Y + t * dy)),
        a.Key + t * (b.Key - a.Key), color, width);
  }
}

// Sampling coordinates from `from` to `to` by `step`, the last one on `to`.
std::vector<double> SamplesBetween(double from, double to, double step) {
  std::vector<double> samples;
  if (!(to > from) || !std::isfinite(from) || !std::isfinite(to)) return samples;
  if (!(step > 0)) step = 0.05;
  step = std::max(step, (to - from) / (kMostSamples - 1));
  const int count = static_cast<int>(std::floor((to - from) / step + 1E-6));
  for (int k = 0; k <= count; ++k) samples.push_back(from + k * step);
  if (to - samples.back() > 1E-6) samples.push_back(to);
  return samples;
}

class SceneDrawing {
 public:
  SceneDrawing(const SurfaceScene& scene, const SurfaceGridView* grid, int width, int height,
               double draw_scale, uint32_t background)
      : scene_(scene),
        grid_(grid),
        projection_(scene, width, height, draw_scale),
        raster_(width, height, background),
        line_width_(std::max(1, static_cast<int>(std::lround(draw_scale)))) {}

  SurfaceRaster Draw(int width, int height);

 private:
  void DrawSurface();
  void DrawGridPlanes();
  void DrawAxes();
  void Segment(Vec3 from, Vec3 to, uint32_t color) {
    raster_.Line(projection_.Project(projection_.World(from.X, from.Y, from.Z)),
                 projection_.Project(projection_.World(to.X, to.Y, to.Z)), color, line_width_);
  }

  const SurfaceScene& scene_;
  const SurfaceGridView* grid_;
  SurfaceProjection projection_;
  Rasteriser raster_;
  int line_width_;
  std::vector<SurfaceLetter> letters_;
};

SurfaceRaster SceneDrawing::Draw(int width, int height) {
  if (grid_) {
    DrawSurface();
  }
  DrawGridPlanes();
  if (scene_.Axes != SurfaceAxes::None) DrawAxes();
  return {width, height, raster_.TakePixels(), std::move(letters_)};
}

void SceneDrawing::DrawSurface() {
  const SurfaceViewEntries& view = scene_.View;
  const std::vector<double> xs = SamplesBetween(view.XSampling[0], view.XSampling[1], scene_.SamplingStep);
  const std::vector<double> ys = SamplesBetween(view.YSampling[0], view.YSampling[1], scene_.SamplingStep);
  if (xs.size() < 2 || ys.size() < 2) return;
  const MeshLines mesh{.AtX = scene_.XLines, .AtY = scene_.YLines, .Width = static_cast<float>(line_width_)};
  // One row of projected samples at a time, each sample projected once and shared by its triangles.
  std::vector<Vertex> previous(ys.size()), current(ys.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    for (size_t j = 0; j < ys.size(); ++j) {
      const SurfaceSample sample = SampleSurface(*grid_, static_cast<float>(xs[i]), static_cast<float>(ys[j]),
                                                 scene_.Coloring, scene_.ColorFactor);
      current[j] = {projection_.Project(projection_.World(xs[i], ys[j], sample.Z)),
                    sample.Rgb[0],
                    sample.Rgb[1],
                    sample.Rgb[2],
                    static_cast<float>(xs[i]),
                    static_cast<float>(ys[j])};
    }
    if (i > 0) {
      for (size_t j = 1; j < ys.size(); ++j) {
        raster_.Triangle(previous[j - 1], current[j - 1], current[j], mesh);
        raster_.Triangle(previous[j - 1], current[j], previous[j], mesh);
      }
    }
    std::swap(previous, current);
  }
}

void SceneDrawing::DrawGridPlanes() {
  constexpr uint32_t kColors[3] = {0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU};
  for (int axis = 0; axis < 3; ++axis) {
    const double origin = scene_.GridOrigin[static_cast<size_t>(axis)];
    const auto& limits = scene_.GridLimits[static_cast<size_t>(axis)];
    if (!scene_.GridShown[static_cast<size_t>(axis)] || origin < limits[0] || origin > limits[1]) continue;
    // The plane's two other axes, each crossed by lines at every tenth.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int k = 0; k < kGridLines; ++k) {
      const double at = -1 + k * kGridStep;
      for (int along = 0; along < 2; ++along) {
        std::array<double, 3> from{}, to{};
        from[static_cast<size_t>(axis)] = to[static_cast<size_t>(axis)] = origin;
        const int fixed = along == 0 ? u : v, running = along == 0 ? v : u;
        from[static_cast<size_t>(fixed)] = to[static_cast<size_t>(fixed)] = at;
        from[static_cast<size_t>(running)] = -1;
        to[static_cast<size_t>(running)] = 1;
        Segment({from[0], from[1], from[2]}, {to[0], to[1], to[2]}, kColors[axis]);
      }
    }
  }
}

void SceneDrawing::DrawAxes() {
  constexpr uint32_t kFull[3] = {0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU};
  constexpr uint32_t kHalf[3] = {0xFF800000U, 0xFF008000U, 0xFF000080U};
  constexpr char kLetters[3] = {'X', 'Y', 'Z'};
  for (int axis = 0; axis < 3; ++axis) {
    std::array<double, 3> end{};
    end[static_cast<size_t>(axis)] = kAxisLength;
    const Vec3 tip{end[0], end[1], end[2]};
    Segment({}, tip, kFull[axis]);
    Segment({}, -1 * tip, kHalf[axis]);
    if (scene_.Axes != SurfaceAxes::Lettered) continue;
    const SurfaceProjection::Point at = projection_.Project(projection_.World(tip.X, tip.Y, tip.Z));
    if (at.Visible) letters_.push_back({at.X, at.Y, kLetters[axis]});
  }
}

}  // namespace

double SamplingStepOf(int resolution_position) {
  return std::clamp(resolution_position, 0, kResolutionPositionMax) / 100.0 * -0.02 + 0.025;
}

double FocalLengthOf(int focal_position, bool perspective) {
  const int position = std::clamp(focal_position, kFocalPositionMin, kFocalPositionMax);
  return perspective ? position : position / 10.0;
}

double ColorFactorOf(int color_bar_position) {
  return std::clamp(color_bar_position, kColorBarMin, kColorBarMax) / (kColorBarMax / 2.0);
}

double ScaleOf(int scale_position) {
  return std::pow(10.0, std::clamp(scale_position, -kScalePositionMax, kScalePositionMax) / 10.0);
}

int ScalePositionOf(double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) return 0;
  return std::clamp(static_cast<int>(std::lround(10 * std::log10(scale))), -kScalePositionMax,
                    kScalePositionMax);
}

SurfaceScene SceneOf(const MPRRec& plot) {
  SurfaceScene scene;
  if (const PlotRec* surface = SurfaceCurveOf(plot)) scene.View = ReadSurfaceView(*surface);
  const SurfaceView& state = plot.Settings.Surface;
  scene.SamplingStep = SamplingStepOf(state.ResolutionPos);
  scene.Perspective = state.PerspectiveOn;
  scene.FocalLength =
      state.FocalLength > 0 ? state.FocalLength : FocalLengthOf(state.FocalPos, state.PerspectiveOn);
  scene.Axes = static_cast<SurfaceAxes>(std::clamp(state.AxesState, 0, 2));
  for (size_t k = 0; k < 3; ++k) {
    scene.GridShown[k] = state.GridShown[k];
    scene.GridOrigin[k] = std::clamp(state.GridPos[k], -kPlanePositionMax, kPlanePositionMax) /
                          static_cast<double>(kPlanePositionMax);
    scene.GridLimits[k] = state.GridLimits[k];
  }
  scene.XLines = (state.SurfaceLines & 1) != 0;
  scene.YLines = (state.SurfaceLines & 2) != 0;
  scene.Coloring = static_cast<SurfaceColoring>(std::clamp(state.ColorState, 0, 2));
  scene.ColorFactor = ColorFactorOf(state.ColorBarPos);
  return scene;
}

std::array<std::string, 11> SurfaceLegendLabels(Real low, Real high, double color_factor) {
  constexpr int kTenths = 10;
  constexpr int kLegendDigits = 3;
  std::array<std::string, 11> labels;
  // Each tenth is weighed from both ends, so that the ends are exact and the middle of a range about zero
  // reads 0, not 2.168E-19.
  for (int k = 0; k <= kTenths; ++k) {
    const Real value = ((kTenths - k) * low + k * high) / (kTenths * static_cast<Real>(color_factor));
    labels[static_cast<size_t>(k)] = FormatNumber(NumberFormatRec{}, value, kLegendDigits);
  }
  return labels;
}

std::array<float, 3> RainbowColor(double v) {
  const double s = std::clamp(1 - v, 0.0, 1.0);
  constexpr double t = 1.0 / 3;
  if (s <= t) return {1, static_cast<float>(3 * s), 0};
  if (s <= 2 * t) return {static_cast<float>(1 - 3 * (s - t)), 1, 0};
  return {0, static_cast<float>(1 - 3 * (s - 2 * t)), static_cast<float>(3 * (s - 2 * t))};
}

SurfaceSample SampleSurface(const SurfaceGridView& grid, float x, float y, SurfaceColoring coloring,
                            double color_factor) {
  const auto node = [&](float s) {
    const float product = (s / 2 + 0.5F) * static_cast<float>(grid.N);
    return std::clamp(static_cast<int>(std::lround(product)), 0, grid.N);
  };
  const int i = node(x), j = node(y);
  SurfaceSample sample;
  sample.Z = static_cast<float>(grid.Height(i, j) * 2 - 1);
  const double v = color_factor * static_cast<double>(grid.Color(i, j));
  switch (coloring) {
    case SurfaceColoring::Grey:
      sample.Rgb = {static_cast<float>(v), static_cast<float>(v), static_cast<float>(v)};
      break;
    case SurfaceColoring::BlueRed:
      sample.Rgb = {static_cast<float>(v), 0, static_cast<float>(1 - v)};
      break;
    case SurfaceColoring::Rainbow:
      sample.Rgb = RainbowColor(v);
      break;
  }
  return sample;
}

Vec3 MoveAroundTarget(Vec3 camera, double pitch, double turn) {
  const Vec3 v = camera - kTarget;
  const double radius = std::sqrt(Dot(v, v));
  if (!(radius > 0)) return camera;
  const double elevation = Degrees(std::asin(std::clamp(v.Y / radius, -1.0, 1.0)));
  const double azimuth = Degrees(std::atan2(v.X, v.Z));
  // Dragging down lifts the camera, so the near side follows the pointer down; dragging right turns the near
  // side to the right.
  const double lifted = std::clamp(elevation - pitch, -kHighestElevation, kHighestElevation);
  const double turned = Radians(azimuth + turn);
  const double e = Radians(lifted);
  return kTarget + radius * Vec3{std::cos(e) * std::sin(turned), std::sin(e), std::cos(e) * std::cos(turned)};
}

SurfaceProjection::SurfaceProjection(const SurfaceScene& scene, int width, int height, double draw_scale)
    : camera_(ToVec(scene.View.Camera)),
      scale_(ToVec(scene.View.Scale)),
      centre_x_(width / 2.0),
      centre_y_(height / 2.0),
      perspective_(scene.Perspective) {
  forward_ = Normalized(kTarget - camera_);
  right_ = Normalized(Cross(forward_, {0, 1, 0}));
  if (Dot(right_, right_) == 0) right_ = {1, 0, 0};
  up_ = Cross(right_, forward_);
  // The picture keeps its size against its viewer: it fills the set-up's viewer as it fills a larger one.
  const double viewer =
      std::hypot(width, height) / draw_scale / std::hypot(kSetUpViewerWidth, kSetUpViewerHeight);
  pixels_per_unit_ =
      (perspective_ ? kPerspectivePixels : kOrthogonalPixels) * scene.FocalLength * draw_scale * viewer;
}

Vec3 SurfaceProjection::World(double x, double y, double z) const {
  return {scale_.X * x, scale_.Z * z, 1 - scale_.Y * y};
}

SurfaceProjection::Point SurfaceProjection::Project(Vec3 world) const {
  const Vec3 d = world - camera_;
  const double depth = Dot(d, forward_);
  Point point;
  point.Visible = depth >= kNearest && depth <= kFurthest;
  if (!point.Visible) return point;
  const double k = perspective_ ? pixels_per_unit_ / depth : pixels_per_unit_;
  point.X = static_cast<float>(centre_x_ + k * Dot(d, right_));
  point.Y = static_cast<float>(centre_y_ - k * Dot(d, up_));
  point.Key = static_cast<float>(depth);
  return point;
}

SurfaceRaster RenderSurface(const SurfaceScene& scene, const SurfaceGridView* grid, int width, int height,
                            double draw_scale, uint32_t background) {
  if (width <= 0 || height <= 0) return {};
  return SceneDrawing(scene, grid, width, height, draw_scale, background).Draw(width, height);
}

}  // namespace zor
