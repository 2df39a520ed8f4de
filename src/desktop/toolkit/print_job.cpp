/*
 * Runs a print routine against a printer or a PDF file, in units of 1/96 inch. StartPrintJob opens
 * the painter and measures the page, the routine asks the Advance functions where to draw, and
 * EndPrintJob closes the job and tells whether it succeeded. The position top_, counted down from
 * the body's upper edge, decides when a page is turned. Once failed_ is set, no further page is
 * started.
 */
#include "desktop/toolkit/print_job.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QPaintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>

#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/print_progress.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/window_layout.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr qreal kInch = kDrawingPixelsPerInch;
constexpr QMarginsF kLeastMargins(0.75 * kInch, 0.5 * kInch, 0.6 * kInch, 0.6 * kInch);
constexpr int kHeaderFontHeight = 11;
constexpr qreal kHeaderRule = 32;
constexpr qreal kHeaderHeight = 44;
constexpr qreal kHeaderGap = 24;  // between the title and the page number
constexpr int kDoubleSpacing = 2;

// The painter's origin is the corner of what the printer can reach.
QRectF BodyOfPage(const QPageLayout& page) {
  // Letter paper with 0.25 inch unreachable all round is 816 by 1056 units. Taking off 72 left, 92
  // top (48 and the header's 44) and 57.6 right and bottom leaves 686.4 by 906.4, at (48, 68) from
  // the painter's origin.
  const QMarginsF unreachable = page.margins(QPageLayout::Inch) * kInch;
  const QMarginsF margins(std::max(unreachable.left(), kLeastMargins.left()),
                          std::max(unreachable.top(), kLeastMargins.top()) + kHeaderHeight,
                          std::max(unreachable.right(), kLeastMargins.right()),
                          std::max(unreachable.bottom(), kLeastMargins.bottom()));
  const QRectF paper({}, page.fullRect(QPageLayout::Inch).size() * kInch);
  return (paper - margins).translated(-unreachable.left(), -unreachable.top());
}

// A print preview records its pages through a paint engine of type Picture.
bool IsPreview(const QPrinter& printer) { return printer.paintEngine()->type() == QPaintEngine::Picture; }

bool Unattended() { return g_mode.BatchMode || g_mode.MacroLogOn; }

void ShowFailure(const QPrinter& printer) {
  const QString file = printer.outputFileName();
  ShowMessageBox(file.isEmpty() ? "The printer " + ToEngineText(printer.printerName()) + " does not respond."
                                : "The file " + ToEngineText(file) + " could not be written.");
}

bool ChoosePdfFile(QPrinter& printer) {
  // With nobody there to answer, a file dialog would hold up the run.
  if (Unattended()) return FailWithText("There is no printer.  Name a PDF file with FILE='name.pdf'.");
  const Path proposal = g_document.Path.empty() ? ToPath(printer.outputFileName())
                                                : Path(g_document.Path).replace_extension(".pdf");
  const std::optional<Path> file = ChooseFileToSave("Print to a PDF File", "PDF Files (*.pdf)", proposal);
  if (file) printer.setOutputFileName(PathToQString(*file));
  return file.has_value();
}

}  // namespace

PrintJob::PrintJob(QPrinter& printer) : printer_(printer) {}

PrintJob::~PrintJob() = default;

bool PrintJob::StartPrintJob(const QString& title, int copies) {
  title_ = title;
  time_ = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  printer_.setDocName(title);
  printer_.setCreator("ZOR");
  // BodyOfPage counts on this: it puts the origin at the printable corner instead of the paper's.
  printer_.setFullPage(false);
  // The printer can outlive the job, so its own copy count is put back when the job ends or fails
  // to start.
  setup_copies_ = printer_.copyCount();
  printer_.setCopyCount(std::max(copies, 1));
  if (!painter_.begin(&printer_)) {
    printer_.setCopyCount(setup_copies_);
    ShowFailure(printer_);
    return false;
  }

  body_ = BodyOfPage(printer_.pageLayout());
  // Measured from the paper's edge, unlike body_, which starts from the printable corner.
  left_margin_ = body_.left() + printer_.pageLayout().margins(QPageLayout::Inch).left() * kInch;
  line_height_ = CreatePrintFonts().LineHeight();
  // Settings 0, 1 and 2 add nothing, half a line and a full line; values outside are clamped.
  extra_spacing_ = std::clamp(g_settings.Options.PrintSpacing, 0, kDoubleSpacing) / 2.0;
  if (!Unattended() && !IsPreview(printer_)) progress_ = std::make_unique<TPrintProgressDlg>();
  BeginPage();
  return true;
}

bool PrintJob::EndPrintJob() {
  if (!painter_.isActive()) return false;
  // Asked before the dialog goes, since Aborted reads it. A failure also counts as aborted there,
  // so it is taken out here to leave the user's own cancelling.
  const bool aborted = Aborted() && !failed_;
  progress_.reset();
  if (aborted) printer_.abort();
  // end() stands first so that it runs even after an earlier failure. A cancelled job is not
  // reported as failed.
  failed_ = (!painter_.end() || failed_) && !aborted;
  printer_.setCopyCount(setup_copies_);
  if (failed_) ShowFailure(printer_);
  return !aborted && !failed_;
}

bool PrintJob::Aborted() const { return failed_ || (progress_ && progress_->Aborted()); }

void PrintJob::BeginPage() {
  ++page_;
  top_ = 0;
  // The scale and shift would otherwise add to those of the page before, and a clip left by the
  // routine could cut off the header.
  painter_.resetTransform();
  painter_.setClipping(false);
  painter_.scale(printer_.logicalDpiX() / kInch, printer_.logicalDpiY() / kInch);
  painter_.translate(body_.topLeft());
  painter_.setBrush(Qt::NoBrush);
  PrintHeader();
  // The header leaves a thin pen and its own font behind, so the body's are set after it.
  painter_.setPen(Qt::black);
  painter_.setFont(CreatePrintFonts().Font());
}

