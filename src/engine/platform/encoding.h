#pragma once

// Engine text is Windows-1252, one byte a character. These are the only ways in and out of it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zor {

// Every byte has a code point; the five that Windows-1252 leaves open stand for themselves.
char32_t ToCodePoint(char c);
std::optional<char> FromCodePoint(char32_t code_point);

struct EncodedText {
  std::string Text;        // with '?' for each character that cannot be stored
  std::string Unstorable;  // those characters, each once, in UTF-8; the caller tells the user

  bool IsComplete() const { return Unstorable.empty(); }
};

bool IsValidUtf8(std::string_view bytes);
std::string ToUtf8(std::string_view text);
EncodedText FromUtf8(std::string_view utf8);

// The bytes of a text file: UTF-8 (a byte-order mark is dropped) when they are valid as such, else
// Windows-1252.
EncodedText DecodeFileText(std::string_view bytes);

// A path as engine text and back, without loss: a folder or file name that Windows-1252 cannot hold keeps
// its UTF-8 bytes inside the text. Separators and case stay as given (see FindPath in files.h).
std::string TextFromPath(const std::filesystem::path& path);
std::filesystem::path PathFromText(std::string_view text);

}  // namespace zor
