/*
 * Puts each document window into a frame that sits in the workspace or floats as a top-level
 * window, and decides where that frame goes. Whether a window is shown, floating or maximised is
 * read from the frame itself, so no separate flag has to be kept in step. The title bar leads back
 * into the form: its close button ends in Hide and its float button in SetFloating, which finishes
 * through BringToFront and Show. The workspace is told when a form is created, activated, hidden
 * or forgotten.
 */
#include "desktop/toolkit/document_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>

#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"

namespace zor {
namespace {

// So much of a window always stays inside the workspace.
constexpr QSize kReachable(96, 72);
// Screen coordinates for a frame just taken out; the docked position below is in workspace
// coordinates.
constexpr QPoint kFloatingPosition(80, 70);
constexpr QPoint kDockedPosition(10, 10);

}  // namespace

// The title bar and border around a document window.
class TGForm::FrameWindow : public QMdiSubWindow {
 public:
  explicit FrameWindow(TGForm& form) : form_(form), float_button_(new QToolButton(this)) {
    // The form becomes a child widget of the frame here, so deleting the frame deletes the form
    // with it.
    setWidget(&form);
    // The system menu's Close would claim a shortcut once for every window.
    for (QAction* action : actions()) action->setShortcuts(QList<QKeySequence>{});
    float_button_->setAutoRaise(true);
    // A click must not take the keyboard focus away from the document.
    float_button_->setFocusPolicy(Qt::NoFocus);
    connect(float_button_, &QToolButton::clicked, this, [this] { form_.SetFloating(!form_.IsFloating()); });
  }

 protected:
  // The event is ignored so that the frame does not close by itself; the form is hidden with its
  // contents kept, and Show can bring it back.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    form_.Hide();
  }

  void resizeEvent(QResizeEvent* event) override {
    QMdiSubWindow::resizeEvent(event);
    PlaceFloatButton();
  }

  // Changing the window flags in SetFloating hides the frame, so docking and floating both end in
  // a show event, which is where the button gets its new icon and tip.
  void showEvent(QShowEvent* event) override {
    QMdiSubWindow::showEvent(event);
    PlaceFloatButton();
  }

 private:
  // The button stands just left of the title bar's own buttons, taken as one when floating and
  // three when docked. With a side of 24 and a width of 400 its left edge is at 352 or 304. A
  // docked window offers it only when there is a second screen to go to.
  void PlaceFloatButton() {
    const bool floating = isWindow();
    float_button_->setVisible(!g_mode.DistributableMode &&
                              (floating || (QGuiApplication::screens().size() > 1 && !isMinimized())));
    float_button_->setIcon(Icon(floating ? "dock" : "float"));
    float_button_->setToolTip(floating ? "Put back into the main window" : "Take out of the main window");
    const int side = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int title_buttons = floating ? 1 : 3;
    float_button_->setGeometry(width() - (title_buttons + 1) * side, 1, side, side);
    float_button_->raise();
  }

  TGForm& form_;
  QToolButton* float_button_;
};

TGForm::TGForm(ChildWindowTag tag, const QString& caption, const QString& icon) : tag_(tag) {
  setWindowTitle(caption);
  frame_ = new FrameWindow(*this);
  frame_->setWindowIcon(Icon(icon));
  Workspace::Instance().Add(*this);
}

TGForm::~TGForm() { Workspace::Forget(*this); }

// Qt sets WA_Resized once a widget has been given a size, so FirstPlace is used only for a frame
// that nobody has placed yet. Later calls keep the user's position, apart from pulling the frame
// back within reach.
void TGForm::Show() {
  Workspace& workspace = Workspace::Instance();
  const QSize room = workspace.viewport()->size();
  if (!frame_->testAttribute(Qt::WA_Resized)) frame_->setGeometry(FirstPlace(room));
  workspace.KeepingActiveChild([this] {
    if (frame_->isMinimized()) frame_->showNormal();
    frame_->show();
  });
  if (!IsFloating() && !frame_->isMaximized()) {
    // In a workspace 1000 wide, a frame at x = 1200 returns to 904, which leaves 96 in view. The
    // inner max keeps the limit from going negative in a tiny workspace.
    frame_->move(std::min(frame_->x(), std::max(0, room.width() - kReachable.width())),
                 std::min(frame_->y(), std::max(0, room.height() - kReachable.height())));
  }
  if (!ActiveChild()) workspace.Activate(this);
}

void TGForm::ResizeWithinWorkspace(QSize frame_size) {
  const QSize room = Workspace::Instance().viewport()->size();
  // Bounding the size first keeps the differences below from being negative. With a room 1000
  // wide, a frame at x = 600 that grows to 500 moves to 500.
  const QSize size = frame_size.boundedTo(room);
  frame_->setGeometry({QPoint(std::min(frame_->x(), room.width() - size.width()),
                              std::min(frame_->y(), room.height() - size.height())),
                       size});
}

