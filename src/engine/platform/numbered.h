#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/platform/record_pool.h"

namespace zor {

// A list whose records are known by their number, counted from 1, as token programs and documents name
// them. A record keeps its address while the list grows, so a reference to it stays good.
template <typename Record>
class Numbered {
  using Storage = std::vector<std::unique_ptr<Record>>;

  template <typename Item>
  class Iterator {
   public:
    Iterator(typename Storage::const_iterator place, typename Storage::const_iterator end)
        : place_(place), end_(end) {}
    Item& operator*() const { return **place_; }
    Iterator& operator++() {
      ++place_;
      if (end_ - place_ > static_cast<std::ptrdiff_t>(kRecordsAhead))
        PrefetchRecord(place_[kRecordsAhead].get());
      return *this;
    }
    bool operator==(const Iterator& other) const { return place_ == other.place_; }

   private:
    typename Storage::const_iterator place_;
    typename Storage::const_iterator end_;
  };

 public:
  Numbered() = default;
  Numbered(Numbered&&) noexcept = default;
  Numbered& operator=(Numbered&&) noexcept = default;

  int Count() const { return static_cast<int>(records_.size()); }
  bool IsEmpty() const { return records_.empty(); }
  bool Has(int number) const { return number >= 1 && number <= Count(); }

  Record& operator[](int number) { return *records_[number - 1]; }
  const Record& operator[](int number) const { return *records_[number - 1]; }

  // Null for a number that the list does not have.
  Record* Find(int number) { return Has(number) ? &(*this)[number] : nullptr; }
  const Record* Find(int number) const { return Has(number) ? &(*this)[number] : nullptr; }

  // For a walk in an order of its own: asks for the record's first lines before it is visited.
  template <size_t kLines = 1>
  [[gnu::always_inline]] void Prefetch(int number) const {
    if (Has(number)) PrefetchRecord<kLines>(&(*this)[number]);
  }
  // For a walk over `numbers` in their order, now at `place`: asks for the record kAhead places on.
  template <size_t kLines = 1, size_t kAhead = kRecordsAhead>
  [[gnu::always_inline]] void PrefetchAhead(std::span<const int> numbers, size_t place) const {
    if (place + kAhead < numbers.size()) Prefetch<kLines>(numbers[place + kAhead]);
  }

  // A new record is made in its place: a compile adds thousands.
  Record& Add() { return *records_.emplace_back(std::make_unique<Record>()); }
  Record& Add(Record record) { return Insert(Count() + 1, std::move(record)); }
  Record& Insert(int number, Record record) {
    return **records_.insert(records_.begin() + (number - 1), std::make_unique<Record>(std::move(record)));
  }

  // Removing renumbers the records that follow.
  void Remove(int number) { records_.erase(records_.begin() + (number - 1)); }
  template <typename Predicate>
  void RemoveIf(Predicate matches) {
    std::erase_if(records_, [&](const auto& record) { return matches(*record); });
  }
  void Clear() { records_.clear(); }

  void Swap(int first, int second) { std::swap(records_[first - 1], records_[second - 1]); }

  // A walk over all records asks for each one a few records ahead of its visit.
  auto begin() { return Iterator<Record>(records_.cbegin(), records_.cend()); }
  auto end() { return Iterator<Record>(records_.cend(), records_.cend()); }
  auto begin() const { return Iterator<const Record>(records_.cbegin(), records_.cend()); }
  auto end() const { return Iterator<const Record>(records_.cend(), records_.cend()); }

 private:
  Storage records_;
};

}  // namespace zor
