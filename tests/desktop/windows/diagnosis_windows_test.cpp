/*
 * Solves small models by command and then reads, clicks and prints the Residuals and Debug
 * listings that explain the result. Answers to message boxes and scripts for modal dialogs are
 * queued before the step that opens them. A text in a listing is turned into a point, and a click
 * there leads to a selection in the equations, a popup or a dialog. What comes of it is checked in
 * the listing again and in the shared g_source and g_problem, which the windows and the engine
 * both use.
 */
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <regex>

#include "desktop/shell/main_window.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/line_printer.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/results/debug_form.h"
#include "desktop/windows/results/residual_form.h"
#include "desktop/windows/varinfo/equation_units.h"
#include "engine/analysis/diagnosis/residuals.h"
#include "engine/core/run_state.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/platform/text.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/folders.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::HasSubstr;
using Tag = ChildWindowTag;

class DiagnosisWindowsTest : public DesktopTest {
 protected:
  // The cast is unchecked: the window must exist and be a listing, so tests first make sure that
  // the command has opened it.
  static ListingView& ViewOf(Tag tag) { return static_cast<TListingForm*>(FindChild(tag))->View(); }
  static std::string TextIn(Tag tag) { return ViewOf(tag).toPlainText().toStdString(); }

  // A point on the last occurrence of the text.
  static QPoint PointOn(Tag tag, const QString& text) {
    QTextCursor cursor(ViewOf(tag).document());
    // The explanations above the rows may contain the same text, so the search runs from the end.
    const qsizetype position = ViewOf(tag).toPlainText().lastIndexOf(text);
    // ASSERT cannot be used in a function that returns a value. A missing text gives -1, so the
    // point falls at the start of the document and the test is already marked as failed.
    EXPECT_GE(position, 0) << text.toStdString() << " is not in " << TextIn(tag);
    // One character further on, the cursor stands inside the text and not on its left edge, where
    // a neighbour could take the click.
    cursor.setPosition(static_cast<int>(position) + 1);
    return ViewOf(tag).cursorRect(cursor).center();
  }

  static void Click(Tag tag, const QString& text) {
    ShowChild(tag);
    QTest::mouseClick(ViewOf(tag).viewport(), Qt::LeftButton, {}, PointOn(tag, text));
    Settle();
  }

  static void RightClick(Tag tag, const QString& text) {
    QWidget* viewport = ViewOf(tag).viewport();
    // A simulated press of the right button brings no context menu event by itself, so the event
    // is sent directly, with the point in both viewport and screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, PointOn(tag, text),
                            viewport->mapToGlobal(PointOn(tag, text)));
    QApplication::sendEvent(viewport, &event);
  }
};

TEST_F(DiagnosisWindowsTest, TheSummaryAndTheResidualsCountAlike) {
  // The models differ in how their equations hang together: one equation that feeds a pair, a pair
  // alone, and one equation that feeds two pairs in a row.
  for (const char* model : {"x=1\ny+z=3*x\ny-z=1", "a+b=3\na-b=1", "x=1\ny+z=3*x\ny-z=1\np+q=z\np-q=1"}) {
    SetEquationText(model);
    summaries_.clear();
    Run(Command::Solve);
    ASSERT_EQ(summaries_.size(), 1U) << model;
    Run(Command::ResidualsWindow);
    // The listing writes "1 blocks", as it always has; the numbers are what must agree.
    const std::regex counts(R"((\d+) equations? in (\d+) block)");
    std::smatch summary, listing;
    // The match results point into the searched string, so the text needs a variable that outlives
    // them.
    const std::string listed = TextIn(Tag::Residuals);
    ASSERT_TRUE(std::regex_search(summaries_.front(), summary, counts)) << summaries_.front();
    ASSERT_TRUE(std::regex_search(listed, listing, counts)) << listed;
    EXPECT_EQ(summary[1], listing[1]) << model;
    EXPECT_EQ(summary[2], listing[2]) << model;
    EXPECT_THAT(summaries_.front(), testing::ContainsRegex("Elapsed time:\n[0-9]*\\.[0-9] sec"));
  }
}

