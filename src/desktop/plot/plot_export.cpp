#include "desktop/plot/plot_export.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageWriter>
#include <QLocale>
#include <cmath>

#include "desktop/plot/plot_painter.h"
#include "desktop/plot/plot_text.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/platform/process.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/surface_grid.h"

namespace zor {
namespace {

// A plot on paper or in a metafile is this much of its size on the screen, as it always was.
constexpr qreal kMaxPrintMagnification = 0.8683;
constexpr int kBitmapMargin = 40;  // around the frame, for its labels
constexpr int kColorScaleRoom = 80;
constexpr qreal kInchesPerMetre = 1 / 0.0254;
constexpr int kDescriptionPoints = 10;

enum class ExportUse { Bitmap, Metafile };

int g_last_copied_plot = 0;

void NoteCopied(const MPRRec& plot) {
  const std::vector<MPRRec>& plots = g_plots.PlotList;
  if (!plots.empty() && &plot >= plots.data() && &plot < plots.data() + plots.size())
    g_last_copied_plot = static_cast<int>(&plot - plots.data()) + 1;
}

// Dots per inch of an exported picture: "100 dpi" is the screen's; bitmaps default to 300, metafiles 600.
qreal ExportScale(ExportUse use) {
  switch (g_settings.Options.ClipboardResolution) {
    case 1:
      return 1;
    case 2:
      return 300.0 / kDrawingPixelsPerInch;
    case 3:
      return 600.0 / kDrawingPixelsPerInch;
    case 4:
      return 1200.0 / kDrawingPixelsPerInch;
    default:
      return (use == ExportUse::Bitmap ? 300.0 : 600.0) / kDrawingPixelsPerInch;
  }
}

QRect BitmapBox(const MPRRec& plot) {
  const SmallRectRec& frame = plot.Settings.Frame;
  const bool bands = !plot.Curves.empty() && plot.Curves.front().Kind == PlotKind::ColorBands;
  QRect box(
      QPoint(frame.Left - kBitmapMargin, frame.Top - kBitmapMargin),
      QPoint(frame.Right + kBitmapMargin + (bands ? kColorScaleRoom : 0), frame.Bottom + kBitmapMargin));
  return box | PlotBoundingBox(plot) | InkedPlotBox(plot);
}

QString MetafileComment() {
  const QString date = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  return "ZOR|V" + ToQString(kVersionText) + "|" + PathToQString(g_document.Path) + "|" + date + "|" +
         ToQString(GetNetworkUserName()) + "|";
}

Picture PlotPicture(const MPRRec& plot, qreal draw_scale) {
  // A 3-D plot's frame is its viewer, which draws nothing past it.
  const QRect box = IsSurfacePlot(plot) ? PlotBoundingBox(plot) : PlotBoundingBox(plot) | InkedPlotBox(plot);
  const PlotGeometry geometry = PlotGeometry::Of(plot).Scaled(box.topLeft(), draw_scale, -box.topLeft());
  const bool colour = g_settings.Options.CopyPlotInColour;
  return {.Size = (box.size() * kMaxPrintMagnification).expandedTo({1, 1}),
          .Description = ToQString(plot.Title),
          .Draw =
              [&plot, geometry, draw_scale, colour](QPainter& painter) {
                painter.scale(kMaxPrintMagnification / draw_scale, kMaxPrintMagnification / draw_scale);
                DisplayPlot({painter, PlotTarget::Picture, draw_scale, colour, false}, plot, geometry);
              },
          .Comment = ToEngineText(MetafileComment())};
}

bool WriteFile(const Path& file, const std::string& bytes) {
  const IOError error = ReplaceFile(file, bytes);
  if (error == IOError::None) return true;
  ShowIOError(error, file);
  return false;
}

// The longest start of the text that fits the width, at least one character.
int CharactersThatFit(const QString& text, const QFontMetricsF& metrics, qreal width) {
  int count = 1;
  while (count < text.size() && metrics.horizontalAdvance(text.left(count + 1)) <= width) ++count;
  return count;
}

// The length of the next printed line: up to and including the first break character past the
// narrower width, unless that would run off the page, when the last break that fits is taken, or,
// without one, as much as fits. The last character is never a break.
int DescriptionLineLength(const QString& text, int first_break, const QFontMetricsF& metrics, qreal narrower,
                          qreal width) {
  int fitting = 0;
  for (int i = first_break; i < text.size() - 1; ++i) {
    if (text[i] != ' ' && text[i] != '+' && text[i] != '-' && text[i] != '^') continue;
    const qreal advance = metrics.horizontalAdvance(text.left(i + 1));
    if (advance > narrower) {
      if (advance <= width) return i + 1;
      break;
    }
    fitting = i + 1;
  }
  if (metrics.horizontalAdvance(text) <= width) return static_cast<int>(text.size());
  return fitting > 0 ? fitting : CharactersThatFit(text, metrics, width);
}

}  // namespace

QStringList DescriptionLines(const QString& text, const QFontMetricsF& metrics, qreal width,
                             qreal left_margin) {
  if (!text.contains('\n') && metrics.horizontalAdvance(text) < width) return {text};
  static constexpr int kSecondBreak = 49;  // a continued line breaks no earlier than its 50th character
  const qreal narrower = width - 3 * left_margin;
  QStringList lines;
  for (const QString& paragraph : text.split('\n')) {
    QString rest = paragraph;
    int first_break = 0;
    do {
      const int length = DescriptionLineLength(rest, first_break, metrics, narrower, width);
      lines << rest.left(length);
      rest.remove(0, length);
      while (rest.startsWith(' ')) rest.remove(0, 1);
      first_break = kSecondBreak;
    } while (!rest.isEmpty());
  }
  return lines;
}

PlotPictureFormat PictureFormatOf(const Path& file) {
  const std::string extension = UpperExtension(file);
  if (extension == ".JPG" || extension == ".JPEG") return PlotPictureFormat::Jpeg;
  if (extension == ".TIF" || extension == ".TIFF") return PlotPictureFormat::Tiff;
  if (extension == ".PNG") return PlotPictureFormat::Png;
  if (extension == ".EMF") return PlotPictureFormat::EnhancedMetafile;
  if (extension == ".WMF") return PlotPictureFormat::WindowsMetafile;
  return PlotPictureFormat::Bitmap;
}

int LastCopiedPlot() { return g_last_copied_plot; }

void SetLastCopiedPlot(int plot_no) { g_last_copied_plot = plot_no; }

QImage RenderPlotBitmap(MPRRec& plot) {
  NoteCopied(plot);
  PreparePlot(plot);
  // A 3-D plot is its viewer's picture, with its texts and objects, at the screen's size and with no margin.
  const bool surface = IsSurfacePlot(plot);
  const qreal scale = surface ? 1 : ExportScale(ExportUse::Bitmap);
  const QRect box = surface ? PlotBoundingBox(plot) : BitmapBox(plot);
  const int margin = surface ? 0 : kBitmapMargin;
  // From the first pixel of the box to its last, each scaled and cut to whole pixels.
  const auto scaled = [scale](int distance) { return static_cast<int>(std::trunc(distance * scale)); };
  const QSize size = surface ? box.size()
                             : QSize(scaled(box.right() - box.left()) + margin,
                                     scaled(box.bottom() - box.top()) + margin / 2);
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  const bool colour = g_settings.Options.CopyPlotInColour;
  const PlotGeometry geometry =
      PlotGeometry::Of(plot).Scaled(box.topLeft(), scale, QPoint(margin / 2, 0) - box.topLeft());
  DisplayPlot({painter, PlotTarget::Picture, scale, colour, true}, plot, geometry);
  painter.end();
  if (!colour && !surface) image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  const int dots_per_metre = qRound(kDrawingPixelsPerInch * scale * kInchesPerMetre);
  image.setDotsPerMeterX(dots_per_metre);
  image.setDotsPerMeterY(dots_per_metre);
  return image;
}

std::string RenderPlotMetafile(MPRRec& plot, PlotPictureFormat format) {
  NoteCopied(plot);
  PreparePlot(plot);
  const Picture picture = PlotPicture(plot, ExportScale(ExportUse::Metafile));
  return format == PlotPictureFormat::WindowsMetafile ? RenderWindowsMetafile(picture)
                                                      : RenderMetafile(picture);
}

bool SavePlotPicture(MPRRec& plot, const Path& file, int jpeg_quality) {
  const PlotPictureFormat format = PictureFormatOf(file);
  if (format == PlotPictureFormat::EnhancedMetafile || format == PlotPictureFormat::WindowsMetafile)
    return WriteFile(file, RenderPlotMetafile(plot, format));

  QImage image = RenderPlotBitmap(plot);
  if (format == PlotPictureFormat::Jpeg && !g_settings.Options.CopyPlotInColour)
    image = image.convertToFormat(QImage::Format_Grayscale8);
  static constexpr const char* kWriters[] = {"bmp", "jpeg", "tiff", "png"};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, kWriters[static_cast<int>(format)]);
  if (format == PlotPictureFormat::Jpeg) writer.setQuality(jpeg_quality);
  if (!writer.write(image)) {
    ShowMessageBox(ToEngineText(writer.errorString()));
    return false;
  }
  return WriteFile(file, bytes.toStdString());
}

