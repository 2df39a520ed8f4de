/*
 * Numbers texts from 1 in one process-wide table and finds them again through a hash index whose
 * keys view the stored texts, so the two must be cleared together.
 */
#include "engine/core/string_table.h"

#include <deque>
#include <unordered_map>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"

namespace zor {
namespace {

struct StringTable {
  // A deque never moves its texts, so the index can point into them.
  std::deque<std::string> Texts = {"??"};
  std::unordered_map<std::string_view, int> Index;
};

StringTable& Table() {
  static StringTable table;
  return table;
}

}  // namespace

int FindOrAddName(std::string_view text) {
  StringTable& table = Table();
  if (const auto found = table.Index.find(text); found != table.Index.end()) return found->second;

  const std::string& stored = table.Texts.emplace_back(text);
  const int entry = StringTableSize();
  // The key views the stored copy, as the caller's text may not outlive the call.
  table.Index.emplace(stored, entry);
  if (entry > kMaxStrings) FailWithHelp(0, Msg::TooManyStrings, kMaxStrings);
  return entry;
}

const std::string& NameByIndex(int index) {
  return Table().Texts[(index >= 1 && index <= StringTableSize() ? index : kUnknownString) - 1];
}

const std::string& NameByValue(Real value) { return NameByIndex(RoundToInt(value)); }

int StringTableSize() { return static_cast<int>(Table().Texts.size()); }

void ResetStringTable() { Table() = {}; }

}  // namespace zor
