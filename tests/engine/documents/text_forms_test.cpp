/*
 * Saves, reads, merges and loads problems in the file forms chosen by a name's extension, then
 * checks what each form keeps. Most tests save under one global state, restart, read the file and
 * look at the globals again; the restart keeps old state from passing as read data. Others feed
 * the readers handwritten bytes of older or foreign files. The last tests cover rich text alone,
 * which needs no program state.
 */
#include "engine/analysis/min_max_settings.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/documents/document.h"
#include "engine/documents/libraries/library_files.h"
#include "engine/documents/life_cycle.h"
#include "engine/documents/rich_text.h"
#include "engine/documents/stored_text.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"
#include "tests/support/sample_problem.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using TextFormsTest = EngineTest;

TEST_F(TextFormsTest, EveryFormGivesTheTextBackAsItWas) {
  // The texts cover the edges: nothing at all, no final line end, blank lines at both ends, a byte
  // above 127, and a line longer than 255 characters. The literal is split after \xB0 because the
  // C would otherwise be read as another hex digit.
  const std::string kTexts[] = {"", "x=1", "x=1\r\n",
                                "\r\n\r\nT=20 {\xB0"
                                "C}\t\r\n\r\n",
                                "x=" + std::string(300, '1')};
  for (const char* name : {"a.zor", "a.lib", "a.txt", "a.xpt", "a"}) {
    for (const std::string& text : kTexts) {
      SetEquationText(text);
      ASSERT_TRUE(SaveDocument(name) && ReadDocument(name)) << name;
      EXPECT_EQ(g_source.Text, text) << name;
    }
  }
  // The text only begins like rich text and must be read as plain equations.
  SetEquationText("{\\rtf is a comment} x=1");
  ASSERT_TRUE(SaveDocument("a.zor") && ReadDocument("a.zor"));
  EXPECT_EQ(g_source.Text, "{\\rtf is a comment} x=1");
  EXPECT_THAT(host_.Messages, IsEmpty());
}

// Every form of the whole problem keeps the lock; unlocked and saved again, it opens unlocked. A text file
// or an export holds only a salted hash of the password, and a document saved from one then holds that hash.
TEST_F(TextFormsTest, TheLockTravelsWithTheText) {
  for (const char* name : {"a.zor", "a.zoq", "a.txt", "a.xpt"}) {
    SCOPED_TRACE(name);
    for (const bool locked : {true, false}) {
      Restart();
      SetEquationText("x=1\r\ny=2");
      g_source.Protected = locked;
      // The password is set in the unlocked round too, where no trace of it may reach the file.
      g_source.Password = "Se-cr3t";
      ASSERT_TRUE(SaveDocument(name));
      const bool text_form = name == "a.txt"s || name == "a.xpt"s;
      if (name == "a.txt"s) {
        EXPECT_THAT(ReadFile(name), EndsWith(locked ? "}\0"s : "y=2\0"s));
        // A locked text file ends in a mark with two groups of 32 hex digits. The empty pattern of
        // the unlocked case matches anything, so the check on the file's ending carries that case.
        EXPECT_THAT(ReadFile(name),
                    testing::ContainsRegex(locked ? "y=2\\{\\$PW\\$ [0-9a-f]{32} [0-9a-f]{32}\\}" : ""));
      }
      if (text_form || name == "a.zor"s) {
        EXPECT_EQ(ReadFile(name).find("Se-cr3t") != std::string::npos, locked && !text_form);
      }
      Restart();
      // A read that returns false is accepted here as long as no failure was raised.
      ASSERT_TRUE(ReadDocument(name) || !Failed());
      EXPECT_EQ(g_source.Text, "x=1\r\ny=2");
      EXPECT_EQ(g_source.Protected, locked);
      if (!locked) continue;
      EXPECT_TRUE(UnlocksEquations("Se-cr3t"));
      // The password is compared with regard to case, and an empty one does not unlock.
      EXPECT_FALSE(UnlocksEquations("se-cr3t") || UnlocksEquations(""));
      if (!text_form) continue;
      ASSERT_TRUE(SaveDocument("b.zor"));
      // The new document has only the hash to store, yet the right password still opens it after a
      // restart.
      EXPECT_EQ(ReadFile("b.zor").find("Se-cr3t"), std::string::npos);
      Restart();
      ASSERT_TRUE(ReadDocument("b.zor"));
      EXPECT_TRUE(g_source.Protected && UnlocksEquations("Se-cr3t") && !UnlocksEquations("Se-cr3"));
    }
  }
  // A text file of earlier builds holds the password itself.
  ASSERT_TRUE(ReadDocument(WriteFile("a.txt", "{$DS.}x=1{$PW$ Se-cr3t}\0"s)));
  EXPECT_EQ(g_source.Text, "x=1");
  EXPECT_TRUE(g_source.Protected && UnlocksEquations("Se-cr3t") && !UnlocksEquations("x"));
}

