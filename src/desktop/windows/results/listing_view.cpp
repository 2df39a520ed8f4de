/*
 * Turns a listing into a rich-text document for the screen and into painted rows for the printer.
 * SetListing builds a document with one block for each line and swaps it in; from then on a line's
 * index equals its block's number, which is how points, cursors and cell changes are matched to
 * lines. Both outputs share the run formats and the tab stops measured from the texts, though the
 * screen can use fixed stops instead. Pointers to lines lead into the stored listing, so the next
 * SetListing makes them invalid.
 */
#include "desktop/windows/results/listing_view.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/line_printer.h"
#include "desktop/toolkit/text.h"
#include "engine/core/settings.h"

namespace zor {
namespace {

constexpr int kMargin = 6;

QColor ColorOf(Ink ink) {
  switch (ink) {
    case Ink::Red:
      return {200, 0, 0};
    case Ink::Blue:
      return {0, 0, 200};
    case Ink::Green:
      return {0, 120, 0};
    case Ink::Gray:
      return {128, 128, 128};
    default:
      return Qt::black;
  }
}

QTextCharFormat FormatOf(const RunStyle& style, const Paper& paper) {
  QTextCharFormat format;
  // Black is left unset, so that such text follows the palette on screen and the pen of PrintLine
  // on paper.
  if (style.Color != Ink::Black) format.setForeground(paper.Ink(ColorOf(style.Color)));
  if (style.Bold) format.setFontWeight(QFont::Bold);
  if (style.Italic) format.setFontItalic(true);
  if (style.Underline) format.setFontUnderline(true);
  if (style.ResidualsLink) {
    format.setAnchor(true);
    format.setAnchorHref("residuals");
  }
  return format;
}

// Each column is as wide as the listing asks, or as its widest text needs.
QList<QTextOption::Tab> TabStops(const Listing& listing, const FontSet& fonts) {
  std::vector<qreal> widths;
  for (const int characters : listing.ColumnWidths) widths.push_back(characters * fonts.CharWidth());
  for (const ListingLine& line : listing.Lines) {
    size_t column = 0;
    qreal width = 0;
    for (const ListingRun& run : line.Runs) {
      const QString text = ToQString(run.Text);
      for (qsizetype start = 0; start < text.size();) {
        const qsizetype tab = text.indexOf('\t', start);
        const qsizetype end = tab < 0 ? text.size() : tab;
        // The width adds up over runs, because a cell may change style before its tab. Text after
        // a line's last tab widens no column.
        width += fonts.Width(QStringView(text).sliced(start, end - start),
                             run.Style.Bold ? FontKind::Bold : FontKind::Normal);
        start = end + 1;
        if (tab < 0) break;
        widths.resize(std::max(widths.size(), column + 1));
        // Two characters of space follow the widest text: with characters 8 wide, a text of 50
        // asks for 66, and a column already set to 80 keeps 80. The exchange starts the next cell
        // at 0.
        widths[column] = std::max(widths[column], std::exchange(width, 0) + 2 * fonts.CharWidth());
        ++column;
      }
    }
  }
  QList<QTextOption::Tab> stops;
  qreal position = 0;
  // Stops are distances from the left, so the widths are summed: 80 and 66 give stops at 80 and
  // 146.
  for (const qreal width : widths) stops.emplace_back(position += width, QTextOption::LeftTab);
  return stops;
}

// The average over the letters, which is what a column of text takes.
qreal AverageCharWidth(const FontSet& fonts) {
  static const QString kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return fonts.Width(kLetters) / kLetters.size();
}

QList<QTextOption::Tab> FixedTabStops(const std::vector<qreal>& in_characters, const FontSet& fonts) {
  QList<QTextOption::Tab> stops;
  for (const qreal distance : in_characters)
    stops.emplace_back(distance * AverageCharWidth(fonts), QTextOption::LeftTab);
  return stops;
}

void PrintLine(LinePrinter& printer, const ListingLine& line, const FontSet& fonts, QTextOption option) {
  QTextLayout layout(ToQString(line.Text()), fonts.Font());
  QList<QTextLayout::FormatRange> formats;
  const Paper paper{.UseColour = g_settings.Options.PrintInColour};
  int start = 0;
  for (const ListingRun& run : line.Runs) {
    formats.push_back({start, static_cast<int>(run.Text.size()), FormatOf(run.Style, paper)});
    start += formats.back().length;
  }
  layout.setFormats(formats);
  // An equation is one long word, which would otherwise leave its own row empty.
  const bool has_columns = layout.text().contains('\t');
  option.setWrapMode(has_columns ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  // Rows after the first start under the last column, but at least a quarter of the width is left
  // to them: on a width of 600, a last stop at 500 gives an indent of 450.
  const qreal indent =
      std::min(option.tabs().isEmpty() ? 0 : option.tabs().back().position, printer.Width() * 3 / 4);
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
    const qreal left = row.lineNumber() == 0 || !has_columns ? 0 : indent;
    row.setLineWidth(printer.Width() - left);
    // The height stays 0 here, because each row gets its top from the printer only when it is
    // drawn.
    row.setPosition({left, 0});
  }
  layout.endLayout();

  qreal top = 0;
  for (int row = 0; row < layout.lineCount(); ++row) {
    top = printer.AdvancePrintLine(fonts.LineHeight());
    printer.Painter().setPen(Qt::black);
    layout.lineAt(row).draw(&printer.Painter(), {0, top});
  }
  const qreal bottom = top + fonts.LineHeight() - 2;
  if (line.RuleBelow) printer.Painter().drawLine(QPointF(0, bottom), QPointF(printer.Width(), bottom));
}

}  // namespace

ListingView::ListingView(int line_spacing_percent) : line_spacing_percent_(line_spacing_percent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setUndoRedoEnabled(false);
  setFrameShape(NoFrame);
  viewport()->setMouseTracking(true);
}

void ListingView::SetListing(Listing listing) {
  listing_ = std::move(listing);
  const FontSet fonts = CreateDisplayFonts();
  const Paper paper = Paper::Of(palette());
  QTextBlockFormat plain;
  plain.setLineHeight(line_spacing_percent_, QTextBlockFormat::ProportionalHeight);
  plain.setTabPositions(fixed_stops_.empty() ? TabStops(listing_, fonts)
                                             : FixedTabStops(fixed_stops_, fonts));
  QTextBlockFormat ruled = plain;
  ruled.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                    QTextLength(QTextLength::PercentageLength, 100));
  ruled.setBottomMargin(kMargin);

