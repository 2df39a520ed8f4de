#include "engine/platform/record_pool.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/engine_test.h"

namespace zor {
namespace {

struct Probe {
  long double Value = 0;
  int Tag = 0;

  static void* operator new(size_t size) { return RecordPool<Probe>::Allocate(size); }
  static void operator delete(void* record, size_t size) { RecordPool<Probe>::Free(record, size); }
};

// A record that is larger than its class, as a derived one is, gets a heap block of its own.
struct LargerProbe : Probe {
  char More[100] = {};
};

std::vector<std::unique_ptr<Probe>> MakeProbes(int count) {
  std::vector<std::unique_ptr<Probe>> probes;
  for (int tag = 0; tag < count; ++tag) probes.push_back(std::make_unique<Probe>(Probe{tag * 0.5L, tag}));
  return probes;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

TEST(RecordPoolTest, KeepsEveryRecordWhereItWasMadeWhileMoreAreMade) {
  std::vector<std::unique_ptr<Probe>> probes = MakeProbes(1000);
  std::vector<const Probe*> addresses;
  for (const auto& probe : probes) addresses.push_back(probe.get());
  std::vector<std::unique_ptr<Probe>> more = MakeProbes(3000);
  for (int tag = 0; tag < 1000; ++tag) {
    EXPECT_EQ(probes[tag].get(), addresses[tag]);
    EXPECT_EQ(probes[tag]->Tag, tag);
    EXPECT_EQ(probes[tag]->Value, tag * 0.5L);
  }
  EXPECT_EQ(more[2999]->Tag, 2999);
  const auto larger = std::make_unique<LargerProbe>();
  larger->More[99] = 1;
  EXPECT_EQ(larger->More[99], 1);
}

TEST(RecordPoolTest, LaysRecordsSideBySideInTheOrderMadeAndStartsAgainWhenAllAreFree) {
  if (!kPooled) GTEST_SKIP() << "each record is a heap block of its own under the address sanitizer";
  std::vector<std::unique_ptr<Probe>> probes = MakeProbes(600);
  const auto* first = reinterpret_cast<const char*>(probes[0].get());
  // Within a chunk of slots, each record follows the one before, on a line of its own.
  for (int tag = 1; tag < 200; ++tag)
    EXPECT_EQ(reinterpret_cast<const char*>(probes[tag].get()) - first, tag * 64);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0U);

  // A record freed while others live is the next one made.
  Probe* const freed = probes[10].get();
  probes[10].reset();
  probes[10] = std::make_unique<Probe>();
  EXPECT_EQ(probes[10].get(), freed);

  probes.clear();
  EXPECT_EQ(MakeProbes(1).front().get(), reinterpret_cast<const Probe*>(first));
}

}  // namespace
}  // namespace zor
