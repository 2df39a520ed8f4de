/*
 * Builds the File menu and the separate Save button, which share one save handler. The Save and
 * macro items rewrite their own text from the global document and mode state through Update
 * functions. The recent files form the menu's tail, which TZOR_D::Idle asks for again each time it
 * refreshes the menus.
 */
#include "desktop/macros/macro_window.h"
#include "desktop/shell/distributable/stand_alone_dialog.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/library_commands.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/shell/printing/print_commands.h"
#include "desktop/shell/report_commands.h"
#include "desktop/shell/textbook_menu.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/text.h"
#include "engine/core/file_search.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/source_text.h"

namespace zor {
namespace {

// One item both starts and ends a recording: while a macro is recorded, a click closes its window
// and asks for no file.
void MakeMacro1Click() {
  if (g_mode.MacroRecording) {
    CloseMacroWindow();
    return;
  }
  const std::optional<Path> file = ChooseAnyFile("Enter filename of new or existing macro file",
                                                 "ZOR Macro Files (*.emf);;Text Files (*.txt);;All Files (*)",
                                                 g_preferences.FolderList[kMacroFolder]);
  if (!file) return;
  // Reached only with a chosen file, so a cancelled dialog leaves the folder as it was.
  UseFolderOf(*file);
  CreateMacroWindow(WithDefaultExtension(*file, ".emf"));
}

void UpdateSaveItem(QAction& item) {
  const Path& path = g_document.Path;
  // The leading "&" makes the first letter of the prefix the mnemonic. Ampersands in the path are
  // escaped, so that a folder such as "R&D" does not add another.
  item.setText(path.empty() ? "&Save"
                            : "&" + Caption(Msg::SavePrefix) + EscapeMnemonics(PathToQString(path)));
  // The check mark stands for a document without unsaved changes. An action must be checkable to
  // show a mark, so that is set first. A click toggles a checkable action by itself, which is why
  // the state is taken from the document at each update.
  item.setCheckable(g_document.DocumentUnchanged);
  item.setChecked(g_document.DocumentUnchanged);
  // A style draws a checked item's icon sunken in place of a check mark: the mark takes the icon's place.
  item.setIconVisibleInMenu(!g_document.DocumentUnchanged);
}

void UpdateMacroItem(QAction& item) {
  // Tests the same flag as MakeMacro1Click, so the text tells what a click will do. The menu entry
  // has no caption of its own and gets it here.
  item.setText(Caption(g_mode.MacroRecording ? Msg::CloseMacro : Msg::OpenOrCreateMacro));
}

bool NotRecording() { return !g_mode.MacroRecording; }

// Goes through the list from the back: files stored as A, B, C become "&1. C", "&2. B", "&3. A". A
// file count below 1 in the options gives no entries.
std::vector<MenuChoice> RecentFileItems() {
  std::vector<MenuChoice> items;
  if (g_settings.Options.RecentFileCount < 1) return items;
  const std::vector<Path>& files = g_preferences.RecentFiles;
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    // The path is added after the number is filled in, so a "%1" in a file name stays as it is.
    // The function keeps its own copy of the path, as the list may change before or during the
    // opening.
    items.push_back({QString("&%1. ").arg(items.size() + 1) + EscapeMnemonics(PathToQString(*file)),
                     [path = *file] { OpenFileItem(path); }});
  }
  return items;
}

}  // namespace

MenuSpec FileMenu() {
  // The frame's closeEvent also runs Command::Exit from this table when the program is not busy,
  // so Exit1Click serves both the menu and the window's close button.
  std::vector<CommandSpec> items = {
      {.Id = Command::Open, .Caption = "&Open", .Shortcut = "Ctrl+O", .Icon = "open", .Run = Open1Click},
      {.Id = Command::New, .Caption = "&New", .Shortcut = "Ctrl+N", .Icon = "new", .Run = New1Click},
      {.Id = Command::Merge,
       .Caption = "&Merge",
       .Run = Merge1Click,
       .Enabled = [] { return !g_source.Protected; }},
      {.Id = Command::Save,
       .Caption = "&Save",
       .Shortcut = "Ctrl+S",
       .Icon = "save",
       .Run = Save1Click,
       .Update = UpdateSaveItem},
      {.Id = Command::SaveAs, .Caption = "Save &As...", .Shortcut = "Ctrl+Shift+S", .Run = SaveAs1Click},
      {},
      {.Id = Command::Print, .Caption = "&Print", .Shortcut = "Ctrl+P", .Icon = "print", .Run = Print1Click},
      {.Id = Command::PrintSetup, .Caption = "Print Setup", .Run = PrintSetup1Click},
      {},
      {.Id = Command::LoadLibrary, .Caption = "&Load Library", .Run = LoadLibrary1Click},
      {.Id = Command::LoadTextbook,
       .Caption = "Load &Textbook",
       .Run = LoadTextbook1Click,
       .Enabled = NotRecording},
      {},
      {.Id = Command::MakeDistributable,
       .Caption = "Make Distributable Program",
       .Run = StandAlone1Click,
       .Enabled = NotRecording},
      {.Id = Command::MakeMacro, .Icon = "macro", .Run = MakeMacro1Click, .Update = UpdateMacroItem},
      {.Id = Command::CreateLatexReport,
       .Caption = "Create LaTeX/PDF Report",
       .Run = CreateLaTEXreport1Click},
      {},
      {.Id = Command::Exit, .Caption = "E&xit", .Shortcut = "Ctrl+Q", .Run = Exit1Click},
  };
  return {.Caption = "&File", .Items = std::move(items), .Tail = RecentFileItems};
}

// Has an Id of its own because it behaves differently from the menu's Save: the button is disabled
// while the document is unchanged, where the menu item shows a check mark.
CommandSpec SaveButton() {
  return {.Id = Command::SaveButton, .Caption = "Save", .Icon = "save", .Run = Save1Click, .Enabled = [] {
            return !g_document.DocumentUnchanged;
          }};
}

}  // namespace zor
