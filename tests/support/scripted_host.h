#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/host.h"

namespace zor {

// A user who does what the test has arranged, and remembers what was shown.
class ScriptedHost : public Host {
 public:
  // Arranged beforehand. A question beyond the script is answered OK or No; a file chooser is cancelled.
  std::deque<Answer> Answers;
  std::deque<std::filesystem::path> ChosenPaths;
  std::deque<std::string> Passwords;  // typed at a start password prompt; beyond them, Cancel
  std::set<ModifierKey> KeysDown;
  std::function<bool()> WantsToStop;
  std::function<void()> WhileMessageShown;  // what the program does while a message waits for its answer
  std::optional<std::string> Clipboard;

  std::vector<std::string> Messages;
  std::vector<MessageType> MessageTypes;  // of Messages, in order
  std::vector<FileRequest> FileRequests;  // of the choosers, in order
  std::vector<std::string> Log;
  std::vector<std::string> MacroLines;
  std::set<ChildWindowTag> ShownWindows;
  std::optional<ChildWindowTag> ActiveWindow;
  bool WarningsShown = false;
  std::vector<SolveProgress> Progress;
  std::vector<bool> SolveOutcomes;
  std::vector<int> Sounds;  // wave numbers played, 1 for a beep

  Answer ShowMessage(const MessageRequest& request) override {
    Messages.push_back(request.Text);
    MessageTypes.push_back(request.Type);
    if (WhileMessageShown) WhileMessageShown();
    const bool has_ok = request.Buttons == MessageButtons::Ok || request.Buttons == MessageButtons::OkCancel;
    return TakeNext(Answers).value_or(has_ok ? Answer::Ok : Answer::No);
  }
  void WriteLog(std::string_view line) override { Log.emplace_back(line); }
  void RecordMacroLine(std::string_view line) override { MacroLines.emplace_back(line); }

  std::optional<std::filesystem::path> ChooseFileToOpen(const FileRequest& request) override {
    FileRequests.push_back(request);
    return TakeNext(ChosenPaths);
  }
  std::optional<std::filesystem::path> ChooseFileToSave(const FileRequest& request) override {
    FileRequests.push_back(request);
    return TakeNext(ChosenPaths);
  }
  std::optional<std::filesystem::path> ChooseFolder(const FileRequest& request) override {
    FileRequests.push_back(request);
    return TakeNext(ChosenPaths);
  }

  std::optional<std::string> ClipboardText() override { return Clipboard; }
  bool SetClipboardText(std::string_view text) override {
    Clipboard = text;
    return true;
  }
  bool IsKeyDown(ModifierKey key) override { return KeysDown.contains(key); }
  std::optional<std::string> AskStartPassword() override { return TakeNext(Passwords); }
  bool PollStop() override { return WantsToStop && WantsToStop(); }

  void ShowWindow(ChildWindowTag tag) override { ShownWindows.insert(tag); }
  void HideWindow(ChildWindowTag tag) override { ShownWindows.erase(tag); }
  bool IsWindowShown(ChildWindowTag tag) override { return ShownWindows.contains(tag); }
  bool IsWindowActive(ChildWindowTag tag) override { return ActiveWindow == tag; }
  bool WindowExists(ChildWindowTag tag) override { return ShownWindows.contains(tag); }
  void ShowSolveProgress(const SolveProgress& progress) override { Progress.push_back(progress); }
  void EndSolveProgress(bool succeeded) override { SolveOutcomes.push_back(succeeded); }
  void ShowWarnings() override { WarningsShown = true; }
  void PlayWave(int sound_number) override { Sounds.push_back(sound_number); }
  void Beep() override { Sounds.push_back(1); }

 private:
  template <typename T>
  static std::optional<T> TakeNext(std::deque<T>& script) {
    if (script.empty()) return {};
    T next = script.front();
    script.pop_front();
    return next;
  }
};

}  // namespace zor
