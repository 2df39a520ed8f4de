/*
 * Turns a parsed statement into LaTeX math by walking its tree recursively and joining the strings
 * of the children. Writer handles the node kinds and calls on LatexOfName for variables and
 * LatexOfUnits for units. Two kinds of escaping must be kept apart: MathText yields math-mode
 * text, while LatexEscape yields text-mode commands that have to sit inside an \mbox when used in
 * a formula. Commands that end in a letter need a space, brace or other non-letter after them, or
 * the next letter would join their name.
 */
#include "engine/reports/latex.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/function_catalogue.h"
#include "engine/core/separators.h"
#include "engine/equations/display_name.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/property_table.h"
#include "engine/reports/greek_letters.h"

namespace zor {
namespace {

// For places where the layout already groups, such as a fraction or a root. Brackets with units
// stay, since the units would be lost with them. One layer is removed: ((a)) becomes (a). The
// result refers into the tree and lives as long as it does.
const StatementNode& WithoutBrackets(const StatementNode& node) {
  return node.Kind == NodeKind::Group && node.Units.empty() ? node.Children[0] : node;
}

std::string Relation(std::string_view op) {
  if (op == "<=") return "\\le ";
  if (op == ">=") return "\\ge ";
  if (op == "<>") return "\\ne ";
  return std::string(op);
}

// As typed: 1.2e-3 keeps its upright e, and the exponent's sign is no operator with space around it.
std::string Number(const StatementNode& node) {
  std::string text;
  char previous = 0;
  for (const char c : node.Text) {
    if (c == ',' && g_separators.UsesDecimalComma()) {
      // The braces turn the comma from punctuation into an ordinary symbol: 1,5 becomes 1{,}5.
      text += "{,}";  // no space after a decimal comma
    } else if (IsLetter(c)) {
      text += "\\mathrm{" + std::string(1, c) + "}";
    } else if ((c == '-' || c == '+') && IsLetter(previous)) {
      // 1.2e-3 comes out as 1.2\mathrm{e}{-}3. A sign that does not follow a letter is copied as
      // it is.
      text += "{" + std::string(1, c) + "}";
    } else {
      text += c;
    }
    previous = c;
  }
  return text;
}

std::string Symbols(std::string_view text) {
  std::string latex;
  for (const char c : text) {
    const SymbolLetter* letter = FindSymbolLetter(c);
    // The space ends the command, so "ab" gives "\alpha \beta ". LatexOfName strips such spaces
    // from the end of a base.
    latex += letter ? std::string(letter->Latex) + " " : std::string(1, c);
  }
  return latex;
}

std::string Accented(Accent mark, std::string text) {
  switch (mark) {
    case Accent::Dot:
      return "\\dot{" + text + "}";
    case Accent::DoubleDot:
      return "\\ddot{" + text + "}";
    case Accent::Bar:
      return "\\bar{" + text + "}";
    case Accent::Tilde:
      return "\\tilde{" + text + "}";
    case Accent::Hat:
      return "\\hat{" + text + "}";
    default:
      return text;
  }
}

std::string MathText(std::string_view text) {
  std::string latex;
  for (const char c : text) {
    if (Contains("#$%&_{}", c)) {
      latex += '\\';
      latex += c;
    } else if (c == '~' || c == '^' || c == '\\') {
      // These three escape to text-mode commands, hence the box.
      latex += "\\mbox{" + LatexEscape(std::string_view(&c, 1)) + "}";
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      // The cast is needed where char is signed: bytes from 0x80 up would be negative there and
      // miss the test.
      latex += "\\mbox{" + std::string(1, c) + "}";
    } else {
      latex += c;
    }
  }
  return latex;
}

// A word of several letters is set upright as a unit, as a textbook sets "max" or "in".
std::string Word(const TextPiece& piece) {
  if (piece.Symbol) return Symbols(piece.Text);
  const std::string text = MathText(piece.Text);
  // The length is that of the source text, so a single escaped character such as \% is not taken
  // for a word. Base pieces are left alone because LatexOfName judges the assembled base as a
  // whole.
  return piece.Text.size() > 1 && piece.Level != TextLevel::Base ? "\\mathrm{" + text + "}" : text;
}

// "Bessel_J0" and "BesselJ" name their kind by the letter after "Bessel".
char BesselLetter(std::string_view name) {
  // In "Bessel_J0" the letter is at index 7, after the underscore; in "BesselJ" it is at index 6.
  // A name with nothing there counts as J.
  const size_t at = name.size() > 6 && name[6] == '_' ? 7 : 6;
  return at < name.size() ? ToUpper(name[at]) : 'J';
}

std::string Capitalised(std::string_view name) {
  std::string text = ToLower(name);
  if (!text.empty()) text[0] = ToUpper(text[0]);
  return text;
}

// Holds no state, so one instance can recurse freely. Most children are reached by fixed index
// without a check, so a tree must have the children that its node kinds call for.
class Writer {
 public:
  std::string Of(const StatementNode& node) {
    switch (node.Kind) {
      case NodeKind::Text:
        return "\\mbox{" + LatexEscape(node.Text) + "}";
      case NodeKind::Number:
        return Number(node) + UnitsAfter(node.Units);
      case NodeKind::String:
        return "\\mbox{'" + LatexEscape(node.Text) + "'}";
      case NodeKind::Name:
        return EqualsNoCase(node.Text, "PI") ? "\\pi " : LatexOfName(node.Text);
      case NodeKind::Word:
        return "\\mathbf{" + LatexEscape(ToLower(node.Text)) + "}";
      case NodeKind::Call:
        return Call(node);
      case NodeKind::NamedArgument:
        return LatexOfName(node.Text) + "=" + Of(node.Children[0]);
      case NodeKind::Negate:
        return "-" + Of(node.Children[0]);
      case NodeKind::Not:
        return "\\neg " + Of(node.Children[0]);
      case NodeKind::Binary:
        return Binary(node);
      case NodeKind::Logical:
        return Of(node.Children[0]) + "\\ \\mathrm{" + ToLower(node.Text) + "}\\ " + Of(node.Children[1]);
      case NodeKind::Relation:
        return Of(node.Children[0]) + Relation(node.Text) + Of(node.Children[1]);
      case NodeKind::Group:
        // The units belong to the bracket as a whole and so follow its closing side.
        return "\\left(" + Of(node.Children[0]) + "\\right)" + UnitsAfter(node.Units);
      case NodeKind::Series:
        return Series(node);
      case NodeKind::Integral:
        return Integral(node);
      case NodeKind::Line:
        return Line(node);
    }
    return {};
  }

