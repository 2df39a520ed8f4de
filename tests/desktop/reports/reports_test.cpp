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

#include "desktop/macros/interpreter.h"
#include "desktop/reports/formatted_form.h"
#include "desktop/reports/latex_dialog.h"
#include "desktop/reports/report_form.h"
#include "desktop/toolkit/print_job.h"
#include "engine/core/run_state.h"
#include "engine/documents/document.h"
#include "engine/documents/report.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/source_text.h"
#include "engine/platform/process.h"
#include "engine/platform/text.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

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
  std::string PdfText(const Path& pdf) const {
    QProcess reader;
    reader.start("pdftotext", {PathToQString(pdf), "-"});
    EXPECT_TRUE(reader.waitForFinished());
    return reader.readAllStandardOutput().toStdString();
  }
};

TEST_F(ReportsTest, TheFormattedWindowShowsTheEquationsAndKeepsADraggedOneInPlace) {
  SetEquationText(kModel);
  Run(Command::Solve);
  Run(Command::FormattedEquations);
  auto* window = FindChild<TFormattedForm>();
  ASSERT_TRUE(window->IsShown()) << testing::PrintToString(boxes_);
  window->Frame()->resize(900, 900);
  Settle();
  Screenshot(*window->Frame(), "formatted_equations");
  window->findChild<QScrollArea*>()->verticalScrollBar()->setValue(100000);
  Settle();
  Screenshot(*window->Frame(), "formatted_equations_end");
  window->findChild<QScrollArea*>()->verticalScrollBar()->setValue(0);

  const FormattedPage& page = window->Page();
  ASSERT_GE(page.Items().size(), 20U);
  EXPECT_EQ(page.Items().front().Source.Kind, FormattedKind::Comment);
  EXPECT_EQ(page.Items().back().Source.Text, "f := u^3");
  // A stacked fraction is taller than a line of text.
  EXPECT_GT(page.Items()[1].Rect.height(), page.Items()[2].Rect.height() * 1.5);

  // Drag the fraction aside: it keeps its place through a compile, until its text changes.
  const QRectF before = page.Items()[1].Rect;
  QWidget* canvas = window->focusProxy();
  QTest::mousePress(canvas, Qt::LeftButton, {}, before.center().toPoint());
  QTest::mouseMove(canvas, before.center().toPoint() + QPoint(300, 40));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, before.center().toPoint() + QPoint(300, 40));
  EXPECT_TRUE(window->IsSelected());
  const QPointF moved = window->Page().Items()[1].Rect.topLeft();
  EXPECT_GT(moved.x(), before.left() + 200);
  Run(Command::FormattedEquations);
  EXPECT_EQ(window->Page().Items()[1].Rect.topLeft(), moved);
  SetEquationText(ReplaceAll(kModel, "(T_1 - T_2)/L", "(T_1 - T_2)/(2*L)"));
  Run(Command::FormattedEquations);
  EXPECT_EQ(window->Page().Items()[1].Rect.topLeft(), before.topLeft());

  window->Perform(EditOperation::SelectAll);
  window->Page();
  EXPECT_TRUE(window->StateOf(EditOperation::CopyAlternate).Enabled);
}

TEST_F(ReportsTest, DirectivesAndMacrosBringTheWindowsForward) {
  for (const auto& [directive, tag] : {std::pair{"FORMAT", ChildWindowTag::FormattedEquations},
                                       std::pair{"REPORT", ChildWindowTag::Report}}) {
    SetEquationText(fmt::format("$SHOWWINDOW {}\ny = 2*x\nx = 3", directive));
    Run(Command::Solve);
    EXPECT_EQ(ActiveChild(), FindChild(tag)) << directive;
  }
  EXPECT_FALSE(FindChild<TFormattedForm>()->Page().Items().empty());

  FindChild<TFormattedForm>()->Hide();
  ASSERT_EQ(ExecuteMacroLine("ShowWindow Formatted"), MacroResult::Completed);
  EXPECT_TRUE(FindChild<TFormattedForm>()->IsShown());
  ASSERT_EQ(ExecuteMacroLine("ShowWindow Report"), MacroResult::Completed);
  EXPECT_EQ(ActiveChild(), FindChild<TReportForm>());
}

TEST_F(ReportsTest, CopiesAsPictureAndAsMathMLWithLatex) {
  SetEquationText("q = k*A*(T_1 - T_2)/L");
  Run(Command::FormattedEquations);
  auto* window = FindChild<TFormattedForm>();
  EXPECT_FALSE(window->StateOf(EditOperation::Copy).Enabled);
  window->Perform(EditOperation::SelectAll);
  EXPECT_EQ(window->StateOf(EditOperation::Copy).Caption, "&Copy as ZOR picture");

  window->Perform(EditOperation::CopyAlternate);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  EXPECT_EQ(data->text(), "q=\\frac{k\\cdot A\\cdot \\left(T_{1}-T_{2}\\right)}{L}");
  EXPECT_THAT(data->data("application/mathml+xml").toStdString(), HasSubstr("<mfrac>"));

  window->Perform(EditOperation::Copy);
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
}

