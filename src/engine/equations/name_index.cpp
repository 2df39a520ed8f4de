/*
 * Maps names to numbers by open addressing: a hash picks a slot, and a search steps on from there
 * until it meets the name or an empty slot. Slots hold the hash and an index into the parallel
 * arrays of names and numbers. Names are not removed singly, so an empty slot proves that a name
 * is absent.
 */
#include "engine/equations/name_index.h"

#include <cstring>

namespace zor {
namespace {

// Eight characters a round, in line: names are short, and a reading hashes every one that it meets. The
// last round's mix spreads every character over the low bits, which choose the slot.
uint32_t HashOf(std::string_view key) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  uint64_t hash = key.size() * kMultiplier;
  const auto mix = [&hash](uint64_t characters) {
    hash = (hash ^ characters) * kMultiplier;
    hash ^= hash >> 32;
  };
  size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    uint64_t characters = 0;
    std::memcpy(&characters, key.data() + at, 8);
    mix(characters);
  }
  if (at < key.size()) {
    uint64_t characters = 0;
    for (size_t shift = 0; at < key.size(); ++at, shift += 8)
      characters |= uint64_t{static_cast<unsigned char>(key[at])} << shift;
    mix(characters);
  }
  hash *= kMultiplier;
  return static_cast<uint32_t>(hash ^ (hash >> 29));
}

}  // namespace

size_t NameIndex::Place(std::string_view key, uint32_t hash) const {
  // The mask wraps the index because the slot count is a power of two, and the loop ends because
  // at least half the slots are empty. There must be slots already.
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
  // With 64 slots the 32nd name still fits (2 * 32 = 64) and the 33rd doubles them. This comes
  // before Place, whose slot a growth would make stale.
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
    // The stored hash gives the new place, and since the names all differ, no key needs comparing.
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
