/*
 * Turns a unit text into a flat list of names with signed exponents, and formats an exponent for
 * the way back. ReadUnitTerms first brings separators and signs to one spelling, then checks the
 * parentheses, and only then lets TermReader consume the text from left to right. Groups are read
 * by recursion, and their exponents are applied to their terms afterwards. A failure sets the
 * pending error and comes out as an empty optional.
 */
#include "engine/units/unit_syntax.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr std::string_view kNumberChars = "0123456789.";

// Without blanks, and with the hyphen as the only separator and the only minus sign.
std::string Normalize(std::string_view written) {
  std::string text = RemoveAll(written, ' ');
  std::replace(text.begin(), text.end(), kMiddleDot, '-');
  std::replace(text.begin(), text.end(), kExponentMinus, '-');
  return text;
}

// "1/2" or "-3".
std::optional<Real> ReadFraction(std::string_view text) {
  // Without a slash the whole text is the numerator and is returned as read. A zero denominator
  // counts as unreadable.
  const size_t slash = text.find('/');
  const std::optional<Real> top = ParsePlainNumber(text.substr(0, slash));
  if (!top || slash == kNone) return top;
  const std::optional<Real> bottom = ParsePlainNumber(text.substr(slash + 1));
  if (!bottom || *bottom == 0) return std::nullopt;
  return *top / *bottom;
}

// m^(1/3) becomes m^0.33333, so that every parenthesis left belongs to a group.
bool EvaluateParenExponents(std::string& text) {
  for (size_t caret = text.find("^("); caret != kNone; caret = text.find("^(", caret)) {
    const size_t close = text.find(')', caret);
    if (close == kNone) return Fail(Msg::UnmatchedParentheses);
    const std::optional<Real> value =
        ReadFraction(std::string_view(text).substr(caret + 2, close - caret - 2));
    if (!value) return Fail(Msg::SyntaxError);
    // The replaced length takes in both parentheses but not the caret, which ReadTerm or ReadGroup
    // still needs. The search can resume at the same caret because no parenthesis follows it now.
    text.replace(caret + 1, close - caret, fmt::format("{:.5f}", *value));
  }
  return true;
}

// Also makes a "*" inside a group a plain separator, as users mean it: (kJ/kg*K).
bool RefuseNesting(std::string& text) {
  size_t open = kNone;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '(') {
      if (open != kNone) return Fail(open == 0 ? Msg::NestedParenthesesInUnit : Msg::BadParenthesesInUnit);
      open = at;
    } else if (text[at] == ')') {
      open = kNone;
    } else if (text[at] == '*' && open != kNone) {
      // Left as a star, it would end the denominator: (kJ/kg*K) would put K in the numerator
      // instead of reading as kJ/kg-K.
      text[at] = '-';
    }
  }
  return true;
}

class TermReader {
 public:
  explicit TermReader(std::string_view text) : rest_(text) {}

  // ReadSequence succeeds early only at a closing parenthesis, so anything left starts with one
  // that no group opened, as in ")m(", whose counts balance.
  bool ReadAll() { return ReadSequence() && (rest_.empty() || Fail(Msg::BadParenthesesInUnit)); }
  std::vector<UnitTerm> TakeTerms() { return std::move(terms_); }

