/*
 * Plays a plot frame by frame by marking what is hidden in the fields of its items.
 * ShowAnimationFrame applies ShownInFrame to the curves, objects and texts, ShowWholePlot clears
 * the marks, and IsShowingFrame looks for them. A mark changes a sign or a flag alone, so frames
 * can follow one another in any order.
 */
#include "engine/plot/plot_animation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/platform/text.h"
#include "engine/plot/axis_scale.h"

namespace zor {

namespace {

template <typename Visit>
void ForEachFrameNumber(const MPRRec& plot, Visit visit) {
  for (const PlotRec& curve : plot.Curves) visit(curve.AnimationFrame);
  for (const PlotObjectRec& object : plot.Objects) visit(object.AnimationFrame);
  for (const PlotTextRec& text : plot.Texts) visit(text.AnimationFrame);
}

// Taking the absolute value first makes repeated calls give the same result. A line style or
// symbol of 0 has no sign to carry and stays 0 whether shown or not.
void ShowCurve(PlotRec& curve, bool shown) {
  const int sign = shown ? 1 : -1;
  curve.LineStyle = sign * std::abs(curve.LineStyle);
  curve.SymbolKind = sign * std::abs(curve.SymbolKind);
}

}  // namespace

std::vector<int> AnimationFrameNumbers(const MPRRec& plot) {
  std::set<int> numbers;
  // Frames 3 and -3 both count as 3; the set drops the repeat and sorts.
  ForEachFrameNumber(plot, [&](int frame) { numbers.insert(std::abs(frame)); });
  std::vector<int> frames(numbers.begin(), numbers.end());
  if (frames.size() > kMostAnimationFrames) frames.resize(kMostAnimationFrames);
  return frames;
}

bool ShownInFrame(int item_frame, int frame) {
  return item_frame == 0 || std::abs(item_frame) == frame || (item_frame < 0 && -item_frame < frame);
}

void ShowAnimationFrame(MPRRec& plot, int frame) {
  for (PlotRec& curve : plot.Curves) ShowCurve(curve, ShownInFrame(curve.AnimationFrame, frame));
  for (PlotObjectRec& object : plot.Objects)
    object.HiddenInFrame = !ShownInFrame(object.AnimationFrame, frame);
  for (PlotTextRec& text : plot.Texts) text.Visibility = ShownInFrame(text.AnimationFrame, frame) ? 0 : -1;
}

void ShowWholePlot(MPRRec& plot) {
  for (PlotRec& curve : plot.Curves) ShowCurve(curve, true);
  for (PlotObjectRec& object : plot.Objects) object.HiddenInFrame = false;
  for (PlotTextRec& text : plot.Texts) text.Visibility = 0;
}

bool IsShowingFrame(const MPRRec& plot) {
  return std::ranges::any_of(plot.Curves,
                             [](const PlotRec& c) { return c.LineStyle < 0 || c.SymbolKind < 0; }) ||
         std::ranges::any_of(plot.Objects, [](const PlotObjectRec& o) { return o.HiddenInFrame; }) ||
         std::ranges::any_of(plot.Texts, [](const PlotTextRec& t) { return t.Visibility < 0; });
}

int AnimationDelayMs(int speed) {
  const double decades = static_cast<double>(Log10Safe(speed));
  // Each tenfold rise in speed takes 2.49 s off: speed 10 gives 5 - 2.49 = 2.51 s, or 2510 ms.
  // From 102 on the formula is negative and 0 is returned.
  return std::max(0, static_cast<int>(std::nearbyint((5 - decades * 2.49) * 1000)));
}

std::filesystem::path AnimationFrameFile(const std::filesystem::path& file, int k) {
  std::filesystem::path frame = file;
  // "Plot.JPG" with k = 3 becomes "Plot_3.jpg" in the same folder.
  frame.replace_filename(file.stem().string() + "_" + std::to_string(k) + ToLower(file.extension().string()));
  return frame;
}

}  // namespace zor
