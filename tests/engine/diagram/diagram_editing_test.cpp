/*
 * Checks the editing of a diagram without a screen, from finding what lies under a point through
 * selecting, aligning, zooming, grouping and resizing to searching, undoing and clearing. The
 * functions work on a DiagramRec, whose lists hold the items of the main window, 0, and of the
 * child windows together, so a window number tells them apart. Selection is kept in two places: a
 * Selected flag in the items, and a DiagramSelection with the anchor and the current object.
 * Objects later in the list lie on top. Bindings to variables are stored as variable numbers, with
 * 0 for none.
 */
#include <cmath>

#include "engine/diagram/arrange.h"
#include "engine/diagram/drawing_tools.h"
#include "engine/diagram/find_variable.h"
#include "engine/diagram/grouping.h"
#include "engine/diagram/undo.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

class DiagramEditingTest : public EngineTest {
 protected:
  // The reference leads into the list, so the tests finish with it before they add to the same
  // list again; a list that grows may move its items.
  DiagramObject& AddObject(ObjectKind kind, SmallRectRec bounds, int window_no = 0) {
    DiagramObject& item = diagram_.ObjectList.emplace_back();
    item.Object.Kind = kind;
    item.Object.Bounds = bounds;
    item.Object.DiagramWindow = window_no;
    return item;
  }
  DiagramTextRec& AddText(SmallRectRec bounds, int window_no = 0, TextItemKind kind = TextItemKind::Static) {
    return diagram_.TextList.emplace_back(
        DiagramTextRec{.Kind = kind, .WindowNo = window_no, .Bounds = bounds});
  }
  // Returns the number that fields such as VarNo, HideVar and PositionVar hold. Without a value
  // the variable exists but is not given one.
  int Variable(std::string_view name, std::optional<Real> value = std::nullopt) {
    const int number = NewVariable(MainModule(), name);
    if (value) MainModule().Variables[number].Value = *value;
    return number;
  }
  // Texts come first, then objects, each in list order; the expected rows below are to be read
  // that way.
  std::vector<int> Lefts() const {
    std::vector<int> lefts;
    for (const DiagramTextRec& text : diagram_.TextList) lefts.push_back(text.Bounds.Left);
    for (const DiagramObject& item : diagram_.ObjectList) lefts.push_back(item.Object.Bounds.Left);
    return lefts;
  }

  DiagramRec diagram_;
  DiagramSelection selection_;
};

TEST_F(DiagramEditingTest, FindsThePartOfTheTopmostObjectUnderAPoint) {
  AddObject(ObjectKind::Line, {0, 0, 100, 100});                               // 0, sloped
  AddObject(ObjectKind::Line, {200, 0, 202, 100});                             // 1, upright
  AddObject(ObjectKind::Rectangle, {300, 0, 400, 100});                        // 2
  AddObject(ObjectKind::Ellipse, {500, 0, 600, 100});                          // 3
  AddObject(ObjectKind::Rectangle, {0, 200, 100, 300}).Object.ArrowSize = 40;  // 4, rounded
  AddObject(ObjectKind::Picture, {300, 200, 400, 300});                        // 5
  AddObject(ObjectKind::Rectangle, {320, 220, 380, 280});                      // 6, above 5
  AddObject(ObjectKind::Rectangle, {0, 0, 1000, 1000}, 1);                     // another window's

  // An index of -1 is a miss. The point {50, 46} is 4 / sqrt(2) = 2.8 pixels from the sloped line
  // and hits; {50, 45} is 3.5 away and does not. {505, 5} and {4, 204} lie inside the bounds but
  // outside the ellipse and the rounded corner.
  const struct {
    DiagramPoint Point;
    int Index;
    HitCode Code;
  } cases[] = {
      {{50, 46}, 0, HitCode::LineBody},       {{50, 45}, -1, {}},
      {{2, 2}, 0, HitCode::LineStart},        {{99, 101}, 0, HitCode::LineEnd},
      {{202, 50}, 1, HitCode::LineBody},      {{300, 0}, 2, HitCode::TopLeft},
      {{350, 102}, 2, HitCode::BottomMiddle}, {{397, 50}, 2, HitCode::RightMiddle},
      {{350, 50}, 2, HitCode::RectangleBody}, {{505, 5}, -1, {}},
      {{550, 50}, 3, HitCode::EllipseBody},   {{4, 204}, -1, {}},
      {{50, 250}, 4, HitCode::RectangleBody}, {{350, 250}, 6, HitCode::RectangleBody},
      {{310, 210}, 5, HitCode::PictureBody},
  };
  for (const auto& c : cases) {
    const ObjectHit hit = HitObject(diagram_, 0, c.Point);
    EXPECT_EQ(hit.Index, c.Index) << c.Point.X << ", " << c.Point.Y;
    if (hit) {
      EXPECT_EQ(hit.Code, c.Code) << c.Point.X << ", " << c.Point.Y;
    }
  }
  // A result that converts to false can still carry NearVerticalLine, so the flag has to be read
  // apart from the hit.
  EXPECT_TRUE(HitObject(diagram_, 0, {203, 50}).NearVerticalLine) << "Three pixels beside it beeps";
  EXPECT_FALSE(HitObject(diagram_, 0, {203, 50}));
  EXPECT_EQ(HitObject(diagram_, 1, {350, 50}).Index, 7);
}

