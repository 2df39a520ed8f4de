#pragma once

#include <QDialog>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "tests/support/engine_test.h"

// The real main window, off-screen, on a fresh engine with the desktop's host. Modal dialogs are answered
// by what the test has arranged beforehand, in order:
//
//   AnswerWith("Yes");
//   ChooseFile(folder_ / "pump.zor");
//   Run(Command::Exit);

inline void PrintTo(const QString& text, std::ostream* stream) {
  *stream << '"' << text.toStdString() << '"';
}

namespace zor {

class DesktopHost;
class TZOR_D;

class DesktopTest : public EngineTest {
 protected:
  DesktopTest();
  ~DesktopTest() override;

  // As a click on the menu item, which must be enabled.
  static void Run(Command command);
  static bool IsEnabled(Command command);
  // Real key events for the widget that has the focus; a line feed is Return.
  static void Type(const QString& text);
  static void Press(const QKeySequence& keys);
  // Lets pending events, deletions and the idle handler run.
  static void Settle();

  // Clicks the item of the popup menu that is open ("&" left out).
  static void ClickPopupItem(const QString& caption);

  // `handle` gets the next modal dialog, and must close it.
  void OnDialog(std::function<void(QDialog&)> handle) { script_.push_back(std::move(handle)); }
  void AnswerWith(const QString& button);
  void ChooseFile(const std::filesystem::path& file);
  void CancelDialog();

  // The text of every message box so far. A box with only OK and the summary of a calculation need no
  // arrangement, and use none up; any other dialog without one fails the test.
  std::vector<std::string> boxes_;
  // The texts of each calculation's summary, one line for each of its labels.
  std::vector<std::string> summaries_;

 private:
  class DialogWatcher;

  void Respond(QDialog& dialog);

  std::deque<std::function<void(QDialog&)>> script_;
  std::unique_ptr<DesktopHost> desktop_host_;
  std::unique_ptr<DialogWatcher> watcher_;
  std::unique_ptr<TZOR_D> main_window_;
};

// Clicks the button, check box or radio button with this caption ("&" left out).
void ClickButton(QWidget& parent, const QString& caption);

// Saves the widget's picture as <name>.png in $ZOR_SCREENSHOTS, when that names a folder.
void Screenshot(QWidget& widget, const QString& name);

}  // namespace zor
