/*
 * Writes diagram objects, text items and buttons to byte streams and reads them back. Each stream
 * starts with a count, followed by fixed-size records and, for objects and text items, the
 * variable data that belongs to them. Text items and buttons go through one Transfer template in
 * both directions, so the order of fields is stated once. Groups nest: their members, an end
 * marker and their texts follow the group's own record, and a recursive reader takes them in the
 * order in which WriteObject put them. A reader that meets a bad count, kind or length drops the
 * whole stream instead of returning part of it.
 */
#include "engine/documents/drawing/diagram_clipboard.h"

#include "engine/documents/drawing/plot_layout.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

// Must equal what Transfer moves for a text: 75 bytes up to and including the length, 256 of text,
// 31 of variable name and 24 after them.
constexpr size_t kTextRecordSize = 386;
// Must equal what Transfer moves for a button; ReadDiagramButtons relies on it for an exact size
// check.
constexpr size_t kButtonRecordSize = 850;
// The most that a single length byte can tell.
constexpr size_t kShortStringCapacity = 255;
constexpr size_t kVarCommentCapacity = 30;
// Places of two references inside an encoded object. A number other than zero there means that the
// data itself follows the record.
constexpr size_t kRichEditOffset = 99;
constexpr size_t kPictureOffset = 111;
// Bounds the recursion of ReadList, and so the stack it uses; a deeper stream is refused.
constexpr int kDeepestGroup = 32;

// A stored reference only says that something follows.
void TransferReference(ByteReader& stream, bool& present) { present = stream.ReadInt32() != 0; }
void TransferReference(ByteWriter& stream, bool present) { stream.Int32(present); }

// What a text item's record holds beside the item.
struct ClipText {
  DiagramTextRec Text;
  std::string VarComment;
  bool HasDropDown = false;
};

// The locals hold what the record keeps in another form. The writer fills them beforehand, the
// reader overwrites them, and the block at the end puts them back into the item. Adding or moving
// a field shifts everything after it and must keep the total at kTextRecordSize.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, ClipText>& clip) {
  auto& text = clip.Text;
  int drop_index = text.DropDown ? text.DropDown->DropIndex : 0;
  // A drop-down's record holds a mere "1"; ReadText takes the visible text from the chosen entry
  // again.
  std::string shown = text.DropDown ? "1" : text.Text;
  stream.Byte(text.Kind);
  stream.Int16(text.VarNo);
  stream.Int16(drop_index);
  TransferReference(stream, clip.HasDropDown);
  stream.Extended(text.Value);
  TransferRect(stream, text.Bounds);
  stream.Reserved(8);  // a spare rectangle
  stream.Int16(text.LeftVar);
  stream.Int16(text.TopVar);
  stream.Int16(text.ColorVar);
  stream.Int16(text.FontSize);
  stream.Int16(text.FontIndex);
  stream.Int16(text.FontStyle);
  stream.Int16(text.FormatEntries);
  stream.Byte(text.Opaque);
  stream.Byte(text.Framed);
  stream.Reserved(1, 1);  // shown
  stream.Byte(text.ShowUnits);
  stream.Byte(text.ShowName);
  stream.Byte(text.Orientation);
  stream.Int16(text.NameWidth);
  stream.Int16(text.UnitsWidth);
  stream.Int16(text.Angle);
  stream.Int16(text.WindowNo);
  stream.Byte(text.Mark);
  stream.Reserved(1);
  stream.Reserved(2);  // the count of a drop-down's entries, which follow the record
  stream.Byte(text.Hidden);
  stream.Byte(text.Selected);
  stream.Reserved(2);  // a list file's number in the string table, which only the copying program knows
  stream.Int16(text.HideVar);
  // A text of 300 characters is announced as 255. The reader moves past this number without using
  // it, as the string carries its own length byte.
  int length = static_cast<int>(std::min(shown.size(), kShortStringCapacity));
  stream.Int16(length);
  stream.ShortString(shown, kShortStringCapacity);
  stream.ShortString(clip.VarComment, kVarCommentCapacity);
  stream.Reserved(4);
  stream.Int32(text.TextColor);
  stream.Int32(text.FillColor);
  stream.Reserved(4);  // the entries' list
  stream.Reserved(4);  // the drop-down's width follows the record
  stream.Reserved(4);  // a font handle
  if constexpr (Stream::kReading) {
    text.Text = shown;
    // Made here so that ReadText has a list to fill; its entries and width come after the record.
    if (clip.HasDropDown) text.DropDown = DropDownRec{.DropIndex = drop_index};
  }
}

