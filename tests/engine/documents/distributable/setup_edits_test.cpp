// What the setup of a distributable program does apart from its dialog: help file names, and the USERLIB
// folder beside the program.

#include "engine/documents/distributable/setup_edits.h"
#include "engine/core/settings.h"
#include "engine/documents/distributable/userlib_copy.h"
#include "engine/platform/files.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Trimming comes first, then the drive and the first folder give way to "..":
// C:\Models\Help\pump.hlp loses C:\Models and becomes ..\Help\pump.hlp. Slashes turn into
// backslashes, and a path that starts with ".." passes through unchanged, so storing a name twice
// does no harm.
TEST(SetupEditsTest, AHelpFileIsKeptRelativeToTheTopFolder) {
  const struct {
    const char* Typed;
    const char* Stored;
  } kCases[] = {
      {"  C:\\Models\\Help\\pump.hlp ", "..\\Help\\pump.hlp"},
      {"/home/ann/help/pump.txt", "..\\ann\\help\\pump.txt"},
      {"\\pump.hlp", "pump.hlp"},  // in the root
      {"pump.hlp", "..\\pump.hlp"},
      {"help/pump.htm", "..\\help\\pump.htm"},
      {"..\\help\\pump.htm", "..\\help\\pump.htm"},  // stored already
      {"   ", ""},
  };
  for (const auto& row : kCases) EXPECT_EQ(StoredHelpFile(row.Typed), row.Stored) << row.Typed;
}

// The two proposals treat dots differently. The menu text drops just the .zor ending, in whatever
// case, so pump.v2.zor gives pump.v2 and pump.txt stays whole. The program name loses .v2 as well
// and keeps its folder.
TEST(SetupEditsTest, ADocumentProposesItsNames) {
  EXPECT_EQ(MenuTextForDocument("/m/Pump.Zor"), "Pump");
  EXPECT_EQ(MenuTextForDocument("/m/pump.v2.zor"), "pump.v2");
  EXPECT_EQ(MenuTextForDocument("C:\\m\\pump.txt"), "pump.txt");
  EXPECT_EQ(ProposedProgramName("/m/pump.v2.zor"), fs::path("/m/pump"));
  EXPECT_EQ(ProposedProgramName("/m/pump"), fs::path("/m/pump"));
}

class UserLibCopyTest : public EngineTest {
 protected:
  // The names that begin with a dot are planted to be skipped: .git must stay out of the folder
  // list and .hidden out of the copy. extra.dlf lies outside the program folder because single
  // files may come from anywhere.
  UserLibCopyTest() {
    g_folders.StartFolder = folder_ / "program";
    WriteFile("program/USERLIB/ZOR_SYSTEM/NASA.DAT", "nasa");
    WriteFile("program/USERLIB/ZOR_SYSTEM/deep/inner.txt", "inner");
    WriteFile("program/USERLIB/ZOR_SYSTEM/.hidden", "x");
    WriteFile("program/USERLIB/Pumps/pumps.lib", "lib");
    WriteFile("program/USERLIB/.git/config", "x");
    WriteFile("extra.dlf", "new");
  }
  fs::path Output() const { return folder_ / "out" / "a"; }
};

TEST_F(UserLibCopyTest, CopiesTheTickedFoldersAndFiles) {
  EXPECT_EQ(UserLibFolderNames(), (std::vector<std::string>{"Pumps", "ZOR_SYSTEM"}));

  // With nothing ticked, not even the output folder may appear.
  const UserLibCopy nothing = CopyToUserLib(Output(), {}, {});
  EXPECT_TRUE(nothing.CopiedFiles.empty() && nothing.CreatedFolders.empty());
  EXPECT_FALSE(fs::exists(folder_ / "out"));

  const fs::path target = folder_ / "out" / "USERLIB";
  WriteFile("out/USERLIB/ZOR_SYSTEM/NASA.DAT", "the author's own");
  WriteFile("out/USERLIB/extra.dlf", "old");
  const UserLibCopy copy = CopyToUserLib(Output(), {"ZOR_SYSTEM"}, {folder_ / "extra.dlf"});
  // A file inside a folder is not copied over one that is there; a single file replaces its namesake.
  EXPECT_EQ(ReadFileBytes(target / "ZOR_SYSTEM/NASA.DAT").Bytes, "the author's own");
  EXPECT_EQ(ReadFileBytes(target / "extra.dlf").Bytes, "new");
  EXPECT_EQ(ReadFileBytes(target / "ZOR_SYSTEM/deep/inner.txt").Bytes, "inner");
  EXPECT_FALSE(fs::exists(target / "ZOR_SYSTEM/.hidden"));
  EXPECT_FALSE(fs::exists(target / "Pumps"));
  // extra.dlf counts as copied although it replaced a file, while NASA.DAT is absent because the
  // existing one was kept.
  EXPECT_EQ(copy.CopiedFiles,
            (std::vector<fs::path>{target / "ZOR_SYSTEM/deep/inner.txt", target / "extra.dlf"}));
  // The folders that were there already survive the clean-up after a zip.
  EXPECT_EQ(copy.CreatedFolders, std::vector<fs::path>{target / "ZOR_SYSTEM/deep"});
}

TEST_F(UserLibCopyTest, ANewUserLibFolderIsListedForTheCleanUp) {
  const UserLibCopy copy = CopyToUserLib(Output(), {"Pumps"}, {});
  const fs::path target = folder_ / "out" / "USERLIB";
  // The order matters to this comparison: a parent stands before its child. The folder "out" is
  // new here too, but it is not part of the list.
  EXPECT_EQ(copy.CreatedFolders, (std::vector<fs::path>{target, target / "Pumps"}));
  EXPECT_EQ(copy.CopiedFiles, std::vector<fs::path>{target / "Pumps" / "pumps.lib"});
}

}  // namespace
}  // namespace zor
