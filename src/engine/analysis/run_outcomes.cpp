/*
 * Gathers run numbers in one list for each kind of trouble, and turns at most one list into a
 * message at the end. Errors come before warnings, and warnings before constrained results. Report
 * builds its message in an error state of its own, set apart from the error that may have ended
 * the solve.
 */
#include "engine/analysis/run_outcomes.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/equation_error.h"
#include "engine/solver/traceback.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// The list is cut there, wherever that falls.
constexpr size_t kLongestRunList = 255;

void Tell(bool at_once, std::optional<TextRange> location = {}) {
  if (!at_once) return AddClosingWarning(PendingErrorText());
  ClearTraceback();
  ShowEquationError(location);
}

}  // namespace

void RunOutcomes::Append(std::string& runs, int run) {
  // Runs 9, 10 and 11 give "9 10 11 ", with a blank after the last.
  runs += std::to_string(run) + ' ';
  runs.resize(std::min(runs.size(), kLongestRunList));
}

void RunOutcomes::AddConstrained(int run, const StatementRec* equation) {
  Append(constrained_runs_, run);
  // The last equation with a line in the main text wins; one without leaves the earlier range in
  // place.
  if (equation && !equation->FromInclude && equation->LineNumber > 0)
    constrained_equation_ = equation->Range();
}

void RunOutcomes::Report(std::string_view table_name, int tables_chosen) const {
  // Must be read before g_error is replaced below, which hides the pending error from Failed().
  const bool interrupted = Failed();
  const bool from_dialog = tables_chosen > 0;
  const bool at_once = from_dialog && (g_tables.StopIfErrorOccurs || tables_chosen == 1) && !interrupted;
  const ScopedValue outcome(g_error, ErrorState{});
  const ScopedValue no_run(g_run.TableRunNumber, 0);

  if (!error_runs_.empty()) {
    Fail(Msg::OccurredInRuns, error_runs_, "One or more errors", table_name);
    Tell(at_once);
  } else if (!warning_runs_.empty() && g_settings.Options.ShowWarnings) {
    Fail(Msg::OccurredInRuns, warning_runs_, "One or more warnings", table_name);
    Tell(at_once);
  } else if (!constrained_runs_.empty() && !interrupted) {
    Fail(Msg::ConstrainedRuns, constrained_runs_, table_name);
    Tell(!from_dialog || g_tables.StopIfErrorOccurs, constrained_equation_);
  }
}

}  // namespace zor
