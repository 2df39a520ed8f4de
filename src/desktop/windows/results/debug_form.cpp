/*
 * Explains a failed, constrained or unit-checked problem in a single window that is reused for
 * four kinds of page. Open finds or makes the window, records the mode and fills the listing; the
 * mode later decides what a popup offers, which events rebuild the page and what closing it does.
 * Act turns a click into a dialog, a menu or a jump according to the subject of the line. Whatever
 * may free the window is put off until the current event is over. The engine reaches the window
 * through hooks set by AttachDebugWindow.
 */
#include "desktop/windows/results/debug_form.h"

#include <algorithm>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/results/residual_form.h"
#include "desktop/windows/varinfo/equation_units.h"
#include "desktop/windows/varinfo/var_info_dialog.h"
#include "engine/analysis/diagnosis/debug_pages.h"
#include "engine/analysis/diagnosis/equation_display.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/attachments.h"
#include "engine/solver/solver_hooks.h"
#include "engine/units/check/walk.h"

namespace zor {
namespace {

using Kind = LineSubject::Kind;

constexpr int kLineSpacingPercent = 115;
// Indexed by DebugMode, so the order must match the enumeration.
constexpr const char* kCaptions[] = {"Debug", "Constrained Variable Information", "Check Units",
                                     "Traceback Information"};

// Where the window opens until the person has placed it; after that, where it was last closed.
constexpr QRect kFirstPlacement(30, 60, 670, 450);
std::optional<QRect> g_debug_placement;

Listing MakePage(DebugMode mode, const ModuleRec& module) {
  switch (mode) {
    case DebugMode::Diagnosis:
      return ListDiagnosis(module);
    case DebugMode::Constrained:
      return ListConstrained();
    case DebugMode::CheckUnits:
      return ListUnitCheck();
    default:
      return ListTraceback();
  }
}

// Takes numbers instead of pointers because it runs later, when the module or variable may be
// gone; in that case it does nothing.
void EditLimits(int module_index, int number) {
  ModuleRec* module =
      module_index < std::ssize(g_problem.ModuleList) ? g_problem.ModuleList[module_index].get() : nullptr;
  const VariableRec* variable = module ? module->Variables.Find(number) : nullptr;
  if (!variable) return;
  // Opens the sheet at the nearer limit. For 9 between 0 and 10 the distances are 9 and 1, so the
  // upper one is chosen; a tie goes to the lower.
  const bool at_lower = variable->Value - variable->LowerLimit <= variable->UpperLimit - variable->Value;
  VarInfoRequest request = {.Module = module,
                            .Variable = variable->Name,
                            .Column = at_lower ? SheetColumn::Lower : SheetColumn::Upper};
  // The main program's copy of a module's variable takes its limits from the module.
  if (variable->Name.starts_with('@')) {
    // For "@2.X" atoi stops at the point and gives module 2, and the erasure leaves "X".
    request.Module = g_problem.ModuleList[std::atoi(variable->Name.c_str() + 1)].get();
    request.Variable.erase(0, request.Variable.find('.') + 1);
  }
  TVarInfoDlg(request).ShowModal();
}

// A dialog may change the equations and so free this window, which must not be in the middle of an event
// then.
void RunLater(std::function<void()> action) {
  // Tied to the workspace and not to this window, so the action still runs if the window has gone.
  // It must therefore capture values and never the window itself.
  QTimer::singleShot(0, &Workspace::Instance(), std::move(action));
}

void ShowInResiduals(const EquationLink& link) {
  if (ShowChild(TResidualForm::kTag)) FindChild<TResidualForm>()->FindEqn(link);
}

}  // namespace

TDebugForm::TDebugForm() : TListingForm(kTag, kCaptions[0], "debug", kLineSpacingPercent) {
  // The close event goes to the frame around this form, so it has to be caught there.
  Frame()->installEventFilter(this);
}

// The pages of a failed or constrained solve mark the variables and blocks they list: once the person closes
// such a page, the solution goes, and the next command compiles afresh. The Check Units page marks nothing.
bool TDebugForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Frame() && event->type() == QEvent::Close && mode_ != DebugMode::CheckUnits &&
      !g_run.IsBusy()) {
    // The reset comes first, so that windows told of the change do not go by the old solution.
    ResetSolution(ResetMode::DisposeRoutines);
    NotifyWindows(ProblemEvent::EquationsChanged);
  }
  return TListingForm::eventFilter(watched, event);
}

// The constructor is private, so this is the one way to get the window, and an open one is given
// the new page instead of a second being made.
void TDebugForm::Open(DebugMode mode, const ModuleRec& module) {
  auto* window = FindChild<TDebugForm>();
  if (!window) window = new TDebugForm;
  window->mode_ = mode;
  window->setWindowTitle(kCaptions[static_cast<int>(mode)]);
  window->View().SetListing(MakePage(mode, module));
  window->View().moveCursor(QTextCursor::Start);
  window->BringToFront();
}

