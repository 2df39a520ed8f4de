/*
 * Checks printing by driving the real commands, macro lines and dialogs, writing to a PDF file and
 * comparing the text that pdftotext reads back page by page. Dialog handlers and file names are
 * queued before the command that needs them, because the command runs its dialogs to their end
 * before it returns; handlers are used in the order they were queued. The printer, the print
 * choices, the layout and the diagram are global state, which the fixture puts back to a known
 * start where the tests depend on it. A few tests need no output and look only at a dialog, a list
 * of tabs or a macro line.
 */
#include <fmt/format.h>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include <sys/resource.h>

#include <csignal>

#include "desktop/diagram/button_actions.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/macros/interpreter.h"
#include "desktop/macros/macro_window.h"
#include "desktop/plot/plot_form.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/shell/printing/print_commands.h"
#include "desktop/shell/printing/print_dialog.h"
#include "desktop/shell/printing/print_plan.h"
#include "desktop/shell/printing/printer_panel.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/print_progress.h"
#include "desktop/toolkit/print_select_dialog.h"
#include "engine/core/settings.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Each test gets portrait A4, one copy and the PDF printer. The page size matters beyond tidiness:
// the diagram cases count on 54 lines to a page.
class PrintingTest : public DesktopTest {
 protected:
  PrintingTest() {
    // These settings outlive a test, so choices remembered by one print would otherwise decide
    // what the next test prints.
    g_print_choices = {};
    g_layout.Landscape = false;
    ChoosePrinter(kPdfPrinterName);
    ThePrinter().setPageSize(QPageSize::A4);
    ThePrinter().setCopyCount(1);
  }

  // The text of each page.
  std::vector<std::string> Pages() const {
    // The -layout option keeps text in its place on the page, so a line such as "v90z = 90" can be
    // searched for as printed; "-" sends the text to standard output instead of a file.
    QProcess reader;
    reader.start("pdftotext", {"-layout", PathToQString(pdf_), "-"});
    EXPECT_TRUE(reader.waitForFinished());
    std::vector<std::string> pages = Split(reader.readAllStandardOutput().toStdString(), '\f');
    // A form feed ends every page, the last one too: two pages arrive as "one\ftwo\f" and split
    // into three pieces, of which the last is empty and is no page.
    pages.pop_back();
    return pages;
  }

  // Prints to pdf_ through the Print dialog, after clicking the given buttons in order. With no
  // clicks it prints whatever the dialog offers at first.
  void Print(const std::vector<QString>& clicks = {}) {
    OnDialog([clicks](QDialog& dialog) {
      for (const QString& button : clicks) ClickButton(dialog, button);
      Screenshot(dialog, "print");
      ClickButton(dialog, "Print");
      // A print that did not go through leaves the dialog open, and Run would then never return.
      if (dialog.isVisible()) dialog.reject();
    });
    ChooseFile(pdf_);
    Run(Command::Print);
  }

  // A diagram of two static texts, `height` pixels from the top of the one to the foot of the other.
  static void MakeDiagram(int height) {
    // The ASSERT at the end leaves only this helper, so a test that calls it goes on even when the
    // height came out wrong.
    Press(QKeySequence("Ctrl+D"));
    g_diagram.TextList.clear();
    for (const char* text : {"Pump top", "Pump foot"})
      g_diagram.TextList.push_back({.Text = text, .Bounds = {10, 10, 9999, 9999}});
    g_diagram.EmptyDiagram = false;
    // Both texts still lie on the same spot, so the content is exactly as tall as one text.
    const int text_height = MainDiagram()->MeasureContent().height();
    // Moves the second text down so that its foot lands at the wanted height. With 100 wanted and
    // a text 18 tall, it starts at 10 + 82 = 92 and ends at 110, which is 100 below the top at 10.
    g_diagram.TextList[1].Bounds = {10, 10 + height - text_height, 9999, 9999};
    Settle();
    ASSERT_EQ(MainDiagram()->MeasureContent().height(), height);
  }

  const Path pdf_ = folder_ / "out.pdf";
};

