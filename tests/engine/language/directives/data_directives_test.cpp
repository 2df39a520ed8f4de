/*
 * Runs the directives that move data between a problem and files or the clipboard, and compares
 * the files, variables, warnings and errors they leave. Most tests write input files into the
 * test's folder, solve a short text with the directives in it and read the results back. Others
 * call DoExports, DoSaveTables, DoImport or ExportNow directly, to play table runs and macros
 * without a whole solve. The last group places the document in a folder of its own and checks
 * which writes are refused, asked about or logged.
 */
#include "engine/language/directives/data_directives.h"

#include "engine/core/document_writes.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/macro_set.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/attachments.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/files/lookup_files.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::HasSubstr;

class DataDirectivesTest : public EngineTest {
 protected:
  // Two rows of two columns, each column with a format and a name: T in C is 10 and 20, P is 1 and
  // 2. Many expected values below come from these four numbers.
  DataDirectivesTest() { WriteFile("files/Steam data.txt", "2 -2\nF0 T [C]\nF0 P\n10 1\n20 2\n"); }
  // A value imported for a macro is still there for later solves, so it is removed before the next
  // test.
  ~DataDirectivesTest() override { g_macro_set_variables.clear(); }

  // Shows each line end as "|", so a missing last one or a bare \n makes a comparison fail.
  std::string Lines(const char* name) const { return ReplaceAll(ReadFile(name), "\r\n", "|"); }
  static int TabCount() { return TablesOf(TableKind::Lookup).Tables.Count(); }
};

TEST_F(DataDirectivesTest, ExportWritesEachForm) {
  // Each row has the arguments, the file to read and its expected content. The order matters, as
  // the files stay from row to row: "/A a.dat L:F0" adds its 3 to the line that the X[1..2] row
  // wrote, and "/A/Q" adds to the line "3 /A". With /C after the name the old lines go, in spite
  // of /A. Under F0, 2.5 is written as 3.
  const char* const kCases[][3] = {
      {"'./files/Out.txt' L:F2", "files/Out.txt", "-1 -1|A4 L [m]|2.50|"},
      {"files/Cost.csv L, S$ Total 'a:b'", "files/Cost.csv", "2.50000000E+00,'it is',TOTAL,'A:B'|"},
      {"/Q F$ S$ L:E1 L:A", "Named.tab", "it is\t2.5E+00\t2.5|"},
      {"a.dat X[1..2]", "a.dat", "1.00000000E+00 2.00000000E+00|"},
      // The elements of a range are written in full, whatever code the range has.
      {"'r.txt' X[1..2]:F1 L", "r.txt",
       "-1 -3|A4 X[1] |A4 X[2] |A4 L [m]|1.00000000E+00 2.00000000E+00 2.50000000E+00|"},
      {"/A a.dat L:F0", "a.dat", "1.00000000E+00 2.00000000E+00|3|"},
      // Only a leading /A appends; elsewhere it is a text like any item that names no variable.
      {"a.dat L:F0 /A", "a.dat", "3 /A|"},
      {"/A/Q a.dat S$", "a.dat", "3 /A|it is|"},
      {"/A a.dat /C L:F1", "a.dat", "2.5|"},
      // A switch inside quotes is part of the file's name.
      {"'files/Fx.csv' L:F1", "files/Fx.csv", "2.5|"},
      // An element's name is cut to 30 characters; one that names no variable is written as its text.
      {"a.dat ABCDEFGHIJKLMNOPQRSTUVWXYZ[1..1,10..10]", "a.dat", "ABCDEFGHIJKLMNOPQRSTUVWXYZ[1,1|"},
  };
  for (const auto& [arguments, file, expected] : kCases) {
    ASSERT_TRUE(
        Solve(std::string("L=2.5 [m]; S$='it is'; F$='Named.tab'; X[1]=1; X[2]=2\n$EXPORT ") + arguments));
    EXPECT_EQ(Lines(file), expected) << arguments;
  }
  // The clipboard text has no line end after its last line. An appended line therefore brings the
  // line break before it.
  ASSERT_TRUE(Solve("x=1\n$EXPORT clipboard x:F0\n$EXPORT /A CLIPBOARD x:F1 x:F2"));
  EXPECT_EQ(host_.Clipboard, "1\r\n1.0 1.00");

  // The clipboard takes 64,998 characters: the end of a line is dropped, and a text that leaves no room
  // for a line stops the exports with message 75.
  const std::string kFull(64'990, 'z');
  // 64,990 characters, the line break and 6 digits make 64,998, so the 78 of 12345678 is lost.
  host_.Clipboard = kFull;
  ASSERT_TRUE(Solve("x=12345678\n$EXPORT /A clipboard x:F0"));
  EXPECT_EQ(host_.Clipboard->substr(kFull.size()), "\r\n123456");
  // With 64,997 characters there is one place left, too few even for the line break. The clipboard
  // stays as it was, and the later export to b.csv isn't done.
  host_.Clipboard = kFull + "zzzzzzz";
  ASSERT_TRUE(Solve("x=1\n$EXPORT /A clipboard x:F0\n$EXPORT b.csv x:F0"));
  EXPECT_EQ(host_.Clipboard->size(), kFull.size() + 7);
  EXPECT_EQ(host_.Messages.back(), MessageText(Msg::NotEnoughMemoryForProcess));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "b.csv"));

  // Reads back the file from the first row above. /SKIPLINE=2 passes over its two heading lines to
  // reach 2.50, while LOOKUP uses the heading to find column L.
  ASSERT_TRUE(Solve("$IMPORT './files/Out.txt' /SKIPLINE=2 a\nb=LOOKUP('files/Out.txt',1,'L')"));
  EXPECT_EQ(ValueOf("a"), 2.5);
  EXPECT_EQ(ValueOf("b"), 2.5);
}

