/*
 * Keeps the residual listing in step with the problem and acts on the equation behind a line. An
 * empty listing means that one has yet to be made: Clear leaves it so when a calculation starts,
 * and FormActivate fills it when the window is shown or the calculation ends. Lines refer to
 * equations by link, which is looked up again at each use and may lead to none. The unit commands
 * change the equation first and then rewrite just its cell in the shown listing.
 */
#include "desktop/windows/results/residual_form.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>

#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "desktop/windows/varinfo/equation_units.h"
#include "engine/analysis/diagnosis/equation_display.h"
#include "engine/analysis/diagnosis/residuals.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

constexpr int kLineSpacingPercent = 150;
constexpr int kResidualsHelpTopic = 5;
// In average character widths: the first and the last column are 480/72 wide, the five between them 384/72.
constexpr qreal kWideColumn = 480.0 / 72;
constexpr qreal kColumn = 384.0 / 72;

std::vector<qreal> ColumnStops() {
  std::vector<qreal> stops{kWideColumn};
  // The stops come to about 6.7, 12, 17.3, 22.7, 28, 33.3 and, with the last column, 40 characters
  // from the left.
  for (int column = 1; column <= 5; ++column) stops.push_back(stops.back() + kColumn);
  stops.push_back(stops.back() + kWideColumn);
  return stops;
}

// The link's module must exist, so callers look the equation up first.
UnitScope ScopeOf(const EquationLink& link) { return {g_problem.ModuleList[link.Module].get()}; }

}  // namespace