TEST_F(PrintingTest, LinesStayWholeAndPagesAreNeverEmpty) {
  QPrinter printer;
  printer.setOutputFileName(PathToQString(pdf_));
  std::vector<int> lines_per_page;
  // One job with no extra spacing and one with spacing 2, over the same file; their line counts
  // are compared at the end.
  for (const int spacing : {0, 2}) {
    g_settings.Options.PrintSpacing = spacing;
    RunPrintJob(printer, [&](PrintJob& job) {
      job.NewPrintPage();
      job.SkipLine();
      int lines = 0;
      // AdvancePrintLines gives the top of the line it reserves, so adding the line height gives
      // its foot, which must not pass the page's end. The loop stops when not even one more line
      // fits.
      for (; job.HasRoomFor(1); ++lines) EXPECT_LE(job.AdvancePrintLines(1) + job.LineHeight(), job.Height());
      lines_per_page.push_back(lines);
      // The page is full here. A blank line must not open a new page, or a page could come out
      // with nothing on it.
      job.SkipLine();
      EXPECT_EQ(job.PageNumber(), 1);
      // Three lines do not fit any more, so the job turns the page and the block starts at its
      // top, position 0.
      EXPECT_EQ(job.AdvancePrintLines(3), 0);
    });
    // Exactly two pages: neither the explicit NewPrintPage at the start nor the skipped line at
    // the foot added one.
    EXPECT_THAT(Pages(),
                ElementsAre(AllOf(HasSubstr("(Untitled)"), HasSubstr("Page 1")), HasSubstr("Page 2")));
  }
  // Spacing 2 takes twice the room per line. The integer division allows for an odd count: 53
  // single lines leave room for 26.
  EXPECT_EQ(lines_per_page[0] / 2, lines_per_page[1]);
}

TEST_F(PrintingTest, EveryEquationIsPrintedOnceAndThenTheSolution) {
  std::string text;
  // Ninety lines are more than the 54 that an A4 page holds, so the equations must run over a page
  // end.
  for (int line = 1; line <= 90; ++line) text += fmt::format("v{0}z={0}\n", line);
  SetEquationText(text);
  Run(Command::Solve);
  Print();
  const std::vector<std::string> pages = Pages();
  ASSERT_GE(pages.size(), 2U);
  const std::string all = Join(pages, "");
  size_t at = 0;
  for (const std::string& line : SplitLines(text)) {
    // Searching onward from the previous match proves the order, and the line break proves that
    // nothing follows on the line. The solution writes its values with spaces around the equals
    // sign, so it cannot match here.
    at = all.find(line + "\n", at);
    ASSERT_NE(at, all.npos) << line;
    // The last occurrence is also the first one found, so no line is repeated where a page turns.
    EXPECT_EQ(all.rfind(line + "\n"), at);
  }
  // The search starts at the last equation, so this also shows that the solution comes after all
  // of them.
  EXPECT_THAT(all.substr(at), AllOf(HasSubstr("SOLUTION"), HasSubstr("v90z = 90")));
}

TEST_F(PrintingTest, ATablesHeadingIsNeverLeftAtTheFootOfAPage) {
  // A table of 150 columns is too wide for one block, so its heading and its single row are
  // repeated for each group of columns.
  ASSERT_EQ(ExecuteMacroLine("NewLookup 'Wide' Rows=1 Cols=150"), MacroResult::Completed);
  Print();
  const std::vector<std::string> pages = Pages();
  ASSERT_GE(pages.size(), 2U);
  // The last text of a page must be the row. A heading stranded at the foot would end the page
  // with column names instead.
  for (const std::string& page : pages) EXPECT_THAT(std::string(Trim(page)), testing::EndsWith("Row 1"));
}

TEST_F(PrintingTest, TheChoicesAreFollowedAndRemembered) {
  SetEquationText("function f(x)\n local=2*x\n f=local\nend\nfirst=f(4)");
  Run(Command::Solve);
  OnDialog([](QDialog& dialog) {
    // "Select..." opens the chooser while this loop is still running, so the next handler answers
    // it before "Print" is clicked.
    for (const char* button : {"Equations", "Residuals", "Page breaks between windows", "Select...", "Print"})
      ClickButton(dialog, button);
  });
  OnDialog([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    // One click toggles the first entry, and the first page then shows the function's local value
    // without the main program's variable.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    Screenshot(dialog, "print_select");
    ClickButton(dialog, "OK");
  });
  ChooseFile(pdf_);
  Run(Command::Print);
  const auto expected =
      ElementsAre(AllOf(HasSubstr("local=8"), Not(HasSubstr("first"))), HasSubstr("first=f(4)"));
  EXPECT_THAT(Pages(), expected);

  // With the old file gone, the second check can only pass on a fresh print. No button but "Print"
  // is clicked this time, so the same pages must come from the remembered choices.
  std::filesystem::remove(pdf_);
  Print();
  EXPECT_THAT(Pages(), expected);
}

