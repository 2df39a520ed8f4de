#include "engine/solver/blocking.h"

#include <cstdlib>
#include <new>

#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/solver/limits.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

// The allocation that this many allocations from now would be fails, once; below 0, none does. Every form
// of new and delete that is not aligned is replaced, so that they all meet the same malloc and free.
namespace {
int g_allocations_before_failure = -1;

void* Allocate(std::size_t size) {
  if (g_allocations_before_failure == 0) {
    g_allocations_before_failure = -1;
    return nullptr;
  }
  if (g_allocations_before_failure > 0) --g_allocations_before_failure;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* memory = Allocate(size)) return memory;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }

namespace zor {
namespace {

using testing::HasSubstr;

using BlockingTest = EngineTest;

// u and v need p, which p and q share with two equations of their own.
constexpr const char* kTwoBlocks = "u+v=p; u-v=1; p*q=8; p-q=2";

// Known variables, such as the inputs of a table run, keep the lowest of the blocks of the equations that use
// them, as those were numbered before.
TEST_F(BlockingTest, AKnownVariableKeepsTheLowestBlockOfItsEquations) {
  ASSERT_TRUE(Solve(kTwoBlocks));
  ModuleRec& main = MainModule();
  const int p = FindVariable(main, "p");
  ASSERT_EQ(main.Variables[p].BlockIndex, 1);
  ASSERT_EQ(main.Equations[0]->Block, 2);

  SetUnknowns(main,
              std::vector<int>{FindVariable(main, "u"), FindVariable(main, "v"), FindVariable(main, "q")});
  main.Variables[p].State = kStateSetByTable;
  ASSERT_TRUE(BlockEquations(main));
  EXPECT_EQ(main.Variables[p].BlockIndex, 1);
  EXPECT_GT(VariableOf("u").BlockIndex, 0);
}

TEST_F(BlockingTest, AnAllocationThatFailsStopsTheBlockingWithItsMessage) {
  ASSERT_TRUE(Solve(kTwoBlocks));
  int allowed = 0;
  for (;; ++allowed) {
    ClearError();
    g_allocations_before_failure = allowed;
    const bool blocked = BlockEquations(MainModule());
    g_allocations_before_failure = -1;
    if (blocked) break;
    EXPECT_EQ(g_error.ErrorNumber, Msg::NotEnoughMemoryForProcess) << allowed;
    EXPECT_FALSE(MainModule().Structure) << allowed;
    EXPECT_EQ(MainModule().BlockCount, 0);
    ASSERT_LT(allowed, 10'000);
  }
  EXPECT_GT(allowed, 0);
  EXPECT_EQ(MainModule().BlockCount, 2);
  EXPECT_TRUE(Solve(kTwoBlocks));
}

// The value starts from the guess as given; the guess is moved inside the limits, with a warning.
TEST_F(BlockingTest, AGuessOutsideItsLimitsIsTheValueAndThenMovesInside) {
  const struct {
    Real Guess;
    Real Lower;
    Real Upper;
    Real Moved;
    bool Warns;
  } kCases[] = {
      {10, 0, 1, 1, true},
      {-3, 0, 1, 0, true},
      {0.5L, 0, 1, 0.5L, false},
  };
  for (const auto& test : kCases) {
    Restart();
    SetupForWarnings();
    ModuleRec& main = MainModule();
    const int number = NewVariable(main, "x");
    VariableRec& x = main.Variables[number];
    x.Guess = test.Guess;
    x.LowerLimit = test.Lower;
    x.UpperLimit = test.Upper;
    ASSERT_TRUE(CheckGuessLimits(main, number, /*use_guess=*/true));
    EXPECT_EQ(x.Value, test.Guess);
    EXPECT_EQ(x.Guess, test.Moved);
    ASSERT_EQ(g_warnings.Lines.size(), test.Warns ? 1U : 0U);
    if (test.Warns) {
      EXPECT_THAT(g_warnings.Lines[0].Text, HasSubstr("is not within the specified lower"));
    }
  }
}

}  // namespace
}  // namespace zor