TEST_F(DiagramEditingTest, RunModeFindsOnlyShownMeasuredInputs) {
  const int hide = Variable("D.hide", 1);
  AddText({0, 0, 50, 20}, 0, TextItemKind::Input);
  AddText({0, 30, 50, 50}, 0, TextItemKind::Output);
  AddText({0, 60, 50, 80}, 0, TextItemKind::Input).HideVar = hide;
  AddText({0, 90, kUnmeasuredDiagramText, kUnmeasuredDiagramText}, 0, TextItemKind::Input);
  // Editing finds all four, even the hidden and the unmeasured one; in run mode just the input at
  // 10 is left.
  for (const int y : {10, 40, 70, 95}) EXPECT_GE(HitText(diagram_, 0, {10, y}, false), 0) << y;
  EXPECT_EQ(HitText(diagram_, 0, {10, 10}, true), 0);
  for (const int y : {40, 70, 95}) EXPECT_EQ(HitText(diagram_, 0, {10, y}, true), -1) << y;
}

TEST_F(DiagramEditingTest, PressesSelectByTheirKeys) {
  for (int i = 0; i < 3; ++i) AddObject(ObjectKind::Rectangle, {i * 100, 0, i * 100 + 50, 50});
  DiagramTextRec& text = AddText({0, 100, 50, 120});
  const auto press = [&](DiagramPoint point, PressKeys keys) {
    PressObject(diagram_, selection_, 0, HitObject(diagram_, 0, point), keys);
  };
  const auto selected = [&] {
    std::vector<bool> flags;
    for (const DiagramObject& item : diagram_.ObjectList) flags.push_back(item.Object.Selected);
    flags.push_back(text.Selected);
    return flags;
  };

  press({20, 20}, {});
  press({120, 20}, {.Shift = true});
  EXPECT_THAT(selected(), ElementsAre(true, true, false, false));
  press({20, 20}, {});
  EXPECT_THAT(selected(), ElementsAre(true, true, false, false)) << "A selected one keeps the selection";
  press({220, 20}, {.Shift = true});
  press({120, 20}, {.Ctrl = true});
  EXPECT_THAT(selected(), ElementsAre(true, false, true, false));
  PressText(diagram_, selection_, 0, 0, {.Ctrl = true});
  EXPECT_THAT(selected(), ElementsAre(true, false, true, true)) << "Ctrl adds a text";
  // {150, 50} is the bottom right corner of the second box, so the press lands on a handle, not on
  // the body.
  press({150, 50}, {});
  EXPECT_THAT(selected(), ElementsAre(false, true, false, false)) << "A handle leaves only its object";
  // On an object that is not selected, Ctrl here selects it alone, where Shift added to the
  // selection above.
  press({220, 20}, {.Ctrl = true});
  EXPECT_THAT(selected(), ElementsAre(false, false, true, false));
  EXPECT_EQ(selection_.CurrentObject, diagram_.ObjectList[2].Id);
}

