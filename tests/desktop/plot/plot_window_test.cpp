/*
 * Tests the plot window together with what surrounds it: tabs, documents, picture files, the
 * clipboard, macros, printing, table-bound curves and the tool bar. Most cases fill the global
 * plot list with copies of one plot of squares, whose frame of 535 × 356 gives the expected sizes,
 * show it and let the window settle before looking. Others build tables and plots by macro or
 * through the plot setup. Results are read from the global list as well as from the widgets, and
 * plot numbers count from 1 where tab indexes count from 0.
 */
#include "desktop/plot/plot_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>

#include "desktop/macros/interpreter.h"
#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_painter.h"
#include "desktop/plot/plot_save_dialog.h"
#include "desktop/plot/plot_toolbar.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/printing/printer_panel.h"
#include "desktop/tables/tab_info_dialog.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/metafile_player.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/bytes.h"
#include "engine/platform/files.h"
#include "engine/plot/plot_commit.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// y = x² at x = 0, 1, ... 10, with the titles that a new plot gets.
MPRRec SquaresPlot(std::string title = "Plot 1") {
  // Both axes have fixed ranges and steps that end exactly on the data, 10 across and 10² = 100
  // up, so the expected labels and sizes do not hang on automatic scaling.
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
  // The right and bottom of both titles carry the mark for "not measured yet"; only their left and
  // top are real places.
  plot.Texts = {{.Text = "x", .Bounds = {362, 455, kUnmeasuredPlotText, kUnmeasuredPlotText}, .FontSize = 18},
                {.Text = "y",
                 .Bounds = {30, 215, kUnmeasuredPlotText, kUnmeasuredPlotText},
                 .Orientation = TextOrientation::Vertical,
                 .FontSize = 18}};
  return plot;
}

// Holds the helpers that fill the window, answer its tab dialog and look beneath its tool bar. The
// plots live in global state, so a test sets up its own list before it shows anything.
class PlotWindowTest : public DesktopTest {
 protected:
  // Looks the form up at each call and dereferences the result, so the form has to exist by then.
  static TPlotForm& Window() { return *FindChild<TPlotForm>(); }

  static void ShowPlots(int count) {
    g_plots.PlotList.clear();
    for (int n = 1; n <= count; ++n) g_plots.PlotList.push_back(SquaresPlot("Plot " + std::to_string(n)));
    ShowPlot(1);
    Settle();
  }

  // Right-clicks the tab and answers the tab dialog with `button`.
  void ClickInTabDialog(int tab, const QString& button, const std::function<void(TTabInfoDlg&)>& fill = {}) {
    // The answer is prepared before the click is sent: sendEvent returns only after the tab bar
    // has handled the event, and callers check the outcome straight afterwards.
    OnDialog([&](QDialog& dialog) {
      // The cast is to a reference, so a dialog of another type throws std::bad_cast instead of
      // being filled in wrongly.
      if (fill) fill(dynamic_cast<TTabInfoDlg&>(dialog));
      Screenshot(dialog, "plot_tab_dialog");
      ClickButton(dialog, button);
    });
    QTabBar& tabs = *Window().findChild<QTabBar*>();
    const QPoint at = tabs.tabRect(tab).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tabs.mapToGlobal(at));
    QApplication::sendEvent(&tabs, &event);
  }

  // Within the window, and over nothing that the plot draws.
  static void ExpectTheToolBarHidesNothing() {
    // Compares a picture of the window without the tool bar with a single background colour over
    // the place where the bar stood. This needs the bar's geometry to be in the window's
    // coordinates and the grabbed image to have one pixel per unit.
    PlotToolBar& toolbar = *Window().ToolBar();
    ASSERT_TRUE(toolbar.isVisible());
    const QRect place = toolbar.geometry();
    EXPECT_LE(place.right(), Window().width());
    // Hidden while the window is grabbed, or the bar itself would cover the pixels to be counted.
    toolbar.hide();
    const QImage plot = Window().grab().toImage();
    toolbar.show();
    // The corner pixel stands for the background. If a line ran through that corner, the blank
    // pixels around it would be counted instead and the check would still fail.
    const QRgb background = plot.pixel(place.topLeft());
    int inked = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x <= place.right(); ++x) inked += plot.pixel(x, y) != background;
    EXPECT_EQ(inked, 0) << "pixels of the plot under the tool bar";
  }

  // Gives the titles in list order, so one comparison shows moves, copies and deletions together.
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const MPRRec& plot : g_plots.PlotList) titles.push_back(plot.Title);
    return titles;
  }
};