 private:
  static std::string UnitsAfter(std::string_view units) {
    return units.empty() ? "" : "\\ " + LatexOfUnits(units);
  }

  std::string Binary(const StatementNode& node) {
    const StatementNode& left = node.Children[0];
    const StatementNode& right = node.Children[1];
    // The bar shows the grouping, so (a+b)/(c+d) loses both pairs of brackets.
    if (node.Text == "/")
      return "\\frac{" + Of(WithoutBrackets(left)) + "}{" + Of(WithoutBrackets(right)) + "}";
    if (node.Text == "^") {
      // A product or a negation as base needs brackets to show what is raised; a Group already
      // brings its own. The plain braces in the other case matter too: a name can end in a
      // superscript of its own, and LaTeX rejects two in a row, as in V^{*}^{2}.
      const bool braced = left.Kind == NodeKind::Binary || left.Kind == NodeKind::Negate;
      const std::string base = braced ? "\\left(" + Of(left) + "\\right)" : "{" + Of(left) + "}";
      return base + "^{" + Of(WithoutBrackets(right)) + "}";
    }
    if (node.Text == "*") {
      // 2*x is set as "2 x", but x*y, 2*3 and a number with units keep the dot, since mere
      // closeness would be misread there.
      const bool juxtaposed =
          left.Kind == NodeKind::Number && left.Units.empty() && right.Kind == NodeKind::Name;
      return Of(left) + (juxtaposed ? " " : "\\cdot ") + Of(right);
    }
    return Of(left) + node.Text + Of(right);
  }