TEST_F(DiagramEditingTest, ABandSelectsWhatLiesWhollyInsideIt) {
  AddText({10, 10, 40, 30});
  AddObject(ObjectKind::Line, {90, 90, 20, 20});
  AddObject(ObjectKind::Rectangle, {50, 50, 150, 150});
  diagram_.CheckBoxList.push_back({{.WindowNo = 0, .Bounds = {5, 60, 50, 80}}});
  // The second band is the first one drawn from the opposite corner and must select the same
  // items. The line's bounds run backwards too and still count as inside.
  for (const SmallRectRec band : {SmallRectRec{0, 0, 100, 100}, SmallRectRec{100, 100, 0, 0}}) {
    UnselectAll(diagram_, selection_, 0);
    SelectInBand(diagram_, selection_, 0, band);
    const SelectionCounts counts = CountSelected(diagram_, 0);
    EXPECT_EQ(counts.Texts, 1);
    EXPECT_EQ(counts.Objects, 1);
    EXPECT_EQ(counts.CheckBoxes, 1);
    EXPECT_TRUE(diagram_.ObjectList[0].Object.Selected);
    EXPECT_EQ(selection_.Anchor, (DiagramAnchor{AnchorKind::Text, diagram_.TextList[0].Id}));
  }
}

TEST_F(DiagramEditingTest, AlignsToTheAnchorAndSpacesEqually) {
  AddText({0, 0, 20, 10});
  AddObject(ObjectKind::Rectangle, {10, 20, 30, 30});
  AddObject(ObjectKind::Line, {150, 40, 100, 50});  // drawn leftwards
  SelectAll(diagram_, 0);
  selection_.Anchor = {AnchorKind::Object, diagram_.ObjectList[1].Id};
  // The widths 20 + 20 + 50 take 90 of the 150 pixels spanned, which leaves two gaps of 30: the
  // rectangle goes to 20 + 30 = 50, and the outer items stay.
  ASSERT_TRUE(AlignSelection(diagram_, selection_, 0, Alignment::SpaceEqually, Alignment::NoChange));
  EXPECT_THAT(Lefts(), ElementsAre(0, 50, 150)) << "The line keeps its direction";

  diagram_.ObjectList[0].Object.Locked = true;
  selection_.Anchor = {AnchorKind::Text, diagram_.TextList[0].Id};
  // The line's leftmost end goes to the text's left at 0 and its bottom to the text's bottom at
  // 10. It stays 50 wide and drawn leftwards, hence Left = 50 and Right = 0.
  AlignSelection(diagram_, selection_, 0, Alignment::LeadingSides, Alignment::TrailingSides);
  EXPECT_THAT(Lefts(), ElementsAre(0, 50, 50)) << "A locked object stays";
  EXPECT_EQ(diagram_.ObjectList[1].Object.Bounds, (SmallRectRec{50, 0, 0, 10}));

  diagram_.ObjectList[0].Object.Selected = diagram_.ObjectList[1].Object.Selected = false;
  selection_.Anchor = {AnchorKind::Object, diagram_.ObjectList[1].Id};
  EXPECT_TRUE(AlignSelection(diagram_, selection_, 0, Alignment::Centers, Alignment::NoChange))
      << "With no object selected the first selected text is the anchor";
}

