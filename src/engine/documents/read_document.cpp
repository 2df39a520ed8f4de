/*
 * Opens a document in place of the current problem, or merges the text of one into it. Opening
 * empties the problem, adopts the text and then, for a document, reads its sections in file order;
 * other sources bring modules and local settings instead. Failures travel as a pending error,
 * which ShowReadError reports before it is cleared. The returned bool says whether something was
 * kept, so a partly damaged file can still count as read.
 */
#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/archive.h"
#include "engine/documents/document.h"
#include "engine/documents/drawing/sections.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/documents/life_cycle.h"
#include "engine/documents/purge.h"
#include "engine/documents/sections/sections.h"
#include "engine/documents/source_file.h"
#include "engine/documents/text_export.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/plot/hot_wire.h"

namespace zor {
namespace {

// The keys that leave a section out, for a document that cannot be opened otherwise.
enum class Skip { Never, WithCtrl, WithCtrlAndShift };

struct Section {
  void (*Read)(ReadContext&);
  FormatVersion Since = 0;
  Skip Skipped = Skip::Never;
};

void ReadAndAdoptModules(ReadContext& context) { AdoptModules(ReadModulesSection(context)); }

// The order is that of reading, and the versions rise along it, so the first section too new for a
// file ends the loop. A file of version 4500 is read through the diagram objects and stops at the
// modules, which need 4600.
constexpr Section kSections[] = {
    {ReadSettingsBlocks},
    {ReadVariablesSection},
    {ReadTablesSections},
    {ReadPlotsSection, 0, Skip::WithCtrlAndShift},
    {ReadMinMaxSection, 0, Skip::WithCtrlAndShift},
    {ReadWindowLayoutSection, 0, Skip::WithCtrlAndShift},
    {ReadDiagramSection, 3510, Skip::WithCtrlAndShift},
    {ReadStringTableSection, 4420, Skip::WithCtrlAndShift},
    {ReadDiagramObjectsSection, 4430, Skip::WithCtrlAndShift},
    {ReadAndAdoptModules, 4600, Skip::WithCtrl},
    {ReadUncertaintySection, 4617, Skip::WithCtrl},
    {ReadCustomColorsSection, 5042, Skip::WithCtrl},
};

// Plots and the diagram must not be left pointing at variables that do not exist.
void DropMissingVariables(ByteReader& file) {
  // Runs after the variables are read, since it checks against them. The bad number becomes 0 and
  // the file is rejected, in time for the NoteDamage call that follows ReadSections.
  ForEachStoredVariableNumber([&](int& number) {
    if (MainModule().Variables.Has(number)) return;
    number = 0;
    file.Reject();
  });
}

void ReadSections(SourceFile& source) {
  ReadContext& context = source.Context();
  const bool ctrl = IsCtrlDown();
  const bool shift = IsShiftDown();
  for (const Section& section : kSections) {
    // Ctrl alone stops at the modules, Ctrl with Shift already at the plots; Shift alone changes
    // nothing.
    const bool skipped =
        ctrl && (section.Skipped == Skip::WithCtrl || (section.Skipped != Skip::Never && shift));
    // Leaves the loop instead of moving on, so a skipped section takes the ones after it along.
    if (skipped || context.Before(section.Since) || !context.File.Ok()) break;
    section.Read(context);
  }
  // With Ctrl held the reading may have stopped early, so the locals and comments that follow the
  // sections are left out too.
  if (!ctrl) {
    g_problem.PendingLocalInfo = source.ReadLocals();
    if (context.From(6890) && !context.File.AtEnd()) ReadVariableCommentsSection(context);
  }

  PictureKind& copy_as = g_settings.Options.ClipboardPictureKind;
  // For files before 6151 any choice other than Picture is turned into Both.
  if (context.Before(6151) && copy_as != PictureKind::Picture) copy_as = PictureKind::Both;
  DropMissingVariables(context.File);
  // Needs the diagram window's bounds and the screen width, so it must come after the window
  // layout is read.
  ConvertBackgroundsToObjects(g_diagram, {.MainWindow = g_layout.Of(ChildWindowTag::Diagram).Bounds,
                                          .PixelsPerInch = TheHost().PixelsPerInch(),
                                          .ScreenWidth = g_layout.ScreenWidth});
}

void AdoptLibrarySections(SourceFile& source) {
  AdoptModules(source.ReadLibraryModules());
  // Appends, where ReadSections assigns, because a merge must keep the entries already pending.
  for (LocalVariableRec& local : source.ReadLocals()) g_problem.PendingLocalInfo.push_back(std::move(local));
}

// False when there is nothing to keep. Either way an error may be pending.
// True, with the error pending, for a compressed document that cannot be unpacked.
bool RefuseArchiveWithoutZip(const Path& file) {
  if (!HasExtension(file, ".ZOQ") || ZipAvailable()) return false;
  Fail(Msg::ZipNotEnabled);
  return true;
}

bool ReadProblem(std::string_view bytes, const Path& file) {
  if (IsOutsideLibrary(file)) return FailWithText(TextFromPath(file) + " holds no equations.");
  if (RefuseArchiveWithoutZip(file)) return false;
  if (HasExtension(file, ".XPT")) return ReadExportFile(bytes);

  SourceFile source(bytes, file);
  std::optional<StoredText> text = source.ReadText();
  // The size is checked before the text is adopted, so a text that is too long does not get into
  // the editor.
  if (!text || !CheckEditorCapacity(text->Text)) return false;
  AdoptText(std::move(*text));
  if (source.IsDocument()) {
    ApplyDocumentHeader(source.Header());
    ReadSections(source);
  } else {
    AdoptLibrarySections(source);
  }
  source.NoteDamage();
  // Other errors may still be pending here; they do not undo what was read.
  return !FailedWith(Msg::FileHasTooManyVariables);
}

bool MergeText(std::string_view bytes, const Path& file) {
  if (IsOutsideLibrary(file)) return FailWithText(TextFromPath(file) + " holds no equations.");
  if (RefuseArchiveWithoutZip(file)) return false;
  SourceFile source(bytes, file);
  const std::optional<StoredText> text = source.ReadText();
  if (!text || !PasteText(*text)) return false;
  // Merging a document takes its text alone; its settings, tables and other sections are not read.
  if (source.IsDocument()) return true;
  AdoptLibrarySections(source);
  source.NoteDamage();
  return true;
}

// A damaged section ends the reading, but what came before it stays open: that is worth a warning, and
// a macro goes on with it.
void ShowReadError(bool read) {
  // Text over the editor's limit gets a plain notice, and an aborted reading that kept something
  // gets a warning. The rest goes the usual way for errors.
  if (FailedWith(Msg::EditorLimitExceeded)) {
    ShowMessageBox(PendingErrorText(), MessageKind::Information);
  } else if (read && FailedWith(Msg::OpenAborted)) {
    ShowMessageBox(PendingErrorText(), MessageKind::Warning);
  } else {
    ShowPendingError();
  }
}

}  // namespace

bool ReadDocument(const Path& file) {
  if (const std::optional<std::string> bytes = ReadSourceBytes(file)) return ReadDocumentImage(*bytes, file);
  NewProblem();
  return false;
}

bool ReadDocumentImage(std::string_view bytes, const Path& file) {
  NewProblem();
  bool read = false;
  {
    // A plot read before its tables would lose its curves' bindings to them.
    const ScopedValue reading(g_hot_wire_paused, true);
    read = ReadProblem(bytes, file);
    ShowReadError(read);
  }
  if (!read) {
    // The reading may have adopted a text or some sections before it failed, so the problem is
    // emptied again.
    NewProblem();
    return false;
  }
  // The error has been shown by now; left pending, it would make a kept document look like a
  // failure.
  ClearError();
  TheHost().SettingsChanged();
  MarkDocumentUnchanged(g_source.Text);
  return true;
}

bool MergeDocument(const Path& file) {
  // An older error would otherwise be reported by ShowReadError as if the merge had caused it.
  ClearError();
  // Written before the paste, so it records the place where the text goes in.
  MacroMemoAdd(
      fmt::format("{}{}  /{}", MessageText(Msg::MergePrefix), TextFromPath(file), g_source.Selection.Start));
  const std::optional<std::string> bytes = ReadSourceBytes(file);
  const bool merged = bytes && MergeText(*bytes, file);
  ShowReadError(merged);
  ClearError();
  if (!merged) return false;
  // The equations have changed, so the earlier compile and solution no longer match them.
  g_problem.EquationsCompiled = g_problem.SolutionValid = false;
  MarkDocumentChanged();
  TheEquationView().EquationsChanged();
  return true;
}

}  // namespace zor
