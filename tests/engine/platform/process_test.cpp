/*
 * Runs real programs through RunProcess and loads a real system library through SharedLibrary,
 * checking results and the reasons given for failure. Output comes back by way of a file in the
 * test's folder. The library tests ask the dynamic linker which file holds cbrt, so that no path
 * has to be written down here.
 */
#include "engine/platform/process.h"

#include <dlfcn.h>

#include <cerrno>

#include "engine/platform/files.h"
#include "engine/platform/shared_library.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using Process = EngineTest;

TEST_F(Process, ArgumentsReachTheProgramUntouched) {
  // No shell may come between: the semicolon and $HOME must arrive as plain characters. printf
  // repeats its format for each remaining argument, which shows where one ends and the next
  // begins.
  const ProcessResult result =
      RunProcess({.Program = "printf", .Arguments = {"<%s>", "a b; touch x", "$HOME"}, .OutputFile = "out"});
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(ReadFile("out"), "<a b; touch x><$HOME>");
}

TEST_F(Process, RunsInTheFolderAsked) {
  WriteFile("sub/here", "");
  EXPECT_EQ(RunProcess({.Program = "test", .Arguments = {"-f", "here"}, .Folder = "sub"}).ExitCode, 0);
  // The same command without a folder fails, which proves that the file was found through Folder.
  EXPECT_EQ(RunProcess({.Program = "test", .Arguments = {"-f", "here"}}).ExitCode, 1);
}

TEST_F(Process, ReportsWhyItDidNotRunToItsEnd) {
  EXPECT_EQ(RunProcess({.Program = "no-such-program"}).SystemError, ENOENT);
  // A file just written has no execute permission, so it is found but cannot be started.
  EXPECT_EQ(RunProcess({.Program = WriteFile("plain", "")}).SystemError, EACCES);
  // The callback answers false, which stops the program long before its 1000 seconds are over.
  const ProcessResult stopped = RunProcess({.Program = "sleep", .Arguments = {"1000"}}, [] { return false; });
  EXPECT_TRUE(stopped.Started() && !stopped.Succeeded());
}

TEST(CommandLine, QuotesHoldWordsTogether) {
  // Quotes may begin within a word, an empty pair gives an empty argument, and a backslash is an
  // ordinary character.
  EXPECT_THAT(SplitCommandLine(R"( "my prog"  -o="a b" "" c\d)"),
              testing::ElementsAre("my prog", "-o=a b", "", "c\\d"));
}

TEST(SharedLibrary, LoadsOnlyTheFileNamed) {
  Dl_info system_library{};
  ASSERT_NE(dladdr(dlsym(RTLD_NEXT, "cbrt"), &system_library), 0);
  const std::filesystem::path file = system_library.dli_fname;

  const SharedLibrary library(file);
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_EQ(library.FindFunction<double(double)>("cbrt")(8), 2);
  EXPECT_EQ(library.FindSymbol("absent"), nullptr);

  // The system's own search could find this bare name, so the refusal shows that no search is
  // made.
  const SharedLibrary bare(file.filename());
  EXPECT_FALSE(bare.IsLoaded());
  EXPECT_NE(bare.LoadError(), "");
}

TEST(SharedLibrary, LoadsFromBytesInMemory) {
  Dl_info system_library{};
  ASSERT_NE(dladdr(dlsym(RTLD_NEXT, "cbrt"), &system_library), 0);
  const FileBytes file = ReadFileBytes(system_library.dli_fname);
  ASSERT_EQ(file.Error, IOError::None);
  const auto bytes = std::as_bytes(std::span(file.Bytes));

  const SharedLibrary library =
      SharedLibrary::FromBytes("copy", {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(library.IsLoaded()) << library.LoadError();
  EXPECT_EQ(library.FindFunction<double(double)>("cbrt")(8), 2);

  const unsigned char no_library[] = "not a library";
  const SharedLibrary refused = SharedLibrary::FromBytes("text", no_library);
  EXPECT_FALSE(refused.IsLoaded());
  EXPECT_NE(refused.LoadError(), "");
}

}  // namespace
}  // namespace zor
