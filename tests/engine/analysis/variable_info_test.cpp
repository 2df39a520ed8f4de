/*
 * Drives the variable sheet, its edits and the variable-file text through small solved programs,
 * then checks the engine's global records, the recorded macro lines, the messages and the source
 * text. A typical test opens a sheet over one block, types into cells and commits. Guesses and
 * limits typed in a cell reach the variable's record at once, while renames, passing on to other
 * array elements and macro recording wait for Commit. Replay, files and the statement units skip
 * the sheet and act on blocks or routines, so the program must have been checked or solved first
 * for its variables to exist.
 */
#include "engine/analysis/variable_info/statement_units.h"
#include "engine/analysis/variable_info/var_file.h"
#include "engine/analysis/variable_info/variable_edits.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Column = SheetColumn;

// The sheet is built from the blocks and names of the edits, so the edits must be made first. The
// member order keeps that rule at the end too: sheet_ is destroyed before edits_.
class VariableInfoTest : public EngineTest {
 protected:
  // Block 0 is the main program and the routines follow it. A failed solve returns from here
  // before either member is rebuilt.
  void Open(std::string_view text, SheetOptions options = {}, size_t block = 0) {
    ASSERT_TRUE(Solve(text)) << text;
    edits_.emplace();
    sheet_.emplace(edits_->Blocks().at(block), options, edits_->Names());
  }

  // The row is looked up afresh on each call, by the name the variable has now and not by a new
  // name typed but not yet committed.
  int Row(std::string_view name) { return sheet_->FindRow(name).value(); }
  // Returns whether the sheet took the text. A name is judged later, by Commit, so the rename
  // tests ignore this result.
  bool Type(std::string_view name, Column column, std::string_view text) {
    return sheet_->SetText(Row(name), column, text);
  }
  static VariableBlock Main() { return {.Module = &MainModule()}; }

  std::optional<VariableEdits> edits_;
  std::optional<VariableSheet> sheet_;
};

TEST_F(VariableInfoTest, GuessesAndLimitsTakeNumbersOrNames) {
  Open("Inflow=3; x*y=2; x-y=1");
  // A limit given as a name stores both the link and the linked variable's present value, hence
  // the 3 from Inflow.
  EXPECT_TRUE(Type("x", Column::Upper, "Inflow"));
  EXPECT_EQ(sheet_->Text(Row("x"), Column::Upper), "Inflow");
  EXPECT_EQ(VariableOf("x").UpperLimit, 3);
  // True does not mean that something changed: after this entry and the refused one below, the
  // link to Inflow is still in place.
  EXPECT_TRUE(Type("x", Column::Upper, "1x"));
  EXPECT_FALSE(Type("x", Column::Upper, "nothing"));
  EXPECT_NE(VariableOf("x").UpperLimitLink, 0);
  // A plain number or infinity ends the link, so the link field goes back to 0.
  EXPECT_TRUE(Type("x", Column::Upper, "inf"));
  EXPECT_EQ(VariableOf("x").UpperLimit, kInfinity);
  EXPECT_EQ(VariableOf("x").UpperLimitLink, 0);

  EXPECT_EQ(sheet_->Text(Row("Inflow"), Column::Guess), "3");
  // The cell shows the number that was understood, not the typed characters: "- 1e3" comes back as
  // -1000.
  Type("Inflow", Column::Guess, "- 1e3");
  EXPECT_EQ(sheet_->Text(Row("Inflow"), Column::Guess), "-1000");
}

