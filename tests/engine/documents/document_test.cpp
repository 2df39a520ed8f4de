/*
 * Takes problems through a save and a read, as files or as byte strings in memory, and checks what
 * comes back. The problem lives in globals such as g_source, g_settings, g_plots and g_layout,
 * which a save reads and a read overwrites, so tests copy what they want to compare beforehand and
 * call Restart where a case needs a fresh program. The fixture's host_ stands in for the person:
 * it collects messages and supplies answers and pressed keys. Other tests damage, cut or lock the
 * files and check that messages appear and that the old state or file survives.
 */
#include "engine/documents/document.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/documents/archive.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/driver.h"
#include "engine/platform/bytes.h"
#include "engine/platform/files.h"
#include "engine/plot/hot_wire.h"
#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"
#include "tests/support/sample_drawings.h"
#include "tests/support/sample_problem.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using DocumentTest = EngineTest;

// Returns copies, in the order of kTableKinds, so that a list taken before a read can be compared
// with one taken after it.
std::vector<TableRec> AllTables() {
  std::vector<TableRec> tables;
  for (const TableKind kind : kTableKinds) {
    for (const TableRec& table : TablesOf(kind).Tables) tables.push_back(table);
  }
  return tables;
}

// The header is a length byte and its characters, padded with zeros to 16 bytes: 6 counts "X8.600"
// and 8 counts "c8.600,L". The literals are split after the length because a hex escape would
// otherwise swallow the C that follows.
TEST_F(DocumentTest, TheHeaderTellsAlgebraSeparatorAndPaper) {
  struct Case {
    bool Complex, WithJ, Comma, Landscape, Older;
    std::string Header;
  };
  const Case kCases[] = {
      {false, true, false, false, false, "\x06X8.600"},
      {true, false, false, false, false,
       "\x06"
       "C8.600"},
      {true, true, true, true, false,
       "\x08"
       "c8.600,L"},
      {true, true, false, false, true,
       "\x06"
       "C5.182"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Header);
    // Each case starts afresh, since the settings of the previous one live in globals.
    Restart();
    SetEquationText("x=1");
    MainModule().ComplexMode = c.Complex;
    g_settings.Options.ImaginaryJ = c.WithJ;
    g_separators = c.Comma ? kDecimalComma : kDecimalPoint;
    g_layout.Landscape = c.Landscape;
    ASSERT_TRUE(SaveDocument("a.zor", {.OlderFormat = c.Older}));
    EXPECT_EQ(ReadFile("a.zor").substr(0, 16), c.Header + std::string(16 - c.Header.size(), '\0'));
    // The equations start at byte 20. The last character shows how a line ends: a carriage return
    // now, a zero byte in the older format. The explicit length 4 keeps that zero in the expected
    // string.
    EXPECT_EQ(ReadFile("a.zor").substr(20, 4), c.Older ? std::string("x=1\0", 4) : "x=1\r");

    Restart();
    ASSERT_TRUE(ReadDocument("a.zor"));
    EXPECT_EQ(MainModule().ComplexMode, c.Complex);
    EXPECT_EQ(g_settings.Options.ImaginaryJ, c.WithJ);
    EXPECT_EQ(g_layout.Landscape, c.Landscape);
  }
}