void CopyPlotToClipboard(MPRRec& plot) {
  const PictureKind kind = g_settings.Options.ClipboardPictureKind;
  const bool surface = IsSurfacePlot(plot);
  const std::string metafile = kind == PictureKind::Bitmap || surface
                                   ? std::string()
                                   : RenderPlotMetafile(plot, PlotPictureFormat::EnhancedMetafile);
  const QImage bitmap = kind == PictureKind::Picture && !surface ? QImage() : RenderPlotBitmap(plot);
  PutPicturesOnClipboard(metafile, bitmap);
}

void PrintPlot(PrintJob& job, MPRRec& plot) {
  // The plot on the page is the plot as it stood when it was sent: a table that changes meanwhile waits.
  const ScopedValue printing(g_hot_wire_paused, true);
  PreparePlot(plot);
  QPainter& painter = job.Painter();
  const QRect box = PlotBoundingBox(plot);
  const qreal scale = std::min(job.Width() / box.width(), kMaxPrintMagnification);

  const QFont font = MakeFont("Times New Roman", qRound(kDescriptionPoints * kDrawingPixelsPerInch / 72.0));
  const QString description = ToQString(NormalizeLineEnds(plot.Settings.Description, "\n"));
  const QStringList lines =
      plot.Settings.PrintDescription && !description.trimmed().isEmpty()
          ? DescriptionLines(description, QFontMetricsF(font), job.Width(), job.LeftMargin())
          : QStringList();
  const int plot_lines = qCeil(box.height() * scale / job.LineHeight());
  // A blank line before the plot, and one after its description.
  qreal top = job.AdvancePrintLines(plot_lines + 1 + (lines.empty() ? 0 : std::ssize(lines) + 1));
  top += job.LineHeight();
  painter.save();
  painter.setFont(font);
  for (const QString& line : lines) {
    DrawPlainText(painter, {0, top}, line);
    top += job.LineHeight();
  }
  if (!lines.empty()) top += job.LineHeight();

  // Drawn in the printer's own pixels, so that thin lines are as thin as it can make them.
  const qreal device_scale = painter.deviceTransform().m11();
  const qreal draw_scale = scale * device_scale;
  painter.translate((job.Width() - box.width() * scale) / 2, top);
  painter.scale(1 / device_scale, 1 / device_scale);
  const PlotGeometry geometry = PlotGeometry::Of(plot).Scaled(box.topLeft(), draw_scale, -box.topLeft());
  DisplayPlot({painter, PlotTarget::Printer, draw_scale, g_settings.Options.PrintInColour, false}, plot,
              geometry);
  painter.restore();
}

}  // namespace zor
