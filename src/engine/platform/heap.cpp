#include "engine/platform/heap.h"

#include <malloc.h>

namespace zor {

void KeepFreedMemoryForReuse() {
  // The largest solve takes less than this in all; a free block at the top of the heap that is smaller stays.
  constexpr int kKeptBytes = 32 << 20;
  // A block this large is mapped by itself and given back when freed, as no solve needs one so large twice.
  // Without a fixed value the C library would raise its own limit as blocks are freed, and with a trim
  // limit set it would keep the smallest: every vector of a large solve would then be mapped afresh.
  constexpr int kMappedBytes = 16 << 20;
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
  mallopt(M_MMAP_THRESHOLD, kMappedBytes);
}

}  // namespace zor