// Runs once as a plain document and once as an archive. Equal bytes after a read and a second save
// show that nothing was lost, even in fields that are not compared one by one.
TEST_F(DocumentTest, AWholeProblemComesBackAndSavesToTheSameBytes) {
  for (const char* name : {"model.zor", "model.ZOQ"}) {
    SCOPED_TRACE(name);
    Restart();
    MakeSampleProblem();
    ASSERT_THAT(host_.Messages, IsEmpty());
    g_source.Protected = true;
    g_source.Password = "secret";
    const EquationSource source = g_source;
    const Settings settings = g_settings;
    // The tuple holds copies, which the read cannot touch. The checks below fetch them by
    // position, so a new member belongs at the end, or the numbers in std::get must move with it.
    const auto records =
        std::tuple(AllTables(), g_plots.PlotList, g_diagram, g_layout, g_min_max, g_uncertainty,
                   g_custom_colors, g_compile.UncheckedEquations, g_problem.VariableComments);
    ASSERT_TRUE(SaveDocument(name));
    // An archive stamps its entry with the time of the save, so two saves compare by the document inside.
    const auto saved_document = [&] {
      const std::string file_bytes = ReadFile(name);
      return HasExtension(name, ".ZOQ") ? UnpackEntry(file_bytes, ".ZOR").value() : file_bytes;
    };
    const std::string bytes = saved_document();

    // Cleared so that the values found after the read must have come from the document and are not
    // merely left over.
    g_settings.Integral = {};
    g_custom_colors = {};
    ASSERT_TRUE(ReadDocument(name));
    EXPECT_THAT(host_.Messages, IsEmpty());
    EXPECT_EQ(g_source.Text, source.Text);
    EXPECT_EQ(g_source.Highlights, source.Highlights);
    EXPECT_TRUE(g_source.Protected);
    EXPECT_EQ(g_source.Password, "secret");
    EXPECT_EQ(g_settings.Units, settings.Units);
    EXPECT_EQ(g_settings.StopCriteria, settings.StopCriteria);
    EXPECT_EQ(g_settings.DefaultVarInfo, settings.DefaultVarInfo);
    EXPECT_EQ(g_settings.Integral, settings.Integral);
    EXPECT_TRUE(AllTables() == std::get<0>(records));
    EXPECT_TRUE(g_plots.PlotList == std::get<1>(records));
    EXPECT_TRUE(g_diagram == std::get<2>(records));
    EXPECT_TRUE(g_layout == std::get<3>(records));
    EXPECT_TRUE(g_min_max == std::get<4>(records));
    EXPECT_TRUE(g_uncertainty == std::get<5>(records));
    EXPECT_EQ(g_custom_colors, std::get<6>(records));
    EXPECT_EQ(g_compile.UncheckedEquations, std::get<7>(records));
    EXPECT_EQ(g_problem.VariableComments, std::get<8>(records));
    EXPECT_EQ(CurrentTable(TableKind::Parametric)->TableName, "Sweep");
    EXPECT_FALSE(g_tables.UpdateGuesses);

    // Another run of the program numbers its strings differently.
    Restart();
    // These two strings take their numbers first. If a cell took over its saved number unchanged,
    // it could show one of them instead of "fluid 2".
    ASSERT_TRUE(Solve("A$='one'; B$='two'"));
    ASSERT_TRUE(ReadDocument(name));
    EXPECT_EQ(CellText(*FindTable(TableKind::Parametric, "Fluids"), 2, 1), "fluid 2");
    ASSERT_TRUE(SaveDocument(name));
    EXPECT_TRUE(saved_document() == bytes);

    DisposeTables(TableKind::Parametric);
    g_settings.Options.CheckUnitsAutomatically = false;
    // Compiling again must attach the saved settings to what it finds: those of main variables, of
    // a variable in a module and of a local variable in a routine.
    ASSERT_TRUE(CheckEquations(false));
    EXPECT_EQ(VariableOf("y").Units, "m^2");
    EXPECT_EQ(VariableOf("y").ShowInSolution, 1234);
    EXPECT_EQ(VariableOf("y").Uncertainty, 0.25L);
    EXPECT_EQ(FindModule("square")->Variables[FindVariable(*FindModule("square"), "q")].Guess, 9);
    EXPECT_EQ(FindLocalVariable(g_problem.Routines[FindRoutine("twice")], "b")->Units, "kg");
    ASSERT_TRUE(SolveEquations());
    EXPECT_NEAR(ValueOf("z"), 8, 1e-6);
  }
}

// English units read a metric pressure code as psia; opening the document keeps it for a later switch to SI.
TEST_F(DocumentTest, EnglishUnitsKeepTheirPressureCode) {
  for (const char* name : {"model.zor", "model.xpt", "older.zor"}) {
    for (const PressureUnits code : {PressureUnits::Pa, PressureUnits::MPa, PressureUnits::Atm}) {
      SCOPED_TRACE(testing::Message() << name << " " << static_cast<int>(code));
      Restart();
      g_settings.Units.EnglishUnits = true;
      g_settings.Units.PressureUnit = code;
      ASSERT_TRUE(SaveDocument(name, {.OlderFormat = std::string_view(name) == "older.zor"}));
      // Reset so that the pressure code can come from the file alone.
      g_settings.Units = {};
      ASSERT_TRUE(ReadDocument(name));
      EXPECT_TRUE(g_settings.Units.EnglishUnits);
      EXPECT_EQ(g_settings.Units.PressureUnit, code);
    }
  }
}

