#pragma once

#include <QString>

namespace zor {

// Follows a link in the equations: a file or an address is opened by the desktop, and \\ZOR_SOLUTION,
// \\ZOR_SOLVE and their like show a window or run a command.
void RichEditUrlClick(const QString& link);

}  // namespace zor
