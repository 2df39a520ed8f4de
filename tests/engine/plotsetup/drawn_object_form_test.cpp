/*
 * Checks how the forms for drawn lines and boxes turn typed text into object records. A test
 * builds an object, takes a form from it with LineFormOf or BoxFormOf, edits fields and applies
 * the form; the result names the refused field, or None. A refusal leaves the object unchanged,
 * while on success the style also reaches the other selected objects. A name in the form ties the
 * object to variables of the main module, which the tests then look up there.
 */
#include "engine/plotsetup/drawn_object_form.h"

#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

class DrawnObjectFormTest : public EngineTest {
 protected:
  static PlotObjectRec Line(SmallRectRec ends) {
    PlotObjectRec line;
    line.Bounds = ends;
    line.ArrowKind = ArrowHead::Filled;
    line.ArrowSize = 3;
    return line;
  }
  static PlotObjectRec Box(ObjectKind kind, SmallRectRec bounds) {
    PlotObjectRec box;
    box.Kind = kind;
    box.Bounds = bounds;
    // On a rectangle this field holds the corner rounding, not an arrow size, which is why the
    // tests below follow it separately from ArrowKind.
    box.ArrowSize = kind == ObjectKind::Rectangle ? 12 : 0;
    return box;
  }
  // Goes from name to index to record, so it shows whether a form call really created the
  // variable.
  static const VariableRec* Variable(std::string_view name) {
    return MainModule().Variables.Find(FindVariable(MainModule(), name));
  }

  ScreenExtent screen_{1920, 1080};
};

TEST(FrameChoiceTest, EncodesOnlyFromOrFromOn) {
  struct Case {
    int Stored;
    FrameChoice Shown;
  };
  // A negative stored frame means from that frame on: -3 shows as 3 with the flag set, while 3
  // shows with it clear. Zero has no sign to carry the flag and shows with it set.
  const Case kCases[] = {{-3, {3, true}}, {3, {3, false}}, {0, {0, true}}};
  for (const Case& c : kCases) {
    EXPECT_EQ(ToFrameChoice(c.Stored), c.Shown) << c.Stored;
    EXPECT_EQ(ToAnimationFrame(c.Shown), c.Stored) << c.Stored;
  }
  // Choosing " =" for a line shown from frame 3 on.
  EXPECT_EQ(ToAnimationFrame({3, false}), 3);
}

TEST_F(DrawnObjectFormTest, LineEndsAreLimitedToTheScreen) {
  PlotObjectRec line = Line({10, 20, 30, 40});
  LineForm form = LineFormOf(line);
  // The first x is cut to 1910, ten below the screen width, and the second to 1920. The spaces
  // around 20 are dropped, and 1079 fits unchanged.
  form.Ends = {"2000", " 20 ", "9999", "1079"};
  ASSERT_EQ(ApplyLineForm(form, line, {}, screen_), LineField::None);
  EXPECT_EQ(line.Bounds, (SmallRectRec{1910, 20, 1920, 1079}));
}

TEST_F(DrawnObjectFormTest, ARefusedEntryChangesNothing) {
  struct Case {
    std::array<std::string, 4> Ends;
    std::string Name;
    LineField Refused;
  };
  // Coordinates must be whole and not negative. A name may not hold a dot, which sets off suffixes
  // such as .X1, nor start with a digit, nor exceed kLongestLineName by even one character.
  const Case kCases[] = {
      {{"1", "", "3", "4"}, "", LineField::Y1},
      {{"1", "2", "3.5", "4"}, "", LineField::X2},
      {{"1", "2", "3", "-4"}, "", LineField::Y2},
      {{"1", "2", "3", "4"}, "Pipe.In", LineField::Name},
      {{"1", "2", "3", "4"}, "2pipe", LineField::Name},
      {{"1", "2", "3", "4"}, std::string(kLongestLineName + 1, 'p'), LineField::Name},
  };
  for (const Case& c : kCases) {
    PlotObjectRec line = Line({10, 20, 30, 40});
    PlotObjectRec other = Line({0, 0, 5, 5});
    const PlotObjectRec before = line, other_before = other;
    LineForm form = LineFormOf(line);
    form.Ends = c.Ends;
    form.Name = c.Name;
    // Valid edits beside the bad one: if they were applied before the refusal, the comparison with
    // the copies would show it.
    form.PenColor = kWhite;
    form.LineStyle = 4;
    PlotObjectRec* const others[] = {&other};
    EXPECT_EQ(ApplyLineForm(form, line, others, screen_), c.Refused) << c.Name;
    EXPECT_EQ(line, before) << c.Name;
    EXPECT_EQ(other, other_before) << c.Name;
  }
}

