// What the author of a distributable program allows the person who runs it.

#include "desktop/shell/distributable/distributable_run.h"
#include <QBuffer>
#include <QPainter>

#include "desktop/diagram/diagram_form.h"
#include "desktop/reports/report_form.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/window_arrangement.h"
#include "desktop/toolkit/metafile_player.h"
#include "desktop/toolkit/picture.h"
#include "desktop/windows/equations/equation_editor.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

// Switches the program into distributable mode for the length of each test. The tests write the
// permissions straight into the current variant's slot and then ask the program what it allows or
// shows.
class DistributableRunTest : public DesktopTest {
 protected:
  DistributableRunTest() { g_mode.DistributableMode = true; }
  ~DistributableRunTest() override { g_mode.DistributableMode = false; }
  // Returns a reference into the global record, so assigning {} resets the slot itself.
  // VariantNumber is read at each call, so the result follows the current variant.
  DocumentSlot& Variant() { return g_distributable.Record.Slot(g_distributable.VariantNumber); }
};

TEST_F(DistributableRunTest, CommandsFollowTheVariantsPermissions) {
  // Each row pairs a permission with a command it governs. TableMenu and EquationsVisible appear
  // twice because each of them covers more than one command.
  const struct {
    SlotFlag Withheld;
    Command Id;
  } kCases[] = {
      {SlotFlag::CalculateMenu, Command::Solve},
      {SlotFlag::TableMenu, Command::NewParametricTable},
      {SlotFlag::TableMenu, Command::ParametricTables},
      {SlotFlag::PlotMenu, Command::XYPlot},
      {SlotFlag::LookupTables, Command::LookupTables},
      {SlotFlag::EquationsVisible, Command::EquationsWindow},
      {SlotFlag::EquationsVisible, Command::Find},
      {SlotFlag::FormattedVisible, Command::FormattedEquations},
      {SlotFlag::SolutionWindows, Command::ResidualsWindow},
      {SlotFlag::ArraysAndIntegrals, Command::ArraysWindow},
  };
  for (const auto& row : kCases) {
    // A fresh slot allows every command in the table. Resetting it in each round means that the
    // flag withheld below is the only possible cause of the refusal.
    Variant() = {};
    EXPECT_TRUE(VariantAllowsCommand(row.Id)) << static_cast<int>(row.Id);
    Variant().Set(row.Withheld, false);
    EXPECT_FALSE(VariantAllowsCommand(row.Id)) << static_cast<int>(row.Id);
  }
  EXPECT_FALSE(VariantAllowsCommand(Command::Preferences));
  // The last row left its flag withheld, so the slot is reset before a command that should be
  // allowed is tried.
  Variant() = {};
  EXPECT_TRUE(VariantAllowsCommand(Command::Print));
  // A runner of models makes and saves none, by menu, shortcut or macro.
  for (const Command id : {Command::Open, Command::New, Command::Save, Command::SaveAs,
                           Command::MakeDistributable, Command::MakeMacro, Command::LoadTextbook}) {
    EXPECT_FALSE(VariantAllowsCommand(id)) << static_cast<int>(id);
  }
}

TEST_F(DistributableRunTest, TheReportIsOfferedWhenItHoldsText) {
  TReportEdit& report = FindChild<TReportForm>()->Editor();
  report.clear();
  EXPECT_FALSE(VariantAllowsCommand(Command::ReportWindow));
  report.setPlainText("Heat flow: #1q");
  // Text and permission are both needed: an empty report is refused above with the permission
  // given, and a filled one is refused below without it.
  EXPECT_TRUE(VariantAllowsCommand(Command::ReportWindow));
  Variant().Set(SlotFlag::ReportWindow, false);
  EXPECT_FALSE(VariantAllowsCommand(Command::ReportWindow));
}