// Bytes whose meaning the program does not know must survive a read and a save. Each place is
// found by its distance from a name with its length byte or from a section mark, so a change in a
// record's layout means new distances here.
TEST_F(DocumentTest, ReservedBytesGoBackAsTheyCame) {
  MakeSampleProblem();
  std::string bytes = DocumentImage();
  // The string needs its explicit length because it contains zeros. Adding 4 steps past the mark;
  // the two bytes after it only make the match more specific.
  const size_t uncertainty_head = bytes.rfind(std::string("\x1E\0\0\0\1\0", 6)) + 4;
  const size_t kPlaces[] = {
      bytes.find("\5stale") - 2 - 1664 - 28 - 1,  // the last of the unit system
      bytes.find("\5Sweep") - 48 + 630,
      bytes.find("\5Sweep") - 48 + 643 + 4 + 1,  // the first row's
      bytes.find("metafile") - 4 - 115 + 3,
      bytes.rfind("\6square") + 60,
      uncertainty_head + 100,
      uncertainty_head + 607 + 4 + 19,
      bytes.rfind("\1b") + 140,  // a local name's
  };
  for (const size_t place : kPlaces) bytes.at(place) = 'R';
  ASSERT_TRUE(ReadDocumentImage(bytes, "a.zor"));
  const std::string again = DocumentImage();
  // The loop takes a reference so that the difference of addresses gives the index of the place
  // that failed.
  for (const size_t& place : kPlaces) EXPECT_EQ(again.at(place), 'R') << &place - kPlaces;
}

TEST_F(DocumentTest, TheIntegralSettingsHaveTheirFixedSlots) {
  g_settings.Integral = {};
  const std::string bytes = DocumentImage();
  ByteReader slots(bytes);
  // The last match is the one wanted, since the same four bytes may occur earlier by chance. The
  // five numbers follow one another from byte 402 after the mark, and reading each moves on to the
  // next.
  slots.Seek(bytes.rfind(std::string("\x1E\0\0\0", 4)) + 4 + 402);
  for (const double factory : {0.0005, 0.02, 0.001, 1E-5, -0.004})
    EXPECT_DOUBLE_EQ(slots.ReadExtended(), factory);
}

TEST_F(DocumentTest, AnArchiveIsAStandardOneAndTouchesNoOtherFile) {
  WriteFile("model.ZOR", "someone else's");
  SetEquationText("x=1");
  ASSERT_TRUE(SaveDocument("model.ZOQ"));
  // Needs the unzip program on the machine. A tool from outside shows that the archive is readable
  // by others, which reading it back with this program's own code would not.
  ASSERT_EQ(std::system("unzip -p model.ZOQ model.ZOR > unpacked"), 0);
  EXPECT_TRUE(ReadFile("unpacked") == DocumentImage());

  // The document is not the first entry and its name points to the parent folder. The read must
  // pick it by its extension and unpack it in memory, without writing to the path that the entry
  // gives.
  WriteFile("renamed.zoq", *PackArchive({{"notes.txt", "hello"}, {"../model.ZOR", DocumentImage()}}));
  ASSERT_TRUE(ReadDocument("renamed.zoq"));
  EXPECT_EQ(g_source.Text, "x=1");
  EXPECT_EQ(ReadFile("model.ZOR"), "someone else's");
  // The four are model.ZOR, model.ZOQ, unpacked and renamed.zoq; one more would mean that a
  // temporary file was left behind.
  EXPECT_EQ(ListFiles(folder_).size(), 4u);
}

// Its header says that the document inflates to 1 GiB: refused before any of it is inflated.
TEST_F(DocumentTest, AnArchiveThatWouldInflateBeyondAnyFileIsRefusedAtOnce) {
  SetEquationText("x=1");
  std::string archive = *PackArchive({{"model.ZOR", DocumentImage()}});
  constexpr uint32_t kClaimed = uint32_t{1} << 30;
  // A zip file states the inflated size twice: 22 bytes into the entry's local header and 24 bytes
  // into its record in the central directory. Both are changed so that the two agree. The copy
  // writes the machine's own byte order, which has to be little-endian to suit the format.
  for (const auto& [signature, size_at] :
       {std::pair{std::string("PK\3\4"), 22}, {std::string("PK\1\2"), 24}}) {
    const size_t header = archive.find(signature);
    ASSERT_NE(header, archive.npos);
    std::memcpy(&archive[header + size_at], &kClaimed, sizeof kClaimed);
  }
  WriteFile("bomb.zoq", archive);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ReadDocument("bomb.zoq"));
  // A generous bound, there to catch a reader that does the inflating before it looks at the size.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("Unexpected error while opening the file")));
  EXPECT_EQ(UnpackEntry(archive, ".ZOR"), std::nullopt);
}

