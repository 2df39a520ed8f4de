/*
 * Checks the name of a constant entered by hand and completes its values. CheckNewConstantName
 * judges the whole name, and CompleteConstantValues reads both value texts, then fills in a blank
 * one or compares the two. Most refusals leave an error pending; two values that disagree are
 * reported only by the result.
 */
#include "engine/units/new_constant.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/sentinels.h"
#include "engine/platform/text.h"
#include "engine/units/conversion.h"

namespace zor {
namespace {

// A blank text is no error: it gives kNotSet and succeeds, so the caller tests the text to see
// which value is missing.
bool ReadValue(const std::string& text, Real& value) {
  const std::optional<Real> number = text.empty() ? kNotSet : TextToNumber(text);
  value = number.value_or(kNotSet);
  return number || Fail(Msg::CannotInterpret, text);
}

}  // namespace

std::string TypedConstantName(std::string_view typed) { return std::string(TrimLeft(typed)); }

bool CheckNewConstantName(std::string_view name, bool is_string, const std::vector<ConstantRec>& constants) {
  // The ending is tested first, which also ensures that the name is not empty when front() is
  // called.
  const bool well_formed =
      name.ends_with(is_string ? "#$" : "#") && (IsLetter(name.front()) || name.front() == '@');
  if (!well_formed) return Fail(Msg::BadConstantName);
  for (const ConstantRec& constant : constants) {
    if (EqualsNoCase(constant.Name, name)) return Fail(Msg::ConstantNameInUse);
  }
  return true;
}

std::string StoredConstantName(std::string_view name) {
  return std::string(name.substr(0, kMaxConstantText));
}

ConstantEntry CompleteConstantValues(ConstantRec& constant) {
  if (!ReadValue(constant.SIValueText, constant.SIValue)) return ConstantEntry::BadSIValue;
  if (!ReadValue(constant.EnglishValueText, constant.EnglishValue)) return ConstantEntry::BadEnglishValue;
  // Both units may be blank, but not just one of them.
  if (constant.SIUnits.empty() != constant.EnglishUnits.empty()) {
    Fail(Msg::EnterUnits, constant.SIUnits.empty() ? "SI" : "English");
    return ConstantEntry::BadUnits;
  }

  const bool only_si = constant.EnglishValueText.empty() && !constant.SIValueText.empty();
  // The factor runs from SI to English only when the English value is the missing one. Otherwise
  // it runs the other way, which serves both filling in SI and the comparison.
  const Real factor = only_si ? UnitConversionFactor(constant.SIUnits, constant.EnglishUnits).Factor
                              : UnitConversionFactor(constant.EnglishUnits, constant.SIUnits).Factor;
  if (Failed()) return ConstantEntry::BadUnits;

  if (only_si) {
    constant.EnglishValue = constant.SIValue * factor;
    constant.EnglishValueText = FormatValueUngrouped(kConvertedConstantFormat, constant.EnglishValue);
  } else if (constant.SIValueText.empty() && !constant.EnglishValueText.empty()) {
    constant.SIValue = constant.EnglishValue * factor;
    // The typed side is left as entered; only the blank side gets a formatted text.
    constant.SIValueText = FormatValueUngrouped(kConvertedConstantFormat, constant.SIValue);
  } else if (std::abs(constant.SIValue - constant.EnglishValue * factor) >
             std::abs(0.001L * constant.SIValue)) {
    return ConstantEntry::Inconsistent;
  }
  return ConstantEntry::Complete;
}

}  // namespace zor
