/*
 * Works the dialogs of the parametric tables as a user would: making a table, changing its
 * variables, filling columns, solving, storing and retrieving. Handlers queued with OnDialog run
 * when the following command opens its dialog, and the tests then compare the cells of the global
 * tables. MakeRuns sets up equations and a table directly where the making is not under test. Two
 * tests reach the same tables through macro lines, one by recording and replaying them, the other
 * by feeding in faulty ones.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include "desktop/macros/calculator_answers.h"
#include "desktop/macros/interpreter.h"
#include "desktop/tables/alter_values_dialog.h"
#include "desktop/tables/column_values_dialog.h"
#include "desktop/tables/new_table_dialog.h"
#include "desktop/tables/table_chooser.h"
#include "desktop/toolkit/help_window.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ParametricDialogsTest : public DesktopTest {
 protected:
  // Numbers start at 1, in the order the tables were made. The result refers to the live table, so
  // a test that needs the earlier state must take a copy.
  static TableRec& Table(int number = 1) { return TablesOf(TableKind::Parametric).Tables[number]; }

  // Replaces the whole text of the field, which must exist under this name. Nothing is checked
  // until a button is clicked.
  static void Enter(QDialog& dialog, const char* field, const QString& text) {
    dialog.findChild<QLineEdit*>(field)->setText(text);
  }

  // The name must match exactly and be in the list, as the first match is used without a test.
  static void Move(QDialog& dialog, const char* list, const QString& name, const QString& button) {
    dialog.findChild<QListWidget*>(list)->findItems(name, Qt::MatchExactly).at(0)->setSelected(true);
    ClickButton(dialog, button);
  }

  // The cast is to a reference, so a plain combo box under this name would throw instead of giving
  // a null pointer.
  static TableChooser& Chooser(QDialog& dialog) {
    return dynamic_cast<TableChooser&>(*dialog.findChild<QComboBox*>("TableIDBox"));
  }

  // A blank follows each header, the last one too, so the strings of several tables can be joined
  // and compared in one go.
  static std::string Headers(const TableRec& table) {
    std::string headers;
    for (const TableColumnRec& column : table.Columns) headers += column.Header + ' ';
    return headers;
  }
};

TEST_F(ParametricDialogsTest, MakeFillAndSolveATable) {
  g_settings.Options.TableSumRow = true;
  SetEquationText("y=x^2; A[1]=y");
  OnDialog([](QDialog& dialog) {
    // x and y are listed; A[1] stays out until array variables are asked for, and is then the one
    // left after x and y have moved.
    EXPECT_EQ(dialog.findChild<QListWidget*>("VarList")->count(), 2);
    Move(dialog, "VarList", "x", "Add");
    Move(dialog, "VarList", "y", "Add");
    ClickButton(dialog, "Show Array Variables");
    EXPECT_EQ(dialog.findChild<QListWidget*>("VarList")->count(), 1);
    dialog.findChild<QSpinBox*>()->setValue(6);
    Screenshot(dialog, "new_table");
    // A name of blanks is refused and the dialog stays open; blanks around a real name are cut
    // off.
    Enter(dialog, "TableNameEdit", " ");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    Enter(dialog, "TableNameEdit", " Squares ");
    ClickButton(dialog, "OK");
  });
  Run(Command::NewParametricTable);
  ASSERT_EQ(Table().TableName, "Squares");

  OnDialog([](QDialog& dialog) {
    // From 0 to 10 over six runs makes a step of 10 / 5 = 2, so x is 0, 2, 4, 6, 8, 10 and y its
    // squares. "ten" is refused first and leaves the dialog open.
    Enter(dialog, "FirstValue", "0");
    Enter(dialog, "IncorLast", "ten");
    dialog.findChild<QComboBox*>("LastIncBox")->setCurrentText("Last value");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    Enter(dialog, "IncorLast", "10");
    Screenshot(dialog, "alter_values");
    ClickButton(dialog, "OK");
  });
  Run(Command::AlterValues);

  OnDialog([](QDialog& dialog) {
    Screenshot(dialog, "solve_table");
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  Run(Command::SolveTable);
  EXPECT_THAT(boxes_, IsEmpty());
  EXPECT_THAT(ColumnOf(Table(), "y"), AreCells({0, 4, 16, 36, 64, 100}));
  // The sum row: 0 + 4 + 16 + 36 + 64 + 100 = 220.
  EXPECT_EQ(CellText(Table(), Table().SumRow(), 2), "220");

  // Row 2 of x is typed over, so the y solved from the old x is cleared in that row, while the
  // other rows keep theirs.
  RegisterEdit(Table(), 2, 1, "3");
  EXPECT_THAT(ColumnOf(Table(), "y"), AreCells({0, kNone, 16, 36, 64, 100}));
}

TEST_F(ParametricDialogsTest, TheCalculatorsVariablesAreNotOffered) {
  SetEquationText("y=x^2");
  ASSERT_TRUE(CheckEquations(false));
  // The calculator makes a variable of its own, calc, which must not be offered beside x and y.
  EXPECT_FALSE(EvaluateCalculatorLine("calc = 5").Failed);
  OnDialog([](QDialog& dialog) {
    auto* offered = dialog.findChild<QListWidget*>("VarList");
    EXPECT_TRUE(offered->findItems("calc", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(offered->count(), 2);
    dialog.reject();
  });
  Run(Command::NewParametricTable);
  // The calculator's names outlive the dialog, so they are dropped here before another test sees
  // them.
  ForgetCalculatorNames();
}

TEST_F(ParametricDialogsTest, CancelTakesBackWhatApplyDidToEveryTable) {
  MakeRuns("y=x+z", {{"x", {1, 2}}, {"y"}});
  MakeRuns("y=x+z", {{"z", {5, 6, 7, 8}}, {"x"}});
  // Copies, against which both tables are compared after the two cancelled dialogs.
  const TableRec first = Table(1), second = Table(2);
  OnDialog([](QDialog& dialog) {
    Chooser(dialog).Choose(1);
    // Choice 0 stands for all tables, so what follows acts on both.
    Chooser(dialog).Choose(0);
    Move(dialog, "TableList", "y", "Remove");
    Move(dialog, "VarList", "z", "Add");
    ClickButton(dialog, "Apply");
    Screenshot(dialog, "insert_variables");
    // Both tables take the order of the dialog's list, x z, although the second began as z x. Its
    // z values move along with their column.
    EXPECT_EQ(Headers(Table(1)) + Headers(Table(2)), "x z x z ");
    EXPECT_THAT(ColumnOf(Table(2), "z"), AreCells({5, 6, 7, 8}));
    ClickButton(dialog, "Cancel");
  });
  Run(Command::InsertDeleteVars);

  OnDialog([](QDialog& dialog) {
    Chooser(dialog).Choose(0);
    const QList<QSpinBox*> runs = dialog.findChildren<QSpinBox*>();
    // Runs 3 to 9 miss the first table, which has two. In the second, with four, the range is cut
    // to runs 3 and 4, which get 1 and 1 + 10 = 11.
    runs[0]->setValue(3);  // beyond the first table
    runs[1]->setValue(9);
    Enter(dialog, "IncorLast", "10");
    ClickButton(dialog, "Apply");
    EXPECT_THAT(ColumnOf(Table(1), "x"), AreCells({1, 2}));
    EXPECT_THAT(ColumnOf(Table(2), "x"), AreCells({kNone, kNone, 1, 11}));
    ClickButton(dialog, "Cancel");
  });
  Run(Command::AlterValues);
  EXPECT_TRUE(Table(1).Columns == first.Columns && Table(2).Columns == second.Columns);
  EXPECT_EQ(HelpTopicOf(TAlterValuesDlg()), 52);  // its own, wherever it is opened from
  EXPECT_EQ(CurrentTable(TableKind::Parametric), &Table(2));

  OnDialog([](QDialog& dialog) {
    Move(dialog, "VarList", "y", "Add");
    ClickButton(dialog, "OK");
  });
  // The 1 puts the new variable behind the first column of the current table, so z x becomes z y
  // x.
  InsertDeleteVariables(1);
  EXPECT_EQ(Headers(Table(2)), "z y x ");
}

TEST_F(ParametricDialogsTest, SolvingSeveralTablesEndsWithTheNoticeOfTheirWarnings) {
  // Three tables of one run each; sqrt(-1) makes the second one fail.
  for (const double x : {4, -1, 9}) MakeRuns("y=sqrt(x)", {{"x", {x}}, {"y"}});
  OnDialog([](QDialog& dialog) {
    TableChooser& tables = Chooser(dialog);
    // With true, a choice is switched and the others stay. Table 3 was the one selected, so this
    // leaves none, and Return must not close the dialog.
    tables.Choose(3, true);
    EXPECT_EQ(tables.Summary(), "none of the tables is selected");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // Without true, table 2 becomes the sole choice; table 3 is then added to it.
    tables.Choose(2);
    tables.Choose(3, true);
    EXPECT_EQ(tables.Summary(), "2 (of 3) tables selected");
    tables.showPopup();
    Screenshot(*tables.view(), "table_chooser");
    tables.hidePopup();
    // With this option changed, the error in table 2 does not keep table 3 from being solved:
    // sqrt(9) = 3. Table 1 was not chosen and stays empty.
    ClickButton(dialog, "Stop if error occurs");
    ClickButton(dialog, "OK");
  });
  // Queued second, for the notice that comes up after the solve dialog has closed.
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Warnings Occurred");
    Screenshot(dialog, "warnings_occurred");
    ClickButton(dialog, "Do not show this dialog window again during this session");
    ClickButton(dialog, "No");
  });
  Run(Command::SolveTable);
  EXPECT_THAT(ColumnOf(Table(1), "y"), AreCells({kNone}));
  EXPECT_THAT(ColumnOf(Table(3), "y"), AreCells({3}));
  EXPECT_FALSE(g_warnings.AlwaysShowWarnings);
}

TEST_F(ParametricDialogsTest, SolveTableTakesItsRangeFromAVariableAndChecksUnitsOnRequest) {
  g_settings.Options.CheckUnitsAutomatically = true;
  // y is x * (1 + 1), and adding metres to seconds gives the unit check something to report.
  MakeRuns("n=2; a=1 [m]; b=1 [s]; y=x*(a+b)", {{"x", {1, 2, 3}}, {"y"}});
  Run(Command::CheckFormat);
  // Messages from the format check are dropped, so that boxes_ holds what the solving says.
  boxes_.clear();
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QComboBox*>("FirstRunVar")->setCurrentText("First Run Variable");
    dialog.findChild<QComboBox*>("FirstVarList")->setCurrentText("n");
    ClickButton(dialog, "OK");
  });
  Run(Command::SolveTable);
  // The range starts at run n = 2, so run 1 stays unsolved and runs 2 and 3 give 4 and 6.
  EXPECT_THAT(ColumnOf(Table(), "y"), AreCells({kNone, 4, 6}));
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("potential unit problems")));

  OnDialog([](QDialog& dialog) {
    // The choice of n is remembered from the last time. With the warnings switched off, no box
    // joins the earlier one.
    EXPECT_EQ(dialog.findChild<QComboBox*>("FirstVarList")->currentText(), "n");
    ClickButton(dialog, "Show unit checking warnings");
    ClickButton(dialog, "OK");
  });
  Run(Command::SolveTable);
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(ParametricDialogsTest, AColumnsDialogRemembersItsPatternAndEquation) {
  TableRec& table = AddTable(MakeTable(TableKind::Lookup, "Lookup 1", 5, 2));
  // A carriage return parts the name from the unit; the dialog's title shows the name alone.
  table.Column(1).Header = "T\r[C]";
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "T:  Column 1");
    EXPECT_EQ(HelpTopicOf(dialog), 172);
    Enter(dialog, "FirstValue", "1");
    Enter(dialog, "IncorLast", "1.23456");
    dialog.findChild<QCheckBox*>()->setChecked(true);
    dialog.findChild<QSpinBox*>("RepeatApplyRowsEdit")->setValue(2);
    Screenshot(dialog, "column_values");
    ClickButton(dialog, "OK");
  });
  // Rows 2 to 4 are filled with a pattern two rows long: 1, 1.23456, then 1 again. Rows 1 and 5
  // lie outside and stay empty.
  TTableChgDlg(table, 1, 2, 4).ShowModal();
  EXPECT_THAT(ColumnOf(table, "T"), AreCells({kNone, 1, 1.23456, 1, kNone}));
  AnswerWith("OK");
  // Without rows the whole column is meant. "OK" alone repeats the remembered pattern from row 1,
  // with all digits of 1.23456.
  TTableChgDlg(table, 1).ShowModal();
  EXPECT_THAT(ColumnOf(table, "T"), AreCells({1, 1.23456, 1, 1.23456, 1}));

  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "Enter Equation");
    // Column 2 may not refer to itself, so "#2" brings up a message and leaves the dialog open for
    // the correction.
    Enter(dialog, "EquationEdit", "#2");
    ClickButton(dialog, "OK");
    Enter(dialog, "EquationEdit", "-#1");
    Screenshot(dialog, "column_equation");
    ClickButton(dialog, "OK");
  });
  TTableChgDlg(table, 2, 1, 2).ShowModal();
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("cannot refer to a value in column 2")));
  AnswerWith("OK");
  // The remembered equation "-#1" fills rows 4 and 5 from column 1. Row 3 was in neither range and
  // stays empty.
  TTableChgDlg(table, 2, 4, 5).ShowModal();
  EXPECT_THAT(ColumnOf(table, "Column2"), AreCells({-1, -1.23456, kNone, -1.23456, -1}));
}

TEST_F(ParametricDialogsTest, RecordedLinesReplayToTheSameTable) {
  SetEquationText("y=x+z; B$=A$");
  SetHost(&host_);
  g_mode.MacroRecording = true;
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QListWidget*>("VarList")->selectAll();
    ClickButton(dialog, "Add");
    // The apostrophe inside the name tests the quoting, since the recorded line puts the name
    // between apostrophes.
    Enter(dialog, "TableNameEdit", "Carnot's runs");
    ClickButton(dialog, "OK");
  });
  Run(Command::NewParametricTable);
  ASSERT_EQ(Headers(Table()), "A$ B$ x y z ");
  // The column decides the settings: 3 uses a multiplier, so x runs 1000, 500, 250 and on, and 5
  // ticks the box that repeats its pattern every three rows.
  const auto alter = [&](int column, const QString& choice, int top = 0, int bottom = 0) {
    OnDialog([=](QDialog& dialog) {
      if (column == 1) Screenshot(dialog, "column_strings");
      ClickButton(dialog, choice);
      dialog.findChild<QComboBox*>("LastIncBox")->setCurrentIndex(column == 3 ? 2 : 1);
      dialog.findChild<QCheckBox*>()->setChecked(column == 5);
      dialog.findChild<QSpinBox*>("RepeatApplyRowsEdit")->setValue(3);
      Enter(dialog, "FirstValue", column == 1 ? "hot air" : "1000");
      Enter(dialog, "IncorLast", "0.5");
      ClickButton(dialog, "OK");
    });
    TTableChgDlg(Table(), column, top, bottom).ShowModal();
  };
  alter(1, "Enter Strings");
  alter(3, "Enter Values");
  alter(5, "Enter Values");
  alter(5, "Clear Values", 9, 10);
  // Row 9 now has y but no z, so z is solved for; in row 10 z = 7 is given and y is solved for.
  // Both kinds of row must survive the replay.
  RegisterEdit(Table(), 9, 4, "1e-3");
  RegisterEdit(Table(), 10, 5, "7");
  RegisterEdit(Table(), 2, 1, "steam");
  AnswerWith("OK");
  Run(Command::SolveTable);
  EXPECT_EQ(host_.MacroLines.at(0), "NewTable 'Carnot's runs'  Runs=10 A$ B$ x y z ");
  EXPECT_EQ(host_.MacroLines.at(2), "AlterValues  'Carnot's runs'  x  Rows=1..10  First=1000 Mult=0.5");

  // A copy, because the tables are disposed of before the recorded lines build them anew.
  const TableRec recorded = Table();
  DisposeTables(TableKind::Parametric);
  ASSERT_EQ(RunMacroText(JoinLines(host_.MacroLines), folder_, {}), MacroResult::Completed)
      << JoinLines(host_.Log);
  for (int column = 1; column <= recorded.ColumnCount(); ++column)
    EXPECT_TRUE(Table().Column(column).Cells == recorded.Column(column).Cells) << column;
  // Row 2 of B$ was not typed but follows from B$ = A$, so finding "steam" shows that the solving
  // was replayed too.
  EXPECT_EQ(CellText(Table(), 2, 2), "steam");
}

TEST_F(ParametricDialogsTest, AFaultyMacroLineStopsTheMacroAndChangesNothing) {
  const TableRec before = MakeRuns("y=ln(x)", {{"x", {-1, 2}}, {"y"}});
  SetHost(&host_);
  // Batch mode holds for this test alone; ScopedValue restores the old value when the scope ends.
  const ScopedValue batch(g_mode.BatchMode, true);
  // The table has two runs and the variables x and y, so w, row 3 and rows 3..4 do not exist.
  // Other lines have a bad number of runs, a missing or surplus word, a name without quotes or the
  // wrong kind of table. The last line is well formed and fails in the solving, at ln(-1) in run
  // 1.
  for (const char* line :
       {"NewTable 'T' Runs=0 x", "NewTable 'T' Runs=2 x w", "NewTable 'T' Runs=1000000 x",
        "AlterValues 'T' x Clear", "AlterValues 'Table 1' w Clear", "AlterValues 'Table 1' x Rows=3..4 Clear",
        "AlterValues 'Table 1' x First=1", "AlterValues 'Table 1' x First=1 Inc=2 more",
        "Parametric['Table 1',3,1]=1", "Parametric['Table 1',1,1]=one", "Lookup['Table 1',1,1]=1",
        "SolveTable Table 1", "SolveTable 'Table 1'"}) {
    EXPECT_EQ(ExecuteMacroLine(line), MacroResult::Failed) << line;
    EXPECT_TRUE(CurrentTable(TableKind::Parametric)->Columns == before.Columns) << line;
  }
  // A text for a number is refused for what it is, not as a line that is not understood.
  host_.Log.clear();
  // Row 2, column 1 exists and the line is well formed, so the text 'b' is the one thing left to
  // refuse.
  EXPECT_EQ(ExecuteMacroLine("Parametric['Table 1',2,1]='b'"), MacroResult::Failed);
  EXPECT_THAT(
      host_.Log,
      Contains(HasSubstr("A non-numeric value was encountered in row 2, column 1 of the Table 1 table.")));
}

TEST_F(ParametricDialogsTest, StoreAndRetrieve) {
  MakeRuns("", {{"x", {1, 2}}});
  ChooseFile(folder_ / "Table 1.par");
  Run(Command::StoreParametricTable);
  // The file is chosen once for each command, as each opens its own dialog.
  ChooseFile(folder_ / "Table 1.par");
  Run(Command::RetrieveParametricTable);
  // "Table 1" is still there, so the retrieved table comes in beside it under a new name, with the
  // same values.
  EXPECT_EQ(Table(2).TableName, "Table 1(copy)");
  EXPECT_THAT(ColumnOf(Table(2), "x"), AreCells({1, 2}));
}

}  // namespace
}  // namespace zor
