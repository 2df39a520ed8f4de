#pragma once

// What a plot is drawn on. One painter serves the window, the printer, bitmaps and metafiles; its units are
// pixels of the target, and every length that shapes the drawing is given in pixels of the screen and
// multiplied by the drawing scale, so that a printed or exported plot is the screen's at a finer grain.

#include <QColor>
#include <QFont>
#include <QPainter>

#include "engine/plot/colors.h"

namespace zor {

enum class PlotTarget {
  Window,
  Printer,
  Picture,  // a bitmap or a metafile
};

struct PlotCanvas {
  QPainter& Painter;
  PlotTarget Target = PlotTarget::Window;
  qreal DrawScale = 1;  // pixels of the target for one of the screen
  bool InColour = true;
  bool RasterOps = true;  // the target can mix pixels: false for metafiles and PDF

  bool OnWindow() const { return Target == PlotTarget::Window; }

  // A length in pixels of the screen, in those of the target.
  int Scaled(qreal length) const;
  // Black-and-white output draws every indexed colour in black, and every other colour in its grey.
  QColor IndexColor(int color_index) const;
  QColor ObjectColor(ColorRef color) const;
};

// A face of the plot's numbering at a size in points, for the canvas's scale.
QFont PlotFont(int font_index, int points, int style_bits, qreal draw_scale);

}  // namespace zor