TEST_F(DistributableRunTest, TheReadOnlyChoiceBlocksTyping) {
  g_source.Text = "x = 2";
  // The text was written directly to the global, so the editor learns of it only through this
  // notice.
  NotifyWindows(ProblemEvent::Replaced);
  TOwnerDrawMemo& editor = FindChild<TEquationForm>()->MainEditor();
  // The read-only round comes first and must leave the text alone, so the second starts from \"x =
  // 2\" again and the typed 1 gives \"x = 21\".
  for (const bool read_only : {true, false}) {
    Variant().Set(SlotFlag::EquationsReadOnly, read_only);
    NotifyWindows(ProblemEvent::SettingsChanged);
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    Type("1");
    EXPECT_EQ(g_source.Text, read_only ? "x = 2" : "x = 21") << read_only;
  }
}

// The caption names the variant's document without its extension, whatever its menu item says.
TEST_F(DistributableRunTest, TheWindowIsNamedAfterTheProgramAndItsDocument) {
  g_distributable.ProgramFile = folder_ / "pump.EXE";
  Variant().MenuText = "b";
  // Everything from the first point is dropped, not just the last extension: \"Pump
  // station.zor.bak\" becomes \"Pump station\".
  Variant().DocumentName = "Pump station.zor.bak";
  g_document.Path = g_distributable.ProgramFile;
  // Idle brings the caption up to date, so it is called after each change and before the title is
  // read.
  MainWindow().Idle();
  const QString start = "ZOR Distributable  " + PathToQString(folder_ / "pump.EXE") + ":  ";
  EXPECT_EQ(MainWindow().windowTitle(), start + "Pump station");
  EXPECT_EQ(MainWindow().windowIconText(), "pump");
  {
    // Complex mode must add nothing to this caption. The scoped value puts the setting back at the
    // closing brace.
    const ScopedValue complex(g_settings.Options.ComplexMode, true);
    MainWindow().Idle();
    EXPECT_EQ(MainWindow().windowTitle(), start + "Pump station");
  }

  Variant().DocumentName = std::string(300, 'p');
  MainWindow().Idle();
  // The limit of 255 characters applies to the whole caption, prefix included, so the long name
  // loses its end.
  EXPECT_EQ(MainWindow().windowTitle(), (start + QString(300, 'p')).left(255));
}

// Its windows' F1 is Help Index, as the main window's is: the help of the program's document.
TEST_F(DistributableRunTest, F1InAWindowOpensTheHelpOfTheDocument) {
  SetEquationText("x=2");
  Run(Command::Solve);
  for (const ChildWindowTag window : {ChildWindowTag::Equations, ChildWindowTag::Solution}) {
    ShowChild(window);
    // The key is sent to whatever widget has the focus, so the window has to be in front first.
    FindChild(window)->BringToFront();
    Settle();
    bool asked = false;
    // The handler is registered before the key press, since a modal dialog would hold the test
    // until it is closed. It refers to a local of this round, which lives until the round has
    // settled.
    OnDialog([&asked](QDialog& dialog) {
      asked = true;
      dialog.reject();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    Settle();
    EXPECT_TRUE(asked) << static_cast<int>(window);
  }
}

TEST_F(DistributableRunTest, TheHelpMenuOffersTheStartupMessageUntilADocumentIsRead) {
  g_distributable.Record.Display = StartupDisplay::Message;
  Variant().HelpFile = "..\\help\\a.txt";
  // The menu text carries a folder, which the help item leaves out: \"models\\Pump\" is offered as
  // \"Help for Pump\".
  Variant().MenuText = "models\\Pump";
  g_distributable.DocumentRead = false;
  // The items are built anew at each call, so the same helper shows the menu before and after the
  // document is read.
  const auto captions = [] {
    std::vector<QString> texts;
    for (const MenuChoice& item : DistributableHelpItems()) texts.push_back(item.Caption);
    return texts;
  };
  EXPECT_EQ(captions(), std::vector<QString>{"Display Startup Message"});
  g_distributable.DocumentRead = true;
  EXPECT_EQ(captions(), (std::vector<QString>{"Help for Pump", "View startup message"}));
}

}  // namespace
}  // namespace zor

