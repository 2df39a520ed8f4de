/*
 * Drives the formatted-equation window, the report window and the LaTeX export through commands,
 * macro lines and simulated mouse and key input, then checks the windows, the clipboard and the
 * written files. The tests work on program-wide state such as g_report, g_document and g_diagram,
 * so they set or clear the part they need before they look at it. A modal dialog is answered by a
 * handler given to OnDialog before the step that opens the dialog. Files go into folder_, and a
 * round trip empties g_report between saving and reading so that the checks see only what the file
 * held.
 */
#include <fmt/format.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <cstdlib>

#include "desktop/diagram/diagram_form.h"
#include "desktop/macros/interpreter.h"
#include "desktop/reports/formatted_form.h"
#include "desktop/reports/latex_dialog.h"
#include "desktop/reports/report_form.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/windows/equations/equation_editor.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/diagram/diagram.h"
#include "engine/diagram/text_item.h"
#include "engine/documents/document.h"
#include "engine/documents/report.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/process.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The order of the statements matters to the first test. The heading comment has to be the first
// item on the page and the q equation the second, while the body of f, though written first, is
// expected as the last item. The text "(T_1 - T_2)/L" must also stay exactly as it is, because the
// test replaces it to change that one equation.
constexpr std::string_view kModel =
    "FUNCTION f(u)\n  \"the cube of u\"\n  f := u^3\nEND\n"
    "\"Heat conduction through a wall\"\n"
    "q = k*A*(T_1 - T_2)/L\n"
    "k = 0.8 [W/m-K]; A = 10 [m^2]; T_1 = 300 [K]; T_2 = 280 [K]; L = 0.2 [m]\n"
    "r = sqrt(x^2 + y^2)\n"
    "x = 3; y = 4\n"
    "DELTAT = T_in - T_out\n"
    "T_in = 350; T_out = 300\n"
    "m_dot*c_p*DELTAT = q_2\n"
    "m_dot = 2 [kg/s]; c_p = 4.18 [kJ/kg-K]\n"
    "theta = -0.5; alpha = abs(theta)\n"
    "J = BesselJ(0, x)\n"
    "s = SUM(z[i], i=1,5)\n"
    "DUPLICATE i=1,5\n  z[i] = i^2\nEND\n"
    "h = enthalpy(Water, T=T_1, P=100)\n"
    "y_2 = arcsinh(x) + gamma_(3) + sqrt(2)\n"
    "v = (x+1)^(1/3) + exp(-x/2) + (alpha+b)/(c-d)^2\n"
    "b = 1; c = 5; d = 2\n"
    "w = f(2)\n";

class ReportsTest : public DesktopTest {
 protected:
  // Presses at the centre of the item, moves and releases, with the item's page rectangle used
  // directly as canvas coordinates. The events go to the window's focus proxy, which is the widget
  // that handles the mouse. Callers should read the item's rectangle again through Page()
  // afterwards, as the one passed in is the old place.
  static void Drag(TFormattedForm& window, const QRectF& item, QPoint by) {
    QWidget* canvas = window.focusProxy();
    const QPoint from = item.center().toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, from + by);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + by);
  }

  // The "-" makes pdftotext write to its standard output, which is read back here. If the program
  // can't be started, waitForFinished returns false, so the expectation fails and the returned
  // text is empty; tests that call this need pdftotext on the PATH.
  std::string PdfText(const Path& pdf) const {
    QProcess reader;
    reader.start("pdftotext", {PathToQString(pdf), "-"});
    EXPECT_TRUE(reader.waitForFinished());
    return reader.readAllStandardOutput().toStdString();
  }
};

