/*
 * Writes and reads the background picture of the main window, then a counted run of item records
 * for headers, texts, hot areas with their child windows, and buttons. One record type is reused
 * for all of them, so WindowNo and Kind tell the reader which form it has, and many fields carry
 * something other than their name says. The records of a hot area must stay together and in order,
 * since the reader attaches what follows to the child window of the last hot area.
 */
#include <fmt/format.h>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/documents/drawing/diagram_item.h"
#include "engine/documents/drawing/plot_layout.h"
#include "engine/documents/drawing/sections.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kWindowHeaderKind = 11;

// The WindowNo of the records that describe a hot area and its child window.
constexpr int kHotAreaRecord = -1;
constexpr int kChildPictureRecord = -2;
constexpr int kNavigationRecord = -3;
constexpr int kLastWindowNo = 999;

constexpr int kPicturePresent = 16;

// Some records hold a rectangle as left, top, width and height.
SmallRectRec AsCornerAndSize(const SmallRectRec& rect) {
  // Left 10, top 20, right 110, bottom 70 becomes 10, 20, 100, 50; the inverse adds 100 to 10 and
  // 50 to 20 again.
  return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}
SmallRectRec FromCornerAndSize(const SmallRectRec& stored) {
  return {stored.Left, stored.Top, stored.Left + stored.Right, stored.Top + stored.Bottom};
}

template <class Stream>
void TransferPicture(Stream& stream, Stored<Stream, BackgroundPicture>& picture) {
  stream.Int16(picture.MappingMode);
  stream.Int16(picture.Width);
  stream.Int16(picture.Height);
  stream.Reserved(2);
  stream.LongString(picture.Bits);
}

void WritePictureBlock(ByteWriter& file, const std::optional<BackgroundPicture>& picture) {
  file.Int32(picture ? kPicturePresent : 0);
  if (picture) TransferPicture(file, *picture);
}

std::optional<BackgroundPicture> ReadPictureBlock(ByteReader& file) {
  if (file.ReadInt32() <= 0) return {};
  BackgroundPicture picture;
  TransferPicture(file, picture);
  return file.Ok() ? std::optional(std::move(picture)) : std::nullopt;
}

// Only the bare name counts: a document cannot point at files outside its own folder.
std::optional<BackgroundPicture> ReadPictureFile(const Path& document, std::string_view name) {
  const FileBytes file =
      ReadFileBytes(document.parent_path() / WithForwardSlashes(PathFromText(name)).filename());
  ByteReader reader(file.Bytes);
  return ReadPictureBlock(reader);
}

// Bounds is not a rectangle here: left and top place the animation bar, right and bottom hold the
// grid spacing, and ReadGrid picks the spacing up from there. Window 0, the main one, also carries
// the animation settings in fields such as NameWidth and HideVar, which ReadMainHeader unpacks.
// The two sides have to change together.
StoredItem WindowHeader(const DiagramWindowRec& window, int window_no) {
  const DiagramAnimation& animation = g_diagram.Animation;
  StoredItem item{.Kind = kWindowHeaderKind, .WindowNo = window_no, .Text = "Calculate"};
  item.Bounds = {animation.BarLeft, animation.BarTop, window.GridSpacingX, window.GridSpacingY};
  item.SavedBounds = window.ToolBar;
  item.ColorVar = window.GridColorIndex;
  item.Opaque = window.GridShown;
  item.Framed = window.ToolBarVisible;
  if (window_no != 0) return item;

  item.NameWidth = animation.AnimationAction;
  item.UnitsWidth = animation.AnimationTable;
  item.Hidden = animation.BarHidden;
  item.Selected = animation.AnimationLoop;
  item.HideVar = animation.AnimationInterval;
  return item;
}

void ReadGrid(DiagramWindowRec& window, const StoredItem& header) {
  window.GridSpacingX = header.Bounds.Right;
  window.GridSpacingY = header.Bounds.Bottom;
  window.GridColorIndex = header.ColorVar;
  window.GridShown = header.Opaque;
}

// For window 2 of plant.zor the name is PLANT_2.WMF; without .ZOR in it, the whole file name stays
// in front. The current format puts the picture block right behind this record, while the older
// one hands the same block to Companions under that name.
void WriteChildPicture(WriteContext& context, const ChildDiagramRec& child, int window_no) {
  const std::string document = ToUpper(TextFromPath(context.FileName.filename()));
  const std::string name = fmt::format("{}_{}.WMF", document.substr(0, document.find(".ZOR")), window_no);
  WriteItem(
      context.File,
      {.SavedBounds = AsCornerAndSize(child.PictureBounds), .WindowNo = kChildPictureRecord, .Text = name});
  if (!context.OlderFormat) return WritePictureBlock(context.File, child.Background);

  ByteWriter picture;
  WritePictureBlock(picture, child.Background);
  context.Companions.push_back({PathFromText(name), picture.TakeBytes()});
}