// The list of equations left out of the unit check is stored in the order they were taken out.
TEST_F(TextFormsTest, TheUncheckedListKeepsItsOrder) {
  SetEquationText("x=1 [m]\r\ny=2 [s]\r\nz=x+y");
  UncheckEquation("z=x+y");
  UncheckEquation("y=2 [s]");
  // Taking out the same equation twice changes nothing: it keeps its first place and is listed
  // once.
  UncheckEquation("z=x+y");
  ASSERT_TRUE(SaveDocument("a.zor"));
  EXPECT_THAT(ReadFile("a.zor"), HasSubstr("z=x+y{$NC$z=x+y\1y=2 [s]\1}"));
  Restart();
  ASSERT_TRUE(ReadDocument("a.zor"));
  EXPECT_THAT(g_compile.UncheckedEquations, ElementsAre("z=x+y", "y=2 [s]"));
}

TEST_F(TextFormsTest, TextFilesFromElsewhere) {
  const std::string line(60, 'a');
  // The first case declares a decimal comma, so its commas, semicolons and colon are turned into
  // the current signs. The second starts with a UTF-8 mark, and its two-byte degree sign becomes
  // one byte. Blank lines at the end shrink to one line end, but those before more text stay. The
  // marks in the last case remain part of the text.
  const std::pair<std::string, std::string> kCases[] = {
      {"{$DS,}x = 1,5: y = max(2,5; z)\0"s, "x = 1.5; y = max(2.5, z)"},
      {"\xEF\xBB\xBF{\xC2\xB0}\nx=1\ry=2", "{\xB0}\r\nx=1\r\ny=2"},
      {line + "\r\n\r\n\r\n\0"s, line + "\r\n"},
      {line + "\r\n\r\nx", line + "\r\n\r\nx"},
      {"x=1{$PW$ a}{$NC$3 7 }", "x=1{$PW$ a}{$NC$3 7 }"},
  };
  for (const auto& [bytes, text] : kCases) {
    ASSERT_TRUE(ReadDocument(WriteFile("a.txt", bytes)));
    EXPECT_EQ(g_source.Text, text);
  }
  EXPECT_THAT(host_.Messages, IsEmpty());

  // The limit itself is still allowed; one character more is refused with a message. That message
  // stays in the list, so the missing file's is at index 1.
  EXPECT_TRUE(ReadDocumentImage(std::string(kMaxTextLength, ' '), "a.txt"));
  EXPECT_FALSE(ReadDocumentImage(std::string(kMaxTextLength + 1, ' '), "a.txt"));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("1310720")));
  EXPECT_FALSE(ReadDocument("missing.zor"));
  EXPECT_THAT(host_.Messages.at(1), HasSubstr("missing.zor was not found"));
}

TEST_F(TextFormsTest, ADocumentCrossesToTheOtherSeparators) {
  // Saves under the decimal comma and reads under the decimal point, so both the text and the
  // names of array variables have to be converted: A[1;2] is found again as A[1,2].
  g_separators = kDecimalComma;
  ASSERT_TRUE(Solve("A[1;2]=1,5: y=2"));
  VariableOf("A[1;2]").Units = "m";
  ASSERT_TRUE(SaveDocument("a.zor") && SaveDocument("a.lib"));
  EXPECT_THAT(ReadFile("a.lib"), StartsWith("\x0D$SB1-,X8.600\r"));
  g_separators = kDecimalPoint;
  // The document is read last because the check after the loop needs the units it stored.
  for (const char* name : {"a.lib", "a.zor"}) {
    ASSERT_TRUE(ReadDocument(name));
    EXPECT_EQ(g_source.Text, "A[1,2]=1.5; y=2");
  }
  EXPECT_EQ(VariableOf("A[1,2]").Units, "m");
}

