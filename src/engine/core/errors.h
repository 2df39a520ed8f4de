#pragma once

#include <array>
#include <string>
#include <string_view>

// A routine that fails records a message here and returns; its callers unwind, and the command at the top
// shows the message:
//
//   if (variable.IsKnown()) return Fail(Msg::VariableAlreadySet, variable.Name);
//   ...
//   if (Failed()) return false;

namespace zor {

struct StatementRec;

enum class Msg : int {
  StatementConsumed = -900,  // the statement needs no more work, and nothing is reported
  None = 0,
  FinishedText = 100,            // the text is in ErrorText
  FinishedTextAtEquation = 900,  // likewise, and ErrorLocation is the equation to select
  TableRunText = 1000,           // likewise, from a table run
// NOLINTNEXTLINE(bugprone-macro-parentheses): the name is an enumerator, not an expression
#define ZOR_MESSAGE(number, name, text) name = number,
#include "engine/core/messages.inc"
#undef ZOR_MESSAGE
};

// The texts for %%1 to %%4.
using MessageArgs = std::array<std::string, 4>;

struct ErrorState {
  Msg ErrorNumber = Msg::None;
  MessageArgs ErrorArgs;
  std::string ErrorText;
  int ErrorHelpContext = 0;  // the help topic of the next message box
  StatementRec* ErrorLocation = nullptr;
};
inline ErrorState g_error;

inline bool Failed() { return g_error.ErrorNumber != Msg::None; }
inline bool FailedWith(Msg message) { return g_error.ErrorNumber == message; }
inline void ClearError() { g_error.ErrorNumber = Msg::None; }

// An argument is a text, a character or a whole number. The caller formats a Real, as only it knows how.
std::string MessageArg(std::string_view text);
std::string MessageArg(char character);
std::string MessageArg(int number);

// Records the error, replacing a pending one. Arguments that are not given keep their texts. Returns false.
template <typename... Args>
bool Fail(Msg message, const Args&... args) {
  static_assert(sizeof...(args) <= std::tuple_size_v<MessageArgs>);
  [[maybe_unused]] int position = 0;
  ((g_error.ErrorArgs[position++] = MessageArg(args)), ...);
  g_error.ErrorNumber = message;
  return false;
}

// The same, for a message whose box offers a help topic.
template <typename... Args>
bool FailWithHelp(int help_topic, Msg message, const Args&... args) {
  g_error.ErrorHelpContext = help_topic;
  return Fail(message, args...);
}

// The same, for a text that is not in the message table.
bool FailWithText(std::string text);

std::string FillMessage(Msg message, const MessageArgs& args);

// The message with the arguments given, or with ErrorArgs when there are none.
template <typename... Args>
std::string MessageText(Msg message, const Args&... args) {
  if constexpr (sizeof...(args) == 0) {
    return FillMessage(message, g_error.ErrorArgs);
  } else {
    return FillMessage(message, {MessageArg(args)...});
  }
}

// The text of the pending error, whether numbered or finished.
std::string PendingErrorText();

}  // namespace zor
