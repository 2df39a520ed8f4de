#pragma once

#include <QPageLayout>
#include <QPainter>
#include <filesystem>
#include <functional>
#include <memory>

#include "desktop/toolkit/line_printer.h"

class QPrinter;

namespace zor {

class TPrintProgressDlg;

// Pages filled from the top down, each under a header. The painter is in the units of fonts.h, with its
// origin at the left margin and below the header; its state is reset on each new page.
class PrintJob : public LinePrinter {
 public:
  explicit PrintJob(QPrinter& printer);
  ~PrintJob() override;

  // Begins the first page. A failure has been shown, and nothing may then be drawn.
  bool StartPrintJob(const QString& title, int copies = 1);
  // False when the job was aborted or has failed; a failure has been shown.
  bool EndPrintJob();

  // Does nothing while the page is still empty.
  void NewPrintPage();
  // Makes room for that many lines together, on a new page if need be, and gives the top of the first.
  qreal AdvancePrintLines(int count);
  qreal AdvancePrintLine(qreal height) override;
  // A blank line that neither begins a page nor stands at the top of one.
  void SkipLine();
  // Moves the print line on past what was drawn below it; the next line that does not fit begins a page.
  void PassLines(int count);
  // The next line begins a new page, and no page is begun when nothing more is printed.
  void EndPageHere();
  bool HasRoomFor(int lines) const;
  void KeepTogether(int lines) override;

  QPainter& Painter() override { return painter_; }
  qreal Width() const override { return body_.width(); }
  qreal Height() const { return body_.height(); }
  qreal LeftMargin() const { return left_margin_; }  // from the paper's edge
  qreal LineHeight() const {
    return line_height_ * (1 + extra_spacing_);
  }                                   // of the print font, with its spacing
  qreal Top() const { return top_; }  // of the next line
  int LinesPerPage() const;
  int PageNumber() const { return page_; }  // from 1
  bool Aborted() const override;

 private:
  void BeginPage();
  void PrintHeader();
  qreal Advance(qreal height);

  QPrinter& printer_;
  QPainter painter_;
  std::unique_ptr<TPrintProgressDlg> progress_;  // none when nobody watches
  QString title_;
  QString time_;
  int setup_copies_ = 1;
  QRectF body_;  // from the painter's first origin
  qreal left_margin_ = 0;
  qreal line_height_ = 0;
  qreal extra_spacing_ = 0;  // in lines
  qreal top_ = 0;            // of the next line
  int page_ = 0;
  bool failed_ = false;
};

// The printer that Print Setup chooses, or the PDF file that stands in for one. Its orientation is the
// document's: g_layout.Landscape.
QPrinter& ThePrinter();

// The document's path, or "(Untitled)".
QString PrintTitle();

using PrintRoutine = std::function<void(PrintJob&)>;

// A whole job on ThePrinter(). When that writes PDF the user is asked for the file, and a macro fails. False
// when nothing, or not everything, was printed.
bool RunPrintJob(const PrintRoutine& print, int copies = 1);
// A whole job on any printer, without a question.
bool RunPrintJob(QPrinter& printer, const PrintRoutine& print, int copies = 1);

// A whole job into a PDF file, written as every file is: beside it, and then over it when the whole document
// came out. False with the error pending otherwise; an old file of that name is then as it was.
bool PrintToPdfFile(const std::filesystem::path& file, const QPageLayout& layout, const PrintRoutine& print);

}  // namespace zor
