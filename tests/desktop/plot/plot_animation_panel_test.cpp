#include "desktop/plot/plot_animation_panel.h"

#include <QTimer>
#include <QToolButton>

#include "desktop/plot/plot_form.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/table_animation.h"
#include "engine/analysis/table_run.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot_animation.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

// A curve in every frame, an object in frame 1 and texts in frame 2 and from frame 2 on; no wait between
// frames.
class PlotAnimationPanelTest : public DesktopTest {
 protected:
  PlotAnimationPanelTest() {
    MPRRec plot;
    plot.Settings.Frame = {60, 40, 460, 300};
    plot.Settings.AnimationMode = PlotAnimation::Once;
    plot.Settings.AnimationSpeed = 1000;
    plot.Curves.push_back(
        {.X = {.Values = {0, 1}}, .Y = {.Values = {0, 1}}, .LineStyle = 1, .SymbolKind = 3});
    plot.Objects.push_back({.Bounds = {100, 100, 200, 200}, .AnimationFrame = 1});
    plot.Texts.push_back({.Text = "two", .AnimationFrame = 2});
    plot.Texts.push_back({.Text = "from two", .AnimationFrame = -2});
    g_plots.PlotList = {plot};
    g_plots.ShownPlot = 1;
  }

  static MPRRec& Plot() { return g_plots.PlotList[0]; }

  // What shows of the plot: the object, then the two texts.
  static std::string Shown() {
    const MPRRec& plot = Plot();
    std::string shown;
    shown += plot.Objects[0].HiddenInFrame ? '-' : 'o';
    for (const PlotTextRec& text : plot.Texts) shown += text.Visibility < 0 ? '-' : 't';
    return shown;
  }

  QWidget parent_;
  std::vector<std::string> frames_;
  std::function<void()> on_frame_;
  PlotAnimationPanel panel_{&parent_, [this] {
                              frames_.push_back(Shown());
                              if (on_frame_) on_frame_();
                            }};
};

TEST_F(PlotAnimationPanelTest, APlayShowsEachFrameInTurnAndThenTheWholePlot) {
  panel_.FollowPlot();
  EXPECT_TRUE(panel_.isVisibleTo(&parent_)) << "The plot plays once";
  ASSERT_TRUE(panel_.Animate());
  EXPECT_THAT(frames_, testing::ElementsAre("---", "o--", "-tt", "ott")) << "Frames 0, 1, 2, then all";
  EXPECT_FALSE(IsShowingFrame(Plot()));
  EXPECT_TRUE(panel_.StartButton()->isEnabled() && !panel_.StartButton()->isChecked());
}

// As a place stored from a larger window leaves it, and a negative one.
TEST_F(PlotAnimationPanelTest, ThePanelStandsInsideTheView) {
  parent_.resize(400, 300);
  for (const QPoint stored : {QPoint(900, 700), QPoint(-20, 120), QPoint(390, -5)}) {
    Plot().Settings.AnimationPanelLeft = stored.x();
    Plot().Settings.AnimationPanelTop = stored.y();
    panel_.FollowPlot();
    const QRect place = panel_.geometry();
    EXPECT_TRUE(parent_.rect().contains(place)) << stored.x() << "," << stored.y();
    if (stored.y() == 120) {
      EXPECT_EQ(place.topLeft(), QPoint(0, 120));
    }
  }
}

TEST_F(PlotAnimationPanelTest, StopEndsALoopAtTheEndOfItsPassAndEscapeAtOnce) {
  Plot().Settings.AnimationMode = PlotAnimation::Loop;
  on_frame_ = [this] {
    if (frames_.size() == 5) panel_.StopPlay();
  };
  panel_.Animate();
  EXPECT_EQ(frames_.size(), 7U) << "Two passes of three frames, and the whole plot";

  frames_.clear();
  on_frame_ = [this] {
    if (frames_.size() == 2) panel_.EndPlay();
  };
  panel_.Animate();
  EXPECT_EQ(frames_.size(), 3U);
  EXPECT_FALSE(IsShowingFrame(Plot()));
}

