/*
 * Turns diagram text into what is drawn. ComposeText builds an item's name, value and units, using
 * DisplayUnits for the units, and picks the plain or the markup renderer; ParseMarkup cuts marked
 * text into runs with a level, an accent and a face. The markup tests need only strings, while the
 * item tests read variables, settings and the solution state from globals. IsTextDrawn and
 * PlaceText decide whether and where an item appears, and their second argument turns run mode on.
 */
#include "engine/diagram/text_item.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using Level = ScriptLevel;

// A short form of a run: its text, level and the flags that change where it goes.
struct Piece {
  std::string Text;
  Level Where = Level::Base;
  bool Stacks = false;
  Accent Mark = Accent::None;
};

// Copies only the four fields that the layout cases compare; Symbol, Grey and EndsName are checked
// on the runs themselves.
std::vector<Piece> Pieces(std::string_view markup) {
  std::vector<Piece> pieces;
  for (const MarkupRun& run : ParseMarkup(markup))
    pieces.push_back({run.Text, run.Level, run.BackToScriptStart, run.Mark});
  return pieces;
}

// The third value is true only for a run that goes back to where the script before it began, as
// the 1 under the 2 in x^2_1. An accent is a run of its own with empty text.
MATCHER_P4(IsPiece, text, level, stacks, mark, "") {
  return arg.Text == text && arg.Where == level && arg.Stacks == stacks && arg.Mark == mark;
}

TEST(MarkupTest, SubscriptsSuperscriptsAndAccentsFallWhereTheCodesSay) {
  using testing::ElementsAre;
  // T_1_2: one subscript "1,2".
  EXPECT_THAT(Pieces("T_1_2"), ElementsAre(IsPiece("T", Level::Base, false, Accent::None),
                                           IsPiece("1,2", Level::Subscript, false, Accent::None)));
  // x^2_1: the 1 stands under the 2.
  EXPECT_THAT(Pieces("x^2_1"), ElementsAre(IsPiece("x", Level::Base, false, Accent::None),
                                           IsPiece("2", Level::Superscript, false, Accent::None),
                                           IsPiece("1", Level::Subscript, true, Accent::None)));
  // m\. is an m with a dot; a blank ends a subscript.
  EXPECT_THAT(Pieces("m\\._in x"), ElementsAre(IsPiece("m", Level::Base, false, Accent::None),
                                               IsPiece("", Level::Base, false, Accent::Dot),
                                               IsPiece("in", Level::Subscript, false, Accent::None),
                                               IsPiece(" x", Level::Base, false, Accent::None)));
  // \u raises until a closing backslash; a sign that begins an exponent does not end it.
  EXPECT_THAT(Pieces("s\\u-1\\ m"), ElementsAre(IsPiece("s", Level::Base, false, Accent::None),
                                                IsPiece("-1", Level::Superscript, false, Accent::None),
                                                IsPiece(" m", Level::Base, false, Accent::None)));
  // A "-" after a lowered part ends it; _@ goes back to the base line.
  EXPECT_THAT(Pieces("a\\db-c_d_@e"), ElementsAre(IsPiece("a", Level::Base, false, Accent::None),
                                                  IsPiece("b", Level::Subscript, false, Accent::None),
                                                  IsPiece("-c", Level::Base, false, Accent::None),
                                                  IsPiece("d", Level::Subscript, false, Accent::None),
                                                  IsPiece("e", Level::Base, false, Accent::None)));
}

TEST(MarkupTest, TheTextDialogWritesSignWordsOnTheBaseLine) {
  // Each pair is the typed text and what is stored. In the fourth, only the first sign word is
  // replaced, and the second stays as typed.
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"a|PLUS b", "a+ b"},
      {"a|MINUS", "a\x96"},
      {"x_dot", "x\\."},
      {"|plus |PLUS", "+ |PLUS"},  // the first occurrence only, in any case
      {"a|STAR m_DDOT v_bar", "a* m\\: v\\_"},
  };
  for (const auto& [typed, stored] : kCases) EXPECT_EQ(ReplaceStaticTextWords(typed), stored) << typed;
  // The stored plus sign needs no run of its own: it stays with the "a" on the base line.
  EXPECT_THAT(Pieces(ReplaceStaticTextWords("a|PLUS")),
              testing::ElementsAre(IsPiece("a+", Level::Base, false, Accent::None)));
}