// The Lookup tables' choice has a help page of its own; the others take the Print command's.
TEST_F(PrintingTest, TheLookupTablesChoiceHasItsOwnHelp) {
  SetEquationText("y = 2*k");
  ASSERT_EQ(RunMacroText("NewTable 'First' Runs=1 k\nNewTable 'Second' Runs=1 k\n"
                         "NewLookup 'Steel' Rows=1 Cols=1\nNewLookup 'Brass' Rows=1 Cols=1",
                         folder_, {}),
            MacroResult::Completed);
  OnDialog([](QDialog& dialog) {
    // Each "Select..." click opens a chooser and returns only when it is closed, so the two
    // choosers come up one after the other; rejecting afterwards prints nothing.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "Select...") button->click();
    dialog.reject();
  });
  std::vector<std::pair<QString, int>> topics;
  for (int chooser = 0; chooser < 2; ++chooser) {
    // Runs for the parametric chooser first and the lookup chooser second. The topics are captured
    // by reference and are complete when Run returns.
    OnDialog([&topics](QDialog& dialog) {
      topics.emplace_back(dialog.windowTitle(), HelpTopicOf(dialog));
      dialog.reject();
    });
  }
  Run(Command::Print);
  EXPECT_THAT(topics, ElementsAre(std::pair<QString, int>{"Select Parametric Tables to print",
                                                          HelpTopicOfCommand(Command::Print)},
                                  std::pair<QString, int>{"Select Lookup Tables to print", 174}));
}

// The PDF printer reports no full disk: the document is written beside the old file and checked first.
TEST_F(PrintingTest, APdfReplacesTheOldFileOnlyWhenItIsWhole) {
  SetEquationText("x=1");
  Run(Command::Solve);
  WriteFile(pdf_, "old");
  const auto print_over_it = [this] {
    OnDialog([](QDialog& dialog) {
      ClickButton(dialog, "Print");
      // A failed print leaves the dialog open for another try.
      if (dialog.isVisible()) dialog.reject();
    });
    ChooseFile(pdf_);
    AnswerWith("Yes");
    Run(Command::Print);
  };
  {
    // A write beyond the file size limit raises SIGXFSZ, which ends the process by default.
    // Ignored, it lets the write fail with an error, as on a full disk.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit drops, to 1000 bytes. The hard limit stays, since an ordinary process
    // could not raise it again.
    const rlimit small{1000, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    print_over_it();
    // The limit holds for the whole process, so it must be lifted before the second print and
    // before any later test writes a file.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
  }
  EXPECT_EQ(ReadFile(pdf_), "old");
  EXPECT_THAT(boxes_, testing::Contains(HasSubstr("Disk full")));
  // The same steps without the limit now replace the old file.
  print_over_it();
  EXPECT_THAT(Pages(), ElementsAre(HasSubstr("x=1")));
}

TEST_F(PrintingTest, AClickOnABoxTogglesItOnceAndCancelChangesNothing) {
  std::vector<bool> ticks = {true, false, false};
  TPrintSelectDlg dialog("Select", {"a", "b", "c"}, ticks);
  dialog.show();
  auto* list = dialog.findChild<QListWidget*>();
  // The offset is counted from the left edge of the entry: 10 falls on the check box, 60 on the
  // text.
  const auto click = [list](int row, int x) {
    const QRect entry = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, {entry.left() + x, entry.center().y()});
  };
  // Two boxes in a row that both become ticked, then a text.
  click(1, 10);
  // From {true, false, false} the clicks tick rows 1 and 2 and untick row 0. A box toggled twice
  // by one click would end as it began.
  click(2, 10);
  click(0, 60);
  ClickButton(dialog, "OK");
  EXPECT_THAT(ticks, ElementsAre(false, true, true));
  // "None" clears the boxes only inside the dialog. Had "Cancel" passed that on, the state would
  // be Unchecked instead of partial.
  ClickButton(dialog, "None");
  ClickButton(dialog, "Cancel");
  EXPECT_EQ(StateOfTicks(ticks), Qt::PartiallyChecked);
}

TEST_F(PrintingTest, PreviewAndTheCompileBeforePrintingDisturbNoValue) {
  g_settings.Options.HideSolutionAfterChange = false;
  SetEquationText("{A comment}\nx+y=3; x-y=1");
  Run(Command::Solve);
  HideChild(ChildWindowTag::Solution);
  // Marks the equations as not compiled, so printing has to compile them again while the solution
  // x=2, y=1 must survive.
  g_problem.EquationsCompiled = false;
  OnDialog([](QDialog& dialog) {
    // "Preview" opens its own dialog, closed by the second handler, and only then is "Cancel"
    // clicked. Nothing is sent to the printer.
    for (const char* button : {"Solution", "Preview", "Cancel"}) ClickButton(dialog, button);
  });
  OnDialog([](QDialog& preview) {
    Screenshot(preview, "print_preview");
    preview.reject();
  });
  Run(Command::Print);
  EXPECT_TRUE(g_problem.EquationsCompiled);
  EXPECT_TRUE(g_problem.SolutionValid);
  EXPECT_NEAR(MainModule().Variables[FindVariable(MainModule(), "x")].Value, 2, 1e-9);
}

