#pragma once

// The shown plot as it leaves the program: picture files, the clipboard, and the printer.

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <string>

#include "engine/platform/files.h"
#include "engine/plot/plot.h"

namespace zor {

class PrintJob;

enum class PlotPictureFormat { Bitmap, Jpeg, Tiff, Png, EnhancedMetafile, WindowsMetafile };

// By the file's extension, without regard to case; a bitmap for an extension that is none of them.
PlotPictureFormat PictureFormatOf(const Path& file);

// At the resolution that the options choose for pictures (300 dots per inch by default), with a margin.
// Black and white unless the options ask for colour. A 3-D plot is always the size of its viewer.
QImage RenderPlotBitmap(MPRRec& plot);
// 0.8683 of the plot's size on the screen, drawn at 600 dots per inch unless the options choose otherwise.
std::string RenderPlotMetafile(MPRRec& plot, PlotPictureFormat format = PlotPictureFormat::EnhancedMetafile);

// Writes the picture; false when the file could not be written, which has then been reported.
bool SavePlotPicture(MPRRec& plot, const Path& file, int jpeg_quality = 90);
// A metafile, a bitmap, or both, as the options ask.
void CopyPlotToClipboard(MPRRec& plot);

// The plot last rendered by the functions above, for the clipboard, a file or the diagram, or whose items
// were copied last: what is pasted into it goes beside the items it came from. 0 before the first.
int LastCopiedPlot();
void SetLastCopiedPlot(int plot_no);

// The printed lines of a plot's description, for a page of that width: broken after a blank, "+", "-"
// or "^" once a line is wider than the width less three left margins, and at every line end. A line
// after the first of a paragraph breaks no earlier than its 50th character. Nothing is ever wider
// than the page: a run without a break that fits is cut where it must be.
QStringList DescriptionLines(const QString& text, const QFontMetricsF& metrics, qreal width,
                             qreal left_margin);

// Centred across the page, at most 0.8683 of its size on the screen, under its description.
void PrintPlot(PrintJob& job, MPRRec& plot);

}  // namespace zor
