/*
 * Carries out the commands that replace, write or close the current document, and keeps the global
 * document record in step with them. The menu commands that would discard the document ask
 * CanClear first, which may itself lead to a save; StartNewDocument and OpenFileName replace it
 * without asking. Opening goes through ReadaFile, which closes the old problem, reads the new one
 * and applies its layout, before the equations are checked. Saving goes through the check in
 * SaveDocumentAs to WriteDocument, and the document takes its new path only after the write
 * succeeds.
 */
#include "desktop/shell/document_commands.h"

#include "desktop/macros/macro_window.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/diagram_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/printing/print_dialog.h"
#include "desktop/shell/unit_check_comment.h"
#include "desktop/shell/window_arrangement.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/message_boxes.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/diagram/input_commit.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/distributable/distributable_start.h"
#include "engine/documents/life_cycle.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/tables/table.h"
#include "engine/units/default_units.h"

namespace zor {
namespace {

constexpr int kPurgeOfferedAbove = 100;
constexpr int kMaxProblemName = 30;
constexpr size_t kRecentFilesAfterSaveAs = 6;

Path g_backup_path;

// Shared by real saves and the autosave copy. It does not announce Saved: SaveDocumentAs does that
// after a success, and the autosave copy goes without it.
bool WriteDocument(const Path& file, const DocumentOptions& options) {
  NotifyWindows(ProblemEvent::Saving);
  StoreWindowLayout();
  return SaveDocument(file, options);
}

void DeleteBackup() {
  std::error_code ignored;
  // The path is emptied as it is handed to remove, so a second call finds nothing to do. A failed
  // removal is ignored.
  if (!g_backup_path.empty()) remove(std::exchange(g_backup_path, {}), ignored);
}

// The newest file stands last. A file already listed is taken out first, so it moves to the end
// and does not appear twice; then entries go from the front until the limit fits. With a limit of
// 4 and 6 entries the first 2 are erased, and a negative limit counts as 0.
void AddRecentFile(const Path& file) {
  std::vector<Path>& files = g_preferences.RecentFiles;
  std::erase(files, file);
  files.push_back(file);
  const auto kept = std::clamp<ptrdiff_t>(g_settings.Options.RecentFileCount, 0, std::ssize(files));
  files.erase(files.begin(), files.end() - kept);
}

// Unlike opening, saving moves no entry to the top, and makes room sooner.
void AddSavedFile(const Path& file) {
  std::vector<Path>& files = g_preferences.RecentFiles;
  if (std::find(files.begin(), files.end(), file) != files.end()) return;
  files.push_back(file);
  // At most one entry goes per save, so a list of 8 that opening has built stays at 8 and does not
  // shrink to 6.
  if (files.size() > kRecentFilesAfterSaveAs) files.erase(files.begin());
}

// Leaves the Equations window alone on the screen, ready for typing.
void CloseProblemWindows() {
  if (WindowsAreDue()) return;  // they will be made so
  for (TGForm* window : DocumentWindows()) {
    if (window->Tag() == ChildWindowTag::Debug) window->Release();
    if (window->Tag() != ChildWindowTag::Equations && window->Tag() != ChildWindowTag::Macro) window->Hide();
  }
  ShowChild(ChildWindowTag::Equations);
}

bool ReadaFile(const Path& file) {
  // The copy of the document that is being closed may be the very file that is wanted.
  if (file == g_backup_path) g_backup_path.clear();
  DeleteBackup();
  MacroMemoAdd(MessageText(Msg::OpenPrefix) + TextFromPath(file));
  CloseProblemWindows();
  // A distributable program opens nothing but the documents that it carries, by its variant.
  const bool read =
      g_mode.DistributableMode ? ReadEmbeddedDocument(g_distributable.VariantNumber) : ReadDocument(file);
  if (!read) {
    StartNewDocument();
    return false;
  }
  // Assigning the whole record puts each member not named here back to its default, so nothing of
  // the previous document's state is carried over.
  g_document = {.Path = file, .UnchangedEquations = g_source.Text};
  if (!g_mode.DistributableMode) AddRecentFile(file);
  NotifyWindows(ProblemEvent::Replaced);
  ApplyWindowLayout();
  // Ctrl opens a document without running anything of it.
  if (!IsCtrlDown() && HasInputOrOutput(g_diagram)) DoDiagramUpdate();
  return true;
}

// An error in the equations is no reason to refuse a save, but the user is asked.
bool CheckBeforeSaving() {
  // Evaluated from left to right and ended by the first yes: equations that pass need no question,
  // a batch run whose check only awaits inputs goes on, and otherwise the user decides.
  return CheckBeforeCommand(false) || (g_mode.BatchMode && CheckAwaitsInputs()) ||
         ShowMessageBox(MessageText(Msg::SaveDespiteErrorQuestion), MessageKind::ErrorYesNo) == Answer::Yes;
}

// Zero means that no purge is offered. The count is used only when the equations compiled, or
// failed for having too many variables. With 100 unused variables the answer is still 0; with 101
// it is 101.
int PurgeableCount() {
  const int unused = CountUnusedVariables();
  const bool reliable = g_problem.EquationsCompiled || FailedWith(Msg::TooManyVariables);
  return reliable && unused > kPurgeOfferedAbove ? unused : 0;
}

}  // namespace

void New1Click() {
  if (!CanClear()) return;
  StartNewDocument();
  MacroMemoAdd("NEW");
}

void Open1Click() {
  if (!CanClear()) return;
  const std::optional<Path> file =
      ChooseFileToOpen("Open ZOR file",
                       "ZOR (*.ZOR);;Text (*.TXT);;Import (*.XPT);;Library file (*.LIB);;"
                       "Compressed ZOR file (*.ZOQ);;All types (*)",
                       g_preferences.FolderList[kDefaultFileFolder]);
  if (!file) return;
  // Comes before reading, so that other files the document needs can already be looked for in its
  // folder.
  UseFolderOf(*file);
  OpenFileName(*file);
}

void OpenFileItem(const Path& recent_file) {
  if (g_run.IsBusy() || !CanClear()) return;
  const std::optional<Path> file = LocateFile(TextFromPath(recent_file));
  if (!file) {
    ShowMessageBox(MessageText(Msg::NoLongerExists, TextFromPath(recent_file).substr(0, kMaxPathInMessage)),
                   MessageKind::Warning);
    std::erase(g_preferences.RecentFiles, recent_file);
    return;
  }
  UseFolderOf(*file);
  // A library that is opened for editing must not meet its own modules, loaded earlier.
  if (HasExtension(*file, ".LIB")) {
    for (const auto& module : g_problem.ModuleList) module->FromLibrary = false;
  }
  OpenFileName(*file);
}

// The copy keeps the argument apart from g_document.Path, to which SaveDocumentAs assigns.
bool Save1Click() { return g_document.Path.empty() ? SaveAs1Click() : SaveDocumentAs(Path(g_document.Path)); }

bool SaveAs1Click() {
  // A reference into the global record, which changes with the save below; it serves only to set
  // up the dialog.
  const Path& current = g_document.Path;
  TMySaveDialog dialog(current.empty() ? g_preferences.FolderList[kDefaultFileFolder] : current,
                       PurgeableCount());
  if (dialog.exec() != QDialog::Accepted) return false;
  if (dialog.OlderFormat() &&
      ShowMessageBox(MessageText(Msg::OlderFormatLimits), MessageKind::WarningOkCancel) != Answer::Ok) {
    return false;
  }
  const Path file = dialog.File();
  if (!SaveDocumentAs(file, {.OlderFormat = dialog.OlderFormat(), .Purge = dialog.Purge()})) return false;
  UseFolderOf(file);
  AddSavedFile(file);
  // Only reading the file back takes the purged variables out of memory.
  if (dialog.Purge()) {
    // The reread belongs to the save, so a macro being recorded must not receive an Open line for
    // it.
    const ScopedValue recording(g_mode.MacroRecording, false);
    OpenFileName(file);
  }
  return true;
}

void Exit1Click() {
  // A distributable program has nowhere to save its document, and runs with its author's settings,
  // which are not the person's preferences.
  const bool unattended = g_mode.DistributableMode || g_mode.BatchMode;
  // Both questions come before any step of the shutdown, so a cancelled save or a macro window
  // that stays open leaves the session as it was.
  if ((!unattended && !CanClear()) || !CloseMacroWindow()) return;
  for (TGForm* window : DocumentWindows()) window->SetFloating(false);
  // Comes before the saving steps, so that they run with the stored settings back in place.
  RestoreStoredSettings();
  if (!unattended) SavePreferences(g_folders.PreferencesPath);
  SaveDefaultUnits();
  DeleteBackup();
  CloseMainWindow();
}

bool CanClear() {
  if (g_document.DocumentUnchanged || g_mode.LoadingLibrary || g_mode.BatchMode) return true;
  const Answer answer = AskToSaveChanges(g_document.Path);
  // Cancel matches neither answer and keeps the document. Yes counts only when the save succeeds,
  // so cancelling the Save dialog keeps it too.
  return answer == Answer::No || (answer == Answer::Yes && Save1Click());
}

bool CanEndSession() {
  // The save question comes last, so that nobody is asked it when a running calculation or the
  // macro log rules out the end of the session anyway.
  if (g_run.IsBusy() || g_mode.MacroLogOn || !CanClear()) return false;
  auto* macro = FindChild<TMacroWindow>();
  return !macro || macro->CanClose();
}

void StartNewDocument() {
  DeleteBackup();
  CloseProblemWindows();
  NewProblem();
  g_print_choices = {};  // a new problem prints what is shown
  NotifyWindows(ProblemEvent::Replaced);
  // Taken after NewProblem, so that the text the new problem starts with is the one later changes
  // are measured against. The path becomes empty, which makes the next Save ask for a name.
  g_document = {.UnchangedEquations = g_source.Text};
}

bool OpenFileName(const Path& file) {
  // A name that is not found is passed on as given, and the reader then fails on it. Normalizing
  // turns "a/b/../c.zor" into "a/c.zor" below the current folder, so that one file spelled in two
  // ways matches its entry in the recent files and the backup path.
  if (!ReadaFile(absolute(FindFile(file).value_or(file)).lexically_normal())) return false;
  g_print_choices = {};
  if (IsCtrlDown()) return true;
  const std::vector<int> unchecked = TakeNoUnitCheckComment();
  TGForm* const active = ActiveChild();
  CheckBeforeCommand(true, StoredSolution());
  FixNoUnitCheckInfo(unchecked);
  if (active && !Failed()) active->BringToFront();
  // Comes last, so that whatever the check itself changed does not count as an edit by the user.
  MarkDocumentUnchanged(g_source.Text);
  return true;
}

void OpenAsUntitled(const Path& file) {
  // An empty list stands in while the file is opened, and the real one returns at the end of the
  // function, so the file leaves no entry in it.
  const ScopedValue recent_files(g_preferences.RecentFiles, {});
  OpenFileName(file);
  g_document.Path.clear();
}

bool SaveDocumentAs(const Path& file, const DocumentOptions& options) {
  if (!CheckBeforeSaving()) return false;
  // The user may have chosen to save despite an error; it is cleared so that it is not mistaken
  // for a failure of the write.
  ClearError();
  if (!WriteDocument(file, options)) return false;
  g_document.Path = file;
  NotifyWindows(ProblemEvent::Saved);
  return true;
}

void SaveBackup() {
  // The path is noted before writing, so that DeleteBackup also removes a copy whose writing
  // failed halfway. The document keeps its own path.
  g_backup_path = BackupPath(g_document.Path);
  WriteDocument(g_backup_path, {.AutoSave = true});
}

int CountUnusedVariables() {
  const std::vector<int> columns = RunColumnVariables();
  int unused = 0;
  for (int number = 1; number <= MainModule().VariableCount(); ++number) {
    const bool in_table = std::find(columns.begin(), columns.end(), number) != columns.end();
    if (MainModule().Variables[number].IsUnused() && !in_table) ++unused;
  }
  return unused;
}

// The name is cut to 30 characters first, so an extension beyond that is already gone.
// "PUMP1A.zor" has 10 characters and the extension at 6, which is 10 - 4, so "PUMP1A" remains.
// "A.ZOR.TXT" has it at 1 and not at 5, and stays whole.
QString ProblemName() {
  QString name = PathToQString(g_document.Path.filename()).left(kMaxProblemName);
  const qsizetype extension = name.indexOf(".ZOR", 0, Qt::CaseInsensitive);
  if (extension >= 0 && extension == name.size() - 4) name.truncate(extension);
  return name;
}

void UseFolderOf(const Path& file) {
  std::error_code ignored;
  const Path folder = absolute(file, ignored).parent_path();
  AddSearchDirectory(folder);
  current_path(folder, ignored);
}

}  // namespace zor
