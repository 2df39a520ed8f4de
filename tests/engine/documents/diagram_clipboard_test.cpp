#include "engine/documents/drawing/diagram_clipboard.h"

#include <array>

#include "engine/diagram/copied_items.h"
#include "engine/diagram/grouping.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/bytes.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

// An enhanced metafile of the header and the end record alone.
std::string SmallMetafile() {
  ByteWriter file;
  file.Int32(1);
  file.Int32(88);
  for (int word = 0; word < 8; ++word) file.Int32(word < 4 ? 0 : 100);
  file.Int32(0x464D4520);
  file.Int32(0x10000);
  file.Int32(88 + 20);
  file.Int32(2);
  file.Reserved(88 - 56);
  file.Int32(14);
  file.Int32(20);
  file.Reserved(12);
  return file.TakeBytes();
}

class DiagramClipboardTest : public EngineTest {
 protected:
  template <class Item>
  static std::vector<const Item*> All(const std::vector<Item>& list) {
    std::vector<const Item*> items;
    for (const Item& item : list) items.push_back(&item);
    return items;
  }

  DiagramRec diagram_;
};

TEST_F(DiagramClipboardTest, PastedObjectsLandBesideTheCopiesSelected) {
  diagram_.ObjectList.resize(3);
  diagram_.ObjectList[0].Object = {.Kind = ObjectKind::Rectangle, .Bounds = {10, 20, 50, 60}, .Locked = true};
  diagram_.ObjectList[1].Object = {
      .Kind = ObjectKind::Picture, .Bounds = {0, 0, 40, 40}, .Picture = SmallMetafile()};
  diagram_.ObjectList[2].Object = {.Kind = ObjectKind::Ellipse, .Bounds = {5, 5, 9, 9}, .DiagramWindow = 2};
  const std::string stream = WriteDiagramObjects(All(diagram_.ObjectList));
  EXPECT_EQ(stream.size(), 4 + 3 * 115 + SmallMetafile().size());

  std::optional<std::vector<DiagramObject>> objects = ReadDiagramObjects(stream, CopiedFrom::AnotherDocument);
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->size(), 3U);
  EXPECT_EQ(objects->at(1).Object.Picture, SmallMetafile());

  DiagramRec target;
  PasteItems(target, 1, {.Objects = std::move(*objects)});
  const PlotObjectRec& pasted = target.ObjectList[0].Object;
  EXPECT_EQ(pasted.Bounds, (SmallRectRec{20, 30, 60, 70}));
  EXPECT_TRUE(pasted.Selected);
  EXPECT_FALSE(pasted.Locked);
  EXPECT_EQ(target.ObjectList[2].Object.DiagramWindow, 1);
  EXPECT_NE(DiagramItemId(target.ObjectList[0].Id), DiagramItemId(diagram_.ObjectList[0].Id));
}

TEST_F(DiagramClipboardTest, AGroupKeepsItsMembersThroughCopyAndPaste) {
  diagram_.ObjectList.resize(2);
  diagram_.ObjectList[0].Object = {.Kind = ObjectKind::Rectangle, .Bounds = {10, 10, 50, 50}};
  diagram_.ObjectList[1].Object = {.Kind = ObjectKind::Line, .Bounds = {0, 0, 30, 30}};
  diagram_.TextList.push_back(
      {.Text = "Pump",
       .DropDown = DropDownRec{.Entries = {"a", "b//x=1"}, .DropIndex = 1, .Width = 70},
       .Bounds = {20, 60, 60, 80},
       .HideVar = 5});
  for (DiagramObject& item : diagram_.ObjectList) item.Object.Selected = true;
  diagram_.TextList[0].Selected = true;
  DiagramSelection selection;
  DiagramObject* group = GroupSelection(diagram_, selection, 0);
  ASSERT_TRUE(group);
  group->Object.Picture = SmallMetafile();

  std::optional<std::vector<DiagramObject>> objects =
      ReadDiagramObjects(WriteDiagramObjects({group}), CopiedFrom::AnotherDocument);
  ASSERT_TRUE(objects);
  DiagramRec target;
  PasteItems(target, 0, {.Objects = std::move(*objects)});
  DiagramSelection pasted_selection;
  ASSERT_TRUE(UngroupSelection(target, pasted_selection, 0));
  ASSERT_EQ(target.ObjectList.size(), 2U);
  EXPECT_EQ(target.ObjectList[0].Object.Bounds, (SmallRectRec{20, 20, 60, 60}));
  EXPECT_EQ(target.ObjectList[1].Object.Bounds, (SmallRectRec{10, 10, 40, 40}));
  ASSERT_EQ(target.TextList.size(), 1U);
  const DiagramTextRec& text = target.TextList[0];
  EXPECT_EQ(text.Bounds, (SmallRectRec{30, 70, 70, 90}));
  ASSERT_TRUE(text.DropDown);
  EXPECT_THAT(text.DropDown->Entries, ElementsAre("a", "b//x=1"));
  EXPECT_EQ(text.DropDown->DropIndex, 1);
  EXPECT_EQ(text.DropDown->Width, 70);
  EXPECT_EQ(text.Text, "b");
  EXPECT_EQ(text.HideVar, 0) << "A member's numbers are another document's too";
}

