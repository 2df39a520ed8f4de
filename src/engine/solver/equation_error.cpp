#include "engine/solver/equation_error.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/source_text.h"

namespace zor {
namespace {

bool IsWarning() { return FailedWith(Msg::FinishedTextAtEquation); }

bool HasTextToShow() {
  return Failed() && !FailedWith(Msg::Cancelled) && (!IsWarning() || g_settings.Options.ShowWarnings);
}

std::optional<TextRange> RangeOf(const StatementRec* statement) {
  if (!statement || statement->FromInclude || statement->LineNumber <= 0) return {};
  return statement->Range();
}

std::string ErrorTextWithRun() {
  if (g_run.TableRunNumber == 0) return PendingErrorText();
  const std::string table = g_run.TableRunName.empty() ? "" : g_run.TableRunName + ", ";
  return fmt::format("{}Run {}: {}", table, g_run.TableRunNumber, PendingErrorText());
}

// As every box, it goes to the macro log with its kind while a macro runs, which is also how the macro
// knows that the error it ends with has been reported.
void Show(const std::string& text) {
  const bool informs = IsWarning() || FailedWith(Msg::EquationsConstrained);
  ShowMessageBox(text, informs ? MessageKind::Information : MessageKind::Error, !IsWarning());
}

}  // namespace

void ShowEquationError(std::optional<TextRange> range) {
  if (!HasTextToShow()) return;
  if (IsWarning() && g_error.ErrorLocation) range = RangeOf(g_error.ErrorLocation);
  const bool selects = range && !g_mode.LoadingLibrary && !g_mode.DistributableMode &&
                       !FailedWith(Msg::NotEnoughMemoryForProcess);
  if (selects) {
    TheHost().ShowWindow(ChildWindowTag::Equations);
    SelectAndScroll(*range);
  }
  Show(ErrorTextWithRun());
  // What the box covered comes up again, with the selection in view; an open Debug window over it.
  if (selects) TheHost().ShowWindow(ChildWindowTag::Equations);
  if (TheHost().IsWindowShown(ChildWindowTag::Debug)) TheHost().ShowWindow(ChildWindowTag::Debug);
}

void ShowEquationError(const StatementRec* statement) { ShowEquationError(RangeOf(statement)); }

void ShowDiagramInputError(std::string_view equation_text) {
  if (!HasTextToShow()) return;
  const std::string text = ErrorTextWithRun();
  Show(FailedWith(Msg::FinishedText) ? text : fmt::format("Diagram input error: {} {}", text, equation_text));
}

}  // namespace zor
