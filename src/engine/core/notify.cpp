/*
 * Puts common rules between the engine and the host: what is logged, what stays silent in batch
 * mode, how often it beeps and how often it is polled. Both kinds of message box end in Show,
 * which counts, logs, plays the sound and then asks. Error texts are built here from the error
 * number and file name and go the same way. The stop poll passes through a check counter and a
 * clock before it reaches the host, and turns a stop request into a pending error.
 */
#include "engine/core/notify.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/platform/clock.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

constexpr int64_t kPollIntervalMs = 250;
// Reading the clock costs as much as evaluating a short equation, which asks at every evaluation.
constexpr int kChecksPerClockReading = 8;
constexpr int64_t kBeepIntervalMs = 1000;
constexpr int kBeepSound = 1;
constexpr int kLastWaveSound = 15;

int64_t g_next_poll = 0;
int64_t g_next_beep = 0;
int g_messages_shown = 0;

std::pair<MessageType, MessageButtons> TypeAndButtons(MessageKind kind) {
  using Type = MessageType;
  using Buttons = MessageButtons;
  // Indexed by the number of the MessageKind, so the rows must keep the order of that enum and a
  // new kind needs its own row. WarningOkCancel is 2 and takes the third row.
  constexpr std::pair<Type, Buttons> kByKind[] = {
      {Type::Error, Buttons::Ok},
      {Type::Information, Buttons::Ok},
      {Type::Warning, Buttons::OkCancel},
      {Type::Error, Buttons::YesNo},
      {Type::Warning, Buttons::Ok},
      {Type::Information, Buttons::YesNo},
      {Type::Warning, Buttons::YesNo},
      {Type::Information, Buttons::YesNoAll},
      {Type::Information, Buttons::YesNoCancel},
  };
  return kByKind[static_cast<int>(kind)];
}

Signal SignalOf(MessageType type) {
  if (type == MessageType::Warning) return Signal::WarningSound;
  return type == MessageType::Information ? Signal::InfoSound : Signal::ErrorSound;
}

}  // namespace

int MessagesShown() { return g_messages_shown; }

std::string_view GetMessagePrefix(MessageType type) {
  if (type == MessageType::Warning) return "Warning: ";
  return type == MessageType::Information ? "Information: " : "Error: ";
}

namespace {

// The count and the log come before the batch test, so a message in a batch run is counted and
// logged though no box appears. The sound comes before ShowMessage, which returns only with the
// answer.
Answer Show(const MessageRequest& request, bool play_sound) {
  ++g_messages_shown;
  if (g_mode.BatchMode || g_mode.MacroLogOn) {
    TheHost().WriteLog(std::string(GetMessagePrefix(request.Type)) + request.Text);
  }
  if (g_mode.BatchMode) return Answer::None;
  if (play_sound) PlaySignal(SignalOf(request.Type));
  return TheHost().ShowMessage(request);
}

}  // namespace

Answer ShowMessageBox(std::string_view text, MessageKind kind, bool play_sound) {
  // The exchange hands the help topic to this message and leaves 0, so that the next message does
  // not inherit it.
  const auto [type, buttons] = TypeAndButtons(kind);
  return Show({std::string(text), type, buttons, std::exchange(g_error.ErrorHelpContext, 0)}, play_sound);
}

Answer AskCautiously(std::string_view text) {
  return Show({.Text = std::string(text),
               .Type = MessageType::Warning,
               .Buttons = MessageButtons::YesNo,
               .HelpTopic = std::exchange(g_error.ErrorHelpContext, 0),
               .DefaultNo = true},
              /*play_sound=*/true);
}

void ShowPendingError() {
  // A cancellation is left out because the person who asked for the stop needs no message about
  // it.
  if (g_error.ErrorNumber > Msg::None && !FailedWith(Msg::Cancelled)) ShowMessageBox(PendingErrorText());
}

