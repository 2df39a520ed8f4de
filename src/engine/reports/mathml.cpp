/*
 * Turns a statement tree into MathML by recursion: Writer::Of picks the form for a node's kind and
 * calls itself for the children, and each call returns finished markup for its caller to wrap. The
 * free functions at the top make the leaves, splitting names and units into pieces that are set on
 * the line, lowered or raised. Nothing is kept between calls, so a fresh Writer serves each tree.
 * MathMLOf puts the single <math> root around the result.
 */
#include "engine/reports/mathml.h"

#include <fmt/format.h>

#include "engine/core/function_catalogue.h"
#include "engine/equations/display_name.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/reports/greek_letters.h"

namespace zor {
namespace {

// Works on one byte at a time, as the engine's text has one byte to a character; those from 0x80
// up become hexadecimal references. Quotation marks are not replaced, so the result suits element
// content but not attribute values.
std::string Escaped(std::string_view text) {
  std::string xml;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '<') {
      xml += "&lt;";
    } else if (c == '>') {
      xml += "&gt;";
    } else if (c == '&') {
      xml += "&amp;";
    } else if (code >= 0x80) {
      xml += fmt::format("&#x{:X};", static_cast<uint32_t>(ToCodePoint(c)));
    } else {
      xml += c;
    }
  }
  return xml;
}

// The content is inserted as it is and must already be markup or escaped text.
std::string Element(std::string_view tag, std::string_view content) {
  return fmt::format("<{0}>{1}</{0}>", tag, content);
}

std::string Row(std::string_view content) { return Element("mrow", content); }
std::string Operator(std::string_view op) { return Element("mo", Escaped(op)); }

// Drops one pair of brackets where the layout already groups, as in a fraction or under a root.
// Brackets that carry units stay, because the units belong to the whole bracket. The result refers
// into `node` and lives no longer than it does.
const StatementNode& WithoutBrackets(const StatementNode& node) {
  return node.Kind == NodeKind::Group && node.Units.empty() ? node.Children[0] : node;
}

// Letters of the Symbol font become the Unicode characters they stand for; one without an entry is
// written as ordinary text.
std::string Symbols(std::string_view text) {
  std::string xml;
  for (const char c : text) {
    const SymbolLetter* letter = FindSymbolLetter(c);
    xml +=
        letter ? fmt::format("&#x{:X};", static_cast<uint32_t>(letter->Unicode)) : Escaped(std::string(1, c));
  }
  return xml;
}

std::string Accented(Accent mark, std::string identifier) {
  const char* accent = nullptr;
  switch (mark) {
    case Accent::Dot:
      accent = "&#x2D9;";
      break;
    case Accent::DoubleDot:
      accent = "&#xA8;";
      break;
    case Accent::Bar:
      accent = "&#xAF;";
      break;
    case Accent::Tilde:
      accent = "~";
      break;
    case Accent::Hat:
      accent = "^";
      break;
    default:
      // Without one of these accents the identifier comes back unchanged, with no <mover> around
      // it.
      return identifier;
  }
  return fmt::format("<mover accent=\"true\">{}<mo>{}</mo></mover>", identifier, accent);
}

std::string Identifier(const TextPiece& piece) {
  const std::string text = piece.Symbol ? Symbols(piece.Text) : Escaped(piece.Text);
  // MathML sets a one-letter <mi> in italics by default. Plain names of several letters ask for
  // upright type explicitly, and Greek pieces keep the default. The length is that of the raw
  // text, not of its escaped form.
  return Accented(piece.Mark, piece.Text.size() > 1 && !piece.Symbol
                                  ? "<mi mathvariant=\"normal\">" + text + "</mi>"
                                  : Element("mi", text));
}

std::string NameOf(std::string_view name) {
  std::string base;
  std::string subscript;
  std::string superscript;
  // The piece is copied, not referenced, because a star may be cut out of it below.
  for (TextPiece piece : NamePieces(name)) {
    const size_t star = piece.Text.find('*');
    // A star on the base line is moved up: the piece "h*" leaves "h" in the base and puts "*" in
    // the superscript. A piece that was only a star then has nothing left to write.
    if (piece.Level == TextLevel::Base && !piece.Symbol && star != piece.Text.npos) {
      superscript += Operator("*");
      piece.Text.erase(star, 1);
      if (piece.Text.empty()) continue;
    }
    std::string& part = piece.Level == TextLevel::Base        ? base
                        : piece.Level == TextLevel::Subscript ? subscript
                                                              : superscript;
    part += piece.Text == "*" && piece.Level == TextLevel::Superscript ? Operator("*") : Identifier(piece);
  }
  // <msub>, <msup> and <msubsup> take a fixed number of children, so a base of several pieces has
  // to be wrapped in one row. With both scripts present, <msubsup> sets them above each other
  // instead of side by side.
  base = Row(base);
  if (!subscript.empty() && !superscript.empty()) {
    return fmt::format("<msubsup>{}{}{}</msubsup>", base, Row(subscript), Row(superscript));
  }
  if (!subscript.empty()) return fmt::format("<msub>{}{}</msub>", base, Row(subscript));
  if (!superscript.empty()) return fmt::format("<msup>{}{}</msup>", base, Row(superscript));
  return base;
}

