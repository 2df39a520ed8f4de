// Any bytes as a Make Distributable Information (.MDI) file: read, and written back the same when accepted.

#include <cstdlib>
#include <string_view>

#include "engine/documents/distributable/setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<zor::SetupFile> setup = zor::ReadSetupFile({reinterpret_cast<const char*>(data), size});
  if (!setup) return 0;
  const std::optional<zor::SetupFile> again = zor::ReadSetupFile(zor::SetupFileBytes(*setup));
  if (!again || again->Record != setup->Record || again->ProgramName != setup->ProgramName) std::abort();
  return 0;
}