TEST_F(DiagramEditingTest, ZoomScalesTheWindowsItemsToTheOrigin) {
  AddText({100, 100, 200, 120}).FontSize = 10;
  AddText({100, 100, 200, 120}, 1).FontSize = 10;
  const DiagramTextRec& text = diagram_.TextList[0];
  AddObject(ObjectKind::Line, {200, 150, 300, 200}).Object.ArrowSize = 1;
  diagram_.HotAreaList.push_back({.Name = "Pump", .WindowNo = 0, .Area = {150, 150, 200, 200}});
  const SmallRectRec extent = {100, 100, 300, 200};

  // The width decides: 415 / 200 is 2.075 and the result is exactly 2, while the height would
  // allow more. An extent without width gives no factor.
  const std::optional<Real> fit = FitFactor(extent, 415, 415);
  ASSERT_TRUE(fit);
  EXPECT_EQ(*fit, 2);
  EXPECT_FALSE(FitFactor({5, 5, 5, 90}, 415, 415));
  // Each coordinate becomes (value - extent origin) * factor, so the line's right goes from 300 to
  // (300 - 100) * 2 = 400. With a new font size the measured size of a text no longer holds, so
  // its right and bottom go back to unmeasured.
  ZoomWindowItems(diagram_, 0, {.Factor = *fit, .Extent = extent});
  EXPECT_EQ(text.Bounds, (SmallRectRec{0, 0, kUnmeasuredDiagramText, kUnmeasuredDiagramText}));
  EXPECT_EQ(text.FontSize, 20);
  EXPECT_EQ(diagram_.ObjectList[0].Object.Bounds, (SmallRectRec{200, 100, 400, 200}));
  EXPECT_EQ(diagram_.ObjectList[0].Object.ArrowSize, 2);
  EXPECT_EQ(diagram_.HotAreaList[0].Area, (SmallRectRec{100, 100, 200, 200}));
  EXPECT_EQ(diagram_.TextList[1].FontSize, 10) << "Another window's item";

  // 20 * 0.25 = 5 and 2 * 0.25 = 0.5 fall below the least values, so the font stops at 6 and the
  // arrow at 1.
  ZoomWindowItems(diagram_, 0, {.Factor = 0.25L, .Extent = {0, 0, 400, 200}});
  EXPECT_EQ(text.FontSize, 6);
  EXPECT_EQ(diagram_.ObjectList[0].Object.ArrowSize, 1);

  // The line is now at {50, 25, 100, 50}; times 1000, just the top, 25000, stays under the limit
  // of 32767.
  ZoomWindowItems(diagram_, 0, {.Factor = 1000, .Extent = {0, 0, 100, 50}});
  EXPECT_EQ(diagram_.ObjectList[0].Object.Bounds, (SmallRectRec{32767, 25000, 32767, 32767}))
      << "Documents keep 16 bits";
}

TEST_F(DiagramEditingTest, ZOrderMovesTheSingleSelectedItemInItsList) {
  for (int i = 0; i < 3; ++i) AddObject(ObjectKind::Rectangle, {i, 0, 10, 10});
  // Selected in window 1, so it must not count as a second selected item in window 0.
  AddText({0, 0, 5, 5}, 1).Selected = true;
  AddText({0, 0, 5, 5}, 0);
  const auto order = [&] {
    std::vector<int> lefts;
    for (const DiagramObject& item : diagram_.ObjectList) lefts.push_back(item.Object.Bounds.Left);
    return lefts;
  };
  diagram_.ObjectList[0].Object.Selected = true;
  selection_.CurrentObject = diagram_.ObjectList[0].Id;
  MoveInZOrder(diagram_, selection_, 0, ZOrderMove::Forward);
  EXPECT_THAT(order(), ElementsAre(1, 0, 2));
  MoveInZOrder(diagram_, selection_, 0, ZOrderMove::ToFront);
  EXPECT_THAT(order(), ElementsAre(1, 2, 0));
  MoveInZOrder(diagram_, selection_, 0, ZOrderMove::ToBack);
  EXPECT_THAT(order(), ElementsAre(0, 1, 2));

  // This text starts out before the one of window 0, and going to the front takes it past that
  // one, as the windows share the list.
  const DiagramItemId child_text = diagram_.TextList[0].Id;
  EXPECT_TRUE(MoveInZOrder(diagram_, selection_, 1, ZOrderMove::ToFront));
  EXPECT_EQ(diagram_.TextList.back().Id, child_text);
}

