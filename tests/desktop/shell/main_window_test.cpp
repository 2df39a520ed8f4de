#include "desktop/shell/main_window.h"

#include <QMdiSubWindow>

#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

// Counts the changes of a widget's title.
class TitleWatch : public QObject {
 public:
  explicit TitleWatch(QWidget& widget) { widget.installEventFilter(this); }
  int Changes = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange) ++Changes;
    return false;
  }
};

using MainWindowTest = DesktopTest;

TEST_F(MainWindowTest, AMaximisedWindowNamesItselfInTheCaptionWithoutEndlessRewriting) {
  QMdiSubWindow* frame = FindChild(ChildWindowTag::Equations)->Frame();
  const TitleWatch watch(MainWindow());
  frame->showMaximized();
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
  EXPECT_LE(watch.Changes, 6);
}

}  // namespace
}  // namespace zor
