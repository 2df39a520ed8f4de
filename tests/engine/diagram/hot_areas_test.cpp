/*
 * Deletes hot areas from a diagram and checks what happens to the windows they open. Every case
 * starts from the fixture's three areas and finds moved items by their text, since window numbers
 * change. A window carries the position, counted from 1, of the first area that opens it, so one
 * deletion can renumber text items, check boxes, link targets and the keys of Children together.
 */
#include "engine/diagram/hot_areas.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

class HotAreasTest : public testing::Test {
 protected:
  // Areas Pump, Valve and Tank in the main window open windows 1, 2 and 3; each holds a text, and a link
  // in the main window opens Tank by its position.
  HotAreasTest() {
    for (const char* name : {"Pump", "Valve", "Tank"})
      AddHotArea(diagram_, {.Name = name, .Area = {0, 0, 10, 10}});
    for (int window = 1; window <= 3; ++window) {
      diagram_.TextList.push_back({.WindowNo = window, .Text = "in " + std::to_string(window)});
      diagram_.CheckBoxList.push_back({});
      diagram_.CheckBoxList.back().WindowNo = window;
    }
    diagram_.ButtonList.push_back({.Action = ButtonAction::Link, .ActionOption = 4, .Target = "3"});
  }

  int WindowOfText(std::string_view text) const {
    for (const DiagramTextRec& item : diagram_.TextList) {
      if (item.Text == text) return item.WindowNo;
    }
    // No text item matched, so its window was deleted; -1 is no window number in these tests.
    return -1;
  }

  DiagramRec diagram_;
};

TEST_F(HotAreasTest, DeletingTheSecondOfThreeMakesTheThirdWindowTheSecond) {
  // The index counts from 0, so 1 is Valve, which opens window 2.
  DeleteHotAreaCascade(diagram_, 1);
  ASSERT_EQ(diagram_.HotAreaList.size(), 2u);
  EXPECT_EQ(diagram_.HotAreaList[1].Name, "Tank");
  EXPECT_EQ(diagram_.HotAreaList[1].ChildWindowNo, 2);
  EXPECT_EQ(WindowOfText("in 2"), -1) << "the deleted window's items go";
  EXPECT_EQ(WindowOfText("in 3"), 2);
  EXPECT_EQ(diagram_.CheckBoxList.size(), 2u);
  EXPECT_EQ(diagram_.CheckBoxList[1].WindowNo, 2) << "check boxes follow their window";
  EXPECT_EQ(diagram_.ButtonList[0].Target, "2") << "the link still opens Tank";
  EXPECT_TRUE(diagram_.Children.contains(2));
  EXPECT_FALSE(diagram_.Children.contains(3));
}

TEST_F(HotAreasTest, AWindowGoesOnlyWithItsLastHotAreaAndTakesTheAreasInside) {
  // Names match in any case, so this fourth area shares window 1 and makes no new one.
  AddHotArea(diagram_, {.Name = "PUMP", .WindowNo = 2});   // a second way into window 1, from Valve
  AddHotArea(diagram_, {.Name = "Motor", .WindowNo = 1});  // window 5, inside Pump
  diagram_.TextList.push_back({.WindowNo = 5, .Text = "motor"});
  // Without Pump the areas are Valve, Tank, PUMP and Motor, so window 1 becomes 3 and window 5
  // becomes 4.
  DeleteHotAreaCascade(diagram_, 0);
  EXPECT_EQ(WindowOfText("in 1"), 3) << "PUMP still opens it, and is now the first to";
  EXPECT_EQ(WindowOfText("motor"), 4);

  DeleteHotAreaCascade(diagram_, 2);  // PUMP, the last way in
  EXPECT_EQ(WindowOfText("in 1"), -1);
  EXPECT_EQ(WindowOfText("motor"), -1) << "the hot area inside went with its window";
  ASSERT_EQ(diagram_.HotAreaList.size(), 2u);
  EXPECT_EQ(diagram_.ButtonList[0].Target, "2");
}

TEST_F(HotAreasTest, ALinkToADeletedWindowGoesWithIt) {
  DeleteHotAreaCascade(diagram_, 2);
  EXPECT_TRUE(diagram_.ButtonList.empty());
}

}  // namespace
}  // namespace zor