TEST_F(DiagramEditingTest, UngroupingBringsBackTheMembersWhereTheGroupIsNow) {
  AddObject(ObjectKind::Rectangle, {10, 10, 50, 50});
  AddObject(ObjectKind::Ellipse, {60, 10, 90, 40});
  AddObject(ObjectKind::Line, {0, 0, 5, 5}, 1);
  AddText({20, 60, 80, 80});
  SelectAll(diagram_, 0);
  const DiagramObject* group = GroupSelection(diagram_, selection_, 0);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Object.Bounds, (SmallRectRec{10, 10, 90, 80}));
  // Bounds covers the grouped text as well, down to 80; GroupBounds covers the two objects and
  // ends at 50.
  EXPECT_EQ(group->GroupBounds, (SmallRectRec{10, 10, 90, 50}));
  EXPECT_EQ(diagram_.ObjectList.size(), 2U);
  EXPECT_TRUE(diagram_.TextList.empty());

  MoveSelected(diagram_, 0, 10, 10);
  ASSERT_TRUE(UngroupSelection(diagram_, selection_, 0));
  // The members come back 10 further right, as the group was moved. The line of window 1 still
  // stands before the objects that return.
  EXPECT_THAT(Lefts(), ElementsAre(30, 0, 20, 70));
  EXPECT_EQ(CountSelected(diagram_, 0).Items(), 3) << "As selected as when grouped";
}

TEST_F(DiagramEditingTest, HandlesResizeAndKeepTheAspectRatioOnlyWhenThereIsOne) {
  DiagramObject& box = AddObject(ObjectKind::Rectangle, {0, 0, 100, 50});
  // Height over width. Dragging to {200, 10} gives a width of 200, so the height becomes 200 * 0.5
  // = 100 and the 10 is ignored.
  box.Object.PictureScale = 0.5F;
  DragObjectPart(box, HitCode::BottomRight, {200, 10}, 0, 0, true);
  EXPECT_EQ(box.Object.Bounds, (SmallRectRec{0, 0, 200, 100}));
  EXPECT_EQ(box.Object.SavedBounds, (SmallRectRec{0, 0, 100, 50}));
  box.Object.PictureScale = 0;
  DragObjectPart(box, HitCode::TopMiddle, {150, 30}, 0, 0, true);
  EXPECT_EQ(box.Object.Bounds, (SmallRectRec{0, 30, 200, 100})) << "No height to keep";
  // Like 0, infinity gives no usable ratio, so the box resizes freely.
  box.Object.PictureScale = std::numeric_limits<float>::infinity();
  DragObjectPart(box, HitCode::LeftMiddle, {20, 0}, 0, 0, true);
  EXPECT_EQ(box.Object.Bounds, (SmallRectRec{20, 30, 200, 100}));

  DiagramObject& line = AddObject(ObjectKind::Line, {0, 0, 10, 10});
  const struct {
    DiagramPoint To;
    SmallRectRec Bounds;
  } ends[] = {{{100, 20}, {0, 0, 100, 0}}, {{20, 100}, {0, 0, 0, 100}}, {{-50, 40}, {0, 0, -50, 50}}};
  // With the last argument true a line is held level, upright or at 45 degrees, and the longer
  // side counts: {-50, 40} becomes {-50, 50}.
  for (const auto& end : ends) {
    DragObjectPart(line, HitCode::LineEnd, end.To, 0, 0, true);
    EXPECT_EQ(line.Object.Bounds, end.Bounds) << end.To.X;
  }
}

