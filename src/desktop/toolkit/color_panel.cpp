/*
 * Paints a color as a framed patch and opens the color dialog on a click or key press. The
 * callback follows a choice made there, not a direct `SetValue`.
 */
#include "desktop/toolkit/color_panel.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "desktop/toolkit/colors.h"

namespace zor {

ColorPanel::ColorPanel(std::function<void()> chosen) : chosen_(std::move(chosen)) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(40, 22);
  setAccessibleName("Color");
}

void ColorPanel::SetValue(ColorRef value) {
  value_ = value;
  update();
}

void ColorPanel::Choose() {
  const QColor color = QColorDialog::getColor(ToQColor(value_), this);
  if (!color.isValid()) return;
  SetValue(ToColorRef(color));
  if (chosen_) chosen_();
}

void ColorPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  // The inset leaves room for the dotted focus line.
  painter.fillRect(contentsRect().adjusted(2, 2, -2, -2), ToQColor(value_));
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(contentsRect().adjusted(0, 0, -1, -1));
  }
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the patch cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Choose();
}

void ColorPanel::keyPressEvent(QKeyEvent* event) {
  // Return is consumed here, so it does not reach the dialog's default button; other keys pass on.
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) return Choose();
  QFrame::keyPressEvent(event);
}

}  // namespace zor
