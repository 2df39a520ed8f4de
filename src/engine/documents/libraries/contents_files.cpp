/*
 * Reads the .TOC files that describe libraries of pictures and of tables, and prepares what a
 * library browser shows of them. FindContentsFiles walks the folders and notes the kind of each
 * file; ReadPictureLibrary or ReadTableLibrary then reads one file by fixed line numbers. The
 * remaining functions work on those results: choosing and fitting a picture, naming the routine in
 * a call, filling the grid of a lookup table and writing an example call. The scan also registers
 * each folder it visits as a search directory, and TableLibraryRows falls back on LocateFile when
 * a table is not beside its contents file.
 */
#include "engine/documents/libraries/contents_files.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/tables/lookup_source.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstEntryLine = 7;
constexpr int kLookupFileLine = 7;

// Thermal resistance, which a table may hold in SI units only.
constexpr std::string_view kSiResistance = "[m^2-K/W]";
constexpr std::string_view kEnglishResistance = "[ft^2-F-hr/Btu]";
// Factor from the SI to the English unit: 2 m^2-K/W is shown as 11.356 ft^2-F-hr/Btu.
constexpr Real kEnglishResistancePerSi = 5.678L;

constexpr int kPictureAreaLeft = 8;
constexpr int kPictureAreaTop = 19;
constexpr int kPictureAreaWidth = 213;
constexpr int kPictureAreaHeight = 160;
// About the aspect of the picture area, 213 / 160. Up to this ratio the height is the limit, above
// it the width.
constexpr double kWidestUpright = 1.33;

std::optional<std::vector<std::string>> ReadLines(const fs::path& file) {
  const FileText text = ReadFileText(file);
  if (text.Error != IOError::None) return std::nullopt;
  return SplitLines(text.Text);
}

std::string_view LineOf(const std::vector<std::string>& lines, int number) {
  // Lines are numbered from 1, and a line past the end reads as empty, so short files need no
  // tests elsewhere. The view points into the vector, which must outlive it.
  return number >= 1 && number <= std::ssize(lines) ? std::string_view(lines[number - 1])
                                                    : std::string_view();
}

ContentsKind KindOf(std::string_view line) {
  const std::optional<int> kind = TextToInteger(Trim(line));
  // Only 2 and -2 mean tables; a missing line or one that is no number counts as pictures.
  return kind && std::abs(*kind) == 2 ? ContentsKind::Table : ContentsKind::Pictures;
}

class ContentsScan {
 public:
  explicit ContentsScan(const std::vector<LibraryChoice>& choices) {
    // Refused libraries are kept as upper-case paths, and Scan compares the .lib path beside each
    // contents file in the same form.
    for (const LibraryChoice& choice : choices)
      if (!choice.Load) refused_.insert(ToUpper(choice.File));
  }

  void Scan(const fs::path& folder) {
    std::error_code ignored;
    // Links can lead back to a folder already seen. The canonical path makes such a folder
    // recognizable, which ends the recursion and prevents double entries.
    if (!visited_.insert(fs::canonical(folder, ignored)).second) return;
    AddSearchDirectory(folder);
    int counted = 0;
    for (const fs::path& file : ListFiles(folder, ".TOC")) {
      // The count is raised before the other tests, so refused and unreadable files use up the
      // limit too.
      if (++counted > kMaxContentsFilesPerFolder) break;
      const fs::path library = fs::path(file).replace_extension(".lib");
      if (refused_.contains(ToUpper(TextFromPath(library)))) continue;
      const std::optional<std::vector<std::string>> lines = ReadLines(file);
      if (!lines) continue;
      found_.push_back(
          {.Name = TextFromPath(file.stem()), .Folder = folder, .Kind = KindOf(LineOf(*lines, 2))});
    }
    std::vector<fs::path> subfolders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
      if (entry.is_directory(ignored) && !entry.path().filename().string().starts_with('.'))
        subfolders.push_back(entry.path());
    }
    // A directory iterator gives its entries in no set order; sorting makes the order of the found
    // files repeatable.
    std::ranges::sort(subfolders);
    for (const fs::path& subfolder : subfolders) Scan(subfolder);
  }

  // Callable on an rvalue only, since it empties the scan.
  std::vector<ContentsFile> Found() && { return std::move(found_); }

 private:
  std::set<std::string> refused_;
  std::set<fs::path> visited_;
  std::vector<ContentsFile> found_;
};

// The text before the next "|", which is taken off `rest`; nothing when there is no "|".
std::optional<std::string> TakeField(std::string_view& rest) {
  const size_t bar = rest.find('|');
  // Without a bar `rest` is left whole, so that ReadPictureLibrary can quote it in its error.
  if (bar == std::string_view::npos) return std::nullopt;
  std::string field(rest.substr(0, bar));
  rest.remove_prefix(bar + 1);
  return field;
}

