/*
 * Paints plots into images or windows and judges the result mostly by counting dark pixels in
 * chosen strips around the frame. Small builders make curves, texts and whole plots with one fixed
 * frame, so the strips can be given relative to it. A plot usually goes through PreparePlot, then
 * PlotGeometry::Of, then DisplayPlot, and the pixels are read afterwards. Other tests go through
 * the plot window, the bitmap renderer or text measuring, and some change global settings, the
 * plot list or the pending error.
 */
#include "desktop/plot/plot_painter.h"

#include <QImage>
#include <QPainter>

#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_style.h"
#include "desktop/plot/plot_text.h"
#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/plot/plot_setup.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

// Left, top, right and bottom: 535 pixels wide and 356 high. The pixel strips that the tests scan
// are offsets from these edges.
constexpr SmallRectRec kFrame{100, 50, 635, 406};

// Samples f at evenly spaced points with both ends included, so 0 to 10 with 11 points gives steps
// of 1. It needs at least two points, as it divides by points - 1. The y limits are left at their
// defaults for the caller to set.
PlotRec Curve(const std::function<Real(Real)>& f, Real from, Real to, int points) {
  PlotRec curve{.X = {.ColumnName = "x", .Min = from, .Max = to}, .Y = {.ColumnName = "y"}};
  for (int i = 0; i < points; ++i) {
    const Real x = from + (to - from) * i / (points - 1);
    curve.X.Values.push_back(x);
    curve.Y.Values.push_back(f(x));
  }
  return curve;
}

// Only the top left corner is given; the right and bottom carry the marker for a text that has not
// been measured yet.
PlotTextRec Text(std::string text, int left, int top,
                 TextOrientation orientation = TextOrientation::Horizontal) {
  return {.Text = std::move(text),
          .Bounds = {left, top, kUnmeasuredPlotText, kUnmeasuredPlotText},
          .Orientation = orientation,
          .FontSize = 18};
}

MPRRec Plot(std::string title, std::vector<PlotRec> curves, std::vector<PlotTextRec> texts = {}) {
  // Line numbers start at 1, one above the curve's index in the vector.
  for (size_t n = 0; n < curves.size(); ++n) curves[n].LineNo = static_cast<int>(n) + 1;
  return {.Title = std::move(title),
          .Settings = {.Frame = kFrame, .WindowWidth = 760, .WindowHeight = 520},
          .Curves = std::move(curves),
          .Texts = std::move(texts)};
}