TEST_F(PlotWindowTest, ShowsThePlotsAsTabsAndHidesWithTheLast) {
  ShowPlots(2);
  EXPECT_TRUE(Window().IsShown());
  EXPECT_EQ(Window().TabCaptions(), QStringList({"Plot 1", "Plot 2"}));
  Window().SelectTab(1);
  // Tab 1 is the second tab and thus plot 2.
  EXPECT_EQ(g_plots.ShownPlot, 2);
  EXPECT_EQ(Window().findChild<QTabBar*>()->tabToolTip(0), "y vs. x");
  Screenshot(Window(), "plot_window");

  // Emptying the list does not touch the window by itself; the refresh that follows finds no plot
  // and hides it.
  g_plots.PlotList.clear();
  RefreshPlotWindow();
  EXPECT_FALSE(Window().IsShown());
}

TEST_F(PlotWindowTest, TheTabDialogDuplicatesMovesAndDeletes) {
  ShowPlots(3);
  // The tags are plot numbers, so they have to be renumbered whenever a plot changes its place.
  g_diagram.ButtonList = {{.Action = ButtonAction::ShowPlot, .Tag = 3},
                          {.Action = ButtonAction::ShowPlot, .Tag = 1}};
  ClickInTabDialog(0, "Duplicate");
  // The copy goes to the end, not beside its original, and becomes the shown plot, number 4.
  EXPECT_THAT(Titles(), ElementsAre("Plot 1", "Plot 2", "Plot 3", "Plot 1 (copy)"));
  EXPECT_EQ(g_plots.ShownPlot, 4);

  // Tab 2 holds "Plot 3". Place 1 puts it first and pushes "Plot 1" to place 2, so the tags 3 and
  // 1 become 1 and 2.
  ClickInTabDialog(2, "OK", [](TTabInfoDlg& dialog) {
    dialog.findChild<QSpinBox*>()->setValue(1);
    dialog.findChild<QLineEdit*>()->setText("Third");
  });
  EXPECT_THAT(Titles(), ElementsAre("Third", "Plot 1", "Plot 2", "Plot 1 (copy)"));
  // Each button still shows the plot that it showed.
  EXPECT_EQ(g_diagram.ButtonList[0].Tag, 1);
  EXPECT_EQ(g_diagram.ButtonList[1].Tag, 2);
  EXPECT_FALSE(g_document.DocumentUnchanged);

  // Dragging a tab moves the plot in the same way.
  Window().findChild<QTabBar*>()->moveTab(0, 2);
  // "Third" goes from the first place to the third and the two plots it passes move up by one, so
  // the button that showed it changes from 1 to 3.
  EXPECT_THAT(Titles(), ElementsAre("Plot 1", "Plot 2", "Third", "Plot 1 (copy)"));
  EXPECT_EQ(g_diagram.ButtonList[0].Tag, 3);

  ClickInTabDialog(1, "Delete");
  EXPECT_THAT(Titles(), ElementsAre("Plot 1", "Third", "Plot 1 (copy)"));
  EXPECT_EQ(Window().TabCaptions().size(), 3);
}

TEST_F(PlotWindowTest, ADocumentBringsBackItsPlotsTabsAndShownPlot) {
  SetEquationText("x=1");
  ShowPlots(3);
  g_plots.PlotList[1].Settings.TabColor = 0x00C0FF;
  Window().SelectTab(1);
  Window().Frame()->resize(800, 560);
  // The plot's settings hold the size of the inner window, not of the frame around it that was
  // resized, so the inner size is what is compared later.
  const QSize size = Window().size();
  ASSERT_TRUE(SaveDocumentAs(folder_ / "plots.zor"));
  // Empties the window first, so that the tabs seen after opening can come only from the file.
  StartNewDocument();
  EXPECT_FALSE(Window().IsShown());
  ASSERT_TRUE(OpenFileName(folder_ / "plots.zor"));
  Settle();
  EXPECT_EQ(Window().TabCaptions(), QStringList({"Plot 1", "Plot 2", "Plot 3"}));
  EXPECT_EQ(Window().CurrentTab(), 1);
  EXPECT_EQ(g_plots.PlotList[1].Settings.TabColor, 0x00C0FFU);
  EXPECT_EQ(QSize(g_plots.PlotList[1].Settings.WindowWidth, g_plots.PlotList[1].Settings.WindowHeight), size);
}

