#pragma once

// The conversation channel through which another program of the same user drives ZOR: it plays macros,
// opens and solves documents and writes their solutions, solves the problem that is open, runs a line of
// macro commands, or ends the program. docs/macros.md describes it, and zor-dde is its client.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace zor {

class DdeServer : public QObject {
 public:
  // Listens as `name` ("ZOR", or "ZOR(2)" for a second copy) in the user's socket folder. Without a
  // usable folder, or with another copy already answering there, it does not listen.
  explicit DdeServer(const QString& name);
  ~DdeServer() override;

  bool IsListening() const;
  QString SocketPath() const;
  // A QUIT came. The event loop ends at once if it runs; one that has not begun yet must not begin.
  bool QuitRequested() const { return quit_requested_; }

 private:
  struct Conversation;

  void Accept();
  void ReadFrom(Conversation& conversation);
  void ReadLines(Conversation& conversation);
  void Handle(Conversation& conversation, const QByteArray& line);
  void Answer(Conversation& conversation, const QByteArray& text);
  void Forget(Conversation* conversation);

  std::unique_ptr<QLocalServer> server_;
  std::vector<std::unique_ptr<Conversation>> conversations_;
  bool play_busy_ = false;
  bool quit_requested_ = false;
};

}  // namespace zor
