/*
 * Does the work on diagram records that reaches across lists: numbering items and child windows,
 * turning backgrounds into picture objects, resolving places driven by variables, keeping the undo
 * copy and visiting variable numbers. A background passes through SizeBackground, which may fill
 * in its extents, then through PlaceableMetafile, which writes a header from them, and ends in
 * ObjectList while the window's own picture is cleared. Bound places read the main module's
 * variables at the moment of the call. One counter gives out the identities of all items.
 */
#include "engine/diagram/diagram.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/bytes.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kIsotropic = 7;
constexpr int kAnisotropic = 8;
constexpr int kBackgroundMargin = 20;
// Equals 100 pixels to an inch of 2540 units, whatever the screen's own resolution. PicturePixels
// divides by the same figure, and the two must agree for a size to survive the way there and back.
constexpr Real kHundredthsOfMmPerPixel = 25.4L;

struct PixelSize {
  int Width = 0;
  int Height = 0;
};

// The pixels that a background picture covers. An isotropic or anisotropic picture may leave its size to the
// window: an x extent of 0 fills the client area less a margin, and a negative one suggests a size by the
// screen, its y extent keeping the proportion. Such a picture then takes the size it is shown at as its
// extents, which its placeable header needs.
PixelSize SizeBackground(BackgroundPicture& picture, PixelSize client, const BackgroundScreen& screen) {
  // In the other mapping modes the stored size counts even when it is zero or negative; only its
  // sign is dropped.
  const bool scalable = picture.MappingMode == kIsotropic || picture.MappingMode == kAnisotropic;
  if (!scalable || picture.Width > 0) {
    return {std::abs(PicturePixels(picture.Width)), std::abs(PicturePixels(picture.Height))};
  }
  // For the default client area of 500 by 250 this gives 480 by 230.
  PixelSize size{client.Width - kBackgroundMargin, client.Height - kBackgroundMargin};
  if (picture.Width < 0) {
    // Taken before the extents are overwritten below. Two negative extents give a positive ratio:
    // -100 over -200 is 0.5.
    const Real ratio = static_cast<Real>(picture.Height) / picture.Width;
    // The screen's width in millimetres, as the display reports it for its pixels per inch.
    const Real screen_mm = static_cast<Real>(screen.ScreenWidth) * 25.4L / screen.PixelsPerInch;
    // The factor of -100 cancels the sign of the negative extent, so the width comes out positive.
    // When the screen's width is not known, the width less the margin stands in, which also avoids
    // dividing by a screen of 0 mm.
    const Real width = screen.ScreenWidth > 0
                           ? client.Width * -100.0L * screen.PixelsPerInch / screen_mm / picture.Width
                           : static_cast<Real>(size.Width);
    size = {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(width * ratio))};
  }
  // At least one pixel each way, so that neither extent written below is zero.
  size = {std::max(std::abs(size.Width), 1), std::max(std::abs(size.Height), 1)};
  // A width of 480 pixels is stored as 12192, which PicturePixels turns back into 480.
  picture.Width = static_cast<int>(std::lround(size.Width * kHundredthsOfMmPerPixel));
  picture.Height = static_cast<int>(std::lround(size.Height * kHundredthsOfMmPerPixel));
  return size;
}

// Missing or empty bounds fall back to the size of a new window, so SizeBackground has a usable
// area to fill.
PixelSize ClientOf(const std::optional<SmallRectRec>& bounds) {
  if (!bounds || bounds->Width() <= 0 || bounds->Height() <= 0)
    return {kNewDiagramClientWidth, kNewDiagramClientHeight};
  return {bounds->Width(), bounds->Height()};
}

void ConvertBackground(DiagramWindowRec& window, int window_no, PixelSize client,
                       const BackgroundScreen& screen, std::vector<DiagramObject>& objects) {
  if (!window.Background) return;
  const int left = window.PictureBounds.Left;
  const int top = window.PictureBounds.Top;
  // Has to come before PlaceableMetafile, which reads the extents that this call may replace.
  const PixelSize size = SizeBackground(*window.Background, client, screen);

  PlotObjectRec& object = objects.emplace_back().Object;
  object.Kind = ObjectKind::Picture;
  object.DiagramWindow = window_no;
  object.LineStyle = 0;
  object.Bounds = {left, top, left + size.Width, top + size.Height};
  // The bits are copied into the object before the reset below discards them. With no background
  // left, a second conversion finds nothing to do in this window.
  object.Picture = PlaceableMetafile(*window.Background);
  window.Background.reset();
  window.PictureBounds = {};
}

void VisitPosition(std::array<int, 4>& numbers, const VariableNumberVisitor& visit) {
  for (int& number : numbers) VisitBoundVariables(visit, number);
}

void VisitTexts(std::vector<DiagramTextRec>& texts, const VariableNumberVisitor& visit) {
  for (DiagramTextRec& text : texts) {
    // A static text has no variable of its own, so its VarNo is passed over, but its place, colour
    // and hiding may still be bound.
    if (text.Kind != TextItemKind::Static) VisitBoundVariables(visit, text.VarNo);
    VisitBoundVariables(visit, text.LeftVar, text.TopVar, text.ColorVar, text.HideVar);
  }
}