TEST_F(VariableInfoTest, ACollapsedRowStandsForEveryElement) {
  Open("duplicate i=1,3; x[i]=i; y[i]=2*i; end; z=1", {.ShowArrays = false});
  // The rows are x[], y[] and z, since each array folds into one.
  ASSERT_EQ(sheet_->RowCount(), 3);
  Type("x[]", Column::Guess, "5");
  // An array name links element by element, so x[2] is limited by y[2]. A scalar such as z, typed
  // next, becomes the limit of each element alike.
  Type("x[]", Column::Upper, "y[]");
  Type("x[]", Column::Lower, "z");
  // The refused name must leave the link to z intact, which the check of x[3] below relies on.
  EXPECT_FALSE(Type("x[]", Column::Lower, "w[]"));
  // Fill copies the guess of 5 down from the x[] row to the z row, so y[3] receives it although
  // nothing was typed for y.
  sheet_->Fill(Row("x[]"), Column::Guess, Row("z"));
  EXPECT_EQ(VariableOf("y[3]").Guess, 5);
  EXPECT_EQ(VariableOf("x[2]").UpperLimitLink, FindVariable(MainModule(), "y[2]"));
  EXPECT_EQ(VariableOf("x[3]").LowerLimitLink, FindVariable(MainModule(), "z"));
  EXPECT_EQ(sheet_->Text(Row("x[]"), Column::Upper), "y[]");
}

TEST_F(VariableInfoTest, TheFirstElementPassesOnWhatWasChangedButSparesAnElementsOwnEdits) {
  // With automatic units off, the units checked below come from the text and the edits alone.
  g_settings.Options.SetUnitsAutomatically = false;
  Open("x[1..3]=[1,2,3]; y[1]=1 [m]; y[2]=2 [s]");
  // The sparing works per property. x[3] has its own units and keeps ft, yet it takes the time
  // style from x[1] because its style was not edited.
  Type("x[3]", Column::Units, "ft");
  Type("x[1]", Column::Units, "m");
  sheet_->SetStyle(Row("x[1]"), NumberStyle::Time);
  ASSERT_TRUE(edits_->Commit());
  EXPECT_EQ(VariableOf("x[2]").Units, "m");
  EXPECT_EQ(VariableOf("x[3]").Units, "ft");
  EXPECT_EQ(VariableOf("x[3]").Format, (NumberFormatRec{NumberStyle::Time, 2}));
  // y[1] was not edited, so its m is not pushed onto y[2] although the two differ.
  EXPECT_EQ(VariableOf("y[2]").Units, "s");
}

TEST_F(VariableInfoTest, CancelGoesBackToTheLastCommitAndKeepsComments) {
  Open("x=1");
  Type("x", Column::Lower, "0");
  ASSERT_TRUE(edits_->Commit());
  // These three edits come after the commit. Cancel must undo the limit, back to 0 and not to the
  // initial minus infinity, and the key mark, but not the comment.
  Type("x", Column::Lower, "-5");
  Type("x", Column::Comment, "kept");
  sheet_->ToggleKey(0);
  edits_->Cancel();
  EXPECT_EQ(VariableOf("x").LowerLimit, 0);
  EXPECT_EQ(VariableOf("x").DisplayPosition, 0);
  EXPECT_EQ(sheet_->Text(0, Column::Comment), "kept");
}

TEST_F(VariableInfoTest, RecordedLinesReplay) {
  // b^2=4 has the roots 2 and -2, so the recorded guess and upper limit decide which one the
  // replayed program finds.
  const char* text = "subprogram Pump(a:b)\n b^2=a\nend\ncall Pump(4:y)";
  // Grouping is switched on to show that recorded numbers ignore it: the line holds -12345.0000
  // without a comma.
  g_mode.MacroRecording = g_settings.Options.ThousandsSeparator = true;
  Open(text, {}, 1);
  Type("b", Column::Guess, "-12345");
  Type("b", Column::Upper, "0");
  Type("b", Column::Units, "kg m");
  sheet_->SetStyle(Row("b"), NumberStyle::Fixed);
  ASSERT_TRUE(edits_->Commit());
  ASSERT_THAT(host_.MacroLines,
              ElementsAre("VARINFO  Pump/b   GUESS=-12345.0000 UPPER=0.0000E+00 DISPLAY=F4 UNITS='kg m'"));
  // Copied before Restart, because the replay starts from a fresh state.
  const std::string line = host_.MacroLines[0];

  Restart();
  // A check is enough to create the variables that the command looks up. The solve comes after the
  // command so that it starts from the replayed guess and limits.
  ASSERT_TRUE(Check(text));
  // Cutting at the first blank drops the word VARINFO and leaves the arguments.
  ASSERT_TRUE(ApplyVarInfoCommand(line.substr(line.find(' '))));
  ASSERT_TRUE(Solve(text));
  EXPECT_NEAR(ValueOf("y"), -2, 1e-6);
  EXPECT_EQ(FindModule("Pump")->Variables[2].Units, "kg m");
  // A command applies as a whole or not at all. Two of these begin with a valid LOWER=0, and the
  // lower limit of y must still be minus infinity after the loop.
  for (const char* bad : {"q GUESS=1", "Fan/b GUESS=1", "y LOWER=0 GUESS=abc", "y LOWER=0 COLOR=1",
                          "y DISPLAY=F", "y UNITS='m"}) {
    EXPECT_FALSE(ApplyVarInfoCommand(bad)) << bad;
  }
  EXPECT_EQ(VariableOf("y").LowerLimit, -kInfinity);
}

