#include "engine/solver/random.h"

#include <cmath>
#include <random>
#include <unordered_map>
#include <utility>

#include "engine/core/run_state.h"

namespace zor {
namespace {

std::mt19937_64 g_generator{std::random_device()()};
std::mt19937_64 g_restart_generator;
// Seeding takes longer than many a solve, so it waits for the first restart that needs a number.
bool g_restart_generator_seeded = true;
std::unordered_map<std::string, Real> g_random_values;

// Spelt out, because the standard distributions differ between libraries and a seed should not.
Real Uniform(std::mt19937_64& generator) { return std::ldexp(static_cast<Real>(generator() >> 11U), -53); }

}  // namespace

Real NextRandom() { return Uniform(g_generator); }

void SeedRandom(int seed) { g_generator.seed(static_cast<unsigned>(seed)); }

Real RandomValueForKey(const std::string& key) {
  const auto [entry, is_new] = g_random_values.try_emplace(key + '#' + std::to_string(g_run.TableRunNumber));
  if (is_new) entry->second = NextRandom();
  return entry->second;
}

void ClearRandomValues() {
  g_random_values.clear();
  g_restart_generator_seeded = false;
}

Real NextRestartRandom() {
  if (!std::exchange(g_restart_generator_seeded, true)) g_restart_generator.seed();
  return Uniform(g_restart_generator);
}

}  // namespace zor
