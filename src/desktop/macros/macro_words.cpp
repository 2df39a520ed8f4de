/*
 * Holds the table of command words and the parsing steps that the macro code shares. AddMacroWord
 * enters a word under its upper-case phrase, and FindMacroWord tries the entries with TakeWords.
 * The call it returns points at the entry and into the command's text, so it is valid while both
 * exist.
 */
#include "desktop/macros/macro_words.h"

#include <map>

#include "engine/core/errors.h"
#include "engine/core/text_items.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

std::map<std::string, MacroWord> g_words;

bool IsNameCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '$'; }

// Blanks and equals signs inside quotes do not end the item. The blanks after it are dropped as
// well, so that the caller finds the sign at the front even in COPIES = 2.
std::string_view TakeItemText(std::string_view& text) {
  size_t end = 0;
  for (bool quoted = false; end < text.size() && (quoted || !Contains(" \t=", text[end])); ++end) {
    if (text[end] == '\'') quoted = !quoted;
  }
  const std::string_view item = text.substr(0, end);
  text = TrimLeft(text.substr(end));
  return item;
}

}  // namespace

void AddMacroWord(MacroWord word) {
  // The key is made before the word is moved from.
  const std::string key = ToUpper(word.Words);
  g_words[key] = std::move(word);
}

MacroWord WithoutArgument(const std::string& word, void (*run)()) {
  return {word, [=](std::string_view argument) {
            if (argument.empty()) return run();
            FailUnrecognized(word + " " + std::string(argument));
          }};
}

MacroCall FindMacroWord(std::string_view command) {
  // A longer phrase sorts after the one that it extends.
  for (auto entry = g_words.rbegin(); entry != g_words.rend(); ++entry) {
    // A fresh copy for each entry, since TakeWords shortens it. An equals sign after the phrase
    // makes the command an assignment to a variable of that name, not a call.
    std::string_view rest = command;
    if (TakeWords(rest, entry->first) && !rest.starts_with('=')) return {&entry->second, Trim(rest)};
  }
  return {};
}

// `text` changes only when all the words match, so a caller can try one phrase after another.
// REPEAT does not match REPEATED, because a name character follows.
bool TakeWords(std::string_view& text, std::string_view words) {
  std::string_view rest = TrimLeft(text);
  for (const std::string& word : Split(words, ' ')) {
    if (!StartsWithNoCase(rest, word)) return false;
    rest.remove_prefix(word.size());
    if (!rest.empty() && IsNameCharacter(rest.front())) return false;
    rest = TrimLeft(rest);
  }
  text = rest;
  return true;
}

std::vector<MacroItem> SplitMacroItems(std::string_view argument) {
  std::vector<MacroItem> items;
  for (argument = Trim(argument); !argument.empty();) {
    MacroItem& item = items.emplace_back(MacroItem{.Name = std::string(TakeItemText(argument))});
    // An item without the sign keeps an empty Value, which differs from one whose value is empty
    // text.
    if (!argument.starts_with('=')) continue;
    argument = TrimLeft(argument.substr(1));
    item.Value = StripOuterQuotes(TakeItemText(argument));
  }
  return items;
}

Path MacroPath(std::string_view argument) {
  return WithForwardSlashes(PathFromText(StripOuterQuotes(Trim(argument))));
}

bool FailUnrecognized(std::string_view text) {
  return FailWithText("Unrecognized macro command: " + std::string(text));
}

}  // namespace zor
