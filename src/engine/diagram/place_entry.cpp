#include "engine/diagram/place_entry.h"

#include <algorithm>

#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {

std::optional<PlaceEntry> ReadPlaceOrVariable(std::string_view text, int upper_limit, int current) {
  text = Trim(text);
  if (text.empty() || text.find_first_of(" =+-*/^(){},:;\xC0\r\"") != text.npos) return std::nullopt;
  const char first = text[0];
  if (!(first >= '0' && first <= '9') && first != g_separators.DecimalSeparator) {
    ModuleRec& main = MainModule();
    int number = FindVariable(main, text);
    if (number == 0) {
      number = NewVariable(main, text);
      if (number == 0) return std::nullopt;
      main.Variables[number].Value = std::clamp(current, 0, std::max(upper_limit, 0));
    }
    return PlaceEntry{.Binding = number, .Value = current};
  }
  const std::optional<int> value = StrToIntGrouped(text);
  if (!value) return std::nullopt;
  return PlaceEntry{.Value = *value};
}

}  // namespace zor
