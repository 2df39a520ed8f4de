#include "desktop/plot/contour_painter.h"

#include <QImage>
#include <QPainter>

#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_painter.h"
#include "engine/plotsetup/band_options.h"
#include "engine/plotsetup/contour_tracing.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

constexpr SmallRectRec kFrame{100, 50, 500, 450};

// z = x² + y² over -1..1, straight from the formula.
ValueGrid Bowl(int r) {
  ValueGrid grid(r);
  for (int i = 0; i <= r; ++i) {
    for (int j = 0; j <= r; ++j) {
      const Real x = -1 + 2.0L * i / r;
      const Real y = -1 + 2.0L * j / r;
      grid.At(i, j) = x * x + y * y;
    }
  }
  return grid;
}

PlotRec Square(PlotKind kind) {
  PlotRec curve{.Kind = kind};
  curve.X.Min = curve.Y.Min = -1;
  curve.X.Max = curve.Y.Max = 1;
  curve.X.Step = curve.Y.Step = 0.5;
  return curve;
}

MPRRec BandPlot(ContourLevels levels, BandOptions options = {}) {
  PlotRec curve = Square(PlotKind::ColorBands);
  StoreBandGrid(curve, Bowl(50), {.Levels = levels, .Gradient = options.Gradient});
  SetBandOptions(curve, options);
  return {.Title = "Bands", .Settings = {.Frame = kFrame}, .Curves = {curve}};
}