TEST_F(DiagnosisWindowsTest, AClickOnAMistypedVariableSelectsIt) {
  Type("x+y=3\nx-y=1\nz=x+yy");
  AnswerWith("Yes");
  Run(Command::Solve);
  ASSERT_EQ(ActiveChild()->Tag(), Tag::Debug);
  Screenshot(MainWindow(), "debug_missing");
  EXPECT_THAT(TextIn(Tag::Debug), testing::EndsWith("locate it.\n Variable \n yy\n z"));

  Click(Tag::Debug, "yy");
  EXPECT_EQ(ActiveChild()->Tag(), Tag::Equations);
  // Line ends take two characters in the stored text: two lines of 5 + 2 make 14, "z=x+" takes it
  // to 18, and "yy" ends before 20.
  EXPECT_EQ(g_source.Selection, (TextRange{18, 20}));
  // This is plain explanation with nothing to follow, so the click leaves the Debug window active.
  Click(Tag::Debug, "may also");
  EXPECT_EQ(ActiveChild()->Tag(), Tag::Debug);
  Click(Tag::Debug, "Residuals");
  EXPECT_THAT(TextIn(Tag::Residuals), HasSubstr("z=x+yy"));

  ShowChild(Tag::Equations);
  // Any diagnosis is out of date once the equations change, so a single letter removes the window
  // instead of hiding it.
  Type("y");
  EXPECT_EQ(FindChild(Tag::Debug), nullptr);
}

TEST_F(DiagnosisWindowsTest, TheDebugWindowOpensNearTheTopLeftAndThenWhereItWasClosed) {
  Type("x+y=3");
  AnswerWith("Yes");
  Run(Command::Solve);
  ASSERT_EQ(ActiveChild()->Tag(), Tag::Debug);
  QMdiSubWindow& frame = *FindChild(Tag::Debug)->Frame();
  EXPECT_EQ(frame.geometry(), QRect(30, 60, 670, 450));

  // All four numbers differ from the default geometry, so restoring only the place or only the
  // size would show.
  const QRect moved(100, 20, 500, 300);
  frame.setGeometry(moved);
  frame.close();
  Settle();
  AnswerWith("Yes");
  Run(Command::Solve);
  // Looked up afresh and not through frame, because the second solve may have made a new window.
  ASSERT_NE(FindChild(Tag::Debug), nullptr);
  EXPECT_EQ(FindChild(Tag::Debug)->Frame()->geometry(), moved);
}

TEST_F(DiagnosisWindowsTest, EnterOnARedundantEquationSelectsItsLine) {
  // The first two equations give x=2 and y=1, which already satisfy x*y=2, so the third adds
  // nothing.
  Type("x+y=3\nx-y=1\nx*y=2 {again}");
  AnswerWith("Yes");
  Run(Command::Solve);
  Screenshot(*FindChild(Tag::Debug), "debug_redundant");
  // Finding the text puts the cursor on its line, and Enter acts on the line of the cursor. The
  // selection then takes in the trailing comment too.
  ViewOf(Tag::Debug).find("x*y");
  Press(Qt::Key_Return);
  EXPECT_EQ(TextOf(g_source.Selection), "x*y=2 {again}");
}

