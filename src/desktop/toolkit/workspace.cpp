/*
 * Manages the child windows of an MDI area and those that float outside it. windows_ runs from the
 * least to the most recently active, and SetActiveChild moves a window to its end and makes it
 * active_; user focus gets there through FollowFocus, code through Activate. While rearranging_ is
 * set FollowFocus does nothing, so that moving frames about does not change the active window. The
 * free functions use the single Workspace in g_workspace, and some first run a pending callback
 * that makes the windows.
 */
#include "desktop/toolkit/workspace.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QStyle>
#include <cmath>

namespace zor {
namespace {

Workspace* g_workspace = nullptr;
// Empty when no windows are due; it is emptied by its one run.
std::function<void()> g_make_windows;

// These windows exist only while they are wanted, and what wants one makes it.
bool IsMadeByItsCommand(ChildWindowTag tag) {
  return tag == ChildWindowTag::Debug || tag == ChildWindowTag::Macro || tag == ChildWindowTag::Calculator;
}

}  // namespace

void MakeWindowsOnDemand(std::function<void()> make) { g_make_windows = std::move(make); }

void MakeWindowsIfDue() {
  // Taken out first: the windows that it makes ask for the workspace themselves.
  if (g_make_windows) std::exchange(g_make_windows, nullptr)();
}

bool WindowsAreDue() { return static_cast<bool>(g_make_windows); }

Workspace::Workspace(QWidget* parent) : QMdiArea(parent) {
  g_workspace = this;
  setBackground(palette().mid());
  connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) { FollowFocus(frame); });
  // A floating window is not the area's, so only the focus tells that it was chosen.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* focus) {
    if (focus && focus->window() != window()) FollowFocus(focus->window());
  });
}

Workspace::~Workspace() {
  // Keeps FollowFocus quiet while the frames go one by one.
  rearranging_ = true;
  while (!windows_.empty()) delete windows_.back()->Frame();
  // Destroying the base class may still send signals, and their handlers use members that are gone
  // by then.
  qApp->disconnect(this);
  disconnect(this);
  // Cleared after the loop, as Forget takes windows off the list through it.
  g_workspace = nullptr;
}

Workspace& Workspace::Instance() {
  // There must be a Workspace or a pending callback that makes one.
  if (!g_workspace) MakeWindowsIfDue();
  return *g_workspace;
}

std::vector<TGForm*> Workspace::Arranged() const {
  std::vector<TGForm*> shown = windows_;
  std::erase_if(shown, [](const TGForm* window) {
    return !window->IsShown() || window->IsFloating() || window->Frame()->isMinimized();
  });
  return shown;
}

void Workspace::Cascade() {
  const std::vector<TGForm*> shown = Arranged();
  const QSize room = viewport()->size();
  const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  const int last = step * (static_cast<int>(shown.size()) - 1);
  // At most three quarters of the room and at least half. In 800 by 600 with steps of 20, four
  // windows get 600 by 450; twenty get 420 by 300, where the last ones reach past the lower edge.
  const QSize size = (room - QSize(last, last)).boundedTo(room * 0.75).expandedTo(room / 2);
  KeepingActiveChild([&] {
    int offset = 0;
    for (const TGForm* window : shown) {
      QMdiSubWindow* frame = window->Frame();
      if (frame->isMaximized()) frame->showNormal();
      frame->setGeometry(QRect(QPoint(offset, offset), size));
      // In list order, so the most recently active ends on top.
      frame->raise();
      offset += step;
    }
  });
}

void Workspace::Tile() {
  const std::vector<TGForm*> shown = Arranged();
  if (shown.empty()) return;
  const int count = static_cast<int>(shown.size());
  // Seven windows give 3 columns and 3 rows, the last with one window across the whole width.
  const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
  const int rows = (count + columns - 1) / columns;
  const QSize room = viewport()->size();
  KeepingActiveChild([&] {
    for (int at = 0; at < count; ++at) {
      QMdiSubWindow* frame = shown[at]->Frame();
      if (frame->isMaximized()) frame->showNormal();
      const int column = at % columns;
      const int row = at / columns;
      // The last row shares its width among fewer windows.
      const int in_row = row == rows - 1 ? count - row * columns : columns;
      // Multiplied before dividing, so neighbours share an edge: a width of 100 in 3 columns is
      // cut at 33 and 66, without a gap.
      const QPoint corner(room.width() * column / in_row, room.height() * row / rows);
      const QPoint next_corner(room.width() * (column + 1) / in_row, room.height() * (row + 1) / rows);
      const QSize size = QSize(next_corner.x() - corner.x(), next_corner.y() - corner.y())
                             .expandedTo(frame->minimumSizeHint());
      // A window that its minimum size makes larger is moved back into the area, but not past its
      // top left corner.
      frame->setGeometry(QRect(QPoint(std::max(0, std::min(corner.x(), room.width() - size.width())),
                                      std::max(0, std::min(corner.y(), room.height() - size.height()))),
                               size));
    }
  });
}