  // Starts at the index first, so that a caller can leave out arguments that it has drawn
  // elsewhere, as Call does with the order of a Bessel function.
  std::string Arguments(const StatementNode& call, size_t first = 0) {
    std::string list;
    for (size_t i = first; i < call.Children.size(); ++i) {
      // A colon stands before the first output and commas elsewhere: with OutputsFrom 2, four
      // arguments read (a,b:c,d).
      if (i > first) list += static_cast<int>(i) == call.OutputsFrom ? ":" : ",";
      const StatementNode& argument = call.Children[i];
      // The substance of a property call is a word, not a variable.
      const bool substance = i == 0 && call.Function && call.Function->ArgCount != 0 &&
                             FindPropertyFunction(call.Text) == call.Function &&
                             argument.Kind == NodeKind::Name && !argument.Text.ends_with('$');
      list += substance ? "\\mathrm{" + MathText(argument.Text) + "}" : Of(argument);
    }
    return "\\left(" + list + "\\right)";
  }

  std::string Call(const StatementNode& node) {
    const BuiltInFunctionRec* function = node.Function;
    const std::string upper = ToUpper(node.Text);
    // Tested before the function record, so a root is drawn whether or not the node has one. With
    // any other number of arguments it goes on as an ordinary call.
    if (upper == "SQRT" && node.Children.size() == 1)
      return "\\sqrt{" + Of(WithoutBrackets(node.Children[0])) + "}";
    if (!function) return "\\mathrm{" + MathText(node.Text) + "}" + Arguments(node);
    switch (function->TypesetKind) {
      case Typeset::AbsoluteValue:
        // An unexpected number of arguments leaves the switch for the upright form at the end.
        if (node.Children.size() != 1) break;
        return "\\left|" + Of(WithoutBrackets(node.Children[0])) + "\\right|";
      case Typeset::LatexCommand:
        // LaTeX knows no \arcsinh, and \gamma_ would be the small letter with a subscript.
        if (upper == "GAMMA_") return "\\Gamma" + Arguments(node);
        // ARCSINH becomes \operatorname{arcsinh}, while ARCSIN goes on to become \arcsin.
        if (upper.starts_with("ARC") && upper.ends_with('H')) {
          return "\\operatorname{" + ToLower(upper) + "}" + Arguments(node);
        }
        if (upper == "LOG10") return "\\log_{10}" + Arguments(node);
        // The function's own name serves as the command, so a function of this kind needs a name
        // that LaTeX knows or a case above.
        return "\\" + ToLower(upper) + Arguments(node);
      case Typeset::Boxed:
        return "\\mbox{" + LatexEscape(Capitalised(node.Text)) + "}" + Arguments(node);
      case Typeset::Bessel:
        // The first argument is the order and becomes the subscript; the list then starts at the
        // second.
        if (node.Children.size() == 2) {
          return std::string(1, BesselLetter(upper)) + "_{" + Of(node.Children[0]) + "}" + Arguments(node, 1);
        }
        break;
      case Typeset::UnlistedBessel:
        // Here the order is the last character of the name: BESSEL_J0 gives J_{0}.
        return std::string(1, BesselLetter(upper)) + "_{" + upper.substr(upper.size() - 1) + "}" +
               Arguments(node);
      default:
        break;
    }
    if (upper == "PI" && node.Children.empty()) return "\\pi ";
    return "\\mathrm{" + MathText(node.Text) + "}" + Arguments(node);
  }

  std::string Series(const StatementNode& node) {
    const std::string symbol = EqualsNoCase(node.Text, "SUM") ? "\\sum" : "\\prod";
    // The children are the term, the index, the lower and the upper limit, in that order; the term
    // comes first in the tree but last in the formula.
    return symbol + "_{" + Of(node.Children[1]) + "=" + Of(node.Children[2]) + "}^{" + Of(node.Children[3]) +
           "}" + Of(node.Children[0]);
  }

  std::string Integral(const StatementNode& node) {
    std::string latex = "\\int";
    // Limits appear when the node has at least four children; otherwise the integral is
    // indefinite. The first two are the integrand and the variable.
    if (node.Children.size() >= 4) latex += "_{" + Of(node.Children[2]) + "}^{" + Of(node.Children[3]) + "}";
    return latex + " " + Of(node.Children[0]) + "\\,d" + Of(node.Children[1]);
  }

