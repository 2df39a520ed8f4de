/*
 * Saves the open document in the form that the file's extension calls for. The contents are built
 * in memory, then companion files and the document are written, and only after that succeeds is
 * the document marked unchanged and its backup removed. An automatic save ends once the files are
 * written.
 */
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/analysis/min_max_settings.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/documents/archive.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/document.h"
#include "engine/documents/drawing/sections.h"
#include "engine/documents/file_header.h"
#include "engine/documents/purge.h"
#include "engine/documents/sections/routine_info.h"
#include "engine/documents/sections/sections.h"
#include "engine/documents/stored_text.h"
#include "engine/documents/text_export.h"
#include "engine/equations/source_text.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// The sections go into one stream, so the order of these calls is the layout of the file. The
// older format ends after the custom colours.
void WriteDocument(WriteContext& context) {
  WriteDocumentHeader(context);
  context.File.LongString(context.OlderFormat ? TerminatedText() : DocumentText());
  WriteSettingsBlocks(context);
  WriteVariablesSection(context);
  WriteTablesSections(context);
  WritePlotsSection(context);
  WriteMinMaxSection(context);
  WriteWindowLayoutSection(context);
  WriteDiagramSection(context);
  WriteStringTableSection(context);
  WriteDiagramObjectsSection(context);
  WriteModulesSection(context);
  WriteUncertaintySection(context);
  WriteCustomColorsSection(context);
  if (context.OlderFormat) return;
  WriteFunctionLocalsSection(context);
  WriteVariableCommentsSection(context);
}

void WriteLibrary(WriteContext& context) {
  WriteLibraryHeader(context);
  context.File.LongString(context.OlderFormat ? TerminatedText() : LibraryText());
  WriteModulesSection(context);
  if (!context.OlderFormat) WriteFunctionLocalsSection(context);
}

bool HoldsWholeProblem(const Path& file) { return HasExtension(file, ".ZOR") || HasExtension(file, ".ZOQ"); }

// Nothing when the archive cannot be made.
std::optional<std::string> Contents(WriteContext& context, bool purge) {
  const Path& file = context.FileName;
  if (HasExtension(file, ".XPT")) return WriteExportFile();
  if (HasExtension(file, ".LIB")) {
    WriteLibrary(context);
    return context.File.TakeBytes();
  }
  // Older versions read no compressed documents.
  if (!HoldsWholeProblem(file) || (context.OlderFormat && HasExtension(file, ".ZOQ"))) return PlainTextFile();

  // Declared outside the "if" so that it lives until the function returns. Inside it, the purge
  // would be over before WriteDocument ran.
  std::optional<ScopedPurge> purged;
  if (purge) purged.emplace();
  WriteDocument(context);
  if (HasExtension(file, ".ZOR")) return context.File.TakeBytes();
  // The archive holds one document named after the file: tank.ZOQ contains tank.ZOR.
  return PackArchive({{.Name = file.stem().string() + ".ZOR",
                       .Bytes = context.File.Bytes(),
                       .Modified = std::time(nullptr)}});
}

// Contents must run first, as building the bytes also fills context.Companions. The document is
// replaced last, so when a companion fails the document's file is still the old one; companions
// already replaced stay replaced.
IOError WriteFiles(const Path& file, const DocumentOptions& options) {
  WriteContext context{.FileName = file, .OlderFormat = options.OlderFormat};
  const std::optional<std::string> contents = Contents(context, options.Purge);
  if (!contents) return IOError::ShortWrite;
  for (const CompanionFile& companion : context.Companions) {
    const IOError error = ReplaceFile(file.parent_path() / companion.Name, companion.Bytes);
    if (error != IOError::None) return error;
  }
  return ReplaceFile(file, *contents);
}

void WarnOfLostIndependentVariables() {
  const size_t count = g_min_max.IndependentVariables.size();
  if (count <= kStoredIndependentVariables) return;
  ShowMessageBox(
      fmt::format("Only the first {} of the {} independent variables of Min/Max are kept in the file.",
                  kStoredIndependentVariables, count),
      MessageKind::Warning);
}

// A distributable program opens the document that it carries under its own name: saving it there would
// put a text over the program.
bool IsRunningProgram(const Path& file) {
  // The error code keeps equivalent from throwing. For a file that does not exist yet the answer
  // is false, so saving under a new name goes ahead.
  std::error_code not_there;
  namespace fs = std::filesystem;
  return fs::equivalent(file, RunningProgramImage(), not_there) ||
         (g_mode.DistributableMode && fs::equivalent(file, g_distributable.ProgramFile, not_there));
}

}  // namespace

bool SaveDocument(const Path& file, const DocumentOptions& options) {
  if (IsRunningProgram(file)) {
    ShowIOError(IOError::AccessDenied, file);
    return false;
  }
  // The older format needs no compression here, since Contents writes plain text for a .ZOQ in
  // that case.
  if (HasExtension(file, ".ZOQ") && !options.OlderFormat && !ZipAvailable()) {
    ShowMessageBox(MessageText(Msg::ZipNotEnabled), MessageKind::Warning);
    return false;
  }
  if (const IOError error = WriteFiles(file, options); error != IOError::None) {
    ShowIOError(error, file);
    return false;
  }
  // The document still counts as changed after an automatic save, and its backup stays.
  if (options.AutoSave) return true;

  MacroMemoAdd("SAVE " + TextFromPath(file));
  if (HoldsWholeProblem(file)) WarnOfLostIndependentVariables();
  // An export is no copy of the whole document, so it neither marks it unchanged nor removes the
  // backup.
  if (HasExtension(file, ".XPT")) return true;
  MarkDocumentUnchanged(g_source.Text);
  std::error_code there_is_none;
  // With the error code, a missing backup is no failure of the save.
  remove(BackupPath(file), there_is_none);
  return true;
}

// The backup lies beside the document: tank.ZOR has ~tank.ZOR.
Path BackupPath(const Path& document) {
  return document.parent_path() / ("~" + document.filename().string());
}

// Builds the bytes in memory only; companions gathered on the way are dropped with the context.
std::string DocumentImage() {
  WriteContext context;
  WriteDocument(context);
  return context.File.TakeBytes();
}

}  // namespace zor