TEST_F(PlotWindowTest, AfterACalculationTextsShowTheNewValues) {
  SetEquationText("T=3");
  Run(Command::Solve);
  ShowPlots(1);
  PlotTextRec& item = g_plots.PlotList[0].Texts.emplace_back(
      PlotTextRec{.Text = "~", .Bounds = {150, 80, 999, 999}, .VariableNo = FindVariable(MainModule(), "T")});
  // Measures the new text while it shows the value 3, which gives the width to compare with.
  RefreshPlotWindow();
  const int narrow = item.Bounds.Width();
  SetEquationText("T=300000");
  Run(Command::Solve);
  // No refresh is asked for here: the calculation has to bring the window and the text's bounds up
  // to date. The value has grown from one digit to six, and five more digits are wider than 20
  // pixels.
  Settle();
  EXPECT_GT(g_plots.PlotList[0].Texts.back().Bounds.Width(), narrow + 20);
}

TEST_F(PlotWindowTest, PicturesOpenElsewhereAtTheChosenResolution) {
  ShowPlots(1);
  MPRRec& plot = g_plots.PlotList.front();
  struct Case {
    const char* Name;
    int Resolution;
    bool Colour;
    int DotsPerInch;
  };
  // Resolution 0 is the default and gives 300 dpi, 1 the screen's 96, 2 gives 300 and 3 gives 600.
  // In "fine.png.jpg" the last extension counts.
  const Case kCases[] = {
      {"default.bmp", 0, true, 300}, {"fine.png.jpg", 3, true, 600}, {"grey.jpg", 2, false, 300},
      {"screen.tif", 1, true, 96},   {"mono.bmp", 2, false, 300},
  };
  for (const Case& c : kCases) {
    g_settings.Options.ClipboardResolution = c.Resolution;
    g_settings.Options.CopyPlotInColour = c.Colour;
    const Path file = folder_ / c.Name;
    ASSERT_TRUE(SavePlotPicture(plot, file)) << c.Name;
    QImageReader reader(PathToQString(file));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << c.Name << ": " << reader.errorString().toStdString();
    // The frame with its labels: 535 × 356 on the screen, and room around it.
    EXPECT_NEAR(image.width(), (535 + 80) * c.DotsPerInch / 96.0 + 40, 0.05 * image.width()) << c.Name;
    if (!std::string_view(c.Name).ends_with(".jpg")) {
      // The image stores dots per metre, and an inch is 0.0254 m: 300 dpi is 11811 dots per metre,
      // and 11811 × 0.0254 gives 300 again.
      EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.DotsPerInch, 1) << c.Name;
    }
    // Checks both directions: without colour no tinted pixel may remain, and with colour the blue
    // curve has to show.
    EXPECT_EQ(image.allGray(), !c.Colour) << c.Name;
  }
  // The extension chooses the form.
  g_settings.Options.ClipboardResolution = 0;
  // The case of the extension does not matter, and "pic" gives a bitmap.
  const std::pair<const char*, std::string_view> kSignatures[] = {
      {"a.png", "\x89PNG\r\n\x1A\n"}, {"a.PNG", "\x89PNG\r\n\x1A\n"}, {"a.bmp", "BM"}, {"a.pic", "BM"}};
  for (const auto& [name, signature] : kSignatures) {
    ASSERT_TRUE(SavePlotPicture(plot, folder_ / name)) << name;
    EXPECT_TRUE(ReadFile(name).starts_with(signature)) << name;
  }
  // The distance from the first pixel to the last, scaled and cut to whole pixels, and the margin.
  g_settings.Options.ClipboardResolution = 1;
  // Taking off the fixed margin of 40 × 20 leaves the part that grows with the resolution.
  const QSize at_screen = RenderPlotBitmap(plot).size() - QSize(40, 20);
  for (const auto& [resolution, dots_per_inch] : {std::pair{2, 300}, {3, 600}, {4, 1200}}) {
    g_settings.Options.ClipboardResolution = resolution;
    // The cast drops the fraction. A span of 615 pixels at 300 dpi is 1921.875, cut to 1921, and
    // the margin then makes the width 1961; scaling the margin as well would give another size.
    const auto scaled = [&](int pixels) { return static_cast<int>(pixels * dots_per_inch / 96.0); };
    EXPECT_EQ(RenderPlotBitmap(plot).size(),
              QSize(scaled(at_screen.width()) + 40, scaled(at_screen.height()) + 20))
        << dots_per_inch;
  }
  // 600 dpi is about 3,900 × 2,800.
  g_settings.Options.ClipboardResolution = 3;
  const QImage fine = RenderPlotBitmap(plot);
  // A span of about 615 × 600 / 96 is roughly 3844, and the margin of 40 brings it near 3900.
  EXPECT_NEAR(fine.width(), 3900, 200);
  EXPECT_NEAR(fine.height(), 2800, 200);
}