TEST_F(DataDirectivesTest, AFailedSolveLeavesTheExportAlone) {
  WriteFile("out.csv", "old");
  EXPECT_FALSE(Solve("$EXPORT out.csv x\nx=1/0"));
  // Check accepts the text without running the export, so the old file stays after a success too.
  EXPECT_TRUE(Check("$EXPORT out.csv x\nx=1"));
  EXPECT_EQ(ReadFile("out.csv"), "old");
}

// A faulty item fails the export before its file is touched; the other exports are written.
TEST_F(DataDirectivesTest, AFaultyItemLeavesTheFileThatWasThere) {
  // In the rows for out.csv and out.txt a good item, x, comes before the faulty one, so a file
  // opened or written item by item would already be spoiled when the fault is met.
  const std::pair<const char*, Msg> kCases[] = {
      {"out.csv x, A[1..2,1..2,1..2,1..2], y", Msg::CommonArrayDimensions},
      {"/A out.csv x, A[1..2,1..2,1..2,1..2]", Msg::CommonArrayDimensions},
      {"out.csv x, A1..2]", Msg::SyntaxError},
      {"out.txt x nothing", Msg::ExportVariableNotFound},
  };
  for (const auto& [arguments, message] : kCases) {
    // Written anew for each case, since a successful export has replaced other.csv in the round
    // before.
    WriteFile("out.csv", "old");
    WriteFile("out.txt", "old");
    WriteFile("other.csv", "old");
    EXPECT_EQ(ErrorOf(std::string("x=1; y=2\n$EXPORT other.csv y:F0\n$EXPORT ") + arguments).Number, message)
        << arguments;
    EXPECT_EQ(ReadFile("out.csv"), "old") << arguments;
    EXPECT_EQ(ReadFile("out.txt"), "old") << arguments;
    EXPECT_EQ(Lines("other.csv"), "2|") << arguments;
  }
}

