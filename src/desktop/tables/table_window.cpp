/*
 * Keeps a window for each kind of table in step with the engine. Changes arrive in TablesChanged,
 * which marks what is stale and starts one timer; Refresh then rebuilds tabs, grid and frame size,
 * or just repaints when no more than cells changed. Kinds that can be edited have a tab for each
 * table, the others a tab for each run caption of a single table. Switching tabs first has to get
 * past FinishEditing.
 */
#include "desktop/tables/table_window.h"

#include <QBoxLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include "desktop/tables/file_error_dialog.h"
#include "desktop/tables/tab_info_dialog.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/tab_colors.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

constexpr std::chrono::milliseconds kRefreshWhileBusy(100);
constexpr QSize kSmallestFit(330, 170);

// In the order of the TableKind values, which IndexOf maps to places from 0: the kind with the
// value 1 is "parametric".
constexpr std::array kIcons = {"parametric", "lookup", "arrays", "integral"};

class WindowsObserver : public TableObserver {
 public:
  void TablesChanged(TableKind kind, TableChange change) override {
    if (TTableForm* window = TTableForm::Of(kind)) window->TablesChanged(change);
  }
};

WindowsObserver g_observer;
// A QPointer becomes null when its window is destroyed, so Of then returns null and the observer
// skips that kind.
std::array<QPointer<TTableForm>, kTableKinds.size()> g_windows;

size_t IndexOf(TableKind kind) { return static_cast<size_t>(kind) - 1; }

}  // namespace

class TTableForm::TabStrip : public DocumentTabStrip {
 public:
  // Reads kind_, which the form must have set before it creates the strip.
  explicit TabStrip(TTableForm& form) : DocumentTabStrip(IsEditable(form.kind_)), form_(form) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // When the edit cannot be finished, the press is swallowed and the present tab stays.
    if (form_.FinishEditing()) QTabBar::mousePressEvent(event);
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (const int index = tabAt(event->pos()); index >= 0) form_.ShowTabInfo(index);
  }

 private:
  TTableForm& form_;
};

TTableForm::TTableForm(TableKind kind)
    : TGForm(TableKindToTag(kind), ToQString(TableKindName(kind)), kIcons[IndexOf(kind)]),
      kind_(kind),
      tabs_(new TabStrip(*this)),
      grid_(new TableGrid(kind, *this)) {
  g_windows[IndexOf(kind)] = this;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(grid_);
  setFocusProxy(grid_);

  refresh_timer_.setSingleShot(true);
  connect(&refresh_timer_, &QTimer::timeout, this, [this] {
    // A hidden window that has content stays stale until showEvent refreshes it, which spares the
    // work while nobody sees it.
    if (isVisible() || !HasContent()) Refresh();
  });
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { SelectTab(index); });
  connect(tabs_, &QTabBar::tabMoved, this, [this](int from, int to) { MoveTable(kind_, from + 1, to + 1); });
}

TTableForm* TTableForm::Of(TableKind kind) { return g_windows[IndexOf(kind)]; }

void TTableForm::TablesChanged(TableChange change) {
  // Set but not cleared here: a later change of cells must not cancel a rebuild that is still due.
  if (change != TableChange::Cells) layout_stale_ = true;
  if (change == TableChange::List) run_tab_ = -1;
  const std::chrono::milliseconds delay = g_run.Calculating ? kRefreshWhileBusy : std::chrono::milliseconds();
  // A pending timer is restarted only for a shorter delay. Steady changes during a calculation
  // therefore cannot put the refresh off beyond 100 ms, and the first change after it, with a
  // delay of 0, does not wait for the rest.
  if (!refresh_timer_.isActive() || delay < refresh_timer_.intervalAsDuration()) refresh_timer_.start(delay);
}

void TTableForm::ShowRun(int run) {
  // The grid must know the present rows before it can show one of them.
  if (layout_stale_) Refresh();
  const int top = grid_->ShowRow(run);
  // Kept from the first run alone, so that the end of the calculation returns to where the user
  // was and not to a later run.
  if (!top_before_runs_) top_before_runs_ = top;
}