// Checks the layout first and then the life of a dragged position: it survives a compile of the
// same text and is dropped when the statement's own text changes.
TEST_F(ReportsTest, TheFormattedWindowShowsTheEquationsAndKeepsADraggedOneInPlace) {
  SetEquationText(kModel);
  Run(Command::Solve);
  Run(Command::FormattedEquations);
  auto* window = FindChild<TFormattedForm>();
  // The texts of the message boxes shown so far go into the failure message, since a failed solve
  // or compile would explain why the window is missing.
  ASSERT_TRUE(window->IsShown()) << testing::PrintToString(boxes_);
  window->Frame()->resize(900, 900);
  Settle();
  Screenshot(*window->Frame(), "formatted_equations");
  // The scroll bar clamps the value to its maximum, so a number larger than the page scrolls to
  // the end whatever the height of the page is.
  window->findChild<QScrollArea*>()->verticalScrollBar()->setValue(100000);
  Settle();
  Screenshot(*window->Frame(), "formatted_equations_end");
  // Back to the top, where the fraction that is dragged below is in view.
  window->findChild<QScrollArea*>()->verticalScrollBar()->setValue(0);

  const FormattedPage& page = window->Page();
  ASSERT_GE(page.Items().size(), 20U);
  EXPECT_EQ(page.Items().front().Source.Kind, FormattedKind::Comment);
  // The function opens the model text, yet its body is the last item on the page.
  EXPECT_EQ(page.Items().back().Source.Text, "f := u^3");
  // A stacked fraction is taller than a line of text.
  EXPECT_GT(page.Items()[1].Rect.height(), page.Items()[2].Rect.height() * 1.5);

  // Drag the fraction aside: it keeps its place through a compile, until its text changes.
  const QRectF before = page.Items()[1].Rect;
  // The item is moved 300 to the right, while the check asks only for more than 200, which leaves
  // room for some difference between the mouse path and the final place.
  Drag(*window, before, QPoint(300, 40));
  EXPECT_TRUE(window->IsSelected());
  const QPointF moved = window->Page().Items()[1].Rect.topLeft();
  EXPECT_GT(moved.x(), before.left() + 200);
  // The text is the same as before, so the second compile has to find the dragged item again and
  // put it where it was left.
  Run(Command::FormattedEquations);
  EXPECT_EQ(window->Page().Items()[1].Rect.topLeft(), moved);
  // Only the denominator changes, from L to 2*L. The statement no longer matches the dragged one,
  // so it returns to the corner that the layout first gave it.
  SetEquationText(ReplaceAll(kModel, "(T_1 - T_2)/L", "(T_1 - T_2)/(2*L)"));
  Run(Command::FormattedEquations);
  EXPECT_EQ(window->Page().Items()[1].Rect.topLeft(), before.topLeft());

  window->Perform(EditOperation::SelectAll);
  window->Page();
  EXPECT_TRUE(window->StateOf(EditOperation::CopyAlternate).Enabled);
}

// The text alone can't tell the two "note" comments apart, so a place stored by text only would
// move both or the wrong one. Items 0 and 2 are the equal pair; item 2 is dragged and item 0 must
// stay.
TEST_F(ReportsTest, OfTwoEqualStatementsTheDraggedOneAloneKeepsItsPlace) {
  SetEquationText("\"note\"\nx = 1\n\"note\"\ny = 2");
  Run(Command::FormattedEquations);
  auto* window = FindChild<TFormattedForm>();
  // This is a copy of the items, not a reference, so the old rectangles remain available after the
  // drag and the compile have changed the page.
  const std::vector<FormattedPage::Item> before = window->Page().Items();
  ASSERT_EQ(before.size(), 4U);
  ASSERT_EQ(before[0].Source.Text, before[2].Source.Text);
  Drag(*window, before[2].Rect, QPoint(250, 0));
  const QPointF moved = window->Page().Items()[2].Rect.topLeft();
  ASSERT_GT(moved.x(), before[2].Rect.left() + 200);

  Run(Command::FormattedEquations);
  EXPECT_EQ(window->Page().Items()[0].Rect.topLeft(), before[0].Rect.topLeft());
  EXPECT_EQ(window->Page().Items()[2].Rect.topLeft(), moved);
}

