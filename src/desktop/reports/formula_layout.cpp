/*
 * Turns a statement tree into nested FormulaBox values and draws them. Layout::Of recurses over
 * the tree and joins the children's boxes, mostly through Row, which sets parts side by side on
 * one base line. Each box is measured from its own origin, so a parent places a child with a
 * single offset, and Draw adds these offsets up on its way down. Exponents, subscripts and limits
 * go through a second Layout that uses the script fonts.
 */
#include "desktop/reports/formula_layout.h"

#include <QPainter>
#include <algorithm>

#include "desktop/toolkit/text.h"
#include "engine/core/function_catalogue.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// In units of the font's size.
constexpr qreal kScriptScale = 0.72;
constexpr qreal kBigScale = 1.6;
constexpr qreal kFractionGap = 0.12;
constexpr qreal kFractionOverhang = 0.12;
constexpr qreal kRuleWidth = 0.06;
constexpr qreal kRadicalGap = 0.12;
constexpr qreal kRadicalWidth = 0.55;
constexpr qreal kSuperscriptRise = 0.42;
constexpr qreal kThinSpace = 0.17;
constexpr qreal kMediumSpace = 0.24;
constexpr qreal kThickSpace = 0.3;

// The font must have its size set in pixels, since pixelSize() is -1 for a font sized in points
// and the result would then be 1 pixel. A 20 pixel font scaled by 0.72 becomes 14.
QFont Scaled(const QFont& font, qreal scale) {
  QFont scaled = font;
  scaled.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
  return scaled;
}

// For places where a bar, a radical or a raised position already groups the content. Just one pair
// is dropped, so ((a)) keeps the other, and a group with units keeps its brackets because the
// units apply to the whole of it.
const StatementNode& WithoutBrackets(const StatementNode& node) {
  return node.Kind == NodeKind::Group && node.Units.empty() ? node.Children[0] : node;
}

QString Capitalised(std::string_view name) {
  std::string text = ToLower(name);
  if (!text.empty()) text[0] = ToUpper(text[0]);
  return ToQString(text);
}

// Lays out at one size, normal or script. There is no third size: an exponent inside an exponent
// is made by another script Layout and comes out as large as the first.
class Layout {
 public:
  Layout(const FormulaFonts& fonts, bool script) : fonts_(fonts), script_(script) {}

  // Children are taken by position without a check, so a node must carry those its kind calls for.
  FormulaBox Of(const StatementNode& node) {
    switch (node.Kind) {
      case NodeKind::Text:
        return Plain(ToQString(node.Text));
      case NodeKind::Number:
        return WithUnits(Plain(ToQString(node.Text)), node.Units);
      case NodeKind::String:
        return Plain("'" + ToQString(node.Text) + "'");
      case NodeKind::Name:
        if (EqualsNoCase(node.Text, "PI")) return Plain(QStringLiteral("\u03C0"));
        return Typeset(TypesetText(Fonts()).AddName(node.Text));
      case NodeKind::Word:
        return Typeset(TypesetText(Fonts()).Add(ToQString(ToLower(node.Text)), FontKind::Bold));
      case NodeKind::Call:
        return Call(node);
      case NodeKind::NamedArgument:
        return Row({Typeset(TypesetText(Fonts()).AddName(node.Text)), Operator("="), Of(node.Children[0])});
      case NodeKind::Negate:
        return Row({Plain(QStringLiteral("\u2212")), Of(node.Children[0])});
      case NodeKind::Not:
        return Row({Plain(QStringLiteral("\u00AC")), Of(node.Children[0])});
      case NodeKind::Binary:
        return Binary(node);
      case NodeKind::Logical:
        return Row({Of(node.Children[0]), Space(kThickSpace),
                    Typeset(TypesetText(Fonts()).Add(ToQString(ToLower(node.Text)))), Space(kThickSpace),
                    Of(node.Children[1])});
      case NodeKind::Relation:
        return Row({Of(node.Children[0]), Operator(Relation(node.Text), kThickSpace), Of(node.Children[1])});
      case NodeKind::Group:
        return WithUnits(Fenced(Of(node.Children[0]), "(", ")"), node.Units);
      case NodeKind::Series:
        return Series(node);
      case NodeKind::Integral:
        return Integral(node);
      case NodeKind::Line: {
        std::vector<FormulaBox> parts;
        for (const StatementNode& child : node.Children) {
          if (!parts.empty()) parts.push_back(Space(kThickSpace));
          parts.push_back(Of(child));
        }
        return Row(std::move(parts));
      }
    }
    // Reached by a kind that has no case above; the empty box takes no room and draws nothing.
    return {};
  }

