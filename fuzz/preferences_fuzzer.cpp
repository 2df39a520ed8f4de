/*
 * Puts the input in a memory file, emptied and rewritten each time, then loads it through its
 * /proc path as preferences and as default variable information.
 */
#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/core/init.h"
#include "engine/core/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int file = memfd_create("preferences", 0);
  if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) < 0) return 0;
  const std::string name = fmt::format("/proc/self/fd/{}", file);
  zor::InitCore({});
  zor::LoadPreferences(name);
  zor::LoadDefaultVariableInfo(name);
  return 0;
}
