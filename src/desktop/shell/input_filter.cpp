#include "desktop/shell/input_filter.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

#include "desktop/diagram/animation_bar.h"
#include "desktop/macros/calculator.h"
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

// The macro window stays open to input for the sake of its Stop button, and the diagram's animation bar so
// that a run can be paused, stepped and stopped.
bool IsInProblemWindow(const QWidget* widget) {
  if (const TAnimationBar* bar = AnimationBar(); bar && g_run.Animating && bar->isAncestorOf(widget))
    return false;
  const std::vector<TGForm*> windows = DocumentWindows();
  return std::any_of(windows.begin(), windows.end(), [widget](const TGForm* window) {
    return window->Tag() != ChildWindowTag::Macro && window->isAncestorOf(widget);
  });
}

// In the calculator, as in a dialog, the keypad's decimal key types what the keyboard gives it.
bool InCalculator(const QObject* watched) {
  return TCalculator::Instance() && static_cast<const QWidget*>(watched)->window() == TCalculator::Instance();
}

bool IsKeypadPoint(const QKeyEvent& key) {
  return key.key() == Qt::Key_Period && key.modifiers() == Qt::KeypadModifier;
}

}  // namespace

InputFilter::InputFilter() { qApp->installEventFilter(this); }

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
  const bool is_key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (is_key && watched->isWidgetType() &&
      IsRestOfClosingKey(static_cast<QWidget&>(*watched), static_cast<QKeyEvent&>(*event)))
    return true;
  // Qt sends this just before it looks for a shortcut, which must not meet the state of a moment ago.
  if (event->type() == QEvent::ShortcutOverride) Commands().Refresh();
  if (!IsInput(event->type()) || !watched->isWidgetType() || DialogOpen()) return false;

  if (event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<QKeyEvent&>(*event);
    if (key.key() == Qt::Key_Escape && (g_run.IsBusy() || g_mode.MacroLogOn)) {
      g_run.StopRequested = true;
      return true;
    }
    if (IsKeypadPoint(key) && g_separators.UsesDecimalComma() && !InCalculator(watched)) {
      QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::KeypadModifier, ",");
      QApplication::sendEvent(watched, &comma);
      return true;
    }
  }
  return (g_run.Calculating || g_mode.MacroLogOn) && IsInProblemWindow(static_cast<QWidget*>(watched));
}

// The press of Enter or Esc closes a dialog, and its repeats and its release then go to whatever has the
// focus next, such as the Equations window.
bool InputFilter::IsRestOfClosingKey(const QWidget& widget, const QKeyEvent& key) {
  auto* dialog = qobject_cast<QDialog*>(widget.window());
  const bool in_dialog = dialog && dialog->isModal();
  if (key.type() == QEvent::KeyPress && !key.isAutoRepeat()) {
    dialog_key_ = in_dialog ? key.key() : 0;
    dialog_ = in_dialog ? dialog : nullptr;
    return false;
  }
  if (dialog_key_ == 0 || key.key() != dialog_key_) return false;
  const bool closed = !dialog_ || !dialog_->isVisible() || dialog != dialog_;
  if (key.type() == QEvent::KeyRelease && !key.isAutoRepeat()) dialog_key_ = 0;
  return closed;
}

}  // namespace zor