TEST_F(DocumentTest, AFailedSaveNamesTheFile) {
  SetEquationText("x=1");
  EXPECT_FALSE(SaveDocument("nowhere/model.zor"));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("nowhere/model.zor")));
}

// The variable "stale" comes first in the list, so dropping it moves the others down and x gets
// number 1. Every stored reference to a variable has to follow, while the problem in memory keeps
// its numbers.
TEST_F(DocumentTest, PurgingRenumbersWhatIsSavedAndNothingInMemory) {
  MakeSampleProblem();
  const std::string before = DocumentImage();
  ASSERT_TRUE(SaveDocument("purged.zor", {.Purge = true}));
  // An equal image shows that the renumbering worked on something other than the live problem.
  EXPECT_TRUE(DocumentImage() == before);

  ASSERT_TRUE(ReadDocument("purged.zor"));
  EXPECT_EQ(FindVariable(MainModule(), "stale"), 0);
  const int x = FindVariable(MainModule(), "x");
  const int y = FindVariable(MainModule(), "y");
  ASSERT_EQ(x, 1);
  EXPECT_EQ(VariableOf("y").GuessLink, x);
  EXPECT_EQ(VariableOf("y").LowerLimitLink, 0);
  EXPECT_EQ(VariableOf("y").Uncertainty, 0.25L);
  EXPECT_EQ(g_problem.VariableComments[y], "the area");
  EXPECT_THAT(RunColumnVariables(), ElementsAre(x, y));
  EXPECT_EQ(CurrentTable(TableKind::Parametric)->LastRunVariable, y);
  EXPECT_EQ(CurrentTable(TableKind::Integral)->Column(1).VariableIndex, y);
  // The sample is built again with the new numbers, so one comparison covers all the variable
  // numbers inside the plot.
  EXPECT_TRUE(g_plots.PlotList[0] == SamplePlot(x, y));
  EXPECT_TRUE(g_diagram == SampleDiagram(x, y, FindVariable(MainModule(), "F$")));
  EXPECT_EQ(g_min_max.ObjectiveVariable, y);
  EXPECT_EQ(g_uncertainty.Measured.at(0).Variable, x);
}

TEST_F(DocumentTest, TheOlderFormatKeepsOneTableOfEachKind) {
  MakeSampleProblem();
  // Added last and given 5 rows, to tell which parametric table survives. Its name does not: it
  // comes back as "Table 1".
  AddTable(MakeParametricTable("Third", 5, {3}));
  ASSERT_TRUE(SaveDocument("old.zor", {.OlderFormat = true}));
  ASSERT_TRUE(ReadDocument("old.zor"));
  EXPECT_THAT(host_.Messages, IsEmpty());
  ASSERT_EQ(TablesOf(TableKind::Parametric).Tables.Count(), 1);
  EXPECT_EQ(CurrentTable(TableKind::Parametric)->Rows, 5);
  EXPECT_TRUE(FindTable(TableKind::Parametric, "Table 1") && FindTable(TableKind::Lookup, "Lookup 1"));
  EXPECT_EQ(g_settings.Units.EnergyUnit, EnergyUnits::KJ);
  EXPECT_THAT(g_source.Highlights, IsEmpty());
  EXPECT_EQ(g_problem.VariableComments[3], "");
  EXPECT_EQ(g_plots.PlotList.size(), 1u);
  EXPECT_EQ(g_layout.Active, ChildWindowTag::Plot);
}

// Older versions cannot unpack a compressed document: the older format is never packed, and a .ZOQ name gets
// the equations as plain text.
TEST_F(DocumentTest, TheOlderFormatWritesACompressedNameAsText) {
  MakeSampleProblem();
  const std::string text = g_source.Text;
  ASSERT_TRUE(SaveDocument("old.zoq", {.OlderFormat = true}));
  // This name yields plain text, with a directive in front and a zero byte at the end, and no
  // archive.
  EXPECT_EQ(ReadFile("old.zoq"), "{$DS.}" + text + '\0');
}

