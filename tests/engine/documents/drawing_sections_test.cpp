/*
 * Writes plots, the diagram window and the diagram's objects as document sections, reads them back
 * and checks both the values and the exact bytes. The fixture fills the globals with samples; its
 * Write and Read run the three sections in the same order, which they must, since each section
 * starts where the last one ended. Other tests cover single records at fixed offsets, background
 * pictures turned into objects or metafiles, damaged input, and the renumbering of variables.
 */
#include "engine/documents/drawing/diagram_item.h"
#include "engine/documents/drawing/plot_layout.h"
#include "engine/documents/drawing/sections.h"
#include "engine/documents/report.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/bytes.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/sample_drawings.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DrawingSectionsTest : public EngineTest {
 protected:
  // The variables come first because the samples refer to them by number: x is 1, y is 2 and F$ is
  // 3.
  DrawingSectionsTest() {
    for (const char* name : {"x", "y", "F$"}) NewVariable(MainModule(), name);
    AddTable(MakeParametricTable("Table 1", 3, {1, 2}));
    g_plots.PlotList = {SamplePlot(1, 2)};
    g_diagram = SampleDiagram(1, 2, 3);
    g_report.RichText = "{\\rtf1 report}";
  }

  std::string Write(bool older_format = false) {
    WriteContext context{.FileName = folder_ / "model.zor", .OlderFormat = older_format};
    WritePlotsSection(context);
    WriteDiagramSection(context);
    WriteDiagramObjectsSection(context);
    // The older format keeps background pictures in files beside the document, and Read looks for
    // them there, so they must exist before it runs.
    for (const CompanionFile& file : context.Companions) WriteFile(file.Name, file.Bytes);
    return context.File.TakeBytes();
  }

  bool Read(std::string_view bytes, FormatVersion version = kCurrentFormat) {
    g_report = {};
    ReadContext context{ByteReader(bytes), folder_ / "model.zor", version};
    ReadPlotsSection(context);
    ReadDiagramSection(context);
    ReadDiagramObjectsSection(context);
    // Bytes left over count as a failure too, so a section that reads too little is noticed.
    return context.File.Ok() && context.File.AtEnd();
  }
};

int Int16At(const std::string& image, size_t offset) { return ByteReader(image.substr(offset)).ReadInt16(); }

// Each field gets a value of its own and is looked up at its place in the stored record. Odd
// offsets such as 153 show that the records are packed, without padding for alignment.
TEST_F(DrawingSectionsTest, FieldsLieAtTheirOffsets) {
  const std::string curve = Encode(StoredCurve{{.LineNo = 7, .Y = {.Lower = {.TableNo = 9}}, .ZColumn = 8}});
  EXPECT_EQ(curve.size(), 524u);
  EXPECT_EQ(Int16At(curve, 153), 7);
  EXPECT_EQ(Int16At(curve, 210), 8);
  EXPECT_EQ(Int16At(curve, 376), 9);

  const std::string text = Encode(StoredPlotText{{.AxisLabelKind = AxisTitle::TopX, .LegendLine = 5}});
  EXPECT_EQ(text.size(), 152u);
  EXPECT_EQ(Int16At(text, 101), 5);
  EXPECT_EQ(Int16At(text, 132), 4);

  const std::string object = Encode(StoredObject{{.DiagramWindow = 3, .HideVar = 6}, true});
  EXPECT_EQ(object.size(), 115u);
  EXPECT_EQ(Int16At(object, 57), 3);
  EXPECT_EQ(Int16At(object, 80), 6);
  EXPECT_EQ(Int16At(object, 103), 1);

  const std::string settings = Encode(PlotSettingsRec{.Y2LabelOffset = 11, .ToolbarTop = 12});
  EXPECT_EQ(settings.size(), 423u);
  EXPECT_EQ(Int16At(settings, 67), 12);
  EXPECT_EQ(Int16At(settings, 367), 11);

  ByteWriter item;
  WriteItem(item, {.WindowNo = 2, .Text = "abc"});
  EXPECT_EQ(Int16At(item.Bytes(), 61), 2);
  EXPECT_EQ(item.Bytes().substr(73), std::string("\3\0\3abc", 6));

  // The first byte is the exponent, biased by 129: 0x82 gives 2 to the power 1. The last byte
  // holds the sign in its top bit and then the fraction, here one half, so the value is -(1.5 x 2)
  // = -3.
  EXPECT_EQ(DecodeReal48(std::string("\x82\0\0\0\0\xC0", 6)), -3);
}

TEST_F(DrawingSectionsTest, ReservedBytesGoBackAsTheyCame) {
  std::string image = Encode(StoredCurve{});
  // A byte that belongs to no known field; decoding has to carry it along for the next save.
  image[400] = 'R';
  EXPECT_EQ(Encode(DecodeCurve(image)), image);
}

