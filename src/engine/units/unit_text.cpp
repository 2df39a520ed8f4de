/*
 * Composes unit texts for products, quotients and powers, and reduces such texts to a single plain
 * fraction. The composing functions treat an empty text as no units and add parentheses so that
 * ReadUnitTerms, with nesting allowed, reads back the intended meaning. SimplifyUnitText goes the
 * other way: it reads the terms, merges equal names and writes them out again. It looks names up
 * in the unit table, so reading or lookup may leave an error pending.
 */
#include "engine/units/unit_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/text.h"
#include "engine/units/unit_syntax.h"
#include "engine/units/unit_table.h"

namespace zor {
namespace {

constexpr size_t kNone = std::string_view::npos;

// One term for each name, spelt as it first was.
std::vector<UnitTerm> CollectTerms(const std::vector<UnitTerm>& terms) {
  std::vector<UnitTerm> collected;
  for (const UnitTerm& term : terms) {
    if (EqualsNoCase(term.Name, "dim")) continue;
    const auto same = std::find_if(collected.begin(), collected.end(), [&](const UnitTerm& other) {
      return EqualsNoCase(other.Name, term.Name);
    });
    if (same == collected.end()) {
      collected.push_back(term);
    } else {
      // Names that cancel stay in the list with exponent 0, which FormatTerms leaves out under
      // either sign.
      same->Exponent += term.Exponent;
    }
  }
  // Three times 0.3333 is meant to be 1.
  for (UnitTerm& term : collected) {
    // With this tolerance 0.9999 becomes 1, while 0.3333 and 0.5 stay as they are.
    if (std::abs(term.Exponent - std::round(term.Exponent)) < 5E-4L)
      term.Exponent = std::round(term.Exponent);
  }
  return collected;
}

// The terms whose exponents have the given sign, joined by hyphens.
std::string FormatTerms(const std::vector<UnitTerm>& terms, int sign) {
  std::string text;
  for (const UnitTerm& term : terms) {
    if (sign * term.Exponent <= 0) continue;
    if (!text.empty()) text += '-';
    text += term.Name;
    // The sign makes the printed exponent positive: s with -2 appears in the denominator as s^2.
    const std::string exponent = FormatUnitExponent(sign * term.Exponent);
    if (exponent != "1") text += '^' + exponent;
  }
  return text;
}

// True too of names that cancel, as in N-m/J, and of an unknown name, which sets the error.
bool IsPureNumber(const std::vector<UnitTerm>& terms) {
  UnitMeasure product;
  for (const UnitTerm& term : terms) {
    std::optional<UnitMeasure> unit = FindUnit(term.Name);
    // Giving true here makes SimplifyUnitText answer "-" for a text with an unknown name.
    if (!unit) return true;
    unit->RaiseTo(term.Exponent);
    product.MultiplyBy(*unit);
  }
  // Matching dimensions are not enough: in ft/m they cancel, but the factor of 0.3048 keeps it
  // from passing as a plain 1.
  return IsDimensionless(product.Dimensions) && std::abs(product.Factor - 1) < 1E-15L;
}

}  // namespace

std::string EmptyToDim(std::string_view units) { return std::string(units.empty() ? "dim" : units); }

std::string DimToEmpty(std::string_view units) {
  return EqualsNoCase(units, "dim") ? "" : std::string(units);
}

std::string Parenthesize(std::string_view text) { return '(' + std::string(text) + ')'; }

std::string ParenthesizeCompound(std::string_view text) {
  // A hyphen between names does not count, since it binds them within one product; a leading one
  // is the sign of an exponent.
  const bool compound = text.starts_with('-') || text.find_first_of("*/^") != kNone;
  // The last opening parenthesis is also the first character only when there is a single group, so
  // (m/s)*(kg/s) is still wrapped.
  const bool one_group = text.ends_with(')') && text.rfind('(') == 0;
  return compound && !one_group ? Parenthesize(text) : std::string(text);
}

bool HasOuterOperator(std::string_view expression, std::string_view operators) {
  int depth = 0;
  for (const char c : expression) {
    // Only depth 0 counts: a*(b+c) has no outer plus, nor has X[i+1]. A leading minus does count.
    if (depth == 0 && Contains(operators, c)) return true;
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
  }
  return false;
}

std::string ParenthesizeSum(std::string_view expression) {
  return HasOuterOperator(expression, "+-") ? Parenthesize(expression) : std::string(expression);
}

std::string ParenthesizeDivisor(std::string_view expression) {
  // A product needs wrapping here, unlike in ParenthesizeSum, because a/b*c would multiply by c.
  return HasOuterOperator(expression, "+-*/") ? Parenthesize(expression) : std::string(expression);
}

std::string UnitProductText(std::string_view left, std::string_view right) {
  if (left.empty() || right.empty()) return ParenthesizeCompound(left.empty() ? right : left);
  return ParenthesizeCompound(left) + '*' + ParenthesizeCompound(right);
}

std::string UnitQuotientText(std::string_view left, std::string_view right) {
  if (right.empty()) return ParenthesizeCompound(left);
  if (left.empty()) return "1/" + ParenthesizeCompound(right);
  // Both sides are wrapped even when simple, as in (kJ/kg)/(K), because ReadPlain refuses a second
  // slash in one run.
  return Parenthesize(left) + '/' + Parenthesize(right);
}

std::string UnitPowerText(std::string_view base, Real exponent) {
  if (base.empty()) return "dim";
  std::string text = ParenthesizeCompound(base);
  // Bare, N-m would pass the exponent to its last name only, and m2 would run into it.
  const bool several_parts = Contains(text, '-') || Contains(text, kMiddleDot) || IsDigit(text.back());
  if (!text.starts_with('(') && several_parts) text = Parenthesize(text);
  // A negative exponent gets parentheses of its own: N-m to the power -2 gives (N-m)^(-2), while s
  // to the power 0.5 gives s^0.5.
  return text + '^' + ParenthesizeCompound(FormatUnitExponent(exponent));
}

std::string RemoveRedundantParens(std::string text) {
  std::replace(text.begin(), text.end(), kExponentMinus, '-');
  std::vector<size_t> open;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '(') open.push_back(at);
    if (text[at] != ')' || open.empty()) continue;
    const size_t start = open.back();
    open.pop_back();
    // Outermost pairs stay. Past this test another parenthesis is open to the left and a character
    // follows, so both lookups below are within the text.
    if (open.empty() || at + 1 == text.size()) continue;
    if (text[start - 1] == '/' || text[at + 1] == '/' || text[at + 1] == '^') continue;
    // The closing one goes first, so that start still points at its partner. Stepping back by two
    // makes the loop go on with the next unread character: ((m)*s) becomes (m*s).
    text.erase(at, 1).erase(start, 1);
    at -= 2;
  }
  return text;
}

