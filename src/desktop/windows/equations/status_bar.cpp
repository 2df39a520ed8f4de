/*
 * Shows a strip of flat buttons whose captions are worked out from the current settings each time
 * they are drawn up. Each panel pairs a button with the function that gives its full text; a click
 * runs the panel's action and then refreshes the whole strip. The strip is sized by its own
 * contents and may come out wider than the bar, which is how FitPanels learns how much to cut.
 * Full captions must therefore be set again before each fitting. The line and column are a plain
 * label, updated apart from the panels.
 */
#include "desktop/windows/equations/status_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/keyboard.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/unit_system.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"

namespace zor {
namespace {

constexpr quint32 kNativeLockMask = 2;  // in X11 and in Wayland's key maps

QString OnOff(bool on) { return on ? "On" : "Off"; }

QString PlaceText(int line, int column) { return QString("Line: %1    Char: %2").arg(line).arg(column); }

// Auto needs both options. With checking off the panel says Off, whatever the other option holds.
QString UnitCheckText() {
  const OptionsRec& options = g_settings.Options;
  return "Unit Chk: " + (options.CheckUnitsAutomatically && options.SetUnitsAutomatically
                             ? "Auto"
                             : OnOff(options.CheckUnitsAutomatically));
}

QString ComplexText() {
  return g_settings.Options.ComplexMode ? QString("Complex: On (%1)").arg(ImaginaryLetter()) : "Complex: Off";
}

void Toggle(bool& option) {
  option = !option;
  NotifyWindows(ProblemEvent::SettingsChanged);
}

void ToggleWarnings() {
  // Takes the value that Toggle is about to set, so that both flags agree before the windows are
  // notified.
  g_settings.Options.ShowWarnings = !g_warnings.AlwaysShowWarnings;
  Toggle(g_warnings.AlwaysShowWarnings);
}

// Off, on with i, on with j.
void CycleComplexMode() {
  OptionsRec& options = g_settings.Options;
  if (options.ComplexMode && options.ImaginaryJ) {
    options.ComplexMode = false;
  } else {
    // The exchange yields the old mode. From off it puts false into ImaginaryJ, giving i; from on
    // with i it puts true there, giving j. The branch above then switches off.
    options.ImaginaryJ = std::exchange(options.ComplexMode, true);
  }
  // The main module has its own copy of the flag, which must follow the setting before the windows
  // hear of the change.
  MainModule().ComplexMode = options.ComplexMode;
  ResetSolution(ResetMode::DisposeRoutines);
  NotifyWindows(ProblemEvent::SettingsChanged);
}

}  // namespace

EquationStatusBar::EquationStatusBar() : strip_(new QWidget(this)) {
  auto* row = new QHBoxLayout(strip_);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(fontMetrics().averageCharWidth());
  row->setSizeConstraint(QLayout::SetFixedSize);

  AddPanel(
      "Show or hide these settings", [this] { return status_details_ ? "X" : " "; },
      [this] { status_details_ = !status_details_; });
  // Reserves room for a long position, so that ShowPlace can change the text without fitting the
  // panels again.
  place_ = AddLabel(PlaceText(9999, 999));
  AddPanel(
      "Wrap long lines", [] { return "Wrap: " + OnOff(g_settings.Options.WordWrap); },
      [] { Toggle(g_settings.Options.WordWrap); });
  // The owner supplies the action. The caption changes only once ShowOverwrite reports the new
  // state.
  AddPanel(
      "Insert or overwrite", [this] { return overwrite_ ? "Overwrite" : "Insert"; },
      [this] { OnOverwriteClick(); });
  AddPanel(
      "Caps Lock", [this] { return "Caps Lock: " + OnOff(caps_lock_); },
      [] {
        // Where the display cannot be told, the key stays as it is and the panel only shows it.
        if (!ToggleCapsLock()) QApplication::beep();
      });
  AddPanel(
      "Unit system", [] { return ToQString(GetUnitSystemText()); },
      [] { Commands().Run(Command::UnitSystem); });
  AddPanel(
      "Show warnings after a calculation", [] { return "Warnings: " + OnOff(g_warnings.AlwaysShowWarnings); },
      ToggleWarnings);
  AddPanel("Check units automatically", UnitCheckText,
           [] { Toggle(g_settings.Options.CheckUnitsAutomatically); });
  AddPanel("Complex algebra", ComplexText, CycleComplexMode);
  ShowPlace(1, 1);
  UpdateStatusBar();
  // The bar has no layout of its own to give it a height, so it takes that of the filled strip.
  setFixedHeight(row->sizeHint().height());
}

void EquationStatusBar::AddPanel(const QString& hint, std::function<QString()> text,
                                 std::function<void()> click) {
  auto* button = new QToolButton;
  button->setAutoRaise(true);
  // Clicking a panel must not take the keyboard focus from the text being typed.
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(hint);
  connect(button, &QToolButton::clicked, this, [this, click = std::move(click)] {
    click();
    UpdateStatusBar();
  });
  strip_->layout()->addWidget(button);
  panels_.push_back({button, std::move(text)});
}

QLabel* EquationStatusBar::AddLabel(const QString& widest_text) {
  auto* label = new QLabel;
  label->setMinimumWidth(fontMetrics().horizontalAdvance(widest_text));
  strip_->layout()->addWidget(label);
  return label;
}

void EquationStatusBar::UpdateStatusBar() {
  for (const Panel& panel : panels_) {
    panel.Button->setText(panel.Text());
    // The first panel stays visible, as it is the one that brings the others back.
    panel.Button->setVisible(status_details_ || &panel == &panels_.front());
  }
  place_->setVisible(status_details_);
  FitPanels();
}

void EquationStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Without the full captions a bar that grows wider would keep its shortened ones.
  for (const Panel& panel : panels_) panel.Button->setText(panel.Text());
  FitPanels();
}

