#include "desktop/shell/dde_server.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include "desktop/macros/interpreter.h"
#include "desktop/macros/macro_log.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/document_commands.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/documents/dde_commands.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/user_sockets.h"
#include "engine/results/solution_text.h"

namespace zor {
namespace {

// Frames are lines; a peer that sends more than this without a line end is not speaking our protocol.
constexpr qsizetype kLongestFrame = 4096;
constexpr int kProbeMs = 500;

struct Outcome {
  bool Answered = true;
  bool Succeeded = true;
};

// "Error" whenever the command failed, also when its message was shown and the error has gone since.
QByteArray Status(const Outcome& outcome) {
  const bool failed = !outcome.Succeeded || static_cast<int>(g_error.ErrorNumber) > 0;
  return QByteArray("ACK\t") + QByteArray(failed ? kDdeAnswerError.data() : kDdeAnswerDone.data());
}

std::optional<Path> Locate(const std::string& file) {
  if (file.empty()) return std::nullopt;
  return FindFile(PathFromText(file));
}

Outcome Solve() {
  ClearError();
  const ScopedValue batch(g_mode.BatchMode, true);
  const ScopedValue quiet(g_run.DdeRunning, true);
  Solve1Click();
  return {.Succeeded = g_problem.SolutionValid};
}

Outcome Run(const std::string& file) {
  const std::optional<Path> found = Locate(file);
  if (!found) {
    ShowMessageBox(MessageText(Msg::FileNotFound, file.substr(0, 120)));
    return {.Answered = false};
  }
  ClearError();
  // Read without asking about the problem that was open: the other program decided that. Nobody waits at
  // a box either, not even for an error in the check that follows the reading.
  const ScopedValue batch(g_mode.BatchMode, true);
  bool succeeded = OpenFileName(*found);
  if (succeeded) {
    Solve1Click();
    succeeded = g_problem.SolutionValid;
  }
  const IOError written = SaveSolution(DdeResultFile(*found), false);
  return {.Succeeded = succeeded && written == IOError::None};
}

// Nobody is at the screen to read it. Where no macro has its log open, the note goes where the missing
// macro's log would have been.
void ReportMissingMacro(const std::string& file) {
  std::error_code ignored;
  Path folder = absolute(PathFromText(file), ignored).parent_path();
  if (!is_directory(folder, ignored)) folder = std::filesystem::current_path(ignored);
  const MacroLog log(folder);
  const ScopedValue batch(g_mode.BatchMode, true);
  ShowMessageBox(file + " was not found");
  PlaySignal(Signal::ErrorSound);
}

Outcome RunMacroLine(const std::string& line) {
  ClearError();
  const ScopedValue interactive(g_mode.BatchMode, false);
  const ScopedValue quiet(g_run.DdeRunning, true);
  return {.Succeeded = ExecuteMacroLine(line) != MacroResult::Failed};
}

}  // namespace

struct DdeServer::Conversation {
  std::unique_ptr<QLocalSocket> Socket;
  QByteArray Pending;
  bool Initiated = false;
  bool Reading = false;  // a command of this conversation runs, and may let its next line arrive
};

DdeServer::DdeServer(const QString& name) : server_(std::make_unique<QLocalServer>()) {
  const std::optional<Path> folder = UserSocketFolder();
  if (!folder) return;
  const QString path = PathToQString(*folder / ToEngineText(name));
  // A copy that answers keeps its name. A socket that nobody answers on was left by a copy that ended
  // without removing it. (Listening would replace either, since the socket is made aside and renamed.)
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(kProbeMs)) return;
  QLocalServer::removeServer(path);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path)) return;
  connect(server_.get(), &QLocalServer::newConnection, this, &DdeServer::Accept);
}

DdeServer::~DdeServer() {
  for (auto& conversation : conversations_) conversation->Socket->disconnect(this);
}

bool DdeServer::IsListening() const { return server_->isListening(); }

QString DdeServer::SocketPath() const { return server_->fullServerName(); }

void DdeServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!PeerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto conversation = std::make_unique<Conversation>();
    conversation->Socket.reset(socket);
    socket->setParent(nullptr);
    Conversation* place = conversation.get();
    conversations_.push_back(std::move(conversation));
    connect(socket, &QLocalSocket::readyRead, this, [this, place] { ReadFrom(*place); });
    connect(socket, &QLocalSocket::disconnected, this, [this, place] { Forget(place); });
    ReadFrom(*place);
  }
}