void WriteText(ByteWriter& stream, const DiagramTextRec& text) {
  // Without a variable the name is empty, which ReadText takes as unbound.
  const VariableRec* variable = text.VarNo >= 1 ? MainModule().Variables.Find(text.VarNo) : nullptr;
  const ClipText clip{text, variable ? variable->Name : "", text.DropDown.has_value()};
  Transfer(stream, clip);
  if (!text.DropDown) return;
  stream.Int32(text.DropDown->Entries.size());
  stream.Int32(text.DropDown->Width);
  for (const std::string& entry : text.DropDown->Entries) {
    const std::string_view cut = std::string_view(entry).substr(0, kShortStringCapacity);
    // The length goes out twice, as a number and as the string's own length byte, so even an empty
    // entry takes five bytes. ReadText uses that least size to check the count.
    stream.Int32(cut.size());
    stream.ShortString(cut, cut.size());
  }
}

std::optional<DiagramTextRec> ReadText(ByteReader& stream, CopiedFrom from) {
  ClipText clip;
  // The record is cut out whole and decoded by a reader of its own, so decoding cannot run on into
  // the entries that follow. Both readers have to be checked for failure.
  ByteReader record(stream.ReadRaw(kTextRecordSize));
  Transfer(record, clip);
  if (!stream.Ok() || !record.Ok()) return std::nullopt;
  DiagramTextRec& text = clip.Text;
  // The kind came from a plain byte and may lie outside the enumeration.
  if (text.Kind > TextItemKind::Output) return std::nullopt;
  if (clip.HasDropDown) {
    DropDownRec& list = *text.DropDown;
    const int count = stream.ReadInt32();
    list.Width = stream.ReadInt32();
    // Checked before the loop, so a count of 1000 with fewer than 5000 bytes left is refused
    // before an entry is read.
    if (!stream.CanHold(count, sizeof(int32_t) + 1)) return std::nullopt;
    for (int entry = 0; entry < count; ++entry) {
      const int length = stream.ReadInt32();
      if (length < 0 || static_cast<size_t>(length) > kShortStringCapacity) return std::nullopt;
      list.Entries.push_back(stream.ReadShortString(length));
    }
    // An index outside the list falls back to the first entry. This has to come before the lookup
    // below.
    if (list.DropIndex < 0 || list.DropIndex >= std::ssize(list.Entries)) list.DropIndex = 0;
    if (!list.Entries.empty()) {
      const std::string& chosen = list.Entries[list.DropIndex];
      // What follows "//" in an entry is not shown: "Low//x=1" gives "Low". Without the mark, find
      // returns npos and the entire entry is taken.
      text.Text = chosen.substr(0, chosen.find("//"));
    }
  }
  // The number is the copying document's; only the name means anything here. An item that named no
  // variable stays unbound rather than showing whichever variable has its old number.
  if (text.Kind == TextItemKind::Static || clip.VarComment.empty()) {
    text.VarNo = 0;
  } else {
    const int found = FindVariable(MainModule(), clip.VarComment);
    // This changes the open document even if a later item makes the reader give up the stream.
    text.VarNo = found != 0 ? found : NewVariable(MainModule(), clip.VarComment);
  }
  if (from == CopiedFrom::AnotherDocument) text.LeftVar = text.TopVar = text.ColorVar = text.HideVar = 0;
  if (!stream.Ok()) return std::nullopt;
  return text;
}

