// Pictures pasted from other programs or read from documents, on their way to being drawn.

#include "desktop/toolkit/metafile_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  NaturalExtentOfMetafile(bytes);
  MetafileToSvg(bytes);
  return 0;
}
