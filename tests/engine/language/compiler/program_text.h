/*
 * Turns a compiled equation back into space-separated words, so that a test can compare a whole
 * program with one string. ForEachToken hands over the tokens, and a lambda words each one.
 */
#pragma once

#include <fmt/format.h>

#include <string>

#include "engine/core/string_table.h"
#include "engine/equations/problem.h"

namespace zor {

// A program of the main set in words: "x 1 y , @233 =". Function tokens appear as "@" and their number.
inline std::string ProgramText(const EquationRec& equation) {
  std::string text;
  // Neither list is indexed by the token's operand: each constant or integer token takes the next
  // entry, so the words are right only if tokens arrive in program order.
  size_t constant = 0;
  size_t integer = 0;
  const auto word = [&](Token token, int operand) -> std::string {
    if (token == Token::PushConstant) {
      // Read before the next line advances the index that units and value share.
      const int units = equation.UnitsOfConstant(constant);
      return fmt::format("{:.6g}{}", static_cast<double>(equation.Constants[constant++]),
                         units == 0 ? "" : '[' + NameByIndex(units) + ']');
    }
    if (token == Token::PushInteger) return '\'' + NameByIndex(equation.IntegerList[integer++]) + '\'';
    if (token == Token::PushVariable) return MainModule().Variables[operand].Name;
    if (token == Token::PushImaginaryPart) return "im:" + MainModule().Variables[operand].Name;
    // The token's number is the index here, so 5 gives + and 10 the sign change ~.
    if (IsOperator(token)) return std::string(1, " .)(,+-=*/~^:"[static_cast<int>(token)]);
    return fmt::format("@{}", static_cast<int>(token));
  };
  ForEachToken(equation,
               [&](Token token, int operand) { text += (text.empty() ? "" : " ") + word(token, operand); });
  return text;
}

}  // namespace zor
