#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/statement.h"

namespace zor {

// The runs of a table that did not simply succeed.
class RunOutcomes {
 public:
  void AddError(int run) { Append(error_runs_, run); }
  void AddWarning(int run) { Append(warning_runs_, run); }
  void AddConstrained(int run, const StatementRec* equation);

  // Tells the user of the gravest kind, in a box or among the warnings. See TableRunOptions::TablesChosen.
  void Report(std::string_view table_name, int tables_chosen) const;

 private:
  static void Append(std::string& runs, int run);

  std::string error_runs_;
  std::string warning_runs_;
  std::string constrained_runs_;
  std::optional<TextRange> constrained_equation_;
};

}  // namespace zor