// Undoing an edit after these commands compiled the text would leave their windows showing another text.
TEST_F(ReportsTest, TheCommandsThatCompileForgetTheEditorsUndo) {
  // Each pass sets a fresh text and types one more line, so there is an undo step for the command
  // to drop. The assertion before the command proves that the step exists; without it the final
  // check could pass for nothing.
  for (const Command command :
       {Command::FormattedEquations, Command::CreateLatexReport, Command::DiagramWindow,
        Command::VariableInformation, Command::NewParametricTable}) {
    SetEquationText("x = 1");
    auto* equations = FindChild<TEquationForm>();
    equations->BringToFront();
    equations->MainEditor().setFocus();
    // Typing happens at the cursor, so it is moved to the end first to make "y = 2" a line of its
    // own.
    Press(QKeySequence::MoveToEndOfDocument);
    Type("\ny = 2");
    ASSERT_TRUE(equations->StateOf(EditOperation::Undo).Enabled);
    // These three commands open a dialog, which is cancelled. The undo must be gone even then,
    // because the text is compiled before the user answers. The other two open a window without
    // asking.
    const bool asks = command == Command::CreateLatexReport || command == Command::VariableInformation ||
                      command == Command::NewParametricTable;
    if (asks) CancelDialog();
    Run(command);
    EXPECT_FALSE(equations->StateOf(EditOperation::Undo).Enabled) << static_cast<int>(command);
  }
}

TEST_F(ReportsTest, DirectivesAndMacrosBringTheWindowsForward) {
  // Pairs the word used in the directive with the window that must be active after the solve.
  for (const auto& [directive, tag] : {std::pair{"FORMAT", ChildWindowTag::FormattedEquations},
                                       std::pair{"REPORT", ChildWindowTag::Report}}) {
    SetEquationText(fmt::format("$SHOWWINDOW {}\ny = 2*x\nx = 3", directive));
    Run(Command::Solve);
    EXPECT_EQ(ActiveChild(), FindChild(tag)) << directive;
  }
  // The window was opened by a directive and not by its own command, so this checks that its page
  // was filled as well.
  EXPECT_FALSE(FindChild<TFormattedForm>()->Page().Items().empty());

  // Hidden first, so that the macro line has to show the window again and can't pass on the state
  // left by the loop.
  FindChild<TFormattedForm>()->Hide();
  ASSERT_EQ(ExecuteMacroLine("ShowWindow Formatted"), MacroResult::Completed);
  EXPECT_TRUE(FindChild<TFormattedForm>()->IsShown());
  ASSERT_EQ(ExecuteMacroLine("ShowWindow Report"), MacroResult::Completed);
  EXPECT_EQ(ActiveChild(), FindChild<TReportForm>());
}

// Follows the two copy operations: the alternate one puts LaTeX on the clipboard as plain text
// with MathML beside it under its own MIME type, and the ordinary one puts an image there. Both
// work on the selection, so SelectAll comes before them, and Copy is disabled while nothing is
// selected.
TEST_F(ReportsTest, CopiesAsPictureAndAsMathMLWithLatex) {
  SetEquationText("q = k*A*(T_1 - T_2)/L");
  Run(Command::FormattedEquations);
  auto* window = FindChild<TFormattedForm>();
  EXPECT_FALSE(window->StateOf(EditOperation::Copy).Enabled);
  window->Perform(EditOperation::SelectAll);
  EXPECT_EQ(window->StateOf(EditOperation::Copy).Caption, "&Copy as ZOR picture");

  window->Perform(EditOperation::CopyAlternate);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // A product becomes \cdot, the quotient a \frac, and T_1 a subscript in braces. The brackets
  // around the difference are kept inside the numerator because it is multiplied.
  EXPECT_EQ(data->text(), "q=\\frac{k\\cdot A\\cdot \\left(T_{1}-T_{2}\\right)}{L}");
  EXPECT_THAT(data->data("application/mathml+xml").toStdString(), HasSubstr("<mfrac>"));

  window->Perform(EditOperation::Copy);
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());

  // Several equations make one MathML document, as a paste takes only one root.
  SetEquationText("\"Ohm's law\"\nU = R*I\nP = U*I");
  Run(Command::FormattedEquations);
  window->Perform(EditOperation::SelectAll);
  window->Perform(EditOperation::CopyAlternate);
  const std::string mathml =
      QApplication::clipboard()->mimeData()->data("application/mathml+xml").toStdString();
  // Each "<math" is turned into one "@" and the signs are counted. A closing tag starts with "</",
  // so it isn't counted, and a result of 1 means a single root element.
  EXPECT_EQ(std::ranges::count(ReplaceAll(mathml, "<math", "@"), '@'), 1) << mathml;
  EXPECT_THAT(mathml, AllOf(HasSubstr("<mtable"), HasSubstr("Ohm's law"), HasSubstr("<mi>P</mi>")));
}