void VisitObjects(std::vector<DiagramObject>& objects, const VariableNumberVisitor& visit) {
  for (DiagramObject& object : objects) {
    ForEachVariableNumber(object.Object, visit);
    // Groups may lie within groups, so the walk goes down through the members and their texts.
    VisitObjects(object.Members, visit);
    VisitTexts(object.MemberTexts, visit);
  }
}

// Incremented before use, so the first identity is 1 and 0 stays free to name nothing.
DiagramItemId g_last_item_id = 0;

struct WindowRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Where the records of a metafile draw: its window origin and extent, which an isotropic or anisotropic
// picture sets so that whoever plays it can map that window onto the place of the picture.
std::optional<WindowRect> WindowOfRecords(std::string_view bits) {
  constexpr int kSetWindowOrigin = 0x020B;
  constexpr int kSetWindowExtent = 0x020C;
  constexpr int kEndOfRecords = 0;
  ByteReader file(bits);
  // The second word of a metafile header is the header's own length in 16-bit words, 9 at the
  // least; the records start right behind it.
  file.Seek(2);
  const int header_words = file.ReadInt16();
  if (!file.Ok() || header_words < 9) return std::nullopt;
  file.Seek(static_cast<size_t>(header_words) * 2);
  WindowRect window;
  bool extent_found = false;
  // Six bytes are the smallest record: a 32-bit length in words and a 16-bit function number.
  while (file.Ok() && file.Remaining() >= 6) {
    const size_t start = file.Position();
    const uint32_t words = static_cast<uint32_t>(file.ReadInt32());
    const int function = static_cast<uint16_t>(file.ReadInt16());
    // The length counts the three words just read, hence the + 3. A length below 3 would put the
    // next seek inside or at the start of this record, and a length of 0 would loop forever.
    if (function == kEndOfRecords || words < 3 || words > file.Remaining() / 2 + 3) break;
    if (function == kSetWindowOrigin && words >= 5) {
      // Metafile records store their parameters in reverse, so y comes before x, here and in the
      // extent. A later record replaces the values of an earlier one.
      window.Top = file.ReadInt16();
      window.Left = file.ReadInt16();
    } else if (function == kSetWindowExtent && words >= 5) {
      window.Height = file.ReadInt16();
      window.Width = file.ReadInt16();
      extent_found = true;
    }
    file.Seek(start + static_cast<size_t>(words) * 2);
  }
  // An origin may be missing and then counts as (0, 0), but without a positive extent there is
  // nothing to scale by.
  if (!extent_found || window.Width <= 0 || window.Height <= 0) return std::nullopt;
  return window;
}

}  // namespace

// The bits behind the 22-byte header that gives a metafile its size. The header's bounds are in the units of
// the records: a picture that sets its own window has that window stretched over its size, as it was played.
std::string PlaceableMetafile(const BackgroundPicture& picture) {
  constexpr int kHundredthsOfMmPerInch = 2540;
  constexpr int kLargestUnitsPerInch = 0xFFFF;
  // By default the bounds are the picture's size itself, in hundredths of a millimetre at 2540 to
  // the inch.
  WindowRect bounds{0, 0, picture.Width, picture.Height};
  int units_per_inch = kHundredthsOfMmPerInch;
  const bool scalable = picture.MappingMode == kIsotropic || picture.MappingMode == kAnisotropic;
  if (const std::optional<WindowRect> window =
          scalable && picture.Width > 0 ? WindowOfRecords(picture.Bits) : std::nullopt) {
    // Chosen so that the window's width comes out as the picture's width. A window 1000 units wide
    // in a picture of 5080, which is two inches, gives 500 units per inch. The height has no scale
    // of its own in this header.
    const long long inch =
        std::llround(static_cast<Real>(window->Width) * kHundredthsOfMmPerInch / picture.Width);
    // The header holds this number in 16 bits. Outside that range the default bounds and scale
    // stay in use together.
    if (inch >= 1 && inch <= kLargestUnitsPerInch) {
      bounds = *window;
      units_per_inch = static_cast<int>(inch);
    }
  }
  const int words[] = {0xCDD7,
                       0x9AC6,
                       0,
                       bounds.Left,
                       bounds.Top,
                       bounds.Left + bounds.Width,
                       bounds.Top + bounds.Height,
                       units_per_inch,
                       0,
                       0};
  ByteWriter file;
  int checksum = 0;
  for (const int word : words) {
    file.UInt16(word);
    // The checksum is the exclusive or of the ten words before it; with it the header reaches 22
    // bytes.
    checksum ^= word;
  }
  file.UInt16(checksum);
  file.Raw(picture.Bits);
  return file.TakeBytes();
}

int PicturePixels(int hundredths_of_mm) { return static_cast<int>(std::lround(hundredths_of_mm / 25.4)); }

void ItemIdentity::Renew() { value_ = ++g_last_item_id; }