TEST_F(DrawingSectionsTest, EverythingComesBackAndSavesToTheSameBytes) {
  const std::string bytes = Write();
  ASSERT_TRUE(Read(bytes));
  const DiagramRec diagram = SampleDiagram(1, 2, 3);
  EXPECT_TRUE(g_plots.PlotList == std::vector{SamplePlot(1, 2)});
  // The lists are compared one by one before the whole diagram so that a failure tells which part
  // differs.
  EXPECT_TRUE(g_diagram.TextList == diagram.TextList);
  EXPECT_TRUE(g_diagram.ButtonList == diagram.ButtonList);
  EXPECT_TRUE(g_diagram.ObjectList == diagram.ObjectList);
  EXPECT_TRUE(g_diagram == diagram);
  EXPECT_EQ(g_report.RichText, "{\\rtf1 report}");
  EXPECT_TRUE(Write() == bytes);
}

TEST_F(DrawingSectionsTest, TheOlderFormatKeepsWhatItCanHold) {
  g_diagram.Children[1].Background = BackgroundPicture{8, 2540, 1270, "bits"};
  g_diagram.Children[1].PictureBounds = {5, 7, 105, 57};
  ASSERT_TRUE(Read(Write(true), kOlderFormat));

  const PlotRec& curve = g_plots.PlotList.at(0).Curves.at(1);
  EXPECT_THAT(curve.Y.Values, ElementsAre(1, 4, 9));
  EXPECT_EQ(curve.Y.Step, 2);
  EXPECT_EQ(curve.TableNo, 1);
  EXPECT_THAT(curve.Y.Upper.Errors, ElementsAre(0.5, 0.5, 0.5));
  EXPECT_TRUE(curve.Y.Lower.Errors.empty());
  EXPECT_TRUE(g_diagram.CheckBoxList.empty());

  EXPECT_NE(ReadFile("MODEL_1.WMF"), "");
  // Turns the background that was read from the file into an ordinary object at the end of the
  // list, which is why the last one is examined.
  ConvertBackgroundsToObjects(g_diagram);
  const PlotObjectRec& picture = g_diagram.ObjectList.back().Object;
  EXPECT_EQ(picture.Bounds, (SmallRectRec{5, 7, 105, 57}));
  // The metafile's placeable header takes 22 bytes; the picture's own bytes follow unchanged.
  EXPECT_EQ(picture.Picture.substr(22), "bits");
}

// A picture that leaves its size to the window takes one from the window, or from the screen.
TEST_F(DrawingSectionsTest, ABackgroundWithoutASizeOfItsOwnIsSizedByItsWindow) {
  const struct {
    int Mode;
    int Width;
    int Height;
    SmallRectRec Bounds;
  } kCases[] = {
      {8, 2540, 1270, {5, 7, 105, 57}},        // its own size: 1 in x 0.5 in at 96 pixels per inch
      {8, 0, 0, {5, 7, 5 + 380, 7 + 180}},     // the window's client area, 400 x 200, less 20 each way
      {7, -100, -50, {5, 7, 5 + 76, 7 + 38}},  // 400 x -100 x 96 / 508 mm / -100 (a 1920-pixel screen)
      {1, 2540, 1270, {5, 7, 105, 57}},        // other modes: the extents as they are
  };
  for (const auto& c : kCases) {
    g_diagram = {};
    g_diagram.Main.Background = BackgroundPicture{c.Mode, c.Width, c.Height, "bits"};
    g_diagram.Main.PictureBounds = {5, 7, 0, 0};
    ConvertBackgroundsToObjects(g_diagram,
                                {.MainWindow = SmallRectRec{10, 10, 410, 210}, .ScreenWidth = 1920});
    ASSERT_EQ(g_diagram.ObjectList.size(), 1u);
    EXPECT_EQ(g_diagram.ObjectList[0].Object.Bounds, c.Bounds) << c.Mode << " " << c.Width;
  }
  // Without a saved place, the window opens at its usual size.
  g_diagram = {};
  g_diagram.Main.Background = BackgroundPicture{8, 0, 0, "bits"};
  ConvertBackgroundsToObjects(g_diagram);
  EXPECT_EQ(g_diagram.ObjectList.at(0).Object.Bounds,
            (SmallRectRec{0, 0, kNewDiagramClientWidth - 20, kNewDiagramClientHeight - 20}));
}

// The records of a picture that draws in the window (left, top) to (left + width, top + height).
std::string RecordsInWindow(int left, int top, int width, int height) {
  ByteWriter file;
  for (const int word : {1, 9, 0x300, 0, 0, 0, 0, 0, 0}) file.UInt16(word);
  const auto record = [&](int function, std::initializer_list<int> words) {
    // A record's size counts 16-bit words: two for the size itself, one for the function and one
    // for each parameter. With two parameters that makes 5.
    file.Int32(3 + static_cast<int>(words.size()));
    file.UInt16(function);
    for (const int word : words) file.UInt16(word);
  };
  record(0x020B, {top, left});
  record(0x020C, {height, width});
  record(0x0000, {});
  return file.TakeBytes();
}