TEST_F(PlotWindowTest, TheSaveDialogProposesThePlotsNameAndItsChoicesHoldForOnePicture) {
  // A colon turns into a blank, which with the blank after it makes two, while slashes and quotes
  // vanish. A dot inside a title stays, as in "Plot 1.5", but a picture extension such as ".bmp"
  // is taken off.
  const std::pair<std::string, std::string> kNames[] = {
      {"Plot 1", "Plot 1"},    {"T vs. P", "T vs. P"}, {"Plot 1.5", "Plot 1.5"},
      {"a: b/\"c\"", "a  bc"}, {"pump.bmp", "pump"},
  };
  for (const auto& [title, name] : kNames) EXPECT_EQ(ProposedPictureName(title), name) << title;

  ShowPlots(1);
  MPRRec& plot = g_plots.PlotList.front();
  plot.Title = "Run 2: cold";
  g_settings.Options.CopyPlotInColour = true;
  // Set to something other than the default, to show that the dialog still opens on "Default" and
  // that saving leaves this option alone.
  g_settings.Options.ClipboardResolution = 3;
  // The file dialog has combo boxes of its own, so the right one is known by its first entry. The
  // cast on the null gives both returns the same type, which the lambda's deduced return type
  // requires.
  const auto resolution_box = [](QFileDialog& dialog) {
    for (QComboBox* box : dialog.findChildren<QComboBox*>())
      if (box->itemText(0) == "Default") return box;
    return static_cast<QComboBox*>(nullptr);
  };
  {
    TPlotSaveDialog dialog(plot);
    // This is the object name that Qt's own file dialog gives its name field, so the test depends
    // on that dialog and not on the platform's.
    ASSERT_NE(dialog.findChild<QLineEdit*>("fileNameEdit"), nullptr);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "Run 2  cold");
    QCheckBox* colour = dialog.findChild<QCheckBox*>();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->text(), "Save Plot in Color");
    EXPECT_TRUE(colour->isChecked());
    QComboBox* resolution = resolution_box(dialog);
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->currentText(), "Default");

    colour->setChecked(false);
    resolution->setCurrentIndex(1);
    dialog.selectNameFilter(dialog.nameFilters()[2]);
    dialog.selectFile(PathToQString(folder_ / "chosen.tif"));
    ASSERT_TRUE(SaveChosenPicture(plot, dialog));
  }
  const QImage image(PathToQString(folder_ / "chosen.tif"));
  ASSERT_FALSE(image.isNull());
  // 535 for the frame, 80 for the labels and 40 for the margin make 655 pixels; the 600 dpi of the
  // options would give about six times as many.
  EXPECT_NEAR(image.width(), 535 + 80 + 40, 40) << "At the screen's resolution";
  EXPECT_TRUE(image.allGray());
  EXPECT_TRUE(g_settings.Options.CopyPlotInColour) << "The options stay as they were";
  EXPECT_EQ(g_settings.Options.ClipboardResolution, 3);

  // A new dialog for the same plot starts from the resolution and file type chosen in the last
  // one, although the global options did not change.
  TPlotSaveDialog again(plot);
  EXPECT_EQ(resolution_box(again)->currentText(), "100 dpi");
  EXPECT_EQ(again.selectedNameFilter(), "TIFF (*.tif)") << "The kind chosen last";
}

// The records of a metafile, from the header to the end.
std::vector<uint32_t> EnhancedRecords(const std::string& bytes) {
  // Walks the file by the two 32-bit numbers that open each record: its type and its size in
  // bytes, which includes these eight.
  std::vector<uint32_t> types;
  ByteReader file(bytes);
  for (size_t at = 0; at + 8 <= bytes.size();) {
    file.Seek(at);
    types.push_back(static_cast<uint32_t>(file.ReadInt32()));
    const auto size = static_cast<uint32_t>(file.ReadInt32());
    // A smaller size could not cover the record's own start, and zero would keep the walk on the
    // same spot for ever. The list then ends early, and the caller misses the end record.
    if (size < 8) break;
    at += size;
  }
  return types;
}

