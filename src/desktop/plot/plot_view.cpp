/*
 * Shows the current plot in a scrollable widget and passes mouse and key input on to the form.
 * Measure finds the rectangle that the drawing covers, FitToPlot turns it into a widget size, and
 * paintEvent draws either the live plot or the picture kept by HoldPicture, with the marks and the
 * overlay on top. Plot records lie kPlotTabHeight lower than view pixels, so painting in record
 * coordinates shifts the painter up first.
 */
#include "desktop/plot/plot_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

#include "desktop/plot/plot_animation_panel.h"
#include "desktop/plot/plot_canvas.h"
#include "desktop/plot/plot_painter.h"
#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/plot/surface_grid.h"

namespace zor {
namespace {

// Room beyond the far corner of what is drawn, so that the scroll range covers all of it.
constexpr QSize kDrawnCornerRoom(4, 16);

}  // namespace

TPlotForm::PlotView::PlotView(TPlotForm& form) : form_(form) {
  // Qt no longer clears the background before a paint, so PaintPlot has to fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TPlotForm::PlotView::Measure() {
  drawn_ = inked_ = {};
  if (const MPRRec* plot = form_.Shown(); plot && IsSurfacePlot(*plot)) {
    // The scene fills its frame; what lies over it is drawn inside.
    drawn_ = PlotBoundingBox(*plot);
  } else if (plot) {
    // One pixel is enough: only the rectangle that Draw returns is wanted, not the image.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    inked_ = Draw(painter, *plot);
    drawn_ = inked_ | PlotBoundingBox(*plot);
  }
  FitToPlot();
}

QSize TPlotForm::PlotView::Needed() const {
  // An empty drawing gives an invalid size of -1 by -1, which expandedTo in FitToPlot replaces
  // with the room available.
  return drawn_.isEmpty() ? QSize()
                          : QSize(drawn_.right(), drawn_.bottom() - kPlotTabHeight) + kDrawnCornerRoom;
}

void TPlotForm::PlotView::FitToPlot() {
  if (form_.ShowsSurface()) {
    if (size() != form_.scroller_->maximumViewportSize()) resize(form_.scroller_->maximumViewportSize());
    update();
    return;
  }
  const QSize needed = Needed();
  QSize room = form_.scroller_->maximumViewportSize();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // A scroll bar along one side takes room from the other. With a bar of 15, a room of 600 by 400
  // and a need of 700 by 390, the height left is 385, so the vertical bar is needed too.
  if (needed.width() > room.width()) room.rheight() -= bar;
  if (needed.height() > room.height()) room.rwidth() -= bar;
  const QSize size = needed.expandedTo(room);
  if (size != this->size()) resize(size);
  update();
}

void TPlotForm::PlotView::HoldPicture() {
  MPRRec* plot = form_.Shown();
  if (!plot) return;
  // Handles belong to the outlines while they move.
  std::vector<bool> selected;
  for (PlotObjectRec& object : plot->Objects) {
    selected.push_back(object.Selected);
    object.Selected = false;
  }
  // The picture has device pixels but is painted in logical ones, so it stays sharp on scaled
  // screens.
  held_ = QImage(size() * devicePixelRatioF(), QImage::Format_RGB32);
  held_.setDevicePixelRatio(devicePixelRatioF());
  QPainter painter(&held_);
  PaintPlot(painter, plot);
  for (size_t i = 0; i < selected.size(); ++i) plot->Objects[i].Selected = selected[i];
}

void TPlotForm::PlotView::DropPicture() {
  held_ = {};
  update();
}

void TPlotForm::PlotView::PaintPlot(QPainter& painter, const MPRRec* plot) {
  painter.fillRect(rect(),
                   plot && plot->Settings.WhiteBackground ? QColor(Qt::white) : palette().window().color());
  if (!plot || plot->Curves.empty() || plot->Curves.front().Kind == PlotKind::Unfinished) return;
  // Drawing can reach past what was measured. The resize is queued because it must not happen
  // inside a paint event, and drawn_ grows first so that the next paint does not ask again.
  if (const QRect drawn = Draw(painter, *plot); !drawn_.contains(drawn)) {
    drawn_ |= drawn;
    QMetaObject::invokeMethod(
        this, [this] { FitToPlot(); }, Qt::QueuedConnection);
  }
}

void TPlotForm::PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (held_.isNull()) {
    PaintPlot(painter, form_.Shown());
  } else {
    painter.drawImage(0, 0, held_);
  }
  painter.translate(0, -kPlotTabHeight);
  if (MPRRec* plot = form_.Shown()) form_.animation_->PaintMarks(painter, *plot);
  form_.PaintOverlay(painter);
}

QRect TPlotForm::PlotView::Draw(QPainter& painter, const MPRRec& plot) {
  // DisplayPlot may change the global error and the stop request; both get back the values they
  // had before.
  const ErrorState pending = g_error;
  const bool stop = g_run.StopRequested;
  painter.save();
  painter.translate(0, -kPlotTabHeight);
  const QRect drawn = DisplayPlot(PlotCanvas{painter}, plot, PlotGeometry::Of(plot));
  painter.restore();
  g_error = pending;
  g_run.StopRequested = stop;
  return drawn;
}

void TPlotForm::PlotView::mousePressEvent(QMouseEvent* event) { form_.FormMouseDown(event); }
void TPlotForm::PlotView::mouseMoveEvent(QMouseEvent* event) { form_.FormMouseMove(event); }
void TPlotForm::PlotView::mouseReleaseEvent(QMouseEvent* event) { form_.FormMouseUp(event); }

void TPlotForm::PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // FormDblClick takes no position, so the point must be stored before the call.
  form_.click_point_ = PlotPoint(event->position().toPoint());
  form_.FormDblClick();
}

void TPlotForm::PlotView::keyPressEvent(QKeyEvent* event) {
  if (!form_.FormKeyDown(event)) QWidget::keyPressEvent(event);
}

void TPlotForm::PlotView::keyReleaseEvent(QKeyEvent* event) {
  if (!form_.FormKeyUp(event)) QWidget::keyReleaseEvent(event);
}

}  // namespace zor
