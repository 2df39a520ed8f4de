/*
 * Drives the allowable strings dialog through both of its sources, strings typed in and strings
 * read from a chosen file, and checks the limits on its caption and its smallest size.
 */
#include "desktop/toolkit/allowed_strings_dialog.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

using AllowedStringsTest = DesktopTest;

TEST_F(AllowedStringsTest, AreTypedOrReadFromAFile) {
  // Three entries give two strings: the quotes around Air are taken off and the empty entry is
  // dropped.
  TGetDiagramStrings dialog("F$", {"'Air'", "", "Steam"});
  dialog.show();
  EXPECT_THAT(dialog.Strings(), ElementsAre("Air", "Steam"));
  EXPECT_EQ(dialog.FileName(), "");

  ClickButton(dialog, "Read strings from file:");
  ChooseFile(WriteFile("fluids.txt", "R22\r\nR134a\r\n"));
  ClickButton(dialog, "Browse");
  Screenshot(dialog, "allowed_strings");
  EXPECT_THAT(dialog.Strings(), ElementsAre("R22", "R134a"));
  EXPECT_THAT(dialog.FileName(), testing::EndsWith("fluids.txt"));
}

TEST_F(AllowedStringsTest, TheCaptionAndTheSizeHaveTheirLimits) {
  // Of 40 letters and the $, only the first 30 letters reach the caption.
  const TGetDiagramStrings dialog(std::string(40, 'F') + "$", {});
  EXPECT_EQ(dialog.windowTitle(), "Enter allowable strings for " + QString(30, 'F'));
  EXPECT_EQ(dialog.minimumSize(), QSize(220, 180));
}

}  // namespace
}  // namespace zor
