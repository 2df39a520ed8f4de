#include "desktop/plot/plot_form.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QTabBar>

#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_painter.h"
#include "desktop/toolkit/workspace.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

// y = x² at x = 0, 1, ... 10, with the titles that a new plot gets.
MPRRec SquaresPlot(std::string title = "Plot 1") {
  PlotRec curve{.X = {.ColumnName = "x", .Min = 0, .Max = 10, .Step = 2, .MinorTicks = 4},
                .Y = {.ColumnName = "y", .Min = 0, .Max = 100, .Step = 20, .MinorTicks = 4},
                .SymbolKind = 8,
                .ColorIndex = 1};
  for (int x = 0; x <= 10; ++x) {
    curve.X.Values.push_back(x);
    curve.Y.Values.push_back(x * x);
  }
  MPRRec plot{.Title = std::move(title),
              .Settings = {.Frame = {100, 50, 635, 406}, .WindowWidth = 730, .WindowHeight = 506},
              .Curves = {curve}};
  plot.Texts = {{.Text = "x", .Bounds = {362, 455, kUnmeasuredPlotText, kUnmeasuredPlotText}, .FontSize = 18},
                {.Text = "y",
                 .Bounds = {30, 215, kUnmeasuredPlotText, kUnmeasuredPlotText},
                 .Orientation = TextOrientation::Vertical,
                 .FontSize = 18}};
  return plot;
}

class PlotWindowTest : public DesktopTest {
 protected:
  TPlotForm& Window() { return *FindChild<TPlotForm>(); }
};

TEST_F(PlotWindowTest, ShowsThePlotsAsTabs) {
  g_plots.PlotList = {SquaresPlot(), SquaresPlot("Plot 2")};
  ShowPlot(2);
  Settle();
  EXPECT_TRUE(Window().IsShown());
  EXPECT_EQ(Window().TabCaptions(), QStringList({"Plot 1", "Plot 2"}));
  EXPECT_EQ(Window().CurrentTab(), 1);
  Window().SelectTab(0);
  EXPECT_EQ(g_plots.ShownPlot, 1);
  Settle();
  Screenshot(Window(), "plot_window");

  g_plots.PlotList.clear();
  RefreshPlotWindow();
  EXPECT_FALSE(Window().IsShown());
}

}  // namespace
}  // namespace zor
