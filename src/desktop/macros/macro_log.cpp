#include "desktop/macros/macro_log.h"

#include <fmt/format.h>

#include <iostream>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

Path g_log_file;  // set while a macro runs, also when its log cannot be written
bool g_log_writable = false;
int g_error_count = 0;

}  // namespace

// A log that cannot be written does not stop the macro: its messages still reach the screen or the terminal.
// A macro in a shared folder, such as an example of an installed program, is told so once.
MacroLog::MacroLog(const Path& folder) : outermost_(g_log_file.empty()) {
  if (!outermost_) return;
  g_log_file = folder / kMacroLogName;
  g_mode.MacroLogOn = true;
  const IOError error = ReplaceFile(g_log_file, "");
  g_log_writable = error == IOError::None;
  if (!g_log_writable) {
    std::cerr << PathFromText(fmt::format("{} cannot be kept: {} The macro goes on without it.",
                                          TextFromPath(g_log_file), IOErrorText(error)))
                     .string()
              << std::endl;
  }
}

MacroLog::~MacroLog() {
  if (!outermost_) return;
  g_log_file.clear();
  g_log_writable = false;
  g_mode.MacroLogOn = false;
}

void MacroLog::Write(std::string_view line) {
  if (line.starts_with(GetMessagePrefix(MessageType::Error))) ++g_error_count;
  if (g_log_writable) (void)AppendToFile(g_log_file, PathFromText(line).string() + std::string(kLineEnd));
}

int MacroLog::ErrorCount() { return g_error_count; }

}  // namespace zor