  FormulaBox Plain(const QString& text, FontKind kind = FontKind::Normal) {
    return Typeset(TypesetText(Fonts()).Add(text, kind));
  }

 private:
  const FontSet& Fonts() const { return script_ ? fonts_.Script : fonts_.Normal; }
  qreal Size() const { return Fonts().Size(); }
  // Taken from the normal font even in a script, so the rules of a formula are equally thick, and
  // never thinner than one unit.
  qreal RuleWidth() const { return std::max<qreal>(1, fonts_.Normal.Size() * kRuleWidth); }
  // Where the bar of a fraction lies, above the base line: the middle of a minus sign.
  qreal Axis() const { return Fonts().Metrics().xHeight() / 2; }

  static QString Relation(std::string_view op) {
    if (op == "<=") return QStringLiteral("\u2264");
    if (op == ">=") return QStringLiteral("\u2265");
    if (op == "<>") return QStringLiteral("\u2260");
    return ToQString(op);
  }

  // Height comes from the font and not from the letters, so every text of one size has the same
  // ascent and descent, and Fenced can tell a single line from something taller.
  FormulaBox Typeset(TypesetText text) {
    FormulaBox box;
    const QFontMetricsF& metrics = Fonts().Metrics();
    // Read before text is moved into the box below.
    box.Width = text.Width();
    box.Ascent = metrics.ascent() + Size() * 0.1;  // room for an accent or a raised script
    box.Descent = metrics.descent() + Size() * 0.15;
    box.Texts.push_back({{0, 0}, std::move(text)});
    return box;
  }

  // Has a width but nothing to draw; Row adds the width and keeps no child for it.
  FormulaBox Space(qreal ems) const {
    FormulaBox box;
    box.Width = Size() * ems;
    return box;
  }

  FormulaBox Operator(const QString& op, qreal space = kMediumSpace) {
    return Row({Space(space), Plain(op), Space(space)});
  }

  // Parts of widths 10, 3 and 8, the middle one a space, give a row 21 wide with children at 0 and
  // 13. Ascent and descent are the largest of the parts, as all share the base line.
  static FormulaBox Row(std::vector<FormulaBox> parts) {
    FormulaBox row;
    for (FormulaBox& part : parts) {
      row.Ascent = std::max(row.Ascent, part.Ascent);
      row.Descent = std::max(row.Descent, part.Descent);
      const qreal x = row.Width;
      row.Width += part.Width;
      // The part's sizes have been counted by now, so one without content can be dropped.
      if (!part.Texts.empty() || !part.Children.empty() || !part.Lines.empty() || !part.Glyphs.empty()) {
        row.Children.emplace_back(QPointF(x, 0), std::move(part));
      }
    }
    return row;
  }

  FormulaBox WithUnits(FormulaBox box, std::string_view units) {
    if (units.empty()) return box;
    return Row(
        {std::move(box), Space(kThinSpace), Typeset(TypesetText(Fonts()).Add("[").AddUnits(units).Add("]"))});
  }

  FormulaBox Binary(const StatementNode& node) {
    const StatementNode& left = node.Children[0];
    const StatementNode& right = node.Children[1];
    if (node.Text == "/") return Fraction(Of(WithoutBrackets(left)), Of(WithoutBrackets(right)));
    if (node.Text == "^") {
      FormulaBox base = Of(left);
      // Without brackets the exponent would seem to belong to the last operand alone. A base that
      // is already a Group brings its own.
      if (left.Kind == NodeKind::Binary || left.Kind == NodeKind::Negate)
        base = Fenced(std::move(base), "(", ")");
      // Being raised marks where the exponent begins and ends, so its outer brackets are not
      // needed.
      return Raised(std::move(base), Layout(fonts_, true).Of(WithoutBrackets(right)));
    }
    if (node.Text == "*") {
      // 2*x is set as 2 and x with a thin space between, while x*2, 2*3 and a number with units
      // get a raised dot to keep the factors apart.
      const bool juxtaposed =
          left.Kind == NodeKind::Number && left.Units.empty() && right.Kind == NodeKind::Name;
      return Row({Of(left), juxtaposed ? Space(kThinSpace) : Operator(QStringLiteral("\u00B7"), kThinSpace),
                  Of(right)});
    }
    return Row(
        {Of(left), Operator(node.Text == "-" ? QStringLiteral("\u2212") : ToQString(node.Text)), Of(right)});
  }

