#pragma once

// The animation control bar of the main Diagram window: Play repeats the Solve command or solves the rows of
// a Parametric table, refreshing the diagram after each row or integration step, at the pace chosen on the
// bar; Pause, Step, Loop and Stop steer the run, and Save Movie writes every n-th picture as a metafile.

#include <QFrame>
#include <QString>
#include <filesystem>

#include "engine/analysis/table_animation.h"

class QButtonGroup;
class QLineEdit;
class QSlider;
class QToolButton;

namespace zor {

class TDiagramForm;

class TAnimationBar : public QFrame, public TableAnimation {
 public:
  explicit TAnimationBar(TDiagramForm& main);
  ~TAnimationBar() override;

  // Shows, hides and places the bar as the diagram's record says, and sets its buttons from it.
  void Load();
  // Adds the bar to the diagram, as the calculate-button tool's chooser does.
  void AddToDiagram();

  void AnimationStartBClick();
  void PauseAnimationBClick();
  void StopAnimationBClick();
  void AnimationStepBClick();
  void SaveMovieBClick();
  // Starts a run of the bar's action.
  void StartAnimation();
  // After a row or a step: the windows show it, a frame may be written, and Step pauses.
  void AnimateInvalidate();

  int AnimationInterval() override;
  void MarkRun(int run) override;
  void DrawRun(int run) override;
  void WaitUntil(int64_t tick) override;
  void ShowLoopCounter(int counter) override;
  bool IsLooping() override;
  void StopLooping() override;

  // Writes the window as it is now into an enhanced metafile; false when the file cannot be written.
  bool WriteAnimationFrame(const std::filesystem::path& file);
  // Starts saving every `interval`-th picture into the folder as Frame_1.emf, Frame_2.emf, ...
  void BeginFrames(const std::filesystem::path& folder, int interval);
  int FramesWritten() const { return frame_file_number_; }

  QToolButton* Button(const QString& hint) const;
  QString RunText() const;
  QString LoopText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* AddButton(const QString& icon, const QString& hint, bool in_group);
  void PutStopDown();
  void Properties();
  void RunAllChosenTables();

  TDiagramForm& main_;
  QButtonGroup* group_;
  QToolButton* play_;
  QToolButton* pause_;
  QToolButton* stop_;
  QToolButton* step_;
  QToolButton* loop_;
  QToolButton* save_movie_;
  QLineEdit* loop_edit_;
  QSlider* interval_;
  QLineEdit* run_edit_;
  bool paused_ = false;
  int frame_step_ = -1;
  int last_saved_step_ = 0;
  int frame_file_number_ = -1;
  int frame_interval_ = 1;
  std::filesystem::path movie_folder_;
  QPoint drag_from_;
  bool dragging_ = false;
};

// The bar of the main Diagram window, once that window exists.
TAnimationBar* AnimationBar();

// The question of the calculate-button tool: true for the bar, false for a button, nothing for Cancel.
std::optional<bool> ChooseAnimationBar();

}  // namespace zor