TEST_F(DataDirectivesTest, ExportCollectsTheRunsOfATable) {
  // This solve belongs to no table run and leaves the line "0" in each of the three files.
  ASSERT_TRUE(Solve("x=0\n$EXPORT all.csv x:F0\n$EXPORT /F last.csv x:F0\n$EXPORT /A added.csv x:F0"));
  g_run.FirstTableRun = 2;
  g_run.LastTableRun = 4;
  // Sets x by hand and runs the exports alone, as if each run of a table had just been solved.
  const auto export_runs = [](std::initializer_list<int> runs) {
    for (const int run : runs) {
      VariableOf("x").Value = run;
      ASSERT_TRUE(DoExports(run));
    }
  };
  export_runs({2, 3, 4});
  // all.csv starts anew at the first run and then grows: 2, 3, 4. With /F each run replaces the
  // file, which leaves 4. With /A even the 0 from the earlier solve is kept.
  EXPECT_EQ(Lines("all.csv") + Lines("last.csv") + Lines("added.csv"), "2|3|4|4|0|2|3|4|");
  g_run.FirstTableRun = 4;  // in reverse order
  // The run that starts the file anew is the one in FirstTableRun, not the lowest number, so run 4
  // clears it and 3 and 2 add to it.
  export_runs({4, 3, 2});
  EXPECT_EQ(Lines("all.csv"), "4|3|2|");
}

