/*
 * Plays a plot frame by frame inside Animate, which returns only when the play is over. Between
 * frames Wait runs a nested event loop, so clicks and other events are still handled during the
 * play. Their handlers steer it through running_ and ended_, which Wait, PlayPass and Animate
 * test. FollowPlot ties the panel to the shown plot, whose settings keep its mode and place.
 * PaintMarks stands apart from the play and draws the row left in marked_row_.
 */
#include "desktop/plot/plot_animation_panel.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_style.h"
#include "desktop/toolkit/icons.h"
#include "engine/core/run_state.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot_animation.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

constexpr int kMarkColorIndex = 2;
// Counts for JPEG files only; SavePlotPicture ignores it for the other formats.
constexpr int kJpegQuality = 99;

QToolButton* PanelButton(const char* icon, const QString& hint, bool checkable = false) {
  auto* button = new QToolButton;
  button->setIcon(Icon(icon));
  button->setText(hint);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  button->setCheckable(checkable);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

PlotAnimationPanel::PlotAnimationPanel(QWidget* view, std::function<void()> repaint)
    : QFrame(view),
      repaint_(std::move(repaint)),
      start_(PanelButton("animation_start", "Start", true)),
      pause_(PanelButton("animation_pause", "Pause", true)),
      stop_(PanelButton("stop", "Stop", true)),
      loop_(PanelButton("animation_loop", "Loop", true)),
      close_(PanelButton("close", "Close")) {
  setObjectName("AnimatePanel");
  setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  setAutoFillBackground(true);
  setCursor(Qt::SizeAllCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 2, 2);
  row->setSpacing(1);
  // Without a cursor of its own a button would show the panel's. Adding it to the row also gives
  // it the panel as parent, which then owns it.
  for (QToolButton* button : {start_, pause_, stop_, loop_, close_}) {
    button->setCursor(Qt::ArrowCursor);
    row->addWidget(button);
  }
  stop_->setChecked(true);
  connect(start_, &QToolButton::clicked, this, [this] {
    // The click has already flipped the checkable button, so a second click during a play would
    // leave it looking released.
    start_->setChecked(true);
    if (!playing_) Animate();
  });
  // Releasing Pause lets the play go on; the Start button shows it.
  connect(pause_, &QToolButton::toggled, this, [this](bool down) {
    if (!down && playing_) start_->setChecked(true);
  });
  connect(stop_, &QToolButton::clicked, this, [this] {
    stop_->setChecked(true);
    StopPlay();
  });
  connect(loop_, &QToolButton::clicked, this, [this] {
    if (MPRRec* plot = ShownPlotRec()) {
      plot->Settings.AnimationMode =
          plot->Settings.AnimationMode == PlotAnimation::Once ? PlotAnimation::Loop : PlotAnimation::Once;
      loop_->setChecked(plot->Settings.AnimationMode == PlotAnimation::Loop);
      MarkDocumentChanged();
    }
  });
  connect(close_, &QToolButton::clicked, this, [this] { Close(); });
  hide();
}

void PlotAnimationPanel::FollowPlot() {
  if (playing_ && g_plots.ShownPlot != playing_plot_) EndPlay();
  const MPRRec* plot = ShownPlotRec();
  const bool plays = plot && plot->Settings.AnimationMode != PlotAnimation::Off;
  if (plays) {
    loop_->setChecked(plot->Settings.AnimationMode == PlotAnimation::Loop);
    adjustSize();
    // Within the view, whatever window the place was stored from.
    const QSize room = parentWidget()->size() - size();
    // With a view 300 wide, a panel 120 wide and a stored left of 250, the panel goes to 180. In a
    // view narrower than the panel the room is negative, and the outer max gives 0.
    move(std::max(0, std::min(plot->Settings.AnimationPanelLeft, room.width())),
         std::max(0, std::min(plot->Settings.AnimationPanelTop, room.height())));
    raise();
  }
  setVisible(plays);
}

void PlotAnimationPanel::EndPlay() {
  ended_ = true;
  running_ = false;
}

void PlotAnimationPanel::Close() {
  // A play in progress finishes in Animate after this returns. The mode set to Off makes
  // FollowPlot keep the panel hidden.
  EndPlay();
  if (MPRRec* plot = ShownPlotRec()) plot->Settings.AnimationMode = PlotAnimation::Off;
  hide();
  MarkDocumentChanged();
}

void PlotAnimationPanel::Wait(int ms) {
  last_delay_ = ms;
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer tick;
  // Short ticks let Stop, Pause and EndPlay take effect quickly: a wait of 500 ms is checked every
  // 10 ms, one of 4 ms every 4 ms.
  tick.setInterval(std::clamp(ms, 1, 10));
  connect(&tick, &QTimer::timeout, &loop, [&] {
    // While Pause is down the wait starts again.
    if (pause_->isChecked()) clock.restart();
    if (ended_ || !running_ || clock.elapsed() >= ms) loop.quit();
  });
  tick.start();
  if (!ended_ && running_ && ms > 0) loop.exec();
}

bool PlotAnimationPanel::PlayPass(int plot_no, const std::vector<int>& frames, bool to_files,
                                  const Path& file) {
  const size_t plots = g_plots.PlotList.size();
  for (size_t k = 0; k < frames.size(); ++k) {
    // A change of the plot list or of the shown plot ends the play.
    MPRRec* plot = PlotOf(plot_no);
    // The plot is looked up anew for each frame, since events handled in Wait may have changed the
    // list and left an old pointer dangling. Writing to files goes on whichever plot is shown.
    if (!plot || g_plots.PlotList.size() != plots || (!to_files && (ended_ || g_plots.ShownPlot != plot_no)))
      return false;
    ShowAnimationFrame(*plot, frames[k]);
    if (to_files) {
      if (SavePlotPicture(*plot, AnimationFrameFile(file, static_cast<int>(k) + 1), kJpegQuality)) continue;
      write_failed_ = true;
      return false;
    }
    if (repaint_) repaint_();
    // After Stop the remaining frames are still shown, but without a wait between them.
    if (running_) Wait(AnimationDelayMs(plot->Settings.AnimationSpeed));
  }
  return true;
}

bool PlotAnimationPanel::Animate(bool to_files, const Path& file) {
  MPRRec* plot = ShownPlotRec();
  if (!plot || playing_) return false;
  const std::vector<int> frames = AnimationFrameNumbers(*plot);
  if (frames.empty()) return false;
  const int plot_no = g_plots.ShownPlot;
  playing_plot_ = plot_no;
  ended_ = false;
  running_ = true;
  playing_ = true;
  start_->setChecked(true);
  stop_->setChecked(false);
  write_failed_ = false;
  bool whole_pass = true;
  // The mode is read again after each pass, so a click on Loop midway counts when that pass ends.
  // Files get a single pass.
  do {
    whole_pass = PlayPass(plot_no, frames, to_files, file);
  } while (whole_pass && !to_files && !ended_ && running_ && PlotOf(plot_no) &&
           PlotOf(plot_no)->Settings.AnimationMode == PlotAnimation::Loop);
  if (MPRRec* played = PlotOf(plot_no)) ShowWholePlot(*played);
  // Must be cleared before Pause is released below, or the toggled handler would press Start down
  // again.
  playing_ = false;
  running_ = false;
  ended_ = false;
  start_->setChecked(false);
  pause_->setChecked(false);
  stop_->setChecked(true);
  if (repaint_) repaint_();
  // Only a failed write gives false here; a play cut short by Stop or EndPlay still gives true.
  return !write_failed_;
}

void PlotAnimationPanel::PaintMarks(QPainter& painter, MPRRec& plot) {
  // Taking the row resets it, so a later paint with no new MarkRow returns early and leaves
  // last_marks_ as it was.
  const int row = std::exchange(marked_row_, 0);
  if (row < 1) return;
  last_marks_.clear();
  PlotCanvas canvas{.Painter = painter};
  const SmallRectRec& frame = plot.Settings.Frame;
  const QRect frame_rect(QPoint(frame.Left, frame.Top), QPoint(frame.Right, frame.Bottom));
  for (PlotRec& curve : plot.Curves) {
    if (!curve.TableTied) continue;
    const std::optional<int> point = PointOfRow(curve, row);
    if (!point) continue;
    const auto pixel = PointPixel(plot, curve, *point);
    if (!pixel) continue;
    last_marks_.emplace_back(pixel->first, pixel->second);
    DrawPlotSymbol(canvas, last_marks_.back(), kAnimationMarker, kMarkColorIndex, curve.SymbolSize, 1,
                   frame_rect, frame_rect.bottom());
  }
}

void PlotAnimationPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
  dragging_ = true;
  drag_from_ = event->position().toPoint();
}

void PlotAnimationPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // Keeps the grabbed point under the mouse: a panel at (50, 30) grabbed at (5, 5), with the mouse
  // now at (15, 8) inside it, moves to (60, 33).
  const QPoint place = mapToParent(event->position().toPoint() - drag_from_);
  move(std::max(0, place.x()), std::max(0, place.y()));
}

void PlotAnimationPanel::mouseReleaseEvent(QMouseEvent*) {
  if (!std::exchange(dragging_, false)) return;
  if (MPRRec* plot = ShownPlotRec()) {
    plot->Settings.AnimationPanelLeft = x();
    plot->Settings.AnimationPanelTop = y();
    MarkDocumentChanged();
  }
}

}  // namespace zor
