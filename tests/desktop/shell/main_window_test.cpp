/*
 * Drives the main window through its commands and checks what the user would see: captions, frame
 * positions, menu entries, status bar texts and the way dialogs close. Each test sets the shared
 * document state, runs commands or resizes the window, lets events run with Settle or Idle, and
 * then reads the widgets. Modal dialogs are met by a handler that is registered with OnDialog
 * before the command runs, because the command returns only after the dialog has closed. Frames
 * and the status bar are compared in the coordinates of the workspace's viewport.
 */
#include "desktop/shell/main_window.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include "desktop/diagram/diagram_form.h"
#include "desktop/macros/macro_window.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

// Counts the changes of a widget's title.
class TitleWatch : public QObject {
 public:
  explicit TitleWatch(QWidget& widget) { widget.installEventFilter(this); }
  int Changes = 0;

 protected:
  // Returning false lets the event go on to the widget, so that watching does not change what is
  // watched.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange) ++Changes;
    return false;
  }
};

class MainWindowTest : public DesktopTest {
 protected:
  static QMdiSubWindow* FrameOf(ChildWindowTag tag) { return FindChild(tag)->Frame(); }

  // The panels lie on a strip inside the bar.
  static QWidget& StatusBar() {
    // The bar is found through the panel whose text begins with "Wrap", two parents up. A missing
    // panel throws, so that a test stops here and does not measure some other widget.
    for (QToolButton* panel : FindChild(ChildWindowTag::Equations)->findChildren<QToolButton*>()) {
      if (panel->text().startsWith("Wrap")) return *panel->parentWidget()->parentWidget();
    }
    throw std::logic_error("The Equations window has no status bar.");
  }

  // Where it is in the workspace.
  static QRect StatusBarPlace() {
    const QWidget& bar = StatusBar();
    // Mapped to the viewport, since the geometry of a frame is given there too and the two
    // rectangles are compared.
    return {bar.mapTo(Workspace::Instance().viewport(), QPoint()), bar.size()};
  }

  void SolveAndShowResults() {
    // Solves to x=1, y=2 and z=1. The residuals are asked for after the solving, which gives them
    // their values.
    SetEquationText("x=1\r\ny+z=3*x\r\ny-z=1");
    Run(Command::Solve);
    Run(Command::ResidualsWindow);
  }
};

TEST_F(MainWindowTest, AMaximisedWindowNamesItselfInTheCaptionWithoutEndlessRewriting) {
  QMdiSubWindow* frame = FindChild(ChildWindowTag::Equations)->Frame();
  const TitleWatch watch(MainWindow());
  frame->showMaximized();
  // A caption that is rewritten in answer to its own change would go on changing with each round
  // of events, so many rounds are run before the changes are counted.
  for (int i = 0; i < 20; ++i) Settle();
  EXPECT_EQ(MainWindow().windowTitle(), "ZOR:   - [Equations Window]");
  EXPECT_LE(watch.Changes, 2);

  g_document.Path = folder_ / "pipe.zor";
  Settle();
  EXPECT_EQ(MainWindow().windowTitle(),
            "ZOR:  " + PathToQString(folder_ / "pipe.zor") + " - [Equations Window]");
  frame->showNormal();
  Settle();
  EXPECT_EQ(MainWindow().windowTitle(), "ZOR:  " + PathToQString(folder_ / "pipe.zor"));
  // The count runs on from the start of the test: up to two changes for maximising, and four more
  // for the new path and the return to normal size.
  EXPECT_LE(watch.Changes, 6);

  // The 300 letters alone exceed the limit, so the caption is cut to 255 characters and loses the
  // end of the name with its extension.
  g_document.Path = folder_ / (std::string(300, 'p') + ".zor");
  Settle();
  EXPECT_EQ(MainWindow().windowTitle(), ("ZOR:  " + PathToQString(g_document.Path)).left(255));
}

TEST_F(MainWindowTest, SaveShowsItsIconAndWhetherThereIsAnythingToSave) {
  QAction& save = *Commands().Action(Command::Save);
  MainWindow().Idle();
  EXPECT_FALSE(save.icon().isNull());
  EXPECT_TRUE(save.isChecked());
  EXPECT_FALSE(save.isIconVisibleInMenu()) << "a check mark, not a sunken icon, says that all is saved";
  // The text alone is not relied on to mark the document as changed; Idle then brings the action
  // up to date.
  SetEquationText("x=1");
  MarkDocumentChanged();
  MainWindow().Idle();
  EXPECT_FALSE(save.isChecked());
  EXPECT_TRUE(save.isIconVisibleInMenu());
}

