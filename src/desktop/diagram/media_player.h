#pragma once

// The movies and sounds of the diagram's audio-visual buttons. Each button decodes its own file, and its
// face shows the movie's current picture; one button at a time is the current one, which plays and which
// the player's control buttons (Play, Pause, Stop, back to the start) serve.

#include <QImage>
#include <QWidget>
#include <memory>

#include "desktop/toolkit/movie_playback.h"
#include "engine/diagram/diagram.h"

class QToolButton;

namespace zor {

class TDiagramForm;
class TPlotButton;

// The file of one audio-visual button, opened for playing.
class ButtonMovie : public QObject {
 public:
  explicit ButtonMovie(TPlotButton& button);
  ~ButtonMovie() override;

  // Opens the file, when it is not the open one, and shows its first picture.
  void Open(const QString& file);
  // Plays from where it stands, or from the start after the end.
  void Play(bool sound);
  void Pause();
  void Stop();
  void ToStart();
  bool IsPlaying() const;
  bool IsOpen() const;
  // The last picture that the movie showed.
  const QImage& Frame() const { return frame_; }

 private:
  void PictureShown(const QImage& picture);
  void Ended();

  TPlotButton& button_;
  std::unique_ptr<MoviePlayback> player_;  // null when the media player cannot be loaded
  QString file_;
  QImage frame_;
};

// The player's control buttons, which stand below the current button when it asks for them.
class TMediaPlayer : public QWidget {
 public:
  explicit TMediaPlayer(QWidget* parent);

  // The Play button plays the current button's file.
  void MediaPlayer1Click();

 private:
  QToolButton* AddButton(const char* icon, const QString& hint);
};

// The control buttons of the main diagram window; null before it exists.
TMediaPlayer* MediaPlayer1();
void SetMediaPlayer(TMediaPlayer* player);

// The button that the player serves: 0 when none.
DiagramItemId CurrentMovieButton();

// Opens the button's file and shows its first picture; the button becomes the current one.
void StepMovie(TPlotButton& button);
// Plays the button's file in it; nothing for null.
void PlayMovie(TPlotButton* button);
// A press on the button in run mode: a button that shows the control buttons shows them; any other pauses a
// playing movie or plays.
void PressMovieButton(TPlotButton& button);
// Edit mode stops a playing movie, whose picture stays on the button.
void StopMovie();
// Places the control buttons centred below the button, never left of the window's edge.
void PositionMediaPlayerButtons(TPlotButton& button);
// The player's buttons show in run mode only, below a current button of that window that asks for them.
void ShowMediaPlayerFor(const TDiagramForm& window, bool run_mode);
// The button is deleted: it stops being the current one and its movie is closed.
void ReleaseMovieButton(DiagramItemId button);

// The widget of the button, in whichever window it lies; null when it is shown nowhere.
TPlotButton* ButtonWidget(DiagramItemId button);

// Where the player's buttons go for a button at `button` with that player width.
QPoint MediaPlayerPlace(const QRect& button, int player_width);

}  // namespace zor
