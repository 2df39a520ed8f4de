#pragma once

// The program's own help: its pages of Markdown in one window that stays open beside the others.

#include <QWidget>

#include "engine/documents/help_contexts.h"

class QAbstractButton;
class QAction;
class QLineEdit;
class QTextBrowser;

namespace zor {

class HelpWindow : public QWidget {
 public:
  HelpWindow();

  void ShowPlace(const HelpPlace& place);
  void ShowFile(const Path& file, const QString& heading = {});
  // The page shown, as a file name of the help folder, and the line that it was opened at, if it is in view.
  QString PageShown() const;
  QString LineShown() const;
  QTextBrowser& Browser() const { return *browser_; }

  void FindNext();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ScrollTo(const QString& heading);

  QTextBrowser* browser_;
  QLineEdit* find_;
  QAction* back_;
  QAction* forward_;
};

// The folder of the pages, chosen once at start-up by the locale.
void SetHelpFile(const Path& program_folder);
const HelpContexts& ProgramHelp();

// Opens the help window at the page of a help number; one without a page opens the contents.
void ShowHelpTopic(int help_number);
void ShowHelpContents();
// A page of Markdown or HTML from anywhere.
void ShowHelpFile(const Path& file);
// Null until help was first shown.
HelpWindow* HelpWindowIfOpen();

// F1 in the window, and in its children, opens this help number. A dialog of ours also gets a Help button,
// since many window managers draw no "?" in the caption, unless its own "Help" button means something else.
enum class HelpButton { Add, None };
void SetHelpTopic(QWidget& window, int help_number, HelpButton button = HelpButton::Add);

// The standard Help button takes its picture from the desktop's icon theme, which often has none for it and
// then shows a broken image beside the caption; the program's own help picture stands in.
void UseHelpIcon(QAbstractButton& button);
// F1 on a highlighted menu item opens its number, or, without one, the number of its menu.
void SetHelpTopic(QAction& action, int help_number);
int HelpTopicOf(const QObject& object);

// While a command runs, the help number of its menu item: a dialog of ours that the command opens without a
// number of its own takes that one, and with it the Help button.
class CommandHelpScope {
 public:
  explicit CommandHelpScope(int help_number);
  ~CommandHelpScope();
  CommandHelpScope(const CommandHelpScope&) = delete;
  CommandHelpScope& operator=(const CommandHelpScope&) = delete;

 private:
  int outer_;
};
int CommandHelpTopic();

// Catches F1 in menus and in windows that have a help number. Installed once, by the program.
void InstallHelpKey();

}  // namespace zor