bool DiagramRec::IsEmpty() const {
  // Only the main window's background counts here, not one that belongs to a child window.
  return !Main.Background && TextList.empty() && HotAreaList.empty() && ObjectList.empty() &&
         ButtonList.empty() && CheckBoxList.empty() && RadioGroupList.empty();
}

ChildDiagramRec& AddHotArea(DiagramRec& diagram, HotAreaRec area) {
  std::vector<HotAreaRec>& areas = diagram.HotAreaList;
  const auto namesake = std::find_if(areas.begin(), areas.end(), [&](const HotAreaRec& other) {
    return EqualsNoCase(other.Name, area.Name);
  });
  // Counted before the area is appended, so a new name gets the area's own position from 1. Areas
  // named Pump, Valve and pump open windows 1, 2 and 1, and a fourth with a new name opens window
  // 4.
  area.ChildWindowNo = namesake == areas.end() ? static_cast<int>(areas.size()) + 1 : namesake->ChildWindowNo;
  // The map makes the child on first use. Its references stay valid as other children are added,
  // unlike references into HotAreaList.
  return diagram.Children[areas.emplace_back(std::move(area)).ChildWindowNo];
}

int ExistingWindowNo(const DiagramRec& diagram, int window_no) {
  const bool has_area = window_no >= 1 && window_no <= std::ssize(diagram.HotAreaList);
  // A hot area that shares its name leads to the window of the first one: in the case of Pump,
  // Valve and pump, 3 gives 1.
  return has_area ? diagram.HotAreaList[window_no - 1].ChildWindowNo : 0;
}

void ConvertBackgroundsToObjects(DiagramRec& diagram, const BackgroundScreen& screen) {
  ConvertBackground(diagram.Main, 0, ClientOf(screen.MainWindow), screen, diagram.ObjectList);
  for (auto& [window_no, child] : diagram.Children) {
    const std::optional<SmallRectRec> place =
        child.Bounds.Width() > 0 ? std::optional(child.Bounds) : std::nullopt;
    ConvertBackground(child, window_no, ClientOf(place), screen, diagram.ObjectList);
  }
}

std::optional<int> BoundCoordinate(int var_no) {
  if (!HasMainValue(var_no)) return std::nullopt;
  const Real value = std::nearbyint(MainModule().Variables[var_no].Value);
  constexpr Real kLowest = std::numeric_limits<int16_t>::min();
  constexpr Real kHighest = std::numeric_limits<int16_t>::max();
  // Tested before the cast, since converting a value that int cannot hold is undefined. 12.6 gives
  // 13, while 1E20, infinity and NaN give nothing.
  if (!std::isfinite(value) || value < kLowest || value > kHighest) return std::nullopt;
  return static_cast<int>(value);
}

SmallRectRec EffectiveArea(const HotAreaRec& area) {
  const auto& [left_var, top_var, width_var, height_var] = area.PositionVar;
  // Each of the four falls back separately. An area stored from 10 to 60 whose left variable is
  // 100 runs from 100 to 150, because the width is kept and not the right side.
  const int left = BoundCoordinate(left_var).value_or(area.Area.Left);
  const int top = BoundCoordinate(top_var).value_or(area.Area.Top);
  const int width = BoundCoordinate(width_var).value_or(area.Area.Width());
  const int height = BoundCoordinate(height_var).value_or(area.Area.Height());
  return {left, top, left + width, top + height};
}

void MakeBackup(DiagramRec& diagram, int window_no, int client_width, int client_height) {
  // Replaces any earlier backup, so there is one step to go back. The copied items keep their
  // identities.
  diagram.Backup = DiagramBackup{.WindowNo = window_no,
                                 .TextList = diagram.TextList,
                                 .ObjectList = diagram.ObjectList,
                                 .Background = diagram.Main.Background,
                                 .PictureBounds = diagram.Main.PictureBounds,
                                 .ClientWidth = client_width,
                                 .ClientHeight = client_height};
}

void DisposeBackup(DiagramRec& diagram) { diagram.Backup.reset(); }

void ForEachVariableNumber(DiagramRec& diagram, const VariableNumberVisitor& visit) {
  VisitTexts(diagram.TextList, visit);
  VisitObjects(diagram.ObjectList, visit);
  for (HotAreaRec& area : diagram.HotAreaList) VisitPosition(area.PositionVar, visit);
  for (PlotButtonRec& button : diagram.ButtonList) {
    VisitPosition(button.PositionVar, visit);
    VisitBoundVariables(visit, button.HideVar);
    // Only for these two actions is ActionOption a variable number. For others it can be a link
    // kind or a print choice, which must not be taken for a variable.
    if (button.Action == ButtonAction::SaveInputs || button.Action == ButtonAction::LoadInputs) {
      VisitBoundVariables(visit, button.ActionOption);
    }
  }
  for (CheckBoxRec& box : diagram.CheckBoxList) {
    VisitPosition(box.PositionVar, visit);
    VisitBoundVariables(visit, box.HideVar);
  }
  for (RadioGroupRec& group : diagram.RadioGroupList) {
    VisitPosition(group.PositionVar, visit);
    VisitBoundVariables(visit, group.HideVar, group.ColorVar);
  }
}

}  // namespace zor
