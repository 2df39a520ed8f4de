#pragma once

class QTabBar;

namespace zor {

// Tints each tab whose data is a valid QColor, with a bar of the full colour at its foot. Called after the
// tab bar has painted itself.
void PaintTabColors(QTabBar& tabs);

}  // namespace zor