TEST_F(TextFormsTest, ADocumentReturnsToItsProgramFolderIfThatHasPreferences) {
  g_folders.ProgramFolder = folder_;
  const std::string bytes = DocumentImage();
  // The image was made with the other folder, so reading it could move the program there. Without
  // a ZOR.PRF in that folder the current one stays.
  g_folders.ProgramFolder = g_folders.StartFolder;
  ASSERT_TRUE(ReadDocumentImage(bytes, "a.zor"));
  EXPECT_EQ(g_folders.ProgramFolder, g_folders.StartFolder);
  WriteFile("ZOR.PRF", "");
  ASSERT_TRUE(ReadDocumentImage(bytes, "a.zor"));
  EXPECT_EQ(g_folders.ProgramFolder, folder_);
  EXPECT_EQ(g_source.Text, "");
}

TEST_F(TextFormsTest, MergeTakesOnlyTheEquations) {
  for (const char* name : {"a.zor", "a.zoq", "a.lib", "a.xpt", "a.txt"}) {
    SCOPED_TRACE(name);
    Restart();
    ASSERT_TRUE(Check("b=2"));
    g_source.Protected = true;
    g_source.Password = "secret";
    // The saved problem differs in lock, units and complex mode from the one it is merged into, so
    // anything carried over besides the equations would show.
    g_settings.Units.EnglishUnits = MainModule().ComplexMode = true;
    ASSERT_TRUE(SaveDocument(name));

    Restart();
    ASSERT_TRUE(Check("a=1;;c=3"));
    g_problem.VariableComments[1] = "mine";
    // Position 4 lies between the two semicolons, where b=2 has to land. The recorded macro line
    // repeats this position as /4.
    g_source.Selection = {4, 4};
    g_mode.MacroRecording = true;
    ASSERT_TRUE(MergeDocument(name));
    EXPECT_EQ(g_source.Text, "a=1;b=2;c=3");
    EXPECT_FALSE(g_source.Protected || g_settings.Units.EnglishUnits || MainModule().ComplexMode);
    EXPECT_FALSE(g_document.DocumentUnchanged || g_problem.EquationsCompiled);
    // The merged text is not compiled yet, so the variables are still a and c.
    EXPECT_EQ(MainModule().VariableCount(), 2);
    EXPECT_EQ(g_problem.VariableComments[1], "mine");
    EXPECT_THAT(host_.MacroLines, ElementsAre("Merge "s + name + "  /4"));
  }
}

TEST_F(TextFormsTest, ALibraryBringsItsSettingsAndLeavesTheProblemAlone) {
  ASSERT_TRUE(Check("function twice(a)\nb:=2*a\ntwice:=b\nend\nmodule root(p:q)\ns^2=p\nq=s\nend\n"));
  // Of the two roots of s^2=p, a guess of -1 leads to the negative one. This is how the last check
  // sees that the library's guess was used.
  FindModule("root")->Variables[FindVariable(*FindModule("root"), "s")].Guess = -1;
  FindLocalVariable(g_problem.Routines[1], "b")->Units = "kg";
  ASSERT_TRUE(SaveDocument("tools.lib"));
  // Only the first 200 bytes are kept, so the second library of the list cannot be read.
  WriteFile("cut.lib", ReadFile("tools.lib").substr(0, 200));
  WriteFile("later.txt", "function later(a)\nlater:=a\nend");

  Restart();
  g_settings.Options.CheckUnitsAutomatically = false;
  ASSERT_TRUE(Check("x=1"));
  g_source.Highlights = {{{0, 1}, 0xFF}};
  g_problem.VariableComments[1] = "mine";
  g_document.DocumentUnchanged = true;
  // Loading ends at the damaged file: tools.lib before it stays loaded, and later.txt after it is
  // not read.
  EXPECT_FALSE(LoadLibraryFiles({"tools.lib", "cut.lib", "later.txt"}));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("cut.lib")));
  EXPECT_EQ(FindRoutine("later"), 0);
  EXPECT_EQ(g_source.Text, "x=1");
  EXPECT_EQ(g_source.Highlights.size(), 1u);
  EXPECT_EQ(g_problem.VariableComments[1], "mine");
  EXPECT_TRUE(g_document.DocumentUnchanged);

  EXPECT_EQ(FindLocalVariable(g_problem.Routines[FindRoutine("twice")], "b")->Units, "kg");
  ASSERT_TRUE(Solve("call root(twice(8):r)"));
  // twice(8) is 16, and its root comes out as -4 thanks to the stored guess.
  EXPECT_NEAR(ValueOf("r"), -4, 1e-5);
}