TEST_F(PlotWindowTest, MetafilesAreWholeAndSayWhereTheyCameFrom) {
  ShowPlots(1);
  MPRRec& plot = g_plots.PlotList.front();
  const std::string emf = RenderPlotMetafile(plot);
  const std::vector<uint32_t> records = EnhancedRecords(emf);
  ASSERT_GE(records.size(), 3U);
  // In an enhanced metafile type 1 is the header, 14 the end and 70 a comment. Finding 14 last
  // shows that the sizes of the records lead exactly to the end.
  EXPECT_EQ(records.front(), 1U);
  EXPECT_EQ(records.back(), 14U);
  EXPECT_NE(std::ranges::find(records, 70U), records.end());
  EXPECT_THAT(emf, HasSubstr("ZOR|V8.600|"));

  const std::string wmf = RenderPlotMetafile(plot, PlotPictureFormat::WindowsMetafile);
  ByteReader file(wmf);
  // Reading moves the file on by two bytes, so the checks below have to stay in the order of the
  // header's fields.
  const auto word = [&] { return static_cast<uint16_t>(file.ReadInt16()); };
  ASSERT_EQ(static_cast<uint32_t>(file.ReadInt32()), 0x9AC6CDD7U);
  // The checksum is the exclusive or of the ten words before it. The two words of the key, read
  // above as one number, are the starting value, and the loop adds the other eight.
  uint16_t checksum = 0xCDD7 ^ 0x9AC6;
  for (int place = 0; place < 8; ++place) checksum ^= word();
  EXPECT_EQ(word(), checksum);
  EXPECT_EQ(word(), 1);  // in memory
  EXPECT_EQ(word(), 9);  // header words
  // Steps over the version, which stands between the header's length and the file's size.
  word();
  // The size is counted in 16-bit words and leaves out the 22 bytes of the placeable header in
  // front.
  EXPECT_EQ(static_cast<size_t>(file.ReadInt32()) * 2, wmf.size() - 22);
  // The records run to the end, where the last is the three words of its end.
  size_t at = 22 + 18;
  size_t last = at;
  while (at < wmf.size()) {
    file.Seek(at);
    const auto words = static_cast<uint32_t>(file.ReadInt32());
    // A record has at least a two-word size and a one-word function. A smaller number would be
    // damage, and zero would never let the loop end.
    ASSERT_GE(words, 3U);
    last = at;
    at += 2 * words;
  }
  EXPECT_EQ(at, wmf.size());
  EXPECT_EQ(wmf.size() - last, 6U);

  // Another reader draws the blue curve and the black frame, ticks and labels, with lines as thin as ours.
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  ASSERT_TRUE(PlayMetafile(painter, emf, image.rect()));
  painter.end();
  int blue = 0;
  int black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor color = image.pixelColor(x, y);
      // The margin of 60 between blue and red leaves out greys and faint edge pixels.
      blue += color.blue() - color.red() > 60;
      black += color.value() < 60;
    }
  }
  EXPECT_GT(blue, 300);
  EXPECT_GT(black, 1000);
  // A twentieth of the image is 15360 pixels. Thin lines and labels stay below that, while lines
  // played back too thick would go over it.
  EXPECT_LT(black, 640 * 480 / 20);
  QImage played(64, 48, QImage::Format_RGB32);
  QPainter wmf_painter(&played);
  EXPECT_TRUE(PlayMetafile(wmf_painter, wmf, played.rect()));
  wmf_painter.end();

  ASSERT_TRUE(SavePlotPicture(plot, folder_ / "plot.WMF"));
  // The first four bytes are the key of the placeable header, so the capital extension has led to
  // the Windows form.
  EXPECT_EQ(ReadFileBytes(folder_ / "plot.WMF").Bytes.substr(0, 4), wmf.substr(0, 4));
}

TEST_F(PlotWindowTest, CopyPutsAPictureAndABitmapOnTheClipboardAndIsRecorded) {
  ShowPlots(2);
  g_settings.Options.ClipboardPictureKind = PictureKind::Both;
  g_mode.MacroRecording = true;
  Window().BringToFront();
  EXPECT_EQ(Window().StateOf(EditOperation::Copy).Caption, "&Copy Plot");
  Window().Perform(EditOperation::Copy);
  // The reference belongs to what the clipboard holds now and is not used after the clipboard is
  // cleared below.
  const QMimeData& data = *QApplication::clipboard()->mimeData();
  EXPECT_TRUE(data.hasFormat("image/x-emf"));
  EXPECT_TRUE(data.hasImage());
  g_mode.MacroRecording = false;

  g_settings.Options.ClipboardPictureKind = PictureKind::Bitmap;
  // Cleared so that the image found afterwards can come only from the macro.
  QApplication::clipboard()->clear();
  EXPECT_EQ(RunMacroText("Copy PlotWindow 2", folder_), MacroResult::Completed);
  EXPECT_EQ(g_plots.ShownPlot, 2);
  EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat("image/x-emf"));
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
  // There are two plots, so a third cannot be copied and the macro must not report completion.
  EXPECT_NE(RunMacroText("Copy PlotWindow 3", folder_), MacroResult::Completed);
}

