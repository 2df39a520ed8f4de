#pragma once

// The main window's place on the screen, kept between runs in ZOR.ini.

#include "engine/platform/files.h"

class QWidget;

namespace zor {

inline constexpr const char* kPlacementFileName = "ZOR.ini";
// In the user's configuration folder.
Path PlacementFile();

// False, with the window left as it is, when the file is missing or holds no usable size.
bool RestorePlacement(QWidget& window, const Path& file);
// A maximised window, or one of a run started hidden, leaves no file, so that the next start keeps the
// designed place. Failures are ignored: the program ends in any case.
void SavePlacement(const QWidget& window, const Path& file, bool started_hidden = false);

}  // namespace zor