std::string CellValueText(const TableRec& table, int row, int column, Real factor) {
  if (!table.HasColumn(column)) return {};
  const Real value = table.Column(column).Cell(row).Value;
  if (IsBlank(value)) return {};
  return FormatNumber(value * factor);
}

}  // namespace

std::vector<ContentsFile> FindContentsFiles(const fs::path& user_library,
                                            const std::vector<LibraryChoice>& choices) {
  ContentsScan scan(choices);
  if (const std::optional<fs::path> folder = FindFolder(user_library)) scan.Scan(*folder);
  return std::move(scan).Found();
}

std::optional<PictureLibrary> ReadPictureLibrary(const fs::path& file) {
  const std::optional<std::vector<std::string>> lines = ReadLines(file);
  if (!lines) return std::nullopt;
  PictureLibrary library;
  if (TextToInteger(Trim(LineOf(*lines, 2))) == -1) {
    for (int label = 0; label < 4; ++label) library.Labels[label] = LineOf(*lines, 3 + label);
    // The fourth label counts only when it holds a colon.
    if (library.Labels[3].find(':') == std::string::npos) library.Labels[3].clear();
  }
  int group = -1;
  for (int number = kFirstEntryLine; number <= std::ssize(*lines); ++number) {
    const std::string_view line = LineOf(*lines, number);
    if (line.empty() || line.starts_with('/')) continue;
    if (line.starts_with('>')) {
      const std::string_view heading = line.substr(1);
      library.Headings.emplace_back(heading.empty() ? " " : heading);
      ++group;
      continue;
    }
    // The first line without a bar ends the list, whatever follows it.
    if (line.find('|') == std::string_view::npos) break;
    std::string_view rest = line;
    // Entries before the first heading have group -1 and are put in group 0, together with those
    // under the first heading.
    PictureEntry entry{.Group = std::max(group, 0), .Folder = file.parent_path()};
    std::optional<std::string> fields[4];
    for (std::optional<std::string>& field : fields) {
      if (!(field = TakeField(rest))) break;
    }
    // Four bars are needed, and the text after the fourth is the call. "Pump|pump.lib|x" gives two
    // fields and the error "Bad PicLib file: x"; entries read before it stay in the library.
    if (!fields[3]) {
      library.Error = "Bad PicLib file: " + std::string(rest);
      break;
    }
    entry.Title = *fields[0];
    entry.CodeFile = *fields[1];
    entry.HelpRef = *fields[2];
    entry.PictureFile = *fields[3];
    entry.CallText = rest;
    library.Entries.push_back(std::move(entry));
  }
  return library;
}

int EntriesOfGroup(const PictureLibrary& library, int group) {
  return static_cast<int>(std::ranges::count(library.Entries, group, &PictureEntry::Group));
}

const PictureEntry* EntryOfGroup(const PictureLibrary& library, int group, int position) {
  // Groups never decrease in file order, so the entries of one group stand together and its first
  // one is enough to count from.
  const auto first = std::ranges::find(library.Entries, group, &PictureEntry::Group);
  if (library.Entries.empty()) return nullptr;
  if (first == library.Entries.end()) return &library.Entries.back();
  // The position is held to the end of the library, not of the group: one past the group's entries
  // lands in the next group. The pointer returned is good only while the library's entries are
  // unchanged.
  const auto offset = std::min<std::ptrdiff_t>(position, library.Entries.end() - first - 1);
  return &*(first + std::max<std::ptrdiff_t>(offset, 0));
}

PictureBox FitPicture(int width, int height) {
  // Without this a height of 0 would divide by zero.
  if (width <= 0 || height <= 0) return {kPictureAreaLeft, kPictureAreaTop, 0, 0};
  const double aspect = static_cast<double>(width) / height;
  if (aspect <= kWidestUpright) {
    const int shown = static_cast<int>(std::lround(kPictureAreaHeight * aspect));
    return {kPictureAreaLeft + (kPictureAreaWidth - shown) / 2, kPictureAreaTop, shown, kPictureAreaHeight};
  }
  // A picture of 400 by 200 has aspect 2, so it is shown 213 wide and 107 high, with its top at 19
  // + 26 = 45.
  const int shown = static_cast<int>(std::lround(kPictureAreaWidth / aspect));
  return {kPictureAreaLeft, kPictureAreaTop + (kPictureAreaHeight - shown) / 2, kPictureAreaWidth, shown};
}