TEST(MarkupTest, SymbolTextGreyValuesAndTheEndOfTheName) {
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows, so
  // \x015 would be read as one character. The pair of \x01 bytes encloses a grey value.
  const std::vector<MarkupRun> runs = ParseMarkup(
      "\\sa\\ = \x01"
      "5\x01");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].Symbol);
  EXPECT_EQ(runs[0].Text, "a");
  EXPECT_EQ(runs[1].Text, " = ");
  // The run with the equals sign is the one that ends the name, and the value follows it.
  EXPECT_TRUE(runs[1].EndsName);
  EXPECT_EQ(runs[2].Text, "5");
  EXPECT_TRUE(runs[2].Grey);

  // "_infinity" is the sign of the Symbol face.
  const std::vector<MarkupRun> infinity = ParseMarkup("x_infinity");
  ASSERT_EQ(infinity.size(), 2u);
  EXPECT_EQ(infinity[1].Text, "\xA5");
  EXPECT_TRUE(infinity[1].Symbol);
  EXPECT_EQ(infinity[1].Level, Level::Subscript);

  // The script size is no fixed share of the font size: 10 of 12 is five sixths, 15 of 20 three
  // quarters.
  EXPECT_EQ(ScriptFontSize(12), 10);
  EXPECT_EQ(ScriptFontSize(20), 15);
}

class TextItemTest : public EngineTest {
 protected:
  // Returns the variable's number, which items store in VarNo, LeftVar, TopVar or HideVar.
  static int AddVariable(std::string_view name, Real value, std::string_view units = "") {
    const int number = NewVariable(MainModule(), name);
    VariableRec& variable = MainModule().Variables[number];
    variable.Value = value;
    variable.Units = units;
    return number;
  }
};

TEST_F(TextItemTest, OutputsShowTheirValueGreyUntilSolvedAndUnitsRaised) {
  const int area = AddVariable("A", 0.031416L, "m2");
  DiagramTextRec item{.Kind = TextItemKind::Output, .VarNo = area, .ShowUnits = true, .ShowName = true};

  g_problem.SolutionValid = true;
  MainModule().Variables[area].State = 1;
  ComposedText shown = ComposeText(item, true);
  // The value is cut to four significant digits, and the exponent in the units is raised by a
  // markup code, so the item needs the markup renderer.
  EXPECT_EQ(shown.Text, "A = 0.03142 [m\\u2]");
  EXPECT_EQ(shown.Renderer, TextRenderer::Markup);

  // With false the same value comes between two \x01 bytes, which ParseMarkup turns into a grey
  // run.
  shown = ComposeText(item, false);
  EXPECT_EQ(shown.Value,
            "\x01"
            "0.03142\x01");

  // Solved, but in no equation: nothing to show.
  MainModule().Variables[area].State = kStateUnused;
  EXPECT_EQ(ComposeText(item, true).Value, "????");

  // No variable has this number, so the item composes to empty text.
  item.VarNo = 99;
  EXPECT_EQ(ComposeText(item, true).Text, "");
}

// A new item before the first solve: its variable has no value at all, yet the item says whose it is.
TEST_F(TextItemTest, AnOutputWithoutAnyValueShowsItsNameAndUnitsAroundQuestionMarks) {
  const int area = AddVariable("A", kNoValue, "m2");
  // With SavedValue empty as well, neither field holds a number, and question marks take the
  // value's place.
  MainModule().Variables[area].SavedValue = kNoValue;
  DiagramTextRec item{.Kind = TextItemKind::Output, .VarNo = area, .ShowUnits = true, .ShowName = true};
  EXPECT_EQ(ComposeText(item, false).Text, "A = ???? [m\\u2]");
  EXPECT_EQ(ComposeText(item, false).Value, "????");
  item.ShowName = item.ShowUnits = false;
  EXPECT_EQ(ComposeText(item, false).Text, "????");
}

TEST_F(TextItemTest, UnitsRaiseImpliedExponentsAndWriteOhmAsItsSign) {
  // A digit behind a unit is an exponent, with its minus sign if it has one, as in s-1. A hyphen
  // before a letter, as in kJ/kg-K, only joins two units and stays.
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"m2", "m\\u2"},        {"s-1", "s\\u-1"}, {"kg/m3", "kg/m\\u3"},
      {"kJ/kg-K", "kJ/kg-K"}, {"Ohm", "\\sW\\"}, {"-", "-"},
  };
  for (const auto& [units, shown] : kCases) EXPECT_EQ(DisplayUnits(units), shown) << units;
  // This option also governs exponents: with it off, m2 is shown as typed.
  g_settings.Options.ShowGreekSymbols = false;
  EXPECT_EQ(DisplayUnits("m2"), "m2");
}

