#pragma once

#include <array>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/equations/routine.h"
#include "engine/solver/call_reach.h"

namespace zor {

// The locals as the last few calls left them. The solver evaluates an equation with the same arguments over
// and over, and every output of a procedure is an equation of its own.
class ResultCache {
 public:
  // A key is everything that the results depend on, as it stood when the call began.
  bool Restore(std::span<const Real> key, std::vector<LocalVariableRec>& locals);
  void Store(std::vector<Real> key, const std::vector<LocalVariableRec>& locals);

  // The locals are about to be overwritten by a call that may not be stored.
  void ReleaseLocals() { in_locals_ = nullptr; }

 private:
  struct Entry {
    std::vector<Real> Key;
    std::vector<Real> Values;
  };

  std::array<Entry, 10> entries_;
  size_t next_ = 0;
  const Entry* in_locals_ = nullptr;
};

// What the evaluator keeps about a routine from its first call until the text is read again.
struct RoutineRuntime {
  CallReach Reach;
  std::unordered_map<int, size_t> Labels;  // places in Statements
  ResultCache Results;
  bool HasChangedLookupCells = false;
  std::unordered_set<std::string> PrintFiles;  // those begun
};

RoutineRuntime& RuntimeOf(int routine);

}  // namespace zor
