#pragma once

#include <QFrame>

class QToolButton;

namespace zor {

class TPlotForm;

// The Plot window's drawing tools: a small panel that floats over the plot, which the user drags by its
// edge to wherever it is out of the way, and closes.
class PlotToolBar : public QFrame {
 public:
  explicit PlotToolBar(TPlotForm& form);

  QToolButton* TextButton;
  QToolButton* LineButton;
  QToolButton* BoxButton;
  QToolButton* CircleButton;
  QToolButton* AlignButton;
  QToolButton* CrossHairsButton;
  QToolButton* MovePlotButton;
  QToolButton* ZoomBtn;

  // Inside the parent's client area, as near `place` as it fits.
  void MoveInside(QPoint place);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TPlotForm& form_;
  QPoint grab_;  // where in the panel it is held while dragged
  bool dragging_ = false;
};

}  // namespace zor
