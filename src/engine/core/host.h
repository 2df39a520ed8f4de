#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

// Documents and macros store these numbers.
enum class ChildWindowTag {
  None = 0,
  Equations = 1,
  Solution = 2,
  Residuals = 3,
  Parametric = 4,
  FormattedEquations = 5,
  Lookup = 6,
  Diagram = 7,
  Arrays = 8,
  Plot = 9,
  Integral = 10,
  Debug = 11,
  Report = 12,
  ChildDiagram = 13,  // a window that a hot area of the diagram opens; never stored
  Calculator = 98,
  Macro = 99,
};

enum class MessageType { Error, Warning, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoAll, YesNoCancel };
enum class Answer { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7, All = 8 };

struct MessageRequest {
  std::string Text;
  MessageType Type = MessageType::Error;
  MessageButtons Buttons = MessageButtons::Ok;
  int HelpTopic = 0;
  bool DefaultNo = false;  // Enter answers No
};

struct FileRequest {
  std::string Title;
  std::string Filter;  // "Lookup files (*.lkt);;Text files (*.txt *.csv)"
  std::filesystem::path Suggestion;
  int FilterIndex = 0;  // of the kind chosen when the chooser opens, from 0
};

enum class ModifierKey { Shift, Ctrl, Alt };

// How far the solver has come.
struct SolveProgress {
  int EquationCount = 0;
  int BlockCount = 0;
  int Block = 0;
  int Iteration = 0;
  Real LargestResidual = 0;
  Real LargestChange = 0;
  std::string IntegrationVariable;  // empty unless an integration runs
  Real IntegrationValue = 0;
};

// The engine's only way to a person. This class is the host with nobody behind it: it shows nothing and
// declines every question. The desktop, batch runs and the tests override what they can do.
class Host {
 public:
  virtual ~Host() = default;

  // The engine calls these through core/notify.h, which applies the batch rules and the sound settings.
  virtual Answer ShowMessage(const MessageRequest&) { return Answer::None; }
  virtual void WriteLog(std::string_view /*line*/) {}
  virtual void PlayWave(int /*sound_number*/) {}  // beeps when the sound cannot be played
  virtual void Beep() {}
  virtual void RecordMacroLine(std::string_view /*line*/) {}

  virtual std::optional<std::filesystem::path> ChooseFileToOpen(const FileRequest&) { return {}; }
  virtual std::optional<std::filesystem::path> ChooseFileToSave(const FileRequest&) { return {}; }
  virtual std::optional<std::filesystem::path> ChooseFolder(const FileRequest&) { return {}; }

  virtual std::optional<std::string> ClipboardText() { return {}; }
  virtual bool SetClipboardText(std::string_view /*text*/) { return false; }
  virtual bool IsKeyDown(ModifierKey) { return false; }
  // The start password of a distributable program; nothing when the person cancels or nobody can answer.
  virtual std::optional<std::string> AskStartPassword() { return {}; }
  virtual int PixelsPerInch() { return 96; }

  // Lets the windows repaint, and tells whether the user has asked to stop.
  virtual bool PollStop() { return false; }

  // Called as often as the engine likes: a host notes the figures and repaints when it is polled.
  virtual void ShowCompileProgress(int /*line*/) {}
  virtual void EndCompileProgress() {}
  virtual void ShowSolveProgress(const SolveProgress&) {}
  virtual void EndSolveProgress(bool /*succeeded*/) {}

  virtual void ShowWindow(ChildWindowTag) {}
  virtual void HideWindow(ChildWindowTag) {}
  virtual bool IsWindowShown(ChildWindowTag) { return false; }
  // The window that the person works in, which a calculation that it started should not cover.
  virtual bool IsWindowActive(ChildWindowTag) { return false; }
  // Shown or hidden: it has been made and not closed.
  virtual bool WindowExists(ChildWindowTag) { return false; }
  virtual void ShowWarnings() {}

  // The engine has changed the working options or the unit system, as a directive or a document does.
  virtual void SettingsChanged() {}
};

Host& TheHost();

// The caller keeps the host alive until it sets another. Null brings back the host with nobody behind it.
void SetHost(Host* host);

}  // namespace zor
