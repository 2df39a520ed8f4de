#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "desktop/diagram/diagram_controls.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/diagram/print_fit.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"

// A diagram on paper and as a picture file. On screen its buttons, check boxes and radio groups are widgets,
// which a page or a picture does not hold: they are drawn as pictures of themselves.

namespace zor {
namespace {

constexpr int kExportScale = 3;  // a sharper picture than the screen's
constexpr int kJpegQuality = 90;
constexpr int kLinesAboveDiagram = 2;
constexpr int kLinesAfterDiagram = 3;
constexpr int kLeastLinesLeft = 8;  // a diagram that leaves fewer of its page, with the three, ends the page

// Each child window once, by the first hot area that opens it.
std::vector<const HotAreaRec*> PrintedChildren() {
  std::vector<const HotAreaRec*> children;
  for (const HotAreaRec& area : g_diagram.HotAreaList) {
    if (std::ranges::none_of(
            children, [&](const HotAreaRec* child) { return child->ChildWindowNo == area.ChildWindowNo; }))
      children.push_back(&area);
  }
  return children;
}

// The window of the tab that the Print dialog chose: the main one first, then the children.
TDiagramForm* WindowOfTab(TDiagramForm& main, int tab) {
  const std::vector<const HotAreaRec*> children = PrintedChildren();
  if (tab <= 0 || tab > std::ssize(children)) return &main;
  return DiagramWindow(children[static_cast<size_t>(tab - 1)]->ChildWindowNo);
}

}  // namespace

QRect TDiagramForm::MeasureContent() {
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  DrawTarget target = ScreenTarget();
  target.Printing = true;
  Paint(painter, QRect(0, 0, 32767, 32767), target);
  QRect extent = extent_;
  for (const QRect& rect : ControlPictureRects(window_no_, target.RunMode)) extent |= rect;
  return extent.normalized();
}

void TDiagramForm::PaintPicture(QPainter& painter, const QRect& extent, bool with_buttons) {
  DrawTarget target = ScreenTarget();
  target.Printing = true;
  target.InColor = g_settings.Options.PrintInColour;
  Paint(painter, extent, target);
  PaintControlPictures(painter, window_no_, target.RunMode, with_buttons);
}

// Whatever the window holds, not only inputs and outputs.
bool TDiagramForm::CanPrint() const { return IsMain() && !g_diagram.IsEmpty(); }

QStringList TDiagramForm::PrintCaptions() const {
  if (!IsMain()) return {};
  QStringList captions = {"Main Diagram Window"};
  for (const HotAreaRec* child : PrintedChildren()) captions << ToQString(child->Name);
  return captions;
}

void TDiagramForm::Print(PrintJob& job, int tab) {
  if (TDiagramForm* window = WindowOfTab(*this, tab)) window->PrintWindow(job);
}

void TDiagramForm::PrintWindow(PrintJob& job) {
  const QRect extent = MeasureContent();
  if (extent.isEmpty()) return;
  // At the top of a page a diagram has a blank line above it, and a print button's as well.
  const qreal room = job.Height() - kLinesAboveDiagram * job.LineHeight();
  const PrintFit fit = FitToPage(extent.width(), extent.height(), job.Width(), room, job.LineHeight());
  job.AdvancePrintLines(1);
  // From the current print line; one that the foot of the page would cut begins the next page instead.
  if (job.Top() + extent.height() * fit.Scale > job.Height()) job.NewPrintPage();
  QPainter& painter = job.Painter();
  painter.save();
  painter.translate(fit.Left, job.Top());
  painter.scale(fit.Scale, fit.Scale);
  painter.translate(-extent.topLeft());
  painter.setClipRect(extent);
  PaintPicture(painter, extent, true);
  painter.restore();
  // A diagram that leaves little of its page is followed by a new one; nothing is begun when it is the last.
  if (fit.Lines + kLinesAfterDiagram <= job.LinesPerPage() - kLeastLinesLeft) {
    job.PassLines(fit.Lines + kLinesAfterDiagram);
  } else {
    job.EndPageHere();
  }
}

bool TDiagramForm::MakeJPG(const Path& file, int quality) {
  // A window that was never painted, hidden or in a batch, has no extent yet.
  const QRect extent = MeasureContent();
  if (extent.isEmpty()) return false;
  QImage image(extent.size() * kExportScale, QImage::Format_RGB32);
  if (image.isNull()) image = QImage(extent.size(), QImage::Format_RGB32);
  if (image.isNull()) {
    ShowMessageBox(MessageText(Msg::PlotNotCopiedAsBitmap), MessageKind::Warning);
    return false;
  }
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(image.width()) / extent.width(), qreal(image.height()) / extent.height());
    painter.translate(-extent.topLeft());
    PaintPicture(painter, extent, false);
  }
  const QString name = ToQString(TextFromPath(file));
  if (UpperExtension(file) == ".BMP") return image.save(name, "BMP");
  if (!g_settings.Options.CopyPlotInColour) image = image.convertToFormat(QImage::Format_Grayscale8);
  return image.save(name, "JPG", quality);
}

void TDiagramForm::SaveasJPG() {
  // A bare name takes the extension of the chosen kind; another kind's keeps the chooser open.
  const std::optional<Path> chosen =
      ChooseFileToSave("Save Diagram Window", "JPEG (*.jpg);;Bitmap (*.bmp)", {}, [](const Path& file) {
        const std::string extension = UpperExtension(file);
        return extension == ".JPG" || extension == ".BMP";
      });
  if (chosen) MakeJPG(*chosen, kJpegQuality);
}

}  // namespace zor
