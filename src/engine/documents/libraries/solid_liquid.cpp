/*
 * Lists the property functions for solids and liquids, finds the materials that have a chosen one,
 * and writes a sample call. An index line becomes the listed text in PropertyIndexLine, and that
 * text is the key for the rest: PropertyColumnName derives a column name from it, and
 * MaterialsWithProperty looks for that column in the table files, narrowed by a group's member
 * list. No results are kept between calls, so a search for materials opens the files again.
 */
#include "engine/documents/libraries/solid_liquid.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "engine/core/file_search.h"
#include "engine/core/number_format.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// The parts of a binary lookup file up to its columns, in bytes.
constexpr int64_t kVersionSize = 16;
constexpr int64_t kMarkerSize = 16;
constexpr int kLongRowCountMark = -32765;
constexpr int64_t kRowInfoSize = 4;
constexpr int64_t kHeaderSize = 31;
constexpr int64_t kValueSize = 10;
constexpr int64_t kFormatSize = 3;

// Reads little-endian numbers at a place that it moves, and notices when the file ends too soon.
class HeaderWalk {
 public:
  explicit HeaderWalk(const fs::path& file) : stream_(file, std::ios::binary) {
    std::error_code error;
    size_ = static_cast<int64_t>(fs::file_size(file, error));
    ok_ = stream_.is_open() && !error;
  }

  bool Ok() const { return ok_; }

  void Skip(int64_t bytes) {
    // Compares with what is left instead of adding to at_, so a huge count from the file cannot
    // overflow. Once ok_ is false nothing sets it back, so a caller can take several steps and ask
    // Ok() once.
    if (bytes < 0 || bytes > size_ - at_) ok_ = false;
    if (ok_) at_ += bytes;
  }
  std::string Bytes(int64_t count) {
    std::string bytes(static_cast<size_t>(std::max<int64_t>(count, 0)), '\0');
    if (count < 0 || count > size_ - at_) ok_ = false;
    // After a failure the string is empty and Int16 and Int32 give 0, so Ok() must be asked before
    // the bytes are indexed.
    if (!ok_) return {};
    stream_.seekg(at_);
    stream_.read(bytes.data(), count);
    ok_ = static_cast<bool>(stream_);
    at_ += count;
    return bytes;
  }
  // The narrowing cast brings back the sign: bytes 03 80 give 0x8003, which is -32765, the value
  // of kLongRowCountMark.
  int64_t Int16() { return static_cast<int16_t>(LittleEndian(Bytes(2))); }
  int64_t Int32() { return static_cast<int32_t>(LittleEndian(Bytes(4))); }

 private:
  static uint32_t LittleEndian(const std::string& bytes) {
    uint32_t value = 0;
    // Goes from the last byte to the first: 2C 01 gives 0x01, then 0x012C, which is 300.
    for (size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
  }

  std::ifstream stream_;
  int64_t size_ = 0;
  int64_t at_ = 0;
  bool ok_ = false;
};

std::string_view TextBeforeUnits(std::string_view listed) {
  const size_t units = listed.find(" [");
  return listed.substr(0, units);
}

std::string PressureUnitsText(const UnitSystemRec& units) {
  if (units.EnglishUnits) return units.PressureUnit == PressureUnits::Atm ? "[atm]" : "[psia]";
  switch (units.PressureUnit) {
    case PressureUnits::KPa:
      return "[kPa]";
    case PressureUnits::Bar:
      return "[bar]";
    case PressureUnits::MPa:
      return "[MPa]";
    default:
      return "[Pa]";
  }
}

// No value means no restriction, while an empty list, from a file of blank lines, lets no material
// through. The names are in upper case because MaterialsWithProperty compares them so.
std::optional<std::vector<std::string>> GroupMembers(const fs::path& folder, std::string_view group) {
  if (group.empty() || group == kMaterialGroups.front()) return std::nullopt;
  const std::string name = std::string(group) + ".txt";
  std::optional<fs::path> file = FindFile(folder / name);
  if (!file) file = LocateFile(name);
  if (!file) return std::nullopt;
  const FileText text = ReadFileText(*file);
  if (text.Error != IOError::None) return std::nullopt;
  std::vector<std::string> members;
  for (const std::string& line : SplitLines(text.Text)) {
    if (const std::string_view member = Trim(line); !member.empty()) members.emplace_back(ToUpper(member));
  }
  return members;
}

std::vector<fs::path> TableFolders(const fs::path& folder) {
  std::vector<fs::path> folders = {folder};
  std::error_code ignored;
  std::vector<fs::path> subfolders;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    if (entry.is_directory(ignored) && !entry.path().filename().string().starts_with('.'))
      subfolders.push_back(entry.path());
  }
  // Directory iteration has no defined order, so the subfolders are sorted to keep the list of
  // materials stable.
  std::ranges::sort(subfolders);
  folders.insert(folders.end(), subfolders.begin(), subfolders.end());
  return folders;
}

}  // namespace

std::optional<fs::path> SolidLiquidFolder() {
  return FindFolder(g_folders.StartFolder / "USERLIB" / "ZOR_SYSTEM" / "SOLID-LIQUID_PROPS");
}

bool HasMaterialGroups(const fs::path& folder) { return FileExists(folder / "Metals.TXT"); }

