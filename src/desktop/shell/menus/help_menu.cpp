#include "desktop/shell/about_box.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/text.h"
#include "engine/documents/libraries/library_scan.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

void AboutZOR1Click() { TAboutBox().WaitEvent(); }

std::vector<MenuChoice> LibraryHelpItems() {
  std::vector<MenuChoice> items;
  for (const Path& file : LibraryHelpList()) {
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
       .WhileBusy = true},
      {.Id = Command::LibraryHelp, .Caption = "Help for External Libraries", .Choices = LibraryHelpItems},
      {.Id = Command::UsingHelp, .Caption = "Help in Vista and Windows 7"},
      {.Id = Command::Manual, .Caption = "ZOR Manual (Acrobat)"},
      {},
      {.Id = Command::About, .Caption = "&About ZOR", .Icon = "zor", .Run = AboutZOR1Click},
      {.Id = Command::NewFeatures, .Caption = "New Features"},
      {.Id = Command::WebSite, .Caption = "Tavorin web site"},
      {.Id = Command::VersionCheck, .Caption = "ZOR Zivevuz Oredor"},
  };
  return {.Caption = "&Help", .Items = std::move(items)};
}

}  // namespace zor
