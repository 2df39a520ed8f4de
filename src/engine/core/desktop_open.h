#pragma once

// What a link or a help file hands to the desktop's opener, which starts whatever program the desktop has for
// it: a web page or a document of the kinds that help uses opens at once, anything else only after a
// question.

#include <string>
#include <string_view>

#include "engine/platform/process.h"

namespace zor {

// An http or https address, or a file named .htm, .html, .pdf, .chm or .txt.
bool OpensWithoutQuestion(std::string_view file_or_address);

// As OpenWithDesktop, after asking about anything that does not open without a question; a batch run, with
// nobody to ask, opens nothing of that kind. Declined, it reports ECANCELED.
ProcessResult OpenWithDesktopAsked(const std::string& file_or_address);

}  // namespace zor