TEST_F(DocumentTest, ACutFileGivesAMessageAndKeepsWhatWasRead) {
  MakeSampleProblem();
  const std::string text = g_source.Text;
  const std::string bytes = DocumentImage();
  int silent = 0;
  // Tries every length short of the whole document. The equations must then be either complete or
  // empty, never a part of them, and the return value must tell which.
  for (size_t length = 0; length < bytes.size(); ++length) {
    host_.Messages.clear();
    const bool read = ReadDocumentImage(std::string_view(bytes).substr(0, length), "cut.zor");
    ASSERT_EQ(g_source.Text, read ? text : "") << length;
    silent += host_.Messages.empty();
  }
  // A file may end before each of its last two sections.
  EXPECT_EQ(silent, 2);
}

TEST_F(DocumentTest, PlotsDoNotFollowTheirTablesWhileTheDocumentIsRead) {
  MakeSampleProblem();
  const std::string bytes = DocumentImage();
  std::vector<bool> paused;
  // The flag can only be seen from inside the read, so it is sampled whenever a message is shown.
  // Half a document is sure to produce one.
  host_.WhileMessageShown = [&] { paused.push_back(g_hot_wire_paused); };
  ReadDocumentImage(std::string_view(bytes).substr(0, bytes.size() / 2), "cut.zor");
  // Each also matches an empty list, so without this line the next check could pass with nothing
  // sampled.
  ASSERT_FALSE(paused.empty());
  EXPECT_THAT(paused, Each(true));
  // The pause has to end even when the read breaks off.
  EXPECT_FALSE(g_hot_wire_paused);
}

TEST_F(DocumentTest, NoWrongByteDoesHarm) {
  MakeSampleProblem();
  const std::string bytes = DocumentImage();
  // The step is odd, so even and odd places take turns and both values are tried. As the high byte
  // of a signed number, 0xFF makes it negative and 0x7F makes it very large.
  for (size_t at = 0; at < bytes.size(); at += 19) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(at % 2 == 0 ? 0xFF : 0x7F);
    // Refusing the document is a good outcome. If it is accepted, what was loaded must be sound
    // enough to save and to read again without a message.
    if (!ReadDocumentImage(damaged, "damaged.zor")) continue;
    host_.Messages.clear();
    ASSERT_TRUE(ReadDocumentImage(DocumentImage(), "again.zor")) << at;
    ASSERT_THAT(host_.Messages, IsEmpty()) << at;
  }
}

TEST_F(DocumentTest, ImpossibleCountsAndNumbersAreReported) {
  MakeSampleProblem();
  const std::string bytes = DocumentImage();
  std::string too_many = bytes;
  // The number of variables stands in the two bytes before the first name, low byte first: 0x2EE1
  // is 12001.
  too_many.replace(bytes.find("\5stale") - 2, 2, "\xE1\x2E");
  EXPECT_FALSE(ReadDocumentImage(too_many, "a.zor"));
  EXPECT_EQ(g_source.Text, "");
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("uses 12001 variables")));

  Restart();
  MakeSampleProblem();
  // No variable has this number. Unlike a wrong count, it does not stop the read: the reference
  // becomes 0 and a warning tells of it.
  g_plots.PlotList[0].Texts[0].VariableNo = 500;
  EXPECT_TRUE(ReadDocumentImage(DocumentImage(), "a.zor"));
  EXPECT_EQ(g_plots.PlotList[0].Texts[0].VariableNo, 0);
  EXPECT_THAT(host_.Messages, ElementsAre(MessageText(Msg::OpenAborted)));
  EXPECT_THAT(host_.MessageTypes, ElementsAre(MessageType::Warning));
}

TEST_F(DocumentTest, ANewerVersionIsReadOnlyIfThePersonWants) {
  SetEquationText("x=1");
  // Byte 0 is the header's length and byte 1 its letter, so byte 2 is the first digit of the
  // version: 8.600 turns into 9.600.
  const std::string newer = DocumentImage().replace(2, 1, "9");
  // The answers are used in turn: Cancel refuses the first read, and Ok lets the second go on.
  host_.Answers = {Answer::Cancel, Answer::Ok};
  EXPECT_FALSE(ReadDocumentImage(newer, "a.zor"));
  EXPECT_TRUE(ReadDocumentImage(newer, "a.zor"));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("version 9.600"), HasSubstr("version 9.600")));
}

