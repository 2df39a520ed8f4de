/*
 * Checks that preferences written to ZOR.PRF come back at the next start, lie at fixed byte
 * offsets, and give way to factory settings when the file is damaged. The fixture works on the
 * engine's globals: a test sets g_stored, g_settings or g_preferences, SavedBytes writes them out
 * and returns the file, and StartWith starts the core afresh from given bytes. Saving also trims
 * lists and corrects values in the globals, so some tests call it just for that effect. The later
 * tests cover where the file is looked for and the separate file of variable defaults.
 */
#include "engine/core/preferences.h"

#include "engine/core/init.h"
#include "engine/core/run_state.h"
#include "engine/core/stored_settings.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using testing::SizeIs;

constexpr size_t kOptionsOffset = 64;
constexpr size_t kFoldersOffset = 1982;
// Comes to 1982 + 4 + 768 + 4 = 2758 bytes. A file that ends here is complete, while the other
// cuts tried below count as damaged.
constexpr size_t kOldestSize = kFoldersOffset + 4 + 3 * 256 + 4;  // three folders, no recent files, no tail

class PreferencesTest : public EngineTest {
 protected:
  PreferencesTest() { InitCore(folder_); }

  std::string SavedBytes() {
    EXPECT_TRUE(SavePreferences("ZOR.PRF"));
    return ReadFile("ZOR.PRF");
  }

  void StartWith(std::string_view bytes) {
    WriteFile("ZOR.PRF", bytes);
    // The core is set up anew before the load, so a value the test set earlier cannot pass for one
    // that was read. Clearing the messages next leaves just those of the load to be counted.
    InitCore(folder_);
    host_.Messages.clear();
    LoadStartupPreferences();
  }
};

TEST_F(PreferencesTest, EverythingComesBackAtTheNextStart) {
  g_stored.Units = {.EnglishUnits = true, .AngleUnit = AngleUnits::Radians, .AngleFactor = 1};
  g_stored.StopCriteria.RelResidualTol = 1e-11L;
  g_stored.Options.TabStops = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  g_stored.Options.PlotTextSize[3] = 9;
  g_settings.Integral.StepFraction = 0.01L;
  g_settings.DefaultVarInfo['T' - 'A'] = {300, 0, 5000, {NumberStyle::Fixed, 1}, "K"};
  g_preferences.RecentFiles = {"/данные/a.zor", "/é/b.zor"};
  g_preferences.CurrentUserName = "ann";
  g_preferences.HighlightColor = 4;
  StoreIntegralSettings();
  // Copies, because StartWith resets the globals they are compared with.
  const StoredSettings stored = g_stored;
  const Settings working = g_settings;
  const Preferences preferences = g_preferences;

  StartWith(SavedBytes());
  EXPECT_EQ(g_settings.Options, stored.Options);
  EXPECT_EQ(g_settings.Units, stored.Units);
  EXPECT_EQ(g_settings.StopCriteria, stored.StopCriteria);
  EXPECT_EQ(g_settings.Integral, working.Integral);
  EXPECT_EQ(g_settings.DefaultVarInfo, working.DefaultVarInfo);
  // The entry set at index 'T' - 'A' = 19 serves names by their first letter in either case, so
  // t_in finds it.
  EXPECT_EQ(DefaultVarInfoFor("t_in").Units, "K");
  EXPECT_EQ(g_preferences.RecentFiles, preferences.RecentFiles);
  EXPECT_EQ(g_preferences.CurrentUserName, "ann");
  EXPECT_EQ(g_preferences.HighlightColor, 4);
  EXPECT_THAT(host_.Messages, SizeIs(0));
}

