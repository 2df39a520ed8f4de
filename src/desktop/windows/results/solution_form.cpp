/*
 * Shows the solution on tabs and rebuilds the page only when it is needed. Invalidate marks the
 * page stale and queues a Refresh, so that several changes in a row cost one rebuild. The queued
 * call does nothing for a hidden window, whereas View and PrintTab refresh at once; during a
 * calculation Refresh leaves the page stale. The entries of tabs_ match those of the tab bar, so
 * the bar's index also picks the entry, and UpdateTabs keeps the two together. Picture and print
 * lay out pages of their own, apart from the one in the view.
 */
#include "desktop/windows/results/solution_form.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTabBar>
#include <map>

#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "desktop/windows/results/format_dialog.h"
#include "desktop/windows/results/solution_view.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/results/solution_text.h"
#include "engine/results/variable_format.h"

namespace zor {
namespace {

constexpr QPoint kPictureMargin(8, 5);
constexpr int kSolutionHelpTopic = 3;
constexpr int kMaxKeyFormatCaption = 37;

QString WindowCaption() {
  if (g_problem.IterationValuesAvailable && !g_problem.SolutionValid)
    return Caption(Msg::LastIterationValues);
  return g_settings.Options.ComplexMode ? "Solution (Complex Mode)" : "Solution";
}

QString KeyFormatCaption(const std::string& name) {
  // The word Format and its space take 7 of the 37 characters, so a name is cut after 30.
  return ("Format " + ToQString(name)).left(kMaxKeyFormatCaption);
}

}  // namespace

TSolutionForm::TSolutionForm()
    : TGForm(kTag, "Solution", "solution"), tab_bar_(new QTabBar), view_(new SolutionView) {
  tab_bar_->setDocumentMode(true);
  tab_bar_->setExpanding(false);
  tab_bar_->setFocusPolicy(Qt::NoFocus);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins({});
  column->setSpacing(0);
  column->addWidget(tab_bar_);
  column->addWidget(view_, 1);
  setFocusProxy(view_);
  SetHelpTopic(*this, kSolutionHelpTopic);

  view_->OnFormat = [this](VariableRef variable) { Format(variable); };
  view_->OnMove = [this](VariableRef variable, VariableRef onto) { MoveKey(variable, onto); };
  connect(tab_bar_, &QTabBar::currentChanged, this, [this] {
    view_->Unselect();
    view_->ResetDisplay();
    Invalidate();
  });
  UpdateTabs();
}

void TSolutionForm::Invalidate() {
  stale_ = true;
  // The tabs are renewed at once, so that their captions and the current index are right even in a
  // hidden window.
  if (!g_run.IsBusy()) UpdateTabs();
  // One command invalidates several times. A queued call still comes before the next paint.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (isVisible()) Refresh();
      },
      Qt::QueuedConnection);
}

SolutionView& TSolutionForm::View() {
  Refresh();
  return *view_;
}

void TSolutionForm::UpdateTabs() {
  setWindowTitle(WindowCaption());
  tab_bar_->setVisible(g_settings.Options.ShowLocalVariables || g_results.Uncertainty);
  std::vector<SolutionTab> tabs = ListSolutionTabs();
  if (tabs == tabs_) return;

  // Removing and adding tabs would emit currentChanged, whose handler drops the selection and
  // comes back here through Invalidate.
  const QSignalBlocker blocker(tab_bar_);
  const QString current = tab_bar_->tabText(tab_bar_->currentIndex());
  while (tab_bar_->count() > 0) tab_bar_->removeTab(0);
  tabs_ = std::move(tabs);
  for (const SolutionTab& tab : tabs_) {
    const int index = tab_bar_->addTab(ToQString(tab.Caption));
    // The tab is found again by its caption, since its index may have moved. If it is gone, the
    // first tab is current.
    if (tab_bar_->tabText(index) == current) tab_bar_->setCurrentIndex(index);
  }
}

void TSolutionForm::Refresh() {
  if (!stale_ || g_run.IsBusy()) return;
  // Cleared first, so that an Invalidate during the steps below is not lost.
  stale_ = false;
  PrepareSolution();
  // CurrentTab has to fit the list made here, so the tabs come before the page.
  UpdateTabs();
  view_->SetPage(BuildSolutionPage(tabs_[CurrentTab()]));
}

void TSolutionForm::showEvent(QShowEvent*) { Invalidate(); }

void TSolutionForm::hideEvent(QHideEvent*) { view_->Unselect(); }

void TSolutionForm::Notify(ProblemEvent event) {
  switch (event) {
    case ProblemEvent::CalculationStarting:
      // Dropping the results empties the format undo list too. The page is not invalidated, so the
      // old one stays in view while the calculation runs.
      g_results = {};
      return view_->Unselect();
    case ProblemEvent::Replaced:
      view_->SetPage({});
      tab_bar_->setCurrentIndex(0);
      return Invalidate();
    case ProblemEvent::Compiled:
      g_results = {};
      view_->Unselect();
      return Invalidate();
    case ProblemEvent::CalculationEnded:
    case ProblemEvent::SettingsChanged:
      return Invalidate();
    default:
      return;
  }
}

EditState TSolutionForm::StateOf(EditOperation operation) const {
  switch (operation) {
    case EditOperation::Undo:
      return {!g_results.FormatUndoList.empty()};
    case EditOperation::Copy:
      return {true, "Copy Solution"};
    case EditOperation::SelectAll:
      return {true};
    default:
      return {};
  }
}

