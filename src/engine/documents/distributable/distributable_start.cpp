/*
 * Loads a distributable program out of its own file. ReadDefaultsFile goes first: the last four
 * bytes tell whether a record precedes them, and that record leads to the password check, the
 * defaults, the units and the constants, after which it is kept in g_distributable.
 * ReadEmbeddedDocument and ReadStartupPicture later reopen the same file and cut out their blocks
 * by the record's offsets, so they need a start that returned Distributable. What is hidden on
 * screen follows the flags of the slot in use, which ReadEmbeddedDocument sets.
 */
#include "engine/documents/distributable/distributable_start.h"

#include <fstream>

#include "engine/analysis/variable_info/var_file.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/documents/distributable/defaults_block.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/distributable/start_password.h"
#include "engine/documents/document.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/units/constants.h"
#include "engine/units/unit_table.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// A few bytes of a file that may be large: an ordinary program reads no more than its last four.
class FilePart {
 public:
  // A file that cannot be opened gets size -1, which makes Read refuse every range, so callers
  // need no check of their own.
  explicit FilePart(const Path& path) : stream_(path, std::ios::binary) {
    if (stream_) stream_.seekg(0, std::ios::end);
    size_ = stream_ ? static_cast<int64_t>(stream_.tellg()) : -1;
  }

  // -1 when the file cannot be opened.
  int64_t Size() const { return size_; }

  // Gives the whole range or nothing. Offsets come from the file itself, so a negative position or
  // size, or an end beyond the file, is refused before the buffer is made.
  std::optional<std::string> Read(int64_t position, int64_t size) {
    if (position < 0 || size < 0 || position + size > size_) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    // An earlier failed read leaves the stream's fail bit set, and seekg would then not move.
    stream_.clear();
    stream_.seekg(position);
    if (!stream_.read(bytes.data(), size)) return {};
    return bytes;
  }

 private:
  std::ifstream stream_;
  int64_t size_;
};

void ShowDamaged(IOError error, const Path& file) {
  ShowMessageBox(MessageText(Msg::FileReadError, static_cast<int>(error), TextFromPath(file)));
}

// The record lies just before the marker: in a file of 100,000 bytes it is read from 100,000 -
// 83,226 = 16,774 up to 99,996. A file shorter than the trailer gives a negative position, which
// Read refuses.
std::optional<DistributableRec> ReadTrailer(FilePart& file) {
  const std::optional<std::string> bytes = file.Read(file.Size() - kTrailerSize, kDistributableRecSize);
  if (!bytes) return {};
  ByteReader reader(*bytes);
  DistributableRec record;
  Transfer(reader, record);
  if (!reader.Ok() || !IsSoundTrailer(record, file.Size())) return {};
  return record;
}

// From an offset to the next block, or to the defaults.
std::optional<std::string> ReadBlock(FilePart& file, int32_t offset, int32_t end) {
  // Offset 0 stands for an absent block; an end before the offset gives a negative size, which
  // Read refuses.
  return offset > 0 ? file.Read(offset, end - offset) : std::nullopt;
}

// A block ends at the nearest larger offset, in whatever order the blocks lie. With units at
// 5,000, constants at 7,000, a document at 9,000 and the defaults at 20,000, the units end at
// 7,000 and the constants at 9,000.
int32_t BlockAfter(const DistributableRec& record, int32_t offset) {
  int32_t end = record.DefaultsOffset;
  for (const int32_t other : {record.UnitsOffset, record.ConstantsOffset, record.PictureOffset}) {
    if (other > offset && other < end) end = other;
  }
  for (const DocumentSlot& slot : record.Slots) {
    if (slot.DocumentOffset > offset && slot.DocumentOffset < end) end = slot.DocumentOffset;
  }
  return end;
}

// Units are required and constants optional: offset 0 fails for the first and is passed over for
// the second. False means that a block could not be fetched, not that its contents were bad.
bool ReadUnitsAndConstants(FilePart& file, const DistributableRec& record) {
  const std::optional<std::string> units =
      ReadBlock(file, record.UnitsOffset, BlockAfter(record, record.UnitsOffset));
  if (!units) return false;
  ByteReader unit_reader(*units);
  // A damaged units block leaves the program's own table, and only plays the sound.
  if (!ReadUnitTable(unit_reader)) PlaySignal(Signal::UnexpectedSound);
  if (record.ConstantsOffset == 0) return true;
  const std::optional<std::string> constants =
      ReadBlock(file, record.ConstantsOffset, BlockAfter(record, record.ConstantsOffset));
  if (!constants) return false;
  ByteReader constant_reader(*constants);
  if (!ReadConstants(constant_reader)) PlaySignal(Signal::UnexpectedSound);
  return true;
}

