#pragma once

// Keys that the program presses as if the person had.

namespace zor {

// Presses and releases Caps Lock, through the test extension of an X11 display server. False where that
// cannot be done: another kind of display (Wayland lets no program press keys for the person), or a server
// or system without the extension.
bool ToggleCapsLock();

}  // namespace zor