// Works from the last panel back and never shortens the first. Suppose the strip is 60 too wide: a
// last caption 100 wide may keep 40, which ends the loop. One that is 50 wide with a minimum of 20
// goes down to about 20, and the panel before it must give up the other 30 or so.
void EquationStatusBar::FitPanels() {
  strip_->adjustSize();
  int overflow = strip_->width() - width();
  for (auto panel = panels_.rbegin(); overflow > 0 && panel + 1 != panels_.rend(); ++panel) {
    QToolButton& button = *panel->Button;
    if (button.isHidden()) continue;
    const QString text = panel->Text();
    const QFontMetrics metrics = button.fontMetrics();
    const int wide = metrics.horizontalAdvance(text);
    // A pixel more, since elidedText measures the shortened text afresh.
    const int narrow = std::max(metrics.horizontalAdvance(text.left(1) + u'…') + 1, wide - overflow);
    button.setText(metrics.elidedText(text, Qt::ElideRight, narrow));
    // Counts the width really gained, since the elided text can be narrower than it was allowed to
    // be.
    overflow -= wide - metrics.horizontalAdvance(button.text());
  }
  strip_->adjustSize();
}

void EquationStatusBar::ShowPlace(int line, int column) { place_->setText(PlaceText(line, column)); }

void EquationStatusBar::ShowOverwrite(bool overwrite) {
  if (std::exchange(overwrite_, overwrite) != overwrite) UpdateStatusBar();
}

// The two tests are combined as an exclusive or. Pressing Caps Lock with the lock bit clear gives
// on, and pressing it with the bit set gives off; any other key gives the bit as it stands.
void EquationStatusBar::FollowKey(const QKeyEvent& key) {
  // An event carries the state from before its key.
  const bool locked = ((key.nativeModifiers() & kNativeLockMask) != 0) != (key.key() == Qt::Key_CapsLock);
  if (std::exchange(caps_lock_, locked) != locked) UpdateStatusBar();
}

}  // namespace zor
