/*
 * Cuts and cleans pieces of equation and command text, with single quotes and square brackets as
 * the grouping marks. The functions keep no state of their own, but ExtractFirstItem depends on
 * the current list separator and shortens its argument, so repeated calls walk through a list.
 */
#include "engine/core/text_items.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

size_t EndOfFirstItem(std::string_view text) {
  int depth = 0;
  bool in_quotes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') in_quotes = !in_quotes;
    // Brackets inside quotes are not counted either. An unclosed quote hides all later separators,
    // so the item runs to the end.
    if (in_quotes) continue;
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (depth == 0 && (Contains(" \t\n:;=", c) || c == g_separators.ListSeparator)) return i;
  }
  return text.size();
}

// For a text of blanks alone the search gives npos, and everything is erased.
void EraseLeadingBlanks(std::string& text) { text.erase(0, text.find_first_not_of(' ')); }

}  // namespace

std::string ReplaceAllText(std::string_view text, std::string_view pattern, std::string_view replacement) {
  // Searching again would never end here: "a" to "aa" leaves a new match each time.
  if (Contains(replacement, pattern)) return ReplaceAll(text, pattern, replacement);
  std::string result(text);
  for (size_t match = result.find(pattern); match != result.npos;) {
    result.replace(match, pattern.size(), replacement);
    // A new match has to overlap the replacement, so it cannot begin any earlier than this.
    match = result.find(pattern, match - std::min(match, pattern.size() - 1));
  }
  return result;
}

std::string RemoveSpaces(std::string_view text) { return RemoveAll(text, ' '); }

std::string StripSquareBrackets(std::string_view text) {
  // Raising the size to at least 2 keeps the subtraction from wrapping, so "[" alone gives an
  // empty text.
  return std::string(text.starts_with('[') ? text.substr(1, std::max<size_t>(text.size(), 2) - 2) : text);
}

std::string StripOuterQuotes(std::string_view text) {
  // The length test keeps a single quote mark from counting as both ends.
  const bool quoted = text.size() >= 2 && text.starts_with('\'') && text.ends_with('\'');
  return std::string(quoted ? text.substr(1, text.size() - 2) : text);
}

std::string RemoveQuoteMarks(std::string_view text) {
  std::string result = RemoveAll(text, '\'');
  const size_t removed = text.size() - result.size();
  if (removed != 0 && removed != 2) Fail(Msg::UnmatchedQuotes, "");
  return result;
}

bool IsInsideQuotes(std::string_view text, size_t position) {
  for (size_t open = text.find('\''); open != text.npos && open <= position;) {
    const size_t close = text.find('\'', open + 1);
    // An unclosed quote encloses nothing, unlike in EndOfFirstItem.
    if (close == text.npos) return false;
    if (position <= close) return true;
    open = text.find('\'', close + 1);
  }
  return false;
}

std::string ExtractFirstItem(std::string& text) {
  EraseLeadingBlanks(text);
  std::string first = text.substr(0, EndOfFirstItem(text));
  // The extra character is the separator; erase stops at the end if there is none. "a: b" returns
  // "a" and leaves "b".
  text.erase(0, first.size() + 1);
  EraseLeadingBlanks(text);
  return first;
}

}  // namespace zor
