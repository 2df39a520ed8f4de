#include "desktop/macros/macro_log.h"

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

Path g_log_file;
int g_error_count = 0;

}  // namespace

// A log that cannot be written does not stop the macro: its messages still reach the screen or the terminal.
MacroLog::MacroLog(const Path& folder) : outermost_(g_log_file.empty()) {
  if (!outermost_) return;
  g_log_file = folder / kMacroLogName;
  g_mode.MacroLogOn = true;
  (void)ReplaceFile(g_log_file, "");
}

MacroLog::~MacroLog() {
  if (!outermost_) return;
  g_log_file.clear();
  g_mode.MacroLogOn = false;
}

void MacroLog::Write(std::string_view line) {
  if (line.starts_with(GetMessagePrefix(MessageType::Error))) ++g_error_count;
  if (!g_log_file.empty())
    (void)AppendToFile(g_log_file, PathFromText(line).string() + std::string(kLineEnd));
}

int MacroLog::ErrorCount() { return g_error_count; }

}  // namespace zor