std::string UnitsOf(std::string_view units) {
  std::string xml;
  for (const TextPiece& piece : UnitsPieces(units)) {
    const std::string text = Element("mtext", piece.Symbol ? Symbols(piece.Text) : Escaped(piece.Text));
    if (piece.Level == TextLevel::Base) {
      xml += text;
    } else {
      const std::string_view tag = piece.Level == TextLevel::Superscript ? "msup" : "msub";
      // The script hangs on an empty <mtext/>, as the piece before it has already been written:
      // "m" followed by a raised "2" gives <mtext>m</mtext><msup><mtext/><mtext>2</mtext></msup>.
      xml += fmt::format("<{0}><mtext/>{1}</{0}>", tag, text);
    }
  }
  // Returns several elements side by side, starting with a no-break space; a caller that needs a
  // single child must put a row around them.
  return Element("mo", "&#xA0;") + Operator("[") + xml + Operator("]");
}

// Takes the letter after the first six characters and an optional underscore: "BESSEL_K1" and
// "BESSELK" both give K. A name that ends there gives J.
char BesselLetter(std::string_view name) {
  const size_t at = name.size() > 6 && name[6] == '_' ? 7 : 6;
  return at < name.size() ? ToUpper(name[at]) : 'J';
}

class Writer {
 public:
  std::string Of(const StatementNode& node) {
    switch (node.Kind) {
      case NodeKind::Text:
        return Element("mtext", Escaped(node.Text));
      case NodeKind::Number:
        return Element("mn", Escaped(node.Text)) + (node.Units.empty() ? "" : UnitsOf(node.Units));
      case NodeKind::String:
        return Element("ms", Escaped(node.Text));
      case NodeKind::Name:
        // PI written as a plain name is the constant; Call handles the form with empty brackets.
        return EqualsNoCase(node.Text, "PI") ? Element("mi", "&#x3C0;") : NameOf(node.Text);
      case NodeKind::Word:
        return "<mtext mathvariant=\"bold\">" + Escaped(ToLower(node.Text)) + "&#xA0;</mtext>";
      case NodeKind::Call:
        return Call(node);
      case NodeKind::NamedArgument:
        return Row(NameOf(node.Text) + Operator("=") + Of(node.Children[0]));
      case NodeKind::Negate:
        return Row(Operator("-") + Of(node.Children[0]));
      case NodeKind::Not:
        return Row(Operator("&#xAC;") + Of(node.Children[0]));
      case NodeKind::Binary:
        return Binary(node);
      case NodeKind::Logical:
        return Row(Of(node.Children[0]) + Element("mtext", "&#xA0;" + ToLower(node.Text) + "&#xA0;") +
                   Of(node.Children[1]));
      case NodeKind::Relation:
        return Row(Of(node.Children[0]) + Relation(node.Text) + Of(node.Children[1]));
      case NodeKind::Group:
        return Row(Operator("(") + Of(node.Children[0]) + Operator(")") +
                   (node.Units.empty() ? "" : UnitsOf(node.Units)));
      case NodeKind::Series:
        return Series(node);
      case NodeKind::Integral:
        return Integral(node);
      case NodeKind::Line: {
        std::string row;
        for (const StatementNode& child : node.Children) row += Of(child);
        return Row(row);
      }
    }
    return {};
  }

 private:
  static std::string Relation(std::string_view op) {
    // Element is used here because Operator would escape the "&" of the reference.
    if (op == "<=") return Element("mo", "&#x2264;");
    if (op == ">=") return Element("mo", "&#x2265;");
    if (op == "<>") return Element("mo", "&#x2260;");
    return Operator(op);
  }

  std::string Binary(const StatementNode& node) {
    const StatementNode& left = node.Children[0];
    const StatementNode& right = node.Children[1];
    // The fraction bar does the grouping, so (a+b)/(c+d) loses both pairs of brackets.
    if (node.Text == "/") {
      return fmt::format("<mfrac>{}{}</mfrac>", Row(Of(WithoutBrackets(left))),
                         Row(Of(WithoutBrackets(right))));
    }
    if (node.Text == "^") {
      // A base that is itself an operation gets brackets, or the exponent would seem to belong to
      // its last term alone: the square of -x would read as -(x^2). A bracketed base already
      // brings its own.
      const bool braced = left.Kind == NodeKind::Binary || left.Kind == NodeKind::Negate;
      const std::string base = braced ? Row(Operator("(") + Of(left) + Operator(")")) : Of(left);
      return fmt::format("<msup>{}{}</msup>", base, Row(Of(WithoutBrackets(right))));
    }
    if (node.Text == "*") {
      // 2*x is written with an invisible times sign, as 2x. 2*3 keeps the dot, and so does a
      // number with units, which would otherwise run into the name.
      const bool juxtaposed =
          left.Kind == NodeKind::Number && left.Units.empty() && right.Kind == NodeKind::Name;
      return Row(Of(left) + Element("mo", juxtaposed ? "&#x2062;" : "&#x22C5;") + Of(right));
    }
    return Row(Of(left) + Operator(node.Text) + Of(right));
  }

