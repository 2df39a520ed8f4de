/*
 * Implements case-blind comparison, search, trimming, replacing, splitting and line-end handling
 * on plain bytes. The case-blind functions share SameLetter, so bytes outside A to Z match only
 * themselves. Both replacing functions run through one loop, Replace, and differ only in the
 * finder they pass to it. Functions that return a view point into the caller's text, while those
 * that return a string own their result.
 */
#include "engine/platform/text.h"

#include <algorithm>

namespace zor {
namespace {

// The cast matters where char is signed: a byte of 0x80 or more, such as part of a UTF-8
// character, would otherwise be negative and count as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool SameLetter(char a, char b) { return ToUpper(a) == ToUpper(b); }

// `find` takes a start position and returns the next match or npos. Searching resumes after the
// matched text, so matches never overlap: replacing "aa" by "b" in "aaa" gives "ba".
template <class Finder>
std::string Replace(std::string_view text, std::string_view pattern, std::string_view replacement,
                    Finder find) {
  // An empty pattern matches at every position without moving `copied` on, so the loop would never
  // end.
  if (pattern.empty()) return std::string(text);
  std::string result;
  size_t copied = 0;
  for (size_t match = find(0); match != text.npos; match = find(copied)) {
    result.append(text.substr(copied, match - copied)).append(replacement);
    copied = match + pattern.size();
  }
  result.append(text.substr(copied));
  return result;
}

}  // namespace

std::string ToUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToUpper(c);
  return result;
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToLower(c);
  return result;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

// The four-iterator form of std::equal also compares lengths, so a mere prefix is not equal.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLetter);
}

// substr stops at the end of a short text, whose piece then differs in length from the prefix and
// compares unequal.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The size is tested first because the subtraction would wrap around for a suffix longer than
  // the text, and substr would throw.
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return FindNoCase(text, part) != text.npos;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  // Stops at the first differing letter or at the end of the shorter text; a text that is a prefix
  // of the other comes first, so "ab" < "ABC".
  const auto [in_a, in_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(), SameLetter);
  if (in_a == a.end()) return in_b == b.end() ? 0 : -1;
  if (in_b == b.end()) return 1;
  // Compared as unsigned, so that bytes from 0x80 up sort after ASCII whether or not char is
  // signed.
  return static_cast<unsigned char>(ToUpper(*in_a)) < static_cast<unsigned char>(ToUpper(*in_b)) ? -1 : 1;
}

size_t FindNoCase(std::string_view text, std::string_view part, size_t from) {
  if (from > text.size()) return text.npos;
  const auto match = std::search(text.begin() + from, text.end(), part.begin(), part.end(), SameLetter);
  // An empty part matches at `from`, even at the very end of the text, where std::search returns
  // the same iterator as for no match.
  return match == text.end() && !part.empty() ? text.npos : static_cast<size_t>(match - text.begin());
}

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
  return Replace(text, pattern, replacement, [&](size_t from) { return text.find(pattern, from); });
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view pattern, std::string_view replacement) {
  return Replace(text, pattern, replacement, [&](size_t from) { return FindNoCase(text, pattern, from); });
}

std::string RemoveAll(std::string_view text, char c) {
  std::string result(text);
  std::erase(result, c);
  return result;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (true) {
    const size_t end = text.find(separator);
    // With no separator left, `end` is npos and substr takes all the rest. "a,,b" gives "a", ""
    // and "b", and an empty text gives one empty piece.
    pieces.emplace_back(text.substr(0, end));
    if (end == text.npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string result;
  for (const std::string& piece : pieces) {
    // The first piece is told by its address, not by an empty result, so that leading empty pieces
    // keep their separators.
    if (&piece != &pieces.front()) result += separator;
    result += piece;
  }
  return result;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
    // The new line's length is what has to leave the text; the line end itself goes in the next
    // two steps.
    text.remove_prefix(lines.emplace_back(text.begin(), end).size());
    // CR before LF, so that CR LF goes as one line end, while LF CR counts as two: the CR then
    // ends an empty line.
    if (text.starts_with('\r')) text.remove_prefix(1);
    if (text.starts_with('\n')) text.remove_prefix(1);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string result;
  for (const std::string& line : lines) result.append(line).append(kLineEnd);
  return result;
}

std::string NormalizeLineEnds(std::string_view text, std::string_view line_end) {
  std::string result;
  result.reserve(text.size());
  char previous = 0;
  for (const char c : text) {
    if (c != '\r' && c != '\n') {
      result += c;
    } else if (c == '\r' || previous != '\r') {
      result += line_end;
    }
    previous = c;
  }
  return result;
}

}  // namespace zor
