/*
 * Keeps the list of plots and the one-based number of the shown plot in step while plots are
 * created, copied, removed and reordered, and places and moves the items inside a plot. PlotOf
 * turns a number into a record, and its null is how the functions that take a number notice one
 * out of range. The records stand in the list by value, so a pointer from PlotOf should not be
 * kept across a change of the list.
 */
#include "engine/plot/plot_list.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/settings.h"

namespace zor {
namespace {

// The end is what goes, so on a long title the suffix from MakeDuplicate is lost first.
std::string CutTitle(std::string title) {
  if (title.size() > kMaxPlotTitleLength) title.resize(kMaxPlotTitleLength);
  return title;
}

// Copies the options, so changing them later leaves existing plots alone. The frame comes first
// because the toolbar and window size are derived from it: a left margin of 60 and a width of 400
// put its right side at 460 and make the window 555 wide.
PlotSettingsRec DefaultSettings() {
  const OptionsRec& options = g_settings.Options;
  PlotSettingsRec settings;
  settings.Frame.Left = options.PlotMarginLeft;
  settings.Frame.Top = options.PlotMarginTop + kPlotTabHeight;
  settings.Frame.Right = settings.Frame.Left + options.PlotWidth;
  settings.Frame.Bottom = settings.Frame.Top + options.PlotHeight;
  for (int axis = 0; axis < kPlotAxisCount; ++axis) {
    AxisSettings& look = settings.Axes[axis];
    look.AxisColor = options.PlotTextColour[axis];
    look.AxisFontStyle = options.PlotTextStyle[axis];
    look.AxisFontIndex = options.PlotTextFont[axis];
    // A stored size of zero or less becomes 1.
    look.AxisFontSize = std::max(options.PlotTextSize[axis], 1);
  }
  settings.FrameColor = options.PlotFrameOption;
  settings.ThickFrame = options.PlotBorderThick;
  settings.TickLength = options.PlotMajorTicks;
  settings.MinorTickLength = options.PlotMinorTicks;
  settings.GridStyle = options.PlotGrid;
  settings.GridColor = options.PlotGridColourIndex;
  settings.ToolbarLeft = settings.Frame.Right + kToolbarGap;
  settings.ToolbarTop = settings.Frame.Top;
  settings.WindowWidth = settings.Frame.Right + 95;
  settings.WindowHeight = settings.Frame.Bottom + 100;
  return settings;
}

}  // namespace

// Number 0, which ShownPlot holds when nothing is shown, gives null here.
MPRRec* PlotOf(int plot_no) {
  return plot_no >= 1 && plot_no <= PlotCount() ? &g_plots.PlotList[plot_no - 1] : nullptr;
}

MPRRec* ShownPlotRec() { return PlotOf(g_plots.ShownPlot); }

int CreateMPRPtr() {
  MPRRec& plot = g_plots.PlotList.emplace_back();
  plot.Settings = DefaultSettings();
  // The new record is already counted, so the third plot is titled "Plot 3".
  plot.Title = CutTitle(fmt::format("Plot {}", PlotCount()));
  return PlotCount();
}

void DisposePlot(int plot_no) {
  if (!PlotOf(plot_no)) return;
  g_plots.PlotList.erase(g_plots.PlotList.begin() + (plot_no - 1));
  // The window goes back to its first tab, whichever plot it showed.
  g_plots.ShownPlot = PlotCount() > 0 ? 1 : 0;
}

void DisposeAll() {
  g_plots.PlotList.clear();
  g_plots.ShownPlot = 0;
}

int MakeDuplicate(int plot_no, bool zoom) {
  const MPRRec* source = PlotOf(plot_no);
  if (!source) return 0;
  MPRRec copy = *source;
  // The copy starts with nothing to undo, otherwise doUndo could exchange its parts with ones
  // taken from the source.
  copy.Undo = {};
  for (PlotTextRec& text : copy.Texts) text.Selected = false;
  for (PlotObjectRec& object : copy.Objects) object.Selected = false;
  copy.Title = CutTitle(copy.Title + (zoom ? " (zoom)" : " (copy)"));
  g_plots.PlotList.push_back(std::move(copy));
  return PlotCount();
}

void MovePlotInList(int from, int to) {
  if (!PlotOf(from) || !PlotOf(to) || from == to) return;
  auto& list = g_plots.PlotList;
  const auto first = list.begin();
  // Moving 2 to 4 turns A B C D into A C D B; moving 4 to 2 gives A D B C.
  if (from < to) {
    std::rotate(first + (from - 1), first + from, first + to);
  } else {
    std::rotate(first + (to - 1), first + (from - 1), first + from);
  }
  // Plots between the two places shift by one towards the gap: after a move from 2 to 4, a shown 3
  // becomes 2. A shown 0 matches no case and stays.
  int& shown = g_plots.ShownPlot;
  if (shown == from) {
    shown = to;
  } else if (from < to && shown > from && shown <= to) {
    --shown;
  } else if (to < from && shown >= to && shown < from) {
    ++shown;
  }
}

PlotTextRec* NewText(int plot_no, std::string text, const NewTextStyle& style) {
  MPRRec* plot = plot_no >= 1 ? PlotOf(plot_no) : ShownPlotRec();
  if (!plot) return nullptr;
  PlotTextRec item;
  if (const MPRRec* shown = ShownPlotRec()) {
    const SmallRectRec& frame = shown->Settings.Frame;
    item.Bounds.Left = (frame.Left + frame.Right) / 2 - 25;
    item.Bounds.Top = frame.Top + 15;
  } else {
    item.Bounds.Left = 25;
    item.Bounds.Top = 50;
  }
  item.SavedBounds = item.Bounds;
  item.Text = std::move(text);
  item.Orientation = style.Orientation;
  item.LegendLine = style.LegendLine;
  item.FontIndex = style.FontIndex;
  item.FontSize = style.FontSize;
  item.FontStyle = style.FontStyle;
  item.ColorIndex = style.ColorIndex;
  item.Opaque = style.Opaque;
  return &plot->Texts.emplace_back(std::move(item));
}

bool X2ScaleExists(const MPRRec& plot) {
  // The minimum keeps the start within an empty list, for which the answer is false.
  return std::any_of(plot.Curves.begin() + std::min<size_t>(1, plot.Curves.size()), plot.Curves.end(),
                     [](const PlotRec& curve) { return curve.X.Side == kSecondarySide; });
}

bool Y2ScaleExists(const MPRRec& plot) {
  return std::any_of(plot.Curves.begin() + std::min<size_t>(1, plot.Curves.size()), plot.Curves.end(),
                     [](const PlotRec& curve) { return curve.Y.Side == kSecondarySide; });
}

void OffsetText(PlotTextRec& text, int dx, int dy) {
  text.Bounds.Left += dx;
  text.Bounds.Top += dy;
  // An unmeasured item keeps its mark: it is measured again where it now stands.
  if (text.Bounds.Right != kUnmeasuredPlotText) text.Bounds.Right += dx;
  // Tested apart from the right side, so one side can move while the other keeps its mark.
  if (text.Bounds.Bottom != kUnmeasuredPlotText) text.Bounds.Bottom += dy;
}

// Locked and unselected objects move too, so everything keeps its place relative to the frame;
// SavedBounds and the toolbar position stay as they were.
void MovePlot(MPRRec& plot, int dx, int dy) {
  plot.Settings.Frame = Offset(plot.Settings.Frame, dx, dy);
  for (PlotTextRec& text : plot.Texts) OffsetText(text, dx, dy);
  for (PlotObjectRec& object : plot.Objects) object.Bounds = Offset(object.Bounds, dx, dy);
}

}  // namespace zor