  // The bar lies on the axis, with a gap on either side. With an axis of 5, a gap of 2 and parts
  // of ascent 12 and descent 4, the numerator's base line is at -11 and the denominator's at 9, so
  // the box has ascent 23 and descent 13.
  FormulaBox Fraction(FormulaBox numerator, FormulaBox denominator) {
    FormulaBox box;
    const qreal overhang = Size() * kFractionOverhang;
    const qreal gap = Size() * kFractionGap;
    box.Width = std::max(numerator.Width, denominator.Width) + 2 * overhang;
    const qreal axis = Axis();
    const qreal numerator_base = -axis - gap - numerator.Descent;
    const qreal denominator_base = -axis + gap + denominator.Ascent;
    box.Ascent = -numerator_base + numerator.Ascent;
    box.Descent = denominator_base + denominator.Descent;
    box.Lines.emplace_back(0, -axis, box.Width, -axis);
    box.RuleWidth = RuleWidth();
    // Both offsets are worked out before the parts are moved from.
    const qreal numerator_x = (box.Width - numerator.Width) / 2;
    const qreal denominator_x = (box.Width - denominator.Width) / 2;
    box.Children.emplace_back(QPointF(numerator_x, numerator_base), std::move(numerator));
    box.Children.emplace_back(QPointF(denominator_x, denominator_base), std::move(denominator));
    // The space at each end keeps the bars of neighbouring fractions from running into one.
    return Row({Space(kThinSpace / 2), std::move(box), Space(kThinSpace / 2)});
  }

  // At size 20 the sign takes 11 and the gap 2.4, so content 30 wide gives a box of 43.4, with the
  // content starting at 12.2.
  FormulaBox Radical(FormulaBox content) {
    FormulaBox box;
    const qreal gap = Size() * kRadicalGap;
    const qreal sign = Size() * kRadicalWidth;
    box.Ascent = content.Ascent + gap + Size() * kRuleWidth;
    box.Descent = content.Descent;
    box.Width = sign + content.Width + gap;
    QPainterPath path;
    // The stroke starts on the axis, rises slightly, falls to the bottom of the content, climbs to
    // the top and runs on as the bar over it.
    path.moveTo(0, -Axis());
    path.lineTo(sign * 0.3, -Axis() - Size() * 0.1);
    path.lineTo(sign * 0.55, box.Descent);
    path.lineTo(sign, -box.Ascent);
    path.lineTo(box.Width, -box.Ascent);
    box.Strokes.push_back(path);
    box.RuleWidth = RuleWidth();
    box.Children.emplace_back(QPointF(sign + gap / 2, 0), std::move(content));
    return box;
  }

  FormulaBox Raised(FormulaBox base, FormulaBox exponent) {
    // Over a line of text the exponent stands at its usual height; over a taller base, at its top.
    const qreal line_ascent = Fonts().Metrics().ascent() + Size() * 0.1;
    // The extra 1 absorbs small differences in measurement. At size 20 a base of ascent 40 with an
    // exponent of ascent 15 gives a rise of 31, so the exponent reaches 6 above the base.
    const qreal rise = base.Ascent <= line_ascent + 1
                           ? Size() * kSuperscriptRise
                           : std::max(Size() * kSuperscriptRise, base.Ascent - exponent.Ascent * 0.6);
    FormulaBox box;
    box.Width = base.Width + exponent.Width + Size() * 0.05;
    box.Ascent = std::max(base.Ascent, rise + exponent.Ascent);
    box.Descent = std::max(base.Descent, exponent.Descent - rise);
    const qreal exponent_x = base.Width + Size() * 0.05;
    box.Children.emplace_back(QPointF(0, 0), std::move(base));
    box.Children.emplace_back(QPointF(exponent_x, -rise), std::move(exponent));
    return box;
  }

  // Text brackets while the content is no taller than a line; drawn ones that reach over it when it is.
  FormulaBox Fenced(FormulaBox content, const QString& open, const QString& close) {
    const QFontMetricsF& metrics = Fonts().Metrics();
    // These limits are slightly wider than the room Typeset adds, so a plain line of text of this
    // size always gets text brackets.
    if (content.Ascent <= metrics.ascent() + Size() * 0.15 &&
        content.Descent <= metrics.descent() + Size() * 0.2) {
      return Row({Plain(open), std::move(content), Plain(close)});
    }
    const qreal width = Size() * 0.35;
    const qreal top = -content.Ascent;
    const qreal bottom = content.Descent;
    FormulaBox box;
    box.Ascent = content.Ascent;
    box.Descent = content.Descent;
    box.Width = content.Width + 2 * width;
    // The two sides mirror each other: inner is where a curve starts and ends, next to the
    // content, and outer is what it bends towards.
    for (const bool left : {true, false}) {
      const qreal outer = left ? width * 0.3 : box.Width - width * 0.3;
      const qreal inner = left ? width * 0.85 : box.Width - width * 0.85;
      QPainterPath path;
      // Just the opening sign decides the drawn shape; anything but a bar becomes a round bracket.
      if (open == "|") {
        path.moveTo((outer + inner) / 2, top);
        path.lineTo((outer + inner) / 2, bottom);
      } else {
        path.moveTo(inner, top);
        path.cubicTo(outer, top + (bottom - top) * 0.25, outer, bottom - (bottom - top) * 0.25, inner,
                     bottom);
      }
      box.Strokes.push_back(path);
    }
    box.RuleWidth = RuleWidth();
    box.Children.emplace_back(QPointF(width, 0), std::move(content));
    return box;
  }