std::string PropertyIndexLine(std::string_view line, const UnitSystemRec& units) {
  std::string text(line);
  if (text.find('[') != std::string::npos) {
    const size_t close = text.find(']');
    if (!units.EnglishUnits) {
      // An opening bracket that is never closed leaves an empty text, which ReadPropertyIndex
      // drops.
      text = close == std::string::npos ? std::string() : text.substr(0, close + 1);
    } else if (close != std::string::npos) {
      const size_t open = text.find('[');
      // Takes the blank before the bracket too. In "k_ [W/m-K] [Btu/hr-ft-R]" open is 3 and close
      // is 9, so 8 characters from position 2 go and "k_ [Btu/hr-ft-R]" stays. The fallback to 0
      // keeps the unsigned positions from wrapping.
      const size_t from = open > 0 && open < close ? open - 1 : 0;
      text.erase(from, close + 1 - from);
    }
  }
  text = std::string(Trim(text));
  if (StartsWithNoCase(text, "C_") && units.UsesJoules()) return "c_ [J/kg-K]";
  if (StartsWithNoCase(text, "PV_")) return "Pv_ " + PressureUnitsText(units);
  return text;
}

std::optional<std::vector<std::string>> ReadPropertyIndex(const fs::path& folder,
                                                          const UnitSystemRec& units) {
  const std::optional<fs::path> file = FindFile(folder / kSolidLiquidIndexName);
  if (!file) return std::nullopt;
  const FileText index = ReadFileText(*file);
  if (index.Error != IOError::None) return std::nullopt;
  std::vector<std::string> listed;
  for (const std::string& line : SplitLines(index.Text)) {
    if (std::string shown = PropertyIndexLine(line, units); !shown.empty())
      listed.push_back(std::move(shown));
  }
  return listed;
}

std::string PropertyColumnName(std::string_view listed) {
  // A column header has room for 30 characters after its length byte, hence the cut. "Pv_ [kPa]"
  // becomes "PV_" and then "PV".
  std::string name = ToUpper(TextBeforeUnits(listed.substr(0, 30)));
  if (const size_t last = name.rfind('_'); last != std::string::npos) name.erase(last);
  return name;
}

bool LookupFileHasColumn(const fs::path& file, std::string_view column) {
  HeaderWalk walk(file);
  walk.Skip(kVersionSize);
  const int64_t stored_columns = walk.Int16();
  if (!walk.Ok() || stored_columns == 0) return false;
  // The sign is a flag: -3 means three columns in a file that can hold texts, which has a marker
  // before its row count.
  const bool has_texts = stored_columns < 0;
  if (has_texts) walk.Skip(kMarkerSize);
  int64_t rows = walk.Int16();
  // Must be tested before the sign: the mark is itself negative and would pass for 32765 rows.
  if (rows == kLongRowCountMark) rows = walk.Int32();
  // A negative count, short or long, announces 4 bytes for each row ahead of the columns: -300
  // means 300 rows and 1200 bytes to step over.
  if (rows < 0) {
    rows = -rows;
    walk.Skip(rows * kRowInfoSize);
  }
  for (int64_t number = 1; number <= std::abs(stored_columns) && walk.Ok(); ++number) {
    std::string header = walk.Bytes(kHeaderSize);
    // After a failed read the header is empty, and substr(1) on it would throw.
    if (!walk.Ok()) return false;
    // The length byte can claim up to 255, but the field holds 30 characters.
    const size_t length = std::min<size_t>(static_cast<unsigned char>(header[0]), kHeaderSize - 1);
    std::string name = header.substr(1, length);
    name.erase(std::min(name.find('\r'), name.find('\n')));
    if (EqualsNoCase(Trim(name), column)) return true;
    walk.Skip(rows * (kValueSize + 1));
    // Read for a column without texts as well, to reach the next header. It is empty after a
    // failure, so Ok() is asked before format[0].
    const std::string format = walk.Bytes(kFormatSize);
    // A column of texts keeps them after its format.
    const bool texts = has_texts && walk.Ok() && static_cast<NumberStyle>(format[0]) == NumberStyle::String;
    for (int64_t row = 1; texts && row <= rows && walk.Ok(); ++row)
      walk.Skip(std::max<int64_t>(walk.Int32(), 0));
  }
  return false;
}

std::vector<std::string> MaterialsWithProperty(const fs::path& folder, std::string_view listed,
                                               std::string_view group) {
  const std::string column = PropertyColumnName(listed);
  const std::optional<std::vector<std::string>> members = GroupMembers(folder, group);
  std::vector<std::string> materials;
  for (const fs::path& tables : TableFolders(folder)) {
    for (const fs::path& file : ListFiles(tables, ".LKT")) {
      std::string material = TextFromPath(file.stem());
      // The name is tested first, so files outside the group are not opened. Nothing removes
      // duplicates: a material with tables in two folders can appear twice.
      if (members && std::ranges::find(*members, ToUpper(material)) == members->end()) continue;
      if (LookupFileHasColumn(file, column)) materials.push_back(std::move(material));
    }
  }
  return materials;
}

std::string SolidLiquidExample(std::string_view listed, std::string_view material) {
  if (material.empty()) return "no example available";
  const std::string_view name = TextBeforeUnits(listed);
  const size_t underscore = name.find('_');
  // The variable is the part before the first underscore, "k" for "k_"; without a usable
  // underscore it is the first character.
  const std::string_view short_name = underscore == std::string_view::npos || underscore == 0
                                          ? name.substr(0, 1)
                                          : name.substr(0, underscore);
  return std::string(short_name) + "=" + std::string(name) + "('" + std::string(material) + "', Temperature)";
}

}  // namespace zor