void DdeServer::ReadFrom(Conversation& conversation) {
  if (conversation.Reading) return;  // the running command's loop comes back here when it ends
  {
    const ScopedValue reading(conversation.Reading, true);
    ReadLines(conversation);
  }
  if (conversation.Socket->state() != QLocalSocket::ConnectedState) Forget(&conversation);
}

void DdeServer::ReadLines(Conversation& conversation) {
  QLocalSocket& socket = *conversation.Socket;
  while (socket.state() == QLocalSocket::ConnectedState || socket.bytesAvailable() > 0 ||
         !conversation.Pending.isEmpty()) {
    conversation.Pending += socket.readAll();
    const qsizetype end = conversation.Pending.indexOf('\n');
    if (end < 0) {
      if (conversation.Pending.size() > kLongestFrame) socket.abort();
      return;
    }
    const QByteArray line = conversation.Pending.left(end);
    conversation.Pending.remove(0, end + 1);
    Handle(conversation, line.endsWith('\r') ? line.chopped(1) : line);
    if (socket.state() != QLocalSocket::ConnectedState) return;
  }
}

void DdeServer::Handle(Conversation& conversation, const QByteArray& line) {
  const QList<QByteArray> fields = line.split('\t');
  const auto field = [&](qsizetype i) {
    return i < fields.size() ? ToEngineText(QString::fromUtf8(fields[i]).left(kLongestDdeText))
                             : std::string();
  };
  const QByteArray& kind = fields.front();
  if (kind == "INITIATE") {
    if (!IsDdeService(field(1))) return conversation.Socket->disconnectFromServer();
    conversation.Initiated = true;
    return Answer(conversation, "ACK\tZOR\tDDE");
  }
  if (!conversation.Initiated) return;  // a command before the conversation began
  const bool by_execute = kind == "EXECUTE";
  if (!by_execute && kind != "REQUEST") return;
  const DdeCommand command = by_execute ? ReadDdeExecute(field(1)) : ReadDdeRequest(field(1), field(2));

  // A command of another conversation, or the user's own, is calculating and lets events through while it
  // does. What would open, solve or run something under it is refused, and the running one goes on.
  const auto refuse_while_busy = [&] {
    if (g_run.IsBusy()) Answer(conversation, Status({.Succeeded = false}));
    return g_run.IsBusy();
  };
  Outcome outcome;
  switch (command.Action) {
    case DdeAction::Ignore:
      return;
    case DdeAction::Quit:
      // Nothing is asked: the program that sent it decided. What follows the event loop still runs. Before
      // that loop has begun (the splash's own loop serves us then) exit() is forgotten, so the program
      // looks here before it enters the loop.
      quit_requested_ = true;
      QCoreApplication::exit(0);
      return;
    case DdeAction::Play: {
      const std::optional<Path> file = Locate(command.Argument);
      if (!file) return ReportMissingMacro(command.Argument);
      if (play_busy_ || refuse_while_busy()) return;
      const ScopedValue busy(play_busy_, true);
      const ScopedValue batch(g_mode.BatchMode, true);
      ClearError();
      outcome.Succeeded = RunMacro(*file) != MacroResult::Failed;
      // Its answer carried a handle there, not a status.
      if (by_execute) return Answer(conversation, "ACK");
      break;
    }
    case DdeAction::Run:
      if (refuse_while_busy()) return;
      outcome = Run(command.Argument);
      break;
    case DdeAction::Solve:
      if (refuse_while_busy()) return;
      outcome = Solve();
      break;
    case DdeAction::MacroLine:
      if (refuse_while_busy()) return;
      outcome = RunMacroLine(command.Argument);
      break;
  }
  if (outcome.Answered) Answer(conversation, Status(outcome));
}

void DdeServer::Answer(Conversation& conversation, const QByteArray& text) {
  if (conversation.Socket->state() != QLocalSocket::ConnectedState) return;
  conversation.Socket->write(text + '\n');
  conversation.Socket->flush();
}

void DdeServer::Forget(Conversation* conversation) {
  const auto found = std::ranges::find(conversations_, conversation, &std::unique_ptr<Conversation>::get);
  if (found == conversations_.end()) return;
  // A command of this conversation may still be running further up the stack.
  if ((*found)->Reading) return;
  (*found)->Socket->disconnect(this);
  (*found)->Socket.release()->deleteLater();
  conversations_.erase(found);
}

}  // namespace zor
