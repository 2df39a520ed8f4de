#pragma once

// Line styles and marker symbols of curves, legends, grids and the symbol pickers.

#include <QLineF>
#include <QRect>
#include <array>

#include "desktop/plot/plot_canvas.h"

namespace zor {

// The line styles that curves name: 1 solid, 2 dotted, 4 dashed, 7 dash-dot, 3, 5, 6 and 8 their thick
// forms; grids use 15 (solid) and 16 (dotted).
enum PlotLineStyle {
  kNoLine = 0,
  kSolidThin = 1,
  kDottedThin = 2,
  kSolidThick = 3,
  kDashedThin = 4,
  kDottedThick = 5,
  kDashedThick = 6,
  kDashDotThin = 7,
  kDashDotThick = 8,
  kGridSolid = 15,
  kGridDotted = 16,
};

enum class DashPattern { Solid, Dot, Dash, DashDot };

// Sets the painter's pen, always solid, for the style in the colour, and tells the pattern in which lines
// are to be laid out with a DashedLine.
DashPattern SetPlotLineStyle(const PlotCanvas& canvas, int style, int color_index);
// A curve's styles 1, 3, 15 and 16 are drawn as plain lines, all others as dashes.
bool IsPlainCurveStyle(int style);

// A patterned line drawn as solid dashes, whose pattern runs on from one segment to the next, so that thick
// and scaled lines keep it. Each dash and gap is at least a pixel long.
class DashedLine {
 public:
  DashedLine(DashPattern pattern, qreal draw_scale);

  void Draw(QPainter& painter, QPointF from, QPointF to);

 private:
  struct Element {
    qreal Length;
    bool Dash;
  };

  std::array<Element, 4> elements_{};
  int count_ = 0;
  int current_ = 0;
  qreal done_ = 0;  // of the current element
};

inline constexpr int kAnimationMarker = 99;  // the red dot of an animation's current point
inline constexpr int kFirstBarSymbol = 16;
inline constexpr int kLastSymbol = 21;

// Symbol `kind` centred on `at`, `size` points across. Bars (16 to 21) are as wide as `count` points
// allow within `frame` and grow from `base_y`; with a count below 1 a bar fills `frame`, as in a picker.
void DrawPlotSymbol(const PlotCanvas& canvas, QPoint at, int kind, int color_index, int size, int count,
                    const QRect& frame, int base_y);

}  // namespace zor