std::string IOErrorText(IOError error, const Path& file) {
  const std::string name = TextFromPath(file);
  const bool named = !name.empty();
  // A text without a place for the name gets it on a line of its own.
  const auto with_name = [&](const std::string& text) { return named ? text + "\n\nFile: " + name : text; };
  switch (error) {
    case IOError::AccessDenied:
      return with_name(MessageText(Msg::FileAccessDenied));
    case IOError::SharingViolation:
      return with_name(MessageText(Msg::SharingViolation));
    case IOError::NotEnoughMemory:
      return with_name(MessageText(Msg::NotEnoughMemoryForProcess));
    case IOError::NotFound:
      return MessageText(Msg::NotFound, named ? "The file " + name : "The file");
    case IOError::PathNotFound:
      return MessageText(Msg::NotFound, named ? "The folder of " + name : "The folder");
    case IOError::InvalidName:
      // The name brings its own trailing space, so that without one the text still reads "The file
      // name is not valid".
      return fmt::format(
          "The file name {}is not valid: it is too long, or it leads through a loop of symbolic "
          "links.",
          named ? name + " " : "");
    case IOError::NotOpen:
    case IOError::NotOpenForOutput:
      return MessageText(Msg::CannotWrite, named ? name : "this file");
    case IOError::PlotNotWritten:
      return with_name(
          "An error occurred while writing the plot information to the file.  Please try again.  If the "
          "problem persists, delete the plot and save the file with a different name.");
    case IOError::None:
    case IOError::DiskFull:
      return fmt::format("The file {}could not be written:  Disk full", named ? name + " " : "");
    default:
      return with_name(MessageText(Msg::UnexpectedIOError, static_cast<int>(error)));
  }
}

void ShowIOError(IOError error, const Path& file) { ShowMessageBox(IOErrorText(error, file)); }

void PlaySignal(Signal signal) {
  const OptionsRec& options = g_settings.Options;
  // In the order of the Signal enum, whose value is the index. Read from the options at each call,
  // so a changed setting counts at once.
  const int sounds[] = {options.ErrorSound, options.WarningSound, options.InfoSound, options.CompletedSound,
                        options.UnexpectedSound};
  PlaySignal(sounds[static_cast<int>(signal)]);
}

void PlaySignal(int sound_number) {
  // Numbers outside 1 to 15 fall through both tests and stay silent.
  if (sound_number == kBeepSound) SignalBeep();
  if (sound_number > kBeepSound && sound_number <= kLastWaveSound) TheHost().PlayWave(sound_number);
}

void SignalBeep() {
  // A beep within a second of the last one is dropped, not delayed.
  if (TickCount() < g_next_beep) return;
  g_next_beep = TickCount() + kBeepIntervalMs;
  TheHost().Beep();
}

void MacroMemoAdd(std::string_view line) {
  if (g_mode.MacroRecording) TheHost().RecordMacroLine(line);
}

void CheckUserInterruptByClock() {
  // Set before the early return, since otherwise every check would read the clock. From 8, the
  // next seven checks only count down and the eighth comes here.
  g_checks_before_clock = kChecksPerClockReading;
  if (TickCount() < g_next_poll) return;
  // Only ever sets the flag, so a host that answers false does not undo a stop requested
  // elsewhere.
  if (TheHost().PollStop()) g_run.StopRequested = true;
  CheckUserCancel();
  // Measured after PollStop, so the time that the host spends repainting does not use up the
  // interval.
  g_next_poll = TickCount() + kPollIntervalMs;
}

void CheckUserCancel() {
  // The flag stays set here, so later checks fail as well until something else clears it.
  if (g_run.StopRequested) Fail(Msg::Cancelled);
}

// Both must go back to 0: a count left at 5 would let four checks pass before the clock is even
// read.
void RestartInterruptPolling() {
  g_next_poll = 0;
  g_checks_before_clock = 0;
}

}  // namespace zor