// Follows one variable code through editing, solving, saving and New. The report's text holds the
// code "#2q"; the editor shows the code while editing and the value with its units otherwise.
TEST_F(ReportsTest, TheReportShowsValuesAndKeepsItsCodes) {
  SetEquationText("q = 1.5 [kW]");
  auto* report = FindChild<TReportForm>();
  report->BringToFront();
  report->SetEditing(true);
  report->Editor().setFocus();
  Type("Heat flow: ");
  // The check comes before the dialog so that q is known as a variable. The handler takes the
  // first match in the list without testing for an empty result, so the name has to be there.
  Run(Command::CheckFormat);
  OnDialog([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    // The list is searched for the capital Q, although the equation writes q; the inserted code
    // has the lower-case spelling again.
    list->setCurrentItem(list->findItems("Q", Qt::MatchExactly).front());
    ClickButton(dialog, "Name");
    ClickButton(dialog, "OK");
  });
  report->InsertVariable();
  Run(Command::Solve);
  Settle();
  EXPECT_EQ(report->Editor().toPlainText(), "Heat flow: 1.5 [kW] ");
  // Solving has ended the editing by itself, as no SetEditing(false) comes before this line.
  EXPECT_TRUE(report->Editor().isReadOnly());
  report->Frame()->resize(600, 300);
  Screenshot(*report->Frame(), "report");

  report->SetEditing(true);
  EXPECT_EQ(report->Editor().toPlainText(), "Heat flow: #2q ");
  Screenshot(*report->Frame(), "report_edit");
  report->SetEditing(false);

  // Through a document and back.
  const Path file = folder_ / "report.zor";
  ASSERT_TRUE(SaveDocument(file));
  // Emptied so that the code and the variable found below can come only from the file.
  g_report = {};
  ASSERT_TRUE(ReadDocument(file));
  NotifyWindows(ProblemEvent::Replaced);
  EXPECT_THAT(g_report.RichText, HasSubstr("#2q"));
  EXPECT_EQ(g_report.Variables.size(), 1U);

  // New empties it, and there is nothing to save.
  g_document.DocumentUnchanged = true;
  // Boxes from the earlier steps are dropped, so the last check speaks of New alone. With
  // DocumentUnchanged set, New has no reason to ask about saving.
  boxes_.clear();
  Run(Command::New);
  EXPECT_TRUE(report->Editor().toPlainText().isEmpty());
  EXPECT_TRUE(boxes_.empty());
}

