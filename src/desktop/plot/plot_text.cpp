/*
 * Turns a text item into positioned runs of text and accent marks, and measures or draws the
 * result. FormattedText reads the codes once, in its constructor, and lays everything out
 * unrotated from (0, 0); Draw then only replays the stored runs and marks. Measuring and drawing
 * build the same layout and pass it through the same rotation, so a measured rectangle fits what
 * is drawn at that scale. DrawPlotTextItem adds what surrounds the text: the white background
 * beneath it, then the legend sample and the box after it.
 */
#include "desktop/plot/plot_text.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

#include "desktop/plot/plot_style.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/text.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/plot/axis_scale.h"

namespace zor {
namespace {

// Says that no mark start is set; x positions begin at 0 and grow, so it can't be mistaken for
// one.
constexpr int kNoMark = -999;
constexpr char kMarkCode = '\x01';
constexpr int kLargestFaceCode = 7;
constexpr int kLargestColorCode = 19;

// Size 12 gives 10 and size 20 gives 15. The two functions differ at 15, where a subscript gets 13
// and a superscript 45 / 4 = 11.
int SubscriptSize(int size) { return size <= 15 ? size - 2 : 3 * size / 4; }
int SuperscriptSize(int size) { return size < 15 ? size - 2 : 3 * size / 4; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One item laid out horizontally from (0, 0): runs of text in one font, and the marks over them.
class FormattedText {
 public:
  FormattedText(const PlotCanvas& canvas, const PlotTextRec& item, const std::string& text);

  QSizeF Size() const { return {width_, height_}; }
  void Draw(QPainter& painter) const;

 private:
  enum class Script { None, Underscore, Down, Up };
  enum class MarkKind { Bar, Hat, Dot };

  struct Run {
    QString Text;
    QFont Font;
    QColor Color;
    QPointF At;  // top left
  };
  struct Mark {
    MarkKind Kind;
    qreal From;
    qreal To;
    qreal Top;
    qreal Size;
  };

  QFont CurrentFont() const;
  void Flush();
  void Put(char c);
  void StartScript(Script script);
  void EndScript();
  void RestoreBase();
  void NewLine();
  void AddMark(MarkKind kind);
  // The code after a backslash at `at`; returns the index of its last character.
  size_t Code(size_t at);
  // A character that may end an underscore subscript before it is drawn.
  void Character(size_t at);

  const PlotCanvas& canvas_;
  const PlotTextRec& item_;
  // Read only while the constructor runs. Callers pass a temporary string, so Draw must work from
  // runs_ and marks_ alone.
  const std::string& text_;

  std::vector<Run> runs_;
  std::vector<Mark> marks_;
  // Characters that share one font, colour and height, held back until something changes and Flush
  // makes a run of them.
  std::string pending_;
  qreal pending_x_ = 0;

  int face_;
  int size_;
  int color_;
  bool symbol_ = false;
  // XORed with the item's own style bits (1 bold, 2 italic, 4 underline), so a bold code inside an
  // item that is already bold switches bold off.
  int toggles_ = 0;  // style bits switched by codes
  Script script_ = Script::None;
  size_t script_start_ = 0;
  qreal script_offset_ = 0;
  qreal x_ = 0;
  qreal line_top_ = 0;
  qreal mark_ = kNoMark;
  // Height of the item's base font. Lines are spaced by it even where a size code makes the
  // letters larger.
  qreal line_height_;
  qreal width_ = 0;
  qreal height_;
};

FormattedText::FormattedText(const PlotCanvas& canvas, const PlotTextRec& item, const std::string& text)
    : canvas_(canvas),
      item_(item),
      text_(text),
      face_(item.FontIndex),
      size_(item.FontSize),
      color_(item.ColorIndex),
      symbol_(IsSymbolFont(item.FontIndex, item.FontStyle)) {
  // Measured before any code is read, while the state is still the item's own font.
  line_height_ = QFontMetricsF(CurrentFont()).height();
  height_ = line_height_;
  const bool coded = text.find_first_of("_\\") != std::string::npos;
  // A literal item, a text without codes, or any text while Greek symbols are switched off becomes
  // a single run, with backslashes and underscores shown as typed.
  if (item.Literal || !coded || !g_settings.Options.ShowGreekSymbols) {
    pending_ = text;
    Flush();
  } else {
    for (size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '\\') {
        // Code returns the index of the last character it used, and the loop's increment steps
        // past it.
        at = Code(at + 1);
      } else {
        Character(at);
      }
    }
    Flush();
  }
  // NewLine has recorded the earlier lines; x_ still holds the end of the last one.
  width_ = std::max(width_, x_);
}

QFont FormattedText::CurrentFont() const {
  int size = size_;
  if (script_ == Script::Up) {
    size = SuperscriptSize(size_);
  } else if (script_ != Script::None) {
    size = SubscriptSize(size_);
  }
  // Symbol letters take a fixed style, so bold, italic and underline codes have no effect on them.
  const int style = symbol_ ? kSymbolStyle : (item_.FontStyle & 7) ^ toggles_;
  return PlotFont(symbol_ ? kSymbolFontIndex : face_, std::max(size, 1), style, canvas_.DrawScale);
}

// Makes a run of the pending characters with the state as it is now, and moves x_ to its end. It
// must therefore come before any change of face, size, colour, script or line; otherwise the
// characters already read would take the new state.
void FormattedText::Flush() {
  if (pending_.empty()) return;
  const QString text = symbol_ ? SymbolToUnicode(pending_) : ToQString(pending_);
  const QFont font = CurrentFont();
  runs_.push_back({text, font, canvas_.IndexColor(color_), QPointF(pending_x_, line_top_ + script_offset_)});
  x_ = pending_x_ + QFontMetricsF(font).horizontalAdvance(text);
  pending_.clear();
}

void FormattedText::Put(char c) {
  if (pending_.empty()) pending_x_ = x_;
  pending_ += c;
}

// Scripts replace one another and don't nest: a superscript code inside a subscript goes straight
// to the raised position. With a line height of 16 the text moves up by 3.2 or down by 6.
void FormattedText::StartScript(Script script) {
  Flush();
  // An italic letter leans over its script.
  if ((toggles_ ^ item_.FontStyle) & 2) x_ += canvas_.Scaled(2);
  script_ = script;
  script_start_ = 0;
  script_offset_ = script == Script::Up ? -3 * line_height_ / 15 : 3 * line_height_ / 8;
}

void FormattedText::EndScript() {
  Flush();
  script_ = Script::None;
  script_offset_ = 0;
}

// Goes back to the item's face, size and colour but leaves toggles_ alone, so bold, italic and
// underline last until their own code comes again.
void FormattedText::RestoreBase() {
  Flush();
  face_ = item_.FontIndex;
  size_ = item_.FontSize;
  color_ = item_.ColorIndex;
  symbol_ = IsSymbolFont(item_.FontIndex, item_.FontStyle);
}

// A script, face or colour in force is kept on the new line, since only the position changes.
void FormattedText::NewLine() {
  Flush();
  width_ = std::max(width_, x_);
  x_ = 0;
  line_top_ += line_height_;
  height_ += line_height_;
}

void FormattedText::AddMark(MarkKind kind) {
  // Puts the letters before the code into a run, so that x_ is the right end of the mark.
  Flush();
  const qreal from = mark_ == kNoMark ? 0 : mark_;
  const bool capital = !text_.empty() && text_.front() >= 'A' && text_.front() <= 'Z';
  const qreal top = line_top_ + (kind == MarkKind::Bar && !capital ? canvas_.Scaled(1) : 0);
  marks_.push_back({kind, from, x_, top, item_.FontSize * canvas_.DrawScale});
  mark_ = kNoMark;
}

size_t FormattedText::Code(size_t at) {
  // Ends the script, or restores the item's font if there is none, and then draws the character
  // itself. Returns the last index used, which may be one before `place` when the backslash there
  // has to be read again as the start of a code.
  const auto unknown = [&](size_t place) {
    if (script_ != Script::None) {
      EndScript();
    } else {
      RestoreBase();
    }
    // A lone backslash that ends a script may be followed at once by the next code, as in "\bx_1\\b"; two
    // backslashes before anything else still draw one.
    const bool code_follows =
        place + 1 < text_.size() && text_[place] == '\\' &&
        (std::string_view("dunmbi-s_^.f").find(text_[place + 1]) != std::string_view::npos ||
         text_[place + 1] == kMarkCode);
    if (code_follows) return place - 1;
    if (place < text_.size()) Put(text_[place]);
    return place;
  };
  if (at >= text_.size()) return unknown(at);
  const bool in_script = script_ != Script::None;
  switch (text_[at]) {
    case 'd':
      StartScript(Script::Down);
      return at;
    case 'u':
      StartScript(Script::Up);
      return at;
    case 'n':
      EndScript();
      RestoreBase();
      return at;
    case 'm':
      NewLine();
      return at;
    case 'b':
      // Within a script this ends the script and draws a plain "b" on the line, unlike the italic
      // and underline codes, which work inside scripts.
      if (in_script) return unknown(at);
      Flush();
      toggles_ ^= 1;
      return at;
    case 'i':
      Flush();
      toggles_ ^= 2;
      return at;
    case '-':
      Flush();
      toggles_ ^= 4;
      return at;
    case 's':
      Flush();
      symbol_ = true;
      return at;
    case kMarkCode:
      Flush();
      mark_ = x_;
      return at;
    case '_':
    case '^':
    case '.': {
      AddMark(text_[at] == '_' ? MarkKind::Bar : text_[at] == '^' ? MarkKind::Hat : MarkKind::Dot);
      if (at + 1 >= text_.size()) return at;
      const char next = text_[at + 1];
      // After a mark, an "f", "s" or "n" is read as a code even without its own backslash.
      // Anything else goes through `unknown`, which also takes the letters back to the item's
      // font.
      return next == 'f' || next == 's' || next == 'n' ? Code(at + 1) : unknown(at + 1);
    }
    // `rest` begins after the "f". For size 14 it starts with "s14", and at + 3 is the index of
    // the "4". Faces above 7, colours above 19 and incomplete digits are not codes: the "f" is
    // drawn and what follows is read as text.
    case 'f': {
      const std::string_view rest = std::string_view(text_).substr(at + 1);
      if (rest.size() >= 2 && rest[0] == 'n' && IsDigit(rest[1]) && rest[1] - '0' <= kLargestFaceCode) {
        Flush();
        face_ = rest[1] - '0';
        symbol_ = false;
        return at + 2;
      }
      if (rest.size() >= 3 && (rest[0] == 's' || rest[0] == 'c') && IsDigit(rest[1]) && IsDigit(rest[2])) {
        const int value = (rest[1] - '0') * 10 + (rest[2] - '0');
        if (rest[0] == 'c' && value > kLargestColorCode) return unknown(at);
        Flush();
        if (rest[0] == 's') {
          size_ = std::max(value, 1);
        } else {
          color_ = value;
        }
        return at + 3;
      }
      return unknown(at);
    }
    default:
      return unknown(at);
  }
}

void FormattedText::Character(size_t at) {
  const char c = text_[at];
  if (script_ == Script::Underscore) {
    const std::string_view since = std::string_view(text_).substr(script_start_, at - script_start_);
    if (c == '_') {
      // A second underscore separates indices: "x_1_2" shows the subscript 1,2 when the list
      // separator is a comma.
      Put(g_separators.ListSeparator);
      return;
    }
    // In "f(x_1)" the bracket closes one opened before the subscript, so it ends the script and is
    // drawn on the line. In "x_f(1)" the "(" lies inside the script, so the ")" stays in it.
    if (c == ' ' || c == '=' || (c == ')' && since.find('(') == std::string_view::npos)) EndScript();
  } else if (c == '_') {
    StartScript(Script::Underscore);
    script_start_ = at + 1;
    return;
  }
  Put(c);
}

void FormattedText::Draw(QPainter& painter) const {
  for (const Run& run : runs_) {
    painter.setFont(run.Font);
    painter.setPen(run.Color);
    DrawPlainText(painter, run.At, run.Text);
  }
  // Marks take the item's colour, whatever colour codes the letters below them have.
  const QColor color = canvas_.IndexColor(item_.ColorIndex);
  for (const Mark& mark : marks_) {
    painter.setPen(QPen(color, std::max(1, canvas_.Scaled(1))));
    const qreal middle = (mark.From + mark.To) / 2;
    switch (mark.Kind) {
      case MarkKind::Bar:
        painter.drawLine(QPointF(mark.From, mark.Top), QPointF(mark.To, mark.Top));
        break;
      case MarkKind::Hat: {
        const qreal rise = line_height_ / 6;
        const qreal y = mark.Top + canvas_.Scaled(1) + rise;
        painter.drawPolyline(QPolygonF({{mark.From, y}, {middle, y - rise}, {mark.To, y}}));
        break;
      }
      case MarkKind::Dot: {
        const qreal radius = std::max(1, RoundPixel(mark.Size / 12));
        painter.setBrush(color);
        painter.drawEllipse(QPointF(middle, mark.Top + radius), radius, radius);
        painter.setBrush(Qt::NoBrush);
        break;
      }
    }
  }
}

qreal DegreesOf(const PlotTextRec& item) {
  switch (item.Orientation) {
    case TextOrientation::Vertical:
      return 90;
    case TextOrientation::AtAngle:
      return item.Angle;
    default:
      return 0;
  }
}

// The rotated layout's transform that puts its bounding box's top left at the origin.
QTransform LayoutTransform(const QSizeF& size, qreal degrees) {
  // Qt turns clockwise for positive angles, so the sign is reversed to make positive item angles
  // turn counterclockwise. A layout of 100 by 20 at 90 degrees covers y from -100 to 0; the
  // translation by 100 brings it back to the origin as 20 by 100.
  QTransform rotation;
  rotation.rotate(-degrees);
  const QRectF box = rotation.mapRect(QRectF(QPointF(), size));
  return rotation * QTransform::fromTranslate(-box.left(), -box.top());
}

SmallRectRec Placed(const SmallRectRec& bounds, const QSizeF& size, qreal degrees) {
  const QRectF box = LayoutTransform(size, degrees).mapRect(QRectF(QPointF(), size));
  return {bounds.Left, bounds.Top, bounds.Left + qCeil(box.width()) + 1,
          bounds.Top + qCeil(box.height()) + 1};
}

// An item bound to a variable but without automatic update shows its stored text, unless that is
// the placeholder "~". Negative numbers, which stand for integrals, are not looked up here.
bool ShowsValue(const PlotTextRec& item) {
  return item.VariableNo >= 1 && item.VariableNo <= MainModule().VariableCount() &&
         (item.AutoUpdate || item.Text == "~");
}

}  // namespace

void DrawPlainText(QPainter& painter, QPointF at, const QString& text) {
  // drawText places the baseline, so the ascent is added to turn a top left corner into one.
  painter.drawText(at + QPointF(0, painter.fontMetrics().ascent()), text);
}

std::string ShownText(const PlotTextRec& item) {
  if (!ShowsValue(item)) return item.Text;
  const VariableRec& variable = MainModule().Variables[item.VariableNo];
  std::string text = item.ShowName ? variable.Name + "=" : "";
  text += FormatNumber(variable.Format, variable.Value);
  // A variable without units still gets a blank at the end.
  if (item.ShowUnits) text += variable.Units.empty() ? " " : " [" + variable.Units + "]";
  return text;
}

SmallRectRec MeasurePlotText(const PlotCanvas& canvas, const PlotTextRec& item, SmallRectRec bounds) {
  const FormattedText layout(canvas, item, ShownText(item));
  return Placed(bounds, layout.Size(), DegreesOf(item));
}

void MeasurePlotTexts(MPRRec& plot) {
  // Font metrics need a painter on some device; nothing is drawn on this image.
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter painter(&probe);
  const PlotCanvas canvas{painter};
  for (PlotTextRec& item : plot.Texts) {
    const bool unmeasured =
        item.Bounds.Right == kUnmeasuredPlotText || item.Bounds.Bottom == kUnmeasuredPlotText;
    if (!unmeasured && !ShowsValue(item)) continue;
    SmallRectRec& bounds = item.Bounds;
    // Left and top are corrected first, because right and bottom are computed from them.
    if (bounds.Left < 0) bounds.Left = 0;
    if (bounds.Top < kPlotTabHeight) bounds.Top = kPlotTabHeight;
    bounds = MeasurePlotText(canvas, item, bounds);
  }
}

SmallRectRec DrawPlotTextItem(const PlotCanvas& canvas, const MPRRec& plot, const PlotTextRec& item,
                              SmallRectRec bounds) {
  QPainter& painter = canvas.Painter;
  const FormattedText layout(canvas, item, ShownText(item));
  const qreal degrees = DegreesOf(item);
  // Only left and top of the given bounds count; the size comes from the layout at this canvas's
  // scale.
  bounds = Placed(bounds, layout.Size(), degrees);
  const QRect rect(QPoint(bounds.Left, bounds.Top), QPoint(bounds.Right, bounds.Bottom));
  const qreal text_scale = canvas.OnWindow() ? 1 : std::nearbyint(canvas.DrawScale);
  const auto ts = [&](qreal pixels) { return RoundPixel(pixels * text_scale); };

  const PlotRec* legend = nullptr;
  // A negative LegendLine is a link to a curve's point, not a legend, and gets no sample.
  if (item.LegendLine >= 1 && item.Orientation == TextOrientation::Horizontal) {
    for (const PlotRec& curve : plot.Curves) {
      if (curve.LineNo == item.LegendLine) legend = &curve;
    }
  }
  const int sample = legend ? ts(kLegendSampleWidth) : 0;
  // The sample lies to the left of the text, so the background is widened by it. Text at an angle
  // gets no background, as the fill would cover its whole upright bounding box.
  if (item.Opaque && item.Orientation != TextOrientation::AtAngle)
    painter.fillRect(rect.adjusted(-2 - sample, -1, 2, 1), Qt::white);

  // The rotation is confined to the text; the sample and the box below are drawn upright in the
  // canvas's own coordinates.
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setTransform(
      LayoutTransform(layout.Size(), degrees) * QTransform::fromTranslate(rect.left(), rect.top()), true);
  layout.Draw(painter);
  painter.restore();

  if (legend) {
    const int middle = (rect.top() + rect.bottom()) / 2 - 1;
    const DashPattern dashes = SetPlotLineStyle(canvas, legend->LineStyle, legend->ColorIndex);
    const QPoint from(rect.left() - sample, middle);
    const QPoint to(rect.left() - ts(2), middle);
    const bool dashed =
        legend->LineStyle == kDottedThin || (legend->LineStyle >= 4 && legend->LineStyle <= 8);
    if (legend->LineStyle == kSolidThin || legend->LineStyle == kSolidThick) {
      painter.drawLine(from, to);
    } else if (dashed) {
      DashedLine(dashes, text_scale).Draw(painter, from, to);
    }
    // On a dashed sample the symbol stands near the left end, on others in the middle.
    const int symbol_x = dashed ? rect.left() - sample + ts(2) : rect.left() - sample / 2;
    const QRect bar(QPoint(rect.left() - sample, rect.top() + ts(2)),
                    QPoint(rect.left() - ts(3), rect.bottom() - ts(4)));
    DrawPlotSymbol(canvas, {symbol_x, middle}, legend->SymbolKind, legend->ColorIndex, legend->SymbolSize, -1,
                   bar, middle);
  }

  if (item.Boxed) {
    const int step = RoundPixel(canvas.DrawScale);
    // At scale 1 the frame stands 3 pixels out at the sides, 2 above and 1 below, with the legend
    // sample inside it.
    const QRect box = rect.adjusted(-sample - 3 * step, -2 * step, 3 * step, 2 * step - step);
    painter.setPen(QPen(canvas.IndexColor(item.ColorIndex), std::max(1, RoundPixel(0.5 * canvas.DrawScale))));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
  }
  return {rect.left() - sample, rect.top(), rect.right(), rect.bottom()};
}

}  // namespace zor