TEST_F(TextFormsTest, AnExportHoldsTheUsedVariablesAndTwoTables) {
  ASSERT_TRUE(SaveDocument("empty.xpt"));
  // The last number is pi/180, written with twelve significant digits like the other reals.
  EXPECT_THAT(ReadFile("empty.xpt"), StartsWith("-854\r\n0\r\n0\r\n0\r\n0\r\n0\r\n   1.74532925199E-02\r\n"));
  EXPECT_THAT(ReadFile("empty.xpt"), EndsWith("\r\n1\r\n\0\r\n0\r\n0 0\r\n0 0\r\n"s));

  MakeSampleProblem();
  ASSERT_TRUE(SaveDocument("a.xpt"));
  const std::string bytes = ReadFile("a.xpt");
  ASSERT_TRUE(ReadDocument("a.xpt"));
  EXPECT_THAT(host_.Messages, IsEmpty());
  EXPECT_TRUE(ReadFile("a.xpt") == bytes);
  EXPECT_EQ(g_settings.Units.PressureUnit, PressureUnits::MPa);
  EXPECT_EQ(g_settings.Units.EnergyUnit, EnergyUnits::KJ);
  EXPECT_EQ(g_settings.StopCriteria.MaxIterations, 77);
  // The sample has this variable but its equations do not use it, so it is left out of the export.
  EXPECT_EQ(FindVariable(MainModule(), "stale"), 0);
  EXPECT_TRUE(VariableOf("F$").IsString);
  EXPECT_EQ(VariableOf("y").UpperLimit, 100);
  EXPECT_EQ(VariableOf("y").LowerLimit, -kInfinity);
  EXPECT_EQ(g_min_max.ObjectiveVariable, FindVariable(MainModule(), "y"));

  const TableRec& table = *CurrentTable(TableKind::Parametric);
  EXPECT_EQ(table.Column(2).Header, "y");
  // Two thirds is rounded to twelve digits in the file, hence the tolerance of 1e-11.
  EXPECT_NEAR(table.Column(2).Cell(2).Value, 2 / 3.0, 1e-11);
  EXPECT_TRUE(table.Column(2).Cell(1).Entered && !table.Column(2).Cell(2).Entered);
  EXPECT_EQ(table.Column(2).Cell(3).Value, kBlankCell);
  EXPECT_EQ(CurrentTable(TableKind::Lookup)->Column(1).Header, "T\r[K]");

  // Cuts the export at every third length, stopping 24 bytes before its end. Each cut must give
  // exactly one message, which is why the list is cleared in every round.
  for (size_t length = 0; length + 24 < bytes.size(); length += 3) {
    host_.Messages.clear();
    ReadDocumentImage(bytes.substr(0, length), "cut.xpt");
    ASSERT_EQ(host_.Messages.size(), 1u) << length;
  }
}

TEST_F(TextFormsTest, AnEarlyExportHasTenIndependentVariablesAndNoHeaders) {
  // After the 1e-3 and one more number come ten places for independent variables, a 1 and nine
  // zeros, and only the 1 is taken. In the second table, 2 1 means two rows and one column, and
  // each cell is a mark and a value.
  const std::string bytes =
      "-302\n1\n0\n1\n1\n0\n0.01745\n1e-6\n1e-9\n-5\n60\n"
      "1\n1\n50\n1e-3\n1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n"
      "2\nx=1\ny=2\n"
      "1\nx\n1\n2\n-1e99\n1e99\nft\n1\n3\n"
      "0 0\n2 1\n1\n0 5\n0 6\n";
  ASSERT_TRUE(ReadDocumentImage(bytes, "old.xpt"));
  EXPECT_THAT(host_.Messages, IsEmpty());
  EXPECT_EQ(g_source.Text, "x=1\r\ny=2");
  EXPECT_EQ(g_settings.StopCriteria.MaxIterations, 1000);
  EXPECT_THAT(g_min_max.IndependentVariables, ElementsAre(1));
  // The file's 1e99 is read as no limit at all.
  EXPECT_EQ(VariableOf("x").UpperLimit, kInfinity);
  EXPECT_EQ(CurrentTable(TableKind::Lookup)->Column(1).Cell(2).Value, 6);
}

