#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace zor {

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
  static constexpr size_t kLine = 64;
  static constexpr size_t kSlot = (sizeof(Record) + kLine - 1) / kLine * kLine;
  // A chunk is one huge page where the system gives them: 12,000 records of a kind then need two or three
  // address translations instead of a thousand, which a walk over all of them would otherwise miss.
  static constexpr size_t kChunkBytes = 2 << 20;
  static constexpr size_t kSlotsPerChunk = kChunkBytes / kSlot;

  union Slot {
    Slot* NextFree;
    alignas(kLine) std::byte Bytes[kSlot];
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
