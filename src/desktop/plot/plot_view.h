#pragma once

// The widget that the Plot window draws its shown plot on; private to the window.

#include <QImage>
#include <QWidget>

#include "desktop/plot/plot_form.h"

namespace zor {

// The shown plot, drawn in the coordinates of its records, whose origin lies above the tabs. While the
// mouse drags, the plot is drawn once into a picture and only the outlines of the drag over it.
class TPlotForm::PlotView : public QWidget {
 public:
  explicit PlotView(TPlotForm& form);

  // Takes in the shown plot: what it covers when drawn, labels and all.
  void Measure();
  // The room that the drawing takes, from the top of the view.
  QSize Needed() const;
  // What the plot draws, in the coordinates of its records.
  QRect Inked() const { return inked_; }
  // As large as the drawing, and at least as large as the room that the scroll bars leave.
  void FitToPlot();

  // Draws the plot once, as it now stands without its selection marks, for the outlines to go over.
  void HoldPicture();
  // Back to drawing the plot itself.
  void DropPicture();
  bool HoldsPicture() const { return !held_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // Painting may run while a calculation waits for the user; it must not leave an error behind.
  static QRect Draw(QPainter& painter, const MPRRec& plot);
  void PaintPlot(QPainter& painter, const MPRRec* plot);

  TPlotForm& form_;
  QRect drawn_;  // with the room that the labels may take
  QRect inked_;
  QImage held_;
};

}  // namespace zor