// A plot of each kind that the painter draws, for a look at them side by side.
std::vector<MPRRec> Gallery() {
  std::vector<MPRRec> plots;

  // 20 log10(x) runs from 0 at x = 1 to 60 at x = 1000, which is exactly the y range set below.
  PlotRec decades = Curve([](Real x) { return 20 * std::log10(x); }, 1, 1000, 50);
  decades.X.Log = decades.X.LogMinor = decades.X.Grid = true;
  // Replaces the whole y axis record. The old values are copied into the new record before the
  // assignment, so the samples survive while the other fields start afresh.
  decades.Y = {
      .Values = decades.Y.Values, .ColumnName = "gain", .Min = 0, .Max = 60, .Step = 10, .Grid = true};
  decades.LineStyle = kDashedThick;
  decades.ColorIndex = 2;
  MPRRec log_plot = Plot("Decades", {decades},
                         {Text("f [Hz]", 330, 455), Text("G [dB]", 30, 190, TextOrientation::Vertical)});
  log_plot.Settings.GridStyle = 1;
  log_plot.Texts.push_back({.Text = "20 log_10(f)",
                            .Bounds = {170, 70, 999, 999},
                            .FontSize = 14,
                            .Opaque = true,
                            .Boxed = true,
                            .LegendLine = 1});
  plots.push_back(log_plot);

  PlotRec squares = Curve([](Real x) { return x * x; }, 0, 10, 11);
  squares.X.Step = 2;
  squares.X.MinorTicks = 4;
  squares.Y.Max = 100;
  squares.Y.Step = 20;
  squares.SymbolKind = 2;
  squares.ColorIndex = 1;
  PlotRec cubes = Curve([](Real x) { return x * x * x; }, 0, 10, 11);
  // Both curves share one x scale. The cubes reach 1000 against 100 for the squares, so they get
  // the secondary y scale.
  cubes.X = squares.X;
  cubes.Y.Max = 1000;
  cubes.Y.Step = 200;
  cubes.Y.Side = kSecondarySide;
  cubes.SymbolKind = 10;
  cubes.ColorIndex = 2;
  cubes.LineStyle = kDashDotThin;
  plots.push_back(Plot("Overlay", {squares, cubes},
                       {Text("x", 362, 455), Text("y", 30, 215, TextOrientation::Vertical),
                        Text("z", 700, 215, TextOrientation::Vertical)}));

  PlotRec errors = Curve([](Real x) { return 25000 * x; }, 1, 10, 10);
  errors.X.Min = 0;
  errors.Y.Max = 2.5E5L;
  errors.Y.Step = 5E4L;
  errors.Y.LabelFormat = {NumberStyle::Exponential, 1};
  errors.Y.ErrorBars = true;
  // One error for each of the ten points. The last point is 250000, the top of the axis, so its
  // upper error would end at 262000, beyond the frame.
  errors.Y.Upper.Errors.assign(10, 12000);
  errors.X.LabelFormat = {NumberStyle::Exponential, 1};
  errors.X.Max = 10;
  errors.X.Step = 2;
  errors.SymbolKind = 1;
  errors.LineStyle = kNoLine;
  errors.ColorIndex = 3;
  plots.push_back(Plot("Errors", {errors}, {Text("H_2O at T_sat=100 \\sa\\n\\u2\\n", 150, 70)}));

  PlotRec bars = Curve([](Real x) { return 3 + std::sin(x); }, 1, 8, 8);
  // The bars stand at 1 to 8 and the axis runs from 0 to 9, which leaves one unit free at either
  // end.
  bars.X.Min = 0;
  bars.X.Max = 9;
  bars.X.Step = 1;
  bars.Y.Max = 5;
  bars.Y.Step = 1;
  bars.SymbolKind = 17;
  bars.SymbolSize = 12;
  bars.LineStyle = kNoLine;
  bars.ColorIndex = 4;
  MPRRec bar_plot = Plot("Bars", {bars});
  bar_plot.Settings.Axes[kBottomX].AxisLabelAngle = 45;
  bar_plot.Settings.Axes[kLeftY].AxisLabelAngle = 30;
  plots.push_back(bar_plot);

  PlotRec smooth = Curve([](Real x) { return std::sin(x); }, 0, 6, 8);
  smooth.Y.Min = -1.2L;
  smooth.Y.Max = 1.2L;
  smooth.Y.Step = 0.4L;
  smooth.X.Step = 1;
  smooth.Smoothing = 1;
  smooth.SymbolKind = 14;
  smooth.ColorIndex = 13;
  smooth.Y.ZeroLine = true;
  MPRRec spline = Plot("Spline", {smooth});
  // The line's bounds are its two end points, not an ordered rectangle: it runs from (450, 300) up
  // and left to (380, 250). Sorting the corners would change its direction and with it the arrow.
  spline.Objects = {{.Kind = ObjectKind::Line,
                     .Bounds = {450, 300, 380, 250},
                     .ArrowKind = ArrowHead::Filled,
                     .ArrowSize = 4,
                     .OneArrow = true},
                    {.Kind = ObjectKind::Rectangle,
                     .Bounds = {460, 290, 600, 340},
                     .LineStyle = 2,
                     .FillColor = 0xE0FFFF,
                     .FillPattern = FillPatternKind::Solid,
                     .ArrowSize = 12}};
  spline.Texts.push_back({.Text = "a spline", .Bounds = {475, 305, 999, 999}, .FontSize = 14});
  plots.push_back(spline);
  return plots;
}

class PlotPainterTest : public DesktopTest {};

