/*
 * Prints equations, either the whole text with comments and directives in their own styles or a
 * selection as plain text. For the whole text, a CommentTracker gives each character a Look, and
 * TextPrinter folds the line into rows and draws each row in runs of one look. The tracker carries
 * open comments from line to line, so it must see the lines in order. Both routes get the position
 * of each row from AdvancePrintLine and check for an abort as they go.
 */
#include "desktop/windows/equations/print_equations.h"

#include <QPainter>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/text.h"
#include "engine/equations/editing/text_places.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kLongestPrintedLine = 2048;
constexpr qreal kTabStretch = 1.076;
constexpr qreal kContinuationIndent = 45;
// A row may end after one of these, whereas kSelectionBreaks lists characters that a row may end
// before.
constexpr QStringView kBreakCharacters = u"\t )*+,-/;=]^";
constexpr QStringView kSelectionBreaks = u" +-/*({";
constexpr QColor kDirectiveColor(0, 128, 128);

enum PrintCommentStyle { kPlain, kBold, kItalic, kUnderlined };
// The values index TextPrinter's styles_, so their order must match the order in which its
// constructor adds the styles.
enum class Look { Normal, Comment, HighlightedComment, Directive };

// Tells the look of each character. A comment may go on over several lines.
class CommentTracker {
 public:
  // Braces nest but quotes do not: in {a{b}c}d only the d lies outside, and a brace within quotes
  // counts for nothing. Depth drops after the look is stored, so the closing mark still looks like
  // part of the comment.
  std::vector<Look> Scan(QStringView line) {
    if (depth_ == 0 && line.startsWith(u"//")) return std::vector(line.size(), Look::Comment);
    std::vector<Look> looks;
    const Look outside = depth_ == 0 && line.trimmed().startsWith('$') ? Look::Directive : Look::Normal;
    for (qsizetype at = 0; at < line.size(); ++at) {
      const QChar c = line[at];
      const bool opens = depth_ == 0 && (c == '{' || c == '"');
      if (opens) {
        quoted_ = c == '"';
        comment_ = line.mid(at + 1).startsWith('!') ? Look::HighlightedComment : Look::Comment;
      }
      if (opens || (c == '{' && !quoted_)) ++depth_;
      looks.push_back(depth_ > 0 ? comment_ : outside);
      if (depth_ > 0 && !opens && c == (quoted_ ? '"' : '}')) --depth_;
    }
    return looks;
  }

 private:
  int depth_ = 0;
  bool quoted_ = false;
  Look comment_ = Look::Comment;
};

class TextPrinter {
 public:
  explicit TextPrinter(LinePrinter& printer) : printer_(printer), tabs_(TabPositions(g_settings.Options)) {
    const OptionsRec& options = g_settings.Options;
    const Paper paper{.UseColour = options.PrintInColour};
    const FontSet normal = CreatePrintFonts();
    styles_.push_back({normal, paper.Text});
    for (const int kind : {0, 1}) {
      QFont font = normal.Font();
      font.setBold(options.PrintComments[kind] == kBold);
      font.setItalic(options.PrintComments[kind] == kItalic);
      font.setUnderline(options.PrintComments[kind] == kUnderlined);
      styles_.push_back({FontSet(font), paper.Ink(GetRGBOfIndex(options.CommentColour[kind]))});
    }
    styles_.push_back({normal, paper.Ink(kDirectiveColor)});
  }

  void PrintLine(const QString& line, const std::vector<Look>& looks) {
    qreal indent = 0;
    qsizetype start = 0;
    // Runs at least once, so an empty line still takes up a row.
    do {
      const qsizetype end = FindBreak(line, looks, start, indent);
      PrintRow(line, looks, start, end, indent);
      // One blank at the break is swallowed: if "a + b" breaks after the plus, the next row starts
      // with b.
      start = end < line.size() && line[end] == ' ' ? end + 1 : end;
      indent = g_settings.Options.IndentLongLines ? kContinuationIndent : 0;
    } while (start < line.size() && !printer_.Aborted());
  }

 private:
  struct Style {
    FontSet Fonts;
    QColor Color;
  };

  const Style& StyleOf(Look look) const { return styles_[static_cast<int>(look)]; }

