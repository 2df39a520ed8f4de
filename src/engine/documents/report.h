#pragma once

#include <string>

namespace zor {

// What the user has written in the Report window.
struct ReportState {
  std::string RichText;
};
inline ReportState g_report;

}  // namespace zor