// Writes three records, or four with a background, and RecordCount has to agree. The hot area goes
// first because the reader creates the child window from it. Each hot area needs its entry in
// Children, because at throws when there is none.
void WriteHotArea(WriteContext& context, const HotAreaRec& area) {
  const ChildDiagramRec& child = g_diagram.Children.at(area.ChildWindowNo);
  StoredItem shared{.VarNo = area.WindowNo, .DropIndex = -1, .Framed = child.ToolBarVisible};
  shared.NameWidth = child.ToolBar.Left;
  shared.UnitsWidth = child.ToolBar.Top;

  StoredItem item = shared;
  item.WindowNo = kHotAreaRecord;
  item.Text = area.Name;
  item.Bounds = area.Area;
  item.SavedBounds = AsCornerAndSize(child.Bounds);
  item.SetPositionVar(area.PositionVar);
  item.Hidden = child.GotoDBtnHidden;
  item.Selected = area.Enabled;
  WriteItem(context.File, item);

  item = shared;
  item.WindowNo = kNavigationRecord;
  item.Text = JoinTexts(child.GotoDBtn.Caption, child.UpaLevelBtn.Caption);
  item.Bounds = child.GotoDBtn.Bounds;
  item.SavedBounds = child.UpaLevelBtn.Bounds;
  WriteItem(context.File, item);

  if (child.Background) WriteChildPicture(context, child, area.ChildWindowNo);
  WriteItem(context.File, WindowHeader(child, area.ChildWindowNo));
}

// With 2 buttons, one text of a single record and one hot area with a background the count is 1 +
// 2 + 1 + 4 = 8, the leading 1 being the main header. If it differs from what is written, the
// reader stops short or runs on into the next section.
int RecordCount(const DiagramRec& diagram) {
  int count = 1 + static_cast<int>(diagram.ButtonList.size());
  for (const DiagramTextRec& text : diagram.TextList) count += RecordCountOf(text);
  for (const HotAreaRec& area : diagram.HotAreaList)
    count += diagram.Children.at(area.ChildWindowNo).Background ? 4 : 3;
  return count;
}

class DiagramReader {
 public:
  explicit DiagramReader(ReadContext& context) : context_(context) {}

  void ReadItems() {
    int remaining = context_.File.ReadInt16();
    if (!context_.File.CanHold(remaining, kLeastItemSize)) return;
    for (bool first = true; remaining-- > 0; first = false) {
      const StoredItem item = ReadItem(context_);
      if (!context_.File.Ok()) return;
      // Files before 4810 have no main header, so their first record is treated like the others.
      if (first && context_.From(4810)) {
        ReadMainHeader(item);
      } else {
        ReadRecord(item);
        // The count in the file includes the entries of a drop-down, so one with 3 entries uses up
        // 4: one in the loop condition and 3 here.
        if (item.HasDropDown && context_.From(kStoredEntriesVersion)) remaining -= item.DropCount;
      }
    }
  }

 private:
  void ReadRecord(const StoredItem& item) {
    // The three negative numbers are tested first, since the range test below drops whatever else
    // lies outside 0 to 999. A record that is neither header nor button is taken as a text.
    if (item.WindowNo == kHotAreaRecord) return ReadHotArea(item);
    if (item.WindowNo == kNavigationRecord) return ReadNavigationButtons(item);
    if (item.WindowNo == kChildPictureRecord) return ReadChildPicture(item);
    if (item.WindowNo < 0 || item.WindowNo > kLastWindowNo) return;
    if (item.Kind == kWindowHeaderKind) return ReadChildHeader(item);
    if (IsButtonKind(item.Kind)) return ReadButton(item);
    g_diagram.TextList.push_back(ReadTextItem(context_, item));
  }

  void ReadMainHeader(StoredItem header) {
    // The main Calculate button used to stand in this place. Our own older format has a true header.
    if (context_.Before(6757) && header.Kind != kWindowHeaderKind) {
      header.Kind = kCalculateButtonKind;
      AddButton(header);
    }
    if (context_.From(4884)) {
      g_diagram.Main.ToolBar = header.SavedBounds;
      g_diagram.Main.ToolBarVisible = header.Framed && !g_mode.DistributableMode;
    }
    // Earlier headers leave the grid and the animation at the values g_diagram was reset to.
    if (context_.Before(7000)) return;
    ReadGrid(g_diagram.Main, header);
    g_diagram.Animation = {.BarLeft = header.Bounds.Left,
                           .BarTop = header.Bounds.Top,
                           .BarHidden = header.Hidden,
                           .AnimationAction = header.NameWidth,
                           .AnimationTable = header.UnitsWidth,
                           .AnimationInterval = header.HideVar,
                           .AnimationLoop = header.Selected};
  }

