/*
 * Finds or makes the user's private socket folder and checks who is at the other end of a
 * connection. Failures of the system calls count as refusals: no folder, or not this user.
 */
#include "engine/platform/user_sockets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace zor {

std::optional<Path> UserSocketFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset, empty or relative variable falls back to /tmp, for example /tmp/zor-1000 for user
  // 1000.
  const Path folder = runtime != nullptr && runtime[0] == '/'
                          ? Path(runtime) / "zor"
                          : Path("/tmp") / ("zor-" + std::to_string(getuid()));
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  // lstat, so that a link planted in /tmp is not followed to someone else's folder.
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid())
    return std::nullopt;
  // The mode can differ in an existing folder, or in a new one through the umask.
  if ((status.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) return std::nullopt;
  return folder;
}

bool PeerIsThisUser(int socket_descriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(socket_descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
    return false;
  return peer.uid == getuid();
}

}  // namespace zor