TEST_F(DrawnObjectFormTest, ANamedLineBindsItsEndsColourAndVisibility) {
  PlotObjectRec line = Line({10, 20, 30, 40});
  LineForm form = LineFormOf(line);
  form.PenColor = 255;
  form.Name = " Pipe ";
  ASSERT_EQ(ApplyLineForm(form, line, {}, screen_), LineField::None);

  // The variables take the line's own numbers when bound, so naming a line does not move it; Hide
  // starts at 0.
  const std::pair<const char*, Real> kBound[] = {{"Pipe.X1", 10}, {"Pipe.Y1", 20},     {"Pipe.X2", 30},
                                                 {"Pipe.Y2", 40}, {"Pipe.Color", 255}, {"Pipe.Hide", 0}};
  for (const auto& [name, value] : kBound) {
    const VariableRec* variable = Variable(name);
    ASSERT_TRUE(variable) << name;
    EXPECT_EQ(variable->Value, value) << name;
  }
  // PositionVar holds variable indices, here the one for the second x; 0 means unbound.
  EXPECT_EQ(line.PositionVar[2], FindVariable(MainModule(), "Pipe.X2"));
  EXPECT_EQ(line.LineColorVar, FindVariable(MainModule(), "Pipe.Color"));
  EXPECT_EQ(BoundObjectName(line, ".X1"), "Pipe");

  // No name unbinds the place and colour; what hides it stays.
  form.Name = "";
  ASSERT_EQ(ApplyLineForm(form, line, {}, screen_), LineField::None);
  EXPECT_EQ(line.PositionVar, (std::array<int, 4>{}));
  EXPECT_EQ(line.LineColorVar, 0);
  EXPECT_EQ(line.HideVar, FindVariable(MainModule(), "Pipe.Hide"));
  EXPECT_EQ(BoundObjectName(line, ".X1"), "");
}

TEST_F(DrawnObjectFormTest, OtherSelectedObjectsTakeTheStyleAndOnlyLinesTheArrow) {
  PlotObjectRec line = Line({10, 20, 30, 40});
  PlotObjectRec other_line = Line({0, 0, 5, 5});
  other_line.ArrowKind = ArrowHead::None;
  PlotObjectRec rectangle = Box(ObjectKind::Rectangle, {0, 0, 50, 50});
  LineForm form = LineFormOf(line);
  form.ArrowKind = ArrowHead::Stick;
  form.ArrowSize = 7;
  form.LineStyle = 3;
  form.PenColor = 0x00FF00;
  form.Frame = FrameChoice{2, false};
  form.EndsEnabled = false;
  form.Ends = {"", "", "", ""};  // disabled with several selected: not read
  PlotObjectRec* const others[] = {&other_line, &rectangle};
  ASSERT_EQ(ApplyLineForm(form, line, others, screen_), LineField::None);
  EXPECT_EQ(line.Bounds, (SmallRectRec{10, 20, 30, 40}));
  for (const PlotObjectRec* other : others) {
    EXPECT_EQ(other->LineStyle, 3);
    EXPECT_EQ(other->PenColor, 0x00FF00u);
    EXPECT_EQ(other->AnimationFrame, 2);
  }
  EXPECT_EQ(other_line.ArrowKind, ArrowHead::Stick);
  EXPECT_EQ(other_line.ArrowSize, 7);
  // Taking the line's 7 here would change the rectangle's corner rounding.
  EXPECT_EQ(rectangle.ArrowKind, ArrowHead::None);
  EXPECT_EQ(rectangle.ArrowSize, 12);
}

TEST_F(DrawnObjectFormTest, BoxPlaceSizeAndAngle) {
  struct Case {
    std::string Angle;
    int Stored;
  };
  // 725 loses two full turns and becomes 5, but 360 stays 360 and -30 keeps its sign. An empty box
  // gives 0, and +45 is accepted yet leaves the 17 set beforehand.
  const Case kCases[] = {{"725", 5}, {"-30", -30}, {"", 0}, {"+45", 17}, {"360", 360}};
  for (const Case& c : kCases) {
    PlotObjectRec box = Box(ObjectKind::Ellipse, {5, 5, 10, 10});
    box.Angle = 17;
    BoxForm form = BoxFormOf(box);
    form.Left = "100";
    form.Top = "50";
    form.Width = "200";
    form.Height = "80";
    form.Angle = c.Angle;
    ASSERT_EQ(ApplyBoxForm(form, box, {}), BoxField::None) << c.Angle;
    EXPECT_EQ(box.Angle, c.Stored) << c.Angle;
    // Width and height become right and bottom: 100 + 200 = 300 and 50 + 80 = 130.
    EXPECT_EQ(box.Bounds, (SmallRectRec{100, 50, 300, 130}));
  }
}

