/*
 * Runs the version check against a real FTP server on the local machine and reads the outcome from
 * the message boxes and from the zor_version.txt left in the program folder. Serve writes the
 * version file, starts the server and puts its address into the global update settings;
 * ZORVersionCheck1Click then does the check. Other tests stop the server, replace it with a silent
 * one or name none at all. The update settings are global, so the fixture resets them before and
 * after each test.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include "desktop/shell/main_window.h"
#include "desktop/shell/version_check.h"
#include "desktop/toolkit/file_dialogs.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/update_check.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::HasSubstr;

// An anonymous FTP server of a folder, on a port of its choosing.
class LocalFtpServer {
 public:
  explicit LocalFtpServer(const Path& folder) {
    // Debian's python3-pyftpdlib belongs to the system's Python, whatever else is on the path.
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // Port 0 lets the system pick a free port, which the script prints as its first line. The
    // flush is needed because Python buffers output that goes to a pipe, and the line would
    // otherwise not arrive while the server runs.
    server_.start(python, {"-c",
                           "import sys\n"
                           "from pyftpdlib.authorizers import DummyAuthorizer\n"
                           "from pyftpdlib.handlers import FTPHandler\n"
                           "from pyftpdlib.servers import FTPServer\n"
                           "import logging; logging.disable(logging.CRITICAL)\n"
                           "users = DummyAuthorizer(); users.add_anonymous(sys.argv[1])\n"
                           "FTPHandler.authorizer = users\n"
                           "server = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
                           "print(server.socket.getsockname()[1], flush=True)\n"
                           "server.serve_forever()\n",
                           QString::fromStdString(folder.string())});
    // Waits up to ten seconds for the port. If the script cannot start or prints nothing, port_
    // stays 0 and Running() is false.
    if (server_.waitForReadyRead(10000)) port_ = server_.readLine().trimmed().toInt();
  }
  ~LocalFtpServer() { Stop(); }

  // Waiting for the process to end makes sure that the port is closed on return. A second call, as
  // from the destructor after a test has stopped the server, does no harm.
  void Stop() {
    server_.kill();
    server_.waitForFinished();
  }
  std::string Address() const { return "ftp://127.0.0.1:" + std::to_string(port_) + "/"; }
  bool Running() const { return port_ > 0; }

 private:
  QProcess server_;
  int port_ = 0;
};

class VersionCheckTest : public DesktopTest {
 protected:
  // The program folder is kept apart from the served one, so a version file found in it must have
  // come from the check or from the test itself.
  VersionCheckTest() {
    g_folders.ProgramFolder = folder_ / "program";
    std::filesystem::create_directories(g_folders.ProgramFolder);
    g_folders.ProgramFolderWritable = true;
    g_update = {};
    g_update.Settings.TimeOut = 3000;
  }
  ~VersionCheckTest() override { g_update = {}; }

  // Serves a version file of these lines.
  void Serve(std::string_view version) {
    WriteFile("served/zor_version.txt", std::string(version) + "\r\n");
    server_ = std::make_unique<LocalFtpServer>(folder_ / "served");
    ASSERT_TRUE(server_->Running()) << "no local FTP server";
    g_update.Settings.Server = server_->Address();
  }

  std::unique_ptr<LocalFtpServer> server_;
};

TEST_F(VersionCheckTest, TheSameVersionIsCurrentAndAnotherIsOffered) {
  Serve("V8.600");
  QElapsedTimer clock;
  clock.start();
  ZORVersionCheck1Click();
  // Well below the time-out of 3000 ms, so a check that succeeds must not sit out the wait.
  EXPECT_LT(clock.elapsed(), 1000);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_.back(), HasSubstr("Your existing version of ZOR is 8.600"));
  EXPECT_EQ(ReadFile(g_folders.ProgramFolder / "zor_version.txt"), "V8.600\r\n");

  WriteFile("served/zor_version.txt", "8.6\r\n");  // compared as text
  ZORVersionCheck1Click();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_THAT(boxes_.back(), HasSubstr("ZOR version 8.6 is available"));

  // Once a download page is set, the offer becomes a question, and "No" declines it.
  g_update.Settings.DownloadPage = "https://example.invalid/zor";
  WriteFile("served/zor_version.txt", "8.7\r\n");
  AnswerWith("No");
  ZORVersionCheck1Click();
  ASSERT_EQ(boxes_.size(), 3u);
  EXPECT_THAT(boxes_.back(), HasSubstr("download ZOR version 8.7"));
}

// With the entry sent, the server, which knows only the anonymous login, would refuse the check.
TEST_F(VersionCheckTest, TheUsersNetrcIsNeverRead) {
  Serve("V8.600");
  const Path netrc = WriteFile("home/.netrc", "machine 127.0.0.1 login alice password secret\n");
  // Access for the owner alone, as is usual for a .netrc, so that loose permissions are no reason
  // to pass the file over.
  std::filesystem::permissions(netrc,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", (folder_ / "home").c_str(), 1);
  ZORVersionCheck1Click();
  // HOME is put back before the assertions, since a failing ASSERT_EQ leaves the test at once and
  // later tests share the environment.
  setenv("HOME", home.c_str(), 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_.back(), HasSubstr("Your existing version of ZOR is 8.600"));
}

TEST_F(VersionCheckTest, ACancelledSaveKeepsTheProgramRunning) {
  Serve("8.7");
  g_update.Settings.DownloadPage = "https://example.invalid/zor";
  SetEquationText("x = 1");
  g_document.DocumentUnchanged = false;
  // "Yes" accepts the download, which would end the program. The unsaved equation brings up the
  // save first, and cancelling that must stop the whole chain.
  AnswerWith("Yes");
  CancelDialog();  // the Save As dialog of the untitled problem
  ZORVersionCheck1Click();
  EXPECT_TRUE(MainWindow().isVisible());
  EXPECT_FALSE(g_document.DocumentUnchanged);
}

TEST_F(VersionCheckTest, AFailureIsReportedOnceAndTheOldFileIsGone) {
  Serve("8.600");
  // The settings keep the address of the stopped server, so the check meets a closed port.
  server_->Stop();
  // An old version file is planted to show that a failed check removes it and does not leave it to
  // be read as news.
  WriteFile(g_folders.ProgramFolder / "zor_version.txt", "8.500\r\n");
  ZORVersionCheck1Click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_.back(), HasSubstr("could not be reached"));
  EXPECT_FALSE(std::filesystem::exists(g_folders.ProgramFolder / "zor_version.txt"));
  ZORVersionCheck1Click();
  // The failure is remembered across calls; the fixture's reset of g_update keeps it from
  // silencing other tests.
  EXPECT_EQ(boxes_.size(), 1u) << "the next try does nothing";
}

TEST_F(VersionCheckTest, AServerThatNeverAnswersEndsAtTheTimeOut) {
  QTcpServer silent;  // the system accepts the connection; nobody greets
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  // The connection itself succeeds, so the wait for a greeting is what has to run out.
  g_update.Settings.Server = "ftp://127.0.0.1:" + std::to_string(silent.serverPort()) + "/";
  g_update.Settings.TimeOut = 400;
  QElapsedTimer clock;
  clock.start();
  ZORVersionCheck1Click();
  // Twice the time-out of 400 ms: the limit must cover the whole check and not start afresh for
  // several steps.
  EXPECT_LT(clock.elapsed(), 800);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_.back(), HasSubstr("could not be reached"));
}

TEST_F(VersionCheckTest, NoServerIsMadeUp) {
  EXPECT_EQ(
      ParseUpdateSettings("[Update]\nServer = ftps://updates.local/zor/\nTimeOut=250\nWebSite=\n").Server,
      "ftps://updates.local/zor/");
  // "soon" is not a number, so the default time-out is used.
  EXPECT_EQ(ParseUpdateSettings("TimeOut=soon\n").TimeOut, kDefaultUpdateTimeOut);
  // Serve was not called and no address is set, yet the user still gets the message that the
  // server could not be reached.
  ZORVersionCheck1Click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_.back(), HasSubstr("could not be reached"));
  EXPECT_FALSE(IsEnabled(Command::WebSite));
}

}  // namespace
}  // namespace zor