TEST_F(VariableInfoTest, ALinkIsRecordedAsALinkUnderTheNewName) {
  const char* text = "Inflow=-1; x^2=4";
  g_mode.MacroRecording = true;
  Open("Inflow=-1; w^2=4");
  // The limit is typed before the rename and in lower case. The recorded line must still carry the
  // new name x and the spelling Inflow, or it would not fit the renamed text.
  Type("w", Column::Upper, "inflow");
  Type("w", Column::Name, "x");
  // Commit asks about the rename, so the answer has to be queued first.
  host_.Answers = {Answer::Yes};
  ASSERT_TRUE(edits_->Commit());
  ASSERT_THAT(host_.MacroLines, ElementsAre("VARINFO  x   UPPER=Inflow"));

  Restart();
  ASSERT_TRUE(Check(text));
  ASSERT_TRUE(ApplyVarInfoCommand("x   UPPER=Inflow GUESS=-3"));
  EXPECT_EQ(VariableOf("x").UpperLimitLink, FindVariable(MainModule(), "Inflow"));
}

TEST_F(VariableInfoTest, RenamingChangesThatVariableAlone) {
  // Expected is the whole source after renaming From to To. Block selects whose variable is meant,
  // 0 being the main program.
  struct Case {
    const char* Text;
    const char* From;
    const char* To;
    const char* Expected;
    size_t Block = 0;
  };
  // Only true uses of the variable may change. Units, comments, quoted text, longer names, T$
  // beside T, and argument labels stay: T=T becomes T=U. In ConvertTemp(C,K,C) the first C is a
  // unit and the last a value, so just the last one changes. Renaming x[] leaves the scalar x
  // alone. A routine's own x is a different variable from the main program's, while a $common name
  // is shared and changes in both places.
  const Case kCases[] = {
      {"m=5 [m] {m}\nmm=2*m", "m", "mass", "mass=5 [m] {m}\nmm=2*mass"},
      {"T=20; T$='T'; T[1]=T; T|o=t \"T\"; h=Enthalpy(R134a,T=T,x=0)\n// T", "T", "U",
       "U=20; T$='T'; T[1]=U; T|o=U \"T\"; h=Enthalpy(R134a,T=U,x=0)\n// T"},
      {"$UnitSystem SI C kPa\nC=2; y=C*convert(C,K)+ConvertTemp(C,K,C)\n$Trace C", "C", "cp",
       "$UnitSystem SI C kPa\ncp=2; y=cp*convert(C,K)+ConvertTemp(C,K,cp)\n$Trace cp"},
      {"n=2; x[1..2]=[3,4]; y=sum(x[1..n])+x[n]*2 [n]", "n", "k",
       "k=2; x[1..2]=[3,4]; y=sum(x[1..k])+x[k]*2 [n]"},
      {"x=1; duplicate i=1,2; x[i]=x; end; y=x[1]", "x[]", "w", "x=1; duplicate i=1,2; w[i]=x; end; y=w[1]"},
      {"function f(x)\n duplicate i=1,2\n x=x+1\n end\n f=x\nend\nx=f(1)", "x", "z",
       "function f(x)\n duplicate i=1,2\n x=x+1\n end\n f=x\nend\nz=f(1)"},
      {"function f(a)\n$common g\n f=a*g\nend\ng=9; y=f(1)", "g", "grav",
       "function f(a)\n$common grav\n f=a*grav\nend\ngrav=9; y=f(1)"},
      {"module m(x:y)\n y=2*x\nend\nx=1; call m(x:y)", "x", "u",
       "module m(u:y)\n y=2*u\nend\nx=1; call m(x:y)", 1},
      {"F$='R134a'; v=Volume(F$,T=0,x=1)", "F$", "G$", "G$='R134a'; v=Volume(G$,T=0,x=1)"},
  };
  for (const Case& c : kCases) {
    Restart();
    Open(c.Text, {.ShowArrays = false}, c.Block);
    Type(c.From, Column::Name, c.To);
    host_.Answers = {Answer::Yes};
    ASSERT_TRUE(edits_->Commit()) << c.Text;
    // The expected texts are written with bare newlines, so they are brought to the line ends that
    // the source uses before comparing.
    EXPECT_EQ(g_source.Text, NormalizeLineEnds(c.Expected));
    // The renamed program must also still solve, which catches a use that was missed or wrongly
    // changed.
    EXPECT_TRUE(Solve(std::string(g_source.Text))) << c.Text;
  }
}