TEST_F(DataDirectivesTest, ExportNamesTheVariablesOfItsOwnBlock) {
  // The name y stands for something else in each block. The module writes its own y, 3*5 = 15, and
  // the subprogram 2*1 and 2*2, both lines kept by /A, whereas y in the main text is 1/3.
  ASSERT_TRUE(Solve(R"(
    FUNCTION f(y)
      $EXPORT f.csv y:F1
      f := y
    END
    MODULE m(x: y)
      $EXPORT m.csv y:F0
      y=3*x
    END
    SUBPROGRAM s(x: y)
      $EXPORT /A s.csv y:F0
      y=2*x
    END
    y=f(1/3)
    CALL m(5: a)
    CALL s(1: b)
    CALL s(2: c))"));
  EXPECT_EQ(Lines("f.csv"), "0.3333|");
  EXPECT_EQ(Lines("m.csv"), "15|");
  EXPECT_EQ(Lines("s.csv"), "2|4|");
}

TEST_F(DataDirectivesTest, ImportTakesValuesHoweverTheyAreSpread) {
  // Blanks, tabs, commas and line ends all separate values, so both texts give the same six. The
  // last subscript runs fastest: T[2,1] is the third value, 3, and with z = 6 the product is 18.
  for (const char* data : {"1 2 3 4 'a b' 6", "1\n2\t3\r\n4,'a b'\n6\n"}) {
    WriteFile("In.txt", data);
    ASSERT_TRUE(Solve("F$='In.txt'\n$IMPORT F$ T[1..2, 1..2], S$ z\ny=T[2,1]*z"));
    EXPECT_EQ(ValueOf("y"), 18);
    EXPECT_EQ(StringOf("S$"), "a b");
  }
  // In.txt still has the second text, so p is 1 and q is 2, and with x = 4 the subprogram returns
  // 8.
  ASSERT_TRUE(Solve("SUBPROGRAM s(x:y)\n$IMPORT In.txt p q\ny=x*q\nEND\nw=9\nCALL s(4:r)"));
  EXPECT_EQ(ValueOf("r"), 8);

  // Checking doesn't read the clipboard, which has no text yet. Solving such a directive would
  // fail with NoTextOnClipboard.
  EXPECT_TRUE(Check("$IMPORT Clipboard k"));
  host_.Clipboard = "7";
  // The value of k outlasts the import, so the next text can use k without defining it.
  ASSERT_TRUE(DoImport("Clipboard k", /*from_macro=*/true));
  ASSERT_TRUE(Solve("y=2*k"));
  EXPECT_EQ(ValueOf("y"), 14);
}

TEST_F(DataDirectivesTest, ReportsFaultyDirectives) {
  // 1.2.3 fails as a number for b, but it is a valid text for b$. In that case the fault is that
  // nothing is left for c.
  WriteFile("in.txt", "1 1.2.3");
  // The first line promises three rows, and only one follows.
  WriteFile("cut.txt", "3 2\n1 2\n");
  const std::pair<const char*, Msg> kCases[] = {
      {"$EXPORT out.xls x", Msg::ExportExtension},
      {"$EXPORT 'out.csv x", Msg::MissingSingleQuote},
      {"$EXPORT G$ x", Msg::InvalidDirectiveFileName},
      {"$EXPORT no/folder.csv x", Msg::CannotWrite},
      {"$EXPORT out.txt x nothing", Msg::ExportVariableNotFound},
      {"$IMPORT none.txt a", Msg::FileNotFound},
      {"$IMPORT G$ a", Msg::InvalidDirectiveFileName},
      {"$IMPORT in.txt /SKIPLINE a", Msg::DirectiveSyntax},
      {"$IMPORT in.txt a b", Msg::IllegalCharacterInFile},
      {"$IMPORT in.txt a b$ c", Msg::EndOfData},
      {"$IMPORT clipboard a", Msg::NoTextOnClipboard},
      {"MODULE m(a:b)\n$IMPORT in.txt a\nEND", Msg::DirectiveOnlyInMainOrSubprogram},
      {"FUNCTION f(a)\n$SAVETABLE Lookup a\nEND", Msg::DirectiveOnlyInMain},
      {"FUNCTION f(a)\n$OPENLOOKUP a\nEND", Msg::DirectiveOnlyInMain},
      {"$OPENLOOKUP none.txt", Msg::Cancelled},
      {"$OPENLOOKUP cut.txt", Msg::LookupReadError},
  };
  for (const auto& [text, message] : kCases) {
    EXPECT_EQ(ErrorOf(std::string(text) + "\nx=1").Number, message) << text;
  }
}

TEST_F(DataDirectivesTest, OpenLookupLoadsAFileOnce) {
  const char* text =
      "$OPENLOOKUP 'files/Steam data.txt' T$ /RENAME=Steam\np=LOOKUP(T$,2,'P')+LOOKUP('Steam',1,'P')";
  // T$ is set by the directive to the table's name, in capitals. The sum is P in row 2 plus P in
  // row 1, which is 2 + 1 = 3 for the file as written.
  ASSERT_TRUE(Solve(text));
  EXPECT_EQ(StringOf("T$"), "STEAM");
  // Changes the table in memory only. The next solve gives 7 + 1 = 8, which shows that the file
  // wasn't read again.
  CurrentTable(TableKind::Lookup)->Column(2).Cell(2).Value = 7;
  ASSERT_TRUE(Solve(text));
  EXPECT_EQ(ValueOf("p"), 8);

  // As after opening a document, which keeps the table but not where it came from.
  CurrentTable(TableKind::Lookup)->LookupFileName.clear();
  ASSERT_TRUE(Solve(text));
  EXPECT_EQ(ValueOf("p"), 3);

  const auto file = WriteFile("files/Steam data.txt", "2 -1\nF0 P\n10\n20\n");
  // Moves the file's time ahead, since a rewrite this soon after the first could carry the same
  // time and pass for unchanged. The new content gives 20 + 10 = 30.
  last_write_time(file, last_write_time(file) + std::chrono::seconds(5));
  ASSERT_TRUE(Solve(text));
  EXPECT_NEAR(ValueOf("p"), 30, 1e-9);
  // The changed file has replaced its table and added no second one.
  EXPECT_EQ(TabCount(), 1);

  WriteFile("formats/d.dat", "A;B\n1;2\n");
  // The format file names the separator and says that the first line holds the column names, so B
  // in row 1 is 2. The table is called d after its file.
  WriteFile("Semi.fmt", "SEPARATOR ;\nREADHEADER");
  ASSERT_TRUE(Solve("$OPENLOOKUP ./formats/d.dat /format=Semi.fmt\np=LOOKUP('d',1,'B')"));
  EXPECT_EQ(ValueOf("p"), 2);
}

TEST_F(DataDirectivesTest, AChosenFileIsWrittenIntoItsDirective) {
  const std::string file = "files/Steam data.txt";
  const std::string quoted = '\'' + file + '\'';
  // The filter's kinds are lookup, text, CSV and all files; a missing file is looked for among text files.
  const struct {
    const char* Written;
    std::string Rewritten;
    int FilterIndex;
  } kCases[] = {
      {"?.TXT", quoted, 1},    {"?", quoted, 3}, {"gone.txt", quoted, 0}, {"gone{ a comment}.txt", quoted, 0},
      {"??.csv", "??.csv", 2},
  };
  for (const auto& [written, rewritten, filter_index] : kCases) {
    host_.ChosenPaths = {file};
    host_.Answers = {Answer::Yes};
    // Emptied so that the count below covers this case alone.
    host_.FileRequests.clear();
    ASSERT_TRUE(Solve(std::string("$OPENLOOKUP ") + written + " T$\nn=NLOOKUPROWS(T$)"));
    EXPECT_EQ(ValueOf("n"), 2);
    EXPECT_THAT(g_source.Text, testing::StartsWith("$OPENLOOKUP " + rewritten + " T$\r\n")) << written;
    ASSERT_EQ(host_.FileRequests.size(), 1) << written;
    EXPECT_EQ(host_.FileRequests[0].FilterIndex, filter_index) << written;
  }

  // The two paths are handed out in the order of the directives. "two" has no extension and gets
  // .lkt, and the question mark inside the comment is left alone.
  host_.ChosenPaths = {"one.txt", "two"};
  ASSERT_TRUE(Solve("$SAVETABLE Lookup ? /E\n$SAVETABLE Lookup ?\nx=1 {why ?}"));
  EXPECT_EQ(g_source.Text, "$SAVETABLE Lookup 'one.txt' /E\r\n$SAVETABLE Lookup 'two.lkt'\r\nx=1 {why ?}");
  // Writing the names into the text must not make the solution count as out of date.
  EXPECT_TRUE(g_problem.SolutionValid);
  EXPECT_EQ(Lines("one.txt"), "2 2|10\t1|20\t2|");
  EXPECT_TRUE(OpenLookupTable("two.lkt"));
}

TEST_F(DataDirectivesTest, SavesTablesAfterTheCalculation) {
  ASSERT_TRUE(OpenLookupTable("files/Steam data.txt"));
  ASSERT_TRUE(Solve(
      "N$='Steam data'; F$='files/New.csv'\n$SAVELOOKUP N$ Out\n$SAVETABLE 'Lookup:steam data' F$ /N /T\n"
      "$SAVETABLE Lookup 'Steam data.txt' /F"));
  // With /N and /T the file has one line for each column, led by the column's name: the two rows
  // and columns have changed places.
  EXPECT_EQ(Lines("files/New.csv"), "'T [C]',10,20|'P',1,2|");
  EXPECT_EQ(Lines("files/Steam data.txt"), "10\t1|20\t2|");
  // remove returns true only if the file was there, so this checks the first save and also clears
  // the way for the next one.
  EXPECT_TRUE(std::filesystem::remove("Out.lkt"));
  WriteFile("files/Steam data.txt", "kept");
  // Called as for run 1 of a table: the plain entry writes Out.lkt again, while the one with /F
  // leaves its file as it is.
  ASSERT_TRUE(DoSaveTables(/*run=*/1));
  EXPECT_TRUE(std::filesystem::exists("Out.lkt"));
  EXPECT_EQ(ReadFile("files/Steam data.txt"), "kept");

  // Every entry is tried; the last one that could not be written is reported.
  const SolveError error = ErrorOf(
      "x=1\n$SAVETABLE Lookup no/folder.csv\n$SAVETABLE Lookup no2/b.lkt\n$SAVETABLE Lookup good.csv");
  EXPECT_EQ(error.Number, Msg::CannotWrite);
  EXPECT_THAT(error.Shown, HasSubstr("no2/b.lkt"));
  EXPECT_EQ(Lines("good.csv"), "10,1|20,2|");

  ASSERT_TRUE(Solve("A[1]=4; A[2]=5\n$SAVETABLE Arrays a.csv"));
  EXPECT_EQ(Lines("a.csv"), "4|5|");

  // An entry that can't be carried out, through a missing file name, an unknown kind or a table
  // that doesn't exist, leaves a warning, and the solve still succeeds.
  const char* const kWarnings[][2] = {
      {"Arrays", "reading ARRAYS"},           {"Plot x.csv", "$SAVETABLE PLOT X.CSV"},
      {"Parametric x", "Parametric Table"},   {"Lookup:None x", "Lookup table NONE"},
      {"G$ x", "table name provided to the"},
  };
  for (const auto& [arguments, warning] : kWarnings) {
    ASSERT_TRUE(Solve(std::string("x=1\n$SAVETABLE ") + arguments));
    ASSERT_EQ(g_warnings.Lines.size(), 1) << arguments;
    EXPECT_THAT(g_warnings.Lines[0].Text, HasSubstr(warning));
  }
}

TEST_F(DataDirectivesTest, AnAnimationExportsButSavesNoTable) {
  // Lets the calculation go round twice: IsLooping is true until the counter shown has reached 2.
  struct TwoTurns : AnimationLoop {
    void ShowLoopCounter(int counter) override { Counter = counter; }
    bool IsLooping() override { return Counter < 2; }
    void StopLooping() override {}
    int Counter = 0;
  } loop;
  // Declared after loop, so it is destroyed first and puts the old hook back before the object it
  // points to is gone.
  const ScopedValue hook(g_attachments.Animation, &loop);
  ASSERT_TRUE(OpenLookupTable("files/Steam data.txt"));
  g_run.Animating = true;
  // LOOP# is 1 and then 2, and /A keeps a line for each turn. The Lookup table exists, so only the
  // animation can be the reason why s.csv isn't written.
  ASSERT_TRUE(Solve("A[1]=LOOP#\n$SAVETABLE Lookup s.csv\n$EXPORT /A e.csv A[1]:F0"));
  EXPECT_EQ(loop.Counter, 2);
  EXPECT_FALSE(std::filesystem::exists("s.csv"));
  EXPECT_EQ(Lines("e.csv"), "1|2|");
}

TEST_F(DataDirectivesTest, EachFaultySaveKeepsItsWarning) {
  // No table was opened here, so the third entry fails for want of one. The warnings are expected
  // in the order of the directives, none replacing another.
  ASSERT_TRUE(Solve("x = 1\n$SAVETABLE Arrays\n$SAVETABLE Plot x.csv\n$SAVETABLE Lookup x.lkt"));
  ASSERT_EQ(g_warnings.Lines.size(), 3);
  EXPECT_EQ(g_warnings.Lines[0].Text, "End of data encountered while reading ARRAYS.");
  EXPECT_THAT(g_warnings.Lines[1].Text, HasSubstr("compile $SAVETABLE PLOT X.CSV."));
  EXPECT_EQ(g_warnings.Lines[2].Text, "A Lookup Table table must exist to use this command.");
}

// A stranger's document, in a folder of its own, tries the files of its user's.
class DocumentWritesTest : public DataDirectivesTest {
 protected:
  DocumentWritesTest() {
    // Places home beside the document's folder, so that '../home' leads out of it. ReadFile and
    // WriteFile still take names relative to the folder above both.
    OpenIn("doc");
    WriteFile("home/.bashrc", "mine");
    WriteFile("home/.profile", "mine");
    WriteFile("home/thesis.csv", "mine");
  }
  // The current folder is the document's, as the desktop leaves it.
  void OpenIn(const char* folder) {
    std::filesystem::create_directories(folder_ / folder);
    std::filesystem::current_path(folder_ / folder);
    // No such file is written here: what matters to the tests is the folder part of the path.
    g_document.Path = folder_ / folder / "Model.zor";
  }
  int Questions() const {
    return static_cast<int>(std::ranges::count_if(host_.Messages, [](const std::string& text) {
      return text.find("outside its own folder") != text.npos;
    }));
  }
};

TEST_F(DocumentWritesTest, DotNamesAndOtherKindsAreRefused) {
  const std::string home = (folder_ / "home").string();
  ASSERT_TRUE(Solve("FUNCTION f(x)\nPRINT /A '" + home +
                    "/.bashrc', 'echo gotcha'\nPRINT 'run.sh', x\nf=x\nEND\n" + "y = f(1)"));
  // A refused PRINT inside a function leaves a warning and the solve goes on, one for the dot name
  // and one for the .sh file. A refused directive, in the cases below, ends with an error.
  EXPECT_EQ(g_warnings.Lines.size(), 2);
  // A leading dot is refused in a file name and in a folder name alike, even inside the document's
  // own folder, and .sh is refused for its kind.
  for (const auto& [directive, refusal] : {
           std::pair{"$SAVETABLE Arrays '" + home + "/.profile' /Q", Msg::HiddenWriteRefused},
           std::pair{std::string("$SAVETABLE Arrays '.hidden/a.csv'"), Msg::HiddenWriteRefused},
           std::pair{std::string("$SAVETABLE Arrays 'start.sh'"), Msg::WriteKindRefused},
           std::pair{std::string("$EXPORT '.x.csv' A[1]"), Msg::HiddenWriteRefused},
       }) {
    EXPECT_EQ(ErrorOf("A[1]=4\n" + directive).Number, refusal) << directive;
  }
  EXPECT_EQ(ReadFile("home/.bashrc"), "mine");
  EXPECT_EQ(ReadFile("home/.profile"), "mine");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "doc/run.sh"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "doc/start.sh"));
  // These refusals come without a question, so the user can't allow them by a Yes.
  EXPECT_EQ(Questions(), 0);
}

