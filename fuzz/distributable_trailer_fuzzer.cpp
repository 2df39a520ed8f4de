// Any bytes as the end of a program file: its record, settings, units, constants and documents.

#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/core/run_state.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/distributable/distributable_start.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int file = memfd_create("program", 0);
  // The marker is always there, so that the record and what it points at are read.
  const std::string marker("\x15\xCD\x5B\x07", 4);
  const std::string bytes =
      std::string(64, '\x7f') + std::string(reinterpret_cast<const char*>(data), size) + marker;
  if (ftruncate(file, 0) != 0 || pwrite(file, bytes.data(), bytes.size(), 0) < 0) return 0;
  const std::string name = fmt::format("/proc/self/fd/{}", file);
  if (zor::InitGlobals(zor::ExecutablePath().parent_path(), name) != zor::DistributableStart::Distributable)
    return 0;
  for (const int variant : {1, 50, 100}) zor::ReadEmbeddedDocument(variant);
  zor::ReadStartupPicture();
  return 0;
}
