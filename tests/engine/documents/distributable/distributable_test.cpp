// Building a distributable program, and reading one as it starts.

#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <ctime>

#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/archive.h"
#include "engine/documents/distributable/builder.h"
#include "engine/documents/distributable/defaults_block.h"
#include "engine/documents/distributable/distributable_start.h"
#include "engine/documents/distributable/setup_file.h"
#include "engine/documents/distributable/start_password.h"
#include "engine/documents/document.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/attachments.h"
#include "engine/platform/bytes.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

int32_t Int32At(std::string_view bytes, size_t position) {
  ByteReader reader(bytes);
  reader.Seek(position);
  return reader.ReadInt32();
}

std::string ShortStringAt(std::string_view bytes, size_t position, size_t capacity) {
  ByteReader reader(bytes);
  reader.Seek(position);
  return reader.ReadShortString(capacity);
}

TEST(DistributableRecordTest, FieldsLieAtTheirOffsets) {
  DistributableRec record;
  record.Display = StartupDisplay::Jpeg;
  record.StartupText = "logo.jpg";
  record.ProgramSize = 1111;
  record.UnitsOffset = 2222;
  record.DefaultsOffset = 3333;
  record.RunPassword = "pw";
  record.Slot(2).DocumentName = "b.zor";
  record.Slot(3).MenuText = "Third";
  record.Slot(4).DocumentOffset = 4444;
  record.Slot(5).HelpFile = "..\\help.txt";
  record.Slot(6).Set(SlotFlag::PlotMenu, false);
  record.Slot(7).Set(SlotFlag::FitDiagrams, true);
  record.SplashText[1] = "second line";
  record.ConstantsOffset = 5555;
  record.MenuName = "Models";
  record.PictureOffset = 6666;
  record.USNumberFormat = true;
  record.MakeZip = true;
  record.PasswordHashed = true;
  record.PasswordSalt = std::string(16, 'S');

  ByteWriter writer;
  Transfer(writer, record);
  const std::string& bytes = writer.Bytes();
  ASSERT_EQ(bytes.size(), kDistributableRecSize);
  EXPECT_EQ(bytes[0], 8);
  EXPECT_EQ(bytes[2], 4);
  EXPECT_EQ(bytes.substr(3, 9), std::string("logo.jpg\0", 9));
  EXPECT_EQ(Int32At(bytes, 1'027), 1111);
  EXPECT_EQ(Int32At(bytes, 1'031), 2222);
  EXPECT_EQ(Int32At(bytes, 1'035), 3333);
  EXPECT_EQ(bytes[1'039], 100);
  EXPECT_EQ(ShortStringAt(bytes, 1'041, 16), "pw");
  EXPECT_EQ(ShortStringAt(bytes, 1'058 + 256, 255), "b.zor");
  EXPECT_EQ(ShortStringAt(bytes, 26'658 + 2 * 256, 255), "Third");
  EXPECT_EQ(Int32At(bytes, 52'258 + 3 * 4), 4444);
  EXPECT_EQ(ShortStringAt(bytes, 52'658 + 4 * 256, 255), "..\\help.txt");
  EXPECT_EQ(bytes[78'958 + 5], 0);  // PlotMenu of slot 6
  EXPECT_EQ(bytes[78'958 + 4], 1);
  EXPECT_EQ(bytes[78'658], 0);  // MaximizeWindows is off by default
  EXPECT_EQ(bytes[79'158 + 6], 1);
  EXPECT_EQ(ShortStringAt(bytes, 80'458 + 256, 255), "second line");
  EXPECT_EQ(Int32At(bytes, 82'026), 5555);
  EXPECT_EQ(ShortStringAt(bytes, 82'030, 75), "Models");
  EXPECT_EQ(Int32At(bytes, 82'106), 6666);
  EXPECT_EQ(bytes[82'187], 1);
  EXPECT_EQ(bytes[82'188], 1);
  EXPECT_EQ(bytes[82'198], 1);
  EXPECT_EQ(bytes.substr(82'199, 16), std::string(16, 'S'));

  ByteReader reader(bytes);
  DistributableRec read;
  Transfer(reader, read);
  ASSERT_TRUE(reader.Ok());
  EXPECT_EQ(read, record);
}

TEST(DistributableRecordTest, AVariantReadsTheNearestSlotWithADocument) {
  DistributableRec record;
  record.Slot(2).DocumentOffset = 200;
  record.Slot(5).DocumentOffset = 500;
  const struct {
    int Variant;
    int Slot;
  } kCases[] = {{1, 2}, {2, 2}, {4, 2}, {5, 5}, {100, 5}, {0, 2}, {101, 2}};
  for (const auto& row : kCases) EXPECT_EQ(DocumentSlotFor(record, row.Variant), row.Slot) << row.Variant;
  EXPECT_EQ(DocumentSlotFor(DistributableRec{}, 3), 0);
}

class DistributableTest : public EngineTest {
 protected:
  DistributableTest() {
    program_ = WriteFile("zor", std::string(7'001, '\x7f') + "ELF-ish program");
    a_ = SaveModel("a.zor", "x = 2\r\ny = x^3 + 1");
    b_ = SaveModel("b.zor", "a = 5\r\nb = a*4");
    setup_.ProgramName = folder_ / "d" / "a";
    setup_.Record.Slot(1).DocumentName = TextFromPath(a_);
    setup_.Record.Slot(1).MenuText = "a";
    setup_.Record.Slot(2).DocumentName = TextFromPath(b_);
    setup_.Record.Slot(2).MenuText = "b";
    setup_.Record.Slot(2).Set(SlotFlag::EquationsVisible, false);
    setup_.Record.MenuName = "Distributable Files";
  }

  fs::path SaveModel(const fs::path& name, std::string_view text) {
    g_source.Text = text;
    const fs::path file = folder_ / name;
    EXPECT_TRUE(SaveDocument(file));
    return file;
  }

  fs::path Output() const { return setup_.ProgramName; }

  // Starts as the built program would, with what the person types and answers.
  DistributableStart Start(std::deque<std::string> passwords = {}, std::deque<Answer> answers = {}) {
    Restart();
    host_.Passwords = std::move(passwords);
    host_.Answers = std::move(answers);
    return InitGlobals(folder_, Output());
  }

  fs::path program_, a_, b_;
  DistributableSetup setup_;
};

TEST_F(DistributableTest, BuildsTheProgramWithItsModelBehindIt) {
  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);
  const std::string program = ReadFile(program_);
  const std::string built = ReadFile(Output());
  EXPECT_EQ(built.substr(0, program.size()), program);
  EXPECT_EQ(built.substr(built.size() - 4), "\x15\xCD\x5B\x07");
  EXPECT_EQ(fs::status(Output()).permissions(), fs::status(program_).permissions());

  ASSERT_EQ(Start(), DistributableStart::Distributable);
  EXPECT_TRUE(g_mode.DistributableMode);
  const DistributableRec& record = g_distributable.Record;
  EXPECT_EQ(record.ProgramSize, std::ssize(program));
  EXPECT_EQ(record.Slot(1).DocumentName, "a.zor");
  EXPECT_EQ(record.Slot(2).DocumentName, "b.zor");
  EXPECT_FALSE(record.Slot(2).Has(SlotFlag::EquationsVisible));
  EXPECT_EQ(record.Slot(3).DocumentOffset, 0);

  // The variant becomes the slot that was read: its choices and its caption are those of the document.
  const struct {
    int Variant;
    std::string_view Text;
    int Slot;
  } kCases[] = {{1, "y = x^3", 1}, {2, "b = a*4", 2}, {7, "b = a*4", 2}, {0, "y = x^3", 1}};
  EXPECT_FALSE(g_distributable.DocumentRead);
  for (const auto& row : kCases) {
    ASSERT_TRUE(ReadEmbeddedDocument(row.Variant)) << row.Variant;
    EXPECT_THAT(g_source.Text, HasSubstr(row.Text)) << row.Variant;
    EXPECT_EQ(g_distributable.VariantNumber, row.Slot) << row.Variant;
  }
  EXPECT_TRUE(g_distributable.DocumentRead);
}

TEST_F(DistributableTest, WithheldTablesStayHidden) {
  setup_.Record.Slot(2).Set(SlotFlag::LookupTables, false);
  setup_.Record.Slot(2).Set(SlotFlag::ArraysAndIntegrals, false);
  setup_.Record.Slot(1).Set(SlotFlag::TableMenu, false);
  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);
  ASSERT_EQ(Start(), DistributableStart::Distributable);
  const std::set<ChildWindowTag> kTables = {ChildWindowTag::Parametric, ChildWindowTag::Lookup,
                                            ChildWindowTag::Arrays, ChildWindowTag::Integral};
  const struct {
    int Variant;
    std::set<ChildWindowTag> Shown;
  } kCases[] = {
      {1, {ChildWindowTag::Lookup, ChildWindowTag::Arrays, ChildWindowTag::Integral}},
      {2, {ChildWindowTag::Parametric}},
  };
  for (const auto& row : kCases) {
    g_distributable.VariantNumber = row.Variant;
    host_.ShownWindows = kTables;
    g_attachments.HideWithheldTables();
    EXPECT_EQ(host_.ShownWindows, row.Shown) << row.Variant;
    EXPECT_EQ(g_attachments.HidesEquations(), row.Variant == 2);
  }
}

// The author's guesses may lie beside the program in a file named after the document.
TEST_F(DistributableTest, ADocumentTakesTheVariableFileNamedAfterIt) {
  ASSERT_TRUE(Solve("a = 5\r\nb = a*4"));
  ASSERT_TRUE(SaveDocument(b_));
  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);
  WriteFile(fs::path("d") / "b.var", "A\t7\t-infinity\tinfinity\tA4\t1\t\t0\r\n");
  ASSERT_EQ(Start(), DistributableStart::Distributable);
  ASSERT_TRUE(ReadEmbeddedDocument(1));
  EXPECT_FALSE(host_.ShownWindows.contains(ChildWindowTag::Diagram));
  ASSERT_TRUE(ReadEmbeddedDocument(2));
  const int a = FindVariable(MainModule(), "A");
  ASSERT_GT(a, 0);
  EXPECT_EQ(MainModule().Variables[a].Guess, 7);
  EXPECT_TRUE(host_.ShownWindows.contains(ChildWindowTag::Diagram));
}

// As the menu builds: from the running program's image, which outlives a replaced program file.
TEST_F(DistributableTest, BuildsFromTheRunningProgram) {
  ASSERT_EQ(BuildDistributable(setup_, RunningProgramImage()), BuildRefusal::None);
  const std::string program = ReadFile(ExecutablePath());
  const std::string built = ReadFile(Output());
  EXPECT_EQ(built.substr(0, program.size()), program);
  EXPECT_EQ(fs::status(Output()).permissions(), fs::status(ExecutablePath()).permissions());
}

TEST_F(DistributableTest, AnOrdinaryProgramReadsOnlyItsMarker) {
  Restart();
  EXPECT_EQ(InitGlobals(folder_, program_), DistributableStart::Ordinary);
  EXPECT_FALSE(g_mode.DistributableMode);
}

TEST_F(DistributableTest, TheAuthorsSettingsTravelInTheProgram) {
  g_stored.Units.EnglishUnits = true;
  g_stored.StopCriteria.MaxIterations = 77;
  g_stored.Options.ComplexMode = true;
  g_stored.DefaultVarInfo[2].Lower = -5;
  ByteWriter block;
  WriteDefaultsFile(block);
  ASSERT_EQ(block.Bytes().size(), kDefaultsBlockSize);
  EXPECT_EQ(block.Bytes()[1'707], 17);

  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);
  ASSERT_EQ(Start(), DistributableStart::Distributable);
  EXPECT_TRUE(g_settings.Units.EnglishUnits);
  EXPECT_EQ(g_settings.StopCriteria.MaxIterations, 77);
  EXPECT_TRUE(g_settings.Options.ComplexMode);
  EXPECT_EQ(g_settings.DefaultVarInfo[2].Lower, -5);
}

// A block as a program of an older version wrote it: the current block's head, then the version byte (none
// before version 3) and as many option bytes as that version had.
std::string OlderBlock(int version, size_t option_bytes) {
  ByteWriter current;
  WriteDefaultsFile(current);
  const std::string& bytes = current.Bytes();
  constexpr size_t kHead = 1'707;
  constexpr size_t kCurrentOptions = kHead + 1 + 32;
  std::string older = bytes.substr(0, kHead);
  if (version >= 3) older += static_cast<char>(version);
  if (version >= 13) older += bytes.substr(kHead + 1, 32);
  older += bytes.substr(kCurrentOptions, option_bytes);
  return older;
}

// Older blocks hold fewer options; what they lack is what their programs set, and their version's
// conversions follow.
TEST_F(DistributableTest, OlderSettingsBlocksAreReadWithTheirVersionsDefaults) {
  g_stored.Options.ComplexMode = true;
  g_stored.Options.PlotWidth = 640;
  g_stored.Options.RecentFileCount = 5;
  g_stored.Options.PrintSize = 3;
  g_stored.DefaultVarInfo[0].Format.Style = NumberStyle::Fixed;
  const StoredSettings author = g_stored;
  const struct {
    int Version;
    size_t OptionBytes;
    int PlotWidth;
    int RecentFiles;
    bool ComplexMode;
    int AutosaveMinutes;
    NumberStyle Style;
  } kCases[] = {
      {2, 18, 300, 0, false, 10, NumberStyle::Auto},
      {4, 33, 300, 5, false, 10, NumberStyle::Fixed},
      {12, 254, 640, 5, true, 0, NumberStyle::Fixed},
      {17, 254, 640, 5, true, 0, NumberStyle::Fixed},
  };
  for (const auto& test : kCases) {
    g_stored = author;
    // The first option byte of the older layout stands where the version byte now does.
    std::string bytes = OlderBlock(test.Version, test.OptionBytes);
    if (test.Version < 3) bytes[1'707] = 1;
    std::optional<DefaultsBlock> block = ReadDefaultsBlock(bytes);
    ASSERT_TRUE(block) << test.Version;
    EXPECT_EQ(block->Version, test.Version);
    const OptionsRec& stored = block->Settings.Options;
    EXPECT_EQ(stored.PlotWidth, test.PlotWidth) << test.Version;
    EXPECT_EQ(stored.RecentFileCount, test.RecentFiles) << test.Version;
    EXPECT_EQ(stored.PrintSize, 3) << test.Version;
    EXPECT_EQ(stored.ComplexMode, test.ComplexMode) << test.Version;
    EXPECT_EQ(block->Settings.DefaultVarInfo[0].Format.Style, test.Style) << test.Version;
    UseDefaultsBlock(std::move(*block));
    EXPECT_EQ(g_settings.Options.AutosaveMinutes, test.AutosaveMinutes) << test.Version;
    EXPECT_EQ(g_settings.Options.ErrorSound, test.Version < 17 ? 1 : OptionsRec().ErrorSound) << test.Version;
    EXPECT_EQ(g_settings.Integral.VaryInterval, test.Version <= 8 ? 5 : IntegralSettingsRec().VaryInterval);
  }
  g_stored = author;
  EXPECT_FALSE(ReadDefaultsBlock(OlderBlock(18, 254)));
  EXPECT_FALSE(ReadDefaultsBlock(OlderBlock(4, 34)));
}

// A program built by an older version has a shorter block before its trailer.
TEST_F(DistributableTest, AProgramWithAnOlderBlockStarts) {
  g_stored.Options.PlotWidth = 640;
  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);
  const std::string built = ReadFile(Output());
  const size_t defaults = built.size() - kTrailerSize - kDefaultsBlockSize;
  WriteFile(Output(),
            built.substr(0, defaults) + OlderBlock(4, 33) + built.substr(built.size() - kTrailerSize));
  ASSERT_EQ(Start(), DistributableStart::Distributable);
  EXPECT_EQ(g_settings.Options.PlotWidth, 300);
  EXPECT_EQ(g_settings.Options.ErrorSound, 1);
}

TEST_F(DistributableTest, ADamagedTrailerEndsTheStart) {
  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);
  std::string built = ReadFile(Output());
  built[built.size() - kTrailerSize] = 7;  // the record's version
  WriteFile(Output(), built);
  EXPECT_EQ(Start(), DistributableStart::Ended);
  ASSERT_EQ(host_.Messages.size(), 1u);
  EXPECT_THAT(host_.Messages[0], HasSubstr(TextFromPath(Output())));
  EXPECT_FALSE(g_mode.DistributableMode);
}

TEST_F(DistributableTest, RefusalsLeaveAnEarlierProgramWhole) {
  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);
  const std::string earlier = ReadFile(Output());

  DistributableSetup named = setup_;
  named.ProgramName = folder_ / "pump.txt";
  EXPECT_EQ(BuildDistributable(named, program_), BuildRefusal::ProgramName);
  EXPECT_THAT(host_.Messages.back(), HasSubstr("no extension or a .EXE extension"));
  named.ProgramName = folder_ / "d" / ".EXE";
  EXPECT_EQ(BuildDistributable(named, program_), BuildRefusal::ProgramName);

  DistributableSetup pictured = setup_;
  pictured.Record.Display = StartupDisplay::Bitmap;
  pictured.Record.StartupText = "logo.gif";
  EXPECT_EQ(BuildDistributable(pictured, program_), BuildRefusal::Picture);

  DistributableSetup empty = setup_;
  for (DocumentSlot& slot : empty.Record.Slots) slot = {};
  empty.Record.Slot(1).DocumentName = "-";
  EXPECT_EQ(BuildDistributable(empty, program_), BuildRefusal::Documents);

  DistributableSetup missing = setup_;
  missing.Record.Slot(3).DocumentName = TextFromPath(folder_ / "gone.zor");
  EXPECT_EQ(BuildDistributable(missing, program_), BuildRefusal::Failed);
  EXPECT_EQ(ReadFile(Output()), earlier);
  EXPECT_EQ(BuildDistributable(setup_, folder_ / "no program"), BuildRefusal::Failed);
  EXPECT_EQ(ReadFile(Output()), earlier);
}

TEST_F(DistributableTest, TheStartPasswordIsKeptOnlyAsAHash) {
  ASSERT_TRUE(SetRunPassword(setup_.Record, "Ab1"));
  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);
  EXPECT_EQ(ReadFile(Output()).find("Ab1"), std::string::npos);

  EXPECT_EQ(Start({"ab1", "Ab1"}, {Answer::Yes}), DistributableStart::Distributable);
  EXPECT_THAT(host_.Messages, testing::ElementsAre(HasSubstr("not correct")));
  EXPECT_EQ(Start({"ab1"}, {Answer::No}), DistributableStart::Ended);
  EXPECT_EQ(Start(), DistributableStart::Ended);
}

TEST(StartPasswordTest, TheStartDialogMustBeAbleToTakeIt) {
  for (const std::string_view password : {"Ab1", "0123456789", "}{"}) {
    EXPECT_EQ(IsAcceptablePassword(password), password != "}{") << password;
  }
  for (const std::string_view password : {"", "A b", "01234567890"}) {
    EXPECT_FALSE(IsAcceptablePassword(password)) << password;
  }
}

// The permission bits that unzip gives the entry, and its time.
struct EntryInfo {
  unsigned UnixMode = 0;
  std::time_t Modified = 0;
};

EntryInfo InfoOf(const std::string& archive, const char* name) {
  zip_error_t error;
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!zip) return {};
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  zip_stat_t stat;
  zip_stat_init(&stat);
  const zip_int64_t index = zip_name_locate(zip, name, 0);
  if (index >= 0) {
    zip_file_get_external_attributes(zip, index, 0, &system, &attributes);
    zip_stat_index(zip, index, 0, &stat);
  }
  zip_discard(zip);
  return {.UnixMode = system == ZIP_OPSYS_UNIX ? (attributes >> 16) & 0777 : 0, .Modified = stat.mtime};
}

TEST_F(DistributableTest, AZipTakesTheProgramAndItsLibraries) {
  g_folders.StartFolder = folder_ / "start";
  fs::create_directories(g_folders.StartFolder);
  const fs::path library = WriteFile("d/USERLIB/ZOR_SYSTEM/NASA.DAT", "data");
  fs::permissions(library, fs::perms(0640));
  const std::time_t written = 1'700'000'000;  // 14 November 2023, an even second
  fs::last_write_time(library,
                      std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(written)));
  const std::time_t built = std::time(nullptr);
  setup_.Record.MakeZip = true;
  setup_.CopiedFiles = {library};
  setup_.CreatedFolders = {folder_ / "d/USERLIB", folder_ / "d/USERLIB/ZOR_SYSTEM"};
  ASSERT_EQ(BuildDistributable(setup_, program_), BuildRefusal::None);

  EXPECT_FALSE(fs::exists(Output()));
  EXPECT_FALSE(fs::exists(folder_ / "d/USERLIB"));
  const std::string kept = ReadFile(g_folders.StartFolder / "a");
  const std::string archive = ReadFile(folder_ / "d/a.zip");
  EXPECT_EQ(UnpackEntry(archive, ".DAT"), "data");
  EXPECT_EQ(UnpackEntry(archive, "a"), kept);
  // unzip restores the program runnable, and a library with no more rights than it had.
  EXPECT_EQ(InfoOf(archive, "a").UnixMode, 0755U);
  EXPECT_EQ(InfoOf(archive, "USERLIB/ZOR_SYSTEM/NASA.DAT").UnixMode, 0640U);
  // Each is dated as its file: the library when it was written, the program now.
  EXPECT_EQ(InfoOf(archive, "USERLIB/ZOR_SYSTEM/NASA.DAT").Modified, written);
  EXPECT_NEAR(static_cast<double>(InfoOf(archive, "a").Modified), static_cast<double>(built), 60);
}

TEST(SetupFileTest, GivesBackEverythingThatWasSaved) {
  SetupFile setup{.ProgramName = "/tmp/d/a"};
  DistributableRec& record = setup.Record;
  record.Display = StartupDisplay::Message;
  record.StartupText = "Welcome";
  record.Slot(1).DocumentName = "/m/a.zor";
  record.Slot(5).DocumentName = "/m/b.zor";
  record.Slot(5).MenuText = "b";
  record.Slot(5).HelpFile = "..\\help\\b.txt";
  record.Slot(5).Set(SlotFlag::ReportWindow, false);
  record.SplashText = {"one", "two", "three"};
  record.MenuName = "Models";
  record.USNumberFormat = true;
  ASSERT_TRUE(SetRunPassword(record, "Ab1"));
  const std::string bytes = SetupFileBytes(setup);
  EXPECT_EQ(bytes.size(), 256 + kDistributableRecSize);
  EXPECT_EQ(bytes.find("Ab1"), std::string::npos);

  const std::optional<SetupFile> read = ReadSetupFile(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ProgramName, setup.ProgramName);
  EXPECT_EQ(read->Record, record);
  EXPECT_TRUE(PasswordMatches(read->Record, "Ab1"));
  EXPECT_FALSE(ReadSetupFile(bytes.substr(0, bytes.size() / 2)));

  // Salt bytes without a hashed password are left over: read, written and read again, the file is the same.
  SetupFile leftover{.ProgramName = "pump"};
  leftover.Record.PasswordSalt = std::string(16, 'x');
  const std::optional<SetupFile> once = ReadSetupFile(SetupFileBytes(leftover));
  ASSERT_TRUE(once);
  EXPECT_EQ(once->Record.PasswordSalt, "");
  const std::optional<SetupFile> twice = ReadSetupFile(SetupFileBytes(*once));
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->Record, once->Record);
}

TEST(SetupFileTest, ReadsOlderVersions) {
  // Version 7 holds the password as clear text, for as many slots as it says.
  DistributableRec record;
  record.DistributableVersion = 7;
  record.DocumentCount = 3;
  record.RunPassword = "Ab1";
  record.Slot(3).DocumentName = "c.zor";
  record.Slot(4).DocumentName = "beyond the count";
  ByteWriter writer;
  writer.ShortString("/tmp/old", 255);
  Transfer(writer, record, {.Slots = 3, .WithPassword = true, .WithTail = false});
  std::optional<SetupFile> read = ReadSetupFile(writer.Bytes());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Record.Slot(3).DocumentName, "c.zor");
  EXPECT_EQ(read->Record.Slot(4).DocumentName, "");
  EXPECT_TRUE(read->Record.PasswordHashed);
  EXPECT_TRUE(PasswordMatches(read->Record, "Ab1"));

  // Version 3: six slots, no password, and the menu's usual name.
  record.DistributableVersion = 3;
  ByteWriter older;
  older.ShortString("/tmp/older", 255);
  Transfer(older, record, {.Slots = 6, .WithPassword = false, .WithTail = false});
  read = ReadSetupFile(older.Bytes());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Record.Slot(4).DocumentName, "beyond the count");
  EXPECT_EQ(read->Record.MenuName, "Distributable Files");
  EXPECT_FALSE(read->Record.HasPassword());

  for (const int version : {-1, 9}) {
    record.DistributableVersion = version;
    ByteWriter other;
    other.ShortString("", 255);
    Transfer(other, record);
    EXPECT_FALSE(ReadSetupFile(other.Bytes())) << version;
  }
}

// The oldest files, of versions 2 and below, hold six slots with shorter texts.
TEST(SetupFileTest, ReadsTheOldestRecordOfEveryEarlyVersion) {
  for (const int version : {0, 1, 2}) {
    std::string old(3'342, '\0');
    const auto put = [&old](size_t position, std::string_view text) {
      old.replace(position, text.size(), text);
    };
    put(0, std::string{static_cast<char>(version), '\0', '\1'});
    put(3, "Hello");
    put(1'041 + 81,
        "\x05"
        "b.zor");
    put(1'527 + 129, "\x03Two");
    put(2'811 + 1, "\1");  // the second slot's equations are visible
    put(2'943, "\x06splash");
    ByteWriter file;
    file.ShortString("/tmp/oldest", 255);
    const std::optional<SetupFile> read = ReadSetupFile(file.Bytes() + old);
    ASSERT_TRUE(read) << version;
    const DistributableRec& record = read->Record;
    EXPECT_EQ(read->ProgramName, "/tmp/oldest");
    EXPECT_EQ(record.Display, StartupDisplay::Message) << version;
    EXPECT_EQ(record.StartupText, "Hello");
    EXPECT_EQ(record.Slot(2).DocumentName, "b.zor");
    EXPECT_EQ(record.Slot(2).MenuText, "Two");
    EXPECT_TRUE(record.Slot(2).Has(SlotFlag::EquationsVisible));
    EXPECT_FALSE(record.Slot(1).Has(SlotFlag::EquationsVisible));
    EXPECT_TRUE(record.Slot(1).Has(SlotFlag::CalculateMenu));
    EXPECT_EQ(record.SplashText[0], "splash");
    EXPECT_EQ(record.MenuName, "Distributable Files");
    EXPECT_FALSE(record.HasPassword());
  }
}

TEST(ZipNameTest, ReplacesOnlyTheProgramExtension) {
  EXPECT_EQ(ZipArchiveName("/t/a"), "/t/a.zip");
  EXPECT_EQ(ZipArchiveName("/t/pump.exe"), "/t/pump.zip");
  EXPECT_EQ(ZipArchiveName("/t/v1.2"), "/t/v1.2.zip");
}

}  // namespace
}  // namespace zor
