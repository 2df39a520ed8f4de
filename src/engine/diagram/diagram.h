#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/plot/plot.h"

// The records of the Diagram window and its child windows. Every item names the window that it lies in:
// 0 is the main one, and n the child that hot area n first opened. Fields named ...Var are numbers of
// main-program variables that drive a property of the item.

namespace zor {

// Names an item of the diagram for as long as it lives, whatever happens to the list that holds it. The
// windows keep these, never pointers or positions. 0 names nothing.
using DiagramItemId = uint32_t;

// Each item draws a fresh number when it is made. A copy is the same item, so that an undo brings back what
// the windows referred to; paste and duplicates call Renew. Identity is no part of an item's content.
class ItemIdentity {
 public:
  ItemIdentity() { Renew(); }
  void Renew();
  operator DiagramItemId() const { return value_; }
  bool operator==(const ItemIdentity&) const { return true; }

 private:
  DiagramItemId value_ = 0;
};

enum class TextItemKind : uint8_t { Static = 0, Input = 1, Output = 2 };

// The choices of an input item for a string variable. An entry may go on with "//" and statements.
struct DropDownRec {
  std::vector<std::string> Entries;
  int DropIndex = 0;        // the chosen entry, from 0
  std::string ListFile;     // where the entries come from, if from a file
  double ListFileDate = 0;  // of the file when it was read, to see that it has changed
  int Width = 0;            // of the control, in pixels; 0 until it is first laid out

  bool operator==(const DropDownRec&) const = default;
};

inline constexpr int kUnmeasuredDiagramText = 9999;
// The client area of a diagram window that has no saved place.
inline constexpr int kNewDiagramClientWidth = 500;
inline constexpr int kNewDiagramClientHeight = 250;

struct DiagramTextRec {
  TextItemKind Kind = TextItemKind::Static;
  int WindowNo = 0;
  int VarNo = 0;
  Real Value = 0;
  std::string Text;  // of an input or output item, its value as shown
  std::optional<DropDownRec> DropDown;
  int FormatEntries = 0;  // 1: the drop-down's entries are typeset

  SmallRectRec Bounds = {0, 0, kUnmeasuredDiagramText, kUnmeasuredDiagramText};
  TextOrientation Orientation = TextOrientation::Horizontal;
  int Angle = 0;
  int NameWidth = 0;
  int UnitsWidth = 0;

  int FontSize = 12;
  int FontIndex = 0;
  int FontStyle = 0;
  ColorRef TextColor = kBlack;
  ColorRef FillColor = kWhite;
  bool Opaque = false;
  bool Framed = false;
  bool ShowUnits = false;
  bool ShowName = false;

  bool Hidden = false;
  bool Selected = false;
  int Mark = 0;  // serves the alignment commands

  int LeftVar = 0;
  int TopVar = 0;
  int ColorVar = 0;
  int HideVar = 0;

  ItemIdentity Id;

  bool operator==(const DiagramTextRec&) const = default;
};

// A drawn object, a formatted text, or a picture that stands for a group of others.
struct DiagramObject {
  PlotObjectRec Object;
  std::string RichText;

  bool IsGroup = false;
  SmallRectRec GroupBounds;  // when the group was made
  std::vector<DiagramObject> Members;
  std::vector<DiagramTextRec> MemberTexts;

  ItemIdentity Id;

  bool operator==(const DiagramObject&) const = default;
};

enum class ButtonAction : uint8_t {
  ShowPlot,
  Link,
  Print,
  AudioVisual,
  Calculate,
  Help,
  SaveInputs,
  LoadInputs
};
enum class ButtonGlyph : uint8_t { Plain, StandardIcon, Picture, Transparent };
enum class LinkKind { None, Program, Document, EmbeddedModel, ChildWindow, Macro, LookupFile };

struct MediaSettings {
  bool IncludeSound = false;
  bool AutoRepeat = false;
  bool LockAspect = false;
  bool ShowControls = false;
  int MovieWidth = 0;
  int MovieHeight = 0;