// The author may ship guesses, limits and diagram inputs beside the program, in a variable-information file
// named after the document: a.zor takes a.VAR.
void ReadDocumentVarFile(std::string_view document) {
  // The name is cut at the first ".ZOR"; a name without it has no companion file to look for.
  const size_t extension = FindNoCase(document, ".ZOR");
  if (extension == std::string_view::npos) return;
  const std::optional<Path> file = LocateFile(std::string(document.substr(0, extension)) + ".VAR");
  if (!file) return;
  g_problem.CurrentModule = &MainModule();
  ReadVarInfoFile(TextFromPath(*file), {.Module = &MainModule()}, {.AllVariables = true});
  ClearError();  // a failure has been shown
  AddSearchDirectory(file->parent_path());
  TheHost().ShowWindow(ChildWindowTag::Diagram);
}

}  // namespace

DistributableStart ReadDefaultsFile(const Path& program_file) {
  FilePart file(program_file);
  // The position is negative both for a file that could not be opened and for one of fewer than
  // four bytes, so both end with the message below.
  const std::optional<std::string> marker = file.Read(file.Size() - 4, 4);
  if (!marker) {
    ShowMessageBox("Error " + std::to_string(static_cast<int>(IOError::ReadPastEnd)) + " while reading " +
                   TextFromPath(program_file));
    return DistributableStart::Ended;
  }
  ByteReader marker_reader(*marker);
  if (marker_reader.ReadInt32() != kDistributableMarker) return DistributableStart::Ordinary;

  std::optional<DistributableRec> record = ReadTrailer(file);
  if (!record) {
    ShowDamaged(IOError::InvalidFormat, program_file);
    return DistributableStart::Ended;
  }
  // Asked before the defaults, units and constants are touched, so a refused start leaves them as
  // they were.
  if (record->HasPassword() && !CheckStartPassword(*record)) return DistributableStart::Ended;

  // The block runs up to the trailer, and is shorter in a program of an older version.
  const int64_t block_end = file.Size() - static_cast<int64_t>(kTrailerSize);
  const std::optional<std::string> bytes =
      file.Read(record->DefaultsOffset, block_end - record->DefaultsOffset);
  std::optional<DefaultsBlock> block = bytes ? ReadDefaultsBlock(*bytes) : std::nullopt;
  // The defaults are tested first, so that a damaged block leaves the unit table alone; the
  // settings take effect only once both parts have been read.
  if (!block || !ReadUnitsAndConstants(file, *record)) {
    ShowDamaged(IOError::InvalidFormat, program_file);
    return DistributableStart::Ended;
  }
  UseDefaultsBlock(std::move(*block));
  g_mode.DistributableMode = true;
  g_distributable = {.Record = std::move(*record), .VariantNumber = 1, .ProgramFile = program_file};
  return DistributableStart::Distributable;
}

void HideWithheldTables() {
  Host& host = TheHost();
  if (!g_distributable.Allows(SlotFlag::LookupTables)) host.HideWindow(ChildWindowTag::Lookup);
  if (!g_distributable.Allows(SlotFlag::TableMenu)) host.HideWindow(ChildWindowTag::Parametric);
  if (!g_distributable.Allows(SlotFlag::ArraysAndIntegrals)) {
    host.HideWindow(ChildWindowTag::Arrays);
    host.HideWindow(ChildWindowTag::Integral);
  }
}

bool HidesEquations() { return !g_distributable.Allows(SlotFlag::EquationsVisible); }

bool ReadEmbeddedDocument(int variant) {
  const DistributableRec& record = g_distributable.Record;
  const int slot = DocumentSlotFor(record, variant);
  FilePart file(g_distributable.ProgramFile);
  // Slot 0 means that no document was found, and Slot(0) would throw; skipping the lookup lets the
  // check below report it like an unreadable block.
  const std::optional<std::string> bytes =
      slot == 0 ? std::nullopt : ReadBlock(file, record.Slot(slot).DocumentOffset, DocumentEnd(record, slot));
  if (!bytes) {
    ShowDamaged(IOError::ReadPastEnd, g_distributable.ProgramFile);
    return false;
  }
  // The variant becomes the slot that was read, so that its caption and its author's choices hold.
  g_distributable.VariantNumber = slot;
  const Path name = PathFromText(record.Slot(slot).DocumentName);
  // What the documents name, and their variable-information files, are looked for beside the program too.
  std::error_code ignored;
  // A program started by a bare name has an empty parent path, hence the absolute form.
  AddSearchDirectory(fs::absolute(g_distributable.ProgramFile, ignored).parent_path());
  // Only the last part of the stored name is used, so the document is read as if it lay in the
  // program's folder.
  if (!ReadDocumentImage(*bytes, g_distributable.ProgramFile.parent_path() / name.filename())) return false;
  g_distributable.DocumentRead = true;
  ReadDocumentVarFile(record.Slot(slot).DocumentName);
  return true;
}

std::optional<std::string> ReadStartupPicture() {
  const DistributableRec& record = g_distributable.Record;
  FilePart file(g_distributable.ProgramFile);
  return ReadBlock(file, record.PictureOffset, PictureEnd(record));
}

std::string ProgramFileName() { return TextFromPath(g_distributable.ProgramFile.filename()); }

}  // namespace zor
