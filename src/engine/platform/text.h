#pragma once

// Small operations on engine text. Case means the case of A to Z only: names must compare alike on every
// machine, whatever its locale.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

inline constexpr std::string_view kLineEnd = "\r\n";

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
constexpr char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// ToUpper of each of the eight characters held in a word, all at once, for look-ups of many names.
constexpr uint64_t ToUpperWord(uint64_t characters) {
  constexpr uint64_t kEach = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kEach;
  // A byte's low seven bits plus these sets its high bit, without a carry into the next byte, exactly where
  // they are at least 'a', or past 'z'; bytes with their own high bit set are no letters.
  const uint64_t low_bits = characters & ~kHigh;
  const uint64_t from_a = low_bits + (0x80 - 'a') * kEach;
  const uint64_t past_z = low_bits + (0x80 - 'z' - 1) * kEach;
  const uint64_t lower = from_a & ~past_z & ~characters & kHigh;
  return characters ^ (lower >> 2);  // 0x80 >> 2 is the case bit, 'a' - 'A'
}

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Without the blanks and control characters at the ends. The result points into the argument.
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

constexpr bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
constexpr bool Contains(std::string_view text, char c) { return text.find(c) != text.npos; }

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
bool ContainsNoCase(std::string_view text, std::string_view part);
// -1, 0 or 1: the order of the upper-case forms by character code.
int CompareNoCase(std::string_view a, std::string_view b);
// The position of the first match at or after `from`, or npos.
size_t FindNoCase(std::string_view text, std::string_view part, size_t from = 0);

// One pass from left to right; inserted text is not searched again.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);
std::string ReplaceAllNoCase(std::string_view text, std::string_view pattern, std::string_view replacement);
std::string RemoveAll(std::string_view text, char c);

// The pieces between separators, empty ones included: n separators give n + 1 pieces.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

// Lines end in CR LF, LF or CR. A line end at the very end does not begin another line.
std::vector<std::string> SplitLines(std::string_view text);
// Every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
std::string NormalizeLineEnds(std::string_view text, std::string_view line_end = kLineEnd);

}  // namespace zor