 private:
  bool Accept(char c) {
    if (!rest_.starts_with(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Plain parts and groups, up to a closing parenthesis or the end.
  bool ReadSequence() {
    while (!rest_.empty() && rest_.front() != ')') {
      std::string_view plain = rest_.substr(0, rest_.find_first_of("*()"));
      rest_.remove_prefix(plain.size());
      // A slash right before a group inverts the group as a whole: (ft/s)/(ft3/lbm) gives ft 1, s
      // -1, ft -3, lbm 1.
      const bool divides = rest_.starts_with('(') && plain.ends_with('/');
      if (divides) plain.remove_suffix(1);
      if (!ReadPlain(plain)) return false;
      if (Accept('(') && !ReadGroup(divides)) return false;
      Accept('*');
    }
    return true;
  }

  bool ReadGroup(bool divides) {
    // Terms from this index on belong to the group. An inner group has already scaled its own, so
    // nested exponents multiply: ((m/s)^2)^3 gives m 6 and s -6.
    const size_t first = terms_.size();
    if (!ReadSequence()) return false;
    if (!Accept(')')) return Fail(Msg::BadParenthesesInUnit);

    Real exponent = 1;
    if (rest_.starts_with('^')) {
      const size_t digits = rest_.substr(1).starts_with('-') ? 2 : 1;
      const std::string_view number =
          rest_.substr(0, rest_.find_first_not_of(kNumberChars, digits)).substr(1);
      const std::optional<Real> value = ParsePlainNumber(number);
      if (!value) return Fail(Msg::NotANumber, rest_, "");
      exponent = *value;
      rest_.remove_prefix(number.size() + 1);
    }
    for (size_t at = first; at < terms_.size(); ++at) terms_[at].Exponent *= divides ? -exponent : exponent;
    return true;
  }

  bool ReadPlain(std::string_view plain) {
    if (std::count(plain.begin(), plain.end(), '/') > 1) return Fail(Msg::SeveralDivisionsInUnit);
    bool in_denominator = false;
    size_t start = 0;
    // Runs one step past the end, so that the last name is read without a separator after it.
    for (size_t at = 0; at <= plain.size(); ++at) {
      const bool at_slash = at < plain.size() && plain[at] == '/';
      if (at < plain.size() && !at_slash && !IsSeparator(plain, at)) continue;
      if (at > start && !ReadTerm(plain.substr(start, at - start), in_denominator, plain)) return false;
      // Set after the term is read, so the name before the slash stays in the numerator: kJ/kg-K
      // gives kJ 1, kg -1, K -1.
      in_denominator |= at_slash;
      start = at + 1;
    }
    return true;
  }

  // A hyphen before a number is the sign of an exponent.
  static bool IsSeparator(std::string_view plain, size_t at) {
    return plain[at] == '-' && (at + 1 == plain.size() || !Contains(kNumberChars, plain[at + 1]));
  }

  // m, m2, m^2, m-2 or m^-2. Digits that more letters follow belong to the name: mmH2O.
  bool ReadTerm(std::string_view term, bool divides, std::string_view context) {
    // For m^-2 this is at first "m^-", with "2" as the digits; the minus and then the caret come
    // off below, in that order. A term of digits alone leaves the name empty.
    std::string_view name = term.substr(0, term.find_last_not_of(kNumberChars) + 1);
    const std::string_view digits = term.substr(name.size());
    if (name.ends_with('-')) {
      name.remove_suffix(1);
      divides = true;  // also after a "/": W/m-2 is W/m^2
    }
    if (name.ends_with('^')) name.remove_suffix(1);
    // A lone 1 adds no term, so 1/s is just s with exponent -1. Another bare number is an error.
    if (name.empty()) return term == "1" || Fail(Msg::BadUnitSpecification, context);

    const std::optional<Real> exponent = digits.empty() ? 1 : ParsePlainNumber(digits);
    if (!exponent) return Fail(Msg::IllegalCharacter, '.', context);
    terms_.push_back({std::string(name), divides ? -*exponent : *exponent});
    return true;
  }

  // A view into the caller's string, which has to outlive the reader.
  std::string_view rest_;
  std::vector<UnitTerm> terms_;
};

// Only the totals are compared here; TermReader finds parentheses in the wrong order. Exponents
// have to be evaluated before RefuseNesting, or (m^(1/2)/s) would count as nested.
bool Prepare(std::string& text, Nesting nesting) {
  if (std::count(text.begin(), text.end(), '(') != std::count(text.begin(), text.end(), ')')) {
    return Fail(Msg::BadParenthesesInUnit);
  }
  return EvaluateParenExponents(text) && (nesting == Nesting::Allowed || RefuseNesting(text));
}

}  // namespace

std::optional<std::vector<UnitTerm>> ReadUnitTerms(std::string_view text, Nesting nesting) {
  std::string prepared = Normalize(text);
  if (!Prepare(prepared, nesting)) return std::nullopt;
  TermReader reader(prepared);
  if (!reader.ReadAll()) return std::nullopt;
  return reader.TakeTerms();
}

std::string FormatUnitExponent(Real exponent) {
  std::string text = fmt::format("{:.4f}", exponent);
  // The decimal point stops the erasing, so 10.0000 becomes "10." and then 10, while 0.5000
  // becomes 0.5.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace zor
