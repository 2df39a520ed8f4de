#pragma once

#include <memory>
#include <vector>

namespace zor {

// A list whose records are known by their number, counted from 1, as token programs and documents name
// them. A record keeps its address while the list grows, so a reference to it stays good.
template <typename Record>
class Numbered {
  using Storage = std::vector<std::unique_ptr<Record>>;

  template <typename Item>
  class Iterator {
   public:
    explicit Iterator(typename Storage::const_iterator place) : place_(place) {}
    Item& operator*() const { return **place_; }
    Iterator& operator++() {
      ++place_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    typename Storage::const_iterator place_;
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

  Record& Add(Record record = {}) { return Insert(Count() + 1, std::move(record)); }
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

  auto begin() { return Iterator<Record>(records_.cbegin()); }
  auto end() { return Iterator<Record>(records_.cend()); }
  auto begin() const { return Iterator<const Record>(records_.cbegin()); }
  auto end() const { return Iterator<const Record>(records_.cend()); }

 private:
  Storage records_;
};

}  // namespace zor