// A document keeps no units that the program chose, so an opened one shows them only once they are found
// again.
TEST_F(ReportsTest, TheReportShowsTheUnitsThatTheProgramSetAfterADocumentIsOpened) {
  // A has no units in the text; they follow from D in metres, which gives m2. The value is
  // pi*0.2^2/4 = 0.0314159, shown as 0.03142.
  SetEquationText("D = 0.2 [m]; A = pi*D^2/4");
  // The same variable is used with two codes: #2 shows the value with its units, #5 only the name.
  g_report.RichText = "Area #2A, name #5A";
  Run(Command::Solve);
  auto* report = FindChild<TReportForm>();
  report->BringToFront();
  Settle();
  EXPECT_EQ(report->Editor().toPlainText(), "Area 0.03142 [m2], name A");
  // The file is chosen before the command runs, so the answer is ready when the command asks for a
  // file name. The same is done again before Open.
  ChooseFile(folder_ / "area.zor");
  Run(Command::SaveAs);
  Run(Command::New);
  ChooseFile(folder_ / "area.zor");
  // No solve follows the opening, so the units in the report must have been worked out as part of
  // it.
  Run(Command::Open);
  report->BringToFront();
  Settle();
  EXPECT_EQ(report->Editor().toPlainText(), "Area 0.03142 [m2], name A");
  report->Frame()->resize(500, 200);
  Screenshot(*report->Frame(), "report_opened_units");
}

TEST_F(ReportsTest, APastedPictureIsKeptInTheDocument) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  auto* data = new QMimeData;
  data->setImageData(image);
  // The clipboard takes ownership of the data object, so it isn't deleted here.
  QApplication::clipboard()->setMimeData(data);
  auto* report = FindChild<TReportForm>();
  report->SetEditing(true);
  // Pasting asks which of the clipboard's formats to use. The handler has to be in place before
  // Perform, which opens that dialog.
  OnDialog([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    const QList<QListWidgetItem*> bitmap = list->findItems("Bitmap", Qt::MatchExactly);
    ASSERT_EQ(bitmap.size(), 1);
    list->setCurrentItem(bitmap.front());
    ClickButton(dialog, "Paste");
  });
  report->Perform(EditOperation::Paste);
  report->SetEditing(false);
  // The goal sizes are in twips, 1440 to the inch. At 96 pixels to the inch a pixel is 15 twips,
  // so 40 by 20 pixels give 600 by 300.
  ASSERT_THAT(g_report.RichText, HasSubstr("\\pngblip\\picwgoal600\\pichgoal300"));

  const Path file = folder_ / "picture.zor";
  ASSERT_TRUE(SaveDocument(file));
  g_report = {};
  ASSERT_TRUE(ReadDocument(file));
  NotifyWindows(ProblemEvent::Replaced);
  const std::vector<TextRun> runs = ReadRichText(g_report.RichText);
  // The picture is the whole report, so reading it back must give one run. The sizes are asserted
  // before runs[0] is used, as an empty result would make the access invalid.
  ASSERT_EQ(runs.size(), 1U);
  ASSERT_TRUE(runs[0].Picture);
  EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(runs[0].Picture->Png)).pixelColor(5, 5),
            QColor(Qt::red));
}

// q is 2*3/0.5 = 12, and the code #1q prints that number in place of itself. The printed report
// line has no letter k, so the k in the PDF shows that the equations were printed into the same
// file.
TEST_F(ReportsTest, PrintWritesTheFormattedEquationsAndTheReportWithItsValue) {
  SetEquationText("q = k*A/L\nk=2; A=3; L=0.5");
  g_report.RichText = WriteRichText({{"Heat rate: #1q", {}}});
  // The report's text was set directly in the global, so the windows are told to take it over
  // before the macro prints.
  NotifyWindows(ProblemEvent::Replaced);
  const Path pdf = folder_ / "out.pdf";
  ASSERT_EQ(RunMacroText("Solve\nPRINT Formatted Report FILE='" + pdf.string() + "'", folder_, {}),
            MacroResult::Completed);
  EXPECT_THAT(PdfText(pdf), AllOf(HasSubstr("Heat rate: 12"), HasSubstr("k"), Not(HasSubstr("#1q"))));
}

