/*
 * Sets up the same dialog class in its two roles, as the list of warnings and as a help page, and
 * checks how its text viewer differs between them. The roles are chosen by calling
 * SetupForWarnings or SetupWindow after construction.
 */
#include "desktop/toolkit/help_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>

#include "desktop/toolkit/help_window.h"
#include "engine/core/warnings.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using HelpDialogTest = DesktopTest;

// The warnings are compared line by line, so they keep to one line each, in both directions of scrolling;
// a help page wraps and scrolls down only.
TEST_F(HelpDialogTest, TheWarningsKeepToALineAndTheHelpWraps) {
  g_warnings.AlwaysShowWarnings = true;
  AddWarning("A warning long enough to be scrolled to\twith a tab in it");
  TAddHelpDlg warnings;
  warnings.SetupForWarnings();
  auto* viewer = warnings.findChild<QTextBrowser*>();
  EXPECT_EQ(viewer->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(viewer->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(viewer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(viewer->font().pointSize(), 10);
  const QList<QTextOption::Tab> tabs = viewer->document()->defaultTextOption().tabs();
  ASSERT_EQ(tabs.size(), 6);
  EXPECT_EQ(tabs[0].position, 0);
  // Tab stops are 20 points apart, converted to pixels at 72 points to the inch: at 96 dots per
  // inch the second stands at about 26.7. The sixth is at five times that, or 100 points.
  EXPECT_DOUBLE_EQ(tabs[1].position, 20 * warnings.logicalDpiY() / 72.0);
  EXPECT_DOUBLE_EQ(tabs[5].position, 5 * tabs[1].position);
  EXPECT_NE(warnings.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help), nullptr);
  EXPECT_EQ(HelpTopicOf(warnings), 77);
  Screenshot(warnings, "warnings_list");

  TAddHelpDlg help;
  help.SetupWindow({.Caption = "Help for HEAD", .Text = "The head of a pump."}, "");
  viewer = help.findChild<QTextBrowser*>();
  // Wrapped text never needs to move sideways, so the horizontal bar is off here, while the
  // vertical one stays on in both roles.
  EXPECT_EQ(viewer->lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_EQ(viewer->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(viewer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(viewer->font().pointSize(), 10);
}

}  // namespace
}  // namespace zor
