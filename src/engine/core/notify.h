#pragma once

#include <string>
#include <string_view>

#include "engine/core/host.h"
#include "engine/platform/files.h"

// Message boxes, sounds, the macro recorder and the stop poll: the Host, with the rules that hold for all.

namespace zor {

enum class IOError : int;

enum class MessageKind {
  Error = 0,
  Information = 1,
  WarningOkCancel = 2,
  ErrorYesNo = 3,
  Warning = 4,
  InformationYesNo = 5,
  WarningYesNo = 6,
  InformationYesNoAll = 7,
  InformationYesNoCancel = 8,
};

std::string_view GetMessagePrefix(MessageType type);

// In batch mode the text only goes to the macro log, and the answer is None. Uses up ErrorHelpContext.
Answer ShowMessageBox(std::string_view text, MessageKind kind = MessageKind::Error, bool play_sound = true);

// A Yes/No warning whose Yes lets a document run code, write a file or have a program started: No is the
// default, so that Enter declines. As ShowMessageBox in batch mode.
Answer AskCautiously(std::string_view text);

// How many messages ShowMessageBox has shown since the program started, so that a caller can tell whether
// some work of its own showed one.
int MessagesShown();

// Shows the pending error, if there is one and it is more than an interruption. It stays pending.
void ShowPendingError();

// The text names `file` when the caller gives it.
std::string IOErrorText(IOError error, const Path& file = {});
void ShowIOError(IOError error, const Path& file = {});

// The occasions for which the options name a sound.
enum class Signal { ErrorSound, WarningSound, InfoSound, CompletedSound, UnexpectedSound };

void PlaySignal(Signal signal);
void PlaySignal(int sound_number);  // 0 is silence, 1 the beep, 2 to 15 the wave files
void SignalBeep();

// Appends a command's line to the macro being recorded, if one is.
void MacroMemoAdd(std::string_view line);

// For every long loop: cheap, as it reads the clock only at every few checks and turns to the host only a
// few times a second. A stop request becomes Msg::Cancelled. The count is inline, as every evaluation asks.
inline int g_checks_before_clock = 0;
void CheckUserInterruptByClock();
inline void CheckUserInterrupt() {
  if (--g_checks_before_clock <= 0) CheckUserInterruptByClock();
}
void CheckUserCancel();

inline bool IsShiftDown() { return TheHost().IsKeyDown(ModifierKey::Shift); }
inline bool IsCtrlDown() { return TheHost().IsKeyDown(ModifierKey::Ctrl); }
inline bool IsAltDown() { return TheHost().IsKeyDown(ModifierKey::Alt); }

// Lets the next CheckUserInterrupt reach the host however recent the last poll was.
void RestartInterruptPolling();

}  // namespace zor
