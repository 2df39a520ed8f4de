#include "engine/diagram/text_lists.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using TextListsTest = EngineTest;

TEST_F(TextListsTest, NewItemsFormAColumnAndTakeTheLookOfTheirKind) {
  DiagramRec diagram;
  DiagramTextRec& first = NewDiagramText(diagram, "a", TextItemKind::Static, 0);
  EXPECT_EQ(first.Bounds, (SmallRectRec{25, 50, 9999, 9999}));
  EXPECT_EQ(first.FontSize, 12);
  EXPECT_TRUE(first.Opaque && first.ShowName && first.ShowUnits);
  first.Bounds = {40, 60, 90, 75};
  first.FontSize = 20;
  first.TextColor = 0x0000FF;

  // An input has no input to copy yet: it takes the last item's look, below it.
  DiagramTextRec& input = NewDiagramText(diagram, "b", TextItemKind::Input, 0);
  EXPECT_EQ(input.Bounds, (SmallRectRec{40, 100, 9999, 9999}));
  EXPECT_EQ(input.TextColor, 0x0000FFu);
  input.FontSize = 10;
  input.TextColor = 0x00FF00;

  // Another static text looks like the first, and stands below the last item of all.
  const DiagramTextRec& third = NewDiagramText(diagram, "c", TextItemKind::Static, 0);
  EXPECT_EQ(third.TextColor, 0x0000FFu);
  EXPECT_EQ(third.Bounds.Top, 100 + 2 * 20);

  // In another window a column begins at the top.
  const DiagramTextRec& child = NewDiagramText(diagram, "d", TextItemKind::Output, 3);
  EXPECT_EQ(child.Bounds, (SmallRectRec{25, 50, 9999, 9999}));
  EXPECT_EQ(child.WindowNo, 3);
  EXPECT_NE(DiagramItemId(child.Id), DiagramItemId(third.Id));
}

TEST_F(TextListsTest, ListsLeaveOutInternalCalculatorAndArrayVariables) {
  // In the order in which the equations name them.
  for (const char* name : {"b", "@internal", "x[1]", "a", "calc"})
    AddToAppearanceOrder(MainModule(), NewVariable(MainModule(), name));
  NewVariable(MainModule(), "in_no_equation");
  MainModule().Variables[FindVariable(MainModule(), "calc")].State = kStateCalculator;
  std::vector<std::string> names;
  for (const int number : ListedVariables(true)) names.push_back(MainModule().Variables[number].Name);
  EXPECT_THAT(names, testing::ElementsAre("b", "a"));
  EXPECT_EQ(ListedVariables(false).size(), 3u);
}

TEST(InsertionTypeTest, EachCombinationOfTheBoxesHasItsType) {
  struct Case {
    bool Name, Value, Units;
    std::optional<int> Type;
  };
  const Case kCases[] = {
      {false, true, false, 1},
      {false, true, true, 2},
      {true, true, true, 3},
      {false, false, true, 4},
      {true, false, false, 5},
      {true, true, false, 6},
      {false, false, false, std::nullopt},
      {true, false, true, std::nullopt},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(InsertionType(c.Name, c.Value, c.Units), c.Type) << c.Name << c.Value << c.Units;
}

}  // namespace
}  // namespace zor
