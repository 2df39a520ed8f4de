/*
 * Turns a square grid of z values into the first curve of a plot and gives that plot a fresh 3-D
 * view. The curve's X and Y arrays run in parallel: a header of the same length in each, then one
 * entry per grid node, with the height in X and the colour value in Y. The axis ranges in the
 * header come from the curve itself, so they must be set before the call, and the plot must
 * already have a curve.
 */
#include "engine/plotsetup/surface_setup.h"

#include "engine/plot/surface_grid.h"
#include "engine/plot/surface_scene.h"

namespace zor {

void StoreSurfaceGrid(MPRRec& plot, const ValueGrid& z, const ValueGrid* colors,
                      const SurfaceChoices& choices) {
  PlotRec& surface = plot.Curves.front();
  surface.Kind = PlotKind::Surface;
  surface.LineNo = 1;
  const int n = z.R;
  // R counts intervals, not nodes: R = 2 gives 3 x 3 = 9 entries behind the header.
  const size_t count = kSurfaceHeaderLength + static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1);
  std::vector<Real>& h = surface.X.Values;
  std::vector<Real>& c = surface.Y.Values;
  h.assign(count, 0);
  c.assign(count, 0);
  h[kSurfaceIntervals] = c[kSurfaceIntervals] = n;
  h[kSurfaceAxisMin] = surface.X.Min;
  h[kSurfaceAxisMax] = surface.X.Max;
  c[kSurfaceAxisMin] = surface.Y.Min;
  c[kSurfaceAxisMax] = surface.Y.Max;
  h[kSurfaceZRange] = choices.ZMin;
  c[kSurfaceZRange] = choices.ZMax;
  h[kSurfaceLegend] = choices.Legend ? 1 : 0;
  c[kSurfaceLegend] = choices.LevelStep;
  WriteSurfaceView(surface, SurfaceViewEntries{});
  h[kSurfaceColorRange] = choices.ColorMin;
  c[kSurfaceColorRange] = choices.ColorMax;

  // A colour grid of another size would not match the nodes, so the heights then serve as colours.
  const bool own_colors = choices.ColoredByOther && colors && colors->R == n;
  const Real range = choices.ZMax - choices.ZMin;
  size_t entry = kSurfaceHeaderLength;
  for (int j = 0; j <= n; ++j) {
    for (int k = 0; k <= n; ++k, ++entry) {
      // With ZMin 10 and ZMax 30 a z of 25 is stored as 0.75. The two limits must differ.
      h[entry] = (z.At(j, k) - choices.ZMin) / range;
      c[entry] = own_colors ? colors->At(j, k) : h[entry];
    }
  }

  PlotSettingsRec& settings = plot.Settings;
  settings.ColorScale = false;
  SurfaceView& view = settings.Surface;
  // The reset keeps settings of an earlier view from surviving in fields not set below.
  view = {};
  view.GridShown = {true, true, true};
  view.AxesState = static_cast<int>(SurfaceAxes::Lettered);
  view.ColorState = static_cast<int>(SurfaceColoring::Rainbow);
  view.SurfaceLines = 3;  // the panel starts with lines across the surface both ways
  view.FocalPos = kFocalPositionStart;
  view.ResolutionPos = 50;
  view.ColorBarPos = kColorBarStart;
  settings.WindowWidth = kSurfaceWindowWidth;
  settings.WindowHeight = kSurfaceWindowHeight;
  settings.Frame = {0, kPlotTabHeight, kSurfaceWindowWidth, kPlotTabHeight + kSurfaceViewerHeight};
}

}  // namespace zor
