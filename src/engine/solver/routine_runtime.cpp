/*
 * Keeps what the evaluator remembers of each routine between calls: a small ring of past results
 * and a record made at the first call. A restored result puts every local back as that call left
 * it, so the routine need not run again.
 */
#include "engine/solver/routine_runtime.h"

#include <algorithm>

#include "engine/equations/problem.h"

namespace zor {

bool ResultCache::Restore(std::span<const Real> key, std::vector<LocalVariableRec>& locals) {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return std::equal(key.begin(), key.end(), entry.Key.begin(), entry.Key.end());
  });
  if (found == entries_.end()) return false;
  // The locals still hold this entry's values, so copying is skipped; this relies on ReleaseLocals
  // being called before anything else overwrites them.
  if (in_locals_ == &*found) return true;

  in_locals_ = &*found;
  // Later calls may have added array elements.
  for (size_t slot = 0; slot < locals.size(); ++slot) {
    locals[slot].Value = slot < found->Values.size() ? found->Values[slot] : kNotDefined;
  }
  return true;
}

void ResultCache::Store(std::vector<Real> key, const std::vector<LocalVariableRec>& locals) {
  // With ten entries, the eleventh store overwrites the first.
  Entry& entry = entries_[next_++ % entries_.size()];
  entry.Key = std::move(key);
  entry.Values.clear();
  for (const LocalVariableRec& local : locals) entry.Values.push_back(local.Value);
  in_locals_ = &entry;
}

RoutineRuntime& RuntimeOf(int routine) {
  RoutineRec& record = g_problem.Routines[routine];
  if (!record.Runtime) {
    record.Runtime = std::make_shared<RoutineRuntime>();
    record.Runtime->Reach = ReachOfRoutine(routine);
    for (size_t place = 0; place < record.Statements.size(); ++place) {
      // Label 0 means none, and emplace keeps the first place of a repeated label.
      if (const int label = record.Statements[place]->Label) record.Runtime->Labels.emplace(label, place);
    }
  }
  return *record.Runtime;
}

}  // namespace zor
