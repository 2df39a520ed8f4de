/*
 * Removes the blanks from a statement in a single pass, before its names and operators are
 * translated. A blank is only remembered when it is met, and is judged once the next character
 * shows what it stood between.
 */
#include "engine/language/compiler/normalise.h"

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

bool PartsWords(char c) { return IsNameDelimiter(c) || (c == kPolarSign && CompilingComplex()); }

// CONVERT must be a whole name, so a longer name that merely ends in it does not count.
bool EndsWithConvert(std::string_view text) {
  constexpr std::string_view kName = "CONVERT";
  return EndsWithNoCase(text, kName) && IsWholeNameAt(kName, text, text.size() - kName.size());
}

// Follows the places where a blank may stand between two units: square brackets and a call of CONVERT.
class UnitsTracker {
 public:
  // Takes the text before the character, so that at an opening parenthesis the function's name is
  // its end. Inner parentheses are counted too, so that the first closing one does not end the
  // call early.
  void Pass(char c, std::string_view text_before) {
    if (c == '[') ++brackets_;
    if (c == ']' && brackets_ > 0) --brackets_;
    if (c == '(' && (convert_depth_ > 0 || EndsWithConvert(text_before))) ++convert_depth_;
    if (c == ')' && convert_depth_ > 0) --convert_depth_;
  }
  bool InUnits() const { return brackets_ > 0 || convert_depth_ > 0; }

 private:
  int brackets_ = 0;
  int convert_depth_ = 0;
};

}  // namespace

std::optional<std::string> NormaliseStatement(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  UnitsTracker units;
  bool quoted = false;
  bool after_blank = false;
  for (const char c : text) {
    if (c == '\x01' || c == '\r') continue;
    if (c == ' ' && !quoted) {
      // Blanks at the start are forgotten here; those at the end vanish because no character
      // follows them.
      after_blank = !result.empty();
      continue;
    }
    // Thus "2 * x" becomes 2*x, and "a b" is an error outside units.
    if (after_blank && !PartsWords(result.back()) && !PartsWords(c)) {
      if (!units.InUnits()) {
        if (StartsWithNoCase(result, "IF")) {
          FailWithHelp(help::kIfThenElse, Msg::IfOutsideRoutine);
        } else {
          FailWithHelp(help::kNone, Msg::SyntaxErrorWithHints);
        }
        return std::nullopt;
      }
      result += kMiddleDot;
    }
    after_blank = false;
    if (c == '\'') quoted = !quoted;
    // Brackets inside a quoted string are text and must not open or close units.
    if (!quoted) units.Pass(c, result);
    result += c;
  }
  return result;
}

}  // namespace zor