TEST_F(DrawnObjectFormTest, ABoxRefusalChangesNothing) {
  struct Case {
    std::string Width, Angle, Name;
    BoxField Refused;
  };
  // Each row spoils one field, so the refusal can be pinned to it. A lone minus is refused as an
  // angle, though an empty angle counts as 0.
  const Case kCases[] = {
      {"", "0", "", BoxField::Width},
      {"20.5", "0", "", BoxField::Width},
      {"20", "-", "", BoxField::Angle},
      {"20", "0", "Tank.a", BoxField::Name},
      {"20", "0", std::string(kLongestBoxName + 1, 't'), BoxField::Name},
  };
  for (const Case& c : kCases) {
    PlotObjectRec box = Box(ObjectKind::Rectangle, {5, 5, 10, 10});
    const PlotObjectRec before = box;
    BoxForm form = BoxFormOf(box);
    form.FillPattern = FillPatternKind::Solid;
    form.Width = c.Width;
    form.Angle = c.Angle;
    form.Name = c.Name;
    EXPECT_EQ(ApplyBoxForm(form, box, {}), c.Refused) << c.Width << c.Angle << c.Name;
    EXPECT_EQ(box, before);
  }
}

TEST_F(DrawnObjectFormTest, ANamedBoxBindsEightVariablesAndLeavesTheirValues) {
  PlotObjectRec box = Box(ObjectKind::Rectangle, {5, 5, 10, 10});
  BoxForm form = BoxFormOf(box);
  // Four characters short of the limit plus the four of ank1 make the longest name allowed, so the
  // suffixed variable names must still work beyond that length.
  form.Name = std::string(kLongestBoxName - 4, 'T') + "ank1";
  ASSERT_EQ(ApplyBoxForm(form, box, {}), BoxField::None);
  const std::string name = *form.Name;
  EXPECT_EQ(box.PositionVar[3], FindVariable(MainModule(), name + ".height"));
  EXPECT_EQ(box.AngleVar, FindVariable(MainModule(), name + ".angle"));
  EXPECT_EQ(box.FillColorVar, FindVariable(MainModule(), name + ".fillColor"));
  EXPECT_EQ(box.LineColorVar, FindVariable(MainModule(), name + ".lineColor"));
  ASSERT_TRUE(Variable(name + ".hide"));
  EXPECT_EQ(Variable(name + ".hide")->Value, 0);
  EXPECT_NE(Variable(name + ".left")->Value, 5);  // the place is not written into the variable
  EXPECT_EQ(BoundObjectName(box, ".LEFT"), name);
  // Every suffixed name is its own variable.
  EXPECT_NE(box.FillColorVar, box.LineColorVar);
}

TEST_F(DrawnObjectFormTest, BoxStyleGoesToOthersWhileLinesKeepTheirArrows) {
  PlotObjectRec ellipse = Box(ObjectKind::Ellipse, {0, 0, 40, 20});
  PlotObjectRec rectangle = Box(ObjectKind::Rectangle, {0, 0, 50, 50});
  PlotObjectRec line = Line({0, 0, 5, 5});
  BoxForm form = BoxFormOf(ellipse);
  form.FillPattern = FillPatternKind::Cross;
  form.FillColor = 0x0000FF;
  form.Locked = true;
  PlotObjectRec* const others[] = {&rectangle, &line};
  ASSERT_EQ(ApplyBoxForm(form, ellipse, others), BoxField::None);
  EXPECT_EQ(rectangle.FillPattern, FillPatternKind::Cross);
  EXPECT_EQ(rectangle.ArrowSize, 0);  // the rounding of an ellipse's corners
  EXPECT_TRUE(rectangle.Locked && line.Locked);
  EXPECT_EQ(line.ArrowKind, ArrowHead::Filled);
  EXPECT_EQ(line.ArrowSize, 3);
}

TEST(KeepAspectTest, ScalesTheOtherSizeOrLeavesIt) {
  // The arguments are the new size, the old size and the other side: 200 / 100 * 50 = 100.
  EXPECT_EQ(KeepAspect("200", "100", "50"), 100);
  EXPECT_EQ(KeepAspect("25", "50", "100"), 50);
  EXPECT_EQ(KeepAspect("3", "2", "1"), 2);  // 1.5 rounds to the even neighbour
  // An old size of 0 gives no ratio, so there is no answer rather than a division by zero.
  EXPECT_EQ(KeepAspect("200", "0", "50"), std::nullopt);
  EXPECT_EQ(KeepAspect("2x", "100", "50"), std::nullopt);
  EXPECT_EQ(KeepAspect("", "100", "50"), std::nullopt);
}

TEST_F(DrawnObjectFormTest, OpeningPutsCornersInOrderAndDropsStaleBindings) {
  PlotObjectRec box = Box(ObjectKind::Rectangle, {50, 60, 10, 20});
  // Neither -1 nor 99999 is the index of a variable here, so tidying resets both to 0, the unbound
  // value.
  box.PositionVar = {-1, 99999, 0, 0};
  TidyBoxObject(box);
  // Each pair is ordered on its own: 50 and 10 change places, and so do 60 and 20.
  EXPECT_EQ(box.Bounds, (SmallRectRec{10, 20, 50, 60}));
  EXPECT_EQ(box.PositionVar, (std::array<int, 4>{}));
}

}  // namespace
}  // namespace zor
