/*
 * Brings guesses and limits in line with the variables that they are linked to, and checks them.
 * CheckAllGuessLimits walks the unknowns of the active sets and hands each to CheckGuessLimits,
 * which resolves the links, copies the guess to the value and then clamps the guess. The first
 * failure ends the walk. UpdateLinkedLimits only reads the linked values, on behalf of
 * ClampToLimits.
 */
#include "engine/solver/limits.h"

#include <algorithm>
#include <span>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/solver/help_topics.h"

namespace zor {
namespace {

// The value of a linked variable, brought within its own limits; nothing while it has none.
std::optional<Real> ResolveLinkedValue(VariableRec& linked) {
  if (linked.Value == kNoValue) return {};
  // The linked variable itself is changed. The upper limit is applied last, so it wins should the
  // two be inverted.
  linked.Value = std::min(std::max(linked.Value, linked.LowerLimit), linked.UpperLimit);
  return linked.Value;
}

void MoveGuessInside(VariableRec& variable) {
  const NumberFormatRec format = variable.Format;
  g_error.ErrorHelpContext = kHelpVariableInformation;
  // The warning has to come before the clamp, as it quotes the guess that lay outside.
  AddWarning(MessageText(Msg::GuessOutsideLimits, VariableDisplayName(variable),
                         FormatNumber(format, variable.Guess), FormatNumber(format, variable.LowerLimit),
                         FormatNumber(format, variable.UpperLimit)));
  variable.Guess = std::min(std::max(variable.Guess, variable.LowerLimit), variable.UpperLimit);
}

}  // namespace

std::string VariableDisplayName(const VariableRec& variable) {
  const std::string_view name = variable.Name;
  const size_t backslash = name.find('\\');
  if (!name.starts_with('@') || backslash == name.npos) return variable.Name;
  const int index = ParsePlainInteger(name.substr(1, backslash - 1)).value_or(-1);
  // The -1 of an unreadable number ends here too, and the raw name serves.
  if (index < 0 || index >= std::ssize(g_problem.ModuleList)) return variable.Name;

  // For "@2\a.x" the rest is "a.x", and the result is "x in module " with the name of entry 2.
  // Without a dot, find gives npos, and npos + 1 wraps to 0, which keeps the whole rest.
  const std::string_view rest = name.substr(backslash + 1);
  return std::string(rest.substr(rest.find('.') + 1)) + " in module " + g_problem.ModuleList[index]->Name;
}

bool CheckGuessLimits(ModuleRec& module, int number, bool use_guess) {
  VariableRec& variable = module.Variables[number];
  if (!module.Active || variable.IsString) return true;

  VariableRec* lower = module.Variables.Find(variable.LowerLimitLink);
  VariableRec* upper = module.Variables.Find(variable.UpperLimitLink);
  // A linked variable without a value leaves that side open, whereas the guess below then keeps
  // its old number.
  if (lower) variable.LowerLimit = ResolveLinkedValue(*lower).value_or(-kInfinity);
  if (upper) variable.UpperLimit = ResolveLinkedValue(*upper).value_or(kInfinity);
  if (VariableRec* linked = module.Variables.Find(variable.GuessLink)) {
    const std::optional<Real> guess = ResolveLinkedValue(*linked);
    variable.Guess = guess.value_or(variable.Guess);
    use_guess |= guess.has_value();
  }

  // The value is the guess as given; the guess itself is moved inside the limits for the next time.
  if (use_guess && variable.Guess != kNoValue) variable.Value = variable.Guess;
  // The linked limits of a called set may be waiting for its inputs.
  if (variable.LowerLimit > variable.UpperLimit && (module.IsMain() || (!lower && !upper))) {
    return Fail(Msg::LowerBoundNotBelowUpper, VariableDisplayName(variable));
  }
  // With a guess of 5 and limits of 0 and 3, Value is 5 by now and Guess becomes 3.
  if (variable.Guess < variable.LowerLimit || variable.Guess > variable.UpperLimit) MoveGuessInside(variable);
  return true;
}

bool CheckAllGuessLimits() {
  for (const auto& module : g_problem.ModuleList) {
    if (!module->Active) continue;
    // A set that an early call has solved may not be called again, and its values are results.
    const bool holds_results = !module->SavedArguments.empty() && g_run.TableRunNumber == 0;
    const std::span<const int> unknowns = Unknowns(*module);
    for (size_t place = 0; place < unknowns.size(); ++place) {
      module->Variables.PrefetchAhead<2, kRecordsAheadOfQuickWalk>(unknowns, place);
      // Results stay as values, but their limits are still checked, and a linked guess that has a
      // value still replaces them.
      if (!CheckGuessLimits(*module, unknowns[place], !holds_results)) return false;
    }
  }
  return true;
}

void UpdateLinkedLimits(const ModuleRec& module, VariableRec& variable) {
  if (const VariableRec* lower = module.Variables.Find(variable.LowerLimitLink)) {
    // The mark for no value must not be compared as a number, so it opens the limit instead.
    variable.LowerLimit = lower->Value == kNoValue ? -kInfinity : lower->Value;
  }
  if (const VariableRec* upper = module.Variables.Find(variable.UpperLimitLink)) {
    variable.UpperLimit = upper->Value == kNoValue ? kInfinity : upper->Value;
  }
}

void FailEqualLimits(const VariableRec& variable) { Fail(Msg::LowerBoundNotBelowUpper, variable.Name); }

}  // namespace zor