void TTableForm::Refresh() {
  refresh_timer_.stop();
  if (!std::exchange(layout_stale_, false)) return grid_->Repaint();
  // This and the size below are taken before Reload, after which the grid describes the new table.
  const bool another_table = grid_->Table() == nullptr;
  const QSize needed_before = grid_->FullSize();
  RefreshTabs();
  grid_->Reload();
  if (!HasContent()) return Hide();
  if (IsEditable(kind_) && (another_table || Table()->View.WindowWidth == 0)) return TakeSizeOfTable();

  // A window that showed all of its table grows with it.
  const QSize fitted = FittedSize(Workspace::Instance().viewport()->size());
  // Width and height are judged apart, and neither shrinks. A window 400 wide that showed all its
  // columns grows to a fit of 460 but stays at 400 for a fit of 350; one that had to scroll keeps
  // its width.
  const auto grown = [](int size, int fit, bool showed_all) {
    return showed_all ? std::max(size, fit) : size;
  };
  if (!isVisible() || grid_->FullSize() == needed_before) return;
  ResizeFrame({grown(Frame()->width(), fitted.width(), needed_before.width() <= grid_->width()),
               grown(Frame()->height(), fitted.height(), needed_before.height() <= grid_->height())});
}

void TTableForm::RefreshTabs() {
  // Rebuilding the tabs would otherwise emit currentChanged and make SelectTab switch tables.
  const QSignalBlocker quiet(tabs_);
  const QStringList captions = TabCaptions();
  ShowTabCaptions(*tabs_, captions);
  for (int index = 0; index < captions.size() && IsEditable(kind_); ++index) {
    const TableRec& table = TablesOf(kind_).Tables[index + 1];
    tabs_->setTabToolTip(index, g_mode.DistributableMode ? QString() : ToQString(table.Description));
    tabs_->setTabData(index, table.TabColor == kDefaultTabColor ? QColor() : ToQColor(table.TabColor));
  }
  tabs_->setCurrentIndex(CurrentTab());
  tabs_->setHidden(captions.empty());
  // A hidden window's strip keeps the height that the layout last asked of it, that of no tabs.
  tabs_->updateGeometry();
  tabs_->update();
}

// Each Parametric and Lookup table remembers the size of its window.
void TTableForm::TakeSizeOfTable() {
  // resizeEvent stores the size inside the frame, so the margins are added again: 400 by 300 with
  // margins of 4 makes a frame of 408 by 308.
  const QSize stored(Table()->View.WindowWidth, Table()->View.WindowHeight);
  ResizeFrame(stored.isEmpty() ? FittedSize(Workspace::Instance().viewport()->size())
                               : stored.grownBy(Frame()->contentsMargins()));
}

void TTableForm::ResizeFrame(QSize wanted) {
  if (Frame()->isMaximized() || Frame()->isMinimized() || g_run.Calculating || wanted == Frame()->size())
    return;
  if (IsFloating()) return Frame()->resize(wanted);
  ResizeWithinWorkspace(wanted);
}

QSize TTableForm::FittedSize(const QSize& workspace) const {
  const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize tabs(0, tabs_->isHidden() ? 0 : tabs_->sizeHint().height());
  const QSize size = grid_->FullSize() + tabs + QSize(scroll_bar, scroll_bar);
  // The limit of 80% comes last and beats the smallest size: a workspace of 400 by 200 gives at
  // most 320 by 160, although kSmallestFit is 330 by 170.
  return size.grownBy(Frame()->contentsMargins()).expandedTo(kSmallestFit).boundedTo(workspace * 0.8);
}

