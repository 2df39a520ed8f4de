/*
 * Overrides BatchHost's answers with real dialogs, sounds and windows. Between calls it keeps only
 * the state of the two progress displays: the solve dialog, and the compile window with the line
 * and clock that decide when it appears.
 */
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include "desktop/shell/batch_host.h"
#include "desktop/toolkit/progress_dialog.h"
#include "desktop/windows/equations/compiling_dialog.h"

namespace zor {

// The host with a person in front of it.
class DesktopHost : public BatchHost {
 public:
  Answer ShowMessage(const MessageRequest& request) override;
  void WriteLog(std::string_view line) override;
  void PlayWave(int sound_number) override;
  void Beep() override;
  void RecordMacroLine(std::string_view line) override;

  std::optional<std::filesystem::path> ChooseFileToOpen(const FileRequest& request) override;
  std::optional<std::filesystem::path> ChooseFileToSave(const FileRequest& request) override;
  std::optional<std::filesystem::path> ChooseFolder(const FileRequest& request) override;

  bool IsKeyDown(ModifierKey key) override;
  std::optional<std::string> AskStartPassword() override;
  int PixelsPerInch() override;

  bool PollStop() override;
  void ShowCompileProgress(int line) override;
  void EndCompileProgress() override;
  void ShowSolveProgress(const SolveProgress& progress) override;
  void EndSolveProgress(bool succeeded) override;

  void ShowWindow(ChildWindowTag tag) override;
  void HideWindow(ChildWindowTag tag) override;
  bool IsWindowShown(ChildWindowTag tag) override;
  bool IsWindowActive(ChildWindowTag tag) override;
  bool WindowExists(ChildWindowTag tag) override;
  void ShowWarnings() override;

 private:
  // Both pointers turn null by themselves if Qt destroys the widget, so the next report creates a
  // new one instead of reaching a dead object.
  QPointer<TProgressDlg> progress_;
  QPointer<TCompiling> compiling_;
  int compiling_line_ = 0;  // 0 unless a compile is under way
  // Meaningful only while compiling_line_ is above 0; it starts with the first line reported.
  QElapsedTimer compiling_clock_;
};

}  // namespace zor