TEST_F(PlotPainterTest, EveryKindOfPlotIsDrawnOnTheWindowAndInPictures) {
  g_plots.PlotList = Gallery();
  // Plots are numbered from 1 for ShowPlot, while the list is indexed from 0.
  for (int n = 1; n <= std::ssize(g_plots.PlotList); ++n) {
    ShowPlot(n);
    Settle();
    TPlotForm& window = *FindChild<TPlotForm>();
    Screenshot(window, QString("plot_%1").arg(ToQString(g_plots.PlotList[n - 1].Title).toLower()));
  }
  // Right of the frame, the overlay's second scale has labels.
  MPRRec& overlay = g_plots.PlotList[1];
  // Prepared before the geometry is taken, because the geometry is computed from the plot's
  // current contents.
  PreparePlot(overlay);
  QImage image(800, 520, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DisplayPlot(PlotCanvas{painter}, overlay, PlotGeometry::Of(overlay));
  // Painting is ended before the pixels are read.
  painter.end();
  int dark = 0;
  for (int y = kFrame.Top; y < kFrame.Bottom; ++y) {
    // Starts 8 pixels right of the frame, past its line, and ends at column 694, before the "z"
    // title at 700. The title therefore cannot stand in for missing labels.
    for (int x = kFrame.Right + 8; x < kFrame.Right + 60; ++x) dark += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 100);
}

TEST_F(PlotPainterTest, LabelsOfManyDecadesDoNotStandOnEachOther) {
  // One sample for each power of ten from -20 to 3. That is 23 decades on a frame 356 pixels high,
  // about 15 pixels for each, too tight for a label of ordinary height at every decade.
  PlotRec curve = Curve([](Real x) { return std::pow(10.0L, x); }, -20, 3, 24);
  curve.X.Step = 5;
  curve.Y = {.Values = curve.Y.Values, .ColumnName = "y", .Min = 1E-20L, .Max = 1000, .Log = true};
  MPRRec plot = Plot("Decades", {curve});
  PreparePlot(plot);
  QImage image(800, 520, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DisplayPlot(PlotCanvas{painter}, plot, PlotGeometry::Of(plot));
  painter.end();

  // The rows of the label column that hold ink, in runs: one run for each label, with white between.
  std::vector<int> runs;
  bool inked = false;
  // Reaches 20 rows past the frame at both ends, since the first and last labels can stick out
  // beyond it.
  for (int y = kFrame.Top - 20; y < kFrame.Bottom + 20; ++y) {
    bool ink = false;
    // Stops short of the frame so that its line does not join the labels into one run.
    for (int x = 0; x < kFrame.Left - 4 && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    // A run is opened when ink follows white, so runs.back() below has an element to count in.
    if (ink && !inked) runs.push_back(0);
    if (ink) ++runs.back();
    inked = ink;
  }
  // The two checks work together: merged labels would make a few long runs, and a column with too
  // few labels would fail on the count.
  EXPECT_GE(runs.size(), 4U);
  for (const int rows : runs) EXPECT_LT(rows, 40) << "Labels run into each other";
}

QImage Painted(MPRRec& plot) {
  // Changes the caller's plot, which is why it comes in by non-const reference.
  PreparePlot(plot);
  QImage image(800, 520, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DisplayPlot(PlotCanvas{painter}, plot, PlotGeometry::Of(plot));
  return image;
}

// The widths of the runs of columns that hold ink in the given rows, left to right.
std::vector<int> InkRuns(const QImage& image, int from_x, int to_x, int from_y, int to_y) {
  // The ranges exclude their upper ends. Columns reading white, ink, ink, white, ink give {2, 1}.
  // An empty result means no ink at all, which TitleGap uses to test a single column.
  std::vector<int> runs;
  bool inked = false;
  for (int x = from_x; x < to_x; ++x) {
    bool ink = false;
    for (int y = from_y; y < to_y && !ink; ++y) ink = qGray(image.pixel(x, y)) < 128;
    if (ink && !inked) runs.push_back(0);
    if (ink) ++runs.back();
    inked = ink;
  }
  return runs;
}

TEST_F(PlotPainterTest, PowersOfTenOnTheXAxisThatWouldOverlapAreDropped) {
  PlotRec curve = Curve([](Real x) { return x; }, 0, 100000, 11);
  // Steps of 2000 up to 100000 ask for 51 labels on 535 pixels, under 11 pixels for each.
  curve.X.Step = 2000;
  curve.X.LabelFormat = {NumberStyle::Exponential, 1};
  curve.Y.Max = 100000;
  curve.Y.Step = 20000;
  MPRRec plot = Plot("Powers", {curve});
  const QImage image = Painted(plot);
  // Scans the full image width but starts 4 rows below the frame, so the bottom line of the frame
  // does not count as one wide run.
  const std::vector<int> runs = InkRuns(image, 0, 800, kFrame.Bottom + 4, kFrame.Bottom + 40);
  // Labels apart, with white between them, not 51 of them over each other.
  EXPECT_GE(runs.size(), 3U);
  for (const int width : runs) EXPECT_LT(width, 120) << "Labels run into each other";
}

// A name kept as it stands takes the room of its plain characters, as every text does with the codes off:
// Steam_IAPWS shows no subscript.
TEST_F(PlotPainterTest, ALiteralTextIsDrawnWithoutItsCodes) {
  QImage image(300, 60, QImage::Format_RGB32);
  QPainter painter(&image);
  const PlotCanvas canvas{painter};
  PlotTextRec item{.Text = "Steam_IAPWS", .FontSize = 14};
  // All three measurements start from the same unmeasured box, so a difference can come only from
  // how the codes are read.
  const SmallRectRec start = {10, 10, kUnmeasuredPlotText, kUnmeasuredPlotText};
  const SmallRectRec coded = MeasurePlotText(canvas, item, start);
  item.Literal = true;
  const SmallRectRec literal = MeasurePlotText(canvas, item, start);
  // This option is global, not part of the item, so it is put back before the checks.
  g_settings.Options.ShowGreekSymbols = false;
  item.Literal = false;
  const SmallRectRec plain = MeasurePlotText(canvas, item, start);
  g_settings.Options.ShowGreekSymbols = true;
  EXPECT_EQ(literal, plain);
  EXPECT_NE(coded, plain) << "the codes are read where the item is not literal";
}

TEST_F(PlotPainterTest, RightAxisLabelsStandThreePixelsFromTheFrame) {
  PlotRec left = Curve([](Real x) { return x; }, 0, 10, 11);
  left.Y.Max = 10;
  left.Y.Step = 2;
  // The same data on both sides; only the right axis is measured.
  PlotRec right = left;
  right.Y.Side = kSecondarySide;
  MPRRec plot = Plot("Right", {left, right});
  const QImage image = Painted(plot);
  // Starts at the image width, beyond the scanned strip. If no label is drawn it stays 800 and the
  // upper bound below fails.
  int nearest = 800;
  for (int y = kFrame.Top - 10; y < kFrame.Bottom + 10; ++y) {
    // Begins two pixels out, so that the frame's own line is not taken for a label.
    for (int x = kFrame.Right + 2; x < kFrame.Right + 40; ++x) {
      if (qGray(image.pixel(x, y)) < 128) nearest = std::min(nearest, x);
    }
  }
  // A glyph may start a pixel inside its box.
  EXPECT_GE(nearest - kFrame.Right, 3);
  EXPECT_LE(nearest - kFrame.Right, 5);
}

// The white between the left y title and the numbers of its axis, in pixels of the target, across the rows
// of the title: from the title's last inked column to the first of the numbers.
int TitleGap(MPRRec& plot, qreal scale) {
  const SmallRectRec frame = plot.Settings.Frame;
  // The image ends two units left of the frame, which keeps the frame line out of the ink runs. At
  // scale 1 it is 98 by 426 pixels.
  const QSize size(qCeil((frame.Left - 2) * scale), qCeil((frame.Bottom + 20) * scale));
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const PlotCanvas canvas{painter, scale == 1 ? PlotTarget::Window : PlotTarget::Printer, scale, true, false};
  // The geometry is stretched by the same factor that the canvas is given; the two have to agree
  // for texts and positions to match.
  const PlotGeometry geometry = PlotGeometry::Of(plot).Scaled({0, 0}, scale, {0, 0});
  DisplayPlot(canvas, plot, geometry);
  painter.end();
  // Takes the plot's first text for the title, so a caller must put the y title at the front. Its
  // rows are already in target pixels.
  const SmallRectRec title = geometry.Texts.front();
  const std::vector<int> runs = InkRuns(image, 0, image.width(), title.Top, title.Bottom);
  EXPECT_GE(runs.size(), 2U) << "the title and the numbers are apart";
  // The runs hold only widths: find where the second run starts.
  int x = 0;
  while (x < image.width() && InkRuns(image, x, x + 1, title.Top, title.Bottom).empty()) ++x;
  // x is the first inked column, so adding the first run's width gives the first white column
  // after the title. A title in columns 30 to 44 has x = 30 and a run of 15, hence 45; numbers
  // that begin at 49 then leave a gap of 4.
  const int title_end = x + runs.front();
  int numbers = title_end;
  while (numbers < image.width() && InkRuns(image, numbers, numbers + 1, title.Top, title.Bottom).empty())
    ++numbers;
  return numbers - title_end;
}

// The left labels of a page stand a little further from the frame than the window's, stretched: the y
// title keeps its room from them all the same.
TEST_F(PlotPainterTest, ThePrintedYTitleStandsAsClearOfTheNumbersAsOnTheWindow) {
  // The values run from 0.282 to 0.29, inside the axis range of 0.28 to 0.35.
  PlotRec curve = Curve([](Real x) { return 0.28L + x / 1E6L; }, 2000, 10000, 10);
  curve.X.Step = 1000;
  curve.Y.Min = 0.28L;
  curve.Y.Max = 0.35L;
  curve.Y.Step = 0.01L;
  PlotTextRec title = Text("eta_th", kFrame.Left - 20, 190, TextOrientation::Vertical);
  title.FontStyle = 1;
  // Marks the text as the left axis title rather than a free text.
  title.AxisLabelKind = AxisTitle::LeftY;
  MPRRec plot = Plot("Efficiency", {curve}, {title});
  plot.Settings.Axes[kLeftY].AxisFontSize = 18;
  // Comes before the gap is measured, since it may move the title.
  KeepYTitlesClearOfScales(plot);
  PreparePlot(plot);
  // As near the numbers as a title may stand on the window, a few pixels off them.
  SmallRectRec& bounds = plot.Texts.front().Bounds;
  // Moves the title so that exactly 4 pixels remain: a gap of 9 gives a shift of 5 to the right, a
  // gap of 2 a shift of 2 to the left. Both edges move together, so the measured width is kept.
  const int shift = TitleGap(plot, 1) - 4;
  bounds.Left += shift;
  bounds.Right += shift;
  const int on_window = TitleGap(plot, 1);
  // The scaled checks compare with this value, so the test stops here if the shift did not give
  // it.
  ASSERT_EQ(on_window, 4);
  for (const qreal scale : {4.0, 8.0, 12.5}) {
    SCOPED_TRACE(scale);
    // The gap is brought back to window pixels, with one pixel allowed for rounding. At scale 12.5
    // the title must stay at least 37.5 target pixels clear.
    EXPECT_GE(TitleGap(plot, scale) / scale, on_window - 1);
  }
}

// A picture is as large as what the plot draws, not only as its frame and margin.
TEST_F(PlotPainterTest, APictureHoldsTheLabelsThatReachPastTheFrame) {
  PlotRec curve = Curve([](Real x) { return x / 100000; }, 0, 100000, 11);
  // The last label, at 100000, belongs to the right edge of the frame. In the large font set
  // below, about half of its width lies beyond that edge.
  curve.X.Step = 20000;
  curve.Y.Step = 0.2L;
  MPRRec plot = Plot("Wide", {curve});
  plot.Settings.Axes[kBottomX].AxisFontSize = 30;
  g_settings.Options.ClipboardResolution = 1;  // the screen's
  const QImage image = RenderPlotBitmap(plot);
  int rightmost = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) rightmost = std::max(rightmost, x);
    }
  }
  // At least five columns without dark ink must remain at the right edge. A label cut off by the
  // picture would have ink up to the last columns.
  EXPECT_LT(rightmost, image.width() - 5) << "The last label is cut";
}

TEST_F(PlotPainterTest, DrawingLeavesThePendingErrorAndStopsOnAFailedFit) {
  MPRRec plot = Plot("Fit", {Curve([](Real x) { return x * x; }, 0, 10, 20)});
  plot.Curves[0].Smoothing = 256 - 9;  // an order that the fit refuses
  plot.Curves[0].SymbolStep = 0;       // no symbols, and no error bars, which would never move on
  plot.Curves[0].Y.ErrorBars = true;
  plot.Curves[0].Y.Upper.Errors.assign(20, 1);
  // Raised before drawing, so the refused fit happens while another error is already pending.
  // Drawing must neither clear that error nor replace it.
  Fail(Msg::Cancelled);
  g_plots.PlotList = {plot};
  ShowPlot(1);
  Settle();
  EXPECT_TRUE(FailedWith(Msg::Cancelled));
  // The refused fit is switched off in the listed plot. The list holds a copy, so the local plot
  // would not show the change.
  EXPECT_EQ(g_plots.PlotList[0].Curves[0].Smoothing, 0);
  // The pending error is global state and would otherwise outlive this test.
  ClearError();
}

TEST_F(PlotPainterTest, AxisLimitsFollowTheVariablesBoundToThem) {
  ModuleRec& main = MainModule();
  // Creates a variable in the main module and returns its number, which is how an axis refers to
  // it.
  const auto variable = [&](const char* name, Real value, int state) {
    const int number = NewVariable(main, name);
    main.Variables[number].Value = value;
    main.Variables[number].State = state;
    return number;
  };
  const int known = variable("ymin", 7, -1);
  const int unused = variable("ymax", 50, kStateUnused);
  const int unreached = variable("ystep", -9999, -1);
  PlotRec left = Curve([](Real x) { return x; }, 0, 10, 11);
  PlotRec right = left;
  right.Y.Side = kSecondarySide;
  right.Y.Max = 20;
  right.Y.Step = 4;
  MPRRec plot = Plot("Bound", {left, right});
  // The order is minimum, maximum, step. Only the first variable is taken over: the minimum
  // becomes 7, while the unused variable and the one holding -9999 leave 20 and 4 as they were.
  plot.Settings.Axes[kRightY].AxisLimitVars = {known, unused, unreached};
  PreparePlot(plot);
  EXPECT_EQ(plot.Curves[1].Y.Min, 7);
  EXPECT_EQ(plot.Curves[1].Y.Max, 20);
  EXPECT_EQ(plot.Curves[1].Y.Step, 4);
  // The left axis has no bound variables and must not pick up the limits of the right one.
  EXPECT_EQ(plot.Curves[0].Y.Min, 0);
}

TEST_F(PlotPainterTest, APictureObjectShowsItsMetafile) {
  // The overlay plot, by its place in the gallery.
  MPRRec source = Gallery()[1];
  MPRRec plot = Plot("Picture", {Curve([](Real x) { return x; }, 0, 1, 2)});
  plot.Objects = {
      {.Kind = ObjectKind::Picture, .Bounds = {150, 80, 450, 300}, .Picture = RenderPlotMetafile(source)}};
  PreparePlot(plot);
  QImage image(760, 520, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect drawn = DisplayPlot(PlotCanvas{painter}, plot, PlotGeometry::Of(plot));
  painter.end();
  // DisplayPlot returns the area it drew on. QRect takes a width and a height, so the bounds 150,
  // 80, 450, 300 become 300 by 220.
  EXPECT_TRUE(drawn.contains(QRect(150, 80, 300, 220)));
  int blue = 0;
  for (int y = 80; y < 300; ++y) {
    // Adds 1 for a pixel whose blue exceeds its red by more than 60. Black, white and grey have
    // equal parts and give 0, so axes and labels in those shades do not count, but a blue curve
    // inside the picture does.
    for (int x = 150; x < 450; ++x) blue += qBlue(image.pixel(x, y)) - qRed(image.pixel(x, y)) > 60;
  }
  EXPECT_GT(blue, 50);
}

}  // namespace
}  // namespace zor
