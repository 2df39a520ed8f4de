/*
 * Writes one Parametric table to a file and reads it back as a new table of the current problem.
 * The layout is a header, the table block and some reserved bytes. StoreTable assembles all of it
 * in memory before the disk is touched. RetrieveTable lets ReadTableFile leave its errors pending
 * and shows them in one place; a table joins the list only after its whole block has been read.
 */
#include "engine/tables/parametric_file.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/tables/edits.h"
#include "engine/tables/parametric_table.h"
#include "engine/tables/table_block.h"

namespace zor {
namespace {

constexpr size_t kVersionCapacity = 15;
constexpr size_t kNameCapacity = 255;
// Reserved space after the table block. Reading stops before it.
constexpr size_t kClosingSize = 40;

struct FileHeader {
  std::string Version;
  std::string DocumentName;
  TableWindowPlace Place;
};

// Serves both the reader and the writer, so the two cannot drift apart. The order and the widths
// of these calls are the file format.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, FileHeader>& header) {
  stream.ShortString(header.Version, kVersionCapacity);
  stream.ShortString(header.DocumentName, kNameCapacity);
  stream.Int32(header.Place.Top);
  stream.Int32(header.Place.Left);
  stream.Int32(header.Place.Width);
  stream.Int32(header.Place.Height);
}

// In upper case, so that a document name that differs only in case does not raise the question in
// ReadTableFile.
std::string DocumentName() { return ToUpper(TextFromPath(g_document.Path.filename())); }

// The version in thousandths; nothing, after message 370, for a text that is no number.
std::optional<int> VersionOf(std::string_view version, const Path& file) {
  // Allows digits with at most one point, and bad ends up at the first character that breaks this.
  // "10.25" passes and gives 10250; "9.1b" fails at index 3 and is reported as position 4. An
  // empty text is reported at position 1.
  constexpr std::string_view kDigits = "0123456789";
  size_t bad = version.find_first_not_of(kDigits);
  if (bad != version.npos && version[bad] == '.') bad = version.find_first_not_of(kDigits, bad + 1);
  if (version.empty()) bad = 0;
  const std::optional<Real> number = bad == version.npos ? ParsePlainNumber(version) : std::nullopt;
  if (!number) {
    Fail(Msg::IllegalCharacterInFile, static_cast<int>(std::min(bad, version.size())) + 1, version,
         TextFromPath(file));
    return std::nullopt;
  }
  // Rounded, because a decimal fraction times 1000 may fall just short of the whole number.
  return static_cast<int>(std::lround(*number * 1000));
}

std::string TableNameOf(const Path& file) {
  const std::string name = TextFromPath(file.filename());
  // "run.par" gives "run". A name that begins with the extension is kept whole, as cutting it
  // would leave nothing.
  const size_t extension = FindNoCase(name, ".PAR");
  return extension == 0 ? name : name.substr(0, extension);
}

bool ReadTableFile(ByteReader& reader, const Path& file, FileHeader& header) {
  Transfer(reader, header);
  if (!reader.Ok()) return Fail(Msg::LookupReadError);
  const std::optional<int> version = VersionOf(header.Version, file);
  if (!version) return false;
  // A refusal becomes the pending error Cancelled, so it takes the same way out as a failed read.
  if (header.DocumentName != DocumentName() &&
      ShowMessageBox(MessageText(Msg::TableFromOtherFile), MessageKind::WarningYesNo) == Answer::No) {
    return Fail(Msg::Cancelled);
  }
  // The version decides how blank cells are recognised, which is why it has to be known before the
  // block is read.
  std::optional<TableRec> table = ReadTableBlock(
      reader,
      {.Kind = TableKind::Parametric, .BindByName = true, .OldBlankMarker = *version < kWideBlankVersion});
  // Keeps an error that ReadTableBlock has already raised and adds the general one only when there
  // is none. The result is false either way.
  if (!table) return !Failed() && Fail(Msg::LookupReadError);
  table->TableName = UnusedParametricName(TableNameOf(file));
  ColumnsChanged(AddTable(std::move(*table)));
  return true;
}

}  // namespace

// Colons and slashes would be read as parts of a path, so each becomes a blank: "A/B" gives "A
// B.par".
Path ParametricFileName(const TableRec& table) {
  std::string name = table.TableName;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return Contains(":/\\", c); }, ' ');
  return PathFromText(name + ".par");
}

bool StoreTable(const Path& file, const TableRec& table, const TableWindowPlace& place) {
  ByteWriter writer;
  Transfer(writer, FileHeader{std::string(kVersionText), DocumentName(), place});
  WriteTableBlock(writer, &table);
  writer.Reserved(kClosingSize);
  if (const IOError error = ReplaceFile(file, writer.Bytes()); error != IOError::None) {
    ShowIOError(error, file);
    return false;
  }
  // Only after a successful write does the folder join those that are searched.
  AddSearchDirectory(file.parent_path());
  return true;
}

std::optional<TableWindowPlace> RetrieveTable(const Path& file) {
  // ReadTableFile asks Failed() whether a message is already pending, so an old error must not
  // linger here.
  ClearError();
  AddSearchDirectory(file.parent_path());
  const FileBytes contents = ReadFileBytes(file);
  if (!contents) {
    ShowIOError(contents.Error, file);
    return {};
  }
  ByteReader reader(contents.Bytes);
  FileHeader header;
  if (ReadTableFile(reader, file, header)) return header.Place;
  ShowPendingError();
  return {};
}

}  // namespace zor
