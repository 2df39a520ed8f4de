// The module of the program that plays movies and sounds through Qt's media player. It uses nothing of the
// program but the interface it implements, so that loading it brings no second copy of the program's state.

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "desktop/toolkit/movie_playback.h"

namespace zor {
namespace {

// The player's parts are children of the owner, as Qt objects of the window are.
class QtMoviePlayback final : public MoviePlayback {
 public:
  QtMoviePlayback(QObject* owner, Events events)
      : events_(std::move(events)),
        player_(new QMediaPlayer(owner)),
        sink_(new QVideoSink(owner)),
        audio_(new QAudioOutput(owner)) {
    // A sound plays to its end only through an output, even where no sound card takes it.
    player_->setAudioOutput(audio_);
    player_->setVideoSink(sink_);
    QObject::connect(sink_, &QVideoSink::videoFrameChanged, sink_, [this] { FrameArrived(); });
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_, [this] {
      if (player_->mediaStatus() == QMediaPlayer::EndOfMedia && events_.Ended) events_.Ended();
    });
  }
  ~QtMoviePlayback() override {
    // The parts go with their owner, later; nothing they report may reach this object.
    QObject::disconnect(sink_, nullptr, sink_, nullptr);
    QObject::disconnect(player_, nullptr, player_, nullptr);
  }

  void SetFile(const QString& file) override {
    player_->stop();
    player_->setSource(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
  }
  void Play() override { player_->play(); }
  void Pause() override { player_->pause(); }
  void SetPosition(qint64 milliseconds) override { player_->setPosition(milliseconds); }
  void SetMuted(bool muted) override { audio_->setMuted(muted); }
  bool IsPlaying() const override { return player_->playbackState() == QMediaPlayer::PlayingState; }
  bool IsAtEnd() const override { return player_->mediaStatus() == QMediaPlayer::EndOfMedia; }

 private:
  void FrameArrived() {
    const QVideoFrame frame = sink_->videoFrame();
    // Stopping and closing hand on an empty frame.
    if (!frame.isValid()) return;
    const QImage image = frame.toImage();
    if (!image.isNull() && events_.PictureShown) events_.PictureShown(image);
  }

  Events events_;
  QMediaPlayer* player_;
  QVideoSink* sink_;
  QAudioOutput* audio_;
};

}  // namespace
}  // namespace zor

extern "C" __attribute__((visibility("default"))) zor::MoviePlayback* ZorMakeMoviePlayback(
    QObject* owner, zor::MoviePlayback::Events* events) {
  return new zor::QtMoviePlayback(owner, std::move(*events));
}
