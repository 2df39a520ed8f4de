/*
 * Measures unit texts and derives from two of them the factor that converts one into the other.
 * UnitConversionFactor tidies both texts, has ParseUnitString measure them, compares their
 * dimensions and divides their factors. ParseUnitString keeps results in g_unit_table, so a
 * repeated text is parsed once until that store is emptied. Failures travel through the shared
 * error state, and a caller must test it because the factor returned is then 1.
 */
#include "engine/units/conversion.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/separators.h"
#include "engine/core/text_items.h"
#include "engine/equations/name_text.h"
#include "engine/platform/text.h"
#include "engine/units/unit_syntax.h"

namespace zor {
namespace {

constexpr int kConvertHelpTopic = 181;
constexpr size_t kMaxParsedTexts = 4096;

std::optional<UnitMeasure> Measure(std::string_view text, UnitSearch search) {
  const auto terms = ReadUnitTerms(StripNameComments(text), Nesting::Refused);
  if (!terms) return std::nullopt;
  UnitMeasure product;
  for (const UnitTerm& term : *terms) {
    std::optional<UnitMeasure> unit = FindUnit(term.Name, search);
    if (!unit) return std::nullopt;
    // The power is taken without its sign, which then picks division or multiplication: a unit of
    // factor 0.5 with exponent -2 becomes 0.25 and divides the product, giving 4.
    unit->RaiseTo(std::abs(term.Exponent));
    // DivideBy ignores a zero factor, so a unit whose power underflowed would go unnoticed. A zero
    // product cannot become normal again and is refused after the loop.
    if (!std::isnormal(unit->Factor)) product.Factor = 0;
    term.Exponent < 0 ? product.DivideBy(*unit) : product.MultiplyBy(*unit);
  }
  if (std::isnormal(product.Factor)) return product;
  Fail(Msg::BadUnitSpecification, text);
  return std::nullopt;
}

// An argument of a conversion, in which a "*" is a plain separator unless it joins two groups.
std::string ConversionText(std::string_view written) {
  if (written.starts_with('[') && written.ends_with(']')) written = written.substr(1, written.size() - 2);
  std::string text = RemoveQuoteMarks(written);
  // "kg*m" becomes "kg-m", while "(m)*(s)" keeps its "*". The first and last characters are not
  // visited, so both neighbours exist.
  for (size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] == '*' && (text[at - 1] != ')' || text[at + 1] != '(')) text[at] = '-';
  }
  return text;
}

std::string ForMessage(std::string_view text) { return ReplaceAll(text, {&kExponentMinus, 1}, "-"); }

// "2.500" becomes "2.5" and "3.000" becomes "3". Without a decimal separator the zeros count, so
// "100" stays.
std::string WithoutTrailingZeros(std::string number) {
  if (!Contains(number, g_separators.DecimalSeparator)) return number;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.ends_with(g_separators.DecimalSeparator)) number.pop_back();
  return number;
}

}  // namespace

std::optional<UnitMeasure> ParseUnitString(std::string_view text, UnitSearch search) {
  // The store is keyed by the text alone, so a result under the Last meaning must not enter it or
  // be answered from it.
  if (search == UnitSearch::Last) return Measure(text, search);

  auto& parsed = g_unit_table.ParsedTexts;
  std::string key(text);
  if (const auto known = parsed.find(key); known != parsed.end()) return known->second;
  const std::optional<UnitMeasure> measure = Measure(text, search);
  if (parsed.size() >= kMaxParsedTexts) parsed.clear();
  // Failures are not stored, so a bad text is measured anew each time and can set its error again.
  if (measure) parsed.emplace(std::move(key), *measure);
  return measure;
}

UnitConversion UnitConversionFactor(std::string_view from, std::string_view to) {
  if (Failed()) return {};
  const std::string from_text = ConversionText(from);
  const std::string to_text = ConversionText(to);
  if (Failed()) return {};
  std::optional<UnitMeasure> source = ParseUnitString(from_text);
  std::optional<UnitMeasure> target = source ? ParseUnitString(to_text) : std::nullopt;
  if (!target) return {};

  // Before giving up, try the other meaning of names such as ton and oz.
  const auto consistent = [&] { return SameDimensionsExceptAngle(source->Dimensions, target->Dimensions); };
  // The source changes its meaning first, and the target follows only if that was not enough. The
  // lambda sees the new values, so source must be tested before it is called again.
  if (!consistent()) source = ParseUnitString(from_text, UnitSearch::Last);
  if (source && !consistent()) target = ParseUnitString(to_text, UnitSearch::Last);
  if (!source || !target) return {};
  if (!consistent()) {
    FailWithHelp(kConvertHelpTopic, Msg::InconsistentUnits, ForMessage(from_text),
                 FormatDimensions(source->Dimensions), ForMessage(to_text),
                 FormatDimensions(target->Dimensions));
    return {};
  }
  const Real factor = source->Factor / target->Factor;
  return {factor, FormatFactor(factor)};
}

std::string FormatFactor(Real factor) {
  constexpr int kDigits = 9;
  const Real size = std::abs(factor);
  if (size >= 0.001L && size <= 1E6L) {
    // The quotient approximates the base-10 logarithm, so larger factors get fewer decimals: 250
    // gives 9 - 2.4, cut to 6, which makes nine digits in all.
    const int decimals = std::min(static_cast<int>(kDigits - std::log(size) / 2.3025L), kDigits);
    return WithoutTrailingZeros(FormatValueUngrouped({NumberStyle::Fixed, decimals}, factor));
  }
  std::string text = FormatValueUngrouped({NumberStyle::Exponential, 5}, factor);
  const size_t exponent = text.find('E');
  if (exponent == std::string::npos) return text;
  // Zeros are stripped from the mantissa only, as those of the exponent count: "2.50000E+07"
  // becomes "2.5E07".
  return WithoutTrailingZeros(text.substr(0, exponent)) + RemoveAll(text.substr(exponent), '+');
}

}  // namespace zor
