/*
 * Builds the Help menu, whose commands lead to the program's help window, to modal dialogs, or to
 * the desktop's own application for the manual and the web site. Distributable mode changes the
 * menu: Help Index shows the document's help, the tail lists other entries, and the version check
 * is disabled.
 */
#include "desktop/shell/about_box.h"
#include "desktop/shell/distributable/distributable_run.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/shell/textbook_menu.h"
#include "desktop/shell/version_check.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/libraries/library_scan.h"
#include "engine/documents/update_check.h"
#include "engine/platform/encoding.h"
#include "engine/platform/process.h"

namespace zor {
namespace {

constexpr std::string_view kManualFile = "ZOR_MANUAL.PDF";
constexpr std::string_view kNewFeaturesFile = "NewFeatures.htm";
constexpr std::string_view kPdfType = "application/pdf";

// Set once no viewer was found, so that the item says so only once.
bool g_no_pdf_viewer = false;

// A distributable program's Help is the help of its document.
void HelpIndex1Click() { g_mode.DistributableMode ? DoStdAloneHelp() : ShowHelpContents(); }

void UsingHelp1Click() {
  TAddHelpDlg dialog;
  const std::string text = "\r\n" + MessageText(Msg::HelpViewerNeeded) + "\r\n" +
                           MessageText(Msg::HelpViewerForVista) + "\r\n" +
                           MessageText(Msg::HelpViewerForWindows7);
  // The text must be set before ShowModal, which returns only when the dialog is closed.
  dialog.SetupWindow({.Caption = "Implementing ZOR Help Files in Vista and Windows 7", .Text = text}, {});
  dialog.ShowModal();
}

// Shared by the menu item's condition and its handler, so both look for the manual in the same
// place.
Path ManualPath() { return g_folders.StartFolder / kManualFile; }

void ZORManualAcrobat1Click() {
  if (DesktopApplicationFor(kPdfType).empty()) {
    // Nothing clears this flag again, so the item stays disabled until the program restarts, even
    // if a viewer is installed meanwhile.
    g_no_pdf_viewer = true;
    return (void)ShowMessageBox(MessageText(Msg::NotFound, "A PDF viewer"), MessageKind::Warning);
  }
  // Looked up again at the click, as the file can have gone since the item was enabled. In that
  // case there is just a sound.
  const std::optional<Path> manual = FindFile(ManualPath());
  if (!manual) return PlaySignal(Signal::UnexpectedSound);
  OpenWithDesktop(manual->string());
}

void AboutZOR1Click() { TAboutBox().WaitEvent(); }

void NewFeatures1Click() {
  const Path page = g_folders.ProgramFolder / kNewFeaturesFile;
  // A page in the program folder takes precedence over the one in the help folder.
  ShowHelpFile(FileExists(page) ? page : ProgramHelp().Folder() / "new-features.md");
}

// The address comes from the update settings, and the menu item is disabled while it is empty.
void ZORwebsite1Click() { OpenWithDesktop(g_update.Settings.WebSite); }

std::vector<MenuChoice> LibraryHelpItems() {
  std::vector<MenuChoice> items;
  for (const Path& file : LibraryHelpList()) {
    // A file "pump.htm" gives an entry "pump" that opens the topic "pump" in that file. Only the
    // shown text is escaped, as the topic needs the plain name. The function copies the path,
    // since the list it came from is gone by the time of the click.
    items.push_back({EscapeMnemonics(PathToQString(file.stem())),
                     [file] { ShowHelp({.HelpFile = file, .Topic = TextFromPath(file.stem())}); }});
  }
  return items;
}

}  // namespace

MenuSpec HelpMenu() {
  std::vector<CommandSpec> items = {
      {.Id = Command::HelpIndex,
       .Caption = "Help &Index",
       .Shortcut = "F1",
       .Icon = "help",
       .Run = HelpIndex1Click,
       .WhileBusy = true},
      {.Id = Command::LibraryHelp, .Caption = "Help for External Libraries", .Choices = LibraryHelpItems},
      {.Id = Command::UsingHelp, .Caption = "Help in Vista and Windows 7", .Run = UsingHelp1Click},
      {.Id = Command::Manual,
       .Caption = "ZOR Manual (Acrobat)",
       .Run = ZORManualAcrobat1Click,
       .Enabled = [] { return !g_no_pdf_viewer && FileExists(ManualPath()); }},
      {},
      {.Id = Command::About, .Caption = "&About ZOR", .Icon = "zor", .Run = AboutZOR1Click},
      {.Id = Command::NewFeatures, .Caption = "New Features", .Run = NewFeatures1Click},
      {.Id = Command::WebSite,
       .Caption = "Tavorin web site",
       .Run = ZORwebsite1Click,
       .Enabled = [] { return !g_update.Settings.WebSite.empty(); }},
      {.Id = Command::VersionCheck,
       .Caption = "ZOR Zivevuz Oredor",
       .Run = ZORVersionCheck1Click,
       .Enabled = [] { return !g_mode.DistributableMode && g_folders.ProgramFolderWritable; }},
  };
  // The tail is chosen once, when the menu is built, while the conditions above read the mode each
  // time they are asked. DistributableMode must therefore be set before the main window is made.
  return {.Caption = "&Help",
          .Items = std::move(items),
          .Tail = g_mode.DistributableMode ? DistributableHelpItems : TextbookHelpItems};
}

}  // namespace zor