TEST_F(DiagnosisWindowsTest, ABlockThatDoesNotConvergeShowsItsResiduals) {
  // With a=1 the squares would have to add up to -1, so the block of x and y has no real solution,
  // and z depends on x.
  Type("a=1 [m]\nx^2+y^2=-a\nx=y\nz=integral(x*t,t,0,1)");
  AnswerWith("Yes");
  Run(Command::Solve);
  ASSERT_EQ(ActiveChild()->Tag(), Tag::Residuals);
  // Moving the mouse over a row is enough to put its equation into the label; no click is needed.
  QTest::mouseMove(ViewOf(Tag::Residuals).viewport(), PointOn(Tag::Residuals, "a=1"));
  EXPECT_EQ(FindChild(Tag::Residuals)->findChild<QLabel*>()->text(), " a=1 [m]   ");
  Screenshot(MainWindow(), "residuals");
  EXPECT_THAT(TextIn(Tag::Residuals), HasSubstr("A bold block number"));

  OnDialog([](QDialog& dialog) {
    Settle();
    // Enter starts the search, which ignores case: the copied text is "x=y". The match stays
    // selected after the dialog closes, and Copy takes it from there.
    Type("X=Y\n");
    dialog.reject();
  });
  Run(Command::Find);
  Run(Command::Copy);
  ASSERT_EQ(QApplication::clipboard()->text(), "x=y");
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());

  QTest::mouseDClick(ViewOf(Tag::Residuals).viewport(), Qt::LeftButton, {}, PointOn(Tag::Residuals, "x^2"));
  EXPECT_EQ(ActiveChild()->Tag(), Tag::Equations);
  EXPECT_EQ(TextOf(g_source.Selection), "x^2+y^2=-a");

  // The double click left the equation selected, so typing replaces it. With x=y the block now
  // solves to 2 and 2, and the note on bold numbers has no reason to appear.
  Type("x+y=4");
  Run(Command::Solve);
  Run(Command::ResidualsWindow);
  EXPECT_THAT(TextIn(Tag::Residuals), testing::Not(HasSubstr("A bold block number")));
}

