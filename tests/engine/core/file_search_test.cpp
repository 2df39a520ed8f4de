/*
 * Checks how a file name is resolved through the named folder, the current folder and the search
 * folders, and how a command line is run, using small scripts in a temporary folder as the
 * programs.
 */
#include "engine/core/file_search.h"

#include <cstdlib>

#include "engine/core/settings.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using FileSearch = EngineTest;

TEST_F(FileSearch, LooksInTheNamedThenTheCurrentThenTheSearchFolders) {
  WriteFile("first/a.txt", "");
  WriteFile("second/a.txt", "");
  WriteFile("second/b.txt", "");
  g_folders.SearchFolders.clear();
  // Two folders remain: blanks and case are ignored, while the missing, repeated and empty ones
  // are dropped.
  for (const char* folder : {" first", "missing", "SECOND", "first/", ""}) AddSearchDirectory(folder);
  EXPECT_EQ(g_folders.SearchFolders.size(), 2U);

  EXPECT_EQ(LocateFile("A.TXT"), folder_ / "first/a.txt");
  EXPECT_EQ(LocateFile("'second\\a.txt'"), folder_ / "second/a.txt");
  // The path does not exist here, so the bare file name is looked up in the search folders.
  EXPECT_EQ(LocateFile("C:\\elsewhere\\b.txt"), folder_ / "second/b.txt");
  const fs::path current = WriteFile("a.txt", "");
  EXPECT_EQ(LocateFile("a.txt"), current);
  EXPECT_EQ(LocateFile("'Clipboard'"), "CLIPBOARD");
  for (const char* name : {"", "first", "*.txt", "c.txt"}) EXPECT_EQ(LocateFile(name), std::nullopt) << name;
  EXPECT_EQ(fs::current_path(), folder_);
}

// The only programs in reach are scripts that note their arguments.
class Execution : public EngineTest {
 protected:
  // path_ is initialised before this body runs, so it holds the old PATH that the destructor puts
  // back.
  Execution() { setenv("PATH", (folder_ / "bin").c_str(), 1); }
  ~Execution() override { setenv("PATH", path_.c_str(), 1); }

  void WriteScript(const fs::path& name, int exit_code = 0) {
    // Each run appends its own name and each argument in angle brackets, so the file shows how the
    // command line was split.
    const std::string script =
        "#!/bin/sh\nprintf '<%s>' \"${0##*/}\" \"$@\" >>ran\nexit " + std::to_string(exit_code);
    fs::permissions(WriteFile(name, script), fs::perms::owner_all);
  }

 private:
  std::string path_ = std::getenv("PATH");
};

TEST_F(Execution, RunsAProgramToItsEnd) {
  WriteScript("bin/tool", 3);
  WriteScript("My Tool.exe");
  // Exit code 3 still counts as having run. The semicolon arrives as plain text in an argument, so
  // no shell interprets it.
  EXPECT_TRUE(ExecuteAndWait(" tool \"a b\" ;c "));
  EXPECT_TRUE(ExecuteAndWait("my tool.EXE"));
  EXPECT_EQ(ReadFile("ran"), "<tool><a b><;c><My Tool.exe>");
}

TEST_F(Execution, NeverRunsADocument) {
  // The document is an executable script on purpose: if it were run, the file ran would appear.
  WriteScript("report.pdf");
  EXPECT_FALSE(ExecuteAndWait("report.pdf"));
  EXPECT_FALSE(ExecuteAndWait("./report.pdf now"));
  EXPECT_FALSE(ExecuteAndWait("missing.pdf"));
  EXPECT_FALSE(fs::exists("ran"));
  EXPECT_THAT(host_.Messages, testing::ElementsAre(testing::HasSubstr("while trying to call report.pdf"),
                                                   testing::_, "File missing.pdf was not found."));

  // Documents go to xdg-open, which the reduced PATH lacked until now. No further message may
  // follow.
  WriteScript("bin/xdg-open");
  EXPECT_TRUE(ExecuteAndWait("report.pdf"));
  EXPECT_THAT(host_.Messages, testing::SizeIs(3));
}

}  // namespace
}  // namespace zor
