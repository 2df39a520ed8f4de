/*
 * Prints a range of a table line by line. The constructor measures the columns once, Print divides
 * them into blocks that fit the page width, and PrintBlock takes each block through the rows.
 * Vertical positions come from AdvancePrintLine, and a position that is not below the previous one
 * is the sign of a new page. first_, last_ and ruled_to_ describe the present block, so LeftOf is
 * right for that block alone.
 */
#include "desktop/tables/table_print.h"

#include <QPainter>
#include <numeric>

#include "desktop/tables/table_look.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/core/settings.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

constexpr qreal kRuleWidth = 1;
constexpr int kGapCharacters = 4;
constexpr int kLeastBlockLines = 7;  // the heading and a row or two

// Of the print settings for entered and calculated values.
FontKind FontOfHilite(int hilite) {
  return hilite == 1 ? FontKind::Bold : hilite == 2 ? FontKind::Italic : FontKind::Normal;
}

class TablePrinter {
 public:
  TablePrinter(LinePrinter& printer, const TableRec& table, CellRange range)
      : printer_(printer),
        table_(table),
        range_(range),
        fonts_(CreatePrintFonts()),
        line_(fonts_.LineHeight()),
        gap_(kGapCharacters * fonts_.CharWidth()),
        label_width_(fonts_.Width(RowLabel(table, table.Rows), FontKind::Bold) + gap_) {
    for (int column = range.Left; column <= range.Right; ++column) widths_.push_back(Measure(column));
  }

  void Print() {
    // A block takes its first column without a test, so a column wider than the page is still
    // printed and the loop moves on.
    for (first_ = range_.Left; first_ <= range_.Right && !printer_.Aborted(); first_ = last_ + 1) {
      // LeftOf(last_ + 2) is the right end of the next candidate, last_ + 1. With a page of 500,
      // labels of 60 and three columns of 150, column 2 ends at 360 and joins the block; column 3
      // would end at 510 and starts the next one.
      last_ = first_;
      while (last_ < range_.Right && LeftOf(last_ + 2) <= printer_.Width()) ++last_;
      PrintBlock();
    }
  }

 private:
  // Measures each value with the text and font it is printed in, since bold values and added
  // uncertainties are wider. The result includes the gap.
  qreal Measure(int column) const {
    qreal width = HeaderWidth(fonts_, ShownHeader(table_, column));
    for (int row = range_.Top; row <= range_.Bottom; ++row) {
      width = std::max(width, fonts_.Width(Text(row, column), FontOf(row, column)));
    }
    return width + gap_;
  }

  QString Text(int row, int column) const {
    std::string text = CellText(table_, row, column);
    const TableColumnRec& cells = table_.Column(column);
    // On paper an exact value says that it is one.
    if (table_.ShowUncertainty && cells.HasUncertainties && row <= table_.Rows && !text.empty() &&
        IsBlank(cells.Cell(row).Uncertainty)) {
      // A zero in the column's own format stands in for the blank uncertainty. Empty cells get
      // none, and the sum row is ruled out before Cell is asked for it.
      text += '\xB1' + FormatNumber(ColumnFormat(table_, column), 0);
    }
    return ToQString(text);
  }

  FontKind FontOf(int row, int column) const {
    if (table_.Kind != TableKind::Parametric) return FontKind::Normal;
    // Tested before IsEnteredCell, which would look for a cell of the sum row.
    if (row == table_.SumRow()) return FontKind::Bold;
    const OptionsRec& options = g_settings.Options;
    return FontOfHilite(IsEnteredCell(table_, row, column) ? options.PrintEnteredTableHilite
                                                           : options.PrintCalcTableHilite);
  }

  QColor ColorOf(int row, int column) const {
    const OptionsRec& options = g_settings.Options;
    if (table_.Kind != TableKind::Parametric || row == table_.SumRow() || !options.PrintInColour)
      return Qt::black;
    return GetRGBOfIndex(options.TableColour[IsEnteredCell(table_, row, column) ? 0 : 1]);
  }

  // In the present block.
  qreal LeftOf(int column) const {
    // Adds the label width and the columns from first_ up to, but without, `column`. One past the
    // last column is allowed and gives the right end: labels of 60 and columns of 150 and 100 end
    // at 310. widths_ starts at range_.Left, not at column 1.
    const auto at = [&](int number) { return widths_.begin() + (number - range_.Left); };
    return std::accumulate(at(first_), at(column), label_width_);
  }

  void PrintBlock() {
    // Comes before any line of the block is taken, so that a heading is not left alone at the foot
    // of a page.
    printer_.KeepTogether(kLeastBlockLines);
    if (first_ > range_.Left) printer_.AdvancePrintLine(line_);
    qreal previous = PrintHeader(printer_.AdvancePrintLine(line_), true);
    for (int row = range_.Top; row <= range_.Bottom && !printer_.Aborted(); ++row) {
      qreal top = printer_.AdvancePrintLine(line_);
      // After a row at 700, a top of 40 means that the page has turned. The heading then takes the
      // line just obtained and the row needs another.
      if (top <= previous) {
        PrintHeader(top, false);
        top = printer_.AdvancePrintLine(line_);
      }
      PrintRow(row, previous = top);
    }
  }

