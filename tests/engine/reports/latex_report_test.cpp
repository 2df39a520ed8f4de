/*
 * Exercises LatexReport, WriteLatexReport and MakePdf from solved equations to a finished PDF. The
 * options passed in choose the sections, while the content comes from shared state that a test
 * must fill first: the solved program, g_report and the tables. The first two tests search the
 * returned string; the later ones write into folder_ and look at the files that appear there. The
 * last test needs pdflatex and is skipped without it.
 */
#include "engine/reports/latex_report.h"
#include "engine/documents/report.h"
#include "engine/equations/source_text.h"
#include "engine/platform/process.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::HasSubstr;
using testing::Not;

class LatexReportTest : public EngineTest {};

TEST_F(LatexReportTest, HoldsEquationsSolutionAndReportInOrder) {
  ASSERT_TRUE(Solve(
      "\"Heat through a wall\"\r\nq = k*A*(T_1 - T_2)/L\r\nk=0.8 [W/m-K]; A=10; T_1=300; T_2=280; L=0.2"));
  // The code #2q becomes the value of q with its units, 0.8*10*(300-280)/0.2 = 800, and must keep
  // the bold of its run. The % and & of the last run would start a comment and end a table cell in
  // LaTeX if they were not escaped.
  g_report.RichText = WriteRichText({{"Heat flow: ", {}}, {"#2q", {.Bold = true}}, {"\r\n50% & more", {}}});
  const std::string tex = LatexReport({.Title = "wall_1", .Report = true});

  EXPECT_THAT(tex, HasSubstr("\\usepackage[T1]{fontenc}"));
  EXPECT_THAT(tex, HasSubstr("\\title{wall\\_1}"));
  EXPECT_THAT(tex, HasSubstr("\\textit{Heat through a wall}"));
  EXPECT_THAT(
      tex, HasSubstr("\\begin{align*}\n&q=\\frac{k\\cdot A\\cdot \\left(T_{1}-T_{2}\\right)}{L}\n\\\\\n&k="));
  // The match stops where the units cell begins, so the units shown for q are left open.
  EXPECT_THAT(tex, HasSubstr("$q$ & 800 & "));
  EXPECT_THAT(tex, HasSubstr("$k$ & 0.8 & \\mbox{[W/m-K]}\\\\"));
  EXPECT_THAT(tex, HasSubstr("Heat flow: \\textbf{800 "));
  EXPECT_THAT(tex, HasSubstr("50\\% \\& more"));
  EXPECT_LT(tex.find("section*{Equations}"), tex.find("section*{Solution}"));
  EXPECT_LT(tex.find("section*{Solution}"), tex.find("section*{Report}"));
}

TEST_F(LatexReportTest, TableColumnsShowTheirUnitsOnceInBrackets) {
  ASSERT_TRUE(Solve("x = 2 [m]\r\ny = x"));
  TableRec& lookup = AddTable(MakeTable(TableKind::Lookup, "Data", 1, 3));
  // The part of a header after \r holds the units. They come with brackets, without them and not
  // at all, and must give [kJ], [kW] and an empty cell.
  lookup.Column(1).Header = "Q\r[kJ]";
  lookup.Column(2).Header = "W\rkW";
  lookup.Column(3).Header = "N";
  TableRec& parametric = AddTable(MakeParametricTable("Runs", 1, {1}));
  parametric.Columns.push_back(NewTableColumn(parametric));
  // No variable of the solved text is called z, so the units cell of this column has to stay
  // empty.
  parametric.Columns.back().Header = "z";
  // Equations and Solution are on by default and are turned off here, so that the searches for
  // "[[" and "?" see the tables without them.
  const std::string tex = LatexReport({.Equations = false,
                                       .Solution = false,
                                       .Tables = {{TableKind::Lookup, 1}, {TableKind::Parametric, 1}}});

  EXPECT_THAT(tex, HasSubstr("\n & \\mbox{[kJ]} & \\mbox{[kW]} & \\\\\n"));
  EXPECT_THAT(tex, HasSubstr("\n & \\mbox{[m]} & \\\\\n"));
  EXPECT_THAT(tex, Not(HasSubstr("[[")));
  EXPECT_THAT(tex, Not(HasSubstr("?")));
}

TEST_F(LatexReportTest, TheReportsPicturesStandBesideTheTex) {
  // The bytes need not form a real image, because they are only compared with the file written.
  // The escape ends at P, which is no hexadecimal digit.
  const TextPicture picture{"\x89PNG-bytes", 2880, 1440};
  g_report.RichText = WriteRichText({{"See ", {}}, {{}, {}, picture}});
  // The space matters: the picture's name takes a hyphen instead, and the name in the tex must
  // match the file on disk.
  const Path tex = folder_ / "my report.tex";
  ASSERT_EQ(WriteLatexReport({.Equations = false, .Solution = false, .Report = true}, tex), IOError::None);
  EXPECT_THAT(ReadFile("my report.tex"), HasSubstr("{my-report_report1.png}"));
  EXPECT_EQ(ReadFile("my-report_report1.png"), picture.Png);
}

TEST_F(LatexReportTest, PdflatexMakesAPdfOrNamesTheFirstError) {
  if (!FindProgram("pdflatex")) GTEST_SKIP() << "no LaTeX program here";
  // These names need less common commands, such as \operatorname, \Gamma and \Delta, so a finished
  // PDF shows that the preamble supports them.
  ASSERT_TRUE(Solve("y = arcsinh(x) + gamma_(3) + sqrt(2)\r\nx = 0.5\r\nDELTAT = BesselJ(0, x)"));
  const Path tex = folder_ / "model.tex";
  ASSERT_EQ(WriteLatexReport({}, tex), IOError::None);
  const PdfOutcome made = MakePdf(tex, "pdflatex");
  EXPECT_EQ(made.Is, PdfOutcome::Result::Made) << made.FirstError;
  EXPECT_TRUE(std::filesystem::exists(folder_ / "model.pdf"));

  WriteFile("broken.tex", "\\documentclass{article}\\begin{document}\\undefinedcommand\\end{document}\n");
  const PdfOutcome failed = MakePdf(folder_ / "broken.tex", "pdflatex");
  EXPECT_EQ(failed.Is, PdfOutcome::Result::Failed);
  EXPECT_EQ(failed.FirstError, "! Undefined control sequence.");

  // The same tex compiled above, so this result can come only from the program's name.
  EXPECT_EQ(MakePdf(tex, "no-such-latex-program").Is, PdfOutcome::Result::NoProgram);
}

}  // namespace
}  // namespace zor