// The placeable header's bounds: left, top, right, bottom, and the units per inch.
std::vector<int> HeaderBounds(const std::string& placeable) {
  ByteReader file(placeable);
  // Skips the header's four-byte key and two-byte handle.
  file.Seek(6);
  std::vector<int> words;
  for (int i = 0; i < 5; ++i) words.push_back(static_cast<uint16_t>(file.ReadInt16()));
  return words;
}

// The player maps the header's bounds onto the picture's place, so they are those of the picture's window.
TEST_F(DrawingSectionsTest, APictureThatSetsItsWindowIsStretchedOverItsSize) {
  const std::string window = RecordsInWindow(10, 20, 1000, 500);
  // The window spans 10 to 10 + 1000 and 20 to 20 + 500. A width of 2540 hundredths of a
  // millimetre is one inch, so 1000 units fill an inch; in the next line the picture is two inches
  // wide, which leaves 500.
  EXPECT_THAT(HeaderBounds(PlaceableMetafile({8, 2540, 1270, window})), ElementsAre(10, 20, 1010, 520, 1000));
  EXPECT_THAT(HeaderBounds(PlaceableMetafile({7, 5080, 2540, window})), ElementsAre(10, 20, 1010, 520, 500));
  // Without a window of their own, or in another mode, the records are in hundredths of a millimetre.
  for (const BackgroundPicture& picture :
       {BackgroundPicture{8, 2540, 1270, "bits"}, BackgroundPicture{1, 2540, 1270, window},
        BackgroundPicture{8, 2540, 1270, RecordsInWindow(0, 0, -5, 5)},
        BackgroundPicture{8, 2540, 1270, window.substr(0, 30)}}) {
    // An inch has 2540 hundredths of a millimetre, hence the last number. The four cases are
    // records without a window, another mode, a negative width, and records cut at 30 bytes: the
    // 18-byte header and the 10-byte origin are whole, but the window's size is not.
    EXPECT_THAT(HeaderBounds(PlaceableMetafile(picture)), ElementsAre(0, 0, 2540, 1270, 2540));
  }
}

TEST_F(DrawingSectionsTest, DamageIsNoticed) {
  const std::string bytes = Write();
  for (size_t length = 0; length < bytes.size(); length += 7)
    EXPECT_FALSE(Read(bytes.substr(0, length))) << length;

  std::string without_points = bytes;
  without_points[8] = 0;
  // The cut documents above left messages of their own.
  host_.Messages.clear();
  EXPECT_FALSE(Read(without_points));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("while reading plot 1 in")));
}

// The chosen entry was counted without the list file's blank lines; opening must count it the same way.
TEST_F(DrawingSectionsTest, AListFileIsReadAsTheListItselfReadsIt) {
  const Path list = folder_ / "metals.txt";
  // Without the blank line the entries are Steel, ' and Copper, so index 2 is Copper; counting the
  // blank line would make it the single quote. Quotes around an entry are dropped, but a quote
  // standing alone is an entry.
  WriteFile(list, "'Steel'\r\n\r\n'\r\nCopper\r\n");
  g_diagram = {};
  g_diagram.TextList.push_back(
      {.Kind = TextItemKind::Input,
       .VarNo = FindVariable(MainModule(), "F$"),
       .DropDown =
           DropDownRec{.Entries = {"Steel", "'", "Copper"}, .DropIndex = 2, .ListFile = TextFromPath(list)},
       .Bounds = {10, 10, 100, 30}});
  g_diagram.EmptyDiagram = false;
  ASSERT_TRUE(Read(Write()));
  ASSERT_EQ(g_diagram.TextList.size(), 1u);
  EXPECT_THAT(g_diagram.TextList[0].DropDown->Entries, ElementsAre("Steel", "'", "Copper"));
  EXPECT_EQ(g_diagram.TextList[0].Text, "Copper");
}

// Adding 1 also shows that no number is visited twice, since a second visit would add 2.
TEST_F(DrawingSectionsTest, EveryVariableNumberCanBeChanged) {
  const auto shift = [](int& number) { ++number; };
  ForEachVariableNumber(g_plots.PlotList[0], shift);
  ForEachVariableNumber(g_diagram, shift);
  // After the shift F$'s number 3 has become 4, so a fourth variable has to exist.
  NewVariable(MainModule(), "z");
  EXPECT_TRUE(g_plots.PlotList[0] == SamplePlot(2, 3));
  EXPECT_TRUE(g_diagram == SampleDiagram(2, 3, 4));
}

}  // namespace
}  // namespace zor