// Covers three cases in turn: a report from a saved document, one made with no LaTeX program to be
// found, and one made while an autosave copy already exists. The .tex file has to appear in all of
// them.
TEST_F(ReportsTest, TheLatexReportIsWrittenWithOrWithoutALatexProgram) {
  SetEquationText("y = arcsinh(x) + gamma_(3) + sqrt(2)\nx = 0.5");
  // A copy of the work is kept while the report is made, and taken away after it; the report is titled after
  // the model, not its file.
  const Path document = folder_ / "wall.zor";
  ASSERT_TRUE(SaveDocument(document));
  // The title and the place of the backup copy both depend on the document's path: wall.zor gives
  // the title "wall", although the report is called model.tex.
  g_document.Path = document;
  const Path tex = folder_ / "model.tex";
  ASSERT_EQ(
      RunMacroText("Solve\nLaTeXReport Equations Solution FILE='" + tex.string() + "' PDF", folder_, {}),
      MacroResult::Completed);
  EXPECT_TRUE(FileExists(tex));
  EXPECT_FALSE(FileExists(BackupPath(document)));
  EXPECT_THAT(ReadFile("model.tex"), HasSubstr("\\title{wall}"));
  // The PDF is examined only on machines that have pdflatex; the checks above hold without it.
  if (FindProgram("pdflatex")) {
    EXPECT_THAT(PdfText(folder_ / "model.pdf"), AllOf(HasSubstr("arcsinh"), HasSubstr("0.5")));
  }

  // Without a LaTeX program the .tex is still written, and the user is told that no PDF was made.
  const std::string path = std::getenv("PATH");
  // With the PATH cut down to the test's own folder, no LaTeX program is found. The result is
  // stored and the PATH restored before anything is asserted, so a failed assertion can't leave
  // later tests with the short PATH.
  setenv("PATH", folder_.c_str(), 1);
  const Path alone = folder_ / "alone.tex";
  const MacroResult without = ExecuteMacroLine("LaTeXReport Equations FILE='" + alone.string() + "' PDF");
  setenv("PATH", path.c_str(), 1);
  // A missing PDF doesn't make the macro fail, even though PDF was asked for.
  EXPECT_EQ(without, MacroResult::Completed);
  EXPECT_TRUE(FileExists(alone));
  EXPECT_FALSE(FileExists(folder_ / "alone.pdf"));
  ASSERT_FALSE(boxes_.empty());
  EXPECT_THAT(boxes_.back(), AllOf(HasSubstr("alone.tex was written"), HasSubstr("No PDF was made")));

  // An autosave copy that was there stays, with the work as it is now.
  WriteFile(BackupPath(document), "autosaved");
  const Path other = folder_ / "other.tex";
  ASSERT_EQ(ExecuteMacroLine("LaTeXReport Equations FILE='" + other.string() + "'"), MacroResult::Completed);
  EXPECT_TRUE(FileExists(other));
  EXPECT_FALSE(FileExists(folder_ / "other.pdf"));
  // The file still exists with other content than "autosaved", so it was written anew and then not
  // removed, unlike the copy in the first part.
  EXPECT_NE(ReadFile(BackupPath(document)), "autosaved");
}

TEST_F(ReportsTest, TheLatexDialogRemembersItsChoices) {
  SetEquationText("x = 2");
  Run(Command::Solve);
  // The default file folder decides the name that the dialog proposes, so it is pointed at the
  // test's folder before the dialog opens.
  g_preferences.FolderList[kDefaultFileFolder] = folder_;
  OnDialog([&](QDialog& dialog) {
    Screenshot(dialog, "latex_dialog");
    auto* file = dialog.findChildren<QLineEdit*>().front();
    // An untitled model's report goes where the model would be saved.
    EXPECT_EQ(ToPath(file->text()), folder_ / "Untitled.tex");
    file->setText(PathToQString(folder_ / "dialog.tex"));
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
      // Switched off so that the result doesn't depend on an installed LaTeX program.
      if (box->text() == "Make &PDF") box->setChecked(false);
      if (box->text() != "&Equations") continue;
      if (!box->isChecked()) box->click();  // an earlier run may have left it unticked
      // The box is ticked at this point, so one click always leaves it unticked.
      box->click();
    }
    ClickButton(dialog, "OK");
  });
  Run(Command::CreateLatexReport);
  ASSERT_TRUE(FileExists(folder_ / "dialog.tex"));
  // The unticked part stays out of the report.
  const std::string tex = ReadFile("dialog.tex");
  EXPECT_THAT(tex, AllOf(HasSubstr("\\section*{Solution}"), Not(HasSubstr("\\section*{Equations}"))));
}

