#pragma once

// Local sockets that only the user's own programs may reach.

#include <optional>

#include "engine/platform/files.h"

namespace zor {

// $XDG_RUNTIME_DIR/zor, or /tmp/zor-UID without that variable. It is made when missing and kept at 0700; a
// folder that another user owns, or that is no folder, is refused.
std::optional<Path> UserSocketFolder();

// Whether the program at the other end of a connected local socket runs as this user.
bool PeerIsThisUser(int socket_descriptor);

}  // namespace zor