TEST_F(PreferencesTest, FactoryValuesLieAtTheirOffsets) {
  const std::string bytes = SavedBytes();
  // 2758 + 24 = 2782 bytes. The size is asserted because the reads below take views at fixed
  // offsets, and substr throws when it starts past the end.
  ASSERT_EQ(bytes.size(), kOldestSize + 24);
  const auto options_at = [&](size_t offset) {
    return ByteReader(std::string_view(bytes).substr(kOptionsOffset + offset));
  };

  const std::pair<size_t, int> words[] = {{10, 2},   {31, 8},  {33, 535},    {39, 30}, {65, 18}, {76, -1},
                                          {82, 3},   {126, 2}, {132, 2},     {138, 1}, {156, 2}, {160, -1},
                                          {166, 12}, {168, 5}, {188, 28760}, {204, 9}, {212, 3}};
  for (const auto& [offset, value] : words) EXPECT_EQ(options_at(offset).ReadInt16(), value) << offset;
  const std::string_view flags = std::string_view(bytes).substr(kOptionsOffset);
  // The length is given because the bytes include zeros, at the first of which a plain C string
  // would end.
  EXPECT_EQ(flags.substr(0, 8), std::string_view("\1\0\0\0\2\1\0\1", 8));
  EXPECT_EQ(flags.substr(14, 11), std::string_view("\1\1\0\1\0\1\1\1\0\1\0", 11));
  EXPECT_EQ(flags.substr(144, 10), std::string_view("\1\0\0\1\0\1\2\0\1\0", 10));
  EXPECT_EQ(options_at(84).ReadExtended(), 0.0005L);
  EXPECT_EQ(options_at(174).ReadExtended(), -0.004L);
  EXPECT_EQ(options_at(kOptionsSize).ReadExtended(), 1);  // the guess for A
}

TEST_F(PreferencesTest, ACutOrForeignFileGivesTheFactorySettings) {
  g_stored.Units.EnglishUnits = true;
  const std::string good = SavedBytes();
  // The last of these puts 0x7FFFFFFF, low byte first, where the folder count stands: far more
  // folders than the file can hold.
  std::vector<std::string> files = {std::string(4000, '\0'), std::string(4000, 'x'),
                                    std::string(good).replace(kFoldersOffset, 4, "\xFF\xFF\xFF\x7F")};
  for (size_t size = 0; size < good.size(); size += 13) {
    if (size != kOldestSize) files.push_back(good.substr(0, size));
  }
  for (const std::string& bytes : files) {
    StartWith(bytes);
    ASSERT_THAT(host_.Messages, SizeIs(1)) << bytes.size();
    ASSERT_EQ(g_settings.Units, UnitSystemRec{});
    ASSERT_EQ(g_settings.DefaultVarInfo, DefaultVarInfoTable{});
  }
}

TEST_F(PreferencesTest, AnOldFileIsUpgraded) {
  g_stored.Options.KeyVarColour = 0;
  const std::string old = SavedBytes().substr(0, kOldestSize).replace(0, 1, "\1");
  // Set after the save, so the 6 that survives shows that a file without the tail leaves the
  // current colour alone.
  g_preferences.HighlightColor = 6;
  ASSERT_TRUE(LoadPreferences(WriteFile("old.prf", old)));
  EXPECT_EQ(g_settings.Options.KeyVarColour, 5);
  EXPECT_EQ(g_settings.Options.CompletedSound, 1);
  EXPECT_EQ(g_preferences.HighlightColor, 6);
}

TEST_F(PreferencesTest, SavingBoundsListsAndValues) {
  g_preferences.FolderList.resize(20);
  for (char name = 'a'; name <= 'l'; ++name) g_preferences.RecentFiles.emplace_back(std::string(1, name));
  g_preferences.HighlightColor = 9;
  g_stored.Options.ConditionNumberLimit = 15;
  g_stored.Units.AngleFactor = 0;
  SavedBytes();
  EXPECT_THAT(g_preferences.FolderList, SizeIs(15));
  EXPECT_THAT(g_preferences.RecentFiles, testing::ElementsAre("e", "f", "g", "h", "i", "j", "k", "l"));
  EXPECT_EQ(g_preferences.HighlightColor, 1);
  // Set in g_stored but read in g_settings: the save also hands the corrected values to the
  // working settings.
  EXPECT_EQ(g_settings.Options.ConditionNumberLimit, 7);
  EXPECT_EQ(g_settings.Units.AngleFactor, kRadiansPerDegree);

  g_mode.DistributableMode = true;
  SavePreferences("other.prf");
  EXPECT_FALSE(fs::exists("other.prf"));
}

