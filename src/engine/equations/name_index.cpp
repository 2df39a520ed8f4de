#include "engine/equations/name_index.h"

#include <functional>

namespace zor {
namespace {

uint32_t HashOf(std::string_view key) { return static_cast<uint32_t>(std::hash<std::string_view>{}(key)); }

}  // namespace

size_t NameIndex::Place(std::string_view key, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.Entry == kEmpty || (slot.Hash == hash && keys_[slot.Entry] == key)) return at;
  }
}

int NameIndex::Find(std::string_view key) const {
  if (slots_.empty()) return 0;
  const Slot& slot = slots_[Place(key, HashOf(key))];
  return slot.Entry == kEmpty ? 0 : numbers_[slot.Entry];
}

int NameIndex::FindOrAdd(std::string_view key, int number) {
  if (2 * (numbers_.size() + 1) > slots_.size()) Grow();
  const uint32_t hash = HashOf(key);
  Slot& slot = slots_[Place(key, hash)];
  if (slot.Entry != kEmpty) return numbers_[slot.Entry];
  slot = {hash, static_cast<int32_t>(numbers_.size())};
  keys_.emplace_back(key);
  numbers_.push_back(number);
  return number;
}

void NameIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.Entry == kEmpty) continue;
    size_t at = slot.Hash & mask;
    while (slots_[at].Entry != kEmpty) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void NameIndex::Clear() {
  slots_.clear();
  keys_.clear();
  numbers_.clear();
}

}  // namespace zor
