/*
 * Builds the plot and diagram records of the sample problem, and the bytes of a small Windows
 * metafile. SampleDiagram gathers texts, objects and buttons from the helpers and adds the check
 * box and radio group itself. The variable numbers passed in are stored in the records as links,
 * and x must already exist in the main program, because its value and format are read while the
 * texts are built. BlueLeftHalf needs no engine state.
 */
#include "tests/support/sample_drawings.h"

#include <cstring>

#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/platform/bytes.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

DiagramObject Shape(ObjectKind kind, int bound_variable = 0) {
  return {
      {.Kind = kind, .Bounds = {5, 6, 50, 60}, .Angle = 30, .PenColor = 0x0000FF, .HideVar = bound_variable}};
}

// The input item's text is formatted from the variable's current value while its stored Value is a
// fixed 2, so the two agree when x is 2. The output's 4 is the square of that.
std::vector<DiagramTextRec> SampleTexts(int x, int y, int text) {
  const VariableRec& input = MainModule().Variables[x];
  DiagramTextRec choice{.Kind = TextItemKind::Input, .WindowNo = 1, .VarNo = text, .Text = "Steam"};
  choice.Value = FindOrAddName("Steam");
  choice.DropDown = DropDownRec{{"Air", "Steam//k=1.3", std::string(255, 'e')}, 1};
  return {
      {.Text = "Boiler", .TextColor = 0x008000, .FillColor = 0xFF0000, .LeftVar = x, .TopVar = y},
      {.Kind = TextItemKind::Input, .VarNo = x, .Value = 2, .Text = FormatValue(input.Format, input.Value)},
      {.Kind = TextItemKind::Output, .VarNo = y, .Value = 4, .Text = "4", .ShowUnits = true},
      choice};
}

std::vector<DiagramObject> SampleObjects(int y) {
  DiagramObject formatted = Shape(ObjectKind::FormattedText);
  formatted.RichText = "{\\rtf1 y is #1y}";
  DiagramObject group = Shape(ObjectKind::Picture);
  group.Object.Picture = "metafile";
  group.IsGroup = true;
  group.GroupBounds = {1, 2, 3, 4};
  group.Members = {Shape(ObjectKind::Line), Shape(ObjectKind::Ellipse, y)};
  group.MemberTexts = {{.Text = "in a group", .HideVar = y}};
  return {Shape(ObjectKind::Rectangle, y), formatted, group};
}

std::vector<PlotButtonRec> SampleButtons(int x, int text) {
  using enum ButtonAction;
  std::vector<PlotButtonRec> buttons = {
      {.Action = Calculate,
       .Caption = "Go",
       .Tag = 1,
       .TableNo = 1,
       .SkipConfirmations = true,
       .Hidden = true},
      {.Action = ShowPlot, .WindowNo = 1, .Caption = "Plot", .Tag = 1, .HideVar = x},
      {.Action = Link,
       .Caption = "Web",
       .IconIndex = 2,
       .ActionOption = 1,
       .Target = "a.pdf",
       .PositionVar = {x, x}},
      {.Action = Link, .GlyphStyle = ButtonGlyph::Picture, .PictureFile = "logo.jpg"},
      {.Action = Print, .Caption = "Print", .GlyphStyle = ButtonGlyph::Plain, .ActionOption = 1},
      {.Action = AudioVisual,
       .Target = "a.avi",
       .Media = {true, false, true, true, 32, 24},
       .PositionVar = {0, 0, x, x}},
      {.Action = Help,
       .WindowNo = 1,
       .Caption = "Help",
       .GlyphStyle = ButtonGlyph::Plain,
       .Target = "help.txt"},
      {.Action = SaveInputs, .Caption = "Save", .ActionOption = text, .Target = "a.var"},
      {.Action = LoadInputs, .Caption = "Load", .ActionOption = text, .Hidden = true},
  };
  for (PlotButtonRec& button : buttons) button.Bounds = {10, 20, 90, 45};
  return buttons;
}

}  // namespace

