/*
 * Reads base, subscript and string mark from the spelling of a name alone, and orders array
 * elements by them.
 */
#include "engine/equations/variable.h"

#include <optional>

#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// The 3 of X[3], and of the Arrays table's column X[i,3].
std::optional<int> SingleSubscript(std::string_view name) {
  const size_t open = name.find('[');
  if (open == name.npos) return {};
  std::string_view subscript = name.substr(open + 1);
  subscript = subscript.substr(0, subscript.find(']'));
  // With a comma as separator, "i,3" loses two characters and gives 3. A lone "i" is left whole
  // and yields no number.
  if (subscript.size() > 1 && ToUpper(subscript[0]) == 'I' && subscript[1] == g_separators.ListSeparator) {
    subscript.remove_prefix(2);
  }
  return ParsePlainInteger(subscript);
}

}  // namespace

bool IsStringName(std::string_view name) { return name.ends_with('$') || Contains(name, "$["); }

std::string_view ArrayBaseName(std::string_view name) { return name.substr(0, name.find('[')); }

int CompareArrayNames(std::string_view first, std::string_view second) {
  if (const int order = CompareNoCase(ArrayBaseName(first), ArrayBaseName(second))) return order;
  const std::optional<int> a = SingleSubscript(first);
  const std::optional<int> b = SingleSubscript(second);
  // Without one plain number on each side there is nothing to compare, so X and X[3] count as
  // equal.
  if (!a || !b || *a == *b) return 0;
  return *a < *b ? -1 : 1;
}

}  // namespace zor
