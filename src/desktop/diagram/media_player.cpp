/*
 * Ties each audio-visual button's widget to a ButtonMovie, which is its Qt child and so is
 * destroyed with it. The current button is remembered by its id, and the functions look up its
 * widget and record again whenever they need them. A press or the Play button leads to PlayMovie,
 * which opens the file if need be and starts it. Pictures come back through PictureShown to the
 * button's face, and Ended starts a repeating movie again.
 */
#include "desktop/diagram/media_player.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <cmath>

#include "desktop/diagram/diagram_controls.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/text.h"
#include "engine/core/file_search.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

constexpr int kGapBelowButton = 2;

// QPointer turns null when the widget is destroyed, which is why users of MediaPlayer1 test it.
QPointer<TMediaPlayer> g_media_player;
// An id and not a pointer, so that it can outlast the button's widget; 0 means no button.
DiagramItemId g_current_movie = 0;

const PlotButtonRec* RecordOf(const TPlotButton& button) {
  return FindItem(g_diagram.ButtonList, button.Id());
}

// Makes the movie at first use. The new object is not leaked: its constructor passes the button to
// QObject as its parent.
ButtonMovie& MovieOf(TPlotButton& button) {
  if (auto* movie = button.findChild<ButtonMovie*>(QString(), Qt::FindDirectChildrenOnly)) return *movie;
  return *new ButtonMovie(button);
}

// Unlike MovieOf this makes nothing: null means that there is no current button, that it is not
// shown, or that it has no movie yet.
ButtonMovie* CurrentMovie() {
  TPlotButton* button = ButtonWidget(g_current_movie);
  return button ? button->findChild<ButtonMovie*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The file as named, or by its bare name along the search folders.
QString MovieFile(const PlotButtonRec& button) {
  // A file that is not found gives an empty name. IsOpen takes that as not open, so the next
  // PlayMovie looks for the file again.
  const std::optional<Path> file = LocateFile(button.Target);
  return file ? ToQString(TextFromPath(*file)) : QString();
}

}  // namespace

// --- One button's movie ----------------------------------------------------------------------------------

ButtonMovie::ButtonMovie(TPlotButton& button)
    : QObject(&button),
      button_(button),
      player_(
          MakeMoviePlayback(*this, {.PictureShown = [this](const QImage& picture) { PictureShown(picture); },
                                    .Ended = [this] { Ended(); }})) {
  // A movie without sound is muted.
  if (player_) player_->SetMuted(true);
}

ButtonMovie::~ButtonMovie() = default;

void ButtonMovie::Open(const QString& file) {
  if (!player_) return;
  // Naming the same file again does not load it anew, but the movie still goes back to its start,
  // paused.
  if (file != file_) {
    file_ = file;
    player_->SetFile(file);
  }
  player_->Pause();
  player_->SetPosition(0);
}

void ButtonMovie::Play(bool sound) {
  if (!player_) return;
  player_->SetMuted(!sound);
  // A movie paused midway goes on from there; one that has ended would otherwise have nothing left
  // to play.
  if (player_->IsAtEnd()) player_->SetPosition(0);
  player_->Play();
}

void ButtonMovie::Pause() {
  if (player_) player_->Pause();
}

void ButtonMovie::Stop() {
  // Stopping would take the picture back to the first; the movie stays where it stood instead.
  if (IsPlaying()) player_->Pause();
}

void ButtonMovie::ToStart() {
  if (player_) player_->SetPosition(0);
}

bool ButtonMovie::IsPlaying() const { return player_ && player_->IsPlaying(); }

// Tells that a file name was given, not that the file could be decoded. Without a player it stays
// false, since Open returns before it sets file_.
bool ButtonMovie::IsOpen() const { return !file_.isEmpty(); }

// The button keeps the last picture when the movie stops or closes.
void ButtonMovie::PictureShown(const QImage& picture) {
  frame_ = picture;
  button_.SetMovieGlyph(frame_);
}

void ButtonMovie::Ended() {
  // The record is read at the end of each run, so a changed AutoRepeat counts at once. A movie
  // whose button is no longer the current one does not start again.
  const PlotButtonRec* button = RecordOf(button_);
  if (button && button->Media.AutoRepeat && g_current_movie == button_.Id()) PlayMovie(&button_);
}

// --- The control buttons ---------------------------------------------------------------------------------

TMediaPlayer::TMediaPlayer(QWidget* parent) : QWidget(parent) {
  setObjectName("MediaPlayer1");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  connect(AddButton("solve", "Play"), &QToolButton::clicked, this, [this] { MediaPlayer1Click(); });
  connect(AddButton("pause", "Pause"), &QToolButton::clicked, this, [] {
    // The movie is looked up at the click, because the current button changes while these control
    // buttons stay.
    if (ButtonMovie* movie = CurrentMovie()) movie->Pause();
  });
  connect(AddButton("stop", "Stop"), &QToolButton::clicked, this, [] {
    if (ButtonMovie* movie = CurrentMovie()) movie->Stop();
  });
  connect(AddButton("rewind", "Back to the start"), &QToolButton::clicked, this, [] {
    if (ButtonMovie* movie = CurrentMovie()) movie->ToStart();
  });
  adjustSize();
  hide();
}

QToolButton* TMediaPlayer::AddButton(const char* icon, const QString& hint) {
  auto* button = new QToolButton(this);
  button->setIcon(Icon(icon));
  button->setText(hint);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  layout()->addWidget(button);
  return button;
}

