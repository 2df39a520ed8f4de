#pragma once

// The 3-D surface scene and the z-buffered rasteriser that draws it, the same pixels for the window, the
// printer and pictures.
//
// The surface is sampled on a regular grid of sampling coordinates -1..1 in x and y; each sample takes the
// height and colour of the nearest grid node. A sample (X, Y) with height Z (-1..1) sits at world
// (sx X, sz Z, 1 - sy Y), so that heights point up the screen. The camera aims at (0, 0, 1) with the world's
// y as its up and moves around that point without passing over the poles. In a viewer of 634 x 384 screen
// pixels the picture holds 9.6 x focal length pixels for one unit in orthogonal projection,
// 0.96 x focal length x 8.6 / depth in perspective, and in another viewer as much more as its diagonal is
// longer; what lies nearer than 0.01 or further than 100 is not drawn. Lighting plays no part:
// colours come from the samples, interpolated across each triangle.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/plot/surface_grid.h"

namespace zor {

// The bars of the 3-D panel.
inline constexpr int kFocalPositionMin = 10;
inline constexpr int kFocalPositionMax = 500;
inline constexpr int kFocalPositionStart = 100;
inline constexpr int kResolutionPositionMax = 100;
inline constexpr int kResolutionPositionStart = 60;
inline constexpr int kColorBarMin = 200;
inline constexpr int kColorBarMax = 1000;
inline constexpr int kColorBarStart = 500;
inline constexpr int kScalePositionMax = 10;  // of the scale bars, -10..10: a tenth of a decade each

// The Color box: unchecked grey, checked rainbow, greyed blue to red.
enum class SurfaceColoring { Grey = 0, Rainbow = 1, BlueRed = 2 };
// The Axes box: unchecked none, checked with their letters, greyed without.
enum class SurfaceAxes { None = 0, Lettered = 1, Plain = 2 };

struct Vec3 {
  double X = 0, Y = 0, Z = 0;
};

struct SurfaceScene {
  SurfaceViewEntries View;
  double SamplingStep = 0.05;
  bool Perspective = false;
  double FocalLength = 10;
  SurfaceAxes Axes = SurfaceAxes::Lettered;
  std::array<bool, 3> GridShown = {true, true, true};  // the planes x, y and z = constant
  std::array<double, 3> GridOrigin = {};               // in sampling coordinates
  std::array<std::array<double, 2>, 3> GridLimits = {{{-1, 1}, {-1, 1}, {-1, 1}}};  // where a plane may show
  bool XLines = false;  // lines across the surface at constant x
  bool YLines = false;
  SurfaceColoring Coloring = SurfaceColoring::Rainbow;
  double ColorFactor = 1;  // the colour bar's position over its middle
};

// The scene of a 3-D plot, as its settings and its curve's header keep it.
SurfaceScene SceneOf(const MPRRec& plot);

// The bars' effects, one place for the panel and the scene.
double SamplingStepOf(int resolution_position);
double FocalLengthOf(int focal_position, bool perspective);
double ColorFactorOf(int color_bar_position);
double ScaleOf(int scale_position);
int ScalePositionOf(double scale);

// What the surface shows at a sample: the height -1..1 and the colour, red, green and blue in 0..1 (grey may
// exceed 1 when the colour bar stands above its middle).
struct SurfaceSample {
  float Z = 0;
  std::array<float, 3> Rgb = {};
};
SurfaceSample SampleSurface(const SurfaceGridView& grid, float x, float y, SurfaceColoring coloring,
                            double color_factor);

// The rainbow of the surface and of its legend: 0 blue, through green and yellow, to 1 red.
std::array<float, 3> RainbowColor(double v);

// The numbers of the colour legend, from the low end at the top to the high end at the bottom: the range
// from `low` to `high` in tenths, over the colour bar's factor, with three digits.
std::array<std::string, 11> SurfaceLegendLabels(Real low, Real high, double color_factor);

// Turns the camera around its target by degrees: a pitch up or down and a turn about the vertical.
Vec3 MoveAroundTarget(Vec3 camera, double pitch, double turn);

// From the world to the pixels of a picture.
class SurfaceProjection {
 public:
  SurfaceProjection(const SurfaceScene& scene, int width, int height, double draw_scale);

  struct Point {
    float X = 0, Y = 0;
    float Key = 0;  // nearer is smaller
    bool Visible = false;
  };
  Point Project(Vec3 world) const;
  // A point of the surface's own space: sampling x and y and height z, scaled and placed in the world.
  Vec3 World(double x, double y, double z) const;

 private:
  Vec3 camera_, right_, up_, forward_;
  Vec3 scale_;
  double pixels_per_unit_ = 1;
  double centre_x_ = 0, centre_y_ = 0;
  bool perspective_ = false;
};

// A letter of the axes, to be written by the caller at its place in the picture.
struct SurfaceLetter {
  float X = 0, Y = 0;
  char Letter = 'X';
};

struct SurfaceRaster {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // 0xFFRRGGBB, row by row
  std::vector<SurfaceLetter> Letters;
};

// The scene over `background`, `draw_scale` picture pixels for one of the screen. Without a grid only the
// grid planes and axes show.
SurfaceRaster RenderSurface(const SurfaceScene& scene, const SurfaceGridView* grid, int width, int height,
                            double draw_scale, uint32_t background);

}  // namespace zor