TEST_F(VariableInfoTest, RenamingRefusesTakenAndIllegalNames) {
  const std::pair<const char*, const char*> kCases[] = {
      {"mm", "Variable m cannot be changed to mm because variable mm is already defined."},
      {"x[2]", "already defined"},  // not among the rows
      {"a", "already defined"},     // in the function that shares m
      {"2X", "2X is not a legal variable name."},
      {"a+b", "not a legal"},
      {"y[i]", "not a legal"},
      {"s$", "not a legal"},
  };
  // One sheet serves all the cases: a refused commit leaves m under its old name, so the next name
  // just overwrites the last one. Arrays are collapsed so that x[2] is taken without having a row
  // of its own.
  Open("function f(a)\n$common m\n f=a*m\nend\nm=5; mm=f(2); x[1..2]=[1,2]", {.ShowArrays = false});
  for (const auto& [name, message] : kCases) {
    Type("m", Column::Name, name);
    EXPECT_FALSE(edits_->Commit()) << name;
    EXPECT_THAT(host_.Messages.back(), HasSubstr(message));
  }
}

TEST_F(VariableInfoTest, RenamesAreAskedForAndCarryTheSettingsDiagramAndTablesAlong) {
  // This makes old a variable of an earlier program. A name that the present text no longer uses
  // must be free, and the limit of d must win over whatever that earlier record held.
  ASSERT_TRUE(Solve("old=1"));
  Open("a=1; b=2*a; c=3; d=4");
  AddTable(MakeParametricTable("Table 1", 2, {FindVariable(MainModule(), "d")}));
  // The text of a diagram check box is renamed by whole names as well, so d changes and dd does
  // not.
  g_diagram.CheckBoxList.emplace_back().CheckedStatements = "e=d+dd\r\n";
  Type("d", Column::Lower, "-7");
  // The first two renames swap a and b. Done one after the other they would merge both into one
  // name; done together, "a=1; b=2*a" becomes "b=1; a=2*b".
  for (const auto& [from, to] : {std::pair{"a", "b"}, {"b", "a"}, {"c", "q"}, {"d", "old"}})
    Type(from, Column::Name, to);
  host_.Messages.clear();
  // The answers go to the renames in order. No keeps c as it is without stopping the others, and
  // the swap needs both of its Yes answers.
  host_.Answers = {Answer::Yes, Answer::Yes, Answer::No, Answer::All};
  ASSERT_TRUE(edits_->Commit());
  EXPECT_THAT(host_.Messages.at(0), HasSubstr("Change every occurrence of variable a to b?"));
  EXPECT_EQ(g_source.Text, "b=1; a=2*b; c=3; old=4");
  EXPECT_EQ(VariableOf("old").LowerLimit, -7);
  EXPECT_EQ(g_diagram.CheckBoxList[0].CheckedStatements, "e=old+dd\r\n");
  EXPECT_EQ(ColumnHeaderName(CurrentTable(TableKind::Parametric)->Column(1)), "old");
}