  // Starts at argument first, so that a caller can show the earlier ones elsewhere. With no
  // arguments left the row is empty and the result is a pair of text brackets.
  FormulaBox Arguments(const StatementNode& call, size_t first = 0) {
    std::vector<FormulaBox> parts;
    for (size_t i = first; i < call.Children.size(); ++i) {
      if (i > first) {
        // OutputsFrom is the position of the first output: with 2, the arguments a, b and c are
        // shown as (a, b : c).
        parts.push_back(Plain(static_cast<int>(i) == call.OutputsFrom ? " : " : ", "));
      }
      parts.push_back(Of(call.Children[i]));
    }
    return Fenced(Row(std::move(parts)), "(", ")");
  }

  FormulaBox Named(const QString& name, const StatementNode& call, size_t first = 0) {
    return Row({Plain(name), Space(kThinSpace / 2), Arguments(call, first)});
  }

  // Picks the notation from the catalogue's TypesetKind. A call whose argument count does not suit
  // its notation falls out of the switch and is shown as name and arguments, so nothing typed is
  // lost.
  FormulaBox Call(const StatementNode& node) {
    const std::string upper = ToUpper(node.Text);
    // Tested by name before Function is looked at, so a square root needs no catalogue entry to
    // get its radical.
    if (upper == "SQRT" && node.Children.size() == 1) return Radical(Of(WithoutBrackets(node.Children[0])));
    if (!node.Function) return Named(ToQString(node.Text), node);
    switch (node.Function->TypesetKind) {
      case Typeset::AbsoluteValue:
        if (node.Children.size() != 1) break;
        return Fenced(Of(WithoutBrackets(node.Children[0])), "|", "|");
      case Typeset::LatexCommand:
        if (upper == "GAMMA_") return Named(QStringLiteral("\u0393"), node);
        return Named(ToQString(ToLower(upper)), node);
      case Typeset::Boxed:
        return Named(Capitalised(node.Text), node);
      case Typeset::Bessel:
        if (node.Children.size() == 2) {
          // The first argument is the order and becomes the subscript; the second is left for the
          // brackets.
          return Row(
              {Subscripted(Plain(QString(BesselLetter(upper))), Layout(fonts_, true).Of(node.Children[0])),
               Arguments(node, 1)});
        }
        break;
      case Typeset::UnlistedBessel:
        // Here the order is the last character of the name itself, so all the arguments stay in
        // the brackets.
        return Row({Subscripted(Plain(QString(BesselLetter(upper))),
                                Layout(fonts_, true).Plain(QString(QChar(upper.back())))),
                    Arguments(node)});
      default:
        break;
    }
    return Named(ToQString(node.Text), node);
  }

  static char BesselLetter(std::string_view name) {
    // The letter follows the first six characters and an optional underscore: BESSEL_K1 and
    // BESSELK1 both give K. A name that ends too soon gives J.
    const size_t at = name.size() > 6 && name[6] == '_' ? 7 : 6;
    return at < name.size() ? ToUpper(name[at]) : 'J';
  }

  FormulaBox Subscripted(FormulaBox base, FormulaBox subscript) {
    // Positive y points down, so the drop lowers the subscript; it adds to the descent and takes
    // from the ascent.
    const qreal drop = Size() * 0.25;
    FormulaBox box;
    box.Width = base.Width + subscript.Width;
    box.Ascent = std::max(base.Ascent, subscript.Ascent - drop);
    box.Descent = std::max(base.Descent, subscript.Descent + drop);
    const qreal x = base.Width;
    box.Children.emplace_back(QPointF(0, 0), std::move(base));
    box.Children.emplace_back(QPointF(x, drop), std::move(subscript));
    return box;
  }

