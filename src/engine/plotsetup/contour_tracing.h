#pragma once

// Contour curves from a grid of values. Contour lines are traced level by level through the two triangles
// of every grid cell, one curve for each level, its points the ends of straight segments in pairs. Colour
// bands and gradient plots keep the whole grid, behind a header, in a single curve that the Plot window
// paints.

#include <cstddef>
#include <optional>

#include "engine/plot/plot.h"
#include "engine/plotsetup/gridding.h"

namespace zor {

// A grid node holding this value is undefined: the triangles that touch it give no line.
inline constexpr Real kUndefinedNode = 1E3999L;

struct ContourLevels {
  Real Min = 0;
  Real Max = 1;
  Real Step = 0.1;  // above 0
};

// Replaces the curve's points by the segments of one level. The grid spans the curve's axis limits. A level
// keeps at most 2 (R + 1)² points; the segments beyond are dropped. False, with message 75 pending and the
// curve left without points, when there is no memory for them.
bool TraceContourLevel(PlotRec& curve, const ValueGrid& grid, Real level);

struct ContourLineJob {
  ContourLevels Levels;
  bool Labels = true;  // a text item with its value on each level's line
  int LabelFontIndex = 0;
  int LabelFontSize = 18;  // of the x-axis title: the labels take a point less
};

// Traces every level Levels.Min + k Levels.Step up to Levels.Max into plot.Curves[first] and the copies
// of it that follow it, one curve for each level that crosses the grid in two segments or more, and labels
// them. Gives the number of levels kept. With none, the curve at `first` is removed, so that an overlay
// leaves its plot as it was; a new plot is then the caller's to remove. A level that finds no memory ends
// the tracing with message 75 pending, and with none kept.
int TraceContourLines(MPRRec& plot, size_t first, const ValueGrid& grid, const ContourLineJob& job);

// What a band curve holds besides its grid.
struct BandCurveSettings {
  ContourLevels Levels;
  int XKey = 0;  // the columns of x, y, z and colour; z is kTableDataZ for 2-D table data
  int YKey = 0;
  int ZKey = 0;
  int ColorKey = -1;
  bool Gradient = false;
};
inline constexpr int kTableDataZ = -99;

// Fills the curve with the band grid and its header; the display settings that Modify Plot edits are kept
// from a band curve that is being made again, with the arrows' sign following Gradient.
void StoreBandGrid(PlotRec& curve, const ValueGrid& grid, const BandCurveSettings& settings);

// The dialog's choices (table tab, x, y and z list entries) that a band curve keeps for the next edit.
void StoreBandChoices(PlotRec& curve, int tab, int x_entry, int y_entry, int z_entry);
struct HeldBandChoices {
  int Tab = 0;
  int X = 0;
  int Y = 0;
  int Z = 0;
};
// Nothing for a curve that holds none.
std::optional<HeldBandChoices> HeldChoicesOf(const PlotRec& curve);

}  // namespace zor