TEST_F(DiagnosisWindowsTest, TheBlockColumnHoldsTheNumberAloneAfterAFallback) {
  Type(
      "T_h_in=150; T_h_out=90; T_c_in=20; T_c_out=T_c_in+dT; dT1=T_h_in-T_c_out; dT2=T_h_out-T_c_in\n"
      "LMTD=(dT1-dT2)/ln(dT1/dT2); Q=U*A*LMTD; U=0.5; A=20; Q=m_c*4.18*dT; m_c=2");
  Run(Command::Solve);
  Run(Command::ResidualsWindow);
  // The way a block was solved must not show in its row, which starts with the number and a tab.
  EXPECT_THAT(TextIn(Tag::Residuals), testing::Not(HasSubstr("trust region")));
  EXPECT_THAT(TextIn(Tag::Residuals), HasSubstr("\n 1\t"));
  // Seven stops whatever the texts: 480/72 average characters, five of 384/72, and 480/72 again.
  const FontSet fonts = CreateDisplayFonts();
  // The 52 letters give the average character width in which the stops are measured.
  const qreal average = fonts.Width(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") / 52;
  std::vector<qreal> stops;
  for (const QTextOption::Tab& tab :
       ViewOf(Tag::Residuals).document()->firstBlock().blockFormat().tabPositions())
    stops.push_back(std::round(tab.position / average * 72));
  // Multiplying by 72 after dividing by the average width takes the font out of the numbers. They
  // are running sums: 480, then five steps of 384 up to 2400, then 480 more to 2880.
  EXPECT_THAT(stops, testing::ElementsAre(480, 864, 1248, 1632, 2016, 2400, 2880));
  Screenshot(MainWindow(), "residuals_fallback");
}

TEST_F(DiagnosisWindowsTest, ResidualsCheckAndMendTheUnitsOfOneEquation) {
  Type("a=1 [m]\nb=2\nc=a+b\nd=7");
  // The variables exist only after the equations have been checked, so b gets its units after
  // this. Seconds added to metres in c=a+b then bring the question mark.
  ASSERT_TRUE(Check(std::string(g_source.Text)));
  VariableOf("b").Units = "s";
  Run(Command::Solve);
  Run(Command::ResidualsWindow);
  const auto units_column = [] {
    // The units mark of c=a+b is the fourth field between tabs on the sixth line of the listing.
    return Split(ViewOf(Tag::Residuals).Shown().Lines.at(5).Text(), '\t').at(3);
  };
  ASSERT_EQ(units_column(), " ? ");

  RightClick(Tag::Residuals, "c=a+b");
  ClickPopupItem("Disable Unit Checking");
  EXPECT_THAT(TextIn(Tag::Residuals), HasSubstr("\t X \t"));
  // Switched back on, it shows what was found before, with no check of its own.
  VariableOf("b").Units = "m";
  RightClick(Tag::Residuals, "c=a+b");
  ClickPopupItem("Enable Unit Checking");
  EXPECT_EQ(units_column(), " ? ");
  // Back in conflict, so that the coming check has something to ask about.
  VariableOf("b").Units = "s";

  AnswerWith("Yes");
  OnDialog([](QDialog& dialog) {
    Settle();
    // The rows are the variables of this equation alone: a, b and c, but not d.
    EXPECT_EQ(dialog.findChild<QTableView*>()->model()->rowCount(), 3);
    Type("m\n\nm");
    ClickButton(dialog, "OK");
  });
  RightClick(Tag::Residuals, "c=a+b");
  ClickPopupItem("Check Units");
  EXPECT_THAT(boxes_.back(), HasSubstr("Show Variable Information?"));
  EXPECT_EQ(units_column(), " OK ");
  EXPECT_TRUE(FindChild(Tag::Solution)->IsShown());
}

TEST_F(DiagnosisWindowsTest, TheRoutineUnitsDialogShowsFourNamesAtMostAndPicksUnitsBesideItself) {
  ASSERT_TRUE(Check("function f(a)\nf=a\nend\ny=f(1)"));
  // Four names all fit, yet the scroll bar is already on; six names still show four rows.
  const struct {
    int Names;
    int InSight;
    Qt::ScrollBarPolicy ScrollBar;
  } kCases[] = {{2, 2, Qt::ScrollBarAlwaysOff}, {4, 4, Qt::ScrollBarAlwaysOn}, {6, 4, Qt::ScrollBarAlwaysOn}};
  for (const auto& [names, in_sight, scroll_bar] : kCases) {
    TFuncProcUnits dialog("f=a", g_problem.Routines[1], std::vector<StatementVariable>(names, {"A", "m", 1}));
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    const QTableWidget& grid = *dialog.findChild<QTableWidget*>();
    EXPECT_EQ(grid.verticalScrollBarPolicy(), scroll_bar) << names;
    // The dialog is not shown here, so the header counts with its size hint. Whole division drops
    // any part of a row left over.
    EXPECT_EQ((grid.height() - grid.horizontalHeader()->sizeHint().height() - 2 * grid.frameWidth()) /
                  grid.rowHeight(0),
              in_sight)
        << names;
  }

  OnDialog([this](QDialog& dialog) {
    dialog.move(20, 100);
    QTableWidget& grid = *dialog.findChild<QTableWidget*>();
    const auto right_click = [&](int column) {
      const QPoint point = grid.visualItemRect(grid.item(1, column)).center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, point, grid.viewport()->mapToGlobal(point));
      QApplication::sendEvent(grid.viewport(), &event);
    };
    right_click(0);  // no list of units: an unexpected dialog would fail
    const QRect units_dialog = dialog.frameGeometry();
    // Queued inside the outer script, just before the right click that opens the list of units.
    OnDialog([units_dialog](QDialog& picker) {
      // QRect::right() is the last column within the frame, so one more is the first column beside
      // it.
      EXPECT_EQ(picker.frameGeometry().topLeft(), QPoint(units_dialog.right() + 1, units_dialog.top() - 36));
      picker.reject();
    });
    right_click(1);
    dialog.reject();
  });
  // Two variables are passed because the clicks above go to the second row of the grid.
  TFuncProcUnits("f=a", g_problem.Routines[1], {{"A", "m", 1}, {"F", "", 0}}).ShowModal();
}