void PrintJob::PrintHeader() {
  const QFont font = MakeFont("Arial", kHeaderFontHeight);
  const QFontMetricsF metrics(font);
  painter_.setFont(font);
  painter_.setPen(QPen(Qt::black, 0.5));

  // The header lies above the body's origin, at negative heights from -44 to 0, with its rule at
  // -12.
  qreal base_line = metrics.ascent() - kHeaderHeight;
  const auto print_row = [&](const QString& left, const QString& right) {
    const qreal right_x = Width() - metrics.horizontalAdvance(right);
    // The right-hand text keeps its full width; a long title loses its middle, so the start and
    // the end of a path stay readable.
    painter_.drawText(QPointF(0, base_line), metrics.elidedText(left, Qt::ElideMiddle, right_x - kHeaderGap));
    painter_.drawText(QPointF(right_x, base_line), right);
    base_line += metrics.lineSpacing() + 1;
  };
  print_row(title_, QString("Page %1").arg(page_));
  print_row("ZOR " + ToQString(kVersionText), time_);
  painter_.drawLine(QLineF(0, kHeaderRule - kHeaderHeight, Width(), kHeaderRule - kHeaderHeight));
}

void PrintJob::NewPrintPage() {
  // A page with nothing on it yet is used as it is, so repeated calls leave no blank pages.
  if (top_ == 0 || failed_) return;
  failed_ = !printer_.newPage();
  BeginPage();
}

qreal PrintJob::Advance(qreal height) {
  // With Height() at 900, top_ at 890 and a height of 15, the page is turned, 0 is returned and
  // top_ becomes 15. Something taller than a page starts at the top of one and runs over its end.
  if (top_ + height > Height()) NewPrintPage();
  return std::exchange(top_, top_ + height);
}

qreal PrintJob::AdvancePrintLines(int count) { return Advance(count * LineHeight()); }

qreal PrintJob::AdvancePrintLine(qreal height) {
  // The extra is capped at one line's worth: with a line height of 15 and double spacing, a row of
  // 40 takes 55, not 80.
  return Advance(height + extra_spacing_ * std::min(height, line_height_));
}

void PrintJob::SkipLine() {
  // A blank line at the top of a page is dropped. No page is turned here; the next Advance sees to
  // that.
  if (top_ > 0) top_ += LineHeight();
}

void PrintJob::PassLines(int count) { top_ += count * LineHeight(); }

// Marks the page as full without turning it, so a job that ends here gets no empty last page.
void PrintJob::EndPageHere() { top_ = std::max(top_, Height()); }

int PrintJob::LinesPerPage() const { return static_cast<int>(Height() / LineHeight()); }

bool PrintJob::HasRoomFor(int lines) const { return top_ + lines * LineHeight() <= Height(); }

void PrintJob::KeepTogether(int lines) {
  // A block longer than a page gets at most one page turn and then flows on.
  if (!HasRoomFor(lines)) NewPrintPage();
}

QPrinter& ThePrinter() {
  // Made when first needed, since that asks the print server; freed while Qt is still there.
  static std::unique_ptr<QPrinter> printer;
  if (!printer) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    qAddPostRoutine([] { printer.reset(); });
  }
  // Set at each call, since the layout may have changed while the printer was kept.
  printer->setPageOrientation(g_layout.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  return *printer;
}

QString PrintTitle() { return g_document.Path.empty() ? "(Untitled)" : PathToQString(g_document.Path); }

bool RunPrintJob(const PrintRoutine& print, int copies) {
  QPrinter& printer = ThePrinter();
  if (printer.outputFormat() != QPrinter::PdfFormat) return RunPrintJob(printer, print, copies);
  if (!ChoosePdfFile(printer)) return false;
  // The chosen printer lends its file name and page layout; the copy count is not passed on to a
  // PDF.
  if (PrintToPdfFile(ToPath(printer.outputFileName()), printer.pageLayout(), print)) return true;
  if (!Unattended()) ShowPendingError();
  return false;
}

// The printer writes a PDF without telling of a full disk, so it writes to a scratch file, which is checked
// for the trailer that ends every PDF before it replaces the target.
bool PrintToPdfFile(const Path& file, const QPageLayout& layout, const PrintRoutine& print) {
  constexpr std::string_view kPdfTrailer = "%%EOF";
  const QTemporaryDir scratch;
  if (!scratch.isValid()) return FailWithText(IOErrorText(IOError::DiskFull));
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(scratch.filePath("print.pdf"));
  pdf.setPageLayout(layout);
  if (!RunPrintJob(pdf, print)) return false;
  // The job has ended by now, and with it the painter, which is what completes the file.
  const FileBytes written = ReadFileBytes(ToPath(pdf.outputFileName()));
  // White space after the trailer is trimmed first, since a line end may follow it. A file that
  // can't be read counts as incomplete, and the target then stays as it was.
  const bool complete = written && TrimRight(std::string_view(written.Bytes)).ends_with(kPdfTrailer);
  const IOError error = complete ? ReplaceFile(file, written.Bytes) : IOError::DiskFull;
  if (error == IOError::None) return true;
  return FailWithText(error == IOError::DiskFull
                          ? IOErrorText(error)
                          : "The file " + TextFromPath(file) + " could not be written.");
}

bool RunPrintJob(QPrinter& printer, const PrintRoutine& print, int copies) {
  PrintJob job(printer);
  if (!job.StartPrintJob(PrintTitle(), copies)) return false;
  print(job);
  return job.EndPrintJob();
}

}  // namespace zor