// A description with no blank in it is broken after its signs, and nothing of it runs off the page.
TEST_F(PlotWindowTest, AMacroPrintsThePlotsCentredToAPdfFile) {
  ShowPlots(2);
  g_plots.PlotList[0].Settings.Description =
      "Energy_balance_of_the_pump_and_the_heat_exchanger:h_in+w_pump+q_exchanger-h_out-losses_through_the_"
      "casing-losses_in_the_piping=0_with_every_term_in_kJ/kg";
  g_plots.PlotList[0].Settings.PrintDescription = true;
  g_plots.PlotList[1].Settings.Description = "Squares of the numbers up to ten";
  g_plots.PlotList[1].Settings.PrintDescription = true;
  // Chosen before the macro runs, because the macro names a file but no printer.
  ChoosePrinter(kPdfPrinterName);
  const Path pdf = folder_ / "p.pdf";
  ASSERT_EQ(RunMacroText("PRINT Plots FILE='" + pdf.string() + "'", folder_), MacroResult::Completed);
  QProcess reader;
  // Needs the pdftotext program on the machine. "-layout" keeps the lines as they stand on the
  // page, and "-" sends the text to standard output. If the program cannot start, the wait fails
  // and the test stops here.
  reader.start("pdftotext", {"-layout", PathToQString(pdf), "-"});
  ASSERT_TRUE(reader.waitForFinished());
  const std::string text = reader.readAllStandardOutput().toStdString();
  EXPECT_THAT(text, HasSubstr("Squares of the numbers up to ten"));
  // The line end directly after the minus shows where the break fell, and that the sign stays on
  // the upper line.
  EXPECT_THAT(text, HasSubstr("h_in+w_pump+q_exchanger-\n"));
  EXPECT_THAT(text, HasSubstr("in_the_piping=0_with_every_term_in_kJ/kg"));
  for (const char* label : {"100", "80", "10"}) EXPECT_THAT(text, HasSubstr(label));
}

