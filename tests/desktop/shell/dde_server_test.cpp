/*
 * Exercises a DdeServer through real Unix sockets, both with a QLocalSocket inside the test and
 * with the zor-dde program run as a separate process. The server has no thread of its own here: it
 * works when the test lets Qt process events, so waits for an answer have to pump the event loop
 * rather than block. A conversation opens with INITIATE, and tab-separated EXECUTE or REQUEST
 * lines follow on the same connection. The tests then look at the reply and at global state such
 * as g_run, g_mode and g_source, which a command must leave as it found it.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include "desktop/shell/dde_server.h"
#include "desktop/shell/document_commands.h"
#include "desktop/toolkit/text.h"
#include "engine/core/run_state.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/folders.h"

namespace zor {
namespace {

class DdeServerTest : public DesktopTest {
 protected:
  // The variable has to be changed before the server is built, because the socket path is derived
  // from it.
  DdeServerTest() {
    previous_runtime_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    server_ = std::make_unique<DdeServer>("ZOR");
  }
  // The server goes first, while the variable still names the test folder. An empty saved value
  // stands for a variable that was not set, so it is unset again rather than set to nothing.
  ~DdeServerTest() override {
    server_.reset();
    if (previous_runtime_.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", previous_runtime_.c_str(), 1);
    }
  }

  // Sends a line and lets the server work until a line comes back or the time is up.
  static QByteArray Send(QLocalSocket& client, const QByteArray& line, int wait_ms = 3000) {
    client.write(line + "\n");
    client.flush();
    QElapsedTimer clock;
    clock.start();
    // The loop ends early when the server drops the connection. A command that is ignored costs
    // the whole wait, which is why the tests that expect silence pass a short one.
    while (!client.canReadLine() && client.state() == QLocalSocket::ConnectedState &&
           clock.elapsed() < wait_ms)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return client.canReadLine() ? client.readLine().trimmed() : QByteArray();
  }

  void Connect(QLocalSocket& client) const {
    client.connectToServer(server_->SocketPath());
    // A failed assertion returns from this helper only; the calling test goes on with an
    // unconnected socket.
    ASSERT_TRUE(client.waitForConnected(1000));
  }

  // The client program, as another program would run it.
  struct ClientRun {
    int Status;
    QString Output;
  };
  static ClientRun RunClient(const QStringList& arguments) {
    QProcess client;
    // The program is started without blocking, as the server it talks to can answer only while
    // this process handles events.
    client.start(PathToQString(BuiltProgramFolder() / "zor-dde"), arguments);
    EXPECT_TRUE(client.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (client.state() != QProcess::NotRunning && clock.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return {client.exitCode(), QString::fromUtf8(client.readAllStandardOutput()).trimmed()};
  }

  std::unique_ptr<DdeServer> server_;
  std::string previous_runtime_;
};

TEST_F(DdeServerTest, ListensOnTheUsersOwnSocket) {
  ASSERT_TRUE(server_->IsListening());
  EXPECT_EQ(server_->SocketPath(), PathToQString(folder_ / "zor" / "ZOR"));
  // The mask drops special bits such as sticky; what remains must be exactly the owner's read,
  // write and search.
  EXPECT_EQ(std::filesystem::status(folder_ / "zor").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(DdeServerTest, ConversationsBeginWithOurServiceAndAnswerOnlyKnownCommands) {
  SetEquationText("x = 2*3");
  QLocalSocket stranger;
  Connect(stranger);
  // A wrong service name gets no reply and ends the connection, so this returns as soon as the
  // socket closes.
  EXPECT_EQ(Send(stranger, "INITIATE\tZORX\tDDE", 500), "");
  EXPECT_NE(stranger.state(), QLocalSocket::ConnectedState);

  QLocalSocket client;
  Connect(client);
  // Silence here does not end the conversation: the INITIATE below succeeds on the same socket.
  EXPECT_EQ(Send(client, "REQUEST\tSOLVE", 300), "") << "a command before the conversation began";
  // The service is matched without regard to case and the topic may be empty; the reply carries
  // the server's own spelling of both.
  EXPECT_EQ(Send(client, "INITIATE\tzor\t"), "ACK\tZOR\tDDE");
  // Case matters for EXECUTE but not for REQUEST: the same lower-case word is answered two lines
  // further on.
  EXPECT_EQ(Send(client, "EXECUTE\tsolve", 300), "");
  EXPECT_EQ(Send(client, "EXECUTE\tPAUSE", 300), "");
  EXPECT_EQ(Send(client, "REQUEST\tsolve"), "ACK\tCalcsDone");
  EXPECT_FALSE(g_mode.BatchMode) << "each command leaves the mode as it found it";
  EXPECT_EQ(Send(client, "EXECUTE\t[SOLVE]"), "ACK\tCalcsDone");
  EXPECT_FALSE(g_run.DdeRunning);
  SetEquationText("x = = 3");
  EXPECT_EQ(Send(client, "EXECUTE\tSOLVE"), "ACK\tError");
}

TEST_F(DdeServerTest, ClientRunsADocumentAndItsSolutionIsWritten) {
  SetEquationText("y = 4 + 1");
  std::filesystem::create_directories(folder_ / "h");
  ASSERT_TRUE(SaveDocumentAs(folder_ / "h" / "a.zor"));
  // The saved problem is cleared from memory, so y=5 can only come from the RUN command opening
  // a.zor again.
  StartNewDocument();
  const ClientRun run = RunClient({"--execute", "RUN " + PathToQString(folder_ / "h" / "a.zor")});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, "CalcsDone");
  EXPECT_THAT(ReadFile(folder_ / "h" / "a.TXT"), testing::HasSubstr("y=5"));

  // The exit status tells the cases apart: 0 for a finished calculation, 1 for an Error reply, 2
  // when no answer comes in time or the service is unknown, and 3 for an instance that nobody
  // listens as.
  EXPECT_EQ(RunClient({"--wait", "300", "--execute", "solve"}).Status, 2);
  EXPECT_EQ(RunClient({"--service", "ZORX", "--wait", "300", "--execute", "SOLVE"}).Status, 2);
  EXPECT_EQ(RunClient({"--instance", "2", "--execute", "SOLVE"}).Status, 3);
  SetEquationText("y = = 1");
  const ClientRun failed = RunClient({"--request", "SOLVE"});
  EXPECT_EQ(failed.Status, 1);
  EXPECT_EQ(failed.Output, "Error");
}

TEST_F(DdeServerTest, QuitEndsTheEventLoopWithoutAsking) {
  SetEquationText("changed = 1");  // unsaved, and nobody is asked about it
  QLocalSocket client;
  Connect(client);
  client.write("INITIATE\tZOR\tDDE\nEXECUTE\tQUIT\n");
  QTimer give_up;
  give_up.setSingleShot(true);
  // The exit code shows who ended the loop: 0 is QUIT, 1 is this time limit.
  QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  give_up.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(boxes_.empty());
}

// A second conversation's command used to start a solve inside the running one, which then crashed.
TEST_F(DdeServerTest, CommandsThatArriveDuringACalculationAreRefused) {
  SetEquationText("b = 2");
  std::filesystem::create_directories(folder_ / "h");
  ASSERT_TRUE(SaveDocumentAs(folder_ / "h" / "b.zor"));
  WriteFile("h/m.emf", "Solve\n");
  // Long enough for the other conversation to be heard while the solver lets events through.
  SetEquationText("y = integral(sin(t)*exp(-t/1000), t, 0, 100, 0.0001)");
  QLocalSocket running, other;
  Connect(running);
  Connect(other);
  ASSERT_EQ(Send(running, "INITIATE\tZOR\tDDE"), "ACK\tZOR\tDDE");
  ASSERT_EQ(Send(other, "INITIATE\tZOR\tDDE"), "ACK\tZOR\tDDE");
  // Each way into a calculation is tried: the plain word, the bracketed one, a document to run,
  // and a macro that itself holds Solve.
  const QByteArray kRefused[] = {"EXECUTE\tSOLVE", "EXECUTE\t[SOLVE]",
                                 "EXECUTE\tRUN " + PathToQString(folder_ / "h" / "b.zor").toUtf8(),
                                 "REQUEST\tPLAY " + PathToQString(folder_ / "h" / "m.emf").toUtf8()};
  QTimer meanwhile;
  // This fires inside the running solve, when the solver lets events through. It stops itself at
  // the first tick that finds a calculation, so the lines are sent once; a timer still active
  // afterwards means the solve was never seen.
  QObject::connect(&meanwhile, &QTimer::timeout, [&] {
    if (!g_run.Calculating) return;
    meanwhile.stop();
    for (const QByteArray& line : kRefused) other.write(line + "\n");
    other.flush();
  });
  meanwhile.start(20);
  EXPECT_EQ(Send(running, "EXECUTE\tSOLVE", 60000), "ACK\tCalcsDone") << "the running solve goes on";
  EXPECT_FALSE(meanwhile.isActive());
  // The replies may arrive in pieces, so all four line ends are awaited before any is read. Four
  // short replies fit easily in the 1024 bytes looked at.
  EXPECT_TRUE(QTest::qWaitFor([&] { return other.peek(1024).count('\n') >= std::ssize(kRefused); }, 3000));
  for (const QByteArray& line : kRefused)
    EXPECT_EQ(other.readLine().trimmed(), "ACK\tError") << line.toStdString();
  EXPECT_THAT(g_source.Text, testing::HasSubstr("integral")) << "RUN opened nothing";
  EXPECT_FALSE(FileExists(folder_ / "h" / "b.TXT"));
  EXPECT_FALSE(g_mode.BatchMode || g_run.DdeRunning);
}

TEST_F(DdeServerTest, RunOfAModelWithAnErrorAsksNothing) {
  WriteFile("h/bad.txt", "y = = 1");
  QLocalSocket client;
  Connect(client);
  ASSERT_EQ(Send(client, "INITIATE\tZOR\tDDE"), "ACK\tZOR\tDDE");
  EXPECT_EQ(Send(client, "EXECUTE\tRUN " + PathToQString(folder_ / "h" / "bad.txt").toUtf8()), "ACK\tError");
  // The streamed front() is evaluated only when the check fails, so it is never called on an empty
  // list.
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_FALSE(g_mode.BatchMode);
}

// With no macro running there is no log open, and the peer gets no answer: the note goes beside the file.
TEST_F(DdeServerTest, PlayOfAMissingFileIsLogged) {
  // The folder must exist even though the macro does not, because the log is written into it.
  std::filesystem::create_directories(folder_ / "h");
  QLocalSocket client;
  Connect(client);
  ASSERT_EQ(Send(client, "INITIATE\tZOR\tDDE"), "ACK\tZOR\tDDE");
  const QString missing = PathToQString(folder_ / "h" / "gone.emf");
  EXPECT_EQ(Send(client, "EXECUTE\tPLAY " + missing.toUtf8(), 500), "");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(ReadFile("h/ZORMacro.log"), "Error: " + missing.toStdString() + " was not found\r\n");
  EXPECT_FALSE(g_mode.BatchMode || g_mode.MacroLogOn);
}

// Before the program's event loop runs (while the splash is up, say) there is no loop to end yet.
TEST_F(DdeServerTest, AQuitBeforeTheEventLoopIsKept) {
  QLocalSocket client;
  Connect(client);
  EXPECT_EQ(Send(client, "INITIATE\tZOR\tDDE"), "ACK\tZOR\tDDE");
  EXPECT_FALSE(server_->QuitRequested());
  // The reply is of no interest; the call is there to let the server handle the line.
  Send(client, "REQUEST\tQUIT", 300);
  EXPECT_TRUE(server_->QuitRequested());
  // Qt keeps the exit as well, and the loop of every modal dialog of the tests that follow would end at
  // once: a round of the program's loop clears it.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(DdeServerTest, ASocketLeftByAnEndedCopyIsTakenOver) {
  const QString path = server_->SocketPath();
  server_.reset();
  // What a copy that was killed leaves: the socket file, with nobody listening.
  const int left = socket(AF_UNIX, SOCK_STREAM, 0);
  // The zeroed structure and the copy of at most one byte less than the field keep the path
  // terminated.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.toStdString().c_str(), sizeof address.sun_path - 1);
  // Binding creates the file and closing the descriptor does not remove it. As listen is never
  // called, a connection attempt is refused, which is how a dead socket differs from a live one.
  ASSERT_EQ(bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(left);
  ASSERT_TRUE(std::filesystem::exists(path.toStdString()));
  server_ = std::make_unique<DdeServer>("ZOR");
  EXPECT_TRUE(server_->IsListening());
  // Built while server_ still listens on the same name, so this one has to give way.
  const DdeServer second("ZOR");
  EXPECT_FALSE(second.IsListening()) << "a copy that answers keeps its name";
}

}  // namespace
}  // namespace zor
