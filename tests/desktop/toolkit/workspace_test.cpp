/*
 * Drives the child windows, the commands and number entry with simulated keys and clicks. The
 * fixture releases the plot and report windows, and the tests create a TestForm under the same
 * tags, which the shell then finds by tag or as the active child. The commands ask that form for
 * its state and act on it, so a test changes the form's fields, sends a key and reads back what
 * arrived.
 */
#include <QBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>

#include "desktop/shell/main_window.h"
#include "desktop/toolkit/dialog.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/platform/scoped_value.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

// CanCopy and Tabs are read at each call, so a test can change them between two keys; Copies and
// Tab record what the shell asked for.
class TestForm : public TGForm {
 public:
  explicit TestForm(ChildWindowTag tag) : TGForm(tag, "Test", "plot") {
    (new QVBoxLayout(this))->addWidget(Edit);
    // Focus given to the form lands in Edit, where the letters a test types can be read back.
    setFocusProxy(Edit);
  }

  // The caption is returned even while CanCopy is false, so the action's text changes although the
  // command cannot run.
  EditState StateOf(EditOperation operation) const override {
    return operation == EditOperation::CopyAlternate ? EditState{CanCopy, "Copy Things"} : EditState{};
  }
  void Perform(EditOperation) override { ++Copies; }
  QStringList TabCaptions() const override { return Tabs; }
  void SelectTab(int index) override { Tab = index; }

  QLineEdit* Edit = new QLineEdit;
  bool CanCopy = false;
  int Copies = 0;
  QStringList Tabs;
  int Tab = 0;
};

// The windows that these stand in for go first.
class WorkspaceTest : public DesktopTest {
 protected:
  WorkspaceTest() {
    for (const ChildWindowTag tag : {ChildWindowTag::Plot, ChildWindowTag::Report}) {
      if (TGForm* window = FindChild(tag)) window->Release();
    }
  }
};

TEST_F(WorkspaceTest, TheActiveWindowIsTheLastBroughtToFrontThatIsStillShown) {
  auto* plot = new TestForm(ChildWindowTag::Plot);
  auto* report = new TestForm(ChildWindowTag::Report);
  EXPECT_FALSE(plot->IsShown());
  plot->BringToFront();
  // Show makes the report visible without making it active, unlike BringToFront, so "a" still goes
  // to the plot.
  report->Show();
  Type("a");
  EXPECT_EQ(ActiveChild(), plot);

  QTest::mouseClick(report->Edit, Qt::LeftButton);
  Type("b");
  EXPECT_EQ(ActiveChild(), report);
  Screenshot(MainWindow(), "workspace");

  // Closing the frame hides the form and keeps the object: the report still holds its "b" when it
  // is shown again.
  report->Frame()->close();
  Type("c");
  EXPECT_EQ(ActiveChild(), plot);
  EXPECT_EQ(plot->Edit->text(), "ac");
  report->Show();
  EXPECT_EQ(report->Edit->text(), "b");

  // After Release the tag finds nothing; plot serves below as an address to compare and is not
  // dereferenced.
  plot->Release();
  EXPECT_EQ(FindChild(ChildWindowTag::Plot), nullptr);
  EXPECT_NE(ActiveChild(), plot);
}

TEST_F(WorkspaceTest, AWindowIsShownWithinReachAndDocksAgain) {
  auto* plot = new TestForm(ChildWindowTag::Plot);
  auto* report = new TestForm(ChildWindowTag::Report);
  // Showing the frame pulls it back until 96 by 72 pixels are within reach: in a viewport of 800
  // by 600 its corner would be at 704, 528.
  plot->Frame()->setGeometry(5000, 5000, 300, 200);
  plot->Show();
  const QSize room = Workspace::Instance().viewport()->size();
  EXPECT_EQ(plot->Frame()->pos(), QPoint(room.width() - 96, room.height() - 72));

  plot->SetFloating(true);
  EXPECT_TRUE(plot->IsFloating());
  // Floating the report docks the plot again, with the size it had before.
  report->SetFloating(true);
  EXPECT_FALSE(plot->IsFloating());
  EXPECT_EQ(plot->Frame()->geometry(), QRect(10, 10, 300, 200));

  // A distributable program keeps its windows inside its own.
  report->SetFloating(false);
  const ScopedValue distributable(g_mode.DistributableMode, true);
  plot->SetFloating(true);
  EXPECT_FALSE(plot->IsFloating());
}

