/*
 * Turns the table names used in equations into integer codes, and the codes back into tables.
 * FindLookupSource tries the problem's own tables first and then lookup files, which live in
 * g_lookup_cache, where a record's place gives its code. Compiled equations hold such codes, so a
 * record must keep its place for as long as they may be used. RefreshLookupFile rereads a file
 * whose date has changed, and TableOfCode then gives the table without touching the disk. The
 * remaining functions check that a table exists and describe the column statistics.
 */
#include "engine/tables/lookup_source.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/string_reference.h"
#include "engine/platform/clock.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/tables/files/strict_readers.h"
#include "engine/tables/files/table_text.h"

namespace zor {
namespace {

constexpr int64_t kCheckIntervalMs = 100;

struct LookupFileRec {
  Path File;
  std::vector<std::string> Names;  // by which it has been found
  bool FromLibrary = false;

  // Nothing after a change that could not be read: compiled equations still hold the file's code.
  std::optional<TableRec> Table;
  // The date found at the last load. 0 matches no real date and so forces a reload.
  double FileDate = 0;
  // In TickCount milliseconds; 0 means that a check is due at once.
  int64_t NextCheck = 0;
};

// A file's code is its place here, from 1. A purged file leaves a gap for the next.
std::vector<std::unique_ptr<LookupFileRec>> g_lookup_cache;

// Null for 0, for the negative codes of tables, for codes past the end and for the gaps left by a
// purge.
LookupFileRec* FileOfCode(int code) {
  return code >= 1 && code <= std::ssize(g_lookup_cache) ? g_lookup_cache[code - 1].get() : nullptr;
}

template <typename Predicate>
int FindCode(Predicate matches) {
  for (int code = 1; code <= std::ssize(g_lookup_cache); ++code) {
    if (FileOfCode(code) && matches(*FileOfCode(code))) return code;
  }
  return 0;
}

// Compares the files themselves and not their spelling, so a relative and a full path lead to one
// record. The error code keeps a file that has vanished from throwing; it just does not match.
int CodeOfPath(const Path& file) {
  return FindCode([&](const LookupFileRec& record) {
    std::error_code ignored;
    return std::filesystem::equivalent(record.File, file, ignored);
  });
}

int CodeOfName(std::string_view name) {
  return FindCode([&](const LookupFileRec& record) {
    return std::any_of(record.Names.begin(), record.Names.end(),
                       [&](const std::string& known) { return EqualsNoCase(known, name); });
  });
}

// A .LKT file is taken byte for byte, while other files go through the text reader. Both come back
// as bytes with an error, so Load can treat them alike.
FileBytes ReadContents(const Path& file) {
  if (HasExtension(file, ".LKT")) return ReadFileBytes(file);
  FileText text = ReadDataText(file);
  return {text.Error, std::move(text.Text)};
}

// Fills the record from its file. The old table goes first, so a failure leaves the record without
// one, and RefreshLookupFile will try again at the next call.
bool Load(LookupFileRec& record) {
  record.Table.reset();
  // Taken before the contents are read: if the file changes during the read, its later date
  // differs from this one and the next check reloads it.
  record.FileDate = GetFileDateTime(record.File);
  const FileBytes contents = ReadContents(record.File);
  const std::string name = TextFromPath(record.File);
  if (contents.Error == IOError::NotFound) return Fail(Msg::LookupTableOrFileNotFound, name);
  if (!contents && HasExtension(record.File, ".LKT"))
    return Fail(Msg::FileReadError, static_cast<int>(contents.Error), name);
  if (!contents) return FailWithText("Error reading Lookup file " + name);

  record.Table = ParseLookupFile(record.File, contents.Bytes);
  if (!record.Table) return false;
  record.Table->TableName = TextFromPath(record.File.filename());
  record.NextCheck = TickCount() + kCheckIntervalMs;
  return true;
}

// A name with a folder in it gets only the search of LocateFile. A bare name is also looked for in
// the program folder, the default file folder and the user library folder, in that order, and the
// first hit wins. Folders that are not set are passed over.
std::optional<Path> LocateLookupFile(std::string_view name) {
  if (std::optional<Path> found = LocateFile(name)) return found;
  const Path named = WithForwardSlashes(PathFromText(name));
  if (named.has_parent_path()) return {};
  const std::vector<Path>& preferred = g_preferences.FolderList;
  for (const Path& folder :
       {g_folders.ProgramFolder, preferred[kDefaultFileFolder], preferred[kUserLibraryFolder]}) {
    if (std::optional<Path> found = folder.empty() ? std::nullopt : FindFile(folder / named)) return found;
  }
  return {};
}

// Loads the file before giving it a place, so a file that cannot be read uses up no code. If codes
// 1 to 3 exist and 2 was purged, the gap is at index 1 and the new file gets code 2.
int AddToCache(const Path& file) {
  auto record = std::make_unique<LookupFileRec>();
  record->File = file;
  record->Names = {TextFromPath(file.filename())};
  if (!Load(*record)) return 0;
  auto gap = std::find(g_lookup_cache.begin(), g_lookup_cache.end(), nullptr);
  // The iterator must be the one that emplace returns, since growing the vector invalidates the
  // old one.
  if (gap == g_lookup_cache.end()) gap = g_lookup_cache.emplace(gap);
  *gap = std::move(record);
  return static_cast<int>(gap - g_lookup_cache.begin()) + 1;
}

int FindLookupFile(std::string_view given) {
  constexpr size_t kExtensionLength = 4;
  std::string name(TrimRight(given));
  // Only a dot in the fourth place from the end counts as an extension: "steam.csv" stays as it
  // is, while "steam" becomes "steam.LKT".
  if (name.size() < kExtensionLength || name[name.size() - kExtensionLength] != '.') name += ".LKT";

  // A name that has worked before needs no search of the folders.
  int code = CodeOfName(name);
  if (code == 0) {
    const std::optional<Path> file = LocateLookupFile(name);
    if (!file) {
      Fail(Msg::LookupTableOrFileNotFound, given);
      return 0;
    }
    // The file may already be kept under another name. It then shares that record and its code,
    // and only gains a name.
    code = CodeOfPath(*file);
    if (code == 0) code = AddToCache(*file);
    if (code == 0) return 0;
    FileOfCode(code)->Names.push_back(name);
  }
  // Once a library has asked for the file the mark stays, even if ordinary equations ask for it
  // later.
  FileOfCode(code)->FromLibrary |= g_mode.LoadingLibrary;
  // Cheap for a file just loaded, because its next check is not yet due. For an older one it picks
  // up changes, or gives 0 when the file can no longer be read.
  return RefreshLookupFile(code) ? code : 0;
}

}  // namespace

// The order settles which source wins: a Lookup table with the literal name, then the word
// PARAMETRIC, then a Lookup table named by the text that the name stands for, and last a file.
// Tables give negative codes and files positive ones.
int FindLookupSource(std::string_view name) {
  if (const TableRec* table = FindTable(TableKind::Lookup, name)) return -TableNumberOf(*table);
  if (EqualsNoCase(name, "PARAMETRIC")) return kParametricTableCode;
  const StringReference reference = ResolveStringReference(name);
  if (const TableRec* table = FindTable(TableKind::Lookup, reference.Text)) return -TableNumberOf(*table);
  return FindLookupFile(reference.Text);
}

const TableRec* TableOfCode(int table_code) {
  // Must be tested before the negative codes, or -1001 would be taken for the Lookup table on tab
  // 1001.
  if (table_code == kParametricTableCode) return CurrentTable(TableKind::Parametric);
  if (table_code < 0) return TablesOf(TableKind::Lookup).Tables.Find(-table_code);
  const LookupFileRec* record = FileOfCode(table_code);
  return record && record->Table ? &*record->Table : nullptr;
}

// Codes that belong to no file succeed at once, so callers need not sort them out first. A record
// without a table is loaded without waiting for the interval.
bool RefreshLookupFile(int table_code) {
  LookupFileRec* record = FileOfCode(table_code);
  if (!record) return true;
  if (!record->Table) return Load(*record);
  const int64_t now = TickCount();
  if (now < record->NextCheck) return true;
  record->NextCheck = now + kCheckIntervalMs;
  const double date = GetFileDateTime(record->File);
  // A date of 0 keeps the table already read. Any other difference reloads, also when the new date
  // is earlier.
  return date == record->FileDate || date == 0 || Load(*record);
}

void NoteFileWritten(const Path& file) {
  // A file that is not kept has code 0, which gives a null record.
  if (LookupFileRec* record = FileOfCode(CodeOfPath(file))) {
    record->FileDate = 0;
    record->NextCheck = 0;
  }
}

void PurgeLookupCache() {
  for (std::unique_ptr<LookupFileRec>& record : g_lookup_cache) {
    // The record is emptied and not erased, since erasing would shift the codes of all files
    // behind it.
    if (record && !record->FromLibrary) record.reset();
  }
}

void ClearLookupCache() { g_lookup_cache.clear(); }

int FindTableColumn(std::string_view name, int table_code) {
  const TableRec* table = TableOfCode(table_code);
  return table ? FindColumn(*table, name) : 0;
}

bool RequireTable(TableKind kind) {
  if (CurrentTable(kind)) return true;
  return kind == TableKind::Parametric ? FailWithHelp(kParametricTableHelp, Msg::TableRequired, "Parametric")
                                       : FailWithHelp(kLookupTableHelp, Msg::TableRequired, "Lookup");
}

// Checks for a table of the kind first, so the user learns whether there is none at all or only
// none of that name.
TableRec* RequireTable(TableKind kind, std::string_view name) {
  if (!RequireTable(kind)) return nullptr;
  if (TableRec* table = FindTable(kind, name)) return table;
  if (kind == TableKind::Parametric) {
    FailWithHelp(kParametricTableHelp, Msg::NoSuchParametricTable, name);
  } else {
    FailWithHelp(kLookupTableHelp, Msg::NoSuchLookupTable, name);
  }
  return nullptr;
}

const TableStatistic& StatisticOf(StatisticCode code) {
  using enum TableStatistic::Measure;
  // The rows must stand in the order of the StatisticCode values, because the distance from
  // SumParametric is the index: the code one above it picks AvgParametric.
  static constexpr TableStatistic kStatistics[] = {
      {"SumParametric", TableKind::Parametric, Sum, 421},
      {"AvgParametric", TableKind::Parametric, Average, 420},
      {"SumLookup", TableKind::Lookup, Sum, 423},
      {"AvgLookup", TableKind::Lookup, Average, 422},
      {"StdDevParametric", TableKind::Parametric, StandardDeviation, 507},
      {"StdDevLookup", TableKind::Lookup, StandardDeviation, 506},
      {"MinParametric", TableKind::Parametric, Minimum, 525},
      {"MaxParametric", TableKind::Parametric, Maximum, 526},
      {"MinLookup", TableKind::Lookup, Minimum, 528},
      {"MaxLookup", TableKind::Lookup, Maximum, 527},
  };
  return kStatistics[static_cast<int>(code) - static_cast<int>(StatisticCode::SumParametric)];
}

}  // namespace zor
