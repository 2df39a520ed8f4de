#pragma once

#include <string_view>

#include "engine/platform/files.h"

namespace zor {

inline constexpr std::string_view kMacroLogName = "ZORMacro.log";

// While one exists, the messages and warnings of the program also go to a fresh ZORMacro.log in `folder`.
class MacroLog {
 public:
  explicit MacroLog(const Path& folder);
  ~MacroLog();
  MacroLog(const MacroLog&) = delete;
  MacroLog& operator=(const MacroLog&) = delete;

  // The hosts' way in. Without a log the line is only counted.
  static void Write(std::string_view line);
  // Grows with every error that is written, so a macro can tell that a command has reported one.
  static int ErrorCount();

 private:
  bool outermost_;
};

}  // namespace zor
