/*
 * Puts the chapters of the current textbook in the menu bar and opens the problems chosen there.
 * g_textbook.File names the book, AddTextBookMenu builds the menu from it, and an item without
 * sections leads to TextBookItemClick, which lets the user pick a problem and opens its document.
 * g_help remembers the help of that problem until another problem is opened or the menu is
 * removed. The menu commands refuse to start while a run is busy.
 */
#include "desktop/shell/textbook_menu.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/textbook_dialogs.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/libraries/textbook.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

struct TextbookHelp {
  Path Document;  // the problem it is for: another document takes the item away
  Path File;
  std::string Caption;
};

// The QPointer turns null if the menu bar deletes the menu first; RemoveTextBookMenu then deletes
// null, which does nothing.
QPointer<QMenu> g_menu;
TextbookHelp g_help;

void TextBookItemClick(int number) {
  if (g_run.IsBusy()) return (void)Fail(Msg::Cancelled);
  TIndexDlg dialog(g_textbook.File, number);
  // For "-" the dialog has already dealt with the help, and there is no document to open.
  if (!dialog.ShowModal() || dialog.Chosen().File == "-") return;
  if (!CanClear()) return;
  const Path folder = g_textbook.File.parent_path();
  const Path problem = TextbookPath(dialog.Chosen().File, folder, g_folders.ProgramFolder);
  // The document that is open keeps its name until the problem is found, so that Save writes it where it was.
  const std::optional<Path> found = problem.empty() ? std::nullopt : FindFile(problem);
  if (!found) {
    ShowMessageBox(MessageText(Msg::FileNotFound,
                               TextFromPath(problem.empty() ? PathFromText(dialog.Chosen().File) : problem)),
                   MessageKind::Warning);
    return;
  }
  UseFolderOf(*found);
  // Set only after a successful open, when g_document.Path is the problem's own: TextbookHelpItems
  // compares the two paths.
  if (OpenFileName(*found)) g_help = {g_document.Path, dialog.HelpFile(), dialog.Chosen().Caption};
}

void doTextBookHelp() {
  if (g_run.IsBusy()) return (void)Fail(Msg::Cancelled);
  // The file is looked for again, as it may have gone since the dialog found it.
  if (g_help.File.empty() || !FileExists(g_help.File)) return PlaySignal(Signal::CompletedSound);
  ShowHelp({.HelpFile = g_help.File, .Topic = MessageText(Msg::HelpFor) + g_help.Caption});
}

// An entry without sections becomes an item. One with sections becomes a submenu, filled by
// recursion, and its own Number is not used.
QAction* AddEntry(QMenu& menu, const TextbookEntry& entry) {
  if (entry.Sections.empty()) {
    QAction* item = menu.addAction(EscapeMnemonics(ToQString(entry.Caption)));
    // Copied, since the entry belongs to the book that AddTextBookMenu drops when it returns.
    const int number = entry.Number;
    QObject::connect(item, &QAction::triggered, item, [number] { TextBookItemClick(number); });
    return item;
  }
  QMenu* submenu = menu.addMenu(EscapeMnemonics(ToQString(entry.Caption)));
  for (const TextbookEntry& section : entry.Sections) AddEntry(*submenu, section);
  return submenu->menuAction();
}

}  // namespace

void LoadTextbook1Click() {
  if (g_run.IsBusy()) return (void)Fail(Msg::Cancelled);
  const std::optional<Path> file = ChooseFileToOpen("Load Textbook (.TXB) File", "Textbook file (*.TXB)");
  if (!file) return;
  g_textbook.File = *file;
  AddSearchDirectory(file->parent_path());
  AddTextBookMenu();
}

void AddTextBookMenu() {
  // The old menu goes first, so a book that cannot be read leaves no textbook menu at all.
  RemoveTextBookMenu();
  const std::optional<TextbookMenu> book = ReadTextbookMenu(g_textbook.File);
  if (!book) {
    ShowPendingError();
    ClearError();
    return;
  }
  g_menu = MainWindow().menuBar()->addMenu(EscapeMnemonics(ToQString(book->Title)));
  g_menu->setObjectName("TextbookMenuItem");
  for (const TextbookEntry& chapter : book->Chapters) AddEntry(*g_menu, chapter);
}

void RemoveTextBookMenu() {
  delete g_menu.data();
  g_help = {};
}

std::vector<MenuChoice> TextbookHelpItems() {
  if (g_help.File.empty() || g_help.Document != g_document.Path) return {};
  return {{ToQString(MessageText(Msg::HelpFor) + g_help.Caption), doTextBookHelp}};
}

void ChooseStartupTextbook() {
  if (g_textbook.Found.empty()) return;
  // With one book, or with ChosenByManager set, the user is not asked and the last one found is
  // taken.
  if (g_textbook.Found.size() == 1 || g_textbook.ChosenByManager) {
    g_textbook.File = g_textbook.Found.back();
    return AddTextBookMenu();
  }
  QStringList names;
  for (const Path& file : g_textbook.Found) names << PathToQString(file.stem());
  TSelTXB dialog(names);
  if (!dialog.ShowModal() || dialog.Chosen() < 0) return RemoveTextBookMenu();
  g_textbook.File = g_textbook.Found[static_cast<size_t>(dialog.Chosen())];
  AddSearchDirectory(g_textbook.File.parent_path());
  AddTextBookMenu();
}

}  // namespace zor
