// A 3-D surface curve's two arrays as a document may hold them: the header and nodes of both, then a few
// values for the camera and the panel. Whatever is read must draw, sample and read out without a fault.

#include <cstring>
#include <vector>

#include "engine/plot/surface_grid.h"
#include "engine/plot/surface_scene.h"

namespace {

std::vector<zor::Real> Values(const uint8_t*& data, size_t& size, size_t count) {
  std::vector<zor::Real> values;
  for (; count > 0 && size >= sizeof(double); --count, data += sizeof(double), size -= sizeof(double)) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    values.push_back(value);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // Small grids, so that the arrays can be long enough for their header more often than not.
  const size_t heights = 20 + data[0] % 40, colors = 20 + data[1] % 40;
  const int resolution = data[2] % 101, coloring = data[3] % 3;
  data += 4;
  size -= 4;
  zor::MPRRec plot;
  zor::PlotRec surface{.Kind = zor::PlotKind::Surface};
  surface.X.Values = Values(data, size, heights);
  surface.Y.Values = Values(data, size, colors);
  surface.ZColumnName = "z";
  surface.ColorColumnName = size % 2 ? "z" : "c";
  plot.Curves = {surface};
  plot.Settings.Surface = {.GridShown = {true, true, true},
                           .PerspectiveOn = resolution % 2 == 1,
                           .AxesState = 1,
                           .SurfaceLines = 3,
                           .ColorState = coloring,
                           .FocalPos = 100,
                           .ResolutionPos = resolution,
                           .ColorBarPos = 500};
  const std::optional<zor::SurfaceGridView> grid = zor::ReadSurfaceGrid(surface);
  if (grid) {
    for (const float s : {-1.0F, -0.3F, 0.0F, 0.7F, 1.0F}) zor::SampleSurface(*grid, s, -s, {}, 1);
    zor::SurfaceReadout(surface, *grid, -500 + resolution * 10, 500 - resolution * 10);
    zor::PlanePositionOf(*grid, zor::SurfaceAxis::X, false, grid->XMax * 3);
  }
  zor::RenderSurface(zor::SceneOf(plot), grid ? &*grid : nullptr, 64, 48, 1, 0xFFFFFFFFU);
  return 0;
}
