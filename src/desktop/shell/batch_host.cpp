/*
 * Answers the engine's host calls without a user: text goes out to the log or standard error,
 * questions get an empty answer, and window calls act on the unseen child windows. Showing a
 * window never creates it here, and the two queries give fixed answers while WindowsAreDue()
 * holds.
 */
#include "desktop/shell/batch_host.h"

#include <iostream>

#include "desktop/macros/macro_log.h"
#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/platform/encoding.h"

namespace zor {

void BatchHost::WriteLog(std::string_view line) {
  MacroLog::Write(line);
  // The path serves only to convert the text to the platform's narrow characters.
  std::cerr << PathFromText(line).string() << '\n';
}

Answer BatchHost::ShowMessage(const MessageRequest& request) {
  std::cerr << PathFromText(std::string(GetMessagePrefix(request.Type)) + request.Text).string() << '\n';
  // None tells the caller that no button was chosen.
  return Answer::None;
}

std::optional<std::string> BatchHost::AskStartPassword() {
  std::cerr << "Error: this program asks for its start password, which a batch run cannot give.\n";
  return {};
}

std::optional<std::string> BatchHost::ClipboardText() {
  // Tells "no text" (nullopt) from a text. The zor:: is needed because the member of the same name
  // hides the free function.
  return ClipboardHasText() ? std::optional(zor::ClipboardText()) : std::nullopt;
}

bool BatchHost::SetClipboardText(std::string_view text) {
  PutTextOnClipboard(text);
  return true;
}

void BatchHost::SettingsChanged() { NotifyWindows(ProblemEvent::SettingsChanged); }

void BatchHost::ShowWindow(ChildWindowTag tag) {
  // A window that does not exist is passed over.
  if (TGForm* window = FindChild(tag)) window->Show();
}

void BatchHost::HideWindow(ChildWindowTag tag) { HideChild(tag); }

bool BatchHost::IsWindowShown(ChildWindowTag tag) {
  // Until a line needs a window, they are as a new document leaves them, and asking makes none, since a
  // compile asks.
  if (WindowsAreDue()) return tag == ChildWindowTag::Equations;
  const TGForm* window = FindChild(tag);
  return window && window->IsShown();
}

bool BatchHost::WindowExists(ChildWindowTag tag) {
  if (WindowsAreDue()) return tag == ChildWindowTag::Equations;
  return FindChild(tag) != nullptr;
}

}  // namespace zor
