#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

#include "desktop/macros/interpreter.h"
#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_toolbar.h"
#include "desktop/plot/surface_panel.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/printing/printer_panel.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/surface_scene.h"
#include "engine/plotsetup/contour_setup.h"
#include "engine/tables/new_lookup.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/sample_tables.h"

namespace zor {
namespace {

// The bowl as a 3-D plot made by the X-Y-Z set-up.
class SurfaceViewTest : public DesktopTest {
 protected:
  SurfaceViewTest() {
    TableRec& table = NewBowlTable();
    PlotSetup tables;
    tables.SetTable(TableKind::Lookup, TableNumberOf(table));
    const ContourChoices choices{.Kind = TableKind::Lookup,
                                 .TableNo = tables.TableNo(),
                                 .FirstRow = 1,
                                 .LastRow = 121,
                                 .X = {.Min = "-1", .Max = "1"},
                                 .Y = {.Min = "-1", .Max = "1"},
                                 .LevelMin = "0",
                                 .LevelMax = "2",
                                 .LevelStep = "0.2",
                                 .Type = ContourType::Surface,
                                 .Title = "Bowl"};
    EXPECT_TRUE(MakeContourPlot(choices).Done);
    ShowPlot(1);
    Settle();
  }

  static TPlotForm& Window() { return *FindChild<TPlotForm>(); }
  static SurfacePanel& Panel() { return *Window().Panel3D(); }
  static MPRRec& Plot() { return g_plots.PlotList.front(); }
  static PlotRec& Surface() { return Plot().Curves.front(); }
  static QWidget& View() { return *Window().PlotArea(); }
  static double Focal() { return SceneOf(Plot()).FocalLength; }