TEST_F(PlotWindowTest, APrintedDescriptionBreaksAfterItsSignsAndFitsThePage) {
  const QFontMetricsF metrics(MakeFont("Times New Roman", 13));
  const qreal x = metrics.horizontalAdvance('x');
  // The extra half character keeps the limit away from rounding: 40 letters fit and 41 do not.
  const qreal width = 40.5 * x;
  const qreal margin = 4 * x;  // the narrower width is 28 characters
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string run(60, 'x');
  // In the second case the sign is the 31st character, past 28 and still within 40, so the line
  // ends there. In the third the plus is the 52nd, too far, so the minus at 21 is used. Sixty
  // letters without a sign are cut at 40, which leaves 20.
  const std::vector<Case> cases = {
      {"xxx+xxx", {"xxx+xxx"}},
      {std::string(30, 'x') + "^" + std::string(20, 'x'), {std::string(30, 'x') + "^", std::string(20, 'x')}},
      // The first break past 28 characters would run off the page: the one before it is taken.
      {std::string(20, 'x') + "-" + std::string(30, 'x') + "+x",
       {std::string(20, 'x') + "-", run.substr(0, 30) + "+x"}},
      {run, {run.substr(0, 40), run.substr(40)}},
      // A line end always breaks, and keeps the blanks that follow it.
      {"short\n  second", {"short", "  second"}},
  };
  for (const Case& c : cases) {
    const QStringList lines = DescriptionLines(QString::fromStdString(c.text), metrics, width, margin);
    std::vector<std::string> got;
    for (const QString& line : lines) {
      EXPECT_LE(metrics.horizontalAdvance(line), width) << c.text;
      got.push_back(line.toStdString());
    }
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST_F(PlotWindowTest, ATiedPlotFollowsItsTableWhileItsScalesStay) {
  SetEquationText("y=x^2");
  ASSERT_EQ(
      RunMacroText("NewTable 'Table 1'  Runs=11 x y\nAlterValues 'Table 1' x Rows=1..11 First=0 Last=10\n"
                   "SolveTable 'Table 1'",
                   folder_),
      MacroResult::Completed);
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  setup.SetTable(TableKind::Parametric, 1);
  // Columns count from 1 in the order of the table: x is 1 and y is 2. Fixed scales are given as
  // text, as a user would type them.
  PlotChoices choices{.Title = "Plot 1", .FirstRow = 1, .LastRow = 11, .XColumn = 1, .YColumns = {2}};
  choices.X = {.Min = "0", .Max = "10", .Step = "2"};
  choices.Y = {.Min = "0", .Max = "100", .Step = "20"};
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  ShowPlot(setup.CurvePlot);
  Settle();
  Screenshot(Window(), "plot_tied");
  // This reference is kept over the second calculation, so the new values have to arrive in the
  // same curve object; replacing the plot or its list of curves would leave it dangling.
  const PlotRec& curve = g_plots.PlotList.front().Curves.front();
  ASSERT_EQ(curve.NPoints(), 11);
  EXPECT_EQ(curve.Y.Values.back(), 100);

  ASSERT_EQ(RunMacroText("AlterValues 'Table 1' x Rows=1..11 First=0 Last=20\nSolveTable 'Table 1'", folder_),
            MacroResult::Completed);
  Settle();
  EXPECT_EQ(curve.Y.Values.back(), 400);
  // The last value is now 20² = 400, while the axis keeps the 100 it was given.
  EXPECT_EQ(curve.Y.Max, 100);
}

// The legend of the first curve, of an overlay on the right axis and of a fit, as they are drawn.
TEST_F(PlotWindowTest, LegendEntriesStandInsideTheFrameApartFromEachOtherAndTheAxis) {
  SetEquationText("y=x^2\nz=x^3");
  ASSERT_EQ(
      RunMacroText("NewTable 'Table 1'  Runs=11 x y z\nAlterValues 'Table 1' x Rows=1..11 First=0 Last=10\n"
                   "SolveTable 'Table 1'",
                   folder_),
      MacroResult::Completed);
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  PlotChoices choices = ProposeChoices(setup, 1, {2});
  choices.Legend = true;
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  // The plot's number is read from the first setup after its commit, so the overlay has to be made
  // after that.
  PlotSetup overlay = PlotSetup::ForOverlay(setup.CurvePlot);
  PlotChoices right = ProposeChoices(overlay, 1, {3});
  right.Legend = true;
  // The proposed axis replaces the whole Y choice, so the side is set afterwards; in the other
  // order it would be lost.
  right.Y = ProposeAxis(overlay, {3});
  right.Y.SideShown = true;
  right.Y.Side = kSecondarySide;
  ASSERT_TRUE(CommitPlot(overlay, right).Done);
  ASSERT_EQ(RunMacroText("CurveFit Plot=1 Curve=1 Fit=Poly Order=2 Show", folder_), MacroResult::Completed);
  ShowPlot(setup.CurvePlot);
  Settle();
  Screenshot(Window(), "plot_legends");

  const MPRRec& plot = g_plots.PlotList.front();
  const SmallRectRec& frame = plot.Settings.Frame;
  std::vector<QRect> entries;
  for (const PlotTextRec& text : plot.Texts) {
    // Passes over texts that are not legend entries, such as the axis titles.
    if (text.LegendLine < 1) continue;
    // With the sample left of the text and the white it stands on.
    const QRect drawn = QRect(QPoint(text.Bounds.Left - kLegendSampleWidth - 2, text.Bounds.Top - 1),
                              QPoint(text.Bounds.Right + 2, text.Bounds.Bottom + 1));
    EXPECT_GT(drawn.left(), frame.Left + 2) << text.Text;
    EXPECT_GT(drawn.top(), frame.Top + 2) << text.Text;
    EXPECT_LT(drawn.bottom(), frame.Bottom) << text.Text;
    // Comparing with the entries already collected covers each pair once.
    for (const QRect& other : entries) EXPECT_FALSE(drawn.intersects(other)) << text.Text;
    entries.push_back(drawn);
  }
  // One entry each for y, z and the fit. Without this count the loop would also pass on a plot
  // that had no legend.
  EXPECT_EQ(entries.size(), 3U);
}

TEST_F(PlotWindowTest, AnOverlayOnTheRightWidensTheWindowToHoldItsScale) {
  SetEquationText("y=x^2\nz=x^3");
  ASSERT_EQ(
      RunMacroText("NewTable 'Table 1'  Runs=11 x y z\nAlterValues 'Table 1' x Rows=1..11 First=0 Last=10\n"
                   "SolveTable 'Table 1'\n"
                   "NewPlot  Table=PAR1  X=x  Y=y  Rows=1..11  Line=1  Symbol=0  Color=0\n"
                   "OverlayPlot 1  Table=PAR1  X=x  Y=z  Rows=1..11  Line=1  Symbol=3  Color=Blue  RIGHT",
                   folder_),
      MacroResult::Completed);
  Settle();
  Screenshot(Window(), "plot_overlay_macro");
  const QScrollArea& scroller = *Window().findChild<QScrollArea*>();
  // A scroll bar would mean that the window had not grown enough to hold the plot with its second
  // scale.
  EXPECT_FALSE(scroller.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroller.verticalScrollBar()->isVisible());
  // The scale on the right reaches 10³ = 1000 and its labels stand outside the frame, which takes
  // more than 80 pixels beyond the frame's edge.
  EXPECT_GT(Window().width(), g_plots.PlotList[0].Settings.Frame.Right + 80);

  // The tool bar's first place is over that scale: it moves on, and hides nothing of the plot.
  ExpectTheToolBarHidesNothing();
}

// The contour setup moves the frame up, away from the tool bar's first top.
TEST_F(PlotWindowTest, TheToolBarStandsClearOfTheColourScaleOfBands) {
  // The bands are coloured by b, which runs from 20 to 120 as x goes from 0 to 10, and a step of
  // 20 divides that evenly.
  SetEquationText("a=x^2\nb=x^2+20");
  ASSERT_EQ(
      RunMacroText("NewTable 'Table 1'  Runs=11 x a b\nAlterValues 'Table 1' x First=0 Last=10\n"
                   "SolveTable 'Table 1'\n"
                   "NEWCONTOURPLOT  TABLE=PAR1  X=x  Y=a  Z=b  TYPE=ColorBands  LEGEND=YES  RESOLUTION=0  "
                   "ZINT=20",
                   folder_),
      MacroResult::Completed);
  Settle();
  Screenshot(Window(), "plot_bands_toolbar");
  const PlotSettingsRec& settings = g_plots.PlotList[0].Settings;
  // Makes sure that the case arises at all: with equal tops the bar would not have to deal with a
  // frame that has moved.
  ASSERT_NE(settings.ToolbarTop, settings.Frame.Top);
  ExpectTheToolBarHidesNothing();
}

// A place over the frame, as a frame made larger since the tool bar was placed leaves it.
TEST_F(PlotWindowTest, TheToolBarOpensBesideAFrameThatHasGrownUnderIt) {
  MPRRec plot = SquaresPlot();
  // The point (500, 60) lies inside the frame, which spans 100 to 635 across and 50 to 406 down.
  plot.Settings.ToolbarLeft = 500;
  plot.Settings.ToolbarTop = 60;
  g_plots.PlotList = {plot};
  ShowPlot(1);
  Settle();
  // Taken from the local plot, because the list holds a copy and this one keeps the numbers set
  // above.
  const SmallRectRec& frame = plot.Settings.Frame;
  const QRect place = Window().ToolBar()->geometry();
  EXPECT_FALSE(place.intersects(QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right, frame.Bottom))))
      << place.x() << "," << place.y();
  EXPECT_GT(place.left(), frame.Right);
}

TEST_F(PlotWindowTest, AWindowThatGrowsForItsPlotStaysInsideTheWorkspace) {
  ShowPlots(2);
  // Plot 1 is on show at 730 × 506, so the larger size takes effect only when the second plot is
  // selected.
  g_plots.PlotList[1].Settings.WindowWidth = 900;
  g_plots.PlotList[1].Settings.WindowHeight = 600;
  const QSize room = Workspace::Instance().viewport()->size();
  // In a narrower workspace a window of this width could not fit, and the check below would say
  // nothing about its placing.
  ASSERT_GT(room.width(), 900);
  QMdiSubWindow& frame = *Window().Frame();
  // Puts the frame exactly into the lower right corner, where any growth to the right or downwards
  // would leave the workspace unless the window is also moved back.
  frame.move(room.width() - frame.width(), room.height() - frame.height());

  Window().PlotTabControlChange(2);
  Settle();
  const QRect inside(QPoint(), room);
  EXPECT_TRUE(inside.contains(frame.geometry())) << frame.geometry().x() << " " << frame.geometry().width();
  // Staying inside must not be reached by refusing to grow.
  EXPECT_GE(Window().width(), 900);
}

}  // namespace
}  // namespace zor