  std::string Line(const StatementNode& node) {
    std::string latex;
    for (const StatementNode& child : node.Children) {
      if (!latex.empty()) latex += "\\ ";
      latex += Of(child);
    }
    return latex;
  }
};

}  // namespace

std::string LatexOf(const StatementNode& tree) { return Writer().Of(tree); }

// Collects the pieces by level before writing, so that a name has at most one subscript and one
// superscript group, however its pieces are interleaved. Accents go on each piece, not on the
// whole name.
std::string LatexOfName(std::string_view name) {
  std::string base;
  std::string subscript;
  std::string superscript;
  for (TextPiece piece : NamePieces(name)) {
    switch (piece.Level) {
      case TextLevel::Base:
        // The star of V|star follows its letter on the line, and is raised here.
        if (const size_t star = piece.Text.find('*'); !piece.Symbol && star != piece.Text.npos) {
          // Moves the star out of the base; its piece is a copy, so erasing from it leaves nothing
          // else changed.
          superscript += "*";
          piece.Text.erase(star, 1);
        }
        base += Accented(piece.Mark, Word(piece));
        break;
      case TextLevel::Subscript:
        subscript += Accented(piece.Mark, Word(piece));
        break;
      case TextLevel::Superscript:
        superscript += piece.Text == "*" ? std::string("*") : Accented(piece.Mark, Word(piece));
        break;
    }
  }
  while (base.ends_with(' ')) base.pop_back();
  // A name of several letters is one symbol, not a product of letters.
  const bool word = base.size() > 1 &&
                    std::all_of(base.begin(), base.end(), [](char c) { return IsLetter(c) || IsDigit(c); });
  // "eta" becomes \mathit{eta}, while "h2" stays plain because its second character is a digit. A
  // base with a command in it, such as \alpha, fails the test for letters and digits on its
  // backslash.
  std::string latex = word && !IsDigit(base[1]) ? "\\mathit{" + base + "}" : base;
  if (!subscript.empty()) latex += "_{" + subscript + "}";
  if (!superscript.empty()) latex += "^{" + superscript + "}";
  return latex;
}

// Everything is built in text mode inside one \mbox, unlike the math of a name.
std::string LatexOfUnits(std::string_view units) {
  std::string latex;
  for (const TextPiece& piece : UnitsPieces(units)) {
    std::string text;
    if (piece.Symbol) {
      const SymbolLetter* letter = piece.Text.size() == 1 ? FindSymbolLetter(piece.Text[0]) : nullptr;
      // A Greek letter needs math mode, so it gets its own dollar signs within the box.
      text = letter ? "$" + std::string(letter->Latex) + "$" : LatexEscape(piece.Text);
    } else {
      text = LatexEscape(piece.Text);
    }
    // The doubled braces are literal ones to fmt: "2" gives \textsuperscript{2}.
    if (piece.Level == TextLevel::Superscript) text = fmt::format("\\textsuperscript{{{}}}", text);
    if (piece.Level == TextLevel::Subscript) text = fmt::format("\\textsubscript{{{}}}", text);
    latex += text;
  }
  return "\\mbox{[" + latex + "]}";
}

// The result is for text mode. Each character is replaced once in a single pass, so the
// backslashes that it adds are not escaped again.
std::string LatexEscape(std::string_view text) {
  std::string latex;
  for (const char c : text) {
    switch (c) {
      case '#':
      case '$':
      case '%':
      case '&':
      case '_':
      case '{':
      case '}':
        latex += '\\';
        latex += c;
        break;
      case '~':
        // The empty braces end the command; without them LaTeX would swallow a space that follows.
        latex += "\\textasciitilde{}";
        break;
      case '^':
        latex += "\\textasciicircum{}";
        break;
      case '\\':
        latex += "\\textbackslash{}";
        break;
      case '<':
        latex += "\\textless{}";
        break;
      case '>':
        latex += "\\textgreater{}";
        break;
      case '|':
        latex += "\\textbar{}";
        break;
      default:
        latex += c;
    }
  }
  return latex;
}

}  // namespace zor