  void ReadButton(const StoredItem& item) {
    const bool has_no_size = item.Bounds.Width() == 0 && item.Bounds.Height() == 0;
    if (item.Kind == kCalculateButtonKind && has_no_size) return PlaySignal(Signal::UnexpectedSound);
    AddButton(item);
  }

  void AddButton(const StoredItem& item) {
    std::optional<PlotButtonRec> button = ButtonFrom(item, context_.Version);
    if (!button) return;
    // The writer puts buttons after the hot areas, so the child windows are already in g_diagram
    // when the number is looked up.
    button->WindowNo = ExistingWindowNo(g_diagram, button->WindowNo);
    g_diagram.ButtonList.push_back(std::move(*button));
  }

  void ReadHotArea(const StoredItem& item) {
    HotAreaRec area{.Name = item.Text, .Area = item.Bounds, .Enabled = item.Selected};
    if (context_.From(5032)) area.WindowNo = item.VarNo;
    if (context_.From(6720)) area.PositionVar = item.PositionVar();

    child_ = &AddHotArea(g_diagram, std::move(area));
    child_->Bounds = FromCornerAndSize(item.SavedBounds);
    child_->GotoDBtnHidden = context_.From(7580) && item.Hidden;
    if (context_.From(4884)) {
      // Only left and top are stored here, so the rectangle has no width or height until
      // ReadChildHeader replaces it, from version 7000 on.
      child_->ToolBar = FromCornerAndSize({item.NameWidth, item.UnitsWidth});
      child_->ToolBarVisible = item.Framed && !g_mode.DistributableMode;
    }
    if (context_.Before(6082)) {
      // These versions keep the corner of each button in colour and font fields. A navigation
      // record, if one follows, overwrites both.
      child_->GotoDBtn.Bounds = FromCornerAndSize({item.ColorVar, item.FontSize});
      child_->UpaLevelBtn.Bounds = FromCornerAndSize({item.FontIndex, item.FontStyle});
    }
  }

  void ReadNavigationButtons(const StoredItem& item) {
    if (!child_) return;
    auto [goto_caption, up_caption] = SplitTexts(item.Text);
    child_->GotoDBtn = {item.Bounds, std::move(goto_caption)};
    child_->UpaLevelBtn = {item.SavedBounds, std::move(up_caption)};
  }

  void ReadChildPicture(const StoredItem& item) {
    // Read before child_ is tested: from kLongRecordsVersion on the picture lies in the document
    // itself and has to be consumed, or the next record would start inside it.
    auto picture = context_.From(kLongRecordsVersion) ? ReadPictureBlock(context_.File)
                                                      : ReadPictureFile(context_.FileName, item.Text);
    if (!child_) return;
    child_->Background = std::move(picture);
    child_->PictureBounds = FromCornerAndSize(item.SavedBounds);
  }

  void ReadChildHeader(const StoredItem& header) {
    if (!child_ || context_.Before(7000)) return;
    ReadGrid(*child_, header);
    child_->ToolBar = header.SavedBounds;
  }

  ReadContext& context_;
  ChildDiagramRec* child_ = nullptr;  // of the last hot area
};

}  // namespace

void WriteDiagramSection(WriteContext& context) {
  ByteWriter& file = context.File;
  WritePictureBlock(file, g_diagram.Main.Background);
  file.Int16(RecordCount(g_diagram));
  WriteItem(file, WindowHeader(g_diagram.Main, 0));
  for (const DiagramTextRec& text : g_diagram.TextList) WriteTextItem(file, text);
  for (const HotAreaRec& area : g_diagram.HotAreaList) WriteHotArea(context, area);
  for (const PlotButtonRec& button : g_diagram.ButtonList) WriteItem(file, StoredFormOf(button));
}

void ReadDiagramSection(ReadContext& context) {
  // This also empties the objects, check boxes and radio groups, so the section has to be read
  // before ReadDiagramObjectsSection. Files before 4070 give no more than the background.
  g_diagram = {};
  g_diagram.Main.Background = ReadPictureBlock(context.File);
  if (context.From(4070)) DiagramReader(context).ReadItems();
}

}  // namespace zor
