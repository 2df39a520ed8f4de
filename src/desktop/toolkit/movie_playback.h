#pragma once

// A media player for one file, behind an interface of our own. Qt's media player, and the twenty libraries
// that it brings (sound servers, codecs), live in a module of the program that is loaded when the first
// movie opens: linked to the program, they were loaded and resolved at every start, for a feature that most
// runs never use.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zor {

class MoviePlayback {
 public:
  struct Events {
    std::function<void(const QImage&)> PictureShown;  // never an empty picture
    std::function<void()> Ended;
  };

  virtual ~MoviePlayback() = default;

  // An empty name closes the file.
  virtual void SetFile(const QString& file) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void SetPosition(qint64 milliseconds) = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsAtEnd() const = 0;
};

// The Qt objects of the player become children of `owner`, which is to outlive what this returns. Null when
// the module cannot be loaded; the reason then goes to the log.
std::unique_ptr<MoviePlayback> MakeMoviePlayback(QObject& owner, MoviePlayback::Events events);

}  // namespace zor

// The module's only entry; the caller owns what it returns.
extern "C" zor::MoviePlayback* ZorMakeMoviePlayback(QObject* owner, zor::MoviePlayback::Events* events);
