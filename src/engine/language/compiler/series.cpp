// SUM and PRODUCT. The index form is written out term by term.

#include <algorithm>
#include <cstdint>

#include "engine/core/errors.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Room for a million short terms. A mistyped limit ends here and not with the machine's memory.
constexpr size_t kMaxProgramLength = 4'000'000;

// Both limits are included. The defaults give the two terms that template mode uses.
struct IndexLimits {
  int Lower = 1;
  int Upper = 2;
};

std::optional<IndexLimits> EvaluateLimits(std::string_view lower, std::string_view upper,
                                          std::string_view name) {
  // In template mode the limits are not evaluated, so the series is compiled with the terms for 1
  // and 2.
  if (g_compile.TemplateMode) return IndexLimits{};
  const std::optional<int> first = EvalLoopLimit(lower, name);
  // The upper limit is left alone once the lower one has failed, so the first error is the one
  // reported.
  const std::optional<int> last = first ? EvalLoopLimit(upper, name) : std::nullopt;
  if (!last) return std::nullopt;
  return IndexLimits{*first, *last};
}

// Ignores letter case, as "i" and "I" are the same index.
bool IsLoopIndex(std::string_view name) {
  const std::vector<std::string>& indices = g_compile.LoopIndices;
  return std::any_of(indices.begin(), indices.end(),
                     [&](const std::string& index) { return EqualsNoCase(index, name); });
}

bool CompileListForm(Translator& translator, const BuiltInCall& call) {
  const BuiltInFunctionRec& function = call.Function;
  // Searches the whole argument text, so an operator inside a subscript is refused too.
  if (call.Arguments.find_first_of("+-*/^") != kNotFound) {
    return FailWithHelp(function.HelpTopic, Msg::OperationInListForm, function.Name);
  }
  return CompileListCall(translator, function.Token == Token::SumStart ? ListCode::Sum : ListCode::Product,
                         call.Arguments);
}

// Writes the program in postfix order. SUM(i^2, i=1, 3) gives the start token, 1^2, 2^2, Add, 3^2,
// Add and the end token.
bool CompileTerms(Translator& translator, Token start, std::string_view term, std::string_view index,
                  IndexLimits limits) {
  // Makes CompileSumProduct refuse an index form found inside a term.
  const ScopedValue in_series(translator.Mode().InSeries, true);
  translator.Emit(start);
  // The counter is wider than int, so it can step past an upper limit equal to the largest int and
  // end the loop.
  for (int64_t value = limits.Lower; value <= limits.Upper; ++value) {
    if (translator.Equation().Code.size() > kMaxProgramLength) return Fail(Msg::NotEnoughMemoryForProcess);
    if (!translator.Expression(SubstituteIndex(term, index, static_cast<int>(value)))) return false;
    // The first term has nothing before it to be joined to.
    if (value > limits.Lower) translator.Emit(start == Token::SumStart ? Token::Add : Token::Multiply);
  }
  translator.Emit(Token::SeriesEnd);
  return true;
}

}  // namespace

bool CompileSumProduct(Translator& translator, const BuiltInCall& call) {
  const BuiltInFunctionRec& function = call.Function;
  const std::vector<std::string_view> arguments = SplitArguments(call.Arguments);
  // The second argument decides the form: an equal sign at its top level, as in SUM(X[i], i=1,
  // 10), means the index form.
  const size_t equal_sign = arguments.size() < 2 ? kNotFound : FindTopLevel(arguments[1], "=");
  if (equal_sign == kNotFound) return CompileListForm(translator, call);
  // Reading the first character is fine because the argument holds at least the equal sign.
  if (arguments.size() != 3 || !IsLetter(arguments[1][0]))
    return FailWithHelp(function.HelpTopic, Msg::SumIndexSyntax);

  const std::string index = ToUpper(arguments[1].substr(0, equal_sign));
  // The index of a surrounding loop would clash with this one, so the name must be a new one.
  if (IsLoopIndex(index)) {
    return FailWithHelp(help::kDuplicate, Msg::DuplicateIndexInUse, index, index,
                        std::string(function.Name) + " function");
  }
  const auto limits = EvaluateLimits(arguments[1].substr(equal_sign + 1), arguments[2], function.Name);
  if (!limits) return false;
  // Comes after the list form has returned, so a plain list is still allowed inside a series.
  if (translator.Mode().InSeries) return Fail(Msg::NestedSum, function.Name);
  // Equal limits are accepted and give a single term.
  if (limits->Upper < limits->Lower) return FailWithHelp(function.HelpTopic, Msg::SumLimitsReversed);
  return CompileTerms(translator, function.Token, arguments[0], index, *limits);
}

}  // namespace zor
