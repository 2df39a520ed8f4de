/*
 * Converts between one-byte engine text and UTF-8. FirstCharacter decodes and checks one UTF-8
 * sequence, and IsValidUtf8 and FromUtf8 step through their input by the length it reports. The
 * other way, ToUtf8 passes each byte through the kSpecials table and then AppendUtf8. File
 * contents are judged as a whole but paths name by name, and in both the validity of the bytes as
 * UTF-8 decides how they are read.
 */
#include "engine/platform/encoding.h"

#include <algorithm>
#include <array>

#include "engine/platform/text.h"

namespace zor {
namespace {

// Bytes 0x80 to 0x9F. Everywhere else Windows-1252 agrees with Unicode.
constexpr unsigned kFirstSpecial = 0x80;
constexpr std::array<char32_t, 32> kSpecials = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct Utf8Character {
  char32_t CodePoint = 0;
  size_t Length = 0;  // 0: malformed
};

// RFC 3629: overlong forms, surrogates and values beyond U+10FFFF are malformed.
Utf8Character FirstCharacter(std::string_view bytes) {
  // The caller must pass at least one byte.
  const auto lead = static_cast<unsigned char>(bytes.front());
  if (lead < 0x80) return {lead, 1};
  if (lead < 0xC0 || lead > 0xF4) return {};
  const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (bytes.size() < length) return {};

  // The mask strips the length bits of the lead. For E2 82 AC it is 0x0F, so the code grows from
  // 0x2 to 0x82 to 0x20AC.
  char32_t code = lead & (0x7FU >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0U) != 0x80) return {};
    code = code << 6U | (next & 0x3FU);
  }
  // Indexed by length. C0 80 decodes to 0, which is below 0x80 and so overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// Writes at most three bytes, so the code must stay below 0x10000; the largest that ToCodePoint
// yields is 0x2122.
void AppendUtf8(std::string& utf8, char32_t code) {
  if (code < 0x80) {
    utf8 += static_cast<char>(code);
    return;
  }
  if (code < 0x800) {
    utf8 += static_cast<char>(0xC0U | code >> 6U);
  } else {
    utf8 += static_cast<char>(0xE0U | code >> 12U);
    utf8 += static_cast<char>(0x80U | (code >> 6U & 0x3FU));
  }
  utf8 += static_cast<char>(0x80U | (code & 0x3FU));
}

// Names are converted one by one, because a folder that kept its UTF-8 may be joined to a typed file name.
template <class Converter>
std::string ConvertEachName(std::string_view path, Converter convert) {
  std::string result;
  while (true) {
    // Both separators are ASCII, so a cut never falls inside a multi-byte character.
    const size_t end = path.find_first_of("/\\");
    result += convert(path.substr(0, end));
    if (end == path.npos) return result;
    result += path[end];
    path.remove_prefix(end + 1);
  }
}

}  // namespace

char32_t ToCodePoint(char c) {
  const unsigned byte = static_cast<unsigned char>(c);
  // Below 0x80 the unsigned subtraction wraps to a huge value, so one comparison checks both ends
  // of the range.
  return byte - kFirstSpecial < kSpecials.size() ? kSpecials[byte - kFirstSpecial] : byte;
}

std::optional<char> FromCodePoint(char32_t code_point) {
  if (code_point < kFirstSpecial || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<char>(code_point);
  }
  // U+0081 is in the table and becomes byte 0x81, but U+0080 is not and yields nothing.
  const auto special = std::find(kSpecials.begin(), kSpecials.end(), code_point);
  if (special == kSpecials.end()) return std::nullopt;
  return static_cast<char>(kFirstSpecial + (special - kSpecials.begin()));
}

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t length = FirstCharacter(bytes).Length;
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::string ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) AppendUtf8(utf8, ToCodePoint(c));
  return utf8;
}

EncodedText FromUtf8(std::string_view utf8) {
  EncodedText result;
  result.Text.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Character character = FirstCharacter(utf8);
    const bool malformed = character.Length == 0;
    const std::optional<char> stored = malformed ? std::nullopt : FromCodePoint(character.CodePoint);
    result.Text += stored.value_or('?');
    if (!stored) {
      const std::string_view lost = malformed ? kReplacementCharacter : utf8.substr(0, character.Length);
      // Only whole characters are stored here, so a substring match cannot straddle two of them.
      if (!Contains(result.Unstorable, lost)) result.Unstorable += lost;
    }
    // After a malformed byte, decoding resumes at the next one: a cut-off E2 82 gives two '?' but
    // a single replacement character in Unstorable.
    utf8.remove_prefix(malformed ? 1 : character.Length);
  }
  return result;
}

EncodedText DecodeFileText(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  // Pure ASCII reads the same in both encodings and is copied unchanged.
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](unsigned char c) { return c < 0x80; });
  return !ascii && IsValidUtf8(bytes) ? FromUtf8(bytes) : EncodedText{std::string(bytes), {}};
}

std::string TextFromPath(const std::filesystem::path& path) {
  // A name C3 A9 becomes E9, which is not valid UTF-8 and so converts back. C3 83 C2 A9 would
  // become C3 A9, which is valid, so it keeps its four bytes.
  return ConvertEachName(path.native(), [](std::string_view name) {
    const EncodedText encoded = FromUtf8(name);
    // Text that is itself valid UTF-8 would be taken for that on the way back.
    return encoded.IsComplete() && !IsValidUtf8(encoded.Text) ? encoded.Text : std::string(name);
  });
}

std::filesystem::path PathFromText(std::string_view text) {
  return ConvertEachName(
      text, [](std::string_view name) { return IsValidUtf8(name) ? std::string(name) : ToUtf8(name); });
}

}  // namespace zor