// Each kind of block holds one conflict: f adds a in m to b in s, s adds p in m to r in kg, and
// the main equations add x in m to the constant g#. They are settled in three ways: through a
// local variable, through the subprogram's variables, and by switching the check off.
TEST_F(DiagnosisWindowsTest, CheckUnitsLeadsFromTheSolutionToTheUnitsOfEachBlock) {
  Type(
      "function f(a)\nb=2 [s]\nf=a+b\nend\nsubprogram s(p:q)\nr=1 [kg]\nq=p+r\nend\nx=1 [m]\ny=f(x)\ncall "
      "s(x:z)\nw=x+g#");
  ASSERT_TRUE(Check(std::string(g_source.Text)));
  ModuleRec& subprogram = *FindModule("s");
  subprogram.Variables[1].Units = "m";
  LocalVariableRec& a = *FindLocalVariable(g_problem.Routines[1], "a");
  a.Units = "m";
  a.InfoSet = true;
  Run(Command::Solve);
  Screenshot(MainWindow(), "solution_warns");
  ClickButton(*FindChild(Tag::Solution), "Check Units");
  Settle();
  ASSERT_EQ(ActiveChild()->windowTitle(), "Check Units");
  EXPECT_TRUE(g_problem.SolutionValid);
  Screenshot(*FindChild(Tag::Debug), "debug_units");
  // The help file has to be known before the popup's Help item can open its page.
  SetHelpFile(BuiltProgramFolder());
  Click(Tag::Debug, "f=a+b");
  ClickPopupItem("Help");
  ASSERT_NE(HelpWindowIfOpen(), nullptr);
  EXPECT_EQ(HelpWindowIfOpen()->PageShown(), "units.md");
  HelpWindowIfOpen()->close();

  OnDialog([](QDialog& dialog) {
    Settle();
    EXPECT_EQ(dialog.windowTitle(), "f=a+b");
    // The letter goes to the first row, a, whose seconds then agree with those of b.
    Type("s");
    Screenshot(dialog, "routine_units");
    ClickButton(dialog, "OK");
  });
  Click(Tag::Debug, "f=a+b");
  ClickPopupItem("Set Variable Units");
  EXPECT_EQ(FindLocalVariable(g_problem.Routines[1], "a")->Units, "s");

  OnDialog([](QDialog& dialog) {
    Settle();
    Type("kg\nkg");
    ClickButton(dialog, "OK");
  });
  Click(Tag::Debug, "q=p+r");
  ClickPopupItem("Set Variable Units");
  EXPECT_EQ(subprogram.Variables[1].Units, "kg");
  // New units inside the subprogram do not spread to the x that the call passes in.
  EXPECT_EQ(VariableOf("x").Units, "m");

  Click(Tag::Debug, "w=x+g#");
  ClickPopupItem("Disable Unit Checking");
  // One equation leaves the listing because its units now agree, the other because it is no longer
  // checked.
  for (const char* mended : {"q=p+r", "w=x+g#"})
    EXPECT_THAT(TextIn(Tag::Debug), testing::Not(HasSubstr(mended)));
  FindChild(Tag::Debug)->Frame()->close();
  EXPECT_TRUE(g_problem.EquationsCompiled) << "this page keeps the solution";
}

// What the page marked in the solution goes with it.
TEST_F(DiagnosisWindowsTest, ClosingTheConstrainedVariablesLetsTheSolutionGo) {
  Type("x+y=10\nx-y=2");
  ASSERT_TRUE(Check(std::string(g_source.Text)));
  // The equations give x=6 and y=4, so a limit of 3 keeps y from its solution.
  VariableOf("y").UpperLimit = 3;
  AnswerWith("Yes");
  Run(Command::Solve);
  ASSERT_EQ(ActiveChild()->windowTitle(), "Constrained Variable Information");
  ASSERT_TRUE(g_problem.EquationsCompiled);
  FindChild(Tag::Debug)->Frame()->close();
  // The Check Units page differs here: closing that one leaves EquationsCompiled set.
  EXPECT_FALSE(g_problem.EquationsCompiled);
}

