#pragma once

#include <string>
#include <string_view>

namespace zor {

// The runs of a table that did not simply succeed.
class RunOutcomes {
 public:
  void AddError(int run) { Append(error_runs_, run); }
  void AddWarning(int run) { Append(warning_runs_, run); }
  void AddConstrained(int run) { Append(constrained_runs_, run); }

  // Tells the user of the gravest kind, in a box or among the warnings. See TableRunOptions::TablesChosen.
  void Report(std::string_view table_name, int tables_chosen) const;

 private:
  static void Append(std::string& runs, int run);

  std::string error_runs_;
  std::string warning_runs_;
  std::string constrained_runs_;
};

}  // namespace zor