TEST_F(TextFormsTest, AnEarlyExportsBlankCellsStayBlank) {
  // Before the wide sentinels a blank cell was written as 9.99E+98, in either table.
  const std::string bytes =
      "-302\n1\n0\n1\n1\n0\n0.01745\n1e-6\n1e-9\n-5\n60\n"
      "1\n1\n50\n1e-3\n1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n"
      "1\nx=1\n"
      "1\nx\n1\n2\n-1e99\n1e99\nft\n1\n3\n"
      "2 1\n1\n1 9.99000000000E+0098\n0 7\n"
      "3 1\n1\n0 5\n0 9.99000000000E+0098\n0 9.98E+98\n";
  ASSERT_TRUE(ReadDocumentImage(bytes, "old.xpt"));
  EXPECT_THAT(host_.Messages, IsEmpty());
  const TableColumnRec& run = CurrentTable(TableKind::Parametric)->Column(1);
  // The mark of 1 before this cell does not turn its sentinel into a value.
  EXPECT_EQ(run.Cell(1).Value, kBlankCell);
  EXPECT_EQ(run.Cell(2).Value, 7);
  const TableColumnRec& lookup = CurrentTable(TableKind::Lookup)->Column(1);
  EXPECT_EQ(lookup.Cell(1).Value, 5);
  EXPECT_EQ(lookup.Cell(2).Value, kBlankCell);
  // The file has 9.98E+98 here, slightly below the sentinel, and it counts as blank as well.
  EXPECT_EQ(lookup.Cell(3).Value, kBlankCell);
}

TEST(RichTextTest, ReadsWhatOtherEditorsWrite) {
  // The euro sign has a place in the single-byte character set and becomes \x80; alpha has none
  // and falls back to its question mark. The generator note and the picture data leave no text.
  const std::vector<TextRun> runs = ReadRichText(
      R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red255\green255\blue0;})"
      "{\\*\\generator some editor;}\\viewkind4\\uc1\\pard\\f0\\fs20 T=20 "
      "\\{\\'b0C\\u8364?\\u945?\\}\\par\r\n"
      R"(\highlight1\b x\b0\tab =1\highlight0{\pict 0a0b}\par})");
  const TextStyle plain{.FontName = "Arial", .HalfPoints = 20};
  TextStyle marked = plain;
  // Highlight 1 is the first colour after the empty entry of the table. Red is the lowest byte, so
  // red and green at 255 give 0x00FFFF.
  marked.Background = 0x00FFFF;
  TextStyle bold = marked;
  bold.Bold = true;
  EXPECT_THAT(runs, ElementsAre(TextRun{"T=20 {\xB0"
                                        "C\x80?}\r\n",
                                        plain},
                                TextRun{"x", bold}, TextRun{"\t=1", marked}, TextRun{"\r\n", plain}));
}

TEST(RichTextTest, EveryStyleComesBack) {
  // Braces and backslashes have a meaning in rich text and must be escaped. The colours set to 0
  // are real black and must come back as such, not as no colour.
  const std::vector<TextRun> runs = {
      {" 1\\{}\r\n", {.Alignment = TextAlignment::Center}},
      {" 2",
       {.FontName = "Symbol", .HalfPoints = 24, .Italic = true, .Script = TextScript::Subscript, .Color = 0}},
      {"3\1", {.Underline = true, .StrikeOut = true, .Color = 0x123456, .Background = 0}},
      {"4", {}}};
  EXPECT_EQ(ReadRichText(WriteRichText(runs)), runs);
}

TEST(RichTextTest, TabStopsBelongToTheirParagraphs) {
  const std::vector<TextRun> runs = {
      {"a\tb\r\n", {.Alignment = TextAlignment::Right, .TabStops = {720, 2880}}},
      {"c\r\n", {}},
      {"d", {.Bold = true, .TabStops = {1440}}},
  };
  const std::string written = WriteRichText(runs);
  EXPECT_THAT(written, testing::HasSubstr("\\pard\\qr\\tx720\\tx2880 "));
  EXPECT_EQ(ReadRichText(written), runs);
  // \plain resets only the character style, so y still has the tab stop and joins the run of x.
  // \pard clears the paragraph, and z starts without one.
  EXPECT_THAT(ReadRichText(R"({\rtf1\pard\tx500 x\plain y\pard z})"),
              ElementsAre(TextRun{"xy", {.TabStops = {500}}}, TextRun{"z", {}}));
}

}  // namespace
}  // namespace zor