// The order is the object's record, a group's contents, the picture, then the formatted text.
// ReadList takes them in the same order, and nothing in the stream labels the parts, so the two
// must change together.
void WriteObject(ByteWriter& stream, const DiagramObject& item) {
  std::string image = Encode(StoredObject{item.Object, item.IsGroup});
  // An empty picture writes no bytes, so its reference is cleared; otherwise ReadList would look
  // for a picture in the data of the next object.
  if (item.Object.Kind == ObjectKind::Picture && item.Object.Picture.empty())
    image.replace(kPictureOffset, 4, 4, '\0');
  stream.Raw(image);
  if (item.IsGroup) {
    // The count includes the end marker: two members and one text give 4. Nested members are
    // counted by their own group, not here.
    stream.Int32(item.Members.size() + 1 + item.MemberTexts.size());
    for (const DiagramObject& member : item.Members) WriteObject(stream, member);
    stream.Raw(Encode(StoredObject{{.Kind = ObjectKind::GroupEnd,
                                    .Bounds = item.GroupBounds,
                                    .DiagramWindow = item.Object.DiagramWindow}}));
    for (const DiagramTextRec& text : item.MemberTexts) WriteText(stream, text);
  }
  if (item.Object.Kind == ObjectKind::Picture && !item.Object.Picture.empty())
    stream.Raw(item.Object.Picture);
  if (item.Object.Kind == ObjectKind::FormattedText) stream.LongString(item.RichText);
}

// Keeps the bytes beside the stream reader because a picture's length must be measured at the
// current position before it can be taken.
class ObjectStreamReader {
 public:
  ObjectStreamReader(std::string_view bytes, CopiedFrom from) : bytes_(bytes), stream_(bytes), from_(from) {}

  // Treats the top level as the inside of a group at depth 0, so one routine serves both. Bytes
  // left over after the last object make the stream invalid.
  std::optional<std::vector<DiagramObject>> ReadTopLevel() {
    DiagramObject all;
    if (!ReadList(all, 0) || !stream_.AtEnd()) return std::nullopt;
    if (!all.MemberTexts.empty()) return std::nullopt;
    return std::move(all.Members);
  }

 private:
  // Objects up to the group-end marker, then the texts that make up the count.
  bool ReadList(DiagramObject& list, int depth) {
    if (depth > kDeepestGroup) return false;
    int remaining = stream_.ReadInt32();
    // The count is tested against the bytes that are left before the loop relies on it.
    if (!stream_.CanHold(remaining, kObjectSize.Current)) return false;
    bool in_texts = false;
    for (; remaining > 0; --remaining) {
      if (in_texts) {
        std::optional<DiagramTextRec> text = ReadText(stream_, from_);
        if (!text) return false;
        list.MemberTexts.push_back(std::move(*text));
        continue;
      }
      const std::string_view image = stream_.ReadRaw(kObjectSize.Current);
      if (!stream_.Ok()) return false;
      StoredObject stored = DecodeObject(image);
      // The marker carries the group's bounds and switches the rest of the count to texts. At the
      // top level there is no group to end, so it is refused.
      if (stored.Object.Kind == ObjectKind::GroupEnd) {
        if (depth == 0) return false;
        list.GroupBounds = stored.Object.Bounds;
        in_texts = true;
        continue;
      }
      if (stored.Object.Kind > ObjectKind::FormattedText) return false;
      DiagramObject item{.Object = std::move(stored.Object), .IsGroup = stored.HasMembers};
      if (item.IsGroup && !ReadList(item, depth + 1)) return false;
      // Looks at the raw record, since here the reference matters just as a sign that a picture
      // follows.
      if (ByteReader(image.substr(kPictureOffset)).ReadInt32() != 0 && !ReadPicture(item)) return false;
      if (ByteReader(image.substr(kRichEditOffset)).ReadInt32() != 0 &&
          item.Object.Kind == ObjectKind::FormattedText) {
        stream_.LongString(item.RichText);
      }
      if (!stream_.Ok()) return false;
      list.Members.push_back(std::move(item));
    }
    return stream_.Ok();
  }

  // No length is written before a picture, so it is worked out from the metafile's own data. A
  // length of 0 or one beyond the end is refused, as the start of the next part would be unknown.
  bool ReadPicture(DiagramObject& item) {
    const size_t length = MetafileLength(bytes_.substr(stream_.Position()));
    if (length == 0 || length > stream_.Remaining()) return false;
    item.Object.Picture = stream_.ReadRaw(length);
    return true;
  }

  std::string_view bytes_;
  ByteReader stream_;
  CopiedFrom from_;
};

}  // namespace

std::string WriteDiagramObjects(const std::vector<const DiagramObject*>& objects) {
  ByteWriter stream;
  stream.Int32(objects.size());
  for (const DiagramObject* item : objects) WriteObject(stream, *item);
  return stream.TakeBytes();
}

