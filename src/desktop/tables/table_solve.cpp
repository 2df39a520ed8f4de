#include "desktop/tables/table_solve.h"

#include <fmt/format.h>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

#include "desktop/toolkit/help_dialog.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/table_run.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/platform/scoped_value.h"
#include "engine/tables/edits.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

using Tag = ChildWindowTag;

class TShowWarningDlg : public TDlgForm {
 public:
  TShowWarningDlg()
      : TDlgForm("Warnings Occurred", QDialogButtonBox::Yes | QDialogButtonBox::No),
        never_again_(new QCheckBox("&Do not show this dialog window again during this session")) {
    Body()->addWidget(new QLabel(
        "One or more warnings were generated during the calculations.  The list of warnings can be \n"
        "reviewed by selecting the Warnings menu item from the Windows menu.  \n\n"
        "Would you like to see the list of warnings now?"));
    Body()->addWidget(never_again_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }

  bool NeverAgain() const { return never_again_->isChecked(); }

 private:
  QCheckBox* never_again_;
};

void OfferWarnings() {
  if (!g_warnings.WarningsIssued || !g_warnings.AlwaysShowWarnings) return;
  PlaySignal(Signal::WarningSound);
  TShowWarningDlg notice;
  const bool wanted = notice.ShowModal();
  g_warnings.AlwaysShowWarnings = !notice.NeverAgain();
  if (wanted) ShowWarningsWindow();
}

}  // namespace

bool CalculateTables(const std::function<bool()>& solve) {
  if (TGForm* debug = FindChild(Tag::Debug)) debug->Release();
  const bool lookup_shown = TheHost().IsWindowShown(Tag::Lookup);
  for (const Tag tag : {Tag::Solution, Tag::Residuals, Tag::FormattedEquations, Tag::Lookup}) HideChild(tag);
  DisposeUndo(TableKind::Parametric);
  ClearError();
  SetupForWarnings();
  g_run.StopRequested = false;
  NotifyWindows(ProblemEvent::CalculationStarting);

  const bool solved = solve();
  // The calculated columns show the units that the check gives, also those of a run that failed.
  solved ? CheckUnitsAfterCalculation() : CheckUnitsAfterCompile();

  NotifyWindows(ProblemEvent::CalculationEnded);
  if (lookup_shown && HasWindow(Tag::Lookup)) FindChild(Tag::Lookup)->Show();
  if (!solved) return false;
  if (HasWindow(Tag::Integral)) FindChild(Tag::Integral)->Show();
  // An animation keeps its diagram in front: the table is what it runs, the diagram what it shows.
  if (!g_run.Animating) ShowChild(Tag::Parametric);
  OfferWarnings();
  return true;
}

void SolveRunRange(int first, int last) {
  TableRec* table = CurrentTable(TableKind::Parametric);
  if (!table || g_run.IsBusy()) return;
  const ScopedValue first_run(table->FirstRun, first);
  const ScopedValue last_run(table->LastRun, last);
  // Recorded as the Solve Table dialog records it, so that a macro made from this window replays the solve.
  MacroMemoAdd(fmt::format("SolveTable '{}' Rows={}..{}", table->TableName, first, last));
  CalculateTables([] { return DoSolveTable(); });
}

}  // namespace zor