TEST_F(ReportsTest, APartlyTickedPartTicksOrUnticksAllWhenClicked) {
  SetEquationText("x = 2");
  // Two tables are the fewest that allow a partly ticked state: one chosen and one left out.
  for (const char* name : {"Air", "Water"}) AddTable(MakeTable(TableKind::Lookup, name, 2, 2));
  ShowChild(ChildWindowTag::Lookup);
  OnDialog([&](QDialog& dialog) {
    QCheckBox* lookup = nullptr;
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
      if (box->text() == "&Lookup tables") lookup = box;
    }
    ASSERT_TRUE(lookup);
    // Starts from a ticked box, so that both tables are chosen when the selection opens.
    if (!lookup->isChecked()) lookup->click();
    // The handler for the second dialog is set inside the first one's, before the Select button
    // opens it on top.
    OnDialog([](QDialog& select) {
      auto* list = select.findChild<QListWidget*>();
      ASSERT_EQ(list->count(), 2);
      list->item(1)->setCheckState(Qt::Unchecked);
      Screenshot(select, "latex_select_dialog");
      ClickButton(select, "OK");
    });
    ClickButton(dialog, "Select...");
    EXPECT_EQ(lookup->checkState(), Qt::PartiallyChecked);
    Screenshot(dialog, "latex_dialog_partly_ticked");
    // From the partly ticked state the clicks give ticked, unticked and ticked again; a click
    // never brings the partial state back.
    for (const Qt::CheckState state : {Qt::Checked, Qt::Unchecked, Qt::Checked}) {
      lookup->click();
      EXPECT_EQ(lookup->checkState(), state);
    }
    // Closed without OK, as only the box is tested and no report is needed.
    dialog.reject();
  });
  Run(Command::CreateLatexReport);
}

TEST_F(ReportsTest, TheLatexReportHoldsTheDiagramsChildWindows) {
  SetEquationText("x = 1");
  // The check has to come first, since it makes x known and FindVariable needs it to give the
  // number stored in the diagram's text item.
  ASSERT_TRUE(CheckEquations(false));
  g_diagram.TextList.push_back({.Kind = TextItemKind::Output, .VarNo = FindVariable(MainModule(), "x")});
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  // Making the hot area asks for a name; "Pump" becomes the section heading of the child window in
  // the report.
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("Pump");
    ClickButton(dialog, "OK");
  });
  ASSERT_GT(MakeHotArea(*MainDiagram(), QRect(10, 10, 40, 40)), 0);

  ASSERT_EQ(
      RunMacroText("Solve\nLaTeXReport Diagram FILE='" + (folder_ / "all.tex").string() + "'", folder_, {}),
      MacroResult::Completed);
  // The pictures are numbered after the name of the .tex file: all.tex refers to all_picture1.png
  // for the main diagram and all_picture2.png for Pump.
  const std::string all = ReadFile("all.tex");
  EXPECT_THAT(all, AllOf(HasSubstr("{all_picture1.png}"), HasSubstr("\\section*{Pump}"),
                         HasSubstr("{all_picture2.png}")));
  EXPECT_FALSE(QImage(PathToQString(folder_ / "all_picture2.png")).isNull());

  // Naming one window limits the report to it, so there is a single picture and no number 2.
  ASSERT_EQ(ExecuteMacroLine("LaTeXReport Diagram='Pump' FILE='" + (folder_ / "pump.tex").string() + "'"),
            MacroResult::Completed);
  EXPECT_THAT(ReadFile("pump.tex"), AllOf(HasSubstr("\\section*{Pump}"), Not(HasSubstr("picture2"))));
}

}  // namespace
}  // namespace zor