MPRRec SamplePlot(int x, int y) {
  PlotRec curve{.Source = static_cast<int>(TableKind::Parametric), .TableNo = 1, .FirstRow = 1, .LastRow = 3};
  curve.X = {.Values = {1, 2, 3}, .Column = x, .ColumnName = "x", .Max = 4};
  curve.Y = {.Values = {1, 4, 9}, .Column = y, .ColumnName = "y", .Max = 10, .ErrorBars = true};
  curve.Y.Upper = {.Kind = ErrorKind::Absolute, .Value = 0.5, .Errors = {0.5, 0.5, 0.5}};
  // A relative error of 0.25 on the Y values 1, 4 and 9 gives 0.25, 1 and 2.25, so these must
  // change along with the values.
  curve.Y.Lower = {.Kind = ErrorKind::Relative, .Value = 0.25, .Errors = {0.25, 1, 2.25}};
  curve.SymmetricErrors = false;

  // Its errors are kept although they are not shown.
  PlotRec isoline{.Kind = PlotKind::PropertyCurve, .LineNo = 2, .Source = -11, .IsolineValue = -101.25};
  isoline.X = {.Values = {0, 4}, .Max = 4, .Upper = {.Errors = {1, 2}}};
  isoline.Y = {.Values = {7, 7}, .Side = kSecondarySide, .Max = 20, .Log = true};

  MPRRec plot{.Title = "Squares", .Settings = {.Frame = {100, 50, 635, 406}, .Description = "y of x"}};
  plot.Settings.Axes[kRightY].AxisLimitVars = {0, y, x};
  plot.Curves = {isoline, curve};
  plot.Texts = {{.Text = std::string(255, 't'), .AxisLabelKind = AxisTitle::BottomX},
                {.Text = "y", .VariableNo = y}};
  plot.Objects = {{.Bounds = {1, 2, 30, 40}, .ArrowKind = ArrowHead::Open, .ArrowSize = 4},
                  {.Kind = ObjectKind::Picture, .Bounds = {1, 2, 30, 40}, .Picture = "metafile"}};
  return plot;
}

DiagramRec SampleDiagram(int x, int y, int text) {
  DiagramRec diagram;
  diagram.Main.GridShown = true;
  diagram.Animation = {.BarLeft = 30, .AnimationTable = 1, .AnimationInterval = 5, .AnimationLoop = true};
  ChildDiagramRec& child = AddHotArea(diagram, {.Name = "Pump", .Area = {1, 2, 30, 40}, .PositionVar = {x}});
  // The reference is used up before the second AddHotArea call, so it does not matter if that call
  // moves the stored children.
  child.Bounds = {20, 30, 520, 280};
  child.GotoDBtn = {{1, 2, 61, 22}, "Main"};
  child.GridSpacingX = 25;
  // This name differs from the first in case alone, so the two clash in a comparison that ignores
  // case.
  AddHotArea(diagram, {.Name = "PUMP", .Area = {50, 2, 80, 40}, .Enabled = false});

  diagram.TextList = SampleTexts(x, y, text);
  diagram.ObjectList = SampleObjects(y);
  diagram.ButtonList = SampleButtons(x, text);
  const ChoiceControl control{.WindowNo = 1,
                              .Bounds = {3, 4, 90, 24},
                              .Caption = "Losses",
                              .BackColor = 0xC0C0C0,
                              .Hidden = true,
                              .HideVar = y};
  diagram.CheckBoxList = {{control, true, "eta=1\r\n", "eta=0.8\r\n"}};
  diagram.RadioGroupList = {{control, {{"Low", "m=1\r\n"}, {"High", "m=2\r\n"}}, 1, 2, x}};
  return diagram;
}

std::string BlueLeftHalf(int height, int width) {
  ByteWriter file;
  const auto record = [&](int function, std::initializer_list<int> words) {
    // The length counts 16-bit words and includes its own prefix, two words for the length and one
    // for the function number. Four parameters therefore give 3 + 4 = 7.
    file.Int32(3 + static_cast<int>(words.size()));
    file.UInt16(function);
    for (const int word : words) file.UInt16(word);
  };
  // The header takes nine words: type, header size, version, total size, object count, longest
  // record and an unused word. The total is not known yet, so a zero holds its place.
  for (const int word : {1, 9, 0x300}) file.UInt16(word);
  file.Int32(0);
  file.UInt16(1);
  // The brush and the rectangle are the longest records, at seven words; a longer one would have
  // to raise this.
  file.Int32(7);
  file.UInt16(0);
  record(0x020B, {0, 0});                     // window origin
  record(0x020C, {height, width});            // window extent
  // The low word comes first and red is the lowest byte, so 0x0000 and 0x00FF make 0x00FF0000,
  // which is blue.
  record(0x02FC, {0, 0x0000, 0x00FF, 0});     // solid brush, blue
  record(0x012D, {0});                        // select it
  record(0x041B, {height, width / 2, 0, 0});  // rectangle: bottom, right, top, left
  record(0x0000, {});
  std::string bytes = file.TakeBytes();
  const auto words = static_cast<int32_t>(bytes.size() / 2);
  // The total sits at byte 6, after three 16-bit words. The records come to 31 words, which with
  // the header makes 40, or 80 bytes.
  std::memcpy(bytes.data() + 6, &words, 4);
  return bytes;
}

}  // namespace zor