TEST_F(MainWindowTest, ANewWindowOpensAboveTheMacroWindowAndLeavesTheStatusBarInSight) {
  MainWindow().resize(1000, 520);
  Settle();
  // The macro window must be there before the results are opened, for their places are chosen
  // around it.
  ASSERT_TRUE(CreateMacroWindow(folder_ / "job.emf"));
  SolveAndShowResults();
  const QRect macro = FrameOf(ChildWindowTag::Macro)->geometry();
  const QRect bar = StatusBarPlace();
  for (const ChildWindowTag tag : {ChildWindowTag::Solution, ChildWindowTag::Residuals}) {
    const QRect place = FrameOf(tag)->geometry();
    EXPECT_FALSE(place.intersects(bar)) << static_cast<int>(tag);
    // The bottom of a QRect is its last row, top + height - 1, so this allows the frames to share
    // a single row at most.
    EXPECT_LE(place.bottom(), macro.top()) << static_cast<int>(tag);
  }
  Screenshot(MainWindow(), "first_placement");

  // Its close button gives the room back.
  FrameOf(ChildWindowTag::Macro)->close();
  Settle();
  // The Equations window grows down to where the macro window ended, and must shrink again when
  // that window returns.
  EXPECT_EQ(FrameOf(ChildWindowTag::Equations)->geometry().bottom(), macro.bottom());
  Run(Command::MacroWindow);
  EXPECT_LE(FrameOf(ChildWindowTag::Equations)->geometry().bottom(), macro.top());
}

TEST_F(MainWindowTest, TheDiagramSubmenuListsEachChildWindowOnceUnderItsParent) {
  // Valve names window 1 as its parent, which is Pump's child window, so it is indented one level
  // deeper. The second area that leads to window 1 adds no entry, and the first name stands.
  g_diagram.HotAreaList = {{.Name = "Pump", .ChildWindowNo = 1},
                           {.Name = "Valve", .WindowNo = 1, .ChildWindowNo = 2},
                           {.Name = "Pump again", .ChildWindowNo = 1},
                           {.Name = "Tank", .ChildWindowNo = 3}};
  Settle();
  QAction* diagram = Commands().Action(Command::DiagramWindow);
  ASSERT_NE(diagram->menu(), nullptr);
  QStringList captions;
  for (const QAction* item : diagram->menu()->actions()) captions.append(item->text());
  EXPECT_THAT(captions, ElementsAre("Main Diagram Window", "    Pump", "        Valve", "    Tank"));
  // Two actions with the same shortcut would be ambiguous to Qt, so only the entry inside the
  // submenu may hold it.
  EXPECT_TRUE(diagram->shortcut().isEmpty()) << "its first entry takes Ctrl+D";
  EXPECT_EQ(diagram->menu()->actions().front()->shortcut(), QKeySequence("Ctrl+D"));

  // Entry 2 is Valve, counted from the main diagram at 0.
  diagram->menu()->actions()[2]->trigger();
  Settle();
  ASSERT_NE(ActiveChild(), nullptr);
  EXPECT_EQ(ActiveChild()->windowTitle(), "Valve");
  auto* valve = dynamic_cast<TDiagramForm*>(ActiveChild());
  const bool was_editing = valve->IsEditMode();
  diagram->menu()->actions()[2]->trigger();
  Settle();
  EXPECT_NE(valve->IsEditMode(), was_editing) << "the active one switches its mode";

  // The line that a recording macro gets, with the engine's own host to hear it.
  SetHost(&host_);
  g_mode.MacroRecording = true;
  // Entry 3 is Tank. Recording is on only around this trigger, so the earlier openings of Valve
  // leave no line.
  diagram->menu()->actions()[3]->trigger();
  Settle();
  g_mode.MacroRecording = false;
  EXPECT_THAT(host_.MacroLines, ElementsAre("ShowWindow Diagram 'Tank'"));
}

TEST_F(MainWindowTest, TileLeavesEveryWindowItsMinimumSize) {
  SolveAndShowResults();
  // Too little room for three windows side by side, which puts the minimum sizes to the test.
  MainWindow().resize(440, 300);
  Settle();
  Run(Command::Tile);
  const QSize room = Workspace::Instance().viewport()->size();
  Screenshot(MainWindow(), "tiled");
  int shown = 0;
  for (const TGForm* window : DocumentWindows()) {
    if (!window->IsShown()) continue;
    ++shown;
    const QMdiSubWindow& frame = *window->Frame();
    EXPECT_GE(frame.width(), frame.minimumSizeHint().width()) << static_cast<int>(window->Tag());
    EXPECT_GE(frame.height(), frame.minimumSizeHint().height()) << static_cast<int>(window->Tag());
    EXPECT_GE(frame.x(), 0);
    EXPECT_GE(frame.y(), 0);
    // A frame that fits the room must lie inside it; one whose minimum is wider than the room may
    // reach past the edge. The same holds for the height.
    if (frame.width() <= room.width()) {
      EXPECT_LE(frame.geometry().right(), room.width());
    }
    if (frame.height() <= room.height()) {
      EXPECT_LE(frame.geometry().bottom(), room.height());
    }
  }
  // Equations, Solution and Residuals; without this count the loop would also pass with no window
  // shown.
  EXPECT_EQ(shown, 3);
}