TEST_F(DiagnosisWindowsTest, AConstrainedVariableOpensItsLimit) {
  Type("x+y=10\nx-y=2");
  ASSERT_TRUE(Check(std::string(g_source.Text)));
  VariableOf("y").UpperLimit = 3;
  AnswerWith("Yes");
  Run(Command::Solve);
  ASSERT_EQ(ActiveChild()->windowTitle(), "Constrained Variable Information") << boxes_.back();
  Screenshot(*FindChild(Tag::Debug), "debug_constrained");

  Click(Tag::Debug, "x-y=2");
  ClickPopupItem("Jump to Residuals Window");
  EXPECT_TRUE(ViewOf(Tag::Residuals).textCursor().selectedText().endsWith("x-y=2"));

  OnDialog([](QDialog& dialog) {
    Settle();
    Type("5");
    ClickButton(dialog, "OK");
  });
  // The tab after the name picks the variable's own row and not a y within an equation. The dialog
  // then raises the limit from 3 to 5, which leaves room for y=4.
  Click(Tag::Debug, "y\t");
  Run(Command::Solve);
  EXPECT_NEAR(ValueOf("y"), 4, 1e-9);
}

TEST_F(DiagnosisWindowsTest, TheTracebackLeadsToEachCall) {
  // outer(1) calls inner(0), which divides by zero two calls deep.
  Type("function inner(a)\ninner=1/a\nend\nfunction outer(b)\nouter=inner(b-1)\nend\ny=outer(1)");
  AnswerWith("Traceback");
  Run(Command::Solve);
  ASSERT_TRUE(HasWindow(Tag::Debug));
  EXPECT_EQ(ActiveChild()->windowTitle(), "Traceback Information");
  Screenshot(*FindChild(Tag::Debug), "debug_traceback");
  Click(Tag::Debug, "outer=inner");
  EXPECT_EQ(TextOf(g_source.Selection), "outer=inner(b-1)");
}

TEST_F(DiagnosisWindowsTest, APrintedLineThatIsTooLongGoesOnBelow) {
  struct Page : LinePrinter {
    // Image is declared before Pen because Pen starts painting on it when constructed and must be
    // destroyed first.
    QImage Image{640, 200, QImage::Format_RGB32};
    QPainter Pen{&Image};
    qreal Top = 0;
    size_t Lines = 0;

    QPainter& Painter() override { return Pen; }
    // Narrower than the image by 20 pixels, which leaves a strip where text that runs too far can
    // be seen.
    qreal Width() const override { return 620; }
    bool Aborted() const override { return false; }
    qreal AdvancePrintLine(qreal height) override {
      ++Lines;
      // Returns the top of the current line and moves Top down for the next: with a height of 12
      // the calls give 0, 12, 24.
      return std::exchange(Top, Top + height);
    }
  } page;
  // A new QImage holds undefined pixels, so it is painted white before the strip can be judged.
  page.Pen.fillRect(page.Image.rect(), Qt::white);
  ASSERT_TRUE(Solve("a_long_name=1; x=a_long_name*a_long_name*a_long_name*a_long_name*a_long_name"));
  const Listing listing = ListResiduals(ListingTarget::Printer);
  PrintListing(page, listing);
  // More lines advanced than listed means that at least one was continued below.
  EXPECT_GT(page.Lines, listing.Lines.size());
  // Column 625 lies beyond the width of 620, so text drawn across it would leave a pixel that is
  // not white.
  for (int y = 0; y < page.Image.height(); ++y) ASSERT_EQ(page.Image.pixelColor(625, y), Qt::white);
}

}  // namespace
}  // namespace zor