  qreal After(qreal x, QChar c, Look look) const {
    if (c != '\t') return x + StyleOf(look).Fonts.Width({&c, 1});
    // A tab goes to the first stop beyond x, or moves on by one character width when no stop is
    // left.
    for (const int stop : tabs_) {
      if (stop * kTabStretch > x) return stop * kTabStretch;
    }
    return x + StyleOf(look).Fonts.CharWidth();
  }

  qsizetype FindBreak(const QString& line, const std::vector<Look>& looks, qsizetype start, qreal x) const {
    qsizetype last_break = start;
    for (qsizetype at = start; at < line.size(); ++at) {
      x = After(x, line[at], looks[at]);
      // With no break character in the row, it is cut before the character that overflows. At
      // least one character is taken, or PrintLine would never advance.
      if (x > printer_.Width()) return last_break > start ? last_break : std::max(at, start + 1);
      if (kBreakCharacters.contains(line[at])) last_break = at + 1;
    }
    return line.size();
  }

  void PrintRow(const QString& line, const std::vector<Look>& looks, qsizetype start, qsizetype end,
                qreal x) {
    // Row height and base line come from the normal font whatever the looks in the row, which
    // keeps the spacing even.
    const QFontMetricsF& metrics = StyleOf(Look::Normal).Fonts.Metrics();
    const qreal base_line = printer_.AdvancePrintLine(metrics.lineSpacing()) + metrics.ascent();
    QPainter& painter = printer_.Painter();
    while (start < end) {
      const Look look = looks[start];
      const qreal left = x;
      QString run;
      // A tab ends the run because it is not drawn; the next run starts at the stop it reached.
      for (bool after_tab = false; start < end && looks[start] == look && !after_tab; ++start) {
        x = After(x, line[start], look);
        after_tab = line[start] == '\t';
        if (!after_tab) run += line[start];
      }
      painter.setFont(StyleOf(look).Fonts.Font());
      painter.setPen(StyleOf(look).Color);
      painter.drawText(QPointF(left, base_line), run);
    }
  }

  LinePrinter& printer_;
  const TabPositionList tabs_;
  std::vector<Style> styles_;  // by Look
};

}  // namespace

void PrintEquations(LinePrinter& printer, std::string_view text) {
  TextPrinter text_printer(printer);
  CommentTracker comments;
  for (const std::string& line : SplitLines(text)) {
    if (printer.Aborted()) return;
    const QString whole = ToQString(line);
    // The line is cut for printing but scanned whole, so a comment opened or closed beyond the cut
    // still affects the lines that follow.
    text_printer.PrintLine(whole.left(kLongestPrintedLine), comments.Scan(whole));
  }
}

// A selection is printed as plain text. It breaks only near the right edge, within two left margins of it,
// before a blank or an operator that opens a new term, and its continuations are not indented.
void PrintSelection(LinePrinter& printer, std::string_view text, qreal left_margin) {
  const FontSet fonts = CreatePrintFonts();
  const QFontMetricsF& metrics = fonts.Metrics();
  // With a width of 500 and a margin of 50, breaks are allowed from 400 on.
  const qreal break_from = printer.Width() - 2 * left_margin;
  QString row;
  qreal x = 0;
  const auto print_row = [&] {
    const qreal base_line = printer.AdvancePrintLine(metrics.lineSpacing()) + metrics.ascent();
    QPainter& painter = printer.Painter();
    painter.setFont(fonts.Font());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, base_line), row);
    row.clear();
    x = 0;
  };
  for (const QChar c : ToQString(text)) {
    if (printer.Aborted()) return;
    // Rows end at the carriage return, so a CR LF pair counts once.
    if (c == '\n') continue;
    if (c == '\r') {
      print_row();
      continue;
    }
    if (x >= break_from && kSelectionBreaks.contains(c)) {
      print_row();
      // A blank is dropped at the break, while an operator goes on to begin the new row.
      if (c == ' ') continue;
    }
    const QString printed = c == '\t' ? QString(5, ' ') : QString(c);
    row += printed;
    x += metrics.horizontalAdvance(printed);
  }
  // Prints a last line that has no line end.
  if (!row.isEmpty()) print_row();
}

}  // namespace zor
