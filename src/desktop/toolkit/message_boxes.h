#pragma once

// The boxes behind the desktop's Host. Other code calls ShowMessageBox (engine/core/notify.h), which also
// applies the rules for batch runs and sounds.

#include "desktop/toolkit/dialog.h"
#include "engine/core/host.h"
#include "engine/platform/files.h"

namespace zor {

Answer ShowStandardBox(const MessageRequest& request);

// A file's name in a question or a warning is cut to this, so that a deep folder keeps the box narrow.
inline constexpr size_t kMaxPathInMessage = 120;

// Yes, No or Cancel. An empty path stands for an untitled document.
Answer AskToSaveChanges(const Path& file);

// The box for an error that arose inside nested calls. It offers to show them.
class TAlert2 : public TDlgForm {
 public:
  static constexpr int kTracebackResult = 6;

  // A help topic above 0 gives the box a Help button that opens it.
  TAlert2(const QString& message, bool mention_warnings, bool can_trace_back, int help_topic = 0);
};

}  // namespace zor
