#include "engine/platform/heap.h"

#include <sys/resource.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "tests/support/engine_test.h"

namespace zor {
namespace {

long MinorFaultsSoFar() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

constexpr size_t kPage = 4096;
constexpr size_t kPiece = 1 << 20;
constexpr size_t kPieces = 8;

// What a large solve does with memory: takes some megabytes in pieces, writes them all, and frees them.
// Gives the pages written.
size_t TakeWriteAndFree() {
  std::vector<std::unique_ptr<char[]>> pieces;
  for (size_t piece = 0; piece < kPieces; ++piece)
    pieces.push_back(std::make_unique_for_overwrite<char[]>(kPiece));
  for (const auto& piece : pieces) {
    for (size_t at = 0; at < kPiece; at += kPage) piece[at] = 1;
  }
  size_t written = 0;
  for (const auto& piece : pieces) {
    for (size_t at = 0; at < kPiece; at += kPage) written += static_cast<size_t>(piece[at]);
  }
  return written;
}

TEST(HeapTest, WhatOneSolveFreesTheNextTakesWithoutFaultingItInAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own memory";
#endif
  KeepFreedMemoryForReuse();
  TakeWriteAndFree();
  TakeWriteAndFree();
  const long before = MinorFaultsSoFar();
  ASSERT_EQ(TakeWriteAndFree(), kPieces * kPiece / kPage);
  // Each page taken afresh would be a fault: kPieces * kPiece / kPage of them.
  EXPECT_LT(MinorFaultsSoFar() - before, 16);
}

}  // namespace
}  // namespace zor