TEST_F(DiagramEditingTest, RunModePlacesObjectsByTheirVariables) {
  const int left = Variable("p.left", -100);
  const int width = Variable("p.width", 0);
  const int far = Variable("p.top", 1E20L);
  const int hide = Variable("p.hide", 0.0005L);
  PlotObjectRec picture{.Kind = ObjectKind::Picture, .Bounds = {10, 10, 60, 40}};
  picture.PositionVar = {left, far, width, 0};
  picture.HideVar = hide;
  // The picture is 50 wide, so with its left at -100 it ends at -50 and nothing is drawn.
  EXPECT_FALSE(DrawnObjectRect(picture, {.RunMode = true})) << "Wholly left of the window";
  EXPECT_EQ(DrawnObjectRect(picture, {.RunMode = false}), picture.Bounds);
  EXPECT_EQ(DrawnObjectRect(picture, {.RunMode = true, .Printing = true}), picture.Bounds)
      << "A width of 0 keeps the stored one";
  EXPECT_TRUE(IsObjectDrawn(picture, true));
  // The limit for hiding lies between 0.0005 and 0.002, so a value that is 0 but for rounding
  // still shows the object.
  MainModule().Variables[hide].Value = 0.002L;
  EXPECT_FALSE(IsObjectDrawn(picture, true));
  EXPECT_TRUE(IsObjectDrawn(picture, false));

  PlotObjectRec line{.Kind = ObjectKind::Line, .Bounds = {10, 10, 60, 40}};
  line.PositionVar = {left, far, 0, 0};
  EXPECT_EQ(DrawnObjectRect(line, {.RunMode = true}), (SmallRectRec{-100, 10, 60, 40}))
      << "A line's start moves alone, and 1E20 leaves its place";

  // Unlike a picture, a hot area takes a width of 0 as it is; the variable without a value leaves
  // the height alone.
  HotAreaRec area{.Area = {10, 10, 50, 50}, .PositionVar = {0, 0, width, Variable("unset")}};
  EXPECT_EQ(HotAreaRect(area), (SmallRectRec{10, 10, 10, 50}));
}

TEST_F(DiagramEditingTest, FindListsEachUserOnceInItsOrder) {
  const int d = Variable("D");
  Variable("DT");
  DiagramTextRec& input = AddText({}, 0, TextItemKind::Input);
  input.VarNo = d;
  // A second binding to the same variable must not list the text twice.
  input.LeftVar = d;
  AddText({}, 1, TextItemKind::Input).DropDown = DropDownRec{.Entries = {"D", "a//X=d+1", "b//T=1"}};
  AddText({}).HideVar = d;
  AddObject(ObjectKind::Rectangle, {}).Object.AngleVar = d;
  // Found although no field is bound to D: its text is searched, and DT=3 contains the letter.
  diagram_.CheckBoxList.push_back({{}, false, "", "DT=3\r\n"});
  diagram_.ButtonList.push_back({.HideVar = 5});

  const auto found = FindVariableUses(diagram_, "d");
  ASSERT_TRUE(found);
  EXPECT_THAT(*found, ElementsAre(FoundItem{FoundKind::Text, diagram_.TextList[0].Id},
                                  FoundItem{FoundKind::Text, diagram_.TextList[1].Id},
                                  FoundItem{FoundKind::Text, diagram_.TextList[2].Id},
                                  FoundItem{FoundKind::Object, diagram_.ObjectList[0].Id},
                                  FoundItem{FoundKind::CheckBox, diagram_.CheckBoxList[0].Id}));
  // An unknown name gives no list at all, which differs from an empty one.
  EXPECT_FALSE(FindVariableUses(diagram_, "nowhere"));
  EXPECT_EQ(WindowOfFoundItem(diagram_, found->at(1)), 1);
  // Found items hold Ids, not positions, so erasing the first text does not make the others point
  // at the wrong item.
  diagram_.TextList.erase(diagram_.TextList.begin());
  EXPECT_FALSE(SelectFoundItem(diagram_, found->at(0))) << "A deleted item is passed over";
  EXPECT_TRUE(SelectFoundItem(diagram_, found->at(3)));
  EXPECT_TRUE(diagram_.ObjectList[0].Object.Selected);
}

