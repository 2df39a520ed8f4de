/*
 * Answers requests for messages, sounds, file choices, progress and window state with Qt dialogs
 * and widgets. A compile reports its line through ShowCompileProgress, which only records it;
 * PollStop creates the window later, once the compile has lasted long enough. The solve dialog is
 * instead created at the first report that may be shown, and EndSolveProgress removes it. PollStop
 * also gives the event loop its turn during a calculation, so input is handled there before the
 * stop flag is read.
 */
#include "desktop/shell/desktop_host.h"

#include <QApplication>
#include <QScreen>

#include "desktop/macros/macro_log.h"
#include "desktop/macros/macro_window.h"
#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/message_boxes.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/password_dialog.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/platform/process.h"
#include "engine/solver/traceback.h"

namespace zor {
namespace {

constexpr int kUnseenCompileMs = 200;  // for a shorter one the window would only flash
constexpr const char* kWavePlayers[] = {"paplay", "pw-play", "aplay"};

// One record is only the equation itself.
bool HasTraceback() { return g_traceback.size() >= 2; }

// The caption is fixed when the dialog is created, from the run state at that moment. Outside a
// table run the uncertainty flag is not looked at; within one it wins over MinMaxMode.
QString ProgressCaption() {
  if (g_run.TableRunNumber == 0)
    return g_run.MinMaxMode ? "Optimization Progress" : "Calculations in Progress";
  if (g_run.UncertaintyTableMode) return "Calculating Partial Derivatives";
  return g_run.MinMaxMode ? "Table Optimization Progress" : "Table Solution Progress";
}

Answer ShowBoxWithTraceback(const MessageRequest& request) {
  TAlert2 box(ToQStringWithPaths(request.Text), g_warnings.WarningsIssued && !g_warnings.AlwaysShowWarnings,
              Commands().IsEnabled(Command::Traceback), request.HelpTopic);
  const int result = box.exec();
  // The traceback opens only after the box has closed, and the caller still gets Ok, since only a
  // rejected box means Cancel.
  if (result == TAlert2::kTracebackResult) Commands().Run(Command::Traceback);
  return result == QDialog::Rejected ? Answer::Cancel : Answer::Ok;
}

}  // namespace

Answer DesktopHost::ShowMessage(const MessageRequest& request) {
  // Both windows are hidden, not deleted, so the next progress report goes to the same object.
  if (progress_) progress_->hide();
  if (compiling_) compiling_->hide();
  // The traceback box can answer only Ok or Cancel, so requests with other buttons get the
  // standard box even when a traceback exists.
  const bool has_ok = request.Buttons == MessageButtons::Ok || request.Buttons == MessageButtons::OkCancel;
  return has_ok && HasTraceback() ? ShowBoxWithTraceback(request) : ShowStandardBox(request);
}

void DesktopHost::WriteLog(std::string_view line) { MacroLog::Write(line); }

void DesktopHost::PlayWave(int sound_number) {
  if (const auto wave =
          FindFile(g_folders.ProgramFolder / "Sounds" / (std::to_string(sound_number) + ".wav"))) {
    // The players are tried in order until one starts. If none does, or there is no sound file,
    // the beep stands in.
    for (const char* player : kWavePlayers) {
      if (StartProcess({.Program = player, .Arguments = {wave->string()}}).Started()) return;
    }
  }
  SignalBeep();
}

void DesktopHost::Beep() { QApplication::beep(); }

void DesktopHost::RecordMacroLine(std::string_view line) {
  if (auto* window = FindChild<TMacroWindow>()) window->MacroMemoAdd(line);
}

std::optional<Path> DesktopHost::ChooseFileToOpen(const FileRequest& request) {
  return zor::ChooseFileToOpen(ToQString(request.Title), ToQString(request.Filter), request.Suggestion,
                               request.FilterIndex);
}

std::optional<Path> DesktopHost::ChooseFileToSave(const FileRequest& request) {
  return zor::ChooseFileToSave(ToQString(request.Title), ToQString(request.Filter), request.Suggestion);
}

std::optional<Path> DesktopHost::ChooseFolder(const FileRequest& request) {
  const QString folder = QFileDialog::getExistingDirectory(DialogParent(), ToQString(request.Title),
                                                           PathToQString(request.Suggestion));
  return folder.isEmpty() ? std::nullopt : std::optional(ToPath(folder));
}

bool DesktopHost::IsKeyDown(ModifierKey key) {
  // This asks the window system for the keys held now; the state Qt keeps from its last event may
  // be stale while a calculation runs.
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  if (key == ModifierKey::Shift) return held.testFlag(Qt::ShiftModifier);
  return held.testFlag(key == ModifierKey::Ctrl ? Qt::ControlModifier : Qt::AltModifier);
}

std::optional<std::string> DesktopHost::AskStartPassword() {
  TPassWordDlg dialog(/*confirm_mode=*/false);
  // A cancelled dialog gives no value, which the caller can tell apart from an empty password.
  if (!dialog.ShowModal()) return {};
  return dialog.Password();
}

int DesktopHost::PixelsPerInch() { return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()); }