QRect TTableForm::DefaultPlacement(const QSize& workspace) const {
  const QRect usual = TGForm::DefaultPlacement(workspace);
  // The size is the table's, which a window that has never been shown has yet to load.
  Of(kind_)->Refresh();
  // For a table that can be edited, Refresh may already have given the frame its stored size, so
  // that is used as it stands.
  QRect place(QPoint(), IsEditable(kind_) && HasContent() ? Frame()->size() : FittedSize(workspace));
  place.moveTopRight(usual.topRight());
  // The tables that a solve makes appear together with the Solution window, which would cover them.
  if (!IsEditable(kind_)) place.moveBottom(workspace.height() - 1);
  return place;
}

void TTableForm::showEvent(QShowEvent*) {
  if (HasContent()) Refresh();
}

void TTableForm::resizeEvent(QResizeEvent*) {
  TableRec* table = grid_->Table();
  // Sizes of a hidden or maximized window are not the user's choice for this table and are not
  // stored.
  if (!table || !IsEditable(kind_) || !isVisible() || Frame()->isMaximized()) return;
  table->View.WindowWidth = width();
  table->View.WindowHeight = height();
}

void TTableForm::FormActivate() { since_activation_.start(); }

// A case that breaks goes on to the layout change at the end; one that returns leaves the window
// as it is.
void TTableForm::Notify(ProblemEvent event) {
  switch (event) {
    case ProblemEvent::Replaced:
      grid_->CancelEdit();
      break;
    case ProblemEvent::Saved:
      // A purge may have renumbered the variables.
      if (kind_ == TableKind::Parametric) DisposeUndo(kind_);
      return;
    case ProblemEvent::CalculationEnded:
      run_tab_ = -1;
      // The exchange also empties the field, so the next solve records a position of its own.
      if (top_before_runs_) grid_->ScrollToTopRow(*std::exchange(top_before_runs_, std::nullopt));
      break;
    case ProblemEvent::SettingsChanged:
      grid_->SetFont();
      if (TableRec* table = Table()) FillSums(*table);
      break;
    case ProblemEvent::Compiled:
      break;
    default:
      return;
  }
  // Names, units and formats are the variables'.
  TablesChanged(TableChange::Layout);
  if (!HasContent()) Hide();
}

QStringList TTableForm::TabCaptions() const {
  QStringList captions;
  if (IsEditable(kind_)) {
    for (const TableRec& table : TablesOf(kind_).Tables) captions << ToQString(table.TableName);
  } else if (const TableRec* table = Table()) {
    for (const std::string& caption : RunTabCaptions(*table)) captions << ToQString(caption);
  }
  return captions;
}

int TTableForm::CurrentTab() const {
  if (IsEditable(kind_)) return TablesOf(kind_).CurrentTable - 1;
  // -1 stands for the last tab: with three captions that is index 2, and with none it is -1, no
  // tab at all.
  return run_tab_ >= 0 ? run_tab_ : static_cast<int>(TabCaptions().size()) - 1;
}

void TTableForm::SelectTab(int index) {
  // A tab that is already current needs nothing, not even the end of an edit.
  if (!HasContent() || index == CurrentTab()) return;
  if (g_run.Calculating || !FinishEditing()) {
    TablesChanged(TableChange::Layout);  // the tab goes back
  } else if (IsEditable(kind_)) {
    SelectTable(kind_, index + 1);
  } else {
    ShowIntegralRun(*Table(), index + 1);
    // Set after the call, since a List change reported during it would put run_tab_ back to -1.
    run_tab_ = index;
  }
}

void TTableForm::ShowTabInfo(int index) {
  if (!FinishEditing()) return;
  SelectTab(index);
  // Done at once instead of by the timer, so that Table() is the table just selected when its
  // dialog opens.
  Refresh();
  if (IsEditable(kind_)) EditTableInfo(*Table());
}

void CreateTableWindows() {
  // The constructor enters each window in g_windows, where the observer registered below looks it
  // up.
  for (const TableKind kind : kTableKinds) new TTableForm(kind);
  AddTableObserver(&g_observer);
  g_correct_text_layout = CorrectTextLayout;
}

}  // namespace zor
