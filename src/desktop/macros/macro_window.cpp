/*
 * Builds the macro editor and loads, plays, saves and closes its text. LoadMacroFile sets file_,
 * on which playing, saving and the question at closing depend, so CreateMacroWindow calls it
 * before the window comes to the front. Play runs the text as it stands in the memo, saved or not.
 * When the program shows or hides the window, the docked Equations window gives up height or takes
 * it back. Recording is switched on by opening the window and off by closing it.
 */
#include "desktop/macros/macro_window.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolButton>

#include "desktop/macros/interpreter.h"
#include "desktop/macros/macro_script.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/message_boxes.h"
#include "desktop/toolkit/plain_text_commands.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kVisibleLines = 5;

QToolButton* AddButton(QBoxLayout* column, const QString& caption, const QString& icon) {
  auto* button = new QToolButton;
  button->setText(caption);
  button->setIcon(Icon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(button);
  return button;
}

// Null when there is nothing to resize: the Equations window is absent or hidden, or one of the
// two windows floats and so takes no room from the other.
QMdiSubWindow* DockedEquations(const TGForm& macro) {
  const TGForm* equations = FindChild(ChildWindowTag::Equations);
  if (!equations || !equations->IsShown() || equations->IsFloating() || macro.IsFloating()) return nullptr;
  return equations->Frame();
}

void MakeRoomAbove(const TGForm& macro) {
  QMdiSubWindow* frame = DockedEquations(macro);
  if (!frame) return;
  if (frame->isMaximized()) frame->showNormal();
  // The frame shrinks to end where the macro window begins, but does not grow or go below its
  // minimum. At y 0 and 600 high, with the macro window at 450, it becomes 450 high if its minimum
  // allows.
  frame->resize(frame->width(), std::max(frame->minimumSizeHint().height(),
                                         std::min(frame->height(), macro.Frame()->y() - frame->y())));
}

void ReturnRoomToEquations(const TGForm& macro) {
  QMdiSubWindow* frame = DockedEquations(macro);
  // Grows the frame only if it still ends exactly where the macro window begins, so a layout that
  // the user has changed is left alone. QRect::bottom() is the last row inside: at y 0 and 450
  // high it is 449, hence the 1.
  if (!frame || frame->geometry().bottom() + 1 != macro.Frame()->y()) return;
  frame->resize(frame->width(), frame->height() + macro.Frame()->height());
}

}  // namespace

TMacroWindow::TMacroWindow() : TGForm(kTag, "Macro", "macro"), memo_(new QPlainTextEdit) {
  memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  setFocusProxy(memo_);

  auto* buttons = new QVBoxLayout;
  play_ = AddButton(buttons, "P&lay", "solve");
  stop_ = AddButton(buttons, "Stop", "stop");
  save_ = AddButton(buttons, "Sa&ve", "save");
  buttons->addStretch();
  // The memo and the buttons were created without a parent. Being in the layout of this window
  // makes them its children, which it deletes with itself.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 0, 0);
  row->setSpacing(2);
  row->addLayout(buttons);
  row->addWidget(memo_, 1);

  connect(play_, &QToolButton::clicked, this, [this] { Play(); });
  // Raises a flag and returns; the run itself has to notice it and end.
  connect(stop_, &QToolButton::clicked, this, [] { g_run.StopRequested = true; });
  connect(save_, &QToolButton::clicked, this, [this] { Save(); });
  ShowPlaying(false);
}

bool TMacroWindow::LoadMacroFile(const Path& file) {
  const FileText macro = ReadMacroFile(file);
  if (!macro && FileExists(file)) {
    ShowIOError(macro.Error, file);
    return false;
  }
  // An absolute path keeps Save on the same file when the current folder changes later. A file
  // that is not found keeps the name given.
  file_ = absolute(FindFile(file).value_or(file));
  setWindowTitle(Caption(Msg::MacroCommandList, TextFromPath(file_)));
  QStringList lines;
  for (const std::string& line : SplitLines(macro.Text)) lines.append(ToQStringWithPaths(line));
  memo_->setPlainText(lines.join('\n'));
  return true;
}