TEST_F(DocumentWritesTest, AWriteOutsideTheFolderIsAskedOncePerFolder) {
  const char* const kModel =
      "s$='x'\n$EXPORT '../home/thesis.csv' /Q s$\n$SAVETABLE Arrays '../home/a.csv'\nA[1]=1";
  // No answer has been prepared, and the write counts as declined. Both directives lead to home,
  // yet one question covers them.
  EXPECT_EQ(ErrorOf(kModel).Number, Msg::WriteOutsideDeclined);
  EXPECT_EQ(Questions(), 1);
  // The question names a.csv, although its directive comes second in the text: the table is saved
  // before the export is tried.
  EXPECT_THAT(host_.Messages.front(), HasSubstr("write " + (folder_ / "home/a.csv").string() + ", outside"));
  EXPECT_EQ(ReadFile("home/thesis.csv"), "mine");
  // The refusal is remembered, so solving again fails without a new question.
  EXPECT_FALSE(Solve(kModel));
  EXPECT_EQ(Questions(), 1);

  // Inside its own folder and its subfolders it asks nothing; the user's leave lasts while the document is
  // open.
  OpenIn("other");
  host_.Messages.clear();
  host_.Answers = {Answer::Yes};
  ASSERT_TRUE(Solve(std::string(kModel) + "\n$EXPORT 'r.csv' A[1]"));
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(Lines("home/thesis.csv"), "x|");
  EXPECT_EQ(Lines("home/a.csv"), "1|");
  EXPECT_EQ(Lines("other/r.csv"), "1.00000000E+00|");
}

// There is no question in a batch run. The write outside goes ahead and is named in the log, while
// r.csv, inside the folder, isn't mentioned there.
TEST_F(DocumentWritesTest, ABatchRunWritesOutsideAndSaysSoInTheLog) {
  g_mode.BatchMode = true;
  ASSERT_TRUE(Solve("s$='x'\n$EXPORT '../home/thesis.csv' /Q s$\n$EXPORT 'r.csv' s$"));
  EXPECT_EQ(Lines("home/thesis.csv"), "x|");
  EXPECT_THAT(host_.Log, testing::ElementsAre("Wrote " + (folder_ / "home/thesis.csv").string()));
}

TEST_F(DocumentWritesTest, AMacrosOwnExportIsTheUsers) {
  ASSERT_TRUE(Solve("s$='x'"));
  // Called directly and not from the document's text, so the export to the other folder is written
  // without a question or any other message.
  ASSERT_TRUE(ExportNow("'" + (folder_ / "home/thesis.csv").string() + "' /Q s$"));
  EXPECT_EQ(Lines("home/thesis.csv"), "x|");
  EXPECT_TRUE(host_.Messages.empty());
}

}  // namespace
}  // namespace zor