std::string SpaceStars(std::string_view text) { return ReplaceAll(text, "*", " * "); }

std::string SimplifyUnitText(std::string_view text) {
  const auto read = ReadUnitTerms(text, Nesting::Allowed);
  if (!read) return "-";
  const std::vector<UnitTerm> terms = CollectTerms(*read);
  std::string numerator = FormatTerms(terms, 1);
  const std::string denominator = FormatTerms(terms, -1);
  // Numerator and denominator are both empty when every name has cancelled. Otherwise
  // (kJ/kg-K)*(kg) loses its kg and comes out as kJ/K.
  if (IsPureNumber(terms) || (numerator.empty() && denominator.empty())) return "-";
  if (denominator.empty()) return numerator;
  return (numerator.empty() ? "1" : numerator) + '/' + denominator;
}

bool NamesAnyUnit(std::string_view text) {
  // Spares the parsing of texts that cannot match. The letters may also lie inside a longer name,
  // so whole names are compared afterwards.
  if (!ContainsNoCase(text, "any")) return false;
  const auto terms = ReadUnitTerms(text, Nesting::Allowed);
  return terms && std::any_of(terms->begin(), terms->end(),
                              [](const UnitTerm& term) { return EqualsNoCase(term.Name, "any"); });
}

}  // namespace zor
