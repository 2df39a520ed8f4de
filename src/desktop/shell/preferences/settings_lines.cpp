#include "desktop/shell/preferences/settings_lines.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "desktop/macros/macro_words.h"
#include "desktop/shell/preferences/pages.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/equations/variable.h"
#include "engine/language/directives/settings_directives.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kSiWords[] = {"SI", "C", "K", "KPA", "BAR", "PA", "MPA", "J", "KJ"};
constexpr std::string_view kEnglishWords[] = {"ENG", "F", "R", "PSIA", "ATM"};
constexpr std::string_view kCommonWords[] = {"MASS", "MOLAR", "DEG", "RAD"};

constexpr NumberFormatRec kRecordedFormat = {NumberStyle::Auto, 3};

bool IsOneOf(std::string_view word, std::span<const std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The word for a setting's value with its blank; nothing for a value that has none.
template <typename Setting>
std::string WordFor(Setting setting, std::initializer_list<const char*> words) {
  const auto position = static_cast<size_t>(setting);
  return position < words.size() ? words.begin()[position] + std::string(" ") : "";
}

// As 1.0E-0006.
std::string ScientificText(Real x) {
  const std::string text = fmt::format("{:.1E}", x);
  const size_t digits = text.find('E') + 2;
  return fmt::format("{}{:0>4}", text.substr(0, digits), text.substr(digits));
}

// A macro may come from a machine with the other decimal separator.
std::optional<Real> NumberOf(const MacroItem& item) {
  if (!item.Value) return std::nullopt;
  const std::optional<Real> plain = ParsePlainNumber(ReplaceAll(*item.Value, ",", "."));
  return plain ? plain : TextToNumber(*item.Value);
}

std::nullopt_t Unrecognized(std::string_view word, std::string_view argument) {
  FailUnrecognized(fmt::format("{} {}", word, argument));
  return std::nullopt;
}

bool ReadStopCritItem(const MacroItem& item, StopCriteriaRec& criteria) {
  const auto is = [&](std::string_view prefix) { return StartsWithNoCase(item.Name, prefix); };
  if (is("It") || is("Time")) {
    const int count = ParsePlainInteger(item.Value.value_or("")).value_or(0);
    (is("It") ? criteria.MaxIterations : criteria.TimeLimitSeconds) = count;
    return count >= 1 && (is("Time") || count <= kMaxIterationLimit);
  }
  const Real tolerance = NumberOf(item).value_or(0);
  (is("Res") ? criteria.RelResidualTol : criteria.ChangeInVarsTol) = tolerance;
  return (is("Res") || is("Var")) && tolerance > 0 && tolerance <= 1;
}

bool ReadDefVarInfoItem(const MacroItem& item, DefaultVarInfoRec& info) {
  if (!item.Value) return false;
  const std::string name = ToUpper(item.Name);
  const std::string& value = *item.Value;
  if (name == "UNITS") {
    info.Units = value;
    return value.size() <= kMaxUnitsLength;
  }
  if (name == "DISPLAY") {
    const auto style = value.size() == 2 && IsDigit(value[1]) ? DefaultStyleOf(value[0]) : std::nullopt;
    if (style) info.Format = {*style, value[1] - '0'};
    return style.has_value();
  }
  Real* const field = name == "GUESS"   ? &info.Guess
                      : name == "LOWER" ? &info.Lower
                      : name == "UPPER" ? &info.Upper
                                        : nullptr;
  const std::optional<Real> number = NumberOf(item);
  if (field && number) *field = *number;
  return field && number;
}

}  // namespace

std::string UnitsLine(const UnitSystemRec& units) {
  const std::string common =
      WordFor(units.MolarBasis, {"MASS", "MOLAR"}) + WordFor(units.AngleUnit, {"DEG", "RAD"});
  // A metric code under English units (which read it as psia) gets no word, so that a replay keeps it for a
  // later switch back to SI.
  if (units.EnglishUnits)
    return "UNITS " + WordFor(units.TempScale, {"F", "R"}) + WordFor(units.PressureUnit, {"psia", "atm"}) +
           common;
  return "UNITS " + WordFor(units.TempScale, {"C", "K"}) +
         WordFor(units.PressureUnit, {"kPa", "bar", "Pa", "MPa"}) + common +
         WordFor(units.EnergyUnit, {"J", "KJ"});
}