TEST_F(DocumentTest, KeysLeaveTheLaterSectionsOut) {
  MakeSampleProblem();
  const std::string bytes = DocumentImage();
  // With Ctrl down the diagram's objects still arrive, but the module "square" does not, and the
  // one from the sample problem must be gone too.
  host_.KeysDown = {ModifierKey::Ctrl};
  ASSERT_TRUE(ReadDocumentImage(bytes, "a.zor"));
  EXPECT_FALSE(g_diagram.ObjectList.empty());
  EXPECT_EQ(FindModule("square"), nullptr);
  EXPECT_EQ(CurrentTable(TableKind::Lookup)->Column(1).Width, 90);

  // With Shift added the plots are left out as well, while the tables are still read. Leaving
  // sections out by choice gives no message.
  host_.KeysDown.insert(ModifierKey::Shift);
  ASSERT_TRUE(ReadDocumentImage(bytes, "a.zor"));
  EXPECT_NE(CurrentTable(TableKind::Integral), nullptr);
  EXPECT_THAT(g_plots.PlotList, IsEmpty());
  EXPECT_THAT(host_.Messages, IsEmpty());
}

TEST_F(DocumentTest, AFailedWriteLeavesTheOldFileAndTheChange) {
  MakeSampleProblem();
  // A write beyond the size limit raises this signal, which would end the test program. Ignored,
  // it lets the write fail with an error that the save can report.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit unlimited{};
  getrlimit(RLIMIT_FSIZE, &unlimited);
  for (const char* name : {"a.zor", "a.zoq", "a.lib", "a.xpt", "a.txt"}) {
    // With no room the first byte fails; with 100 bytes the write breaks off after a part has gone
    // through.
    for (const rlim_t room : {0, 100}) {
      WriteFile(name, "old");
      MarkDocumentChanged();
      host_.Messages.clear();
      // Only the soft limit is lowered. An ordinary process could not raise the hard one again
      // afterwards.
      const rlimit full_disk{room, unlimited.rlim_max};
      setrlimit(RLIMIT_FSIZE, &full_disk);
      const bool saved = SaveDocument(name);
      // Lifted before the checks, because the limit holds for the whole process, including the
      // test's own output and the next WriteFile.
      setrlimit(RLIMIT_FSIZE, &unlimited);
      EXPECT_FALSE(saved) << name;
      EXPECT_EQ(ReadFile(name), "old");
      EXPECT_FALSE(g_document.DocumentUnchanged);
      EXPECT_EQ(host_.Messages.size(), 1u);
    }
  }
  std::signal(SIGXFSZ, previous_handler);
  // One file for each name, so no half-written temporary file remains.
  EXPECT_EQ(ListFiles(folder_).size(), 5u);
  EXPECT_FALSE(SaveDocument("no folder/a.zor"));
}

TEST_F(DocumentTest, ASaveWithoutPermissionLeavesTheOldFileAndTheChange) {
  using std::filesystem::perms;
  constexpr perms kWrite = perms::owner_write | perms::group_write | perms::others_write;
  constexpr uid_t kNobody = 65534;
  const bool is_root = geteuid() == 0;
  const Path file = WriteFile("a.zor", "old");
  // The two cases fail for different reasons. A writable folder would let a new file be renamed
  // over a read-only one, so the file's own permission has to be respected; in a locked folder no
  // new file can be created.
  for (const Path& locked : {file, folder_}) {
    for (const Path& path : {file, folder_})
      permissions(path, path == locked ? perms::all & ~kWrite : perms::all);
    MarkDocumentChanged();
    // The real and effective users change, but the saved one stays 0, which is what allows the way
    // back below.
    host_.Messages.clear();
    // The superuser may write anywhere.
    if (is_root && setresuid(kNobody, kNobody, 0) != 0) GTEST_SKIP();
    const bool saved = SaveDocument("a.zor");
    ASSERT_TRUE(!is_root || setresuid(0, 0, 0) == 0);
    // The folder must be writable again for the next round.
    permissions(folder_, perms::all);

    EXPECT_FALSE(saved) << locked;
    EXPECT_EQ(ReadFile("a.zor"), "old");
    EXPECT_FALSE(g_document.DocumentUnchanged);
    EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("File access denied.")));
    EXPECT_EQ(ListFiles(folder_).size(), 1u);
  }
}

