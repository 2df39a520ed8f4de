#pragma once

// From the prepared text of an expression to the postfix program of an equation.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/equation.h"

namespace zor {

// The function that a condition is rewritten to call: kind, left operand, right operand.
inline constexpr char kLogicalFunction = '?';

// Appends to the program of one equation. Whatever returns false has set the error.
class Translator {
 public:
  // What the text being translated is part of.
  struct Context {
    bool Complex = false;    // a name stands for a pair of variables
    bool LonePart = false;   // a real equation in complex mode: "z_i" is that variable, not Imag(z)
    bool RealOnly = false;   // the arguments of something that takes only the real parts
    bool Condition = false;  // of an IF statement
    bool InSeries = false;   // a term of SUM or PRODUCT
  };

  explicit Translator(EquationRec& equation);

  EquationRec& Equation() { return equation_; }
  Context& Mode() { return mode_; }

  bool Expression(std::string_view text);

  void Emit(Token token) { equation_.EmitToken(token); }
  void AddConstantOperand(Real value, std::string_view units = {});
  void AddStringOperand(std::string_view text);

  // Pushes a local inside a routine, else a variable. Any subscript has been evaluated.
  bool PushName(std::string_view name);

 private:
  // These take what they translate off the front of `text`.
  bool Operand(std::string_view& text);
  bool Group(std::string_view& text);
  bool ParseNumberOperand(std::string_view& text);
  bool TranslateName(std::string_view& text);
  bool LogicalCall(std::string_view& text);

  bool PolarForm(std::string_view operand, size_t polar_sign);
  bool TranslateCall(std::string_view name, std::string_view arguments);
  bool TranslateElement(std::string_view written);
  bool ArrayElementAtRunTime(std::string_view name);
  bool ComplexName(std::string_view name);
  bool PushVariable(std::string_view name, Token push);

  EquationRec& equation_;
  Context mode_;
  int nesting_ = 0;
};

// "z_r" or "z_i", in any case.
bool IsPartName(std::string_view name);

// One argument as it is written. An array range stands for its elements.
struct Argument {
  std::string_view Text;
  std::optional<std::vector<std::string>> Elements;

  int Count() const { return Elements ? static_cast<int>(Elements->size()) : 1; }
};

struct ArgumentList {
  std::vector<Argument> Written;
  int Count = 0;  // with the ranges expanded

  std::vector<int> GroupSizes() const;
};

// The arguments between the parentheses of a call. They point into `text`.
std::optional<ArgumentList> ScanArguments(std::string_view text);

// Writes the operands of one call, with a separator token after each but the first, and then its token.
class CallWriter {
 public:
  // A sub-code above 0 is the first operand.
  explicit CallWriter(Translator& translator, int sub_code = 0);

  void Number(Real value);
  void String(std::string_view text);
  // `offset` plus the number of a variable of the current set, noted so that a copy of the equation can
  // renumber it.
  void VariableCode(int number, int offset = 0);
  bool Expression(std::string_view text);
  bool Values(const Argument& argument);
  bool Values(const ArgumentList& arguments);

  // Always true, to end a chain of steps.
  bool Finish(Token token);

 private:
  bool Separate();

  Translator& translator_;
  bool first_ = true;
};

}  // namespace zor
