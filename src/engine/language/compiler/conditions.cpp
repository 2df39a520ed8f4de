/*
 * Turns the text of a condition into a nested call of the logical function and sets that equal to
 * zero, so that it can be compiled like an equation. RewriteCondition hands the text to a
 * ConditionRewriter, whose Logical works down recursively: it strips outer parentheses, cuts at a
 * comparison or a connective, and lets Call put the pieces together again. Negation is no step of
 * its own, but swaps each operator for its opposite on the way. Errors go to the shared error
 * state, which Rewrite checks before it returns a text.
 */
#include "engine/language/compiler/conditions.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/core/tokens.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/compiler/translator.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

struct LogicalOperator {
  std::string_view Text;
  LogicalCode Code;
  LogicalCode Opposite;
};

// Those of two characters come first, so that they are found whole.
constexpr LogicalOperator kComparisons[] = {
    {"<=", LogicalCode::LessOrEqual, LogicalCode::Greater},
    {"=<", LogicalCode::LessOrEqual, LogicalCode::Greater},
    {">=", LogicalCode::GreaterOrEqual, LogicalCode::Less},
    {"=>", LogicalCode::GreaterOrEqual, LogicalCode::Less},
    {"<>", LogicalCode::NotEqual, LogicalCode::Equal},
    {"<", LogicalCode::Less, LogicalCode::GreaterOrEqual},
    {">", LogicalCode::Greater, LogicalCode::LessOrEqual},
    {"=", LogicalCode::Equal, LogicalCode::NotEqual},
};

// The looser one comes first. The opposite holds when both operands are negated too.
constexpr LogicalOperator kConnectives[] = {
    {"OR", LogicalCode::Or, LogicalCode::And},
    {"AND", LogicalCode::And, LogicalCode::Or},
};

// A text cut in two at an operator.
struct Operation {
  const LogicalOperator* Operator;
  // Both sides are views into the text that was cut, so they must not outlive it.
  std::string_view Left;
  std::string_view Right;
};

Operation CutAt(std::string_view text, size_t position, const LogicalOperator& op) {
  return {&op, text.substr(0, position), text.substr(position + op.Text.size())};
}

std::optional<Operation> FindComparison(std::string_view text) {
  const size_t position = FindTopLevel(text, "<>=");
  if (position == kNotFound) return std::nullopt;
  for (const LogicalOperator& op : kComparisons) {
    if (text.substr(position).starts_with(op.Text)) return CutAt(text, position, op);
  }
  return std::nullopt;
}

std::optional<Operation> FindConnective(std::string_view text) {
  // Trying OR before AND is what makes AND bind more tightly: "(a=1) AND (b=2) OR (c=3)" is cut at
  // OR, and its left side is cut at AND one level further down.
  for (const LogicalOperator& op : kConnectives) {
    if (const size_t position = FindTopLevelWord(text, op.Text); position != kNotFound)
      return CutAt(text, position, op);
  }
  return std::nullopt;
}

// The first "<" or ">" outside quotes, at any depth; 0 when there is none.
char FirstInequality(std::string_view text) {
  bool quoted = false;
  for (const char c : text) {
    if (c == '\'') quoted = !quoted;
    if (!quoted && (c == '<' || c == '>')) return c;
  }
  return 0;
}

std::string_view WithoutOuterParentheses(std::string_view text) {
  text = Trim(text);
  // The parenthesis that opens the text must close at its very end: "((a<b))" becomes "a<b", but
  // "(a)*(b)" stays whole.
  for (int i = 0; i < kMaxNesting && text.starts_with('(') && FindClosing(text, 0) == text.size() - 1; ++i) {
    text = Trim(text.substr(1, text.size() - 2));
  }
  return text;
}

class ConditionRewriter {
 public:
  ConditionRewriter(std::string_view condition, bool negated)
      : condition_(Trim(condition)), negated_(negated) {}

  std::optional<std::string> Rewrite() {
    const std::string_view text = WithoutOuterParentheses(condition_);
    // A lone "flag" becomes "flag=1". Values joined by a connective without a comparison sign get
    // "=1" too, and are then refused by CheckLoneComparison.
    const bool bare_value =
        !FindComparison(text) && (!FindConnective(text) || text.find_first_of("<>=") == kNotFound);
    std::string call = bare_value ? Logical(std::string(text) + "=1", 0) : Logical(text, 0);
    if (Failed()) return std::nullopt;
    return call + "=0";
  }

 private:
  std::string Logical(std::string_view written, int nesting) {
    if (nesting > kMaxNesting) Fail(Msg::IfSyntax);
    if (Failed()) return {};
    const std::string_view text = WithoutOuterParentheses(written);
    const std::optional<Operation> connective = FindConnective(text);
    if (const std::optional<Operation> comparison = FindComparison(text)) {
      CheckLoneComparison(*comparison, connective.has_value());
      return Call(*comparison->Operator, comparison->Left, comparison->Right);
    }
    if (connective) {
      // The left side is finished first. If it fails, the call for the right side returns at once
      // and adds no second error.
      const std::string left = Logical(connective->Left, nesting + 1);
      return Call(*connective->Operator, left, Logical(connective->Right, nesting + 1));
    }
    // A truth value held in a variable.
    if (FirstInequality(text) != 0) FailUnrecognised();
    // Negating a truth value turns 1 into 1-1=0 and 0 into 1-0=1.
    return fmt::format("{}({})", negated_ ? "1-" : "", text);
  }

  void CheckLoneComparison(const Operation& comparison, bool beside_connective) const {
    // In "a<b<c" the cut is at the first "<", so the right side "b<c" still holds one. The message
    // names that character.
    if (const char another = FirstInequality(comparison.Right)) {
      FailWithText(MessageText(Msg::IfSyntax) + "  " +
                   MessageText(Msg::IllegalCharacter, another, condition_));
    } else if (beside_connective || FirstInequality(comparison.Left) != 0 ||
               FindComparison(comparison.Right)) {
      FailUnrecognised();
    }
  }

  std::string Call(const LogicalOperator& op, std::string_view left, std::string_view right) const {
    // Negated, "(a<b) AND (c>d)" is written as the OR of a>=b and c<=d: the operands were already
    // negated when their own calls were written.
    return fmt::format("{0}({1}{2}{3}{2}{4})", kLogicalFunction,
                       static_cast<int>(negated_ ? op.Opposite : op.Code), g_separators.ListSeparator,
                       Trim(left), Trim(right));
  }

  static void FailUnrecognised() { FailWithHelp(help::kConditions, Msg::BadBooleanOperator); }

  std::string_view condition_;
  bool negated_;
};

}  // namespace

std::optional<std::string> RewriteCondition(std::string_view condition, bool negated) {
  return ConditionRewriter(condition, negated).Rewrite();
}

}  // namespace zor
