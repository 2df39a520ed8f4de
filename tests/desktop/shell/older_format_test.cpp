/*
 * Saves a document with three parametric tables in the older format and checks both the warning
 * and the result. The handler fills in the file chooser, the queued answer closes the warning, and
 * reopening the file shows that one table was kept.
 */
#include <QLineEdit>

#include "desktop/shell/document_commands.h"
#include "engine/tables/table.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using OlderFormatTest = DesktopTest;

TEST_F(OlderFormatTest, ThePersonIsWarnedThatOnlyOneTableIsKept) {
  ASSERT_TRUE(Check("y=2*x"));
  for (const char* name : {"First", "Second", "Third"}) AddTable(MakeParametricTable(name, 2, {1, 2}));
  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "Save in older format for backward compatibility");
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText("old");
    dialog.accept();
  });
  AnswerWith("OK");
  Run(Command::SaveAs);
  EXPECT_THAT(boxes_, testing::ElementsAre(testing::HasSubstr("Only one Parametric table")));

  // The name was typed without an extension, so the save must have added ".ZOR".
  ASSERT_TRUE(OpenFileName(folder_ / "old.ZOR"));
  EXPECT_EQ(TablesOf(TableKind::Parametric).Tables.Count(), 1);
}

}  // namespace
}  // namespace zor
