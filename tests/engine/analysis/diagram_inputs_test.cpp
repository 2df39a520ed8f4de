/*
 * Checks both directions between a diagram's controls and its text lines: DiagramInputLines writes
 * the chosen buttons and check boxes as lines that start with two slashes, and ApplyDiagramChoices
 * reads such lines back into the controls. Both tests work on the fixture's diagram of two
 * three-button groups and one check box.
 */
#include "engine/analysis/variable_info/diagram_inputs.h"

#include "tests/support/engine_test.h"

namespace zor {
namespace {

class DiagramInputsTest : public EngineTest {
 protected:
  DiagramInputsTest() {
    for (int i = 0; i < 2; ++i)
      diagram_.RadioGroupList.push_back({.Buttons = {{"A", ""}, {"B", ""}, {"C", ""}}});
    diagram_.CheckBoxList.push_back({});
  }

  DiagramRec diagram_;
};

TEST_F(DiagramInputsTest, ChoicesFollowTheVariablesAndTheDocumentLineComesFirst) {
  diagram_.RadioGroupList[0].ChosenIndex = 1;
  // No button has index -1, yet the group still gets its line.
  diagram_.RadioGroupList[1].ChosenIndex = -1;
  diagram_.CheckBoxList[0].Checked = true;
  const std::vector<std::string> lines = DiagramInputLines(diagram_, "pump.zor");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "//PUMP.ZOR");
  EXPECT_EQ(lines[1], "//RG1=1");
  EXPECT_EQ(lines[2], "//RG2=-1");
  EXPECT_EQ(lines[3], "//CB1=1");
  EXPECT_EQ(DiagramInputLines(diagram_, "").size(), 3u) << "an untitled document has no line of its own";
}

TEST_F(DiagramInputsTest, OnlyReadableChoicesWithinTheGroupChangeAControl) {
  diagram_.RadioGroupList[0].ChosenIndex = 2;
  // A document named RG.ZOR heads its file with a line that is no choice.
  ApplyDiagramChoices(diagram_, "//RG.ZOR\r\nA\t1\r\n//RG1=9\r\n//RG2=1\r\n//RG3=0\r\n//CB1=x\r\n");
  // Three buttons have the indices 0 to 2, so the 2 set above stays.
  EXPECT_EQ(diagram_.RadioGroupList[0].ChosenIndex, 2) << "9 names no button";
  EXPECT_EQ(diagram_.RadioGroupList[1].ChosenIndex, 1);
  EXPECT_FALSE(diagram_.CheckBoxList[0].Checked);
  // Unlike 9, -1 is taken over; a number with blanks around it is read too, and 3 counts as
  // checked.
  ApplyDiagramChoices(diagram_, "//RG1=-1\r\n//CB1= 3 \r\n");
  EXPECT_EQ(diagram_.RadioGroupList[0].ChosenIndex, -1);
  EXPECT_TRUE(diagram_.CheckBoxList[0].Checked);
}

}  // namespace
}  // namespace zor