QRect TDebugForm::DefaultPlacement(const QSize& workspace) const {
  if (g_debug_placement) return *g_debug_placement;
  // The first time near the top left, moved in as far as a small workspace needs.
  const QSize size = kFirstPlacement.size().boundedTo(workspace);
  // A workspace of 680 by 600 leaves the size at 670 by 450 and moves the left edge from 30 to 10.
  // One of 600 by 400 is filled from its corner.
  const QPoint corner(std::min(kFirstPlacement.left(), workspace.width() - size.width()),
                      std::min(kFirstPlacement.top(), workspace.height() - size.height()));
  return {corner, size};
}

void TDebugForm::hideEvent(QHideEvent*) {
  // Kept outside the object, since the next page may need a new window. The geometry of a floating
  // or maximized frame is no place within the workspace, so it is not recorded.
  if (!IsShown() && !IsFloating() && !Frame()->isMaximized()) g_debug_placement = Frame()->geometry();
}

// Diagnosis and traceback pages are not worked out again; their present listing is only set anew.
// MakePage reads its module for a diagnosis alone, so passing the main one here makes no
// difference.
void TDebugForm::Refresh() {
  const bool follows_edits = mode_ == DebugMode::CheckUnits || mode_ == DebugMode::Constrained;
  View().SetListing(follows_edits && !MainModule().Equations.empty() ? MakePage(mode_, MainModule())
                                                                     : View().Shown());
}

// Nothing else may follow Release, as the page is finished with then. A compilation matters only
// to the Check Units page, and no page is rebuilt during a run.
void TDebugForm::Notify(ProblemEvent event) {
  if (event == ProblemEvent::Replaced || event == ProblemEvent::CalculationStarting) return Release();
  const bool recompiled = event == ProblemEvent::Compiled && mode_ == DebugMode::CheckUnits;
  if ((event == ProblemEvent::SettingsChanged || recompiled) && !g_run.IsBusy()) Refresh();
}

void TDebugForm::Hover(const ListingLine* line, QPoint point_in_view) {
  const bool active = line && (line->Subject.Is != Kind::None || View().IsLinkAt(point_in_view));
  View().viewport()->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool TDebugForm::Act(Gesture gesture, const ListingLine& line, QPoint point) {
  if (gesture == Gesture::DoubleClick) return false;
  const bool has_link = std::any_of(line.Runs.begin(), line.Runs.end(),
                                    [](const ListingRun& run) { return run.Style.ResidualsLink; });
  // Enter has no position of its own, so it follows a link anywhere on the line; a click must hit
  // the link. The point is in screen coordinates and has to be mapped first.
  if (has_link && (gesture == Gesture::Enter || View().IsLinkAt(View().viewport()->mapFromGlobal(point)))) {
    return ShowChild(TResidualForm::kTag);
  }
  const LineSubject subject = line.Subject;
  if (subject.Is == Kind::Variable) RunLater([subject] { EditLimits(subject.Module, subject.Variable); });
  // Limits can be edited while the equations are hidden, so that case comes before this test. The
  // popup and the jump lead to the equations and come after it.
  if (EquationsHidden()) return false;
  if (subject.Is == Kind::Equation) ShowPopup(subject.Equation, point);
  if (subject.Is == Kind::Text) {
    JumptoEqns(subject.Name.empty() ? WholeLinesAt(subject.Place)
                                    : LocateVariable(subject.Place, subject.Name));
  }
  return subject.Is != Kind::None;
}

void TDebugForm::ShowPopup(const EquationLink& link, QPoint point) {
  const EquationRec* equation = link.Find();
  if (!equation) return;
  // The menu returns at once and its actions run later. They hold the link or a copied range, not
  // the equation's address, and as a child of this window the menu cannot outlive the `this` that
  // one of them captures.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction("Jump to Equations Window", [range = equation->Range()] { JumptoEqns(range); });
  menu->addAction("Set Variable Units", [link] { RunLater([link] { EditUnitsOfEquation(link); }); });
  if (mode_ == DebugMode::CheckUnits) {
    menu->addAction("Disable Unit Checking", [this, link] { DisableUnitChecking(link); });
    menu->addSeparator();
    menu->addAction("Help", [] { ShowHelpTopic(kCheckUnitsHelpTopic); });
  } else {
    menu->addAction("Jump to Residuals Window", [link] { ShowInResiduals(link); });
    menu->addSeparator();
    menu->addAction("Cancel");
  }
  menu->popup(point);
}

void TDebugForm::DisableUnitChecking(const EquationLink& link) {
  if (EquationRec* equation = link.Find()) EnableUnitChecking(*equation, false);
  // The change comes back to this window through Notify, which rebuilds the page.
  NotifyWindows(ProblemEvent::SettingsChanged);
}

void AttachDebugWindow() {
  g_debug_placement.reset();
  g_attachments.ShowDiagnosis = [](const ModuleRec& module) {
    TDebugForm::Open(DebugMode::Diagnosis, module);
  };
  g_solver_hooks.ShowConstrainedEquations = [](ModuleRec& module) {
    TDebugForm::Open(DebugMode::Constrained, module);
  };
}

}  // namespace zor