  static void Key(QWidget& target, QEvent::Type type, int key, Qt::KeyboardModifiers keys = {}) {
    QKeyEvent event(type, key, keys);
    QApplication::sendEvent(&target, &event);
  }
  static void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = {}) {
    QMouseEvent event(type, at, View().mapToGlobal(at), Qt::LeftButton, buttons, keys);
    QApplication::sendEvent(&View(), &event);
  }
  // The view's own picture, as the window shows it.
  static QImage Shown() { return View().grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(SurfaceViewTest, TheSurfaceFillsTheWindowOverItsPanel) {
  EXPECT_TRUE(Panel().isVisible());
  EXPECT_FALSE(Window().ToolBar()->isVisible());
  auto* scroller = Window().findChild<QScrollArea*>();
  EXPECT_EQ(scroller->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  const SmallRectRec& frame = Plot().Settings.Frame;
  EXPECT_EQ(frame.Width(), View().width());
  EXPECT_EQ(frame.Height(), View().height());
  EXPECT_EQ(Panel().height(), SurfacePanel::kHeight);
  // The set-up's start: planes on, rainbow, legend, focal length 10, the bowl's blue bottom in the middle.
  EXPECT_EQ(Panel().ColorCB->checkState(), Qt::Checked);
  EXPECT_EQ(Panel().FocalLengthTB->value(), 100);
  EXPECT_EQ(Panel().ResolutionTB->value(), 50);
  EXPECT_EQ(Panel().Value[0]->text(), "0");
  EXPECT_EQ(Panel().Value[2]->text(), "1");
  Screenshot(Window(), "surface_view");
  // A surface in front has no curve to fit.
  Window().BringToFront();
  Settle();
  EXPECT_FALSE(IsEnabled(Command::CurveFit));

  // Hiding the tools gives the panel's room to the surface.
  const int height = View().height();
  ShowToolBar1Click();
  Settle();
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_EQ(View().height(), height + SurfacePanel::kHeight);
  EXPECT_EQ(Plot().Settings.Frame.Height(), View().height());
}

TEST_F(SurfaceViewTest, UpAndDownZoomByAStepThatAlwaysCounts) {
  EXPECT_DOUBLE_EQ(Focal(), 10);
  const QImage before = Shown();
  Key(View(), QEvent::KeyPress, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(Focal(), 10.5);
  Key(View(), QEvent::KeyPress, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(Focal(), 11.025);
  EXPECT_NE(Shown(), before);
  Key(View(), QEvent::KeyPress, Qt::Key_Down);
  Key(View(), QEvent::KeyPress, Qt::Key_Down);
  EXPECT_NEAR(Focal(), 10, 1e-12);
  // Left and Right neither turn nor change plots.
  Key(View(), QEvent::KeyPress, Qt::Key_Left);
  EXPECT_EQ(g_plots.ShownPlot, 1);
}

TEST_F(SurfaceViewTest, ShiftAndCtrlShowThePointUnderTheGridPlanesInTheCaption) {
  const QString caption = Window().windowTitle();
  Key(View(), QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Window().windowTitle(), "at x=0 and y=0,   z=0");
  Key(View(), QEvent::KeyRelease, Qt::Key_Control, Qt::ShiftModifier);
  EXPECT_EQ(Window().windowTitle(), caption);

  // The readout follows a plane that moves.
  Panel().GridPosition[0]->setValue(500);
  Key(View(), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Window().windowTitle(), "at x=1 and y=0,   z=1");
  Key(View(), QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
  EXPECT_EQ(Window().windowTitle(), caption);

  // With the y plane hidden there is no readout.
  Panel().GridCB[1]->click();
  EXPECT_FALSE(Panel().GridPosition[1]->isEnabled());
  Key(View(), QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Window().windowTitle(), caption);
}

TEST_F(SurfaceViewTest, ADragTurnsTheCameraWithoutChangingTheDocument) {
  g_document.DocumentUnchanged = true;
  const SurfaceViewEntries start = ReadSurfaceView(Surface());
  const QImage before = Shown();
  const QPoint centre = View().rect().center();
  Mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton);
  // The first move only takes the pointer's place.
  Mouse(QEvent::MouseMove, centre + QPoint(30, 0), Qt::LeftButton);
  EXPECT_EQ(ReadSurfaceView(Surface()).Camera, start.Camera);
  Mouse(QEvent::MouseMove, centre + QPoint(60, 20), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, centre + QPoint(60, 20), Qt::NoButton);
  const SurfaceViewEntries turned = ReadSurfaceView(Surface());
  EXPECT_NE(turned.Camera, start.Camera);
  const auto distance = [](const std::array<Real, 3>& c) { return std::hypot(c[0], c[1], c[2] - 1); };
  EXPECT_NEAR(distance(turned.Camera), distance(start.Camera), 1e-9);
  EXPECT_TRUE(g_document.DocumentUnchanged);
  EXPECT_NE(Shown(), before);

  // With Ctrl held the pointer moves and nothing turns.
  Mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton);
  Mouse(QEvent::MouseMove, centre + QPoint(5, 5), Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseMove, centre + QPoint(50, 50), Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, centre, Qt::NoButton);
  EXPECT_EQ(ReadSurfaceView(Surface()).Camera, turned.Camera);

  Panel().TopBtn->click();
  EXPECT_EQ(ReadSurfaceView(Surface()).Camera, (std::array<Real, 3>{0, 8.608521L, 1.008608L}));
}

TEST_F(SurfaceViewTest, ThePanelEditsThePlotAndTypedPlaneValuesMoveTheirPlanes) {
  Panel().ColorBar1->setValue(800);
  EXPECT_EQ(Plot().Settings.Surface.ColorBarPos, 800);
  // The legend box resets the colour bar.
  Panel().ShowLegendCB->click();
  EXPECT_FALSE(SurfaceLegendShown(Surface()));
  EXPECT_EQ(Panel().ColorBar1->value(), 500);

  QLineEdit& z = *Panel().Value[2];
  z.setText("1.5");
  z.setModified(true);
  emit z.editingFinished();
  EXPECT_EQ(Panel().GridPosition[2]->value(), 250);
  EXPECT_EQ(Plot().Settings.Surface.GridPos[2], 250);
  EXPECT_EQ(z.text(), "1.5");
  // Text that is no number leaves the plane where it was, selected for another try.
  z.setText("abc");
  z.setModified(true);
  emit z.editingFinished();
  EXPECT_EQ(Panel().GridPosition[2]->value(), 250);
  EXPECT_EQ(z.selectedText(), "abc");

  // The cut of the surface through its limits dialog travels with the plot.
  PlotDialogs().Limits = [](const QString& caption, Real min,
                            Real max) -> std::optional<std::pair<Real, Real>> {
    EXPECT_EQ(caption, "Scale limits for x (X-axis)");
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, 1);
    return std::pair<Real, Real>{-0.5, 1};
  };
  emit Panel().ScaleTB[0]->customContextMenuRequested({});
  EXPECT_EQ(ReadSurfaceView(Surface()).XSampling, (std::array<Real, 2>{-0.5, 1}));
  PlotDialogs().Limits = {};

  Panel().ScaleTB[2]->setValue(10);
  EXPECT_DOUBLE_EQ(static_cast<double>(ReadSurfaceView(Surface()).Scale[2]), 10);
  Panel().ColorCB->click();  // checked goes round to unchecked: grey
  EXPECT_EQ(Plot().Settings.Surface.ColorState, 0);
}

TEST_F(SurfaceViewTest, TheViewSurvivesATabChangeAndSaveAndReopen) {
  Panel().GridPosition[0]->setValue(-200);
  Panel().PerspectiveCB->click();
  Panel().FrontBtn->click();
  Key(View(), QEvent::KeyPress, Qt::Key_Up);
  const SurfaceViewEntries view = ReadSurfaceView(Surface());

  g_plots.PlotList.push_back(g_plots.PlotList.front());
  g_plots.PlotList.back().Curves.front().Kind = PlotKind::Curve;
  RefreshPlotWindow();
  Window().SelectTab(1);
  EXPECT_FALSE(Panel().isVisible());
  Window().SelectTab(0);
  EXPECT_EQ(Panel().GridPosition[0]->value(), -200);
  EXPECT_TRUE(Panel().PerspectiveCB->isChecked());
  EXPECT_EQ(ReadSurfaceView(Surface()).Camera, view.Camera);
  // The zoom of the keys is the window's; the plot comes back at its bar's focal length.
  EXPECT_DOUBLE_EQ(Focal(), 100);

  const std::filesystem::path file = folder_ / "bowl.zor";
  ASSERT_TRUE(SaveDocumentAs(file));
  StartNewDocument();
  ASSERT_TRUE(OpenFileName(file));
  Settle();
  ASSERT_TRUE(IsSurfacePlot(Plot()));
  EXPECT_EQ(ReadSurfaceView(Surface()).Camera, view.Camera);
  EXPECT_EQ(Plot().Settings.Surface.GridPos[0], -200);
  EXPECT_TRUE(Plot().Settings.Surface.PerspectiveOn);
  EXPECT_TRUE(ReadSurfaceGrid(Surface()));
}

// Narrower than this, the panel's track bars shrink to nothing; a 2-D plot may be as narrow as it likes.
TEST_F(SurfaceViewTest, TheWindowKeepsTheWidthOfThePanelOnlyWhileASurfaceIsShown) {
  QMdiSubWindow& frame = *Window().Frame();
  frame.resize(400, frame.height());
  Settle();
  EXPECT_GE(Window().width(), 640);
  EXPECT_GE(Panel().width(), 640);
  Screenshot(Window(), "surface_view_narrowed");

  g_plots.PlotList.push_back(g_plots.PlotList.front());
  g_plots.PlotList.back().Curves.front().Kind = PlotKind::Curve;
  RefreshPlotWindow();
  Window().SelectTab(1);
  Settle();
  frame.resize(400, frame.height());
  Settle();
  EXPECT_LT(Window().minimumWidth(), 640);
  EXPECT_LT(frame.width(), 640);
}

TEST_F(SurfaceViewTest, ExportAndPrintDrawWhatTheScreenShows) {
  g_settings.Options.ClipboardResolution = 1;  // the screen's resolution
  g_settings.Options.CopyPlotInColour = true;
  const QImage screen = Shown();
  const QImage picture = RenderPlotBitmap(Plot());
  ASSERT_EQ(picture.size(), screen.size());
  // The backgrounds differ (white on paper and in pictures, and so the edges of texts over them); the
  // surface with its planes, lines and axes does not.
  const QRgb window = screen.pixel(2, 2);
  const QRect scene(screen.rect().center() - QPoint(120, 100), QSize(240, 200));
  int differ = 0, compared = 0;
  for (int y = scene.top(); y <= scene.bottom(); ++y)
    for (int x = scene.left(); x <= scene.right(); ++x) {
      if (screen.pixel(x, y) == window) continue;
      ++compared;
      if (screen.pixel(x, y) != picture.pixel(x, y)) ++differ;
    }
  EXPECT_GT(compared, 20000);
  EXPECT_LT(differ, compared / 500) << "no more than the edges of the axes' letters";

  // Whatever the resolution, the picture is the viewer's size.
  g_settings.Options.ClipboardResolution = 3;
  EXPECT_EQ(RenderPlotBitmap(Plot()).size(), screen.size());
  // A metafile keeps the scene at twice the screen's grain, not at its 600 dots per inch.
  const std::string metafile = RenderPlotMetafile(Plot());
  EXPECT_GT(metafile.size(), size_t(screen.width()) * screen.height() * 3);
  EXPECT_LT(metafile.size(), size_t(screen.width()) * screen.height() * 4 * 5);
}

TEST_F(SurfaceViewTest, ThePanelsToolsDrawOverTheSurfaceAndTextsMoveInsteadOfTurningIt) {
  Panel().Line3DBtn->click();
  EXPECT_TRUE(Panel().Line3DBtn->isChecked());
  Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {200, 150}, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {200, 150}, Qt::NoButton);
  ASSERT_EQ(Plot().Objects.size(), 1U);
  EXPECT_EQ(Plot().Objects[0].Kind, ObjectKind::Line);
  EXPECT_FALSE(Panel().Line3DBtn->isChecked());

  // A press on the x title takes the title, not the camera.
  const SurfaceViewEntries start = ReadSurfaceView(Surface());
  const SmallRectRec title = Plot().Texts.front().Bounds;
  const QPoint on_title(title.Left + 5, title.Top + 5 - kPlotTabHeight);
  Mouse(QEvent::MouseButtonPress, on_title, Qt::LeftButton);
  Mouse(QEvent::MouseMove, on_title + QPoint(10, 10), Qt::LeftButton);
  Mouse(QEvent::MouseMove, on_title + QPoint(40, 30), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, on_title + QPoint(40, 30), Qt::NoButton);
  EXPECT_EQ(Plot().Texts.front().Bounds.Left, title.Left + 40);
  EXPECT_EQ(ReadSurfaceView(Surface()).Camera, start.Camera);
}

TEST_F(SurfaceViewTest, APrintedSurfaceKeepsItsColours) {
  Panel().ShowLegendCB->click();  // so that only the surface has colours
  ChoosePrinter(kPdfPrinterName);
  const Path pdf = folder_ / "bowl.pdf";
  ASSERT_EQ(RunMacroText("PRINT Plots FILE='" + pdf.string() + "'", folder_), MacroResult::Completed);
  QProcess raster;
  raster.start("pdftoppm",
               {"-png", "-r", "96", "-singlefile", PathToQString(pdf), PathToQString(folder_ / "page")});
  ASSERT_TRUE(raster.waitForFinished());
  const QImage page(PathToQString(folder_ / "page.png"));
  ASSERT_FALSE(page.isNull());
  // The bowl's red rim and blue bottom are on the page, besides the black of its lines.
  int red = 0, blue = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
      if (c.blue() > 200 && c.red() < 80 && c.green() < 120) ++blue;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
}

}  // namespace
}  // namespace zor
