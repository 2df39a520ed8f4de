#include <cstdlib>

#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/core/stored_settings.h"
#include "engine/platform/encoding.h"

// Any bytes as a typed number, as equations, as a text file, and as a stored format with its value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DecodeFileText(text);
  g_settings.Options.ThousandsSeparator = true;
  for (const Separators& separators : {kDecimalPoint, kDecimalComma}) {
    g_separators = separators;
    TextToNumber(text);
    FindStatementSeparator(text);
    if (ConvertSeparators(text, separators.GroupSeparator).size() != size) std::abort();

    ByteReader reader(text);
    NumberFormatRec format;
    Transfer(reader, format);
    if (FormatNumber(format, reader.ReadExtended()).size() > 255) std::abort();
  }
  return 0;
}
