#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/real.h"

namespace zor {

// Collects what $INTEGRALTABLE records in each run of a table, to become the tabs of the Integral table.
class RunIntegralTabs {
 public:
  // Carries out the directive of the equations that have just been compiled.
  void SetUpTable();
  void BeginRun() const;
  // A run that failed before it began to integrate gets no tab.
  void TakeSnapshot(int run);
  void Clear() { snapshots_.clear(); }
  // Makes the tabs, as long as the longest of them, and shows the last.
  void Finish() const;

 private:
  struct Snapshot {
    int Run = 0;
    int Rows = 0;
    std::map<int, std::vector<Real>> ValuesByVariable;
  };

  std::vector<Snapshot> snapshots_;
  std::string fruitless_directive_;  // the user has been told why it gives no table
};

}  // namespace zor
