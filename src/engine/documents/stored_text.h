#pragma once

// The equation text as files hold it. A document appends comments to it that the person never sees: the
// equations left out of the unit check, the program folder and the password.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/source_text.h"

namespace zor {

// g_source for a document (rich text when it has highlights), for a library, for the older format, for the
// text export (with the lock's comment) and as a whole text file (with it too).
std::string DocumentText();
std::string LibraryText();
std::string TerminatedText();
std::string LockedTerminatedText();
std::string PlainTextFile();

struct StoredText {
  std::string Text;  // in the separator convention in force
  std::vector<Highlight> Highlights;
  char DecimalSeparator = '.';  // that of the file

  std::vector<std::string> UncheckedEquations;
  std::optional<std::string> ProgramFolder;
  std::optional<std::string> Password;  // as stored: the password, or the salt and hash of it
};

enum class TextOrigin { Document, EarliestDocument, Library, TextFile };

// `decimal_separator` is that of the file's header. The text itself may say otherwise.
StoredText DecodeStoredText(std::string_view bytes, TextOrigin origin, char decimal_separator = '.');

// Fails when the text is too much for the editor, to which a line end is one character.
bool CheckEditorCapacity(std::string_view text);

// Whether `typed` is the password that locks the equations.
bool UnlocksEquations(std::string_view typed);

// Makes it the problem's text, and carries out its hidden comments.
void AdoptText(StoredText stored);

// Puts it in place of the selection. Fails when the editor cannot hold the result.
bool PasteText(const StoredText& stored);

}  // namespace zor
