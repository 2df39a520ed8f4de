/*
 * Turns screen lengths, colours and point sizes into those of the target, using the drawing scale
 * and the colour flag.
 */
#include "desktop/plot/plot_canvas.h"

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/fonts.h"
#include "engine/plot/axis_scale.h"

namespace zor {

int PlotCanvas::Scaled(qreal length) const { return RoundPixel(length * DrawScale); }

QColor PlotCanvas::IndexColor(int color_index) const { return GetRGBOfIndex(InColour ? color_index : 0); }

QColor PlotCanvas::ObjectColor(ColorRef color) const {
  const QColor rgb = ToQColor(color);
  return InColour ? rgb : GetGrayOfColor(rgb);
}

QFont PlotFont(int font_index, int points, int style_bits, qreal draw_scale) {
  constexpr qreal kPointsPerInch = 72;
  // A size of 72 points at scale 1 gives kDrawingPixelsPerInch pixels. The floor of 1 keeps small
  // scales from rounding to zero.
  return IndexFont(font_index,
                   std::max(1, RoundPixel(points * kDrawingPixelsPerInch / kPointsPerInch * draw_scale)),
                   style_bits);
}

}  // namespace zor
