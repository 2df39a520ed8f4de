/*
 * Builds the text a user reads from a message number and up to four arguments, using templates
 * compiled in from messages.inc. MessageArg shortens arguments and makes them printable,
 * FillMessage inserts them, and PendingErrorText chooses between that result and a text stored
 * whole by FailWithText.
 */
#include "engine/core/errors.h"

#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kMaxArgumentLength = 120;
constexpr std::string_view kPlaceholder = "%%";

std::string_view MessageTemplate(Msg message) {
  switch (static_cast<int>(message)) {
#define ZOR_MESSAGE(number, name, text) \
  case number:                          \
    return text;
#include "engine/core/messages.inc"
#undef ZOR_MESSAGE
    default:
      return {};
  }
}

}  // namespace

// A zero byte would end the message wherever it is shown, so it is written as its number.
std::string MessageArg(std::string_view text) {
  return ReplaceAll(text.substr(0, kMaxArgumentLength), std::string_view("\0", 1), "#0");
}
std::string MessageArg(char character) { return MessageArg(std::string_view(&character, 1)); }
std::string MessageArg(int number) { return std::to_string(number); }

bool FailWithText(std::string text) {
  g_error.ErrorText = std::move(text);
  return Fail(Msg::FinishedText);
}

std::string FillMessage(Msg message, const MessageArgs& args) {
  std::string text;
  std::string_view rest = MessageTemplate(message);
  // Only the template is scanned, not what has been inserted. A marker needs a character after it,
  // so "%%" at the very end stays as text.
  for (size_t at; (at = rest.find(kPlaceholder)) != rest.npos && at + kPlaceholder.size() < rest.size();) {
    text += rest.substr(0, at);
    // The subtraction wraps for characters below '1': '0' becomes the largest size_t, fails the
    // range check as '5' does, and its marker disappears.
    const size_t position = rest[at + kPlaceholder.size()] - '1';
    if (position < args.size()) {
      text += args[position].find(kPlaceholder) == std::string::npos ? args[position] : "****";
    }
    rest.remove_prefix(at + kPlaceholder.size() + 1);
  }
  return text += rest;
}

std::string PendingErrorText() {
  const bool finished = FailedWith(Msg::FinishedText) || FailedWith(Msg::FinishedTextAtEquation) ||
                        FailedWith(Msg::TableRunText);
  return finished ? g_error.ErrorText : MessageText(g_error.ErrorNumber);
}

}  // namespace zor
