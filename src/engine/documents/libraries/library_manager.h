#pragma once

// USERLIB/LibraryManager.txt: for each library and textbook file that the start-up scan has seen, whether it
// loads. A line is the file's path, a blank, and "Y" or "N".

#include <string>
#include <vector>

#include "engine/platform/files.h"

namespace zor {

struct LibraryChoice {
  std::string File;
  bool Load = true;
  bool System = false;  // of the program's own ZOR_SYSTEM folder: always loaded
  bool operator==(const LibraryChoice&) const = default;
};

Path LibraryManagerFile();

// Sorted, each line once; lines of two characters or fewer say nothing.
std::vector<LibraryChoice> ParseLibraryChoices(std::string_view text);
std::vector<LibraryChoice> ReadLibraryChoices(const Path& file);
// One line a choice, in their order.
std::string LibraryChoicesText(const std::vector<LibraryChoice>& choices);

}  // namespace zor