TEST_F(ReportsTest, TheReportShowsValuesAndKeepsItsCodes) {
  SetEquationText("q = 1.5 [kW]");
  auto* report = FindChild<TReportForm>();
  report->BringToFront();
  report->SetEditing(true);
  report->Editor().setFocus();
  Type("Heat flow: ");
  Run(Command::CheckFormat);
  OnDialog([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    list->setCurrentItem(list->findItems("Q", Qt::MatchExactly).front());
    ClickButton(dialog, "Name");
    ClickButton(dialog, "OK");
  });
  report->InsertVariable();
  Run(Command::Solve);
  Settle();
  EXPECT_EQ(report->Editor().toPlainText(), "Heat flow: 1.5 [kW] ");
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
  g_report = {};
  ASSERT_TRUE(ReadDocument(file));
  NotifyWindows(ProblemEvent::Replaced);
  EXPECT_THAT(g_report.RichText, HasSubstr("#2q"));
  EXPECT_EQ(g_report.Variables.size(), 1U);

  // New empties it, and there is nothing to save.
  g_document.DocumentUnchanged = true;
  boxes_.clear();
  Run(Command::New);
  EXPECT_TRUE(report->Editor().toPlainText().isEmpty());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ReportsTest, APastedPictureIsKeptInTheDocument) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  auto* data = new QMimeData;
  data->setImageData(image);
  QApplication::clipboard()->setMimeData(data);
  auto* report = FindChild<TReportForm>();
  report->SetEditing(true);
  OnDialog([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    const QList<QListWidgetItem*> bitmap = list->findItems("Bitmap", Qt::MatchExactly);
    ASSERT_EQ(bitmap.size(), 1);
    list->setCurrentItem(bitmap.front());
    ClickButton(dialog, "Paste");
  });
  report->Perform(EditOperation::Paste);
  report->SetEditing(false);
  ASSERT_THAT(g_report.RichText, HasSubstr("\\pngblip\\picwgoal600\\pichgoal300"));

  const Path file = folder_ / "picture.zor";
  ASSERT_TRUE(SaveDocument(file));
  g_report = {};
  ASSERT_TRUE(ReadDocument(file));
  NotifyWindows(ProblemEvent::Replaced);
  const std::vector<TextRun> runs = ReadRichText(g_report.RichText);
  ASSERT_EQ(runs.size(), 1U);
  ASSERT_TRUE(runs[0].Picture);
  EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(runs[0].Picture->Png)).pixelColor(5, 5),
            QColor(Qt::red));
}

TEST_F(ReportsTest, PrintWritesTheFormattedEquationsAndTheReportWithItsValue) {
  SetEquationText("q = k*A/L\nk=2; A=3; L=0.5");
  g_report.RichText = WriteRichText({{"Heat rate: #1q", {}}});
  NotifyWindows(ProblemEvent::Replaced);
  const Path pdf = folder_ / "out.pdf";
  ASSERT_EQ(RunMacroText("Solve\nPRINT Formatted Report FILE='" + pdf.string() + "'", folder_, {}),
            MacroResult::Completed);
  EXPECT_THAT(PdfText(pdf), AllOf(HasSubstr("Heat rate: 12"), HasSubstr("k"), Not(HasSubstr("#1q"))));
}

TEST_F(ReportsTest, TheLatexReportIsWrittenWithOrWithoutALatexProgram) {
  SetEquationText("y = arcsinh(x) + gamma_(3) + sqrt(2)\nx = 0.5");
  const Path tex = folder_ / "model.tex";
  ASSERT_EQ(
      RunMacroText("Solve\nLaTeXReport Equations Solution FILE='" + tex.string() + "' PDF", folder_, {}),
      MacroResult::Completed);
  EXPECT_TRUE(FileExists(tex));
  if (FindProgram("pdflatex")) {
    EXPECT_THAT(PdfText(folder_ / "model.pdf"), AllOf(HasSubstr("arcsinh"), HasSubstr("0.5")));
  }

  // Without a LaTeX program the .tex is still written, and the user is told that no PDF was made.
  const std::string path = std::getenv("PATH");
  setenv("PATH", folder_.c_str(), 1);
  const Path alone = folder_ / "alone.tex";
  const MacroResult without = ExecuteMacroLine("LaTeXReport Equations FILE='" + alone.string() + "' PDF");
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(without, MacroResult::Completed);
  EXPECT_TRUE(FileExists(alone));
  EXPECT_FALSE(FileExists(folder_ / "alone.pdf"));
  ASSERT_FALSE(boxes_.empty());
  EXPECT_THAT(boxes_.back(), AllOf(HasSubstr("alone.tex was written"), HasSubstr("No PDF was made")));

  const Path other = folder_ / "other.tex";
  ASSERT_EQ(ExecuteMacroLine("LaTeXReport Equations FILE='" + other.string() + "'"), MacroResult::Completed);
  EXPECT_TRUE(FileExists(other));
  EXPECT_FALSE(FileExists(folder_ / "other.pdf"));
}

TEST_F(ReportsTest, TheLatexDialogRemembersItsChoices) {
  SetEquationText("x = 2");
  Run(Command::Solve);
  OnDialog([&](QDialog& dialog) {
    Screenshot(dialog, "latex_dialog");
    auto* file = dialog.findChildren<QLineEdit*>().front();
    file->setText(PathToQString(folder_ / "dialog.tex"));
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
      if (box->text() == "Make &PDF") box->setChecked(false);
      if (box->text() != "&Equations") continue;
      if (!box->isChecked()) box->click();  // an earlier run may have left it unticked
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

}  // namespace
}  // namespace zor
