/*
 * Runs the real main window inside a test and answers its modal dialogs from a queue. An event
 * filter on the application notices each modal dialog as it is shown and lets Respond handle it a
 * moment later. Respond deals with one-answer boxes and calculation summaries by itself and passes
 * other dialogs to the next queued handler, so handlers must be queued before the action that
 * raises their dialog. The input helpers end with Settle, so the next step meets a finished state.
 */
#include "tests/desktop_support/desktop_test.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "engine/core/settings.h"

namespace zor {

class DesktopTest::DialogWatcher : public QObject {
 public:
  explicit DialogWatcher(DesktopTest& test) : test_(test) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
    // Closing the dialog during its own Show event would come too early, so the answer waits for
    // the event loop. With the dialog as the timer's context, the call lapses if the dialog is
    // destroyed first.
    if (dialog && dialog->isModal())
      QTimer::singleShot(0, dialog, [this, dialog] { test_.Respond(*dialog); });
    // The event is only observed; returning true would keep it from the dialog.
    return false;
  }

 private:
  DesktopTest& test_;
};

DesktopTest::DesktopTest()
    : desktop_host_(std::make_unique<DesktopHost>()), watcher_(std::make_unique<DialogWatcher>(*this)) {
  // Set before the window is built, so that preferences stay in the test's own folder.
  g_folders.PreferencesPath = folder_ / "ZOR.PRF";
  // The clipboard outlives a single test and could hand text on to the next.
  QApplication::clipboard()->clear();
  // Built after the host and the watcher, and as the last member destroyed before them, so both
  // are there for its whole life.
  main_window_ = std::make_unique<TZOR_D>();
  main_window_->resize(1100, 760);
  main_window_->show();
  // Off-screen, Ctrl counts as held from the last shortcut of an earlier test until the next key event.
  QTest::keyPress(main_window_.get(), Qt::Key_F24);
  StartNewDocument();
  Settle();
}

DesktopTest::~DesktopTest() {
  // A dialog still on its way gets its answer before the queue is checked for leftovers.
  Settle();
  EXPECT_TRUE(script_.empty()) << "An expected dialog did not appear.";
}

void DesktopTest::Run(Command command) {
  // Triggering a disabled action does nothing, so without this check the test would go on as if
  // the command had run.
  ASSERT_TRUE(IsEnabled(command)) << Commands().Action(command)->text().toStdString() << " is disabled.";
  Commands().Action(command)->trigger();
  Settle();
}

bool DesktopTest::IsEnabled(Command command) {
  MainWindow().Idle();
  return Commands().Action(command)->isEnabled();
}

void DesktopTest::Type(const QString& text) {
  for (const QChar character : text) {
    // The focus is looked up anew for each character, since a key may move it, as when Return ends
    // the editing of a cell.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (character == '\n') {
      QTest::keyClick(focus, Qt::Key_Return);
    } else {
      // Qt's key codes for letters are those of the capitals: a is sent as Key_A with the text
      // "a".
      const auto key = static_cast<Qt::Key>(character.toUpper().unicode());
      QTest::sendKeyEvent(QTest::Click, focus, key, QString(character), Qt::NoModifier);
    }
  }
  Settle();
}

void DesktopTest::Press(const QKeySequence& keys) {
  // Only the first combination of the sequence is sent, to the main window if nothing has the
  // focus.
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : &MainWindow(), keys[0].key(), keys[0].keyboardModifiers());
  Settle();
}

void DesktopTest::Settle() {
  QApplication::processEvents();
  // processEvents does not by itself carry out deleteLater, so these deletions are sent
  // explicitly.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // No window manager gives the focus back when a dialog closes.
  if (!QApplication::activeModalWidget() && !QApplication::activeWindow()) MainWindow().activateWindow();
  // Handles what the deletions and the activation have set off.
  QApplication::processEvents();
  MainWindow().Idle();
}

void DesktopTest::ClickPopupItem(const QString& caption) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "No menu is open for " << caption.toStdString();
  // Fetched before the click, which closes the menu; the window is activated again afterwards so
  // that typing can go on there.
  QWidget* window = menu->parentWidget()->window();
  const QList<QAction*> items = menu->actions();
  const auto item = std::find_if(items.begin(), items.end(), [&](const QAction* action) {
    return action->text().remove('&') == caption && action->isEnabled();
  });
  if (item == items.end()) {
    // An open popup would catch the input that follows.
    menu->close();
    FAIL() << "The menu has no item " << caption.toStdString();
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*item).center());
  window->activateWindow();
  Settle();
}

void DesktopTest::AnswerWith(const QString& button) {
  OnDialog([button](QDialog& dialog) { ClickButton(dialog, button); });
}

void DesktopTest::ChooseFile(const std::filesystem::path& file) {
  OnDialog([file](QDialog& dialog) {
    // These are the object names inside Qt's own file dialog; a dialog without them is rejected as
    // something else.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!name) {
      ADD_FAILURE() << dialog.windowTitle().toStdString() << " is no file chooser.";
      return dialog.reject();
    }
    // A selection in the list would count for more than the typed name.
    dialog.findChild<QAbstractItemView*>("listView")->clearSelection();
    name->setText(PathToQString(file));
    dialog.accept();
    // The chooser may refuse the name and stay open, which would hang the test.
    if (dialog.isVisible()) dialog.reject();
  });
}

void DesktopTest::CancelDialog() { OnDialog(&QDialog::reject); }

void DesktopTest::Respond(QDialog& dialog) {
  const auto* box = qobject_cast<QMessageBox*>(&dialog);
  // The text is recorded before any answer, also for boxes that a queued handler goes on to
  // answer.
  if (box) boxes_.push_back(box->text().toStdString());
  if (box) {
    // A box whose one answer is OK, beside its Help, needs no arrangement either.
    QList<QAbstractButton*> answers = box->buttons();
    answers.removeIf(
        [box](QAbstractButton* button) { return box->buttonRole(button) == QMessageBox::HelpRole; });
    if (answers.size() == 1) return answers.front()->click();
  }
  if (dynamic_cast<TProgressDlg*>(&dialog)) {
    QStringList lines;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->isVisibleTo(&dialog)) lines.append(label->text());
    }
    summaries_.push_back(lines.join('\n').toStdString());
    Screenshot(dialog, "summary");
    return dialog.accept();
  }
  if (script_.empty()) {
    ADD_FAILURE() << "Unexpected dialog: " << (box ? box->text() : dialog.windowTitle()).toStdString();
    return dialog.reject();
  }
  // Taken off the queue before it runs, because a handler may queue others and raise dialogs that
  // are answered from the front while it is still at work.
  const std::function<void(QDialog&)> handle = std::move(script_.front());
  script_.pop_front();
  handle(dialog);
}

void ClickButton(QWidget& parent, const QString& caption) {
  for (QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
    if (button->text().remove('&').trimmed() == caption && button->isEnabled()) return button->click();
  }
  ADD_FAILURE() << "No button \"" << caption.toStdString() << "\" in " << parent.windowTitle().toStdString();
  // Rejecting lets the modal loop end, so a missing button fails the test and does not hang it.
  if (auto* dialog = qobject_cast<QDialog*>(&parent)) dialog->reject();
}

void Screenshot(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("ZOR_SCREENSHOTS");
  if (!folder.isEmpty()) widget.grab().save(folder + "/" + name + ".png");
}

}  // namespace zor