TEST_F(DiagramClipboardTest, APastedTextIsBoundToTheVariableOfItsName) {
  const int area = NewVariable(MainModule(), "Area");
  DiagramTextRec text{.Kind = TextItemKind::Output,
                      .VarNo = area,
                      .Text = "3.5",
                      .Bounds = {1, 2, 3, 4},
                      .FontSize = 14,
                      .TextColor = 0x123456,
                      .FillColor = 0xABCDEF,
                      .Opaque = true,
                      .LeftVar = 2,
                      .TopVar = 3,
                      .ColorVar = 4,
                      .HideVar = 7};
  const std::string stream = WriteDiagramTexts({&text});
  EXPECT_EQ(stream.size(), 4 + 386U);

  // In the copying document the numbers still name the variables that move, colour and hide the item.
  const std::optional<std::vector<DiagramTextRec>> here = ReadDiagramTexts(stream, CopiedFrom::ThisDocument);
  ASSERT_TRUE(here);
  EXPECT_EQ(here->at(0).VarNo, area);
  EXPECT_EQ((std::array{here->at(0).LeftVar, here->at(0).TopVar, here->at(0).ColorVar, here->at(0).HideVar}),
            (std::array<int, 4>{2, 3, 4, 7}));

  Restart();
  NewVariable(MainModule(), "Other");
  const std::optional<std::vector<DiagramTextRec>> read =
      ReadDiagramTexts(stream, CopiedFrom::AnotherDocument);
  ASSERT_TRUE(read);
  const DiagramTextRec& pasted = read->at(0);
  EXPECT_EQ(MainModule().Variables[pasted.VarNo].Name, "Area");
  EXPECT_EQ(pasted.Text, "3.5");
  EXPECT_EQ(pasted.TextColor, 0x123456U);
  EXPECT_EQ(pasted.FillColor, 0xABCDEFU);
  EXPECT_EQ(pasted.FontSize, 14);
  EXPECT_TRUE(pasted.Opaque);
  // Here they are numbers of variables it never named.
  EXPECT_EQ((std::array{pasted.LeftVar, pasted.TopVar, pasted.ColorVar, pasted.HideVar}),
            (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(DiagramClipboardTest, APastedTextThatNamedNoVariableIsLeftUnbound) {
  // Number 2 names no variable of the copying document, so the record carries no name.
  const DiagramTextRec text{.Kind = TextItemKind::Output, .VarNo = 2, .Text = "?"};
  const std::string stream = WriteDiagramTexts({&text});

  Restart();
  NewVariable(MainModule(), "Mass");
  NewVariable(MainModule(), "Speed");
  const std::optional<std::vector<DiagramTextRec>> read =
      ReadDiagramTexts(stream, CopiedFrom::AnotherDocument);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->at(0).VarNo, 0);
}

TEST_F(DiagramClipboardTest, ButtonsKeepTheirActionsAndPlaces) {
  const PlotButtonRec button{.Action = ButtonAction::Link,
                             .WindowNo = 2,
                             .Bounds = {5, 6, 85, 30},
                             .Caption = "Open",
                             .IconIndex = 4,
                             .Tag = 3,
                             .ActionOption = 2,
                             .Target = "pump.zor",
                             .TableNo = 1,
                             .Selected = true,
                             .HideVar = 9};
  const std::string stream = WriteDiagramButtons({&button});
  EXPECT_EQ(stream.size(), 4 + 850U);
  EXPECT_EQ(stream[4 + 849], 1) << "The selected flag is the last byte";
  const std::optional<std::vector<PlotButtonRec>> read = ReadDiagramButtons(stream);
  ASSERT_TRUE(read);
  PlotButtonRec expected = button;
  expected.Id = read->at(0).Id;
  EXPECT_EQ(read->at(0), expected);
}

TEST_F(DiagramClipboardTest, StreamsThatDoNotHoldTogetherGiveNothing) {
  diagram_.ObjectList.resize(1);
  diagram_.ObjectList[0].Object = {.Kind = ObjectKind::Picture, .Picture = SmallMetafile()};
  const std::string objects = WriteDiagramObjects(All(diagram_.ObjectList));
  const DiagramTextRec text{.Text = "x", .DropDown = DropDownRec{.Entries = {"a"}}};
  const std::string texts = WriteDiagramTexts({&text});
  const PlotButtonRec button;
  const std::string buttons = WriteDiagramButtons({&button});

  for (size_t cut = 0; cut < objects.size(); cut += 7)
    EXPECT_FALSE(ReadDiagramObjects(objects.substr(0, cut), CopiedFrom::ThisDocument)) << cut;
  for (size_t cut = 0; cut < texts.size(); cut += 5)
    EXPECT_FALSE(ReadDiagramTexts(texts.substr(0, cut), CopiedFrom::ThisDocument)) << cut;
  EXPECT_FALSE(ReadDiagramButtons(buttons.substr(0, 853)));
  EXPECT_FALSE(ReadDiagramButtons(buttons + "x"));
  std::string huge = texts;
  huge[0] = '\x7F';
  EXPECT_FALSE(ReadDiagramTexts(huge, CopiedFrom::ThisDocument));
  std::string marker_on_top = objects;
  marker_on_top[4] = static_cast<char>(ObjectKind::GroupEnd);
  EXPECT_FALSE(ReadDiagramObjects(marker_on_top, CopiedFrom::ThisDocument));
}

}  // namespace
}  // namespace zor
