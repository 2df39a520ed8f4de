#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/statement.h"

// Conditions worth reporting that do not stop a calculation. They are shown after it.

namespace zor {

inline constexpr int kMaxWarnings = 125;
inline constexpr std::string_view kWarningsDroppedNotice = "Additional warnings are not displayed...";
inline constexpr std::string_view kOldWarningsNotice =
    "Warnings shown in gray did not occur in the final iteration.  Updating guess values may eliminate these "
    "warnings.";

struct WarningLine {
  std::string Text;
  const StatementRec* Source = nullptr;  // the equation that raised it, if one did and it still exists
  int TableRun = 0;

  // Its equation has since been evaluated without a warning.
  bool IsOld() const { return Source && Source->WarningStamp < Source->EvaluationCount; }
};

struct WarningState {
  std::vector<WarningLine> Lines;
  StatementRec* WarningSource = nullptr;  // the equation being evaluated
  bool WarningsIssued = false;            // since the list was last set up
  bool AlwaysShowWarnings = true;
  bool ScrollToWarningLine = true;
};
inline WarningState g_warnings;

// An equation has one line for each table run: a new warning replaces its earlier one. A warning that no
// equation raised replaces only an earlier one of the same text.
void AddWarning(std::string_view text);

// One about a calculation as a whole, which replaces none and is added even to a full list.
void AddClosingWarning(std::string_view text);

// In a batch run or a macro: writes the list to the log and empties it, when the command that raised its
// warnings has ended.
void LogWarnings();

// Empties the list, at the start of a calculation.
void SetupForWarnings();

}  // namespace zor
