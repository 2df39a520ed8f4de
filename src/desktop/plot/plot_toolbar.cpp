/*
 * A small panel of plot tools that floats over the plot window and can be dragged by its own
 * surface. Clicks on its buttons go straight to the form, which does the work. A drag runs press,
 * move, release, sharing a flag and the grabbed point; moves may run past the right or bottom
 * edge, and the release pulls the panel back inside.
 */
#include "desktop/plot/plot_toolbar.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

#include "desktop/plot/plot_animation_panel.h"
#include "desktop/plot/plot_form.h"
#include "desktop/toolkit/icons.h"

namespace zor {
namespace {

constexpr int kGripWidth = 8;  // the panel's edge by which it is dragged

QToolButton* AddButton(QBoxLayout& layout, const QString& icon, const QString& tip, bool checkable) {
  auto* button = new QToolButton;
  button->setIcon(Icon(icon));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setCheckable(checkable);
  button->setAutoRaise(true);
  // A click leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  layout.addWidget(button);
  return button;
}

}  // namespace

PlotToolBar::PlotToolBar(TPlotForm& form) : QFrame(&form), form_(form) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setCursor(Qt::SizeAllCursor);
  auto* layout = new QVBoxLayout(this);
  // The wider top margin leaves a strip without buttons, where a press reaches the panel itself.
  layout->setContentsMargins(2, kGripWidth, 2, 2);
  layout->setSpacing(0);
  TextButton = AddButton(*layout, "diagram_text", "Add text", false);
  LineButton = AddButton(*layout, "diagram_line", "Add line", true);
  BoxButton = AddButton(*layout, "diagram_rectangle", "Add rectangle ", true);
  CircleButton = AddButton(*layout, "diagram_ellipse", "Add ellipse", true);
  AlignButton = AddButton(*layout, "diagram_align", "Align", true);
  CrossHairsButton = AddButton(*layout, "plot_crosshairs", "Crosshairs", true);
  MovePlotButton = AddButton(*layout, "plot_move", "Move Plot", true);
  ZoomBtn = AddButton(*layout, "plot_zoom", "Zoom Selection", true);
  // Child widgets inherit the panel's move cursor unless they set their own.
  for (QToolButton* button : findChildren<QToolButton*>()) button->setCursor(Qt::ArrowCursor);
  AlignButton->setEnabled(false);

  connect(TextButton, &QToolButton::clicked, &form, &TPlotForm::AddTextClick);
  connect(LineButton, &QToolButton::clicked, &form, [&form] { form.AddLine(); });
  connect(BoxButton, &QToolButton::clicked, &form, [&form] { form.AddBox(ObjectKind::Rectangle); });
  connect(CircleButton, &QToolButton::clicked, &form, [&form] { form.AddBox(ObjectKind::Ellipse); });
  connect(AlignButton, &QToolButton::clicked, &form, &TPlotForm::AlignButtonClick);
  connect(CrossHairsButton, &QToolButton::clicked, &form, &TPlotForm::CrossHairsButtonClick);
  connect(MovePlotButton, &QToolButton::clicked, &form, &TPlotForm::MovePlotButtonClick);
  connect(ZoomBtn, &QToolButton::clicked, &form, &TPlotForm::ZoomBtnClick);
  adjustSize();
}

void PlotToolBar::MoveInside(QPoint place) {
  const QSize room = parentWidget()->size();
  // The outer max wins when the window is smaller than the panel, pinning it at 0. In a window 300
  // wide, a panel 30 wide asked to go to 290 lands at 270.
  place.setX(std::max(0, std::min(place.x(), room.width() - width())));
  place.setY(std::max(0, std::min(place.y(), room.height() - height())));
  move(place);
}

void PlotToolBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  form_.Animation().StopPlay();
  dragging_ = true;
  grab_ = event->position().toPoint();
  grabMouse();
}

// Dropped where the pointer takes it, never above or left of the window.
void PlotToolBar::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // The event position is relative to the moving panel, so it is mapped to the parent first. With
  // the panel at x 40, grabbed at 5 and the pointer now at 12, the new x is 52 - 5 = 47.
  const QPoint to = mapToParent(event->position().toPoint()) - grab_;
  move(std::max(0, to.x()), std::max(0, to.y()));
}

void PlotToolBar::mouseReleaseEvent(QMouseEvent*) {
  if (!dragging_) return;
  dragging_ = false;
  releaseMouse();
  MoveInside(pos());
  form_.MPRFreshen(g_plots.ShownPlot);
}

}  // namespace zor