  // A big sign with its limits below and above it.
  FormulaBox BigOperator(const QString& sign, FormulaBox lower, FormulaBox upper) {
    const QFont big = Scaled(fonts_.Big, script_ ? kScriptScale : 1);
    const QFontMetricsF metrics(big);
    // The ink of the sign and not its line height, as a big sign would otherwise stand far from
    // its limits.
    const QRectF ink = metrics.tightBoundingRect(sign);
    const qreal gap = Size() * 0.1;
    FormulaBox box;
    box.Width = std::max({ink.width(), lower.Width, upper.Width}) + Size() * 0.1;
    // The sign is centred on the axis.
    const qreal baseline = -Axis() - (ink.top() + ink.bottom()) / 2;
    // With ink from -24 to 6 and an axis of 5 the baseline is 4, so the sign reaches from -20 to
    // 10, evenly about -5.
    const qreal top = baseline + ink.top();
    const qreal bottom = baseline + ink.bottom();
    // Subtracting ink.left() takes out the blank the font leaves before the sign, so it is the
    // visible shape that is centred.
    box.Glyphs.push_back({QPointF((box.Width - ink.width()) / 2 - ink.left(), baseline), sign, big});
    box.Ascent = -top + gap + upper.Height();
    box.Descent = bottom + gap + lower.Height();
    box.Children.emplace_back(QPointF((box.Width - upper.Width) / 2, top - gap - upper.Descent),
                              std::move(upper));
    box.Children.emplace_back(QPointF((box.Width - lower.Width) / 2, bottom + gap + lower.Ascent),
                              std::move(lower));
    return box;
  }

  // Children are the body, the index, the lower limit and the upper limit, in that order. Any name
  // other than SUM gets the product sign.
  FormulaBox Series(const StatementNode& node) {
    Layout limits(fonts_, true);
    FormulaBox lower =
        limits.Row({limits.Of(node.Children[1]), limits.Plain("="), limits.Of(node.Children[2])});
    const QString sign = EqualsNoCase(node.Text, "SUM") ? QStringLiteral("\u2211") : QStringLiteral("\u220F");
    return Row({BigOperator(sign, std::move(lower), limits.Of(node.Children[3])), Space(kThinSpace),
                Of(node.Children[0])});
  }

  // Children are the integrand and the variable, then the two limits when there are at least four.
  // Without them empty boxes take their place and the sign stands alone.
  FormulaBox Integral(const StatementNode& node) {
    Layout limits(fonts_, true);
    const bool bounded = node.Children.size() >= 4;
    FormulaBox sign =
        BigOperator(QStringLiteral("\u222B"), bounded ? limits.Of(node.Children[2]) : FormulaBox(),
                    bounded ? limits.Of(node.Children[3]) : FormulaBox());
    return Row({std::move(sign), Space(kThinSpace), Of(node.Children[0]), Space(kThinSpace), Plain("d"),
                Of(node.Children[1])});
  }

  // A reference, so the fonts must outlive the Layout. The boxes it makes hold no pointer to it.
  const FormulaFonts& fonts_;
  bool script_;
};

}  // namespace

FormulaFonts::FormulaFonts(const QFont& font)
    : Normal(font), Script(Scaled(font, kScriptScale)), Big(Scaled(font, kBigScale)) {}

// The origin is the left end of the base line, not the top left corner. The painter's font is left
// changed when the box has glyphs.
void FormulaBox::Draw(QPainter& painter, QPointF origin) const {
  for (const Text& text : Texts) text.Content.Draw(painter, origin + text.Origin);
  for (const Glyph& glyph : Glyphs) {
    painter.setFont(glyph.Font);
    painter.drawText(origin + glyph.Origin, glyph.Content);
  }
  if (!Lines.empty() || !Strokes.empty()) {
    // Saved so that this box's pen width and brush do not reach its children or the caller.
    painter.save();
    painter.setPen(QPen(painter.pen().color(), RuleWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QLineF& line : Lines) painter.drawLine(line.translated(origin));
    // Otherwise a brush set by the caller would fill the area spanned by the open curves.
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath& path : Strokes) painter.drawPath(path.translated(origin));
    painter.restore();
  }
  for (const auto& [offset, child] : Children) child.Draw(painter, origin + offset);
}

FormulaBox LayOutStatement(const StatementNode& tree, const FormulaFonts& fonts) {
  return Layout(fonts, false).Of(tree);
}

FormulaBox LayOutText(const QString& text, const FormulaFonts& fonts, FontKind kind) {
  return Layout(fonts, false).Plain(text, kind);
}

}  // namespace zor
