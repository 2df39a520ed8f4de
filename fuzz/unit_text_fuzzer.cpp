// Unit texts: the two halves of the input, split at a line feed, are read, simplified and converted.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/platform/files.h"
#include "engine/units/conversion.h"
#include "engine/units/unit_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  if (g_unit_table.Units().empty()) LoadUnitTable(ExecutablePath().parent_path());

  constexpr size_t kLongestText = 512;  // the unit check builds none longer
  const std::string_view input(reinterpret_cast<const char*>(data), std::min(size, kLongestText));
  const std::string_view from = input.substr(0, input.find('\n'));
  const std::string_view to = input.substr(std::min(from.size() + 1, input.size()));

  ClearError();
  const std::optional<UnitMeasure> measure = ParseUnitString(from);
  if (measure.has_value() == Failed()) std::abort();
  if (measure) FormatDimensions(measure->Dimensions);

  ClearError();
  if (std::isnan(UnitConversionFactor(from, to).Factor)) std::abort();

  ClearError();
  SimplifyUnitText(RemoveRedundantParens(UnitPowerText(UnitQuotientText(from, to), -2)));
  return 0;
}
