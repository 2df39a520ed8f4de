#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace zor {

// Asks for a record's first cache lines before a walk reaches it. A walk over thousands of records that do
// not fit in the cache waits on memory at each one otherwise: the processor does not look ahead through a
// list of pointers. These are always inlined: the compiler would take a call of one, which changes nothing
// that a program can see, for one that it may drop.
inline constexpr size_t kCacheLine = 64;
inline constexpr size_t kRecordsAhead = 16;
template <size_t kLines = 1>
[[gnu::always_inline]] inline void PrefetchRecord(const void* record) {
  for (size_t line = 0; line < kLines; ++line)
    __builtin_prefetch(static_cast<const char*>(record) + kCacheLine * line);
}

// The same for a walk over a list of records held by pointer, now at `place`. A null record is no fault.
template <size_t kLines = 1, typename List>
[[gnu::always_inline]] inline void PrefetchAhead(const List& records, size_t place) {
  if (place + kRecordsAhead >= std::size(records)) return;
  const auto& record = records[place + kRecordsAhead];
  if constexpr (requires { record.get(); }) {
    PrefetchRecord<kLines>(record.get());
  } else {
    PrefetchRecord<kLines>(record);
  }
}

// For a quick walk that reads a field or two of each record and does little else: a visit takes a few
// nanoseconds, so the lines that hold the fields are asked for further ahead, and the others not at all.
inline constexpr size_t kRecordsAheadOfQuickWalk = 48;
template <auto... kFields, typename List>
[[gnu::always_inline]] inline void PrefetchFieldsAhead(const List& records, size_t place) {
  if (place + kRecordsAheadOfQuickWalk >= std::size(records)) return;
  const auto& record = *records[place + kRecordsAheadOfQuickWalk];
  (__builtin_prefetch(&(record.*kFields)), ...);
}

// Memory for many records of one type, made one after another and walked in that order: a compile makes
// thousands of variables and equations, and every pass of a solve walks them in the order made. Taken one
// heap block each, they lie among the strings and vectors made with them; here they lie side by side, so
// that a walk reads them as one stream. Their addresses never change.
//
// Freed records are reused; when none is left in use, the next record starts at the front again, so each
// compile lays its records out afresh. Under the address sanitizer each record is a heap block of its own,
// as the sanitizer needs to see a record used after it was freed.
template <typename Record>
class RecordPool {
 public:
  static void* Allocate(size_t size) {
    if (!kPooled || size != sizeof(Record)) return ::operator new(size);
    return Instance().Take();
  }

  static void Free(void* record, size_t size) {
    if (!kPooled || size != sizeof(Record)) return ::operator delete(record);
    Instance().Give(record);
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif
  // Whole cache lines, so that the fields at the front of every record share the same lines.
  static constexpr size_t kSlot = (sizeof(Record) + kCacheLine - 1) / kCacheLine * kCacheLine;
  // A chunk is one huge page where the system gives them: 12,000 records of a kind then need two or three
  // address translations instead of a thousand, which a walk over all of them would otherwise miss.
  static constexpr size_t kChunkBytes = 2 << 20;
  static constexpr size_t kSlotsPerChunk = kChunkBytes / kSlot;

  union Slot {
    Slot* NextFree;
    alignas(kCacheLine) std::byte Bytes[kSlot];
  };
  struct alignas(kChunkBytes) Chunk {
    Slot Slots[kSlotsPerChunk];
  };

  // Never destroyed: records that live in globals are freed after any static here would be.
  static RecordPool& Instance() {
    static RecordPool* const pool = new RecordPool;
    return *pool;
  }

  void* Take() {
    ++in_use_;
    if (Slot* slot = free_) {
      free_ = slot->NextFree;
      return slot;
    }
    if (next_ == kSlotsPerChunk) {
      if (started_ == chunks_.size()) {
        chunks_.push_back(std::make_unique_for_overwrite<Chunk>());
        madvise(chunks_.back().get(), sizeof(Chunk), MADV_HUGEPAGE);
      }
      ++started_;
      next_ = 0;
    }
    return &chunks_[started_ - 1]->Slots[next_++];
  }

  void Give(void* record) {
    Slot* slot = static_cast<Slot*>(record);
    slot->NextFree = free_;
    free_ = slot;
    if (--in_use_ > 0) return;
    // All free: start again at the front, in order.
    free_ = nullptr;
    started_ = 0;
    next_ = kSlotsPerChunk;
  }

  std::vector<std::unique_ptr<Chunk>> chunks_;
  size_t started_ = 0;            // chunks handed out from, the last one partly
  size_t next_ = kSlotsPerChunk;  // the next slot of the last chunk started
  Slot* free_ = nullptr;
  size_t in_use_ = 0;
};

}  // namespace zor
