#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace zor {

inline constexpr char kAnySeparator = '\1';  // blanks, or the tab or list separator that the data have

// How the cells of a delimited text file are laid out.
struct TextLayout {
  int SkipRows = 0;  // never negative
  char Separator = kAnySeparator;
  bool ReadHeaders = false;   // a line of column names follows the skipped ones
  bool ReadUnits = false;     // and a line of units
  bool AllowStrings = false;  // a column with text in its first row becomes a string column

  size_t LinesBeforeData() const { return static_cast<size_t>(SkipRows) + ReadHeaders + ReadUnits; }
  bool operator==(const TextLayout&) const = default;
};

// Shows the user a file whose first row holds something other than numbers, and gives the layout to read it
// with; nothing when cancelled. Without it such a file is refused; a batch run reads its first row as names.
inline std::function<std::optional<TextLayout>(const std::filesystem::path& file, std::string_view text,
                                               const TextLayout& tried)>
    g_correct_text_layout;

}  // namespace zor
