#include "engine/language/compiler/subscripts.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/assumed_locals.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/compiler/whole_numbers.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kRangeMark = "..";

bool HasLetters(std::string_view text) { return std::any_of(text.begin(), text.end(), IsLetter); }

// What stands between the brackets of "X[...]", or nothing when the text has another shape.
std::optional<std::string_view> SubscriptOf(std::string_view name) {
  const size_t open = name.find('[');
  if (open == kNotFound || FindClosing(name, open) != name.size() - 1) return std::nullopt;
  return name.substr(open + 1, name.size() - open - 2);
}

size_t FindRangeMark(std::string_view index) {
  const size_t dot = FindTopLevel(index, ".");
  return dot != kNotFound && index.substr(dot).starts_with(kRangeMark) ? dot : kNotFound;
}

std::optional<WholeNumber> EvaluateIndex(std::string_view index) {
  if (!Contains(index, kMiddleDot)) return EvaluateWholeNumber(index, NumberPurpose::Subscript);
  return EvaluateWholeNumber(RemoveAll(index, kMiddleDot), NumberPurpose::Subscript);
}

// Whether the number has a value, which the statement being compiled then relies on.
bool IsFixed(const std::optional<WholeNumber>& number) {
  if (!number || !number->Determined) return false;
  AssumeLocalValues(number->AssumedSlots);
  return true;
}

// Appends the value of one index. Digits stay as they are written, so X[01] and X[1] are two variables.
bool AppendIndex(std::string_view index, ElementName& element) {
  if (index.empty() || IsAllDigits(index)) {
    element.Name += index;
    return true;
  }
  if (Contains("+-*/", index.back())) return Fail(Msg::SyntaxError);
  const std::optional<WholeNumber> number = EvaluateIndex(index);
  if (!number) return false;
  element.Name += std::to_string(number->Value);
  element.AtRunTime |= number->UsesLocal;
  return true;
}

bool AppendIndices(std::string_view indices, ElementName& element) {
  const char separator = g_separators.ListSeparator;
  for (size_t end = 0; (end = FindTopLevel(indices, {&separator, 1})) != kNotFound;) {
    if (!AppendIndex(indices.substr(0, end), element)) return false;
    element.Name += separator;
    indices.remove_prefix(end + 1);
  }
  return AppendIndex(indices, element);
}

// The texts that one index of a range runs through.
std::optional<std::vector<std::string>> IndexTexts(std::string_view index) {
  const size_t mark = FindRangeMark(index);
  if (mark == kNotFound) return std::vector{std::string(index)};
  const std::optional<int> first = EvalSubscript(index.substr(0, mark));
  const std::optional<int> last =
      first ? EvalSubscript(index.substr(mark + kRangeMark.size())) : std::nullopt;
  if (!last) return std::nullopt;
  if (int64_t{*last} - *first >= kVariableCapacity) {
    Fail(Msg::NotEnoughMemoryForProcess);
    return std::nullopt;
  }
  std::vector<std::string> texts;
  for (int64_t value = *first; value <= *last; ++value) texts.push_back(std::to_string(value));
  return texts;
}

}  // namespace

std::optional<int> EvalSubscript(std::string_view text) {
  const std::optional<WholeNumber> number = EvaluateIndex(text);
  if (!number) return std::nullopt;
  const bool open_ended = number->UsesLocal && (!number->Determined || number->Value < 1);
  return open_ended ? kOpenArrayLength : number->Value;
}

std::optional<int> EvalLoopLimit(std::string_view text, std::string_view limit_name) {
  const std::optional<WholeNumber> number =
      EvaluateWholeNumber(RemoveAll(text, ' '), NumberPurpose::LoopLimit);
  if (IsFixed(number)) return number->Value;
  // A loop over a local that has no value yet would silently come out empty.
  if (number) Fail(Msg::LoopLimitUndefined, "", text);
  if (FailedWith(Msg::LoopLimitUndefined))
    FailWithHelp(help::kDuplicate, Msg::LoopLimitUndefined, ToUpper(limit_name));
  return std::nullopt;
}

std::optional<ElementName> ProcessSubscript(std::string_view name) {
  if (!Contains(name, '[')) return ElementName{std::string(name)};
  const std::optional<std::string_view> indices = SubscriptOf(name);
  if (!indices) {
    FailWithHelp(help::kArrays, Msg::BadSubscript);
    return std::nullopt;
  }
  if (g_compile.TemplateMode) return ElementName{RemoveAll(name, kMiddleDot)};

  ElementName element{std::string(name.substr(0, name.find('[') + 1))};
  if (!AppendIndices(*indices, element)) {
    // A routine can work out any expression when it runs.
    const bool deferred = RoutineBeingCompiled() && FailedWith(Msg::BadSubscript) && HasLetters(*indices) &&
                          !Contains(*indices, kRangeMark);
    if (!deferred) return std::nullopt;
    ClearError();
    element.AtRunTime = true;
  }
  element.Name += ']';
  if (element.AtRunTime) element.Name = RemoveAll(name, kMiddleDot);
  return element;
}

bool IsArrayRange(std::string_view text) {
  if (!text.ends_with(']') || !Contains(text, kRangeMark) || !IsLetter(text[0])) return false;
  const std::string_view base = ArrayBaseName(text);
  const std::optional<std::string_view> indices = SubscriptOf(text);
  if (!indices || std::any_of(base.begin(), base.end(), IsNameDelimiter)) return false;
  const std::vector<std::string_view> list = SplitArguments(*indices);
  return std::any_of(list.begin(), list.end(),
                     [](std::string_view index) { return FindRangeMark(index) != kNotFound; });
}

std::optional<std::vector<std::string>> ExpandRanges(std::string_view text) {
  if (!IsArrayRange(text)) return std::vector{std::string(text)};

  std::vector<std::string> names = {std::string(ArrayBaseName(text))};
  char lead = '[';
  for (const std::string_view index : SplitArguments(*SubscriptOf(text))) {
    const std::optional<std::vector<std::string>> values = IndexTexts(index);
    if (!values) return std::nullopt;
    if (names.size() * values->size() > kVariableCapacity) {
      Fail(Msg::NotEnoughMemoryForProcess);
      return std::nullopt;
    }
    std::vector<std::string> longer;
    longer.reserve(names.size() * values->size());
    for (const std::string& name : names) {
      for (const std::string& value : *values)
        longer.push_back(std::string(name).append(1, lead).append(value));
    }
    names = std::move(longer);
    lead = g_separators.ListSeparator;
  }
  for (std::string& name : names) {
    std::optional<ElementName> element = ProcessSubscript(name + ']');
    if (!element) return std::nullopt;
    name = std::move(element->Name);
  }
  return names;
}

bool RangeIsDetermined(std::string_view text) {
  if (!IsArrayRange(text)) return true;
  const auto has_value = [](std::string_view bound) { return IsFixed(EvaluateIndex(bound)); };
  for (const std::string_view index : SplitArguments(*SubscriptOf(text))) {
    const size_t mark = FindRangeMark(index);
    if (mark == kNotFound) continue;
    if (!has_value(index.substr(0, mark)) || !has_value(index.substr(mark + kRangeMark.size()))) return false;
  }
  return true;
}

}  // namespace zor