TEST_F(VariableInfoTest, SavingMergesIntoTheFileAndReadingBringsEverythingBack) {
  const char* text = "function f(a)\n f=a\nend\nx^2=4; n$='a b'; z[1,2]=f(1)";
  g_settings.Options.ThousandsSeparator = true;
  g_document.Path = "/models/pump.zor";
  Open(text);
  Type("x", Column::Guess, "-12345");
  Type("x", Column::Upper, "0");
  Type("x", Column::Comment, "the root");
  sheet_->ToggleKey(Row("x"));
  // Sets the units of a routine's local variable, which the file lists as F/A with empty guess and
  // limits.
  SetUserUnits(*FindLocalVariable(g_problem.Routines[1], "a"), "kg");
  // The file already holds ZZ, which the program lacks, and an outdated X. Saving must keep the
  // first, replace the second and leave the lines sorted by name.
  const Path file = WriteFile("a.var", "//old.zor\r\nZZ\t1\t0\t2\tA4\t1\t\t0\r\nX\t9\t0\t9\tA4\t1\t\t0\r\n");
  ASSERT_TRUE(SaveVarInfoFile(file, edits_->Blocks()));
  // The first line is two slashes and the document's path, so a path that starts with a slash
  // gives three. The last field is the key position, with the comment following it directly, as in
  // "1the root".
  EXPECT_THAT(
      SplitLines(ReadFile(file)),
      ElementsAre("///models/pump.zor", "F/A\t\t\t\tA4\t1\tkg", "N$\ta b\t-infinity\tinfinity\tS0\t1\t\t0",
                  "X\t-12345\t-infinity\t0.0000E+00\tA4\t1\t\t1the root", "ZZ\t1\t0\t2\tA4\t1\t\t0",
                  "Z[1,2]\t1\t-infinity\tinfinity\tA4\t1\t\t0"));

  Restart();
  // Including the file applies it before the solve: the guess of -12345 and the upper limit of 0
  // lead to the root -2.
  ASSERT_TRUE(Solve(std::string("$include a.var\n") + text));
  EXPECT_NEAR(ValueOf("x"), -2, 1e-6);
  EXPECT_GT(VariableOf("x").DisplayPosition, 0);
  // The include concerns the main program only. The routine's line takes effect when the file is
  // read for that routine, and the units then survive another solve.
  EXPECT_EQ(FindLocalVariable(g_problem.Routines[1], "a")->Units, "");
  ASSERT_TRUE(ReadVarInfoFile("a.var", {.Routine = &g_problem.Routines[1]}));
  ASSERT_TRUE(Solve(text));
  EXPECT_EQ(FindLocalVariable(g_problem.Routines[1], "a")->Units, "kg");

  // With CheckDocument the path in the file's first line is compared with the current document,
  // and a mismatch ends the read with a message.
  EXPECT_FALSE(ReadVarInfoFile("a.var", Main(), {.CheckDocument = true}));
  EXPECT_THAT(host_.Messages.back(), HasSubstr("saved with file /models/pump.zor"));
  EXPECT_FALSE(ReadVarInfoFile("missing.var", Main()));
  EXPECT_TRUE(FailedWith(Msg::FileNotFound));
}

TEST_F(VariableInfoTest, ATimeCountOutOfRangeIsCorrectedInTheRecord) {
  ASSERT_TRUE(Solve("t=3600"));
  // Written straight into the record, as the sheet would not be the source of a count of 5 here.
  // The sheet is then built by hand, because Open would solve the text again.
  VariableOf("t").Format = {NumberStyle::Time, 5};
  edits_.emplace();
  sheet_.emplace(edits_->Blocks().at(0), SheetOptions{}, edits_->Names());
  EXPECT_EQ(sheet_->Text(Row("t"), Column::Digits), "S");
  // Showing the variable corrects the record itself and not just the cell, so the file saved below
  // gets T2.
  EXPECT_EQ(VariableOf("t").Format.Digits, 2);
  const Path file = folder_ / "t.var";
  ASSERT_TRUE(SaveVarInfoFile(file, edits_->Blocks()));
  EXPECT_THAT(ReadFile(file), HasSubstr("\tT2\t"));
}

