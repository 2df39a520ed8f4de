#include "engine/documents/distributable/builder.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/documents/archive.h"
#include "engine/documents/distributable/defaults_block.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/units/constants.h"
#include "engine/units/unit_table.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgramExtension = ".EXE";
constexpr unsigned kProgramMode = 0755;
constexpr unsigned kLibraryFileMode = 0644;
constexpr int kLongestFolderCleanup = 21;

struct Picture {
  StartupDisplay Display = StartupDisplay::None;
  std::string Bytes;  // empty when the file is missing: the block is then an int32 0
};

std::optional<StartupDisplay> DisplayOfPicture(const Path& picture) {
  const std::string extension = UpperExtension(picture);
  if (extension == ".BMP") return StartupDisplay::Bitmap;
  if (extension == ".WMF") return StartupDisplay::Metafile;
  if (extension == ".JPG") return StartupDisplay::Jpeg;
  return {};
}

struct Inputs {
  std::string Program;
  Picture StartupPicture;
  std::array<std::string, kDocumentSlots> Documents;
};

bool Refuse(IOError error, const Path& file = {}) {
  ShowIOError(error, file);
  return false;
}

bool ReadInputs(const DistributableSetup& setup, const Path& program_file, Inputs& inputs) {
  FileBytes program = ReadFileBytes(program_file);
  if (!program) return Refuse(program.Error, program_file);
  inputs.Program = std::move(program.Bytes);
  for (int slot = 1; slot <= kDocumentSlots; ++slot) {
    const DocumentSlot& document = setup.Record.Slot(slot);
    if (!document.NamesDocument()) continue;
    const Path typed = PathFromText(document.DocumentName);
    const Path file = LocateFile(document.DocumentName).value_or(typed);
    FileBytes bytes = ReadFileBytes(file);
    if (!bytes) return Refuse(bytes.Error, file);
    inputs.Documents[slot - 1] = std::move(bytes.Bytes);
  }
  if (setup.Record.Display >= StartupDisplay::Bitmap) {
    if (const std::optional<Path> found = LocateFile(setup.Record.StartupText)) {
      FileBytes bytes = ReadFileBytes(*found);
      if (!bytes) return Refuse(bytes.Error, *found);
      inputs.StartupPicture.Bytes = std::move(bytes.Bytes);
    }
  }
  return true;
}

std::string Assemble(const DistributableSetup& setup, const Inputs& inputs, StartupDisplay display) {
  DistributableRec record = setup.Record;
  record.DistributableVersion = kDistributableVersion;
  record.DocumentCount = kDocumentSlots;
  record.Display = display;
  if (display <= StartupDisplay::Message)
    record.StartupText.resize(std::min(record.StartupText.size(), kLongestStartupMessage));
  record.MenuName.resize(std::min(record.MenuName.size(), kMenuNameCapacity));

  ByteWriter writer;
  writer.Raw(inputs.Program);
  record.ProgramSize = static_cast<int32_t>(writer.Position());
  record.UnitsOffset = static_cast<int32_t>(writer.Position());
  WriteUnitTable(writer);
  record.ConstantsOffset = static_cast<int32_t>(writer.Position());
  WriteConstants(writer);
  record.PictureOffset = static_cast<int32_t>(writer.Position());
  if (inputs.StartupPicture.Bytes.empty()) {
    writer.Int32(0);
  } else {
    writer.Raw(inputs.StartupPicture.Bytes);
  }
  for (int slot = 1; slot <= kDocumentSlots; ++slot) {
    DocumentSlot& document = record.Slot(slot);
    document.DocumentOffset = 0;
    if (!document.NamesDocument()) continue;
    document.DocumentOffset = static_cast<int32_t>(writer.Position());
    document.DocumentName = TextFromPath(WithForwardSlashes(PathFromText(document.DocumentName)).filename());
    writer.Raw(inputs.Documents[slot - 1]);
    CheckUserInterrupt();
  }
  record.DefaultsOffset = static_cast<int32_t>(writer.Position());
  WriteDefaultsFile(writer);
  Transfer(writer, record);
  writer.Int32(kDistributableMarker);
  return writer.TakeBytes();
}

IOError WriteProgram(const Path& output, std::string_view bytes, fs::perms mode) {
  std::error_code error;
  if (!output.parent_path().empty() && !fs::exists(output.parent_path())) {
    fs::create_directory(output.parent_path(), error);
    if (error) return IOErrorFrom(error);
  }
  if (const IOError written = ReplaceFile(output, bytes); written != IOError::None) return written;
  fs::permissions(output, mode, error);
  return IOErrorFrom(error);
}

bool SameFile(const Path& a, const Path& b) {
  std::error_code ignored;
  return fs::equivalent(a, b, ignored);
}

std::string RelativeName(const Path& file, const Path& folder) {
  return TextFromPath(file.lexically_relative(folder).generic_string());
}