TEST_F(TextItemTest, InputsFrameTheirValueAndGreekNamesBeginInTheSymbolFace) {
  const int diameter = AddVariable("D", 0.2L, "m");
  DiagramTextRec input{
      .Kind = TextItemKind::Input, .VarNo = diameter, .Text = "0.2", .ShowUnits = true, .ShowName = true};
  // The value shown is the item's own Text. Name and units come as separate parts, since the frame
  // goes around the value alone.
  const ComposedText shown = ComposeText(input, true);
  EXPECT_TRUE(shown.FramesValue);
  EXPECT_EQ(shown.Name, "D = ");
  EXPECT_EQ(shown.Units, "  [m]");
  // Nothing here needs a markup code: the unit m has no exponent and the name no subscript.
  EXPECT_EQ(shown.Renderer, TextRenderer::Plain);

  const DiagramTextRec greek{.Text = "alpha_1 = 3"};
  const ComposedText alpha = ComposeText(greek, true);
  // The Greek letter leaves Text and is given as a letter of the Symbol face; only "_1 = 3"
  // remains to be parsed as markup.
  EXPECT_EQ(alpha.SymbolName, "a");
  EXPECT_EQ(alpha.Text, "_1 = 3");
  EXPECT_EQ(alpha.Renderer, TextRenderer::Markup);
  const ComposedText rho = ComposeText({.Text = "rho = 7800"}, true);
  EXPECT_EQ(rho.SymbolName, "r");
  EXPECT_EQ(rho.Text, " = 7800") << "the blank before = stays";
  // A difference keeps the rest of its name in the item's own face.
  const ComposedText pressure_drop = ComposeText({.Text = "DELTAP = 138.2"}, true);
  EXPECT_EQ(pressure_drop.SymbolName, "D");
  EXPECT_EQ(pressure_drop.Text, "P = 138.2");
  EXPECT_EQ(ComposeText({.Text = "DELTAT_1 = 5"}, true).Text, "T_1 = 5");

  EXPECT_EQ(ComposeText({.Text = "m_dot"}, true).Text, "m\\.");
  // An index directly behind the name becomes a subscript, while the bracket after a blank, as
  // around a unit, stays as typed.
  EXPECT_EQ(ComposeText({.Text = "x[3]=1"}, true).Text, "x_3=1");
  EXPECT_EQ(ComposeText({.Text = "A [m]"}, true).Text, "A [m]");
}

TEST_F(TextItemTest, RunModeHidesByVariableAndKeepsBoundPlacesThatFit) {
  DiagramTextRec item{.Text = "label", .Bounds = {10, 20, 60, 35}, .Hidden = true};
  // Hidden counts only in run mode, so the item can still be seen outside it.
  EXPECT_TRUE(IsTextDrawn(item, false));
  EXPECT_FALSE(IsTextDrawn(item, true));

  // A hide variable overrules Hidden, which is still true here: 0.0005 counts as zero and shows
  // the item, 0.5 hides it.
  item.HideVar = AddVariable("label.hide", 0.0005L);
  EXPECT_TRUE(IsTextDrawn(item, true));
  MainModule().Variables[item.HideVar].Value = 0.5;
  EXPECT_FALSE(IsTextDrawn(item, true));

  item.LeftVar = AddVariable("label.left", 1E20L);
  item.TopVar = AddVariable("label.top", 99.5L);
  // 1E20 does not fit a coordinate, so Left stays at 10 from Bounds, while 99.5 is rounded to 100
  // for Top. Outside run mode the bound variables are not used.
  const TextPlacement place = PlaceText(item, true);
  EXPECT_EQ(place.Left, 10);
  EXPECT_EQ(place.Top, 100);
  EXPECT_EQ(PlaceText(item, false).Top, 20);

  // The placeholder of a new text is not drawn even outside run mode, where hidden items are.
  EXPECT_FALSE(IsTextDrawn({.Text = std::string(kNewTextPlaceholder)}, false));
}

}  // namespace
}  // namespace zor
