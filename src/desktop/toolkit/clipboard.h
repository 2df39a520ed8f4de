#pragma once

#include <string>
#include <string_view>

namespace zor {

// Quick enough to ask whenever the program falls idle.
bool ClipboardHasText();
// Engine text with CR LF line ends; the clipboard itself has the platform's.
std::string ClipboardText();
void PutTextOnClipboard(std::string_view text);

}  // namespace zor
