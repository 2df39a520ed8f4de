/*
 * Decides whether a file or address may go to the desktop at once or needs the user's consent,
 * then passes it on. OpenWithDesktopAsked relies on OpensWithoutQuestion for that choice.
 */
#include "engine/core/desktop_open.h"

#include <algorithm>
#include <cerrno>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kHelpKinds[] = {".HTM", ".HTML", ".PDF", ".CHM", ".TXT"};

}  // namespace

bool OpensWithoutQuestion(std::string_view file_or_address) {
  if (StartsWithNoCase(file_or_address, "http://") || StartsWithNoCase(file_or_address, "https://"))
    return true;
  // Any other scheme needs a question even if its address ends in .pdf, which the test of
  // extensions below would accept.
  if (file_or_address.find("://") != file_or_address.npos) return false;
  const Path file(file_or_address);
  return std::ranges::any_of(kHelpKinds, [&](std::string_view kind) { return HasExtension(file, kind); });
}

ProcessResult OpenWithDesktopAsked(const std::string& file_or_address) {
  if (!OpensWithoutQuestion(file_or_address)) {
    // Batch mode is tested first, so that no question is put there.
    const bool yes =
        !g_mode.BatchMode && AskCautiously(MessageText(Msg::OpenWithDesktopQuestion,
                                                       TextFromPath(Path(file_or_address)))) == Answer::Yes;
    if (!yes) return {.SystemError = ECANCELED};
  }
  return OpenWithDesktop(file_or_address);
}

}  // namespace zor
