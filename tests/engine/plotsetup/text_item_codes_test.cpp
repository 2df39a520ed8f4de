/*
 * Checks the helpers that edit a plot text item as a string with embedded backslash codes. Most
 * cases give a string and a span and compare the complete result, so both the placing and the
 * closing of codes are pinned down. The last two tests build plot records instead, for the text of
 * an integral and the style of a new item.
 */
#include "engine/plotsetup/text_item_codes.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(TextItemCodesTest, AnItemsStyleOpensAsCodesAroundItsText) {
  struct Case {
    const char* Text;
    int Style;
    const char* Shown;
  };
  // Styles add up as bits: 1 is bold, 2 italic and 4 underline, so 3 opens italic then bold and
  // closes them in reverse. Trailing blanks are dropped, and text already wrapped in bold is not
  // wrapped again.
  const Case kCases[] = {
      {"x_1", 1, "\\bx_1\\\\b"},  // the subscript is closed before the bold ends
      {"Flow  ", 0, "Flow"},     {"\\bhot\\b", 1, "\\bhot\\b"},
      {"T", 3, "\\i\\bT\\b\\i"}, {"a", 4, "\\-a\\-"},
  };
  for (const Case& c : kCases) EXPECT_EQ(StyleAsCodes(c.Text, c.Style), c.Shown) << c.Text;
}

TEST(TextItemCodesTest, StyleButtonsWrapOrUnwrap) {
  EXPECT_EQ(ToggleStyleCode("abc", kBoldCode), "\\babc\\b");
  EXPECT_EQ(ToggleStyleCode("\\babc\\b", kBoldCode), "abc") << "Two codes are removed instead";
  // The pair need not enclose the text; both codes go wherever they stand.
  EXPECT_EQ(ToggleStyleCode("x\\b_1\\b", kBoldCode), "x_1");
  EXPECT_EQ(ToggleStyleCode("x_1", kItalicCode), "\\ix_1\\\\i");
  EXPECT_EQ(ToggleStyleCode("\\-u", kUnderlineCode), "\\-\\-u\\-") << "One code is not a pair";
}

TEST(TextItemCodesTest, FaceAndColourSpansSwitchBack) {
  // A span is a start and a length, so {1, 2} covers "bc". The last two arguments are the new
  // value and the one to return to afterwards.
  EXPECT_EQ(WrapFaceSpan("abcd", {1, 2}, 3, 0), "a\\fn3bc\\fn0d");
  // A span that ends where a face was switched back: the doubled switch goes.
  EXPECT_EQ(WrapFaceSpan("ab\\fn0", {0, 2}, 3, 0), "\\fn3ab\\fn0");
  EXPECT_EQ(WrapColorSpan("abcd", {0, 4}, 4, 12), "\\fc04abcd\\fc12");
  EXPECT_EQ(WrapColorSpan("abcd", {2, 2}, 15, 0), "ab\\fc15cd\\fc00");
}

TEST(TextItemCodesTest, ASizeSpanReplacesTheSizesAroundIt) {
  EXPECT_EQ(WrapSizeSpan("abcd", {1, 2}, 18, 12), "a\\fs18bc\\fs12d");
  // Resizing a wrapped span, selected with its codes, keeps one pair of codes.
  EXPECT_EQ(WrapSizeSpan("a\\fs18bc\\fs12d", {1, 12}, 24, 12), "a\\fs24bc\\fs12d");
  // Sizes that switched right at the new span's ends go.
  EXPECT_EQ(WrapSizeSpan("a\\fs18bc\\fs12d", {6, 1}, 9, 18), "a\\fs09b\\fs18c\\fs12d");
}

TEST(TextItemCodesTest, SizesAreWholeNumbersInRange) {
  struct Case {
    const char* Text;
    bool ForSpan;
    std::optional<int> Size;
  };
  // A size runs from 1 to 32767, but within a span it stops at 99 because the size code has two
  // digits.
  const Case kCases[] = {{"12", false, 12},
                         {" 7 ", false, 7},
                         {"0", false, std::nullopt},
                         {"32767", false, 32767},
                         {"32768", false, std::nullopt},
                         {"99", true, 99},
                         {"100", true, std::nullopt},
                         {"12.5", false, std::nullopt},
                         {"", false, std::nullopt},
                         {"-3", false, std::nullopt}};
  for (const Case& c : kCases) EXPECT_EQ(ReadTextSize(c.Text, c.ForSpan), c.Size) << c.Text;
}

TEST(TextItemCodesTest, AccentsSymbolsAndLineBreaks) {
  EXPECT_EQ(AccentSpan("mdot", {0, 1}, Accent::Dot), "\\\x01m\\.dot");
  EXPECT_EQ(AccentSpan("x", {0, 1}, Accent::Hat), "\\\x01x\\^");
  size_t caret = 0;
  EXPECT_EQ(InsertSymbol("ab", 1, 'a', &caret), "a\\sa\\nb");
  EXPECT_EQ(caret, 4U) << "After the letter, before \\n";
  EXPECT_EQ(WithoutNewLines("one\\mtwo\\mthree"), "onetwothree");
  EXPECT_TRUE(HasTextCodes("x_1"));
  EXPECT_TRUE(HasTextCodes("\\bx"));
  EXPECT_FALSE(HasTextCodes("plain"));
}

TEST(TextItemCodesTest, TheIntegralItemNamesItsCurve) {
  PlotRec curve;
  curve.X = {.Values = {0, 1, 2, 3, 4}, .ColumnName = "x"};
  curve.Y = {.Values = {0, 1, 4, 9, 16}, .ColumnName = "y"};
  // The exact integral of x squared from 0 to 4 is 64/3, or 21.33; plain trapezoids over these
  // points would give 22.
  EXPECT_EQ(IntegralItemText(curve), "\\s\xF2\\n y d(x) = 21.33");
}

TEST(TextItemCodesTest, ANewItemFollowsThoseBeforeIt) {
  MPRRec plot;
  EXPECT_EQ(NewTextItemStyle(plot, 2).FontSize, 12);
  EXPECT_EQ(NewTextItemStyle(plot, 2).FontIndex, 2);
  plot.Texts.push_back({.FontSize = 12});
  EXPECT_EQ(NewTextItemStyle(plot, 2).FontSize, 15) << "12 * 5 div 4";
  plot.Texts.push_back({.FontSize = 15});
  plot.Texts.push_back({.ColorIndex = 3, .FontSize = 9, .FontIndex = 5, .FontStyle = 2});
  // With three items present the last one's style is taken unchanged: size 9 stays 9 and is not
  // scaled by 5/4.
  const NewTextStyle fourth = NewTextItemStyle(plot, 2);
  EXPECT_EQ(fourth.FontSize, 9);
  EXPECT_EQ(fourth.FontIndex, 5);
  EXPECT_EQ(fourth.FontStyle, 2);
  EXPECT_EQ(fourth.ColorIndex, 3);
}

}  // namespace
}  // namespace zor