std::string RoutineNameOfCall(std::string_view call) {
  std::string name = ToUpper(call);
  // "y = f(a)" becomes "F" and "CALL p(a:b)" becomes "P", the upper-case form that IsRoutineLoaded
  // compares with.
  if (const size_t equals = name.find('='); equals != std::string::npos) name.erase(0, equals + 1);
  if (const size_t open = name.find('('); open != std::string::npos) name.erase(open);
  std::string_view trimmed = Trim(name);
  if (trimmed.starts_with("CALL ")) trimmed.remove_prefix(5);
  return std::string(Trim(trimmed));
}

bool IsRoutineLoaded(std::string_view upper_name) {
  for (const RoutineRec& routine : g_problem.Routines)
    if (routine.UpperName == upper_name) return true;
  // Entry 0 of the module list is left out of the search.
  for (size_t i = 1; i < g_problem.ModuleList.size(); ++i)
    if (g_problem.ModuleList[i]->UpperName == upper_name) return true;
  return false;
}

std::string PictureListingKey(std::string_view call) {
  std::string_view key = call;
  if (const size_t equals = key.find('='); equals != std::string_view::npos) key.remove_prefix(equals + 1);
  // The open parenthesis stays in the key, so that a name does not match a longer one that begins
  // with it. "y=f(a)" gives "Function f(".
  if (const size_t open = key.find('('); open != std::string_view::npos) key = key.substr(0, open + 1);
  if (ToUpper(key).find("CALL ") == std::string::npos) return "Function " + std::string(key);
  // Only the four letters of CALL go, so the key keeps the blank before the name: "CALL p(a:b)"
  // gives " p(".
  return std::string(key.substr(std::min<size_t>(4, key.size())));
}

std::optional<TableLibrary> ReadTableLibrary(const fs::path& file) {
  const std::optional<std::vector<std::string>> lines = ReadLines(file);
  if (!lines) return std::nullopt;
  TableLibrary library{.Title = std::string(Trim(LineOf(*lines, 1))),
                       .LookupFile = std::string(Trim(LineOf(*lines, kLookupFileLine)))};
  for (int at = 0; at < 3; ++at)
    library.Columns[at] = TextToInteger(Trim(LineOf(*lines, kLookupFileLine + 1 + at))).value_or(0);
  return library;
}

TableLibraryGrid TableLibraryRows(const TableLibrary& library, const fs::path& folder,
                                  const UnitSystemRec& units) {
  TableLibraryGrid grid;
  if (library.LookupFile.empty()) return grid;
  std::optional<fs::path> file = FindFile(folder / PathFromText(library.LookupFile));
  if (!file) file = LocateFile(library.LookupFile);
  if (!file) return grid;
  const int code = FindLookupSource(TextFromPath(*file));
  const TableRec* table = code > 0 && RefreshLookupFile(code) ? TableOfCode(code) : nullptr;
  if (table == nullptr) {
    // The error must not outlive this attempt, or it would seem to belong to later work.
    ClearError();  // the grid just stays empty
    return grid;
  }
  const auto [names, values, third] = library.Columns;
  const auto name_of = [&](int column) {
    return table->HasColumn(column) ? std::string(ColumnHeaderName(table->Column(column))) : std::string();
  };
  std::string value_units = table->HasColumn(values) ? ColumnUnits(*table, values) : "";
  // The factor and the units in the heading hang on this one flag, so they change together. The
  // third column is never converted.
  const bool converted = units.EnglishUnits && value_units == kSiResistance;
  if (converted) value_units = kEnglishResistance;
  grid.Heading = {name_of(names), value_units, name_of(third)};
  for (int row = 1; row <= table->Rows; ++row) {
    std::string name;
    if (table->HasColumn(names)) {
      const Real index = table->Column(names).Cell(row).Value;
      // The cell of a text column holds a number that stands for its string; blank cells and
      // values up to 1 give an empty name.
      if (table->Column(names).IsString && !IsBlank(index) && index > 1) name = NameByValue(index);
    }
    // A row is added even without a name, so grid row 0 stays table row 1 and so on.
    grid.Rows.push_back({std::move(name),
                         CellValueText(*table, row, values, converted ? kEnglishResistancePerSi : 1),
                         CellValueText(*table, row, third, 1)});
  }
  return grid;
}

std::string TableLibraryExample(std::string_view title, std::string_view name) {
  name = TrimLeft(name);
  if (name.empty() || name.starts_with('<') || title.empty()) return {};
  // The result variable is the first letter of the title: "Insulation" and "Cork" give
  // "I=Insulation('Cork')".
  return std::string(title.substr(0, 1)) + "=" + std::string(title) + "('" + std::string(name) + "')";
}

}  // namespace zor