namespace zor {
namespace {

TEST_F(DistributableRunTest, AMaximisedDiagramIsZoomedToFitWhenItsAuthorAsks) {
  const int x = NewVariable(MainModule(), "x");
  for (const bool fit : {false, true}) {
    // The diagram is rebuilt in each round, because fitting changes the stored bounds and would
    // otherwise carry over.
    g_diagram = {};
    g_diagram.TextList.push_back({.Kind = TextItemKind::Output, .VarNo = x});
    g_diagram.ObjectList.push_back({.Object = {.Kind = ObjectKind::Rectangle, .Bounds = {10, 20, 110, 70}}});
    NotifyWindows(ProblemEvent::Replaced);
    Variant().Set(SlotFlag::MaximizeWindows, true);
    Variant().Set(SlotFlag::FitDiagrams, fit);
    ApplyWindowLayout();
    Settle();
    ASSERT_EQ(ActiveChild(), MainDiagram());
    const SmallRectRec box = g_diagram.ObjectList.front().Object.Bounds;
    if (fit) {
      // The box starts 110 - 10 = 100 wide, so the zoom has to be more than threefold. It shows in
      // the stored bounds, not only in the painting.
      EXPECT_GT(box.Width(), 100 * 3) << "a box of 100 pixels in a maximised window";
    } else {
      // Maximising alone leaves the coordinates as they were drawn.
      EXPECT_EQ(box, (SmallRectRec{10, 20, 110, 70}));
    }
  }
}

}  // namespace
}  // namespace zor

namespace zor {
namespace {

// Encodes a plain image in memory, as only its size matters to the test. Saving opens the buffer
// for writing by itself.
std::string JpegOf(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  image.save(&buffer, "JPG");
  return bytes.toStdString();
}

TEST_F(DistributableRunTest, TheStartupPictureSitsAboveItsOkRow) {
  const std::string metafile = RenderWindowsMetafile(
      {.Size = {200, 120}, .Draw = [](QPainter& painter) { painter.drawRect(10, 10, 100, 50); }});
  // The window is as wide as the picture and 41 pixels taller, the room for the OK row: 400 by 300
  // gives 400 by 341. The last row stores JPEG bytes under the Bitmap kind, so they cannot be
  // read; its default size counts as empty.
  const struct {
    StartupDisplay Display;
    std::string Bytes;
    QSize Client;  // none: the picture cannot be read, and nothing shows
  } kCases[] = {
      {StartupDisplay::Jpeg, JpegOf({400, 300}), {400, 341}},
      {StartupDisplay::Metafile,
       metafile,
       {MetafileSize(metafile).width(), MetafileSize(metafile).height() + 41}},
      {StartupDisplay::Bitmap, JpegOf({40, 30}), {}},
  };
  for (const auto& row : kCases) {
    const std::string program = "program";
    const std::filesystem::path file = WriteFile("a", program + row.Bytes + "document");
    DistributableRec& record = g_distributable.Record;
    g_distributable.ProgramFile = file;
    record.Display = row.Display;
    // The offsets follow the layout of the file written above: program, picture, document. With a
    // picture of 1000 bytes they are 7 for the picture, 1007 for the document and 1015 for the
    // defaults, 8 being the length of \"document\".
    record.PictureOffset = static_cast<int32_t>(program.size());
    record.Slot(1).DocumentOffset = record.PictureOffset + static_cast<int32_t>(row.Bytes.size());
    record.DefaultsOffset = record.Slot(1).DocumentOffset + 8;
    if (row.Client.isEmpty()) {
      ShowStartupMessage();  // a dialog would fail the test
      continue;
    }
    // The handler has to be in place before the message is shown, as the call below returns only
    // when the dialog is closed.
    OnDialog([&](QDialog& window) {
      EXPECT_EQ(window.size(), row.Client) << static_cast<int>(row.Display);
      EXPECT_GE(window.frameGeometry().top(), 48);
      EXPECT_EQ(window.windowTitle(), "a");
      Screenshot(window, "startup_picture");
      window.accept();
    });
    ShowStartupMessage();
  }
}

}  // namespace
}  // namespace zor
