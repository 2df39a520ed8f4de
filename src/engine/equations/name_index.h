#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// Names, in upper case, and the numbers that they stand for. The table is flat: a look-up reads a slot or
// two beside each other and the one name whose hash matches, and growing moves only the slots. A reading
// looks up every name of every equation here, so a table of thousands of names must stay this cheap.
class NameIndex {
 public:
  // 0 when the name is not there.
  int Find(std::string_view key) const;
  // Adds the name with its number unless it is there already, in which case it keeps its number.
  void Add(std::string_view key, int number) { FindOrAdd(key, number); }
  // As Add, and gives the number that the name has afterwards: `number` unless it was there already.
  int FindOrAdd(std::string_view key, int number);
  void Clear();
  int Size() const { return static_cast<int>(numbers_.size()); }

 private:
  static constexpr int32_t kEmpty = -1;
  struct Slot {
    uint32_t Hash = 0;
    int32_t Entry = kEmpty;  // its place in keys_ and numbers_
  };

  // The slot that holds the name, or the empty one where it would go.
  size_t Place(std::string_view key, uint32_t hash) const;
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  std::vector<std::string> keys_;
  std::vector<int> numbers_;
};

}  // namespace zor