TEST_F(PrintingTest, PrintSetupIsRecordedAndReplayed) {
  // With a macro window open, the setup is recorded there as a line of text.
  CreateMacroWindow(folder_ / "job.emf");
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QComboBox*>("Orientation")->setCurrentText("Landscape");
    Screenshot(dialog, "print_setup");
    ClickButton(dialog, "OK");
  });
  Run(Command::PrintSetup);
  const QString line = FindChild<TMacroWindow>()->MacroMemo()->toPlainText().trimmed();
  EXPECT_EQ(line, "PRINTSETUP  PRINTER='PDF file'  ORIENTATION=LANDSCAPE  COPIES=1");

  // Undoes the choice first, so that landscape can come only from replaying the line.
  g_layout.Landscape = false;
  EXPECT_EQ(ExecuteMacroLine(ToEngineText(line)), MacroResult::Completed);
  EXPECT_EQ(ThePrinter().pageLayout().orientation(), QPageLayout::Landscape);

  SetEquationText("x=1");
  // In turn: an unknown printer, no copies, no file for the PDF printer, no window named, a
  // solution that was never solved, and an unknown window.
  for (const char* bad : {"PRINTSETUP PRINTER='No such'", "PRINTSETUP COPIES=0", "PRINT Equations",
                          "PRINT FILE=out", "PRINT Solution FILE=out", "PRINT Everything FILE=out"}) {
    EXPECT_EQ(ExecuteMacroLine(bad), MacroResult::Failed) << bad;
  }
  EXPECT_FALSE(FileExists(pdf_));
}

// The head of the line stays, so a name that long still shows which printer it was.
TEST_F(PrintingTest, APrintSetupLineIsCutTo255Characters) {
  const std::string tail = "'  ORIENTATION=LANDSCAPE  COPIES=2";
  // The fixed parts take 21 and 34 characters, so a name of 200 makes the line exactly 255 long.
  const std::string fits(255 - std::string_view("PRINTSETUP  PRINTER='").size() - tail.size(), 'P');
  EXPECT_EQ(PrintSetupMacroLine(fits, true, 2), "PRINTSETUP  PRINTER='" + fits + tail);
  const std::string line = PrintSetupMacroLine(fits + "Q", true, 2);
  EXPECT_EQ(line.size(), 255);
  // One character more makes 256, and the cut takes the last one: the line ends in "COPIES="
  // without its number.
  EXPECT_EQ(line, "PRINTSETUP  PRINTER='" + fits + "Q" + tail.substr(0, tail.size() - 1));
  EXPECT_EQ(PrintSetupMacroLine(std::string(400, 'P'), false, 1).size(), 255);
}

TEST_F(PrintingTest, AMacroPrintsTheTabsOfTablesThatItNames) {
  // The integral of k*t from 0 to 2 is 2*k, so run 1 with k=111 gives y=222 and run 2 with k=222
  // gives y=444.
  SetEquationText("y=integral(k*t,t,0,2); A[3]=k+0.5\n$IntegralTable t:1, y");
  ASSERT_EQ(RunMacroText(
                "NewTable 'First' Runs=2 k y\nAlterValues 'First' k First=111 Last=222\nSolveTable 'First'\n"
                "NewTable 'Second' Runs=1 k\nNewLookup 'Steel' Rows=1 Cols=1\nLookup['Steel',1,1]=7850\n"
                "PRINT Parametric='First' Integral='Run 1' Arrays Lookup PAGEBREAKS FILE='" +
                    pdf_.string() + "'",
                folder_, {}),
            MacroResult::Completed);
  // PAGEBREAKS gives each table its own page. The integral page must hold run 1 only, while the
  // array shows 222 + 0.5, left by the last run.
  EXPECT_THAT(Pages(),
              ElementsAre(AllOf(HasSubstr("Parametric Table: First"), HasSubstr("444")),
                          AllOf(HasSubstr("Integral Table"), HasSubstr("222"), Not(HasSubstr("444"))),
                          AllOf(HasSubstr("Arrays Table"), HasSubstr("222.5")),
                          AllOf(HasSubstr("Lookup Table: Steel"), HasSubstr("7850"))));
}

