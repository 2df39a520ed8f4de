// zor-dde: sends one command to a running ZOR and prints its answer.
//
//   zor-dde [--instance N] [--service S] [--topic T] [--wait MS] (--execute TEXT | --request ITEM [SECOND])
//
// Exit status: 0 for CalcsDone or a bare ACK, 1 for Error, 2 for no answer within --wait, 3 for no server.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "engine/platform/user_sockets.h"

namespace {

enum Status { kDone = 0, kError = 1, kNoAnswer = 2, kNoServer = 3, kUsage = 64 };

struct Options {
  int Instance = 1;
  QString Service = "ZOR";
  QString Topic = "ZOR";
  int WaitMs = 10'000;
  QByteArray Frame;  // the command, as it goes on the line
};

void PrintUsage() {
  std::fputs(
      "usage: zor-dde [--instance N] [--service S] [--topic T] [--wait MS]\n"
      "               (--execute TEXT | --request ITEM [SECOND])\n",
      stderr);
}

// Tabs and line ends would break the frame, so they become blanks.
QByteArray Field(const QString& text) {
  QString clean = text;
  clean.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
  return clean.toUtf8();
}

std::optional<Options> Parse(const QStringList& arguments) {
  Options options;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& word = arguments[i];
    const bool has_value = i + 1 < arguments.size();
    bool number = true;
    if (word == "--instance" && has_value) {
      options.Instance = arguments[++i].toInt(&number);
    } else if (word == "--service" && has_value) {
      options.Service = arguments[++i];
    } else if (word == "--topic" && has_value) {
      options.Topic = arguments[++i];
    } else if (word == "--wait" && has_value) {
      options.WaitMs = arguments[++i].toInt(&number);
    } else if (word == "--execute" && has_value) {
      options.Frame = "EXECUTE\t" + Field(arguments[++i]);
    } else if (word == "--request" && has_value) {
      options.Frame = "REQUEST\t" + Field(arguments[++i]);
      if (i + 1 < arguments.size() && !arguments[i + 1].startsWith("--"))
        options.Frame += "\t" + Field(arguments[++i]);
    } else {
      return std::nullopt;
    }
    if (!number || options.Instance < 1 || options.WaitMs < 0) return std::nullopt;
  }
  if (options.Frame.isEmpty()) return std::nullopt;
  return options;
}

// The next line from the server, without its end; none when the time is up or the server went away.
std::optional<QByteArray> ReadLine(QLocalSocket& socket, const QDeadlineTimer& deadline) {
  while (!socket.canReadLine()) {
    if (socket.state() != QLocalSocket::ConnectedState || deadline.hasExpired()) return std::nullopt;
    socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
  }
  return socket.readLine().trimmed();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const std::optional<Options> options = Parse(QCoreApplication::arguments());
  if (!options) {
    PrintUsage();
    return kUsage;
  }
  const std::optional<zor::Path> folder = zor::UserSocketFolder();
  if (!folder) return kNoServer;
  const QString name = options->Instance == 1 ? QString("ZOR") : QString("ZOR(%1)").arg(options->Instance);
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString((*folder / name.toStdString()).string()));
  if (!socket.waitForConnected(1000)) return kNoServer;

  const QDeadlineTimer deadline(options->WaitMs);
  socket.write("INITIATE\t" + Field(options->Service) + "\t" + Field(options->Topic) + "\n");
  const std::optional<QByteArray> greeting = ReadLine(socket, deadline);
  if (!greeting || !greeting->startsWith("ACK")) return kNoAnswer;

  socket.write(options->Frame + "\n");
  const std::optional<QByteArray> answer = ReadLine(socket, deadline);
  if (!answer) return kNoAnswer;
  const QByteArray text = answer->startsWith("ACK\t") ? answer->mid(4) : QByteArray();
  if (!text.isEmpty()) std::printf("%s\n", text.constData());
  return text == "Error" ? kError : kDone;
}