TEST_F(DocumentTest, OnlyAnOrdinarySaveEndsTheChangeAndItsCopy) {
  g_mode.MacroRecording = true;
  // Eleven independent variables are one more than the save keeps, which gives the message checked
  // at the end. The four saves show it once in all.
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}) {
    g_min_max.IndependentVariables.push_back(NewVariable(MainModule(), name));
  }
  for (const char* name : {"a.zor", "a.txt"}) {
    MarkDocumentChanged();
    // A copy saved automatically goes under the name with "~" in front. It leaves the change
    // pending and adds no macro line; the ordinary save then ends the change, deletes the copy and
    // records its line.
    ASSERT_TRUE(SaveDocument(BackupPath(name), {.AutoSave = true}));
    EXPECT_FALSE(g_document.DocumentUnchanged);
    EXPECT_TRUE(FileExists(std::string("~") + name));
    ASSERT_TRUE(SaveDocument(name));
    EXPECT_TRUE(g_document.DocumentUnchanged);
    EXPECT_FALSE(FileExists(BackupPath(name)));
  }
  EXPECT_THAT(host_.MacroLines, ElementsAre("SAVE a.zor", "SAVE a.txt"));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("first 10 of the 11")));
}

TEST_F(DocumentTest, SettingsOfRoutinesSurviveASaveDespiteAnError) {
  MakeSampleProblem();
  // An unfinished function makes the check fail after the routines were disposed of, so none is
  // compiled when the image is made. The settings of routines must reach the document all the
  // same.
  EditEquationText({0, 0}, "function (\r\n");
  ResetSolution(ResetMode::DisposeRoutines);
  ASSERT_FALSE(CheckEquations(false));
  ASSERT_TRUE(ReadDocumentImage(DocumentImage(), "a.zor"));
  EXPECT_NE(FindModule("square"), nullptr);
  EXPECT_EQ(g_problem.PendingLocalInfo.size(), 1u);
}

TEST_F(DocumentTest, AWindowBeyondTheScreenComesBackOnIt) {
  MakeSampleProblem();
  std::optional<SmallRectRec>& bounds = g_layout.Of(ChildWindowTag::Equations).Bounds;
  // On a saved screen 1280 wide the window began beyond the right edge, so it moves left by that
  // width: 1290 to 10 and 1590 to 310. At 1600 it fits and stays, and a width of 0 moves nothing.
  for (const auto& [screen, expected] :
       {std::pair(0, SmallRectRec{1290, 10, 1590, 210}), std::pair(1280, SmallRectRec{10, 10, 310, 210}),
        std::pair(1600, SmallRectRec{1290, 10, 1590, 210})}) {
    g_layout.ScreenWidth = screen;
    bounds = {1290, 10, 1590, 210};
    ASSERT_TRUE(ReadDocumentImage(DocumentImage(), "a.zor"));
    EXPECT_EQ(bounds, expected) << "on a screen " << screen << " wide";
  }
}

TEST_F(DocumentTest, WindowsComeBackInTheirOrderUnlessTheyDoNotFit) {
  using enum ChildWindowTag;
  MakeSampleProblem();
  // A higher position lies further back, so Lookup opens the list. Solution has a position as well
  // but is not among the windows that return.
  g_layout.Of(Solution).Position = 3;
  g_layout.Of(Lookup).Position = 4;
  g_layout.Maximized = true;
  ASSERT_TRUE(ReadDocumentImage(DocumentImage(), "a.zor"));
  EXPECT_THAT(ArrangeWindowsAfterRead(800, 600).BackToFront, ElementsAre(Lookup, Equations, Plot));
  EXPECT_TRUE(ArrangeWindowsAfterRead(800, 600).Maximize);
  // At 450 wide the saved places do not fit: the windows are cascaded, and the saved maximized
  // state is given up.
  EXPECT_TRUE(ArrangeWindowsAfterRead(450, 600).Cascade);
  EXPECT_FALSE(ArrangeWindowsAfterRead(450, 600).Maximize);

  // Plain text carries no layout, so the windows of the document read before must not linger.
  ASSERT_TRUE(ReadDocumentImage("x=1", "a.txt"));
  EXPECT_THAT(ArrangeWindowsAfterRead(800, 600).BackToFront, ElementsAre(Equations));
}

}  // namespace
}  // namespace zor