TEST_F(PrintingTest, ADiagramIsPrintedFromTheCurrentLineAndATallOneEndsItsPage) {
  SetEquationText("Flow = 1");
  // A4 holds 54 lines of 18 pixels. A diagram of K whole lines ends its page when K + 3 exceeds 54 - 8,
  // though the next equation would fit below it.
  const struct {
    std::string_view Windows;
    int Height;
    // For each page, the texts expected on it from top to bottom.
    std::vector<std::vector<std::string>> Pages;
  } kCases[] = {
      {"Equations Diagram Equations", 100, {{"Flow", "Pump top", "Pump foot", "Flow"}}},
      {"Diagram Equations", 792, {{"Pump top", "Pump foot"}, {"Flow"}}},  // 44 lines
      {"Diagram Equations", 790, {{"Pump top", "Pump foot", "Flow"}}},    // 43
  };
  for (const auto& c : kCases) {
    MakeDiagram(c.Height);
    ASSERT_EQ(ExecuteMacroLine(fmt::format("PRINT {} FILE='{}'", c.Windows, pdf_.string())),
              MacroResult::Completed);
    const std::vector<std::string> pages = Pages();
    ASSERT_EQ(pages.size(), c.Pages.size()) << c.Height;
    for (size_t page = 0; page < pages.size(); ++page) {
      size_t at = 0;
      for (const std::string& text : c.Pages[page]) {
        // Continues from the last match, so the second "Flow" of the first case has to stand below
        // the diagram.
        at = pages[page].find(text, at);
        EXPECT_NE(at, std::string::npos) << c.Height << ": " << text << " on page " << page + 1;
      }
    }
  }
}

TEST_F(PrintingTest, TheMainDiagramComesFirstAndEachChildWindowOnce) {
  SetEquationText("x = 1");
  MakeDiagram(100);
  // Two areas open child window 1, and it is listed once, under the name of the first. "Valve"
  // lies inside window 1, so windows reached through another child are listed too.
  g_diagram.HotAreaList = {{.Name = "Pump", .ChildWindowNo = 1},
                           {.Name = "Valve", .WindowNo = 1, .ChildWindowNo = 2},
                           {.Name = "Pump again", .ChildWindowNo = 1}};
  Settle();
  EXPECT_THAT(PrintableTabs(MainDiagram()), ElementsAre("Main Diagram Window", "Pump", "Valve"));
  ASSERT_EQ(ExecuteMacroLine(fmt::format("PRINT Diagram='Main Diagram Window' FILE='{}'", pdf_.string())),
            MacroResult::Completed);
  const std::vector<std::string> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_THAT(pages[0], AllOf(HasSubstr("Pump top"), HasSubstr("Pump foot")));
}

TEST_F(PrintingTest, APlotWithNoTitleIsListedByItsNumber) {
  for (const char* title : {"Flow", ""})
    g_plots.PlotList.push_back(
        {.Title = title, .Curves = {{.X = {.Values = {0, 1}}, .Y = {.Values = {0, 1}}}}});
  // The plots were put straight into the list, so the window has to be refreshed before its tabs
  // are read.
  RefreshPlotWindow();
  EXPECT_THAT(PrintableTabs(FindChild(ChildWindowTag::Plot)), ElementsAre("Flow", "Plot 2"));
}

// The print button's blank line and the diagram's own stand above a diagram that fills the page.
TEST_F(PrintingTest, APrintButtonPrintsADiagramAsTallAsThePageOnOnePage) {
  SetEquationText("x = 1");
  // At 18 pixels a line, the 54 lines of a page make 972 pixels, so a diagram 1500 tall does not
  // fit at full size.
  MakeDiagram(1500);
  g_diagram.ButtonList.push_back(
      {.Action = ButtonAction::Print, .Bounds = {250, 20, 330, 45}, .Caption = "Print"});
  MainDiagram()->Controls().Sync();
  // Only a file name is queued and no dialog handler: the button prints directly.
  ChooseFile(pdf_);
  PerformButtonAction(*MainDiagram(), g_diagram.ButtonList[0].Id);
  const std::vector<std::string> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_THAT(pages[0], AllOf(HasSubstr("Pump top"), HasSubstr("Pump foot")));
}

TEST_F(PrintingTest, AnyKeyAbortsAndAClickBesideTheButtonDoesNot) {
  TPrintProgressDlg progress;
  progress.show();
  Screenshot(progress, "print_progress");
  // The corner of the dialog lies outside its button.
  QTest::mouseClick(&progress, Qt::LeftButton, {}, {2, 2});
  EXPECT_FALSE(progress.Aborted());
  QTest::keyClick(&progress, 'q');
  EXPECT_TRUE(progress.Aborted());
}

}  // namespace
}  // namespace zor
