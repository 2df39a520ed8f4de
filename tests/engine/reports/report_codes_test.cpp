/*
 * Checks how codes such as #2q in the Report's text are replaced by solved names, values and
 * units, and how equations are split into formatted items. RenderCodes takes styled runs and
 * returns new ones, looking the names up in the main module, so the equations must be solved
 * first. CollectReportVariables instead reads g_report.RichText and leaves its findings in
 * g_report.Variables. FormattedItems works on bare source text and needs no solution.
 */
#include "engine/reports/report_codes.h"
#include "engine/documents/report.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/reports/formatted_items.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::Field;

class ReportCodesTest : public EngineTest {
 protected:
  // Joins the runs without their styles, since typesetting splits one name over several runs: T_in
  // becomes T and a subscript in, which read together as Tin.
  static std::string Plain(const std::vector<TextRun>& runs) {
    std::string text;
    for (const TextRun& run : runs) text += run.Text;
    return text;
  }
};

// The digit picks what is shown: 1 the value, 2 the value with units, 3 name, value and units, 4
// the units in brackets, 5 the name. An unknown variable loses only its #, whereas an unknown
// digit or a lone # stays as typed. A full stop ends a name, so "#1q." gives "1.5.".
TEST_F(ReportCodesTest, ReplacesEachKindOfCode) {
  ASSERT_TRUE(Solve("q = 1.5 [kW]; T_in = 300 [K]; DELTAP = 2; n = 3"));
  const struct {
    std::string_view Text;
    std::string_view Rendered;
  } kCases[] = {
      {"Heat flow: #2q ", "Heat flow: 1.5 [kW] "},
      {"#1q/#4q", "1.5/[kW]"},
      {"#3T_in", "Tin=300 [K]"},
      {"#5T_in", "Tin"},
      {"#4n ", "[] "},
      {"Ends at #1q.", "Ends at 1.5."},
      {"#2nothere, #9q and #", "2nothere, #9q and #"},
  };
  for (const auto& c : kCases) {
    std::string plain;
    for (const TextRun& run : RenderCodes({{std::string(c.Text), {}}}).Runs) plain += run.Text;
    EXPECT_EQ(plain, c.Rendered) << c.Text;
  }
}

TEST_F(ReportCodesTest, TypesetsNamesButNotValues) {
  ASSERT_TRUE(Solve("T_in = 300 [m^2]; DELTAP = 2"));
  TextStyle bold{.Bold = true};
  const RenderedText rendered = RenderCodes({{"#3T_in", bold}});
  EXPECT_TRUE(rendered.Replaced);
  // The five runs are T, in, "=300 [m", 2 and "]". The underscore and the caret disappear, as the
  // script of the run after them takes their place.
  ASSERT_EQ(rendered.Runs.size(), 5);
  EXPECT_EQ(rendered.Runs[1].Text, "in");
  EXPECT_EQ(rendered.Runs[1].Style.Script, TextScript::Subscript);
  EXPECT_TRUE(rendered.Runs[1].Style.Bold);
  EXPECT_EQ(rendered.Runs[2].Text, "=300 [m");
  EXPECT_EQ(rendered.Runs[3].Style.Script, TextScript::Superscript);

  // The name of #5 is typeset as that of #3.
  for (const auto& [code, plain] : {std::pair{"#3DELTAP", "DP=2"}, std::pair{"#5DELTAP", "DP"}}) {
    const RenderedText delta = RenderCodes({{code, {}}});
    EXPECT_EQ(delta.Runs[0].Text, "D") << code;
    // The letter D in the Symbol font is drawn as a capital delta, which is why the plain text
    // reads DP.
    EXPECT_EQ(delta.Runs[0].Style.FontName, "Symbol") << code;
    EXPECT_EQ(Plain(delta.Runs), plain);
  }
}

// The Report reads a name as long as a variable's; a diagram's formatted text one letter fewer.
TEST_F(ReportCodesTest, ReadsNamesOfThirtyCharactersAndTheDiagramOfTwentyNine) {
  const std::string name(30, 'v');
  const std::string shorter(29, 'w');
  // The names use different letters so that the longer one, cut to 29 characters, cannot match the
  // shorter one by accident.
  ASSERT_TRUE(Solve(name + " = 4; " + shorter + " = 5"));
  EXPECT_EQ(Plain(RenderCodes({{"#1" + name + " m", {}}}).Runs), "4 m");
  // With the lower limit the code finds no variable and is treated as an unknown name: the # goes
  // and the rest stays.
  EXPECT_EQ(Plain(RenderCodes({{"#1" + name + " m", {}}}, kDiagramCodeNameLength).Runs), "1" + name + " m");
  EXPECT_EQ(Plain(RenderCodes({{"#1" + shorter + " m", {}}}, kDiagramCodeNameLength).Runs), "5 m");
}

TEST_F(ReportCodesTest, CollectsTheVariablesThatTheReportNames) {
  ASSERT_TRUE(Solve("q = 1; r = 2; s = 3"));
  // q is named twice but listed once, r has no code, and missing is no variable, so q and s
  // remain.
  g_report.RichText = "{\\rtf1 Flow #2q and #1s, #2q again, #1missing\\par}";
  CollectReportVariables();
  EXPECT_THAT(g_report.Variables,
              ElementsAre(FindVariable(MainModule(), "q"), FindVariable(MainModule(), "s")));
}

TEST_F(ReportCodesTest, FormattedItemsPutTheBlocksAfterTheMainProgram) {
  // The function stands first in the source but its items come last. The directive, the comment in
  // braces and the END line give no item, and a semicolon splits a line into two.
  const std::vector<FormattedItem> items = FormattedItems(
      "FUNCTION f(x)\r\n  \"the square\"\r\n  f := x^2\r\nEND\r\n"
      "$UnitSystem SI\r\n\"Main part\" y = f(2) {not shown}\r\nz = 3; w = 4\r\n");
  EXPECT_THAT(
      items, ElementsAre(Field(&FormattedItem::Text, "Main part"), Field(&FormattedItem::Text, "y = f(2)"),
                         Field(&FormattedItem::Text, "z = 3"), Field(&FormattedItem::Text, "w = 4"),
                         Field(&FormattedItem::Text, "FUNCTION f(x)"),
                         Field(&FormattedItem::Text, "the square"), Field(&FormattedItem::Text, "f := x^2")));
  EXPECT_EQ(items[0].Kind, FormattedKind::Comment);
  // Four items of the main program come first, so the function's header has index 4.
  EXPECT_EQ(items[4].Kind, FormattedKind::Header);
}

}  // namespace
}  // namespace zor