// As the Plot window paints it, or (shapes) as a target that keeps no pixels gets it.
QImage Render(MPRRec plot, bool colour = true, bool shapes = false) {
  PreparePlot(plot);
  QImage image(640, 500, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DisplayPlot(PlotCanvas{.Painter = painter, .InColour = colour, .RasterOps = !shapes}, plot,
              PlotGeometry::Of(plot));
  painter.end();
  return image;
}

// The pixel of (x, y) in the square frame.
QColor At(const QImage& image, Real x, Real y) {
  return image.pixelColor(static_cast<int>(300 + x * 200), static_cast<int>(250 - y * 200));
}

class ContourPainterTest : public DesktopTest {};

TEST_F(ContourPainterTest, BandsRunFromBlueInTheMiddleToRedInTheCornersWithTheirScale) {
  const QImage blue_red = Render(BandPlot({0.25, 1.75, 0.25}, {.FullSpectrum = false}));
  EXPECT_EQ(At(blue_red, 0, 0), QColor(0, 0, 255)) << "below the lowest level";
  EXPECT_EQ(At(blue_red, 0.95, 0.95), QColor(255, 0, 0)) << "above the highest";
  // z = 0.98 lies in band 3 of 6, between 0.75 and 1: Round(3/6 x 255) = 128.
  EXPECT_EQ(At(blue_red, 0.7, -0.7), QColor(128, 0, 127));

  const QImage rainbow = Render(BandPlot({0.25, 1.75, 0.25}));
  EXPECT_EQ(At(rainbow, 0, 0), QColor(0, 0, 255));
  EXPECT_EQ(At(rainbow, -0.95, 0.95), QColor(255, 0, 0));
  EXPECT_EQ(At(rainbow, 0.7, 0.7), QColor(129, 255, 0));
  // The scale right of the frame: band 0 at its top, band 7 at its bottom, labels beside it.
  EXPECT_EQ(rainbow.pixelColor(130 + 400, 55), QColor(0, 0, 255));
  EXPECT_EQ(rainbow.pixelColor(130 + 400, 420), QColor(255, 0, 0));
  int ink = 0;
  for (int y = 50; y < 450; ++y)
    for (int x = 545; x < 600; ++x) ink += qGray(rainbow.pixel(x, y)) < 128;
  EXPECT_GT(ink, 100);
}

TEST_F(ContourPainterTest, BandsCoverTheFrameWithoutSeamsWhateverTheNumberOfLevels) {
  // Every height below the lowest level: one colour, in every pixel of the frame.
  const QImage one_band = Render(BandPlot({5, 6, 0.5}, {.FullSpectrum = false}));
  int other = 0;
  for (int y = kFrame.Top + 1; y < kFrame.Bottom; ++y)
    for (int x = kFrame.Left + 1; x < kFrame.Right; ++x)
      other += one_band.pixelColor(x, y) != QColor(0, 0, 255);
  EXPECT_EQ(other, 0);
  // A million levels: z = 0.98 lies near band 490,000, Round(0.49 x 255) = 125; the pixel's own height
  // is a little off the point's.
  const QImage fine = Render(BandPlot({0, 2, 2E-6L}, {.FullSpectrum = false}));
  const QColor middle = At(fine, 0.7, -0.7);
  EXPECT_NEAR(middle.red(), 125, 2);
  EXPECT_EQ(middle.red() + middle.blue(), 255);
  EXPECT_EQ(At(fine, 0.02, 0.02), QColor(0, 0, 255));
}

TEST_F(ContourPainterTest, ShapesForMetafilesGiveTheBandsOfThePicture) {
  struct Case {
    ContourLevels Levels;
    bool Colour;
  };
  const Case cases[] = {{{0.25, 1.75, 0.25}, true}, {{0.25, 1.75, 0.25}, false}, {{0, 2, 2E-6L}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Levels.Step << (c.Colour ? " colour" : " grey"));
    const MPRRec plot = BandPlot(c.Levels, {.FullSpectrum = false});
    const QImage picture = Render(plot, c.Colour);
    const QImage shapes = Render(plot, c.Colour, /*shapes=*/true);
    for (const auto& [x, y] : {std::pair{0.0L, 0.0L}, {0.7L, -0.7L}, {0.95L, 0.95L}, {-0.3L, 0.6L}}) {
      const QColor a = At(picture, x, y);
      const QColor b = At(shapes, x, y);
      EXPECT_NEAR(a.red(), b.red(), 2) << x << ", " << y;
      EXPECT_NEAR(a.blue(), b.blue(), 2) << x << ", " << y;
    }
  }
}

TEST_F(ContourPainterTest, EveryContourKindShowsInThePlotWindow) {
  MPRRec lines{.Title = "Lines", .Settings = {.Frame = kFrame}, .Curves = {Square(PlotKind::ContourLines)}};
  lines.Curves.front().ColorIndex = 2;
  TraceContourLines(lines, 0, Bowl(50), {.Levels = {0.25, 1.75, 0.25}});
  MPRRec gradient = BandPlot({0.25, 1.75, 0.25}, {.Gradient = true, .Density = 5, .ShowContours = true});
  gradient.Title = "Gradient";
  g_plots.PlotList = {BandPlot({0.25, 1.75, 0.25}), gradient, lines};
  for (int n = 1; n <= 3; ++n) {
    ShowPlot(n);
    Settle();
    TPlotForm* window = FindChild<TPlotForm>();
    ASSERT_TRUE(window);
    Screenshot(*window, QString("contour_%1").arg(ToQString(g_plots.PlotList[n - 1].Title).toLower()));
  }
  // The arcs of 1.75 cut the corners too closely for a label to stand inside the frame.
  EXPECT_EQ(lines.Texts.size(), 6u);
}

TEST_F(ContourPainterTest, GreyPrintGoesFromBlackToWhite) {
  const QImage grey = Render(BandPlot({0.25, 1.75, 0.25}), false);
  EXPECT_EQ(At(grey, 0, 0), QColor(Qt::black));
  EXPECT_EQ(At(grey, 0.95, 0.95), QColor(255, 255, 255));
  EXPECT_EQ(At(grey, 0.7, -0.7), QColor(85, 85, 85)) << "band 3 of 6: 2 x 254 / 6 + 1";
  // A step beyond the range leaves no band between the levels: what lies above takes the first grey.
  const QImage single = Render(BandPlot({0.5, 1, 2}), false);
  EXPECT_EQ(At(single, 0, 0), QColor(Qt::black));
  EXPECT_EQ(At(single, 0.95, 0.95), QColor(1, 1, 1));
}

TEST_F(ContourPainterTest, GradientArrowsAloneLeaveTheBandsOut) {
  const QImage arrows =
      Render(BandPlot({0.25, 1.75, 0.25}, {.Gradient = true, .Density = 5, .ShowContours = false}));
  int black = 0;
  int coloured = 0;
  for (int y = 51; y < 450; ++y) {
    for (int x = 101; x < 500; ++x) {
      const QColor c = arrows.pixelColor(x, y);
      black += c == Qt::black;
      coloured += c.saturation() > 0;
    }
  }
  EXPECT_GT(black, 500);
  EXPECT_EQ(coloured, 0);
  // Arrows point downhill: left of the middle the heads, which are filled, lie on the right of their shafts.
}

TEST_F(ContourPainterTest, ContourLinesDrawTheirSegmentsInTheirColour) {
  PlotRec lines = Square(PlotKind::ContourLines);
  lines.ColorIndex = 2;
  // One segment across the middle, and a lone last point that draws nothing.
  lines.X.Values = {-0.5, 0.5, 0.9};
  lines.Y.Values = {0, 0, 0.9};
  const QImage image = Render({.Settings = {.Frame = kFrame}, .Curves = {lines}});
  EXPECT_NE(At(image, 0, 0), QColor(Qt::white));
  EXPECT_EQ(At(image, 0, 0), At(image, 0.3, 0));
  EXPECT_EQ(At(image, 0.7, 0), QColor(Qt::white));
}

TEST_F(ContourPainterTest, ADamagedGridHeaderPaintsNothing) {
  const PlotRec sound = BandPlot({0.25, 1.75, 0.25}).Curves.front();
  struct Case {
    const char* name;
    std::function<void(PlotRec&)> damage;
  };
  const Case cases[] = {
      {"counts differ", [](PlotRec& c) { c.Y.Values[0] = 40; }},
      {"no cells", [](PlotRec& c) { c.X.Values[0] = c.Y.Values[0] = 0; }},
      {"too many cells", [](PlotRec& c) { c.X.Values[0] = c.Y.Values[0] = 101; }},
      {"a count that is no number", [](PlotRec& c) { c.X.Values[0] = c.Y.Values[0] = NAN; }},
      {"limits reversed", [](PlotRec& c) { std::swap(c.X.Values[1], c.X.Values[2]); }},
      {"limits not finite", [](PlotRec& c) { c.Y.Values[2] = INFINITY; }},
      {"grid cut short", [](PlotRec& c) { c.X.Values.resize(100); }},
      {"header cut short", [](PlotRec& c) { c.Y.Values.resize(8); }},
      {"no step", [](PlotRec& c) { c.Y.Values[5] = 0; }},
      {"a step that is no number", [](PlotRec& c) { c.Y.Values[5] = NAN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotRec damaged = sound;
    c.damage(damaged);
    const QImage image = Render({.Settings = {.Frame = kFrame}, .Curves = {damaged}});
    EXPECT_EQ(At(image, 0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(530, 55), QColor(Qt::white)) << "no scale either";
  }
}

}  // namespace
}  // namespace zor