TEST_F(PlotAnimationPanelTest, FramesGoToNumberedFiles) {
  ASSERT_TRUE(panel_.Animate(true, folder_ / "plot.jpg"));
  for (const char* name : {"plot_1.jpg", "plot_2.jpg", "plot_3.jpg"})
    EXPECT_TRUE(exists(folder_ / name)) << name;
  EXPECT_FALSE(exists(folder_ / "plot_4.jpg"));
  EXPECT_EQ(frames_.size(), 1U) << "Written, not shown";
}

TEST_F(PlotAnimationPanelTest, APlotWithoutItemsDoesNotPlayAndTheCloseButtonEndsTheSequence) {
  g_plots.PlotList[0].Curves.clear();
  g_plots.PlotList[0].Objects.clear();
  g_plots.PlotList[0].Texts.clear();
  EXPECT_FALSE(panel_.Animate());
  EXPECT_TRUE(frames_.empty());
  panel_.FollowPlot();
  ClickButton(panel_, "Close");
  EXPECT_EQ(Plot().Settings.AnimationMode, PlotAnimation::Off);
  EXPECT_FALSE(panel_.isVisibleTo(&parent_));
}

TEST_F(PlotAnimationPanelTest, SavingDuringAPlayShowsTheWholePlotFirst) {
  Plot().Settings.AnimationMode = PlotAnimation::Loop;
  Plot().Settings.AnimationSpeed = 1;  // five seconds a frame
  ShowPlot(1);
  Settle();
  TPlotForm& window = *FindChild<TPlotForm>();
  EXPECT_TRUE(window.Animation().isVisible());
  Screenshot(window, "plot_animation_panel");
  bool whole_when_saved = false;
  QTimer::singleShot(50, [&] {
    NotifyWindows(ProblemEvent::Saving);
    whole_when_saved = !IsShowingFrame(Plot());
  });
  QElapsedTimer clock;
  clock.start();
  window.Animation().Animate();
  EXPECT_TRUE(whole_when_saved);
  EXPECT_LT(clock.elapsed(), 2000) << "The save ended the play";
}

// Stands for the diagram's animation bar: after each run it asks the Plot window to mark it.
class MarkingAnimation : public TableAnimation {
 public:
  explicit MarkingAnimation(std::function<void(int)> marked) : marked_(std::move(marked)) {}
  int AnimationInterval() override { return 12; }
  void MarkRun(int run) override {
    UpdateAnimate(run);
    marked_(run);
  }
  void DrawRun(int) override {}
  void WaitUntil(int64_t) override {}
  void ShowLoopCounter(int) override {}
  bool IsLooping() override { return false; }
  void StopLooping() override {}

 private:
  std::function<void(int)> marked_;
};

class AnimatedRunTest : public DesktopTest {};

TEST_F(AnimatedRunTest, ACurveOfRows5To10IsMarkedAtTheRowBeingSolved) {
  MakeRuns("y=x^2", {{"x", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"y"}});
  ASSERT_TRUE(DoSolveTable());
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  PlotChoices choices = ProposeChoices(setup, 1, {2});
  choices.FirstRow = 5;
  choices.LastRow = 10;
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  ShowPlot(1);
  Settle();
  TPlotForm& window = *FindChild<TPlotForm>();
  std::map<int, std::vector<QPoint>> marks;
  MarkingAnimation animation([&](int run) { marks[run] = window.Animation().LastMarks(); });
  ASSERT_TRUE(DoSolveTable({.Animation = &animation}));
  MPRRec& plot = *PlotOf(1);
  PlotRec& curve = plot.Curves.front();
  for (int row = 5; row <= 10; ++row) {
    const auto pixel = PointPixel(plot, curve, row - 4);
    ASSERT_TRUE(pixel) << row;
    EXPECT_THAT(marks[row], testing::ElementsAre(QPoint(pixel->first, pixel->second))) << row;
  }
  EXPECT_TRUE(marks[4].empty()) << "A row before the curve's marks nothing";
}

}  // namespace
}  // namespace zor