  bool operator==(const MediaSettings&) const = default;
};

struct PlotButtonRec {
  ButtonAction Action = ButtonAction::Calculate;
  int WindowNo = 0;
  SmallRectRec Bounds;
  std::string Caption;
  ButtonGlyph GlyphStyle = ButtonGlyph::StandardIcon;
  int IconIndex = 0;
  std::string PictureFile;

  int Tag = 0;           // the plot to show, or which calculation to run
  int ActionOption = 0;  // a LinkKind; 1 to print through the dialog; the variable that gets a file's name
  std::string Target;    // the command, document or file
  int TableNo = 0;       // of a table calculation; 0 is every table
  bool SkipConfirmations = false;
  MediaSettings Media;

  bool Visible = true;
  bool Hidden = false;
  bool Selected = false;
  int HideVar = 0;
  std::array<int, 4> PositionVar = {};  // left, top, width, height

  ItemIdentity Id;

  bool operator==(const PlotButtonRec&) const = default;
};

// What check boxes and radio groups have in common.
struct ChoiceControl {
  int WindowNo = 0;
  SmallRectRec Bounds;
  std::string Caption;
  int FontSize = 10;
  int FontStyle = 0;
  ColorRef FontColor = kBlack;
  ColorRef BackColor = kWhite;
  bool ExecuteOnChange = false;
  bool Hidden = false;
  bool Selected = false;
  int HideVar = 0;
  std::array<int, 4> PositionVar = {};

  ItemIdentity Id;

  bool operator==(const ChoiceControl&) const = default;
};

// Statements are lines that end in CR LF. They join the equations while their choice holds.
struct CheckBoxRec : ChoiceControl {
  bool Checked = false;
  std::string UncheckedStatements;
  std::string CheckedStatements;

  bool operator==(const CheckBoxRec&) const = default;
};

struct RadioButtonRec {
  std::string Caption;
  std::string Statements;

  bool operator==(const RadioButtonRec&) const = default;
};

struct RadioGroupRec : ChoiceControl {
  std::vector<RadioButtonRec> Buttons;
  int ChosenIndex = 0;
  int Columns = 1;
  int ColorVar = 0;

  bool operator==(const RadioGroupRec&) const = default;
};

// A metafile without a header, and its size in hundredths of a millimetre.
struct BackgroundPicture {
  int MappingMode = 0;
  int Width = 0;
  int Height = 0;
  std::string Bits;

  bool operator==(const BackgroundPicture&) const = default;
};

struct DiagramWindowRec {
  std::optional<BackgroundPicture> Background;
  SmallRectRec PictureBounds;
  SmallRectRec ToolBar = {425, 15, 425, 15};
  bool ToolBarVisible = false;  // which is to say: in edit mode
  bool GridShown = false;
  int GridSpacingX = 0;  // 0 until the author chooses one, so that the grid dialog proposes its own
  int GridSpacingY = 0;
  int GridColorIndex = 0;

  bool operator==(const DiagramWindowRec&) const = default;
};

// A button whose top left corner is (0, 0) stands in its default place.
struct NavigationButton {
  SmallRectRec Bounds;
  std::string Caption;

  bool operator==(const NavigationButton&) const = default;
};

struct ChildDiagramRec : DiagramWindowRec {
  SmallRectRec Bounds;
  NavigationButton GotoDBtn;
  NavigationButton UpaLevelBtn;
  bool GotoDBtnHidden = false;

  bool operator==(const ChildDiagramRec&) const = default;
};

// Hot areas of the same name open the same child window.
struct HotAreaRec {
  std::string Name;
  int WindowNo = 0;
  SmallRectRec Area;
  int ChildWindowNo = 0;
  bool Enabled = true;
  std::array<int, 4> PositionVar = {};

  ItemIdentity Id;

