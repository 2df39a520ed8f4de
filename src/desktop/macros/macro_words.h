#pragma once

// The commands that a macro can name. Whoever records a line adds the word that replays it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"

namespace zor {

enum class MacroArgument {
  ToSeparator,  // ends at the statement separator or a comment
  RestOfLine,   // may hold those characters, as a path does; when it opens with a quote, as ToSeparator
};

struct MacroWord {
  // One or more words, such as "Copy SolutionWindow". Case and the number of blanks do not matter.
  std::string Words;
  // Gets the trimmed text after the words. To stop the macro it fails, or shows an error.
  std::function<void(std::string_view argument)> Run;
  MacroArgument Argument = MacroArgument::ToSeparator;
};

// Replaces an entry with the same words.
void AddMacroWord(MacroWord word);

// An entry that refuses any text after its word.
MacroWord WithoutArgument(const std::string& word, void (*run)());

struct MacroCall {
  const MacroWord* Word = nullptr;
  std::string_view Argument;
};

// The entry with the most words that begin the command.
MacroCall FindMacroWord(std::string_view command);

// Takes `words` off the front of `text` if they stand there, not as the start of a longer name.
bool TakeWords(std::string_view& text, std::string_view words);

// An item of an argument such as "Equations  COPIES=2  FILE='my file.pdf'".
struct MacroItem {
  std::string Name;                  // as written
  std::optional<std::string> Value;  // without its quotes
};
std::vector<MacroItem> SplitMacroItems(std::string_view argument);

// The path that an argument names, with or without single quotes.
Path MacroPath(std::string_view argument);

// The error for a command or argument that makes no sense. Returns false.
bool FailUnrecognized(std::string_view text);

}  // namespace zor
