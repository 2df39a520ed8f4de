#pragma once

// The time sequence of a plot: a small floating panel (Start, Pause, Stop, Loop and close) over the Plot
// window, the play of its frames, their pictures in files, and the mark of the row that a table run is
// solving.

#include <QFrame>
#include <functional>

#include "engine/platform/files.h"
#include "engine/plot/plot.h"

class QToolButton;

namespace zor {

class PlotAnimationPanel : public QFrame {
 public:
  // `repaint` draws the shown plot at once.
  PlotAnimationPanel(QWidget* view, std::function<void()> repaint);

  // Shows the panel for a plot that plays, where it was left; any other plot, or none, stops the play.
  void FollowPlot();
  // Plays the shown plot, or writes one picture of each frame to the files named after `file`. False when
  // the plot has nothing to play or a file could not be written.
  bool Animate(bool to_files = false, const Path& file = {});
  // The Stop button: the pass runs to its last frame without waiting.
  void StopPlay() { running_ = false; }
  // Escape, a save, a change of plot: the play ends at once, and the plot shows whole again.
  void EndPlay();
  bool Running() const { return running_ || playing_; }
  // Milliseconds that each frame of the play last waited, for those who measure it.
  int LastDelay() const { return last_delay_; }

  // A table run solved row `row`: the next paint marks the point it gave on each table-tied curve.
  void MarkRow(int row) { marked_row_ = row; }
  // Draws the marks that MarkRow asked for, once.
  void PaintMarks(QPainter& painter, MPRRec& plot);
  // Where the last marks were drawn, in the plot's pixels.
  const std::vector<QPoint>& LastMarks() const { return last_marks_; }

  QToolButton* StartButton() const { return start_; }
  QToolButton* PauseButton() const { return pause_; }
  QToolButton* LoopButton() const { return loop_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool PlayPass(int plot_no, const std::vector<int>& frames, bool to_files, const Path& file);
  void Wait(int ms);
  void Close();

  std::function<void()> repaint_;
  QToolButton* start_;
  QToolButton* pause_;
  QToolButton* stop_;
  QToolButton* loop_;
  QToolButton* close_;
  bool running_ = false;  // cleared by Stop: the pass ends without waiting
  bool ended_ = false;    // set by Escape and whatever must end the play now
  bool playing_ = false;  // inside Animate
  bool write_failed_ = false;
  int playing_plot_ = 0;
  int last_delay_ = 0;
  int marked_row_ = 0;
  std::vector<QPoint> last_marks_;
  QPoint drag_from_;
  bool dragging_ = false;
};

}  // namespace zor
