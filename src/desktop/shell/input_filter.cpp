#include "desktop/shell/input_filter.h"

#include <QApplication>
#include <QKeyEvent>

#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"

namespace zor {
namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The macro window stays open to input for the sake of its Stop button.
bool IsInProblemWindow(const QWidget* widget) {
  const std::vector<TGForm*> windows = DocumentWindows();
  return std::any_of(windows.begin(), windows.end(), [widget](const TGForm* window) {
    return window->Tag() != ChildWindowTag::Macro && window->isAncestorOf(widget);
  });
}

bool IsKeypadPoint(const QKeyEvent& key) {
  return key.key() == Qt::Key_Period && key.modifiers() == Qt::KeypadModifier;
}

}  // namespace

InputFilter::InputFilter() { qApp->installEventFilter(this); }

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends this just before it looks for a shortcut, which must not meet the state of a moment ago.
  if (event->type() == QEvent::ShortcutOverride) Commands().Refresh();
  if (!IsInput(event->type()) || !watched->isWidgetType() || DialogOpen()) return false;

  if (event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<QKeyEvent&>(*event);
    if (key.key() == Qt::Key_Escape && (g_run.IsBusy() || g_mode.MacroLogOn)) {
      g_run.StopRequested = true;
      return true;
    }
    if (IsKeypadPoint(key) && g_separators.UsesDecimalComma()) {
      QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::KeypadModifier, ",");
      QApplication::sendEvent(watched, &comma);
      return true;
    }
  }
  return (g_run.Calculating || g_mode.MacroLogOn) && IsInProblemWindow(static_cast<QWidget*>(watched));
}

}  // namespace zor
