#include "desktop/plot/surface_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <cmath>

#include "desktop/plot/plot_text.h"
#include "desktop/toolkit/text.h"
#include "engine/core/number_format.h"
#include "engine/plot/surface_scene.h"

namespace zor {
namespace {

constexpr int kLetterPoints = 8;
constexpr double kMostStoredScale = 2;  // of a scene kept in a metafile or PDF, against the screen
constexpr int kBold = 1;                // of FontStyle
constexpr int kLegendTop = 100;
constexpr int kLegendHeight = 200;
constexpr int kLegendWidth = 70;
constexpr int kLegendBoxWidth = 20;
constexpr int kLegendLevels = 10;
constexpr int kLegendPoints = 11;

int Round(double value) { return static_cast<int>(std::lround(value)); }

// A level of the legend, 0 at the low end to 10 at the high end, in the colours of the surface.
QColor LegendColor(SurfaceColoring coloring, int k) {
  if (coloring == SurfaceColoring::Grey) {
    const int grey = k == 0 ? 0 : (k - 1) * 254 / 10 + 1;
    return {grey, grey, grey};
  }
  const int b = k == 0 ? 0 : std::min(255, Round(k / 10.0 * 255));
  if (coloring == SurfaceColoring::BlueRed) return {b, 0, 255 - b};
  const int e = 255 - b;
  if (e <= 85) return {255, 3 * e, 0};
  if (e <= 170) return {255 - 3 * (e - 85), 255, 0};
  return {0, 255 - 3 * (e - 170), 3 * (e - 170)};
}

}  // namespace

QRect DrawSurfaceScene(const PlotCanvas& canvas, const MPRRec& plot, const SmallRectRec& frame) {
  const QRect place(frame.Left, frame.Top, std::max(0, frame.Right - frame.Left),
                    std::max(0, frame.Bottom - frame.Top));
  if (place.isEmpty()) return place;
  const PlotRec* surface = SurfaceCurveOf(plot);
  const std::optional<SurfaceGridView> grid = surface ? ReadSurfaceGrid(*surface) : std::nullopt;
  // The window shows the scene on its own background, paper and pictures on white.
  const QColor background =
      canvas.OnWindow() ? QGuiApplication::palette().window().color() : QColor(Qt::white);
  // A metafile or a PDF keeps the picture as it is given: at twice the screen's grain it stays sharp on paper
  // without growing to tens of megabytes. Targets that mix pixels take the scene at their own grain.
  const double scale =
      canvas.RasterOps ? canvas.DrawScale : std::min<double>(canvas.DrawScale, kMostStoredScale);
  const double shrink = scale / canvas.DrawScale;
  const int width = std::max(1, static_cast<int>(std::lround(place.width() * shrink)));
  const int height = std::max(1, static_cast<int>(std::lround(place.height() * shrink)));
  SurfaceRaster raster =
      RenderSurface(SceneOf(plot), grid ? &*grid : nullptr, width, height, scale, background.rgb());
  if (raster.Pixels.empty()) return place;
  QImage image(reinterpret_cast<const uchar*>(raster.Pixels.data()), raster.Width, raster.Height,
               raster.Width * static_cast<int>(sizeof(uint32_t)), QImage::Format_RGB32);
  if (!canvas.InColour) image = image.convertToFormat(QImage::Format_Grayscale8);
  QPainter& painter = canvas.Painter;
  if (image.size() == place.size()) {
    painter.drawImage(place.topLeft(), image);
  } else {
    painter.drawImage(QRectF(place), image);
  }

  painter.save();
  painter.setFont(PlotFont(0, kLetterPoints, kBold, canvas.DrawScale));
  painter.setPen(Qt::black);
  for (const SurfaceLetter& letter : raster.Letters)
    DrawPlainText(painter, QPointF(place.left() + letter.X / shrink, place.top() + letter.Y / shrink),
                  QString(letter.Letter));
  painter.restore();
  return place;
}

void Draw3DLegend(const PlotCanvas& canvas, const MPRRec& plot, const SmallRectRec& frame) {
  const PlotRec* surface = SurfaceCurveOf(plot);
  if (!surface || !SurfaceLegendShown(*surface)) return;
  const std::optional<SurfaceGridView> grid = ReadSurfaceGrid(*surface);
  if (!grid) return;
  const double d = canvas.DrawScale;
  const SurfaceScene scene = SceneOf(plot);
  QPainter& p = canvas.Painter;
  p.save();
  p.translate(frame.Left, frame.Top);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Lengths down the legend follow the drawing scale as well, so that paper shows what the screen does.
  const auto y = [d](double screen) { return Round(screen * d); };
  p.fillRect(QRect(QPoint(0, y(kLegendTop)), QPoint(Round(kLegendWidth * d), y(kLegendTop + kLegendHeight))),
             Qt::white);
  const double box = static_cast<double>(kLegendHeight) / 12;
  for (int k = kLegendLevels; k >= 0; --k) {
    const int top = y(kLegendTop + std::round(kLegendHeight * k / 12.0));
    QColor color = LegendColor(scene.Coloring, k);
    if (!canvas.InColour) color = QColor(qGray(color.rgb()), qGray(color.rgb()), qGray(color.rgb()));
    p.setPen(QPen(color, 1));
    p.setBrush(color);
    p.drawRect(QRect(QPoint(0, top), QPoint(Round(kLegendBoxWidth * d), top + y(std::round(box)))));
  }

  // The labels run over the surface's own range, or the colour variable's when another colours it.
  const bool other = surface->ColorColumnName != surface->ZColumnName;
  const Real lo = other ? grid->ColorMin : grid->ZMin;
  const Real hi = other ? grid->ColorMax : grid->ZMax;
  const std::array<std::string, 11> labels = SurfaceLegendLabels(lo, hi, scene.ColorFactor);
  p.setFont(PlotFont(0, kLegendPoints, kBold, d));
  p.setPen(canvas.IndexColor(0));
  for (int k = 0; k <= kLegendLevels; ++k) {
    DrawPlainText(
        p, QPointF(Round(10 * d) + Round(kLegendBoxWidth * d), y(kLegendTop + kLegendHeight * k / 12.0 + 2)),
        ToQString(labels[static_cast<size_t>(k)]));
  }
  p.restore();
}

}  // namespace zor
