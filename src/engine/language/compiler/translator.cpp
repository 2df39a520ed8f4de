/*
 * Turns the text of an expression into postfix tokens appended to one equation. Expression
 * alternates operands with operators, and Operand picks a translator by the first character, which
 * shortens the caller's view of the text by what it used. Parentheses and call arguments come back
 * to Expression, so the nesting count and the mode are shared by all levels. CallWriter puts the
 * operands of a call, their separators and the closing token in order. After a failure the tokens
 * already emitted stay in the equation.
 */
#include "engine/language/compiler/translator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/number_parse.h"
#include "engine/core/sentinels.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

Token BinaryOperator(char c) {
  switch (c) {
    case '+':
      return Token::Add;
    case '-':
      return Token::Subtract;
    case '*':
      return Token::Multiply;
    case '/':
      return Token::Divide;
    case '^':
      return Token::Power;
    default:
      return Token::None;
  }
}

// The equal sign and the list separator count here although BinaryOperator knows no token for
// them. They end a number, and Expression refuses them where an operand should start.
bool IsOperatorCharacter(char c) {
  return BinaryOperator(c) != Token::None || c == '=' || c == g_separators.ListSeparator;
}

// An operator's token is also its rank, and all associate to the left. The operators that wait therefore rise
// strictly, and there are never more than the six kinds.
class WaitingOperators {
 public:
  explicit WaitingOperators(EquationRec& equation) : equation_(equation) {}

  // Operators of the same or a higher rank leave first. In a-b-c the second minus sends out the
  // first, which gives a b - c - and so (a-b)-c.
  void Push(Token op) {
    EmitFrom(op);
    waiting_[count_++] = op;
  }
  void EmitAll() { EmitFrom(Token::Add); }

 private:
  void EmitFrom(Token lowest) {
    while (count_ > 0 && waiting_[count_ - 1] >= lowest) equation_.EmitToken(waiting_[--count_]);
  }

  EquationRec& equation_;
  std::array<Token, 6> waiting_{};
  size_t count_ = 0;
};

// For a character that is out of place, where an operand or an operator should be.
bool FailAt(char c) {
  if (c == ':') return Fail(Msg::ColonReserved);
  if (c == '=') return Fail(Msg::SeveralEqualSigns);
  if (c == '\'') return FailWithHelp(help::kStrings, Msg::IllegalStringUse);
  // These characters are legal elsewhere, so the likely trouble is a missing operator, as in 2(3),
  // where the number ends at the parenthesis.
  if (IsLetter(c) || IsDigitChar(c) || c == '(' || c == g_separators.ListSeparator) {
    return Fail(Msg::SyntaxErrorWithHints);
  }
  return Fail(Msg::IllegalVariableName, c);
}

// A number runs on through the sign of its exponent, the colons of a time and its units.
size_t NumberLength(std::string_view text) {
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {
      // Jumps over the units, whose slashes and signs would otherwise end the number. Without a
      // closing bracket the rest of the text is taken.
      i = std::min(text.find(']', i), text.size() - 1);
    } else if (c == ':') {
      // 12:30 is one literal, but a colon without a digit after it is left for the caller to
      // refuse.
      if (i + 1 == text.size() || !IsDigit(text[i + 1])) return i;
    } else if (IsOperatorCharacter(c) || c == '(' || c == ')' || c == kPolarSign) {
      const bool exponent_sign = (c == '+' || c == '-') && ToUpper(text[i - 1]) == 'E';
      if (!exponent_sign) return i;
    }
  }
  return text.size();
}

// An operand of the polar sign, which may begin with a sign of its own.
size_t PolarOperandLength(std::string_view text) {
  // Without this step a leading sign would be found as the end of the operand and give a length of
  // 0.
  const size_t start = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  if (start < text.size() && IsDigitChar(text[start])) return start + NumberLength(text.substr(start));
  return std::min(FindTopLevel(text, "+-*/^<", start), text.size());
}

// Takes "deg" or "rad" off the end of a number.
Token TakeAngleSuffix(std::string_view& literal, bool complex) {
  constexpr size_t kSuffixLength = 3;
  // Outside complex mode "deg" stays on the literal and is left to ReadNumber, while "rad" is
  // taken in either mode.
  const bool degrees = complex && EndsWithNoCase(literal, "DEG");
  if (!degrees && !EndsWithNoCase(literal, "RAD")) return Token::None;
  literal.remove_suffix(kSuffixLength);
  return degrees ? Token::AngleInDegrees : Token::AngleInRadians;
}