  std::string Arguments(const StatementNode& call, size_t first = 0) {
    std::string list;
    for (size_t i = first; i < call.Children.size(); ++i) {
      // A colon stands before the first output of a call: four arguments with OutputsFrom 2 give
      // (a,b:c,d).
      if (i > first) list += Operator(static_cast<int>(i) == call.OutputsFrom ? ":" : ",");
      list += Of(call.Children[i]);
    }
    return Row(Operator("(") + list + Operator(")"));
  }

  std::string Function(std::string_view name, const StatementNode& call, size_t first = 0) {
    // U+2061 is the invisible function application, which tells a reader of the MathML that the
    // name is applied to the brackets and not multiplied by them.
    return Row("<mi mathvariant=\"normal\">" + Escaped(name) + "</mi>" + Element("mo", "&#x2061;") +
               Arguments(call, first));
  }

  std::string Call(const StatementNode& node) {
    const std::string upper = ToUpper(node.Text);
    if (upper == "SQRT" && node.Children.size() == 1)
      return Element("msqrt", Of(WithoutBrackets(node.Children[0])));
    if (node.Function) {
      switch (node.Function->TypesetKind) {
        case Typeset::AbsoluteValue:
          // With any other number of arguments the call falls through to the ordinary function
          // form at the end.
          if (node.Children.size() != 1) break;
          return Row(Operator("|") + Of(WithoutBrackets(node.Children[0])) + Operator("|"));
        case Typeset::LatexCommand:
          if (upper == "GAMMA_") return Row(Element("mi", "&#x393;") + Arguments(node));
          return Function(ToLower(upper), node);
        case Typeset::Bessel:
          // The first argument is the order and becomes the subscript, so the list in brackets
          // begins with the second.
          if (node.Children.size() == 2) {
            return Row(
                fmt::format("<msub><mi>{}</mi>{}</msub>", BesselLetter(upper), Row(Of(node.Children[0]))) +
                Arguments(node, 1));
          }
          break;
        case Typeset::UnlistedBessel:
          // Here the order is the last character of the name: "BESSEL_J0" gives J with subscript
          // 0, and all arguments stay in the brackets.
          return Row(fmt::format("<msub><mi>{}</mi><mn>{}</mn></msub>", BesselLetter(upper), upper.back()) +
                     Arguments(node));
        default:
          break;
      }
      if (upper == "PI" && node.Children.empty()) return Element("mi", "&#x3C0;");
    }
    return Function(node.Text, node);
  }

  // Children in order: the term, the index, its first value and its last. Any name but SUM gets
  // the product sign.
  std::string Series(const StatementNode& node) {
    const char* symbol = EqualsNoCase(node.Text, "SUM") ? "&#x2211;" : "&#x220F;";
    return Row(fmt::format("<munderover><mo>{}</mo>{}{}</munderover>", symbol,
                           Row(Of(node.Children[1]) + Operator("=") + Of(node.Children[2])),
                           Of(node.Children[3])) +
               Of(node.Children[0]));
  }

  std::string Integral(const StatementNode& node) {
    std::string sign = Element("mo", "&#x222B;");
    // The first two children are the integrand and the variable. Limits are the third and fourth,
    // and with fewer than four the sign stands without them.
    if (node.Children.size() >= 4) {
      sign = fmt::format("<msubsup>{}{}{}</msubsup>", sign, Of(node.Children[2]), Of(node.Children[3]));
    }
    return Row(sign + Of(node.Children[0]) + Element("mo", "&#x2009;") + Element("mi", "d") +
               Of(node.Children[1]));
  }
};

constexpr std::string_view kMathStart =
    "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">";

// One <math> element around `inner`.
std::string MathElement(std::string_view inner) {
  std::string xml(kMathStart);
  xml += inner;
  xml += "</math>";
  return xml;
}

}  // namespace

std::string MathMLOf(const StatementNode& tree) { return MathElement(Writer().Of(tree)); }

std::string MathMLOf(const std::vector<const StatementNode*>& trees) {
  // A single statement needs no table. An empty list gives a table without rows, and the pointers
  // must not be null.
  if (trees.size() == 1) return MathMLOf(*trees.front());
  std::string rows = "<mtable columnalign=\"left\">";
  for (const StatementNode* tree : trees) rows += "<mtr><mtd>" + Writer().Of(*tree) + "</mtd></mtr>";
  rows += "</mtable>";
  return MathElement(rows);
}

}  // namespace zor