// The program and the UserLib copies beside it go into the archive and leave the folder; the start folder
// keeps a copy of the program.
bool PackZip(const DistributableSetup& setup, const Path& output, std::string_view program) {
  const Path folder = output.parent_path();
  const bool in_start_folder = SameFile(folder, g_folders.StartFolder);
  if (!in_start_folder) {
    const IOError kept =
        WriteProgram(g_folders.StartFolder / output.filename(), program, fs::perms(kProgramMode));
    if (kept != IOError::None) return Refuse(kept, g_folders.StartFolder / output.filename());
  }

  std::vector<std::string> copies;
  std::vector<ArchiveEntry> entries{{.Name = RelativeName(output, folder),
                                     .Bytes = program,
                                     .UnixMode = kProgramMode,
                                     .Modified = std::time(nullptr)}};
  copies.reserve(setup.CopiedFiles.size());
  for (const Path& file : setup.CopiedFiles) {
    FileBytes bytes = ReadFileBytes(file);
    if (!bytes) return Refuse(bytes.Error, file);
    copies.push_back(std::move(bytes.Bytes));
  }
  // Each keeps its permissions, so that unzip gives no one a right that the copy did not have.
  for (size_t index = 0; index < copies.size(); ++index) {
    std::error_code error;
    const fs::perms mode = fs::status(setup.CopiedFiles[index], error).permissions() & fs::perms::mask;
    std::error_code no_time;
    const fs::file_time_type changed = fs::last_write_time(setup.CopiedFiles[index], no_time);
    entries.push_back({.Name = RelativeName(setup.CopiedFiles[index], folder),
                       .Bytes = copies[index],
                       .UnixMode = error ? kLibraryFileMode : static_cast<unsigned>(mode),
                       .Modified = no_time ? std::time(nullptr)
                                           : std::chrono::system_clock::to_time_t(
                                                 std::chrono::file_clock::to_sys(changed))});
  }
  const std::optional<std::string> archive = PackArchive(entries);
  if (!archive) return Refuse(IOError::NotEnoughMemory);
  if (const IOError written = ReplaceFile(ZipArchiveName(output), *archive); written != IOError::None)
    return Refuse(written, ZipArchiveName(output));

  std::error_code ignored;
  for (const Path& file : setup.CopiedFiles) fs::remove(file, ignored);
  if (!in_start_folder) fs::remove(output, ignored);
  // A folder empties only once the folders inside it are gone, whatever their order in the list.
  for (int pass = 0; pass < kLongestFolderCleanup; ++pass) {
    bool met = false;
    for (const Path& created : setup.CreatedFolders) {
      if (!fs::exists(created, ignored)) continue;
      met = true;
      if (fs::is_empty(created, ignored)) fs::remove(created, ignored);
    }
    if (!met) break;
  }
  return true;
}

}  // namespace

std::optional<Path> DistributableOutput(const Path& program_name) {
  const std::string extension = UpperExtension(program_name);
  if (!extension.empty() && extension != kProgramExtension) return {};
  return program_name;
}

Path ZipArchiveName(const Path& output) {
  Path archive = output;
  if (HasExtension(output, kProgramExtension)) return archive.replace_extension(".zip");
  return archive += ".zip";
}

BuildRefusal CheckDistributableSetup(const DistributableSetup& setup) {
  const std::optional<Path> output = DistributableOutput(setup.ProgramName);
  if (!output) {
    ShowMessageBox(MessageText(Msg::DistributableExtension));
    return BuildRefusal::ProgramName;
  }
  const std::string name = TextFromPath(output->filename());
  if (name.empty() || EqualsNoCase(name, kProgramExtension)) {
    PlaySignal(Signal::ErrorSound);
    return BuildRefusal::ProgramName;
  }
  if (setup.Record.Display >= StartupDisplay::Bitmap &&
      !DisplayOfPicture(PathFromText(setup.Record.StartupText))) {
    PlaySignal(Signal::ErrorSound);
    return BuildRefusal::Picture;
  }
  const auto& slots = setup.Record.Slots;
  if (std::none_of(slots.begin(), slots.end(),
                   [](const DocumentSlot& slot) { return slot.NamesDocument(); })) {
    PlaySignal(Signal::ErrorSound);
    return BuildRefusal::Documents;
  }
  return BuildRefusal::None;
}

BuildRefusal BuildDistributable(const DistributableSetup& setup, const Path& program_file) {
  ClearError();
  if (const BuildRefusal refusal = CheckDistributableSetup(setup); refusal != BuildRefusal::None)
    return refusal;
  const Path output = *DistributableOutput(setup.ProgramName);
  StartupDisplay display = setup.Record.Display;
  if (display >= StartupDisplay::Bitmap) display = *DisplayOfPicture(PathFromText(setup.Record.StartupText));

  Inputs inputs;
  if (!ReadInputs(setup, program_file, inputs)) return BuildRefusal::Failed;
  // Offsets are 32-bit.
  size_t total = inputs.Program.size() + inputs.StartupPicture.Bytes.size();
  for (const std::string& document : inputs.Documents) total += document.size();
  if (total > size_t{INT32_MAX} / 2) {
    ShowIOError(IOError::NotEnoughMemory);
    return BuildRefusal::Failed;
  }

  const std::string program = Assemble(setup, inputs, display);
  std::error_code error;
  const fs::perms mode = fs::status(program_file, error).permissions();
  if (const IOError written = WriteProgram(output, program, error ? fs::perms(kProgramMode) : mode);
      written != IOError::None) {
    ShowIOError(written, output);
    return BuildRefusal::Failed;
  }
  if (setup.Record.MakeZip && !PackZip(setup, output, program)) return BuildRefusal::Failed;
  return BuildRefusal::None;
}

}  // namespace zor