TEST_F(DiagramEditingTest, UndoSwapsSoThatASecondUndoRedoes) {
  AddText({1, 1, 5, 5});
  MakeBackup(diagram_, 0, 500, 250);
  diagram_.TextList.clear();
  EXPECT_TRUE(CanUndo(diagram_));
  ClientSize client{600, 300};
  RestoreBackup(diagram_, 0, client);
  EXPECT_EQ(diagram_.TextList.size(), 1U);
  EXPECT_EQ(client.Width, 500);
  // The backup was made for window 0, so a call for window 1 swaps the contents but leaves the
  // client size alone.
  RestoreBackup(diagram_, 1, client);
  EXPECT_TRUE(diagram_.TextList.empty());
  EXPECT_EQ(client.Width, 500) << "Only the window that took it changes its size";

  DisposeBackup(diagram_);
  EXPECT_FALSE(CanUndo(diagram_));
}

TEST_F(DiagramEditingTest, NewObjectsTakeAfterTheLatestOfTheirKindWithoutItsBindings) {
  EXPECT_EQ(NewLineTemplate(diagram_, 2).ArrowSize, 3);
  EXPECT_TRUE(NewLineTemplate(diagram_, 2).OneArrow);
  PlotObjectRec& line = AddObject(ObjectKind::Line, {0, 0, 5, 5}, 1).Object;
  line.LineStyle = 6;
  line.HideVar = 4;
  line.PositionVar = {1, 2, 3, 4};
  line.LineColorVar = 5;
  AddObject(ObjectKind::Rectangle, {0, 0, 9, 9}, 0).Object.FillPattern = FillPatternKind::Cross;
  diagram_.ObjectList.back().Object.AngleVar = 3;

  const PlotObjectRec next = NewLineTemplate(diagram_, 2);
  EXPECT_EQ(next.LineStyle, 6) << "From any window";
  EXPECT_EQ(next.DiagramWindow, 2);
  EXPECT_EQ(next.HideVar, 0);
  EXPECT_EQ(next.PositionVar, (std::array<int, 4>{}));
  EXPECT_EQ(next.LineColorVar, 0);
  EXPECT_EQ(NewBoxTemplate(diagram_, 0, ObjectKind::Rectangle).FillPattern, FillPatternKind::Cross);
  EXPECT_EQ(NewBoxTemplate(diagram_, 0, ObjectKind::Rectangle).AngleVar, 0);
  EXPECT_EQ(NewBoxTemplate(diagram_, 1, ObjectKind::Rectangle).FillPattern, FillPatternKind::None)
      << "Only from its own window";

  // The line follows the longer side and the square the shorter, both keeping the sign: {-50, 40}
  // gives the line end {-50, 50} and the corner {-40, 40}.
  const struct {
    DiagramPoint To, Line, Square;
  } ends[] = {
      {{100, 20}, {100, 0}, {20, 20}}, {{-20, 100}, {0, 100}, {-20, 20}}, {{-50, 40}, {-50, 50}, {-40, 40}}};
  for (const auto& end : ends) {
    EXPECT_EQ(ConstrainedLineEnd({0, 0}, end.To), end.Line) << end.To.X;
    EXPECT_EQ(SquareCorner({0, 0}, end.To), end.Square) << end.To.X;
  }
}

TEST_F(DiagramEditingTest, ClearingTheMainWindowTakesTheChildWindowsControlsToo) {
  AddHotArea(diagram_, {.Name = "Pump"});
  AddText({}, 1);
  AddText({}, 0);
  diagram_.ButtonList = {{.WindowNo = 0}, {.WindowNo = 1}};
  diagram_.CheckBoxList.push_back({{.WindowNo = 1}});
  // The hot area outlasts the clearing of the child window and goes with the main one below.
  ClearWindow(diagram_, 1);
  EXPECT_EQ(diagram_.TextList.size(), 1U);
  EXPECT_EQ(diagram_.HotAreaList.size(), 1U);
  ClearWindow(diagram_, 0);
  EXPECT_TRUE(diagram_.TextList.empty() && diagram_.HotAreaList.empty() && diagram_.Children.empty());
  EXPECT_EQ(diagram_.ButtonList.size(), 1U);
  EXPECT_TRUE(diagram_.CheckBoxList.empty());
}

}  // namespace
}  // namespace zor
