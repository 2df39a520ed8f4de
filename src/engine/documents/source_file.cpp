#include "engine/documents/source_file.h"

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/archive.h"
#include "engine/documents/text_export.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

bool AcceptVersion(const FileHeader& header) {
  if (header.Version <= kCurrentFormat || g_mode.LoadingLibrary) return true;
  const std::string question = MessageText(Msg::SavedWithNewerVersion, header.VersionText, kVersionText);
  return ShowMessageBox(question, MessageKind::WarningOkCancel) == Answer::Ok || Fail(Msg::Cancelled);
}

}  // namespace

std::optional<std::string> ReadSourceBytes(const Path& file) {
  std::error_code ignored;
  AddSearchDirectory(absolute(file, ignored).parent_path());
  FileBytes read = ReadFileBytes(file);
  if (read) return std::move(read.Bytes);
  ShowMessageBox(MessageText(Msg::NotFound, TextFromPath(file)));
  ShowIOError(read.Error);
  Fail(Msg::Cancelled);
  return {};
}

SourceFile::SourceFile(std::string_view bytes, const Path& name)
    : bytes_(bytes),
      is_document_(HasExtension(name, ".ZOR") || HasExtension(name, ".ZOQ")),
      context_{.File = ByteReader(bytes), .FileName = name, .Version = 0} {
  if (!HasExtension(name, ".ZOQ")) return;
  unpacked_ = UnpackEntry(bytes, ".ZOR").value_or("");
  context_.File = ByteReader(unpacked_);
}

std::optional<StoredText> SourceFile::ReadText() {
  std::optional<StoredText> text;
  if (is_document_) {
    text = ReadDocumentText();
  } else if (HasExtension(context_.FileName, ".XPT")) {
    text = ReadExportEquations(bytes_);
  } else if (const std::optional<FileHeader> header = ReadLibraryHeader(context_.File)) {
    header_ = *header;
    text = ReadTextSection(TextOrigin::Library);
  } else {
    context_.File = ByteReader({});
    text = DecodeStoredText(bytes_, TextOrigin::TextFile);
  }
  if (!text && !Failed()) Fail(Msg::OpenAborted);
  return text;
}

std::optional<StoredText> SourceFile::ReadDocumentText() {
  const std::optional<FileHeader> header = ReadDocumentHeader(context_.File);
  if (!header || !AcceptVersion(*header)) return {};
  header_ = *header;
  return ReadTextSection(header_.KindLetter == '\0' ? TextOrigin::EarliestDocument : TextOrigin::Document);
}

std::optional<StoredText> SourceFile::ReadTextSection(TextOrigin origin) {
  std::string bytes;
  context_.File.LongString(bytes);
  if (!context_.File.Ok()) return {};
  StoredText text = DecodeStoredText(bytes, origin, header_.DecimalSeparator);
  context_.Version = header_.Version;
  context_.DocumentDecimalSeparator = text.DecimalSeparator;
  return text;
}

std::vector<StoredModule> SourceFile::ReadLibraryModules() {
  if (is_document_ || context_.Before(4600)) return {};
  return ReadModulesSection(context_);
}

std::vector<LocalVariableRec> SourceFile::ReadLocals() {
  if (context_.Before(6380) || IsCtrlDown() || context_.File.AtEnd()) return {};
  return ReadFunctionLocalsSection(context_);
}

void SourceFile::NoteDamage() const {
  if (!context_.File.Ok() && !Failed()) Fail(Msg::OpenAborted);
}

}  // namespace zor