TEST_F(VariableInfoTest, ADamagedLineEndsTheReadAndLeavesTheOldNumbers) {
  // An empty guess or lower limit ends the read silently; an upper limit that cannot be had sounds once more.
  const struct {
    const char* Line;
    size_t Sounds;
  } kDamaged[] = {
      {"Y\t\t0\t9\tA4\t1\t", 0},
      {"Y\t1\t\t9\tA4\t1\t", 0},
      {"Y\tabc\t0\t9\tA4\t1\t", 1},
      {"Y\t1\t0\t\tA4\t1\t", 1},
      {"Y\t1\t0\tx\tA4\t1\t", 2},
      {"Y", 0},
      {"Y\t1\t-infinity\tinfinity\tFx\t1\t", 1},
  };
  for (const auto& [damaged, sounds] : kDamaged) {
    Restart();
    ASSERT_TRUE(Solve("x=1; y=2; z=3"));
    // The damaged line stands between two good ones. Those before it are applied, so x changes;
    // those after it are not read, so z keeps the guess of 1 and does not get 7.
    const std::string text =
        JoinLines({"X\t2,5\t-INFINITY\t9\tQ2\t-1203\tm", damaged, "Z\t7\t0\t9\tA4\t1\t"});
    const size_t sounds_before = host_.Sounds.size();
    EXPECT_FALSE(ApplyVarInfoText(text, Main())) << damaged;
    EXPECT_EQ(host_.Sounds.size() - sounds_before, sounds) << damaged;
    // The good line also shows what is tolerated: 2,5 is read as 2.5, the unknown style letter Q
    // becomes Auto with its 2 digits kept, and -1203 loses its sign.
    EXPECT_EQ(VariableOf("x").Guess, 2.5);
    EXPECT_EQ(VariableOf("x").Format, (NumberFormatRec{NumberStyle::Auto, 2}));
    EXPECT_EQ(VariableOf("x").ShowInSolution, 1203);
    EXPECT_EQ(VariableOf("y").Guess, 1);
    EXPECT_EQ(VariableOf("z").Guess, 1);
  }
}

TEST_F(VariableInfoTest, AFileOfTheOtherConventionIsRead) {
  g_separators = kDecimalComma;
  ASSERT_TRUE(Solve("z[1;2]=1: s$='a'"));
  // The file separates subscripts with a comma and decimals with a point although the program runs
  // with decimal commas, so Z[1,2] must find z[1;2]. The quotes keep the tab inside the string
  // from ending its field.
  ASSERT_TRUE(ApplyVarInfoText("Z[1,2]\t2.5\t0\t9\tF4\t1\t\nS$\t'b\tc'\t0\t9\tS0\t1\t", Main()));
  EXPECT_EQ(VariableOf("z[1;2]").Guess, 2.5);
  EXPECT_EQ(StringOf("s$"), "b\tc");
}

TEST_F(VariableInfoTest, AStatementsArrayTakesUnitsAsAWhole) {
  ASSERT_TRUE(Solve("function f(k)\n$common g\n x[1]=1; x[2]=2\n f=x[k]*g\nend\ng=1; y=f(2)"));
  RoutineRec& routine = g_problem.Routines[1];
  // The statement is f=x[k]*g. Its list is f, g, k and x[ ], the array being listed as a whole
  // because its subscript is a variable.
  std::vector<StatementVariable> variables = ListStatementVariables(routine, *routine.Statements.at(2));
  ASSERT_EQ(variables.size(), 4);
  // Storing an unedited list must not mark the document as changed.
  StoreStatementUnits(routine, variables);
  EXPECT_TRUE(g_document.DocumentUnchanged);
  EXPECT_EQ(variables[3].Name, "x[ ]");
  variables[1].Units = "N";
  variables[3].Units = "m";
  // The units of g reach the main program through $common, and those given for x[ ] reach its
  // elements, such as x[2].
  StoreStatementUnits(routine, variables);
  EXPECT_EQ(VariableOf("g").Units, "N");
  EXPECT_EQ(FindLocalVariable(routine, "x[2]")->Units, "m");
  EXPECT_FALSE(g_document.DocumentUnchanged);
}

}  // namespace
}  // namespace zor