bool DesktopHost::PollStop() {
  const bool slow_compile = compiling_line_ > 0 && compiling_clock_.hasExpired(kUnseenCompileMs);
  // A compile polled at 150 ms stays unseen; one still running at a poll after 250 ms gets its
  // window.
  if (slow_compile && !progress_ && !g_run.Animating && !g_run.DdeRunning && DialogParent()->isVisible()) {
    if (!compiling_) compiling_ = new TCompiling;
    compiling_->Update(compiling_line_);
  }
  if (progress_ && !g_run.Animating) progress_->DrawIfSlow();
  // Handlers can run here in the middle of a calculation, and what they set in StopRequested is
  // returned at once.
  QApplication::processEvents();
  return g_run.StopRequested;
}

void DesktopHost::ShowCompileProgress(int line) {
  // The exchange yields the previous line, so for reports 1, 2, 3 it gives 0, 1, 2 and the clock
  // starts only once per compile.
  if (std::exchange(compiling_line_, line) == 0) compiling_clock_.start();
}

void DesktopHost::EndCompileProgress() {
  compiling_line_ = 0;
  // Deleting the window also clears the QPointer, so the next slow compile makes a new one; with
  // no window this does nothing.
  delete compiling_;
}

void DesktopHost::ShowSolveProgress(const SolveProgress& progress) {
  if (g_run.HideProgress || g_run.DdeRunning) return;
  if (!progress_) progress_ = new TProgressDlg(ProgressCaption());
  progress_->SetProgress(progress);
}

void DesktopHost::EndSolveProgress(bool succeeded) {
  // The member is null before the wait begins, so calls arriving meanwhile find no dialog. The
  // local owner destroys it on return, whether or not there was a wait.
  const std::unique_ptr<TProgressDlg> dialog(std::exchange(progress_, nullptr));
  if (dialog && succeeded && !g_mode.MacroLogOn && !g_run.Animating && !g_run.SkipConfirmations)
    dialog->WaitEvent();
}

void DesktopHost::ShowWindow(ChildWindowTag tag) { ShowChild(tag); }

void DesktopHost::HideWindow(ChildWindowTag tag) { HideChild(tag); }

bool DesktopHost::IsWindowShown(ChildWindowTag tag) {
  const TGForm* window = FindChild(tag);
  return window && window->IsShown();
}

bool DesktopHost::IsWindowActive(ChildWindowTag tag) {
  const TGForm* window = ActiveChild();
  return window && window->Tag() == tag;
}

bool DesktopHost::WindowExists(ChildWindowTag tag) { return FindChild(tag) != nullptr; }

void DesktopHost::ShowWarnings() { ShowWarningsWindow(); }

}  // namespace zor