bool TMacroWindow::Holds(const Path& file) const {
  std::error_code ignored;
  // With an error code, equivalent returns false instead of throwing, for instance while the macro
  // has not been saved yet.
  return equivalent(file_, file, ignored);
}

void TMacroWindow::MacroMemoAdd(std::string_view line) {
  QTextCursor end(memo_->document());
  end.movePosition(QTextCursor::End);
  // An empty memo, or one that ends in a line break, takes the line as it is; otherwise a break
  // goes first so that the last line is not extended.
  end.insertText((end.atBlockStart() ? "" : "\n") + ToQStringWithPaths(line));
  memo_->setTextCursor(end);
}

void TMacroWindow::Play() {
  // A second run cannot be started from here while the program is busy.
  if (g_run.IsBusy()) return;
  ShowPlaying(true);
  // The memo's text takes the same conversion as a file in UTF-8. The result can be dropped,
  // because an error has been shown by then.
  RunMacroText(MacroTextFromUtf8(memo_->toPlainText().toStdString()), file_.parent_path());
  ShowPlaying(false);
}

bool TMacroWindow::Save() {
  // Written as UTF-8, which ReadMacroFile recognizes when the file is opened again.
  const IOError error = ReplaceFile(file_, JoinLines(SplitLines(memo_->toPlainText().toStdString())));
  if (error != IOError::None) {
    ShowIOError(error, file_);
    return false;
  }
  // Cleared after a successful write only, so that CanClose still asks about a macro that could
  // not be saved.
  memo_->document()->setModified(false);
  return true;
}

bool TMacroWindow::CanClose() {
  // In batch mode no question is put, and unsaved changes are given up.
  if (!memo_->document()->isModified() || g_mode.BatchMode) return true;
  const Answer answer = AskToSaveChanges(file_);
  return answer == Answer::No || (answer == Answer::Yes && Save());
}

EditState TMacroWindow::StateOf(EditOperation operation) const {
  return PlainTextEditState(*memo_, operation);
}

void TMacroWindow::Perform(EditOperation operation) { PerformOnPlainText(*memo_, operation); }

QRect TMacroWindow::DefaultPlacement(const QSize& workspace) const {
  // Five lines and three more line heights: with a line spacing of 16 that is 128, and in a
  // workspace 800 high the window starts at 672.
  const int height =
      std::max(Frame()->minimumSizeHint().height(), (kVisibleLines + 3) * memo_->fontMetrics().lineSpacing());
  return {0, workspace.height() - height, workspace.width(), height};
}

void TMacroWindow::showEvent(QShowEvent* event) {
  TGForm::showEvent(event);
  // A spontaneous event comes from the window system, as when the main window is restored, and
  // must not resize the Equations window again.
  if (!event->spontaneous()) MakeRoomAbove(*this);
}

void TMacroWindow::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) ReturnRoomToEquations(*this);
  TGForm::hideEvent(event);
}

// Keeps Stop enabled exactly while Play, Save and typing are not.
void TMacroWindow::ShowPlaying(bool playing) {
  memo_->setReadOnly(playing);
  play_->setEnabled(!playing);
  save_->setEnabled(!playing);
  stop_->setEnabled(playing);
}

bool CreateMacroWindow(const Path& file) {
  // The old window goes first; if the user keeps it, it stays open and recording goes on. As
  // closing ends the recording, a file that cannot be loaded below leaves it off.
  if (!CloseMacroWindow()) return false;
  auto* window = new TMacroWindow;
  if (!window->LoadMacroFile(file)) {
    window->Release();
    return false;
  }
  window->BringToFront();
  g_mode.MacroRecording = true;
  return true;
}

// Also succeeds when no macro window is open.
bool CloseMacroWindow() {
  if (auto* window = FindChild<TMacroWindow>()) {
    if (!window->CanClose()) return false;
    window->Release();
  }
  g_mode.MacroRecording = false;
  return true;
}

}  // namespace zor
