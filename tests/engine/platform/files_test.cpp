/*
 * Exercises the file functions against a real folder: replacing, appending, reading, finding names
 * without regard to case, file dates and the configuration folder. Failures are provoked through
 * the system itself, with a size limit, a pipe, a sparse file and device files, and are compared
 * as IOError codes. Relative names in these tests and folder_ lead to the same files. Limits,
 * signal handlers and environment variables belong to the whole process, so the code that changes
 * them puts them back.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "engine/platform/clock.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using Files = EngineTest;

// Makes writes fail beyond a size, as on a disk that fills up.
class FileSizeLimit {
 public:
  // By default SIGXFSZ ends the process; once it is ignored, the write returns an error that can
  // be tested.
  explicit FileSizeLimit(rlim_t size) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    // Only the soft limit is lowered. A process without privileges could not raise the hard limit
    // again.
    const rlimit limit{size, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so that the signal stays ignored for as long as the small limit
    // holds.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  void (*handler_)(int);
  rlimit previous_{};
};

TEST_F(Files, AFailedReplacementKeepsTheOldContents) {
  WriteFile("model.zor", "old");
  // Each size is below the 1000 bytes to be written, so the failure comes at the first byte,
  // early, midway and at the last one.
  for (const rlim_t room : {0, 1, 500, 999}) {
    // The lambda ends the limit before the checks run, since their own output may go to a file
    // too.
    const IOError error = [&] {
      const FileSizeLimit limit(room);
      return ReplaceFile("model.zor", std::string(1000, 'x'));
    }();
    EXPECT_EQ(error, IOError::DiskFull);
    EXPECT_EQ(ReadFile("model.zor"), "old");
    // The old file stands alone: no partly written one is left beside it.
    EXPECT_EQ(ListFiles(folder_).size(), 1U);
  }
}

TEST_F(Files, ReplacementKeepsLinksAndPermissions) {
  const fs::perms owner_only = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(WriteFile("real/a.txt", "old"), owner_only);
  fs::create_symlink("real/a.txt", "link.txt");
  ASSERT_EQ(ReplaceFile("link.txt", "new"), IOError::None);
  // Renaming a new file over the link's own name would have turned the link into a plain file.
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(ReadFile("real/a.txt"), "new");
  EXPECT_EQ(fs::status("real/a.txt").permissions(), owner_only);
}

TEST_F(Files, WritingMatchesFoldersWithoutCaseButNotTheFile) {
  WriteFile("Data/a.txt", "lower");
  // The folder DATA is matched to Data, but A.txt becomes a second file beside a.txt.
  ASSERT_EQ(ReplaceFile("DATA\\A.txt", "upper"), IOError::None);
  EXPECT_EQ(ReadFile("Data/a.txt"), "lower");
  EXPECT_EQ(ReadFile("Data/A.txt"), "upper");

  ASSERT_EQ(AppendToFile("data\\log.txt", "1"), IOError::None);
  // Appending, unlike replacing, does match the file name without case, so both pieces end up in
  // log.txt.
  ASSERT_EQ(AppendToFile("data\\LOG.txt", "2"), IOError::None);
  EXPECT_EQ(ReadFile("Data/log.txt"), "12");
}

TEST_F(Files, FailuresHaveTheirCodes) {
  fs::create_directory("folder");
  EXPECT_EQ(ReadFileBytes("missing").Error, IOError::NotFound);
  EXPECT_EQ(ReadFileBytes("folder").Error, IOError::AccessDenied);
  EXPECT_EQ(ReadFileBytes("/dev/zero").Error, IOError::AccessDenied);
  EXPECT_EQ(ReplaceFile("missing/a", ""), IOError::PathNotFound);
  EXPECT_EQ(ReplaceFile("folder", ""), IOError::AccessDenied);
}

// A sparse file costs no disk, and a pipe without a writer would block a plain open() for ever.
TEST_F(Files, OnlyRegularFilesOfSaneSizeAreRead) {
  const Path huge = WriteFile("huge.txt", "");
  // Extending a file by truncate writes no data. One byte over the limit is refused, and the limit
  // itself is still read.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kMaxReadFileBytes) + 1), 0);
  EXPECT_EQ(ReadFileBytes(huge).Error, IOError::NotEnoughMemory);
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kMaxReadFileBytes)), 0);
  EXPECT_EQ(ReadFileBytes(huge).Bytes.size(), kMaxReadFileBytes);

  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_EQ(ReadFileBytes("pipe").Error, IOError::AccessDenied);
  EXPECT_EQ(ReplaceFile("pipe", "x"), IOError::AccessDenied);
  EXPECT_EQ(AppendToFile("pipe", "x"), IOError::AccessDenied);
  // Writes to /dev/full fail as on a full disk, and /dev/null accepts everything, so devices can
  // be written though they cannot be read.
  EXPECT_EQ(ReplaceFile("/dev/full", "x"), IOError::DiskFull);
  EXPECT_EQ(ReplaceFile("/dev/null", "x"), IOError::None);
}

TEST_F(Files, NamesFromAnotherSystemAreFound) {
  const Path file = WriteFile("UserLib/My Gas.idg", "20 °");
  EXPECT_EQ(FindFile(folder_ / "USERLIB\\my gas.IDG"), file);
  EXPECT_EQ(ReadFileText("userlib\\..\\USERLIB/MY GAS.IDG").Text, "20 \xB0");
  EXPECT_FALSE(FileExists("userlib"));
  EXPECT_TRUE(FolderExists("userlib\\"));
  EXPECT_THAT(ListFiles(folder_ / "USERLIB", ".IDG"), testing::ElementsAre(file));
  // The dot in the folder name v1.2 does not count as an extension of table.
  EXPECT_EQ(WithDefaultExtension("v1.2\\table", ".lkt"), "v1.2\\table.lkt");
  // Of names that differ only in case, the same one whatever order the folder lists them in.
  for (const char* name : {"case/data.TXT", "case/Data.txt", "case/DATA.txt"}) WriteFile(name, name);
  EXPECT_EQ(FindFile(folder_ / "case" / "dAtA.txt"), folder_ / "case" / "DATA.txt");
}

TEST_F(Files, DatesCountDaysFrom1899) {
  // Day 36526 is 1 January 2000, and 18 hours are 0.75 of a day.
  EXPECT_EQ(ToDateTime(CalendarTime{2000, 1, 1, 18, 0, 0}), 36526.75);
  const CalendarTime time = ToCalendarTime(ToDateTime(CalendarTime{2024, 2, 29, 23, 59, 59}));
  EXPECT_EQ(std::tie(time.Month, time.Day, time.Hour, time.Second), std::tuple(2, 29, 23, 59));
  // The tolerance of 0.01 day is a little over 14 minutes.
  EXPECT_NEAR(GetFileDateTime(WriteFile("a", "")), CurrentDateTime(), 0.01);
  EXPECT_EQ(GetFileDateTime("missing"), 0);
}

// The settings are the user's wherever the program was started: without an absolute HOME (a service, or a
// start through "env -i" in the program's folder) they go to the home of the account, not beside the program.
TEST_F(Files, TheConfigurationFolderIsNeverRelative) {
  const std::string configured = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // HOME is copied because setenv and unsetenv may invalidate the pointer that getenv returned.
  const std::string had_home = home != nullptr ? home : "";
  const Path account = getpwuid(geteuid())->pw_dir;
  for (const char* value : {"", "relative/home"}) {
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", value, 1);
    // The empty value stands for no HOME at all, so the loop covers an unset and a relative one.
    if (*value == 0) unsetenv("HOME");
    EXPECT_EQ(UserConfigurationFolder(), account / ".config" / "zor") << value;
  }
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(UserConfigurationFolder(), Path("/home/someone/.config/zor"));
  setenv("XDG_CONFIG_HOME", configured.c_str(), 1);
  if (home != nullptr) {
    setenv("HOME", had_home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

}  // namespace
}  // namespace zor
