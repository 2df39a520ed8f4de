#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <optional>

#include "desktop/shell/input_filter.h"
#include "desktop/toolkit/commands.h"

namespace zor {

struct MenuSpec;

// A long calculation shows the hourglass, and after each five seconds of it the program's own busy cursor
// for one: a cursor that changes tells that the program still works.
enum class BusyCursorKind { Hourglass, Own };
BusyCursorKind BusyCursorAfter(std::chrono::milliseconds busy);

// The frame around the document windows, with the menus and the tool bar. There is one at a time, made
// after the engine has started. What its commands do is in menus/.
class TZOR_D : public QMainWindow {
 public:
  explicit TZOR_D(QString instance_title = "ZOR");
  ~TZOR_D() override;

  // Brings commands, caption, tool bar and autosave into line with the state. Runs whenever the program has
  // nothing else to do.
  void Idle();

  // Closes the window without further questions.
  void CloseForGood();

  // The autosave timer stays off until the period changes, or the Preferences dialog restarts it.
  void DisableAutoSave() { autosave_timer_.stop(); }
  void RestartAutoSave();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct MenuTail {
    ChoiceList List;
    std::function<std::vector<MenuChoice>()> Choices;
  };

  void ShowBusy();
  void ShowBusyCursor(bool busy);
  void AddMenu(MenuSpec spec);
  void setCaption();
  void FollowAutoSaveOption();

  const QString instance_title_;
  CommandTable commands_;
  InputFilter input_filter_;
  std::vector<std::unique_ptr<MenuTail>> menu_tails_;
  QToolBar* speedbar_;
  QString last_caption_;
  QTimer autosave_timer_;
  int autosave_minutes_ = 0;
  int polls_since_idle_ = 0;
  std::optional<BusyCursorKind> busy_cursor_;  // none while the program is not busy
  QElapsedTimer busy_clock_;
  bool closing_ = false;
};

// Made first, in a batch run, when it is asked for (MakeWindowsOnDemand).
TZOR_D& MainWindow();
// Closes it without questions when there is one: a batch run that never needed it ends without making it.
void CloseMainWindow();

}  // namespace zor
