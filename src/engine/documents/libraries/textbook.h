#pragma once

// Textbook files (.TXB): the ready problems of a book, in chapters, which the program offers as a menu.
//
//   line 1      the title of the book, which captions the menu
//   line 2      the format, 1
//   lines 3-5   three lines that head the list of a chapter's problems
//   line 6      ignored
//   then        ">Chapter" and ">>Section" entries, numbered from 1 in file order, each followed by its
//               problems: "caption|file|" or "caption|file|help|fourth|"; a file "-" offers only the help.
//               ";" begins a comment. "@@@@@" starts new heading lines: the next three, then one ignored.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/platform/files.h"

namespace zor {

struct TextbookEntry {
  std::string Caption;
  int Number = 0;                       // the ">" and ">>" lines, counted from 1
  std::vector<TextbookEntry> Sections;  // the ">>" entries of a ">" chapter
  bool operator==(const TextbookEntry&) const = default;
};

struct TextbookMenu {
  std::string Title;
  std::vector<TextbookEntry> Chapters;
};

// The menu of a textbook file. An unreadable file fails with FileNotFound, a format other than 1 with
// BadTextbookFile. A ">>" before any ">" is a chapter of its own.
std::optional<TextbookMenu> ReadTextbookMenu(const Path& file);

struct TextbookProblem {
  std::string Caption;
  std::string File;  // as written; "-" offers only the help
  std::string Help;
  bool operator==(const TextbookProblem&) const = default;
};

struct TextbookChapter {
  std::array<std::string, 3> Headings;
  std::vector<TextbookProblem> Problems;
  bool Malformed = false;  // a problem line without its "|"s ended the list
};

// The problems of entry `number`, with the heading lines in force there.
TextbookChapter ReadTextbookChapter(const Path& file, int number);

// Where a file that a textbook names lies: "../" or "..\" begins a path in the program folder, "/" or "\"
// an absolute one, and anything else lies in the textbook's folder. A path with a drive letter is from
// another system and lies nowhere: it is never found.
Path TextbookPath(std::string_view written, const Path& textbook_folder, const Path& program_folder);

// The current textbook, and the ones that the start-up scan found.
struct TextbookState {
  Path File;
  std::vector<Path> Found;  // when no manager list chose them
  bool ChosenByManager = false;
};
inline TextbookState g_textbook;

}  // namespace zor
