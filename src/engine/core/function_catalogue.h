#pragma once

// The built-in functions and the property functions, as the compiler and the function browser see them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/tokens.h"

namespace zor {

// How the LaTeX output writes a function's name. A negative kind also keeps it out of the function browser.
enum class Typeset : int32_t {
  UnlistedBessel = -4,
  Unlisted = -1,
  Plain = 0,
  LatexCommand = 1,  // \sin
  Boxed = 2,         // \mbox{Round}
  AbsoluteValue = 3,
  Bessel = 4,
};

// Values of ArgCount that are not counts.
inline constexpr int kSeriesArguments = -2;  // SUM and PRODUCT
inline constexpr int kTemperatureOnly = -1;  // property functions
inline constexpr int kPressureOnly = -2;

struct BuiltInFunctionRec {
  std::string_view Name;  // compare it without case
  int ArgCount = 0;       // for a property function: the properties that follow the substance
  zor::Token Token = zor::Token::None;
  int32_t SubCode = 0;  // of the enumeration that goes with Token
  int HelpTopic = 0;
  Typeset TypesetKind = Typeset::Plain;
  std::string_view Template;  // an example call; for a property function, the result's symbol and "@"

  template <class Code>
  Code SubCodeAs() const {
    return static_cast<Code>(SubCode);
  }
  bool IsListed() const { return TypesetKind >= Typeset::Plain; }
};

// In the order of the function browser. The property functions are in properties/framework/property_table.h.
std::span<const BuiltInFunctionRec> BuiltInFunctions();

// By name in any case; null when there is none. An entry with Token::NotCompiled is found like any other.
const BuiltInFunctionRec* FindBuiltInFunction(std::string_view name);

// The first built-in function that compiles to this. The sub-code counts only for a token that has several
// members.
const BuiltInFunctionRec* FindFunctionByToken(Token token, int32_t sub_code = 0);

// What the UnitSystem function can ask about.
enum class UnitSystemKeyword : int32_t {
  SI = 1,
  English,
  Mass,
  Molar,
  Degrees,
  Radians,
  KPa,
  Bar,
  Psia,
  Atm,
  C,
  K,
  F,
  R,
  Pa,
  MPa,
  KJ,
  J,
};

// By the first two characters, in any case.
std::optional<UnitSystemKeyword> FindUnitSystemKeyword(std::string_view word);

}  // namespace zor