std::optional<std::vector<DiagramObject>> ReadDiagramObjects(std::string_view bytes, CopiedFrom from) {
  return ObjectStreamReader(bytes, from).ReadTopLevel();
}

std::string WriteDiagramTexts(const std::vector<const DiagramTextRec*>& texts) {
  ByteWriter stream;
  stream.Int32(texts.size());
  for (const DiagramTextRec* text : texts) WriteText(stream, *text);
  return stream.TakeBytes();
}

std::optional<std::vector<DiagramTextRec>> ReadDiagramTexts(std::string_view bytes, CopiedFrom from) {
  ByteReader stream(bytes);
  const int count = stream.ReadInt32();
  // 386 bytes is the least a text takes; drop-down lists add more, so the exact end can be tested
  // only after the loop.
  if (!stream.CanHold(count, kTextRecordSize)) return std::nullopt;
  std::vector<DiagramTextRec> texts;
  for (int index = 0; index < count; ++index) {
    std::optional<DiagramTextRec> text = ReadText(stream, from);
    if (!text) return std::nullopt;
    texts.push_back(std::move(*text));
  }
  if (!stream.AtEnd()) return std::nullopt;
  return texts;
}

namespace {

// Position and size are stored instead of the four edges, so the bounds pass through locals and
// are put together again at the end of reading.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, PlotButtonRec>& button) {
  int left = button.Bounds.Left;
  int top = button.Bounds.Top;
  int width = button.Bounds.Width();
  int height = button.Bounds.Height();
  stream.Int32(left);
  stream.Int32(top);
  stream.Int32(width);
  stream.Int32(height);
  stream.Int32(button.Tag);
  stream.ShortString(button.Caption, kShortStringCapacity);
  stream.Reserved(4);  // the glyph, a bitmap of the program that copied it
  stream.Reserved(8);
  stream.Int32(button.WindowNo);
  stream.Reserved(1);
  stream.Byte(button.Action);
  stream.Int32(button.ActionOption);
  stream.ShortString(button.Target, kShortStringCapacity);
  stream.Reserved(256);
  stream.Int32(button.IconIndex);
  stream.Reserved(1);
  stream.Byte(button.Media.IncludeSound);
  stream.Byte(button.Media.AutoRepeat);
  stream.Byte(button.Media.LockAspect);
  stream.Byte(button.Media.ShowControls);
  stream.Int16(button.Media.MovieWidth);
  stream.Int16(button.Media.MovieHeight);
  for (auto& number : button.PositionVar) stream.Int16(number);
  // The position appears twice in the record. On reading, this second pair replaces the first and
  // decides the bounds.
  stream.Int32(left);  // where it was placed in the diagram
  stream.Int32(top);
  stream.Byte(button.SkipConfirmations);
  stream.Int32(button.TableNo);
  stream.Int32(button.HideVar);
  stream.Byte(button.Hidden);
  stream.Byte(button.Selected);
  if constexpr (Stream::kReading) button.Bounds = {left, top, left + width, top + height};
}

}  // namespace

std::string WriteDiagramButtons(const std::vector<const PlotButtonRec*>& buttons) {
  ByteWriter stream;
  stream.Int32(buttons.size());
  for (const PlotButtonRec* button : buttons) Transfer(stream, *button);
  return stream.TakeBytes();
}

std::optional<std::vector<PlotButtonRec>> ReadDiagramButtons(std::string_view bytes) {
  ByteReader stream(bytes);
  const int count = stream.ReadInt32();
  // Buttons have no variable part, so the size must match exactly: three buttons make 4 + 3 * 850
  // = 2554 bytes. This also limits the count before the vector is allocated.
  if (!stream.CanHold(count, kButtonRecordSize) || stream.Remaining() != size_t(count) * kButtonRecordSize)
    return std::nullopt;
  std::vector<PlotButtonRec> buttons(count);
  for (PlotButtonRec& button : buttons) {
    Transfer(stream, button);
    // The action is a plain byte in the stream. One value beyond LoadInputs discards all the
    // buttons, not just its own.
    if (button.Action > ButtonAction::LoadInputs) return std::nullopt;
  }
  return buttons;
}

}  // namespace zor