  // Filled before the view has it, so that nothing is laid out twice.
  auto* text = new QTextDocument(this);
  text->setUndoRedoEnabled(false);
  text->setDefaultFont(fonts.Font());
  text->setDocumentMargin(kMargin);
  QTextCursor cursor(text);
  cursor.beginEditBlock();
  for (const ListingLine& line : listing_.Lines) {
    // A new document already has one empty block, which the first line takes over; inserting a
    // block for it too would shift the block numbers by one against the listing.
    if (&line == listing_.Lines.data()) {
      cursor.setBlockFormat(line.RuleBelow ? ruled : plain);
    } else {
      cursor.insertBlock(line.RuleBelow ? ruled : plain, {});
    }
    for (const ListingRun& run : line.Runs)
      cursor.insertText(ToQString(run.Text), FormatOf(run.Style, paper));
  }
  cursor.endEditBlock();

  // Read while the old document is still in place; after the swap the same point would hit the new
  // text.
  const int top_line = cursorForPosition({kMargin, kMargin}).blockNumber();
  // Deleted on return, when the view no longer uses it. The document that the view was created
  // with has another parent and is left to QTextEdit.
  const std::unique_ptr<QTextDocument> previous(document()->parent() == this ? document() : nullptr);
  setDocument(text);
  // RectOfLine counts from the visible top, so the current scroll value is added back. If the new
  // listing is too short to have that line, no scrolling is done.
  if (top_line > 0 && Line(top_line))
    verticalScrollBar()->setValue(verticalScrollBar()->value() + RectOfLine(top_line).top());
}

void ListingView::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  // Fonts and colours are fixed in the document when it is built, so a change of either needs a
  // new one. The listing goes in as a copy, since SetListing overwrites the member.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) SetListing(listing_);
}

const ListingLine* ListingView::Line(int line) const {
  return line >= 0 && line < std::ssize(listing_.Lines) ? &listing_.Lines[line] : nullptr;
}

const ListingLine* ListingView::LineAt(QPoint point) const {
  const int line = cursorForPosition(point).blockNumber();
  const QRect rect = RectOfLine(line);
  // The cursor position nearest to a point below the text is still in the last line, so the height
  // has to decide. At 150 percent a block 20 high takes points down to 30 below its top.
  return point.y() <= rect.top() + rect.height() * line_spacing_percent_ / 100 ? Line(line) : nullptr;
}

const ListingLine* ListingView::CurrentLine() const { return Line(textCursor().blockNumber()); }

QRect ListingView::RectOfLine(int line) const {
  const QRectF rect = document()->documentLayout()->blockBoundingRect(document()->findBlockByNumber(line));
  return rect.toRect().translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void ListingView::SelectLine(int line) {
  // From its end to its start, which is what is to come into view.
  QTextCursor cursor(document()->findBlockByNumber(line));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

// The line must be an element of the shown listing itself, not a copy, since its address gives the
// index. Columns are counted by the tabs over all runs: with cells a, b and c parted by tabs,
// column 2 is c, at offset 4. With too few tabs nothing changes.
void ListingView::ReplaceCell(const ListingLine& line, int column, std::string_view text) {
  const int number = static_cast<int>(&line - listing_.Lines.data());
  int position = document()->findBlockByNumber(number).position();
  for (ListingRun& run : listing_.Lines[number].Runs) {
    for (size_t tab = 0; (tab = run.Text.find('\t', tab)) != run.Text.npos;) {
      const size_t start = ++tab;
      if (--column > 0) continue;
      const size_t length = std::min(run.Text.find('\t', start), run.Text.size()) - start;
      // The listing is changed along with the document, so that searches, offsets and a later
      // rebuild agree with what is shown. The tab stops stay as they are.
      run.Text.replace(start, length, text);
      QTextCursor cursor(document());
      cursor.setPosition(position + static_cast<int>(start));
      cursor.setPosition(position + static_cast<int>(start + length), QTextCursor::KeepAnchor);
      return cursor.insertText(ToQString(text));
    }
    position += static_cast<int>(run.Text.size());
  }
}

void PrintListing(LinePrinter& printer, const Listing& listing) {
  const FontSet fonts = CreatePrintFonts();
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setTabs(TabStops(listing, fonts));
  for (const ListingLine& line : listing.Lines) {
    if (printer.Aborted()) return;
    PrintLine(printer, line, fonts, option);
  }
}

}  // namespace zor