void TMediaPlayer::MediaPlayer1Click() { PlayMovie(ButtonWidget(g_current_movie)); }

TMediaPlayer* MediaPlayer1() { return g_media_player; }

void SetMediaPlayer(TMediaPlayer* player) { g_media_player = player; }

// Forgets the current button once its record has left ButtonList, so the caller does not get the
// id of a deleted button.
DiagramItemId CurrentMovieButton() {
  if (g_current_movie != 0 && !FindItem(g_diagram.ButtonList, g_current_movie)) g_current_movie = 0;
  return g_current_movie;
}

// --- What the buttons do ---------------------------------------------------------------------------------

TPlotButton* ButtonWidget(DiagramItemId id) {
  if (id == 0) return nullptr;
  // A button's id does not tell its window, so the canvases of the diagram windows are searched in
  // turn.
  for (TDiagramForm* window : DiagramWindows()) {
    for (TPlotButton* button : window->Canvas()->findChildren<TPlotButton*>()) {
      if (button->Id() == id) return button;
    }
  }
  return nullptr;
}

void StepMovie(TPlotButton& button) {
  const PlotButtonRec* record = RecordOf(button);
  if (!record) return;
  g_current_movie = button.Id();
  MovieOf(button).Open(MovieFile(*record));
}

void PlayMovie(TPlotButton* button) {
  const PlotButtonRec* record = button ? RecordOf(*button) : nullptr;
  if (!record) return;
  g_current_movie = button->Id();
  // The control buttons are optional: without them the movie plays all the same.
  if (TMediaPlayer* player = MediaPlayer1()) {
    player->setVisible(record->Media.ShowControls);
    if (record->Media.ShowControls) PositionMediaPlayerButtons(*button);
  }
  ButtonMovie& movie = MovieOf(*button);
  // Open would take a paused movie back to its start, so it is called just for a movie that has no
  // file yet.
  if (!movie.IsOpen()) movie.Open(MovieFile(*record));
  movie.Play(record->Media.IncludeSound);
}

void PressMovieButton(TPlotButton& button) {
  const PlotButtonRec* record = RecordOf(button);
  if (!record) return;
  // StopMovie works on g_current_movie, so it has to run before the new id is stored; otherwise
  // the former movie would play on.
  if (g_current_movie != button.Id()) {
    // The player leaves the button it served.
    StopMovie();
    if (TMediaPlayer* player = MediaPlayer1()) player->hide();
    MovieOf(button).Open(MovieFile(*record));
    g_current_movie = button.Id();
  }
  // Here the press just brings up the control buttons; playing waits for their Play button.
  if (record->Media.ShowControls) {
    if (TMediaPlayer* player = MediaPlayer1()) {
      PositionMediaPlayerButtons(button);
      player->show();
    }
    return;
  }
  ButtonMovie& movie = MovieOf(button);
  if (movie.IsPlaying()) {
    movie.Pause();
  } else {
    PlayMovie(&button);
  }
}

void StopMovie() {
  if (ButtonMovie* movie = CurrentMovie()) movie->Stop();
}

// A button at left 100, top 50, 80 wide and 30 high with a player 120 wide gives 100 + (80 - 120)
// / 2 = 80 and 50 + 30 + 2 = 82. At left 10 the sum is -10, which becomes 0.
QPoint MediaPlayerPlace(const QRect& button, int player_width) {
  return {std::max(button.left() + (button.width() - player_width) / 2, 0),
          button.top() + button.height() + kGapBelowButton};
}

void PositionMediaPlayerButtons(TPlotButton& button) {
  TMediaPlayer* player = MediaPlayer1();
  const PlotButtonRec* record = RecordOf(button);
  if (!player || !record) return;
  // The player must share the button's parent, as move and geometry count from the parent's
  // corner. setParent hides a widget, hence the visibility kept and set again.
  if (player->parentWidget() != button.parentWidget()) {
    const bool shown = player->isVisible();
    player->setParent(button.parentWidget());
    player->setVisible(shown);
  }
  QRect place = button.geometry();
  // A bound left side takes the variable's present value, which may differ from where the widget
  // stands; moveLeft keeps the width.
  if (const std::optional<int> left = BoundCoordinate(record->PositionVar[0])) place.moveLeft(*left);
  player->move(MediaPlayerPlace(place, player->width()));
  player->raise();
}

void ShowMediaPlayerFor(const TDiagramForm& window, bool run_mode) {
  TMediaPlayer* player = MediaPlayer1();
  TPlotButton* button = ButtonWidget(CurrentMovieButton());
  // A current button on another window's canvas is left alone, so a mode change here does not
  // disturb its movie.
  if (!player || !button || button->parentWidget() != window.Canvas()) return;
  if (!run_mode) {
    StopMovie();
    return player->hide();
  }
  const PlotButtonRec* record = RecordOf(*button);
  if (record && record->Media.ShowControls) {
    PositionMediaPlayerButtons(*button);
    player->show();
  } else {
    player->hide();
  }
}

void ReleaseMovieButton(DiagramItemId id) {
  // If the widget is already gone, its movie went with it. Deleting null, for a button that never
  // had a movie, does nothing.
  if (TPlotButton* button = ButtonWidget(id)) {
    delete button->findChild<ButtonMovie*>(QString(), Qt::FindDirectChildrenOnly);
  }
  if (g_current_movie != id) return;
  g_current_movie = 0;
  if (TMediaPlayer* player = MediaPlayer1()) player->hide();
}

}  // namespace zor