void TGForm::BringToFront() {
  Show();
  Workspace::Instance().Activate(this);
}

void TGForm::Hide() {
  if (!IsShown()) return;
  Workspace& workspace = Workspace::Instance();
  // Read before the frame is hidden, so that the window which becomes active next can take over
  // the maximised state.
  const bool maximised = !IsFloating() && frame_->isMaximized();
  workspace.KeepingActiveChild([this] { frame_->hide(); });
  if (ActiveChild() == this) workspace.ActivateTopmost();
  if (maximised) workspace.MaximiseActiveChild();
}

// Tests the frame's own hidden flag, not its visibility on screen, so a minimised window still
// counts as shown.
bool TGForm::IsShown() const { return !frame_->isHidden(); }

void TGForm::Release() {
  Hide();
  Workspace::Forget(*this);
  // Deferred, because the call may come from an event handler of this very window. The form goes
  // with its frame, and its destructor then calls Forget once more.
  frame_->deleteLater();
}

bool TGForm::IsFloating() const { return frame_->isWindow(); }

void TGForm::SetFloating(bool floating) {
  // A distributable program keeps its windows inside its own.
  if (floating == IsFloating() || (floating && g_mode.DistributableMode)) return;
  Workspace& workspace = Workspace::Instance();
  // Restored first, so that the size carried over is the normal one and not that of a minimised or
  // maximised frame.
  frame_->showNormal();
  const QSize size = frame_->size();
  if (floating) {
    // Docks whichever window is floating, which keeps the limit of one; for the others the call
    // returns at once.
    for (TGForm* other : DocumentWindows()) other->SetFloating(false);
    workspace.removeSubWindow(frame_);
    frame_->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    frame_->setGeometry(QRect(kFloatingPosition, size));
  } else {
    frame_->setWindowFlags(Qt::SubWindow);
    workspace.addSubWindow(frame_);
    const bool at_foot = tag_ == ChildWindowTag::Macro;
    frame_->setGeometry(at_foot ? DefaultPlacement(workspace.viewport()->size())
                                : QRect(kDockedPosition, size));
  }
  // Needed because setWindowFlags has left the frame hidden.
  BringToFront();
}

// In the room that a window docked along the foot leaves, and clear of what the others keep in sight.
QRect TGForm::FirstPlace(QSize room) const {
  // That window makes the Equations window give way instead.
  if (tag_ == ChildWindowTag::Macro) return DefaultPlacement(room);
  std::vector<QRect> kept;
  for (const TGForm* other : DocumentWindows()) {
    if (other == this || !other->IsShown() || other->IsFloating() || other->Frame()->isMinimized()) continue;
    const QRect frame = other->Frame()->geometry();
    // A macro window that starts at the very top is not counted, since it would leave no height at
    // all.
    if (other->Tag() == ChildWindowTag::Macro && frame.bottom() + 1 >= room.height() && frame.top() > 0)
      room.setHeight(std::min(room.height(), frame.top()));
    // Converted from the other form's coordinates to the workspace's by adding the form's offset
    // in its frame and the frame's position.
    const QRect sight = other->KeptInSight();
    if (!sight.isEmpty())
      kept.push_back(sight.translated(other->mapTo(other->Frame(), QPoint()) + frame.topLeft()));
  }
  QRect place = DefaultPlacement(room);
  const int least_height = frame_->minimumSizeHint().height();
  for (const QRect& sight : kept) {
    // A window that starts level with the sight or below it cannot clear it by losing its lower
    // part, so it stays.
    if (!place.intersects(sight) || place.top() >= sight.top()) continue;
    // A window that stands on the foot, as the tables of a solve do, moves up and keeps all of its rows;
    // the others give up their lower part.
    const int overlap = place.bottom() - sight.top() + 1;
    if (place.bottom() + 1 >= room.height() && place.top() >= overlap) {
      place.translate(0, -overlap);
    } else {
      // With a top of 24, a bottom of 503 and a sight starting at 400, the bottom becomes 399. The
      // minimum height wins over the sight if both cannot be had.
      place.setBottom(std::max(sight.top() - 1, place.top() + least_height - 1));
    }
  }
  return place;
}

// In a workspace of 1000 by 800 the size is 550 by 480; a tag whose remainder is 2 gives a step of
// 48 and so the position (426, 48).
QRect TGForm::DefaultPlacement(const QSize& workspace) const {
  if (tag_ == ChildWindowTag::Equations) return {QPoint(), workspace};
  // Staggered by tag at the right, so that the equations and every title bar stay in sight.
  const int step = 24 * (static_cast<int>(tag_) % 6);
  const QSize size(workspace.width() * 11 / 20, workspace.height() * 3 / 5);
  return {QPoint(std::max(0, workspace.width() - size.width() - step / 2), step), size};
}

}  // namespace zor
