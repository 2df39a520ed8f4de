#include "desktop/plot/plot_style.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "desktop/plot/plot_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/plot/plot_setup.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using PlotStyleTest = DesktopTest;

QImage Blank(QSize size = {60, 60}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage Symbol(int kind, int count = 5) {
  QImage image = Blank();
  QPainter painter(&image);
  DrawPlotSymbol(PlotCanvas{painter}, {30, 30}, kind, 1, 12, count, QRect(QPoint(10, 10), QPoint(50, 50)),
                 50);
  return image;
}

// The pixels of a row, as 1 where something is drawn.
std::string Row(const QImage& image, int y) {
  std::string row;
  for (int x = 0; x < image.width(); ++x) row += image.pixel(x, y) == qRgb(255, 255, 255) ? '0' : '1';
  return row;
}

TEST_F(PlotStyleTest, LinesGrowWithTheDrawingScale) {
  QImage image = Blank();
  QPainter painter(&image);
  const std::pair<qreal, std::pair<int, int>> kCases[] = {{1, {1, 2}}, {2, {1, 3}}, {4.17, {3, 7}}};
  for (const auto& [scale, widths] : kCases) {
    const PlotCanvas canvas{painter, PlotTarget::Picture, scale};
    SetPlotLineStyle(canvas, kSolidThin, 0);
    EXPECT_EQ(painter.pen().width(), widths.first) << scale;
    EXPECT_EQ(SetPlotLineStyle(canvas, kDashedThick, 0), DashPattern::Dash);
    EXPECT_EQ(painter.pen().width(), widths.second) << scale;
  }
}

TEST_F(PlotStyleTest, SymbolKindsRepeatEveryTwentyOne) {
  EXPECT_EQ(Symbol(22), Symbol(1));
  EXPECT_EQ(Symbol(43), Symbol(1));
  EXPECT_EQ(Symbol(42), Symbol(21));
  EXPECT_NE(Symbol(1), Symbol(8));
  EXPECT_EQ(Symbol(-3), Blank());
  // In a picker, a bar fills its sample but for a pixel at the top and the bottom.
  const QImage bar = Symbol(16, -1);
  EXPECT_EQ(Row(bar, 10), std::string(60, '0'));
  EXPECT_EQ(Row(bar, 11).substr(10, 41), std::string(41, '1'));
  EXPECT_EQ(Row(bar, 50), std::string(60, '0'));
}

TEST_F(PlotStyleTest, DashesRunOnAcrossTheSegmentsOfALine) {
  const auto dashed = [](int segment) {
    QImage image = Blank({100, 3});
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    DashedLine line(DashPattern::Dash, 1);
    for (int x = 0; x < 96; x += segment) line.Draw(painter, QPointF(x, 1), QPointF(x + segment, 1));
    painter.end();
    return Row(image, 1).substr(0, 96);
  };
  const std::string pattern = dashed(96);
  EXPECT_EQ(pattern.substr(0, 32), "11111111111100001111111111110000");
  EXPECT_EQ(dashed(5), pattern);
  EXPECT_EQ(dashed(3), pattern);

  // However fine the scale, the pattern moves on.
  QImage image = Blank({100, 3});
  QPainter painter(&image);
  DashedLine(DashPattern::Dot, 0.01).Draw(painter, QPointF(0, 1), QPointF(90, 1));
}

class PlotTextTest : public DesktopTest {
 protected:
  SmallRectRec Measured(const PlotTextRec& item) {
    QImage image = Blank();
    QPainter painter(&image);
    return MeasurePlotText(PlotCanvas{painter}, item, item.Bounds);
  }
};

TEST_F(PlotTextTest, CodesSetScriptsAndTakeNoRoom) {
  const PlotTextRec plain{.Text = "H2O", .Bounds = {10, 40, 999, 999}, .FontSize = 18};
  PlotTextRec coded = plain;
  coded.Text = "H_2O";
  const SmallRectRec wide = Measured(plain);
  const SmallRectRec narrow = Measured(coded);
  EXPECT_EQ(narrow.Left, 10);
  EXPECT_EQ(narrow.Top, 40);
  EXPECT_LT(narrow.Width(), wide.Width());
  coded.Text = "\\bH\\b\\sa\\n";
  EXPECT_GT(Measured(coded).Width(), 0);

  // "\m" breaks the line; a vertical item stands on its side.
  coded.Text = "one\\mtwo";
  EXPECT_GT(Measured(coded).Height(), 1.8 * wide.Height());
  PlotTextRec vertical = plain;
  vertical.Orientation = TextOrientation::Vertical;
  const SmallRectRec standing = Measured(vertical);
  EXPECT_EQ(standing.Width(), wide.Height());
  EXPECT_EQ(standing.Height(), wide.Width());
}

// The dialog writes a bold x_1 as "\bx_1\\b": the backslash that ends the subscript is followed at once by
// the code that ends the bold, which is a code, not text to draw.
TEST_F(PlotTextTest, ACodeRightAfterTheBackslashThatEndsAScriptIsACode) {
  const auto width = [&](const std::string& text) {
    return Measured({.Text = text, .Bounds = {10, 40, 999, 999}, .FontSize = 18}).Width();
  };
  EXPECT_EQ(width("\\bx_1\\\\b"), width("\\bx_1\\"));
  EXPECT_EQ(width("x_1\\\\i"), width("x_1\\"));
  // Two backslashes before anything else still draw one.
  EXPECT_GT(width("x_1\\\\"), width("x_1\\"));
}

// A fitted curve's legend holds numbers and the same dotted name several times: each accent stands over
// the letter of its own name, not over the middle of all that came before it.
TEST_F(PlotTextTest, AnAccentStandsOverTheNameThatCarriesIt) {
  struct Case {
    std::vector<std::string> Pieces;  // text, a name, text, a name, ...
    std::string Letter;               // the letter under each accent
  };
  const Case kCases[] = {
      {{"", "m_dot", " = 3"}, "m"},
      {{"Q = 3.7E-18 + 2.5*", "m_dot", " - 1.2*(", "m_dot", ")^2"}, "m"},
      {{"y = 4.1E+02 - ", "x_bar", "*3"}, "x"},
  };
  const PlotTextRec style{.Bounds = {10, 10, 999, 999}, .FontSize = 18};
  const QFontMetricsF metrics(PlotFont(style.FontIndex, style.FontSize, style.FontStyle, 1));
  const auto drawn = [&](const std::string& text) {
    QImage image = Blank({520, 60});
    QPainter painter(&image);
    PlotTextRec item = style;
    item.Text = text;
    DrawPlotTextItem(PlotCanvas{painter}, MPRRec{}, item, item.Bounds);
    return image;
  };
  for (const Case& c : kCases) {
    std::string text, unmarked;
    std::vector<qreal> middles;  // of each name's letter
    qreal x = style.Bounds.Left;
    for (size_t n = 0; n < c.Pieces.size(); ++n) {
      const bool name = n % 2 == 1;
      const std::string piece = name ? FixedVarName(c.Pieces[n]) : c.Pieces[n];
      text += piece;
      // The same runs of text with "\n", which draws nothing, in place of the accents' codes.
      std::string plain = piece;
      for (const std::string_view code : {"\\\x01", "\\.", "\\_"}) {
        for (size_t at = plain.find(code); at != std::string::npos; at = plain.find(code, at))
          plain.replace(at, code.size(), "\\n");
      }
      unmarked += plain;
      const QString shown = QString::fromStdString(name ? c.Letter : piece);
      if (name) middles.push_back(x + metrics.horizontalAdvance(shown) / 2);
      x += metrics.horizontalAdvance(shown);
    }
    // What only the accented text has ink in are the accents, in columns apart from each other.
    const QImage marked = drawn(text);
    const QImage bare = drawn(unmarked);
    std::vector<std::pair<int, int>> accents;
    for (int column = 0; column < marked.width(); ++column) {
      bool differs = false;
      for (int row = 0; row < marked.height(); ++row)
        differs |= marked.pixel(column, row) != bare.pixel(column, row);
      if (!differs) continue;
      if (accents.empty() || column > accents.back().second + 2) {
        accents.push_back({column, column});
      } else {
        accents.back().second = column;
      }
    }
    ASSERT_EQ(accents.size(), middles.size()) << text;
    const qreal letter = metrics.horizontalAdvance(QString::fromStdString(c.Letter));
    for (size_t n = 0; n < accents.size(); ++n) {
      const auto [from, to] = accents[n];
      EXPECT_NEAR((from + to) / 2.0, middles[n], 2.5) << text << ", accent " << n;
      EXPECT_LE(to - from, letter + 2) << text << ", accent " << n;
    }
  }
}

TEST_F(PlotTextTest, ATextBoundToAVariableShowsItsValue) {
  ModuleRec& main = MainModule();
  const int number = NewVariable(main, "T");
  main.Variables[number].Value = 300;
  main.Variables[number].Units = "K";
  PlotTextRec item{.Text = "~", .VariableNo = number};
  EXPECT_EQ(ShownText(item), "T=300 [K]");
  item.ShowName = false;
  item.ShowUnits = false;
  EXPECT_EQ(ShownText(item), "300");
  item.VariableNo = number + 1;
  EXPECT_EQ(ShownText(item), "~");
}

TEST_F(PlotTextTest, UnmeasuredItemsAreMeasuredAndBroughtIntoSight) {
  MPRRec plot{
      .Texts = {{.Text = "a", .Bounds = {-20, 5, 999, 999}}, {.Text = "b", .Bounds = {50, 60, 70, 80}}}};
  MeasurePlotTexts(plot);
  EXPECT_EQ(plot.Texts[0].Bounds.Left, 0);
  EXPECT_EQ(plot.Texts[0].Bounds.Top, kPlotTabHeight);
  EXPECT_LT(plot.Texts[0].Bounds.Right, 999);
  EXPECT_EQ(plot.Texts[1].Bounds, (SmallRectRec{50, 60, 70, 80}));
}

}  // namespace
}  // namespace zor