TEST_F(PreferencesTest, TheDefaultFileFolderBecomesTheWorkingFolder) {
  int reloads = 0;
  g_preferences.OnProgramFolderChanged = [&] { ++reloads; };
  fs::create_directory("Work");
  // An empty name still means the present folder, and a folder that does not exist is passed over,
  // so neither counts as a change.
  for (const char* unchanged : {"", "missing"}) {
    g_preferences.FolderList[kDefaultFileFolder] = folder_ / unchanged;
    SavedBytes();
  }
  EXPECT_EQ(reloads, 0);
  // Differs from the folder on disk in case and by a trailing backslash; the program folder must
  // get the spelling on disk.
  g_preferences.FolderList[kDefaultFileFolder] = folder_ / "WORK\\";
  SavedBytes();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(g_folders.ProgramFolder, folder_ / "Work");
}

// An older version kept them beside the program for every user: they are read while the user has none of
// their own, and go to the user's folder from then on.
TEST_F(PreferencesTest, PreferencesBesideTheProgramAreReadOnceAndKeptWithTheUser) {
  g_folders.ProgramFolderWritable = true;
  g_stored.Options.RecentFileCount = 3;
  ASSERT_TRUE(SavePreferences(folder_ / "ZOR.PRF"));
  const std::string old = ReadFile("ZOR.PRF");
  g_stored.Options.RecentFileCount = 0;
  LoadStartupPreferences();
  EXPECT_EQ(g_stored.Options.RecentFileCount, 3);
  EXPECT_EQ(g_folders.PreferencesPath, folder_ / ".config" / "zor" / "ZOR.PRF");
  g_stored.Options.RecentFileCount = 5;
  ASSERT_TRUE(SavePreferences(g_folders.PreferencesPath));
  EXPECT_EQ(ReadFile("ZOR.PRF"), old);
  LoadStartupPreferences();
  EXPECT_EQ(g_stored.Options.RecentFileCount, 5) << "the user's own come first";
}

TEST_F(PreferencesTest, AReadOnlyInstallationKeepsThemWithTheUser) {
  g_folders.ProgramFolderWritable = false;
  LoadStartupPreferences();
  ASSERT_TRUE(SavePreferences(g_folders.PreferencesPath));
  EXPECT_TRUE(fs::exists(".config/zor/ZOR.PRF"));
  EXPECT_EQ(g_folders.ProgramFolder, folder_);
}

TEST_F(PreferencesTest, VariableDefaultsHaveAFileOfTheirOwn) {
  g_settings.DefaultVarInfo.back().Guess = 26;
  ASSERT_TRUE(SaveDefaultVariableInfo("zor_dflt.dvi"));
  const std::string bytes = ReadFile("zor_dflt.dvi");
  // A header of 11 bytes, then 1664 = 26 * 64, which is 64 bytes for each letter.
  EXPECT_EQ(bytes.size(), 11U + 1664U);
  InitCore(folder_);
  LoadDefaultVariableInfo();
  EXPECT_FALSE(LoadDefaultVariableInfo(WriteFile("cut.dvi", bytes.substr(0, 100))));
  EXPECT_FALSE(LoadDefaultVariableInfo(WriteFile("long.dvi", bytes + "x")));
  // The 26 came from the load without a path. The two refused files, one too short and one a byte
  // too long, left the table as it was.
  EXPECT_EQ(DefaultVarInfoFor("z").Guess, 26);

  // The header's text is not read: another writer's mark, or none, still gives the table.
  std::string other = bytes;
  other.replace(0, 6, std::string("\x05OTHER", 6));
  g_settings.DefaultVarInfo.back().Guess = 0;
  EXPECT_TRUE(LoadDefaultVariableInfo(WriteFile("other.dvi", other)));
  EXPECT_EQ(DefaultVarInfoFor("z").Guess, 26);
  other.replace(0, 11, std::string(11, '\xff'));
  g_settings.DefaultVarInfo.back().Guess = 0;
  EXPECT_TRUE(LoadDefaultVariableInfo(WriteFile("unmarked.dvi", other)));
  EXPECT_EQ(DefaultVarInfoFor("z").Guess, 26);
}

}  // namespace
}  // namespace zor