TResidualForm::TResidualForm()
    : TListingForm(kTag, "Residuals", "residuals", kLineSpacingPercent), status_bar_(new QLabel(" ")) {
  SetHelpTopic(*this, kResidualsHelpTopic);
  View().setLineWrapMode(QTextEdit::NoWrap);
  View().SetTabStops(ColumnStops());
  connect(&View(), &QTextEdit::cursorPositionChanged, this, [this] { ShowValuesOf(View().CurrentLine()); });

  status_bar_->setTextFormat(Qt::PlainText);
  // Without this a long row of values would force the window wider.
  status_bar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  status_bar_->setMargin(3);
  status_bar_->setAutoFillBackground(true);
  status_bar_->setBackgroundRole(QPalette::ToolTipBase);
  status_bar_->setForegroundRole(QPalette::ToolTipText);
  layout()->addWidget(status_bar_);

  auto* units = new QAction("Hide Units", this);
  connect(units, &QAction::triggered, this, [this, units] {
    show_units_ = !show_units_;
    // The caption names what the next click will do, so it is the opposite of the current state.
    units->setText(show_units_ ? "Hide Units" : "Show Units");
    ShowValuesOf(View().CurrentLine());
  });
  status_bar_->addAction(units);
  status_bar_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QRect TResidualForm::DefaultPlacement(const QSize& workspace) const {
  // The lower right corner: a workspace of 1000 by 600 gives 780 by 420 at (220, 180), and one
  // that is too small is filled in the direction that falls short.
  const QSize size = QSize(780, 420).boundedTo(workspace);
  return {QPoint(workspace.width() - size.width(), workspace.height() - size.height()), size};
}

void TResidualForm::SetupDisplay() { View().SetListing(ListResiduals()); }

bool TResidualForm::CanPrint() const {
  return g_problem.ResidualsAvailable && !MainModule().Equations.empty();
}

Listing TResidualForm::Printout() const { return ListResiduals(ListingTarget::Printer); }

void TResidualForm::Clear() {
  if (!View().Shown().Lines.empty()) View().SetListing({});
  ShowValuesOf(nullptr);
}

void TResidualForm::FormActivate() {
  if (View().Shown().Lines.empty()) SetupDisplay();
}

void TResidualForm::showEvent(QShowEvent*) { FormActivate(); }

void TResidualForm::hideEvent(QHideEvent*) {
  // A hide during which IsShown() still holds keeps the listing; otherwise the next show makes a
  // new one.
  if (!IsShown()) Clear();
}

void TResidualForm::Notify(ProblemEvent event) {
  switch (event) {
    case ProblemEvent::CalculationStarting:
      return Clear();
    case ProblemEvent::Compiled:
      // Residuals that are still available leave the window and its listing as they are.
      if (g_problem.ResidualsAvailable) return;
      Hide();
      return Clear();
    case ProblemEvent::CalculationEnded:
      if (IsShown()) FormActivate();
      return;
    case ProblemEvent::Replaced:
    case ProblemEvent::SettingsChanged:
      if (g_run.IsBusy()) return;
      // The shown listing is out of date though not empty, so FormActivate would do nothing here.
      return IsShown() ? SetupDisplay() : Clear();
    default:
      return;
  }
}

const ListingLine* TResidualForm::LineOf(const EquationLink& link) const {
  for (const ListingLine& line : View().Shown().Lines) {
    if (line.Subject.Equation == link) return &line;
  }
  return nullptr;
}

void TResidualForm::FindEqn(const EquationLink& equation) {
  if (const ListingLine* line = LineOf(equation))
    View().SelectLine(static_cast<int>(line - View().Shown().Lines.data()));
}

void TResidualForm::Hover(const ListingLine* line, QPoint) { ShowValuesOf(line); }

void TResidualForm::ShowValuesOf(const ListingLine* line) {
  const EquationRec* equation = line && !EquationsHidden() ? line->Subject.Equation.Find() : nullptr;
  status_bar_->setText(
      equation ? ToQString(DescribeValues(*equation, *ScopeOf(line->Subject.Equation).Module, show_units_))
               : " ");
}

bool TResidualForm::Act(Gesture gesture, const ListingLine& line, QPoint point) {
  if (gesture == Gesture::Click || EquationsHidden()) return false;
  if (gesture == Gesture::Menu) {
    ShowPopup(line, point);
    return true;
  }
  const EquationRec* equation = line.Subject.Equation.Find();
  if (equation) JumptoEqns(equation->Range());
  // Without an equation the double-click or Enter goes on to the text view.
  return equation != nullptr;
}

void TResidualForm::ShowPopup(const ListingLine& line, QPoint point) {
  const EquationLink link = line.Subject.Equation;
  const EquationRec* equation = link.Find();
  // The menu stays open after this method returns, so its actions hold copies of the range and the
  // link, not the line, which a new listing would destroy.
  const TextRange range = equation ? equation->Range() : TextRange();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction("Jump to  Equation Window", [range] { JumptoEqns(range); })->setEnabled(equation);
  menu->addAction("Check Units", [this, link] { CheckUnits(link); })
      ->setEnabled(equation && equation->UnitCheckState != 0);
  menu->addAction(equation && !equation->CheckUnits ? "Enable Unit Checking" : "Disable Unit Checking",
                  [this, link] { ToggleUnitChecking(link); })
      ->setEnabled(equation);
  menu->addSeparator();
  menu->addAction("Copy", [this] { View().copy(); })->setEnabled(StateOf(EditOperation::Copy).Enabled);
  menu->addAction("Cancel");
  menu->popup(point);
}

void TResidualForm::CheckUnits(EquationLink link) {
  EquationRec* equation = link.Find();
  if (!equation) return;
  // Asking for a check also turns checking back on for an equation where it was switched off.
  EnableUnitChecking(*equation, true);
  const bool consistent = CheckEquationUnits(*equation, ScopeOf(link));
  // The number has to be kept before the next statement empties g_error while taking its message.
  equation->UnitCheckState = static_cast<int>(g_error.ErrorNumber);
  const std::string problem = FixAtSigns(std::exchange(g_error, {}).ErrorText);
  // Done before the message box, so that a changed cell can already be seen behind it.
  UpdateUnitsColumn(link);
  if (consistent) {
    ShowMessageBox(MessageText(Msg::NoUnitProblems), MessageKind::Information);
  } else if (ShowMessageBox(problem + "  Show Variable Information?", MessageKind::InformationYesNo) ==
             Answer::Yes) {
    EditUnitsOfEquation(link);
  }
}

void TResidualForm::ToggleUnitChecking(EquationLink link) {
  EquationRec* equation = link.Find();
  if (!equation) return;
  // Switched back on, it shows the status found before; Check Units looks again.
  EnableUnitChecking(*equation, !equation->CheckUnits);
  UpdateUnitsColumn(link);
}

void TResidualForm::UpdateUnitsColumn(const EquationLink& link) {
  const ListingLine* line = LineOf(link);
  // The cell is rewritten only under this setting. The dereference below relies on callers having
  // found the equation.
  if (line && g_settings.Options.CheckUnitsAutomatically) {
    View().ReplaceCell(*line, kResidualsUnitsColumn, UnitsColumnText(*link.Find()));
  }
}

}  // namespace zor