// The units themselves say which system is meant.
std::optional<UnitSystemRec> ReadUnitsLine(std::string_view argument, UnitSystemRec units) {
  bool si = false;
  bool english = false;
  const std::vector<MacroItem> items = SplitMacroItems(ToUpper(argument));
  for (const MacroItem& item : items) {
    const bool of_si = IsOneOf(item.Name, kSiWords);
    const bool of_english = IsOneOf(item.Name, kEnglishWords);
    if (item.Value || !(of_si || of_english || IsOneOf(item.Name, kCommonWords)))
      return Unrecognized("UNITS", argument);
    si |= of_si;
    english |= of_english;
  }
  if (items.empty() || (si && english)) return Unrecognized("UNITS", argument);

  if (si || english) units.EnglishUnits = english;
  for (const MacroItem& item : items) ApplyUnitWord(item.Name, units);
  // As with $UNITSYSTEM, a metric pressure code outlasts the switch to English for a later switch back.
  if (units.EnglishUnits) units.EnergyUnit = EnergyUnits::KJ;
  return units;
}

std::string StopCritLine(const StopCriteriaRec& criteria) {
  return fmt::format("StopCrit  It={}  Time={}  Res={}  Var={}", criteria.MaxIterations,
                     criteria.TimeLimitSeconds, ScientificText(criteria.RelResidualTol),
                     ScientificText(criteria.ChangeInVarsTol));
}

std::optional<StopCriteriaRec> ReadStopCritLine(std::string_view argument, StopCriteriaRec criteria) {
  if (argument.empty()) return Unrecognized("StopCrit", argument);
  for (const MacroItem& item : SplitMacroItems(argument)) {
    if (ReadStopCritItem(item, criteria)) continue;
    // A known setting with a value out of its range is no unknown command.
    const auto is = [&](std::string_view prefix) { return StartsWithNoCase(item.Name, prefix); };
    if (!item.Value || !(is("It") || is("Time") || is("Res") || is("Var")))
      return Unrecognized("StopCrit", argument);
    const std::string range = is("It")     ? fmt::format("a whole number from 1 to {}", kMaxIterationLimit)
                              : is("Time") ? std::string("a whole number of seconds from 1")
                                           : std::string("a number above 0 and at most 1");
    Fail(Msg::IllegalInput, fmt::format("{}={}: it must be {}", item.Name, *item.Value, range));
    return std::nullopt;
  }
  return criteria;
}

std::string DefVarInfoLine(char letter, const DefaultVarInfoRec& before, const DefaultVarInfoRec& info) {
  std::string line = fmt::format("DEFVARINFO {}", letter);
  if (info.Guess != before.Guess) line += "  GUESS=" + FormatNumberUngrouped(kRecordedFormat, info.Guess);
  if (info.Lower != before.Lower) line += "  LOWER=" + FormatNumberUngrouped(kRecordedFormat, info.Lower);
  if (info.Upper != before.Upper) line += "  UPPER=" + FormatNumberUngrouped(kRecordedFormat, info.Upper);
  if (info.Format != before.Format) {
    line += fmt::format("   DISPLAY={}{}", DefaultStyleLetter(info.Format.Style),
                        info.Format.Style == NumberStyle::Hidden ? 0 : info.Format.Digits);
  }
  if (info.Units != before.Units) line += "  UNITS='" + info.Units + "'";
  return line;
}

std::optional<DefaultVarInfoTable> ReadDefVarInfoLine(std::string_view argument, DefaultVarInfoTable table) {
  const std::vector<MacroItem> items = SplitMacroItems(argument);
  if (items.size() < 2 || items[0].Value || items[0].Name.size() != 1 || !IsLetter(items[0].Name[0]))
    return Unrecognized("DEFVARINFO", argument);
  DefaultVarInfoRec& info = table[ToUpper(items[0].Name[0]) - 'A'];
  for (const MacroItem& item : std::span(items).subspan(1)) {
    if (!ReadDefVarInfoItem(item, info)) return Unrecognized("DEFVARINFO", argument);
  }
  return table;
}

char DefaultStyleLetter(NumberStyle style) {
  for (const DefaultStyle& entry : kDefaultStyles) {
    if (entry.Style == style) return entry.Letter;
  }
  return kDefaultStyles[0].Letter;
}

std::optional<NumberStyle> DefaultStyleOf(char letter) {
  if (ToUpper(letter) == 'N') return NumberStyle::Hidden;  // as Variable Information writes it
  for (const DefaultStyle& entry : kDefaultStyles) {
    if (entry.Letter == ToUpper(letter)) return entry.Style;
  }
  return std::nullopt;
}

}  // namespace zor