std::optional<Real> ReadNumber(std::string_view number) {
  const bool time = Contains(number, ':');
  for (const char c : number) {
    if (time || IsNumberChar(ToUpper(c))) continue;
    Fail(Msg::IllegalCharacter, c, number);
    return std::nullopt;
  }
  const std::optional<Real> value = TryParseNumber(number);
  if (!value) Fail(Msg::CannotInterpret, number);
  // 1E3999 is infinity; a number beyond it would be taken for one of the marks that lie near it.
  if (value && *value > kInfinity) {
    FailWithText(fmt::format("{} The number {} is beyond 1E3999, which ZOR takes for infinity.",
                             MessageText(Msg::OverflowException), number));
    return std::nullopt;
  }
  return value;
}

}  // namespace

Translator::Translator(EquationRec& equation) : equation_(equation) { mode_.Complex = CompilingComplex(); }

void Translator::AddConstantOperand(Real value, std::string_view units) {
  // The token carries no index, so constants and their tokens must be appended in the same order.
  // A units index of 0 means no units.
  equation_.AddConstant(value, units.empty() ? 0 : FindOrAddName(units));
  Emit(Token::PushConstant);
}

void Translator::AddStringOperand(std::string_view text) {
  equation_.IntegerList.push_back(FindOrAddName(text));
  Emit(Token::PushInteger);
}

bool Translator::Expression(std::string_view text) {
  // Groups and call arguments recurse through here, and the limit keeps deeply nested text from
  // exhausting the stack.
  const ScopedValue deeper(nesting_, nesting_ + 1);
  if (nesting_ > kMaxNesting) return Fail(Msg::SyntaxError);
  if (IsQuoted(text)) {
    AddStringOperand(Unquoted(text));
    // AddStringOperand returns nothing, so its failure shows only in the global error state.
    return !Failed();
  }

  WaitingOperators operators(equation_);
  bool after_operator = text.starts_with('-');
  if (after_operator) {
    // A leading minus waits like any other operator, and its rank against the next one decides how
    // much is negated.
    operators.Push(Token::Negate);
    text.remove_prefix(1);
  }
  while (true) {
    // A plus before an operand is dropped, so a*+b is accepted. A minus there is refused, and a
    // negative factor needs parentheses.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || IsOperatorCharacter(text[0])) {
      return Fail(after_operator ? Msg::SyntaxError : Msg::SyntaxErrorWithHints);
    }
    if (!Operand(text) || Failed()) return false;
    if (text.empty()) break;

    const Token op = BinaryOperator(text[0]);
    if (op == Token::None) return FailAt(text[0]);
    operators.Push(op);
    text.remove_prefix(1);
    after_operator = true;
  }
  operators.EmitAll();
  return true;
}

bool Translator::Operand(std::string_view& text) {
  if (mode_.Complex) {
    // The search for a polar sign must come first, since the branches below would consume the
    // magnitude as a plain operand.
    const size_t magnitude = PolarOperandLength(text);
    if (text.substr(magnitude).starts_with(kPolarSign)) {
      // A magnitude 10 and an angle 30deg give 2 + 1 + 5 = 8 characters, the 1 being the sign
      // between them.
      const std::string_view operand =
          text.substr(0, magnitude + 1 + PolarOperandLength(text.substr(magnitude + 1)));
      text.remove_prefix(operand.size());
      return PolarForm(operand, magnitude);
    }
  }
  if (IsLetter(text[0])) return TranslateName(text);
  if (IsDigitChar(text[0])) return ParseNumberOperand(text);
  if (text[0] == '(') return Group(text);
  if (text[0] == kLogicalFunction && mode_.Condition) return LogicalCall(text);
  return FailAt(text[0]);
}

bool Translator::PolarForm(std::string_view operand, size_t polar_sign) {
  CallWriter call(*this, FindBuiltInFunction("POLARTORECT")->SubCode);
  // Both halves are translated as expressions of their own, so a suffix on the angle is handled by
  // ParseNumberOperand.
  return call.Expression(operand.substr(0, polar_sign)) && call.Expression(operand.substr(polar_sign + 1)) &&
         call.Finish(Token::PolarToRect);
}

bool Translator::Group(std::string_view& text) {
  const size_t close = FindClosing(text, 0);
  if (close == kNotFound) return Fail(Msg::UnmatchedParentheses);
  // For (a+b) the closing parenthesis is at 4, and the 3 characters after the opening one are
  // translated. Empty parentheses fail inside Expression.
  if (!Expression(text.substr(1, close - 1))) return false;
  text.remove_prefix(close + 1);

  // Only a constant can carry units, so those of a parenthesis go on a factor 1.
  if (const size_t end = text.starts_with('[') ? text.find(']') : kNotFound; end != kNotFound) {
    // (a+b)[m] becomes a b + 1 *, with the units m on the 1.
    AddConstantOperand(1, text.substr(1, end - 1));
    Emit(Token::Multiply);
    text.remove_prefix(end + 1);
  }
  return true;
}

