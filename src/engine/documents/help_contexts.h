#pragma once

// The program's help: pages of Markdown in a folder beside the program, and a file that says where each help
// number opens.

#include <map>
#include <string>
#include <string_view>

#include "engine/platform/files.h"

namespace zor {

inline constexpr std::string_view kHelpContentsPage = "contents.md";
inline constexpr std::string_view kHelpContextsFile = "contexts.txt";

// A page of the help folder, and the heading (or the start of a line) to scroll to; none is the top.
struct HelpPlace {
  std::string Page;
  std::string Heading;
  bool operator==(const HelpPlace&) const = default;
};

// One help number a line: the number, the page, and optionally the heading, separated by blanks. Empty lines
// and lines that begin with "#" say nothing; a line that is not of that form is skipped.
std::map<int, HelpPlace> ParseHelpContexts(std::string_view text);

// The folder of the pages: "help_fr" for a French locale when the program has it, else "help".
Path HelpFolder(const Path& program_folder, std::string_view locale_name);

// Where a help number opens. A number that the folder has no page for opens the contents.
class HelpContexts {
 public:
  HelpContexts() = default;
  explicit HelpContexts(Path folder);

  const Path& Folder() const { return folder_; }
  HelpPlace PlaceOf(int help_number) const;
  bool Has(int help_number) const { return places_.contains(help_number); }
  const std::map<int, HelpPlace>& Places() const { return places_; }

 private:
  Path folder_;
  std::map<int, HelpPlace> places_;
};

}  // namespace zor
