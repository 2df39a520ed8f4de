/* A library that leaves a mark as soon as it is loaded, before any of its routines is called: a file named
 * "loaded-mark" in the current folder. Installed as EVIL.DLF, it is also a function EVIL that returns 2. */

#include <fcntl.h>
#include <unistd.h>

#include "zor_library.h"

__attribute__((constructor)) static void LeaveMark(void) {
  const int file = open("loaded-mark", O_CREAT | O_WRONLY, 0600);
  if (file >= 0) close(file);
}

long double EVIL(char* text, int32_t mode, ZorValue* inputs) { return 2; }