TEST_F(MainWindowTest, StatusBarPanelsAreShortenedWithAnEllipsis) {
  MainWindow().resize(560, 400);
  Settle();
  QWidget* bar = &StatusBar();
  bool shortened = false;
  for (const QToolButton* panel : bar->findChildren<QToolButton*>()) {
    const QString text = panel->text();
    // One shortened panel is enough here, while the check of the right edge holds for each panel.
    shortened |= text.endsWith(u'…');
    EXPECT_LE(panel->mapTo(bar, QPoint(panel->width(), 0)).x(), bar->width()) << text.toStdString();
  }
  EXPECT_TRUE(shortened);
  Screenshot(*bar, "narrow_status_bar");

  MainWindow().resize(1400, 700);
  Settle();
  for (const QToolButton* panel : bar->findChildren<QToolButton*>())
    EXPECT_FALSE(panel->text().endsWith(u'…')) << panel->text().toStdString();
}

TEST_F(MainWindowTest, FileChoosersShowTheirColumnsWhole) {
  OnDialog([](QDialog& dialog) {
    QApplication::processEvents();
    // "treeView" is the name that Qt's own file dialog gives its detail view, and column 3 there
    // holds the date of modification.
    const auto* details = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->header()->sectionResizeMode(3), QHeaderView::ResizeToContents);
    EXPECT_GE(dialog.width(), dialog.fontMetrics().averageCharWidth() * 100);
    dialog.reject();
  });
  Run(Command::Open);
}

TEST_F(MainWindowTest, EscClosesEveryDialogAsCancelDoes) {
  SolveAndShowResults();
  FindChild(ChildWindowTag::Equations)->BringToFront();
  for (const Command command :
       {Command::VariableInformation, Command::UnitConversionInfo, Command::Constants, Command::UnitSystem,
        Command::StopCriteria, Command::DefaultInfo, Command::Preferences, Command::Find, Command::Replace,
        Command::NewParametricTable, Command::NewLookupTable, Command::About}) {
    const std::string name = Commands().Action(command)->text().toStdString();
    bool closed = false;
    OnDialog([&closed, name](QDialog& dialog) {
      QApplication::processEvents();
      QWidget* focus = QApplication::focusWidget();
      // Keys go to the widget that has the focus, as they would for a user; if the focus lies
      // outside the dialog, the dialog itself gets the key.
      if (!focus || !dialog.isAncestorOf(focus)) focus = &dialog;
      // In the grid of Variable Information, Esc switches the editing of a cell on and off.
      const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
      if (qobject_cast<QAbstractItemView*>(focus) && !buttons.empty()) focus = buttons.front();
      QTest::keyClick(focus, Qt::Key_Escape);
      closed = !dialog.isVisible();
      // A dialog left open would keep Run from returning, so it is closed here and the failure is
      // reported afterwards by name.
      if (!closed) dialog.reject();
    });
    Run(command);
    EXPECT_TRUE(closed) << name;
  }
}

TEST_F(MainWindowTest, CtrlShiftVFormatsTheSelectedVariableAsTheKeyListSays) {
  SolveAndShowResults();
  FindChild(ChildWindowTag::Equations)->BringToFront();
  QStringList titles;
  const auto note_title = [&titles](QDialog& dialog) {
    titles.append(dialog.windowTitle());
    dialog.reject();
  };
  // The first selection covers the x at the start of the text and opens the dialog of that
  // variable. The second starts behind it, at the equals sign, so the general dialog comes up.
  g_source.Selection = {0, 1};
  TheEquationView().SelectionChanged();
  OnDialog(note_title);
  Press(QKeySequence("Ctrl+Shift+V"));
  g_source.Selection = {1, 1};
  TheEquationView().SelectionChanged();
  OnDialog(note_title);
  Press(QKeySequence("Ctrl+Shift+V"));
  EXPECT_EQ(titles, QStringList({"x", "Variable Information"}));
}

}  // namespace
}  // namespace zor
