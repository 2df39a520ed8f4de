// The first byte chooses the form, the rest is the file. Whatever opens must also save, and open again.

#include <cstdlib>
#include <iterator>
#include <utility>

#include "engine/core/string_table.h"
#include "engine/documents/document.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr const char* kNames[] = {"fuzz.zor", "fuzz.zoq", "fuzz.lib", "fuzz.xpt", "fuzz.txt"};
  if (size == 0) return 0;
  static bool started = false;
  if (!std::exchange(started, true)) zor::InitGlobals(zor::ExecutablePath().parent_path());
  zor::ResetStringTable();
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!zor::ReadDocumentImage(bytes, kNames[data[0] % std::size(kNames)])) return 0;
  if (!zor::ReadDocumentImage(zor::DocumentImage(), kNames[0])) std::abort();
  return 0;
}
