#include "desktop/shell/window_arrangement.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

#include <map>

#include "desktop/diagram/diagram_form.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/window_layout.h"

namespace zor {
namespace {

bool IsStored(const TGForm& window) { return static_cast<int>(window.Tag()) <= kDocumentWindowCount; }

// A frame that is maximised, minimised or floating keeps the bounds that were last stored for it.
bool HasOwnBounds(const TGForm& window) {
  const QMdiSubWindow& frame = *window.Frame();
  return frame.testAttribute(Qt::WA_Resized) && !frame.isMaximized() && !frame.isMinimized() &&
         !window.IsFloating();
}

SmallRectRec ToBounds(const QRect& rect) {
  return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

// Where each window was put to fit the room, or cascaded in it, from the bounds that the document gives it.
std::map<ChildWindowTag, QRect>& FittedPlaces() {
  static std::map<ChildWindowTag, QRect> places;
  return places;
}

// The document may come from a larger screen.
QRect FitInto(const SmallRectRec& bounds, const QSize& room) {
  const QSize size = QSize(bounds.Width(), bounds.Height()).boundedTo(room);
  return {QPoint(std::clamp(bounds.Left, 0, room.width() - size.width()),
                 std::clamp(bounds.Top, 0, room.height() - size.height())),
          size};
}

}  // namespace

void StoreWindowLayout() {
  MakeWindowsIfDue();  // the windows' places are part of the document, made or not yet
  for (WindowPlacement& placement : g_layout.Windows) placement.Position = 0;
  // A run without a display has only a stand-in screen, on which no window of the document stood.
  const bool no_display = QGuiApplication::platformName() == "offscreen";
  g_layout.ScreenWidth = no_display ? 0 : Workspace::Instance().screen()->size().width();
  const std::vector<TGForm*> windows = DocumentWindows();
  int position = 0;
  for (auto entry = windows.rbegin(); entry != windows.rend(); ++entry) {
    const TGForm& window = **entry;
    if (!IsStored(window)) continue;
    WindowPlacement& placement = g_layout.Of(window.Tag());
    // A window that still stands where it was fitted into a smaller room keeps the document's own bounds,
    // so that opening and saving, as a batch run without a screen does, moves no window.
    const auto fitted = FittedPlaces().find(window.Tag());
    const bool as_fitted = fitted != FittedPlaces().end() && fitted->second == window.Frame()->geometry();
    if (HasOwnBounds(window) && !(as_fitted && placement.Bounds))
      placement.Bounds = ToBounds(window.Frame()->geometry());
    if (!window.IsShown()) continue;
    placement.Position = ++position;
    if (position > 1) continue;
    g_layout.Active = window.Tag();
    g_layout.Maximized = window.Frame()->isMaximized();
  }
}

void ApplyWindowLayout() {
  Workspace& workspace = Workspace::Instance();
  const QSize screen = workspace.screen()->size();
  const WindowArrangement arrangement = ArrangeWindowsAfterRead(screen.width(), screen.height());
  FittedPlaces().clear();
  for (TGForm* window : DocumentWindows()) {
    if (!IsStored(*window)) continue;
    const std::optional<SmallRectRec>& bounds = g_layout.Of(window->Tag()).Bounds;
    if (bounds && !window->IsFloating()) {
      if (window->Frame()->isMaximized()) window->Frame()->showNormal();
      window->Frame()->setGeometry(FitInto(*bounds, workspace.viewport()->size()));
    }
    window->Hide();
  }
  for (const ChildWindowTag tag : arrangement.BackToFront) {
    if (HasWindow(tag)) ShowChild(tag);
  }
  if (arrangement.Cascade) workspace.Cascade();
  for (TGForm* window : DocumentWindows()) {
    if (IsStored(*window) && g_layout.Of(window->Tag()).Bounds)
      FittedPlaces()[window->Tag()] = window->Frame()->geometry();
  }
  if (arrangement.Maximize && ActiveChild()) ActiveChild()->Frame()->showMaximized();
  // Once the maximised window has its size.
  auto* diagram = dynamic_cast<TDiagramForm*>(ActiveChild());
  if (arrangement.Maximize && diagram && g_mode.DistributableMode &&
      g_distributable.Allows(SlotFlag::FitDiagrams))
    QMetaObject::invokeMethod(
        diagram, [diagram] { diagram->ZoomToFit(); }, Qt::QueuedConnection);
}

}  // namespace zor