void Workspace::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  const QSize before = std::exchange(room_, viewport()->size());
  const QSize growth = room_ - before;
  for (TGForm* window : windows_) {
    QMdiSubWindow* frame = window->Frame();
    if (!frame->testAttribute(Qt::WA_Resized) || window->IsFloating()) continue;
    if (frame->isMaximized() || frame->isMinimized()) continue;
    // One that spans the area grows with it; another moves.
    QRect rect = frame->geometry();
    // Touching the old right edge. When 800 becomes 900, a window from 0 to 800 widens to 900 and
    // one from 500 to 800 moves to 600.
    if (rect.right() + 1 == before.width())
      rect.adjust(rect.left() == 0 ? 0 : growth.width(), 0, growth.width(), 0);
    if (rect.bottom() + 1 == before.height())
      rect.adjust(0, rect.top() == 0 ? 0 : growth.height(), 0, growth.height());
    // Keeps the title bar reachable: shrinking stops at the top, or where the frame already was if
    // that is higher.
    rect.moveTop(std::max(rect.top(), std::min(frame->y(), 0)));
    frame->setGeometry(rect);
  }
}

// QMdiArea sizes the windows that it got while it was hidden, which must not count as placing them.
void Workspace::showEvent(QShowEvent* event) {
  std::vector<TGForm*> unplaced = windows_;
  std::erase_if(unplaced,
                [](const TGForm* window) { return window->Frame()->testAttribute(Qt::WA_Resized); });
  QMdiArea::showEvent(event);
  for (const TGForm* window : unplaced) window->Frame()->setAttribute(Qt::WA_Resized, false);
}

void Workspace::Add(TGForm& window) {
  // At the front, as the least recently active, since it starts hidden.
  windows_.insert(windows_.begin(), &window);
  QMdiSubWindow* frame = window.Frame();
  KeepingActiveChild([&] {
    addSubWindow(frame);
    frame->hide();
  });
  frame->setAttribute(Qt::WA_Resized, false);
}

void Workspace::Forget(TGForm& window) {
  if (!g_workspace) return;
  std::erase(g_workspace->windows_, &window);
  if (g_workspace->active_ == &window) g_workspace->active_ = nullptr;
}

void Workspace::Activate(TGForm* window) {
  {
    const QScopedValueRollback guard(rearranging_, true);
    if (!window->IsFloating()) setActiveSubWindow(window->Frame());
    window->Frame()->raise();
    if (window->IsFloating()) window->activateWindow();
    if (!window->isAncestorOf(QApplication::focusWidget())) window->setFocus();
  }
  // Outside the guard, so that focus changes made by FormActivate are followed again.
  SetActiveChild(window);
}

void Workspace::ActivateTopmost() {
  // Otherwise SetActiveChild would return early for a window that is still active_, without
  // FormActivate.
  active_ = nullptr;
  const auto shown = std::find_if(windows_.rbegin(), windows_.rend(), std::mem_fn(&TGForm::IsShown));
  if (shown != windows_.rend()) Activate(*shown);
}

void Workspace::KeepingActiveChild(const std::function<void()>& change) {
  // The former value comes back at the end, so nested calls stay quiet until the outermost is
  // done.
  const QScopedValueRollback guard(rearranging_, true);
  change();
  if (active_ && active_->IsShown() && !active_->IsFloating()) setActiveSubWindow(active_->Frame());
}

void Workspace::MaximiseActiveChild() {
  if (!active_ || active_->IsFloating()) return;
  KeepingActiveChild([this] {
    for (const TGForm* window : windows_) {
      if (window != active_ && window->IsShown() && window->Frame()->isMaximized())
        window->Frame()->showNormal();
    }
    active_->Frame()->showMaximized();
  });
}

void Workspace::FollowFocus(QWidget* frame) {
  if (rearranging_) return;
  const auto found = std::find_if(windows_.begin(), windows_.end(),
                                  [frame](TGForm* window) { return window->Frame() == frame; });
  if (found != windows_.end() && (*found)->IsShown()) SetActiveChild(*found);
}

void Workspace::SetActiveChild(TGForm* window) {
  if (active_ == window) return;
  active_ = window;
  std::erase(windows_, window);
  // Before FormActivate, which may look at the list and at active_.
  windows_.push_back(window);
  window->FormActivate();
}

TGForm* ActiveChild() {
  MakeWindowsIfDue();
  return g_workspace ? g_workspace->active_ : nullptr;
}

std::vector<TGForm*> DocumentWindows() {
  return g_workspace ? g_workspace->windows_ : std::vector<TGForm*>{};
}

TGForm* FindChild(ChildWindowTag tag) {
  // Looking for one of the command-made windows does not set off the making of the others.
  if (!IsMadeByItsCommand(tag)) MakeWindowsIfDue();
  for (TGForm* window : DocumentWindows()) {
    if (window->Tag() == tag) return window;
  }
  return nullptr;
}

bool HasWindow(ChildWindowTag tag) {
  const TGForm* window = FindChild(tag);
  return window && window->HasContent();
}

bool ShowChild(ChildWindowTag tag) {
  TGForm* window = FindChild(tag);
  if (window) window->BringToFront();
  return window != nullptr;
}

void HideChild(ChildWindowTag tag) {
  if (TGForm* window = FindChild(tag)) window->Hide();
}

void NotifyWindows(ProblemEvent event) {
  // A window may answer by releasing itself or another.
  const std::vector<TGForm*> windows = DocumentWindows();
  for (TGForm* window : windows) {
    if (FindChild(window->Tag()) == window) window->Notify(event);
  }
}

bool FinishEditing() {
  const std::vector<TGForm*> windows = DocumentWindows();
  // Stops at the first window that refuses, and the later ones are not asked.
  return std::all_of(windows.begin(), windows.end(), std::mem_fn(&TGForm::FinishEditing));
}

QWidget* DialogParent() {
  // A dialog opened from another one belongs to that one.
  if (QWidget* dialog = QApplication::activeModalWidget()) return dialog;
  return g_workspace ? g_workspace->window() : nullptr;
}

}  // namespace zor