TEST_F(WorkspaceTest, AShortcutFollowsTheStateOfThatMoment) {
  auto* plot = new TestForm(ChildWindowTag::Plot);
  plot->BringToFront();
  Press(QKeySequence("Ctrl+Shift+C"));
  EXPECT_EQ(plot->Copies, 0);
  EXPECT_EQ(Commands().Action(Command::CopyWithHeaders)->text(), "Copy Things");
  // Nothing announces this change, so the second key press works only if the state is asked for at
  // that moment.
  plot->CanCopy = true;
  Press(QKeySequence("Ctrl+Shift+C"));
  EXPECT_EQ(plot->Copies, 1);
}

TEST_F(WorkspaceTest, ACommandWhoseAllocationFailsStopsWithTheMessage) {
  constexpr auto kGreedy = static_cast<Command>(1000);
  bool ran = false;
  Commands().Add({.Id = kGreedy, .Caption = "Greedy", .Run = [&ran] {
                    ran = true;
                    throw std::bad_alloc();
                  }});
  Commands().Action(kGreedy)->trigger();
  Settle();
  EXPECT_TRUE(ran);
  EXPECT_THAT(boxes_, testing::ElementsAre(testing::HasSubstr("not enough memory to complete this process")));
}

// A command's message box runs its own event loop; started inside the key's dispatch, the key that
// closes the box reached the menu or the shortcut map again as a second start.
TEST_F(WorkspaceTest, AKeyStartsItsCommandOnceTheKeyIsHandled) {
  constexpr auto kBoxed = static_cast<Command>(1001);
  int runs = 0;
  Commands().Add({.Id = kBoxed, .Caption = "Boxed", .Shortcut = "Ctrl+F12", .Run = [&runs] {
                    ++runs;
                    ShowMessageBox("Boxed failed");
                  }});
  MainWindow().addAction(Commands().Action(kBoxed));  // as a menu would hold it
  auto* plot = new TestForm(ChildWindowTag::Plot);
  plot->BringToFront();
  plot->Edit->setText("kept");
  plot->Edit->selectAll();
  Settle();

  // Press returns with the command already run; keyClick alone leaves the moment between the key
  // and the queued start open to a check.
  QTest::keyClick(plot->Edit, Qt::Key_F12, Qt::ControlModifier);
  EXPECT_EQ(runs, 0) << "the command ran inside the key's own dispatch";
  Settle();
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(boxes_, testing::ElementsAre("Boxed failed"));
  EXPECT_EQ(plot->Edit->text(), "kept");
}

TEST_F(WorkspaceTest, SeveralTabsBecomeASubmenuWithShortcuts) {
  auto* plot = new TestForm(ChildWindowTag::Plot);
  const QAction* item = Commands().Action(Command::PlotWindows);
  plot->Tabs = {"One"};
  Press(QKeySequence("Ctrl+Alt+1"));
  EXPECT_EQ(item->menu(), nullptr);
  EXPECT_TRUE(plot->IsShown());

  // Shortcuts count from 1 and tabs from 0, so Ctrl+Alt+3 selects index 2.
  plot->Tabs = {"One", "Two", "Three"};
  Settle();
  Press(QKeySequence("Ctrl+Alt+3"));
  ASSERT_NE(item->menu(), nullptr);
  EXPECT_EQ(item->menu()->actions().size(), 3);
  EXPECT_EQ(plot->Tab, 2);
}

TEST_F(WorkspaceTest, DuringACalculationTypingIsDroppedAndEscapeStops) {
  auto* plot = new TestForm(ChildWindowTag::Plot);
  plot->BringToFront();
  const ScopedValue busy(g_run.Calculating, true);
  Type("x");
  EXPECT_EQ(plot->Edit->text(), "");
  EXPECT_FALSE(IsEnabled(Command::New));
  // Checked before Escape as well, so the dropped "x" cannot be what raised the flag.
  EXPECT_FALSE(g_run.StopRequested);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(g_run.StopRequested);
}

TEST_F(WorkspaceTest, ARefusedNumberIsSelectedWithoutAMessage) {
  QLineEdit edit("2.5");
  EXPECT_EQ(ReadEditValue(&edit, RangeCheck::Between, 0, 3), 2.5L);
  EXPECT_FALSE(edit.hasSelectedText());
  // AboveMin leaves out the minimum itself: 2.5 against 2.5 is refused, and the text is selected
  // ready for overtyping.
  EXPECT_EQ(ReadEditValue(&edit, RangeCheck::AboveMin, 2.5L), std::nullopt);
  EXPECT_EQ(edit.selectedText(), "2.5");
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace zor