bool Translator::LogicalCall(std::string_view& text) {
  const size_t close = text.substr(1).starts_with('(') ? FindClosing(text, 1) : kNotFound;
  if (close == kNotFound) return FailAt(text[0]);
  // In ?(1,a,b) the closing parenthesis is at 7, so the 5 characters from position 2 are split.
  const std::vector<std::string_view> operands = SplitArguments(text.substr(2, close - 2));
  if (operands.size() != 3) return Fail(Msg::IfSyntax);
  text.remove_prefix(close + 1);
  CallWriter call(*this);
  return call.Expression(operands[0]) && call.Expression(operands[1]) && call.Expression(operands[2]) &&
         call.Finish(Token::Logical);
}

bool Translator::ParseNumberOperand(std::string_view& text) {
  std::string_view literal = text.substr(0, NumberLength(text));
  text.remove_prefix(literal.size());
  // In complex mode Operand has already taken such a number as a polar form, so this is reached in
  // a real equation.
  if (text.starts_with(kPolarSign)) return Fail(Msg::IllegalCharacter, kPolarSign, literal);

  const Token angle = TakeAngleSuffix(literal, mode_.Complex);
  // The suffix is removed before this, and 30[deg] is not mistaken for an angle because it ends in
  // a bracket.
  const size_t open = std::min(literal.find('['), literal.size());
  const std::optional<Real> value = ReadNumber(literal.substr(0, open));
  if (!value) return false;
  // 5[m/s] gives the value 5 and the units m/s. The temporary string lives until the call returns,
  // long enough for the view passed on.
  AddConstantOperand(*value, open == literal.size() ? "" : RemoveAll(literal.substr(open + 1), ']'));
  if (angle != Token::None) Emit(angle);
  return true;
}

// The sizes add up to Count: X[1..3] followed by y gives 3 and 1.
std::vector<int> ArgumentList::GroupSizes() const {
  std::vector<int> sizes;
  for (const Argument& argument : Written) sizes.push_back(argument.Count());
  return sizes;
}

std::optional<ArgumentList> ScanArguments(std::string_view text) {
  ArgumentList list;
  for (const std::string_view written : SplitArguments(text)) {
    Argument argument{written, std::nullopt};
    // In template mode a range stays as written and counts as one argument.
    if (IsArrayRange(written) && !g_compile.TemplateMode) {
      argument.Elements = ExpandRanges(written);
      if (!argument.Elements) return std::nullopt;
    }
    list.Count += argument.Count();
    // Checked after each argument, so that a long list of ranges stops before the next one is
    // expanded.
    if (list.Count > 2 * kVariableCapacity) {
      Fail(Msg::NotEnoughMemoryForProcess);
      return std::nullopt;
    }
    list.Written.push_back(std::move(argument));
  }
  return list;
}

CallWriter::CallWriter(Translator& translator, int sub_code) : translator_(translator) {
  if (sub_code > 0) Number(sub_code);
}

bool CallWriter::Separate() {
  // The first operand only clears the flag, so n operands get n - 1 separators. The constant
  // result lets callers end a chain with it.
  if (!std::exchange(first_, false)) translator_.Emit(Token::ArgumentSeparator);
  return true;
}

void CallWriter::Number(Real value) {
  // The constant is stored without its sign: -3 becomes the constant 3 followed by Negate.
  translator_.AddConstantOperand(std::abs(value));
  if (value < 0) translator_.Emit(Token::Negate);
  Separate();
}

void CallWriter::String(std::string_view text) {
  translator_.AddStringOperand(text);
  Separate();
}

void CallWriter::VariableCode(int number, int offset) {
  EquationRec& equation = translator_.Equation();
  // The size is read before Number adds the constant, so it is the index that the code will get.
  // With 4 constants present, 4 is noted.
  equation.VariableCodes.push_back({static_cast<int>(equation.Constants.size()), offset});
  Number(offset + number);
}

bool CallWriter::Expression(std::string_view text) { return translator_.Expression(text) && Separate(); }

bool CallWriter::Values(const Argument& argument) {
  if (!argument.Elements) return Expression(argument.Text);
  // The elements follow one another without separators, and the whole range gets at most one. A
  // reader of the program therefore needs the group sizes to tell arguments apart.
  for (const std::string& element : *argument.Elements) {
    if (!translator_.Expression(element)) return false;
  }
  return Separate();
}

bool CallWriter::Values(const ArgumentList& arguments) {
  // Stops at the first argument that fails; an empty list succeeds and writes nothing.
  return std::all_of(arguments.Written.begin(), arguments.Written.end(),
                     [this](const Argument& argument) { return Values(argument); });
}

bool CallWriter::Finish(Token token) {
  translator_.Emit(token);
  return true;
}

}  // namespace zor