  // The title goes on the line at `top`. Returns the top of the last line used.
  qreal PrintHeader(qreal top, bool first_page) {
    QString title = ToQString(TableKindName(table_.Kind));
    if (IsEditable(table_.Kind)) title += ": " + ToQString(table_.TableName);
    Write(title, 0, top, FontKind::Bold);
    Rule({0, top + line_ - 2, fonts_.Width(title, FontKind::Bold), kRuleWidth / 2});
    // first_page is true once in each block, so a Lookup table repeats its description on later
    // pages and the other kinds do not.
    if (table_.PrintDescription && (first_page || table_.Kind == TableKind::Lookup)) PrintDescription();

    std::vector<ColumnHeaderInfo> headers;
    for (int column = first_; column <= last_; ++column) headers.push_back(ShownHeader(table_, column));
    const bool has_units =
        std::any_of(headers.begin(), headers.end(), [](const auto& header) { return !header.Units.empty(); });
    // A quarter of a line is left above and below the text. With lines of 20 and units, the height
    // is 50: the name at 5 to 25, the units at 25 to 45, the rule at 49.
    const qreal height = line_ * (has_units ? 2.5 : 1.5);
    top = printer_.AdvancePrintLine(height);

    QPainter& painter = printer_.Painter();
    for (int column = first_; column <= last_; ++column) {
      const ColumnHeaderInfo& header = headers[column - first_];
      const QRectF cell(LeftOf(column), top + line_ / 4, widths_[column - range_.Left], line_);
      // Set again for each column, since the units of the one before may have changed the pen.
      painter.setPen(Qt::black);
      DrawHeaderName(painter, fonts_, cell, header.Name);
      if (table_.Kind == TableKind::Arrays && header.UnitsAuto) painter.setPen(UnitsColor(header));
      DrawHeaderUnits(painter, fonts_, cell.translated(0, line_), header.Units);
    }
    Rule({0, top + height - kRuleWidth, LeftOf(last_ + 1), kRuleWidth});
    // The vertical rule starts afresh below these headers; the old value belongs to another page
    // or block.
    ruled_to_ = top + height;
    return top;
  }

  void PrintDescription() {
    const QString description = ToQString(table_.Description).simplified();
    if (description.isEmpty()) return;
    QString line;
    const auto flush = [&] {
      if (!line.isEmpty())
        Write(std::exchange(line, {}), 0, printer_.AdvancePrintLine(line_), FontKind::Normal);
    };
    for (const QString& word : description.split(' ')) {
      // A word wider than the page gets a line of its own, as flush writes nothing while the line
      // is empty.
      if (fonts_.Width(QString(line + word)) > printer_.Width()) flush();
      if (!word.isEmpty()) line += word + ' ';
    }
    flush();
    printer_.AdvancePrintLine(line_);  // a blank line between the description and the headers
  }

  void PrintRow(int row, qreal top) {
    const bool is_sum = row == table_.SumRow();
    // The fill comes before the text of the row, which it would otherwise cover. A row without
    // Border gets neither colour nor line.
    if (const RowInfoRec info = is_sum ? RowInfoRec{} : table_.RowInfo[row - 1]; info.Border) {
      const QRectF area(0, top, LeftOf(last_ + 1), line_);
      if (IsTableColor(info.RowColor)) printer_.Painter().fillRect(area, TableColor(info.RowColor));
      Rule({0, area.bottom() - kRuleWidth / 2, area.width(), kRuleWidth / 2});
    }
    // On paper "[3]" becomes " 3".
    const QString label = RowLabel(table_, row).replace('[', ' ').remove(']');
    Write(label, 0, top, is_sum ? FontKind::Bold : FontKind::Normal);
    // Starts where the last piece ended, not at this row's top: after a row that ended at 120, a
    // row at 124 with lines of 20 gets a piece from 120 to 144, without a break.
    Rule({label_width_ - gap_ / 2, ruled_to_, kRuleWidth, top + line_ - ruled_to_});
    ruled_to_ = top + line_;
    for (int column = first_; column <= last_; ++column) {
      const QString text = Text(row, column);
      const FontKind kind = FontOf(row, column);
      // Aligned on the right, half a gap before the column ends: a column that ends at 210 with a
      // gap of 28 has its text end at 196.
      Write(text, LeftOf(column + 1) - gap_ / 2 - fonts_.Width(text, kind), top, kind, ColorOf(row, column));
    }
  }

  void Write(const QString& text, qreal left, qreal top, FontKind kind, const QColor& color = Qt::black) {
    QPainter& painter = printer_.Painter();
    painter.setFont(fonts_.Font(kind));
    painter.setPen(color);
    painter.drawText(QPointF(left, BaseLineIn(fonts_, {0, top, 1, line_})), text);
  }

  void Rule(const QRectF& rect) { printer_.Painter().fillRect(rect, Qt::black); }

  LinePrinter& printer_;
  const TableRec& table_;
  const CellRange range_;
  // Stays above line_, gap_ and label_width_: fields are initialised in the order of declaration,
  // and those three are computed from the fonts.
  const FontSet fonts_;
  const qreal line_;
  const qreal gap_;
  const qreal label_width_;
  std::vector<qreal> widths_;  // of the columns of the range, with their gaps
  int first_ = 0;              // the columns of the present block
  int last_ = 0;
  qreal ruled_to_ = 0;  // the end of the vertical rule, which also crosses the line spacing
};

}  // namespace

void PrintTable(LinePrinter& printer, const TableRec& table, std::optional<CellRange> part) {
  // Within gets the number of shown rows, which counts the sum row only while there is one.
  const CellRange range =
      part.value_or(CellRange{1, 1, table.ColumnCount(), table.SumRow()}).Within(table, ShownRows(table));
  if (!range.IsEmpty()) TablePrinter(printer, table, range).Print();
}

}  // namespace zor
