#pragma once

// Library folders under USERLIB may describe their routines in a contents file (.TOC), which Function Info
// shows. Its second line says what it is:
//
// - a picture library (1, or -1 to show the labels of lines 3 to 6): from line 7 on, ">heading" begins a
// group
//   and "title|code file|help file|picture|call" is an entry; empty lines and lines that begin with "/" are
//   skipped, and any other line ends the list. Files are named from the contents file's folder;
// - a table library (2 or -2): line 1 is its title and the function that its example calls, line 7 names a
//   lookup file, and lines 8 to 10 the columns (from 1) of the names, of the values and of a third column.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/settings.h"
#include "engine/documents/libraries/library_manager.h"

namespace zor {

enum class ContentsKind { Pictures = 1, Table = 2 };

struct ContentsFile {
  std::string Name;  // without ".TOC"
  std::filesystem::path Folder;
  ContentsKind Kind = ContentsKind::Pictures;
};

inline constexpr int kMaxContentsFilesPerFolder = 2000;

// The contents files of the folder and of the folders under it (each once, by its real path; those whose
// names begin with "." are left out), at most kMaxContentsFilesPerFolder from each folder. A file is left out
// when the library beside it, of its name and ".lib", is chosen not to load. Each folder joins the file
// search.
std::vector<ContentsFile> FindContentsFiles(const std::filesystem::path& user_library,
                                            const std::vector<LibraryChoice>& choices);

struct PictureEntry {
  int Group = 0;  // from 0, in the order of the headings
  std::string Title;
  std::string CodeFile;
  std::string HelpRef;  // may end in "@" and a topic
  std::string PictureFile;
  std::string CallText;
  std::filesystem::path Folder;  // of the contents file
};

struct PictureLibrary {
  std::array<std::string, 4>
      Labels;  // blank unless the kind asks for them; the fourth only when it is an address
  std::vector<std::string> Headings;
  std::vector<PictureEntry> Entries;
  std::string Error;  // "Bad PicLib file: " and the rest of the line that ended the reading, or empty
};

// Nothing when the file cannot be read.
std::optional<PictureLibrary> ReadPictureLibrary(const std::filesystem::path& file);

int EntriesOfGroup(const PictureLibrary& library, int group);
// The entry `position` places after the group's first, or the last entry when that runs past the end. Null
// only for a library without entries.
const PictureEntry* EntryOfGroup(const PictureLibrary& library, int group, int position);

// Where a picture of that size goes, stretched to fit the 213 x 160 area at (8, 19) of the picture group.
struct PictureBox {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const PictureBox&) const = default;
};
PictureBox FitPicture(int width, int height);

// "x=Name(a,b)" and "CALL Name(a:b)" call "NAME".
std::string RoutineNameOfCall(std::string_view call);
// As a FUNCTION or PROCEDURE, or as a MODULE or SUBPROGRAM of a library.
bool IsRoutineLoaded(std::string_view upper_name);
// What View Code looks for in the code file: "Function Name(", or " Name(" for a CALL.
std::string PictureListingKey(std::string_view call);

struct TableLibrary {
  std::string Title;
  std::string LookupFile;
  std::array<int, 3> Columns = {};  // the names, the values, the third
};
std::optional<TableLibrary> ReadTableLibrary(const std::filesystem::path& file);

struct TableLibraryGrid {
  std::array<std::string, 3> Heading;
  std::vector<std::array<std::string, 3>> Rows;
};
// Every row of the lookup file, which is found where the file search finds it; no rows when it is not found
// or cannot be read. Thermal resistance in English units is shown in ft^2-F-hr/Btu.
TableLibraryGrid TableLibraryRows(const TableLibrary& library, const std::filesystem::path& folder,
                                  const UnitSystemRec& units);

// The call of a grid row: "R=R_value('Brick')"; empty for a row without a name, or one that begins with "<".
std::string TableLibraryExample(std::string_view title, std::string_view name);

}  // namespace zor
