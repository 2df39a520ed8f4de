/*
 * Finds a pattern by trying the places where its characters agree and, if whole words are asked
 * for, passing over those that are part of a longer word.
 */
#include "engine/equations/editing/text_search.h"

#include <algorithm>

#include "engine/platform/text.h"

namespace zor {
namespace {

bool IsWordCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// Comments are prose, so accented letters have a case here although names do not.
char FoldCase(char c) {
  const auto code = static_cast<unsigned char>(c);
  // 0xE9 folds to 0xC9. 0xF7 is the division sign, not a letter, and 0xDF and 0xFF are left out
  // because no capital lies 0x20 below them.
  const bool accented_lower = code >= 0xE0 && code <= 0xFE && code != 0xF7;
  return accented_lower ? static_cast<char>(code - 0x20) : ToUpper(c);
}

bool IsWholeWord(std::string_view text, TextRange range) {
  return (range.Start == 0 || !IsWordCharacter(text[range.Start - 1])) &&
         (range.End == std::ssize(text) || !IsWordCharacter(text[range.End]));
}

}  // namespace

std::optional<TextRange> SearchText(std::string_view text, int from, std::string_view pattern,
                                    FindOptions options) {
  if (pattern.empty() || from < 0 || from > std::ssize(text)) return std::nullopt;
  const auto same = [&](char a, char b) { return options.MatchCase ? a == b : FoldCase(a) == FoldCase(b); };
  // After a rejected match the search moves on by one character only: a-a as a whole word in
  // ba-a-a fails at 1 and is found at 3.
  for (auto at = text.begin() + from;; ++at) {
    at = std::search(at, text.end(), pattern.begin(), pattern.end(), same);
    if (at == text.end()) return std::nullopt;
    const int start = static_cast<int>(at - text.begin());
    const TextRange match{start, start + static_cast<int>(pattern.size())};
    if (!options.WholeWord || IsWholeWord(text, match)) return match;
  }
}

}  // namespace zor