  bool operator==(const HotAreaRec&) const = default;
};

struct DiagramAnimation {
  int BarLeft = 10;
  int BarTop = 10;
  bool BarHidden = true;
  int AnimationAction = 0;
  int AnimationTable = 0;
  int AnimationInterval = 0;
  bool AnimationLoop = false;

  bool operator==(const DiagramAnimation&) const = default;
};

// What Undo puts back: the text items and objects of every window as they were before the last change, with
// the main window's picture. Pictures share their bits, so a copy is cheap.
struct DiagramBackup {
  int WindowNo = 0;  // of the window that took it
  std::vector<DiagramTextRec> TextList;
  std::vector<DiagramObject> ObjectList;
  std::optional<BackgroundPicture> Background;
  SmallRectRec PictureBounds;
  int ClientWidth = 0;
  int ClientHeight = 0;

  bool operator==(const DiagramBackup&) const = default;
};

struct DiagramRec {
  DiagramWindowRec Main;
  std::map<int, ChildDiagramRec> Children;  // by window number
  DiagramAnimation Animation;

  std::vector<DiagramTextRec> TextList;  // input items in their tab order
  std::vector<HotAreaRec> HotAreaList;
  std::vector<DiagramObject> ObjectList;
  std::vector<PlotButtonRec> ButtonList;
  std::vector<CheckBoxRec> CheckBoxList;
  std::vector<RadioGroupRec> RadioGroupList;

  // Until the first item appears the main window shows how to begin. Clear shows it again.
  bool EmptyDiagram = true;
  std::optional<DiagramBackup> Backup;

  bool IsEmpty() const;
  bool operator==(const DiagramRec&) const = default;
};
inline DiagramRec g_diagram;

// Appends the hot area and returns the child window that it opens, which is made when the name is new.
ChildDiagramRec& AddHotArea(DiagramRec& diagram, HotAreaRec area);

// The number of the window that an item which names `window_no` lies in: 0 when there is no such child.
int ExistingWindowNo(const DiagramRec& diagram, int window_no);

// The picture as a placeable metafile, which says its own size.
std::string PlaceableMetafile(const BackgroundPicture& picture);
// Its size in pixels, as it is laid out in the window.
int PicturePixels(int hundredths_of_mm);

// What sizes a background picture that leaves its size to the window that shows it.
struct BackgroundScreen {
  std::optional<SmallRectRec> MainWindow;  // where the main Diagram window stands, when saved
  int PixelsPerInch = 96;
  int ScreenWidth = 0;  // pixels; 0 when not known
};

// Makes each window's background an ordinary picture object, which can be moved and resized.
void ConvertBackgroundsToObjects(DiagramRec& diagram, const BackgroundScreen& screen = {});

void ForEachVariableNumber(DiagramRec& diagram, const VariableNumberVisitor& visit);

// The rounded value of a variable that places an item, when it has one that fits a stored coordinate. A value
// of 1E20 leaves the item where it was stored rather than breaking every paint.
std::optional<int> BoundCoordinate(int var_no);

// Where a hot area reacts, in edit and run mode alike: its variables, where they have values, move and size
// it.
SmallRectRec EffectiveArea(const HotAreaRec& area);

// The item of that identity, or null when it is gone.
template <typename Item>
Item* FindItem(std::vector<Item>& list, DiagramItemId id) {
  if (id == 0) return nullptr;
  const auto found =
      std::find_if(list.begin(), list.end(), [id](const Item& item) { return DiagramItemId(item.Id) == id; });
  return found == list.end() ? nullptr : &*found;
}
inline DiagramTextRec* FindText(DiagramRec& diagram, DiagramItemId id) {
  return FindItem(diagram.TextList, id);
}
inline DiagramObject* FindObject(DiagramRec& diagram, DiagramItemId id) {
  return FindItem(diagram.ObjectList, id);
}

// Keeps what Undo needs before a change by the window `window_no`, whose client area has that size.
void MakeBackup(DiagramRec& diagram, int window_no, int client_width, int client_height);
void DisposeBackup(DiagramRec& diagram);

}  // namespace zor