void TSolutionForm::Perform(EditOperation operation) {
  if (operation == EditOperation::Copy) CopytoClip();
  if (operation == EditOperation::SelectAll) View().SelectAll();
  if (operation == EditOperation::Undo) {
    UndoFormat();
    Invalidate();
  }
}

QStringList TSolutionForm::TabCaptions() const {
  QStringList captions;
  for (const SolutionTab& tab : tabs_) captions << ToQString(tab.Caption);
  return captions;
}

int TSolutionForm::CurrentTab() const { return tab_bar_->currentIndex(); }

void TSolutionForm::SelectTab(int index) { tab_bar_->setCurrentIndex(index); }

void TSolutionForm::Format(VariableRef variable) {
  if (!Exists(variable)) return;
  const SolutionTab::Kind tab = tabs_[CurrentTab()].Shows;
  const bool on_key_tab = tab == SolutionTab::Kind::KeyVariables;
  const std::set<VariableRef> selection = view_->Selection();
  std::map<VariableRef, DisplayFormat> shown_before;
  // Noted before the dialog, which may change the formats of the whole selection.
  for (const VariableRef ref : selection) shown_before.emplace(ref, FormatOf(ref).Display);
  TFormatSolnDlg({.Variable = variable,
                  .Selection = selection,
                  .Caption = on_key_tab ? KeyFormatCaption(VariableAt(variable).Name) : QString(),
                  .OfferKey = on_key_tab || (tab == SolutionTab::Kind::Main && !g_results.Uncertainty)})
      .ShowModal();
  // A variable keeps its mark until it is given a new display code; the edited one loses it even on Cancel.
  for (const auto& [ref, display] : shown_before) {
    // Exists comes before FormatOf, because a variable may be gone by now. Unselect works on the
    // view's own selection, so the loop over the map is not disturbed.
    if (ref == variable || !Exists(ref) || FormatOf(ref).Display != display) view_->Unselect(ref);
  }
}

void TSolutionForm::MoveKey(VariableRef variable, VariableRef onto) {
  const std::vector<int> keys = KeyVariableList();
  // The target is a place in the list of keys: with keys 4, 7 and 9, dropping onto 9 gives 2. A
  // variable that is not a key would give 3, one past the last.
  MoveKeyVariable(variable.Number,
                  static_cast<int>(std::find(keys.begin(), keys.end(), onto.Number) - keys.begin()));
  Invalidate();
}

// As large as the window, unless there is less to show.
Picture TSolutionForm::MakePicture() const {
  // Shared, because the drawing function holds a copy and may run after this method has returned.
  const auto layout = std::make_shared<SolutionLayout>(
      BuildSolutionPage(tabs_[CurrentTab()], PageUse::Picture), CreateDisplayFonts());
  const QSize room = view_->viewport()->size();
  layout->Arrange(room.width() - 2 * kPictureMargin.x());
  // Whole lines only, and room for at least one: a height of 95 with lines of 20 gives 4, or 3 if
  // the layout has no more.
  const int lines = std::min(layout->LineCount(), std::max(1, room.height() / layout->LineHeight()));
  // Shift is read now, not when the picture is drawn.
  const SolutionLayout::Look look{.On = {.UseColour = !IsShiftDown()},
                                  .UnderlineComments = view_->UnderlineComments()};
  return {QSize(qRound(layout->Width()) + 2 * kPictureMargin.x(),
                lines * layout->LineHeight() + 2 * kPictureMargin.y()),
          "Solution window", [=](QPainter& painter) {
            painter.translate(kPictureMargin);
            for (int line = 0; line < lines; ++line)
              layout->DrawLine(painter, line, line * layout->LineHeight(), look);
          }};
}

void TSolutionForm::CopytoClip() {
  stale_ = true;  // a hidden window is not told of every change
  // View() refreshes the page and the tabs, so it has to come before tabs_ is used below.
  const std::set<VariableRef> selection = View().Selection();
  const std::string text = SolutionText(tabs_[CurrentTab()], selection);
  // With Ctrl held the text goes to the clipboard alone, otherwise the picture is put there and
  // the text handed over with it.
  IsCtrlDown() ? PutTextOnClipboard(text) : PutPictureOnClipboard(MakePicture(), PictureKind::Both, text);
  view_->Unselect();
  MacroMemoAdd("COPY SolutionWindow");
}

bool TSolutionForm::CanPrint() const {
  return (g_problem.SolutionValid || g_problem.IterationValuesAvailable) && HasContent();
}

void TSolutionForm::Print(PrintJob& job, int tab) { PrintTab(job, tab); }

void TSolutionForm::PrintTab(LinePrinter& printer, int tab) {
  Refresh();
  // Checked after Refresh, which may have changed the number of tabs.
  if (tab < 0 || tab >= std::ssize(tabs_)) return;
  SolutionLayout layout(BuildSolutionPage(tabs_[tab], PageUse::Print), CreatePrintFonts());
  layout.Arrange(printer.Width());
  // Shift turns colour off for this printout even where the settings ask for it.
  const SolutionLayout::Look look{.On = {.UseColour = g_settings.Options.PrintInColour && !IsShiftDown()},
                                  .UnderlineComments = view_->UnderlineComments()};
  for (int line = 0; line < layout.LineCount() && !printer.Aborted(); ++line) {
    const qreal top = printer.AdvancePrintLine(layout.LineHeight());
    layout.DrawLine(printer.Painter(), line, top, look);
  }
}

}  // namespace zor
