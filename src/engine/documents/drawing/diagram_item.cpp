/*
 * Reads and writes the common record of diagram items, and converts it to and from text items with
 * their drop-down lists. Reading goes in two steps: ReadItem takes one record and mends what older
 * versions stored differently, then ReadTextItem turns it into a text item and takes the entry
 * records that follow from the same file. The last step exchanges text and value with the bound
 * variable, so the variables must be loaded before the text items. For the oldest lists the
 * entries are still line numbers at that point, and FillOldDropDowns completes them once those
 * lines are known.
 */
#include "engine/documents/drawing/diagram_item.h"

#include <algorithm>

#include "engine/core/file_search.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/diagram/drop_downs.h"
#include "engine/documents/drawing/plot_layout.h"
#include "engine/equations/problem.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kMaxTextLength = 255;
constexpr char kTextSeparator = '\x01';
// Put in the first number of both rectangles of an entry's record; ReadEntry does not look at it.
constexpr int kEntryMark = -100;
constexpr std::string_view kStatementsMark = "//";

// Moves 73 bytes. The two-byte text length that completes the head is handled with the text, and
// the least text field is its length byte, which gives the 76 of kLeastItemSize.
template <class Stream>
void TransferHead(Stream& stream, Stored<Stream, StoredItem>& item) {
  stream.Byte(item.Kind);
  stream.Int16(item.VarNo);
  stream.Int16(item.DropIndex);
  stream.Int32(item.HasDropDown);
  stream.Extended(item.Value);
  TransferRect(stream, item.Bounds);
  TransferRect(stream, item.SavedBounds);
  stream.Int16(item.LeftVar);
  stream.Int16(item.TopVar);
  stream.Int16(item.ColorVar);
  stream.Int16(item.FontSize);
  stream.Int16(item.FontIndex);
  stream.Int16(item.FontStyle);
  stream.Int16(item.FormatEntries);
  stream.Byte(item.Opaque);
  stream.Byte(item.Framed);
  stream.Byte(item.Shown);
  stream.Byte(item.ShowUnits);
  stream.Byte(item.ShowName);
  stream.Byte(item.Orientation);
  stream.Int16(item.NameWidth);
  stream.Int16(item.UnitsWidth);
  stream.Int16(item.Angle);
  stream.Int16(item.WindowNo);
  stream.Int16(item.Mark);
  stream.Int16(item.DropCount);
  stream.Byte(item.Hidden);
  stream.Byte(item.Selected);
  stream.Int16(item.ListFile);
  stream.Int16(item.HideVar);
}

// The text field of a drop-down entry is one byte longer than its text.
void WriteRecord(ByteWriter& file, const StoredItem& item, size_t spare) {
  const std::string_view text = std::string_view(item.Text).substr(0, kMaxTextLength);
  TransferHead(file, item);
  file.Int16(text.size() + spare);
  file.ShortString(text, text.size() + spare);
}

// The length byte and the characters.
std::string_view ReadTextField(ByteReader& file, size_t longest) {
  // Taken as unsigned, so a negative number becomes a large one and fails the limit too. A length
  // over the limit counts as 0: with a limit of 255, a length of 300 takes just the length byte.
  const auto length = static_cast<uint16_t>(file.ReadInt16());
  return file.ReadRaw((length > longest ? 0 : length) + 1);
}

std::string TextOfField(std::string_view field) {
  // The cast keeps lengths above 127 from turning negative where char is signed. An empty field,
  // as after a failed read, gives an empty text.
  return field.empty() ? "" : std::string(field.substr(1, static_cast<uint8_t>(field[0])));
}

// A rectangle is stored as four 16-bit numbers, so a colour fits in two of them. 0xFF8000 splits
// into -32768 and 255.
int LowHalf(ColorRef color) { return static_cast<int16_t>(color); }
int HighHalf(ColorRef color) { return static_cast<int16_t>(color >> 16); }
ColorRef ColorOfHalves(int low, int high) {
  // Without the cast to 16 bits, a negative low half would spread its sign over the high half and
  // spoil the colour.
  return static_cast<uint16_t>(low) | static_cast<ColorRef>(high) << 16;
}

// The fields that the two records name alike.
template <class To, class From>
void CopyTextFields(To& to, const From& from) {
  to.VarNo = from.VarNo;
  to.Value = from.Value;
  to.Text = from.Text;
  to.Bounds = from.Bounds;
  to.WindowNo = from.WindowNo;
  to.LeftVar = from.LeftVar;
  to.TopVar = from.TopVar;
  to.ColorVar = from.ColorVar;
  to.HideVar = from.HideVar;
  to.FontSize = from.FontSize;
  to.FontIndex = from.FontIndex;
  to.FontStyle = from.FontStyle;
  to.FormatEntries = from.FormatEntries;
  to.Opaque = from.Opaque;
  to.Framed = from.Framed;
  to.ShowUnits = from.ShowUnits;
  to.ShowName = from.ShowName;
  to.Orientation = from.Orientation;
  to.NameWidth = from.NameWidth;
  to.UnitsWidth = from.UnitsWidth;
  to.Angle = from.Angle;
  to.Mark = from.Mark;
  to.Hidden = from.Hidden;
  to.Selected = from.Selected;
}

VariableRec* BoundVariable(const DiagramTextRec& text) {
  return text.Kind == TextItemKind::Static ? nullptr : MainModule().Variables.Find(text.VarNo);
}

void ReadColors(DiagramTextRec& text, const StoredItem& item, const ReadContext& context) {
  // In these versions ColorVar held the index of a colour. It is cleared after use, or the index
  // would be taken for a variable's number.
  if (context.Before(5150)) {
    text.TextColor = GetColorOfIndex(item.ColorVar);
    text.ColorVar = 0;
    return;
  }
  const SmallRectRec& halves = item.SavedBounds;
  // Earlier versions left the field zero for "no colour".
  if (halves.Left != 0 || context.From(kCurrentFormat))
    text.FillColor = ColorOfHalves(halves.Left, halves.Top);
  text.TextColor = ColorOfHalves(halves.Right, halves.Bottom);
}

// An entry is a complete record of which just the text is wanted; the head is read to get past it.
// The wide limit admits the long entries of older files.
std::string ReadEntry(ReadContext& context) {
  StoredItem head;
  TransferHead(context.File, head);
  const std::string_view field = ReadTextField(context.File, INT16_MAX);
  std::string entry = TextOfField(field);
  // Earlier versions let long entries run on past their length byte, with a pair of zeros inside.
  if (context.Before(kCurrentFormat) && field.size() > kMaxTextLength)
    entry = RemoveAll(field.substr(1), '\0');

  const size_t mark = entry.find(kStatementsMark);
  if (mark == entry.npos) return entry;
  // Only the part from "//" on is converted, as a comma or point in the visible label is plain
  // text.
  return entry.substr(0, mark) + ConvertSeparators(entry.substr(mark), context.DocumentDecimalSeparator);
}

void ReadListFile(DropDownRec& list, const std::string& name) {
  const std::optional<Path> path = LocateFile(name);
  const FileText file = path ? ReadFileText(*path) : FileText{IOError::NotFound};
  // If the file is missing or unreadable, the entries stored in the document stay in use.
  if (!file) return;
  list.ListFile = name;
  list.Entries = ListFileEntries(file.Text);
}

DropDownRec ReadDropDown(ReadContext& context, const StoredItem& item) {
  DropDownRec list;
  if (context.Before(kStoredEntriesVersion)) {
    // These entries are numbers of lines, kept as text until FillOldDropDowns replaces them.
    // Before 4420 the list stays empty.
    if (context.From(4420)) list.Entries = Split(item.Text, ' ');
    // Each index was written with a blank after it; one without is cut short.
    if (!list.Entries.empty() && !item.Text.ends_with(' ')) list.Entries.pop_back();
    std::erase(list.Entries, "");
  } else if (context.File.CanHold(item.DropCount, kLeastItemSize)) {
    for (int entry = 0; entry < item.DropCount; ++entry) list.Entries.push_back(ReadEntry(context));
  }
  if (item.ListFile > 0) ReadListFile(list, item.Text);
  // Tested last, because a list file may have replaced the entries and changed their number.
  if (item.DropIndex >= 0 && item.DropIndex < std::ssize(list.Entries)) list.DropIndex = item.DropIndex;
  return list;
}

// Relies on DropIndex being within the list, which ReadDropDown sees to.
std::string ChosenText(const DropDownRec& list) {
  if (list.Entries.empty()) return {};
  const std::string& entry = list.Entries[list.DropIndex];
  return entry.substr(0, entry.find(kStatementsMark));
}

// Numbers of the string table do not outlive the program, so a string's value is taken from its text.
void ExchangeWithVariable(DiagramTextRec& text) {
  VariableRec* variable = BoundVariable(text);
  if (!variable) return;
  if (variable->IsString) text.Value = FindOrAddName(text.Text);
  // For a typed input the direction depends on the variable: a string variable takes its value
  // from the item's text, while a number is formatted into the text. Outputs and drop-downs leave
  // the variable alone.
  if (text.Kind != TextItemKind::Input || text.DropDown) return;
  if (variable->IsString) {
    variable->Value = text.Value;
  } else {
    text.Text = FormatValue(variable->Format, variable->Value);
  }
}

}  // namespace

void WriteItem(ByteWriter& file, const StoredItem& item) { WriteRecord(file, item, 0); }

StoredItem ReadItem(ReadContext& context) {
  StoredItem item;
  TransferHead(context.File, item);
  const std::string_view field = ReadTextField(context.File, kMaxTextLength);
  // Before 4202 the field has no length byte, so the text starts at its first byte and ends at a
  // zero.
  item.Text = context.From(4202) ? TextOfField(field) : field.substr(0, field.find('\0'));
  if (context.Before(7020)) item.HideVar = 0;
  return item;
}

// Has to agree with the number of records WriteTextItem writes: a list of three entries makes 4.
int RecordCountOf(const DiagramTextRec& text) {
  return 1 + (text.DropDown ? static_cast<int>(text.DropDown->Entries.size()) : 0);
}

void WriteTextItem(ByteWriter& file, const DiagramTextRec& text) {
  StoredItem item{.Kind = static_cast<int>(text.Kind), .Shown = true};
  CopyTextFields(item, text);
  item.SavedBounds = {LowHalf(text.FillColor), HighHalf(text.FillColor), LowHalf(text.TextColor),
                      HighHalf(text.TextColor)};
  // The value would be a number of the string table, so a neutral one is written and reading finds
  // it again from the text.
  if (const VariableRec* variable = BoundVariable(text); variable && variable->IsString)
    item.Value = kUnknownString;
  if (!text.DropDown) return WriteItem(file, item);

  const DropDownRec& list = *text.DropDown;
  item.HasDropDown = true;
  item.DropCount = static_cast<int>(list.Entries.size());
  item.DropIndex = list.DropIndex;
  // Becomes 1 when the named file can be found, and 0 otherwise, in which case its name is not
  // stored.
  item.ListFile = !list.ListFile.empty() && FileExistsInSearchPath(list.ListFile);
  item.Text = item.ListFile ? list.ListFile : "1";
  WriteItem(file, item);
  // The entries are written even beside a list file, so the list survives when that file is gone
  // on reading.
  for (const std::string& entry : list.Entries) {
    WriteRecord(file, {.Bounds = {kEntryMark}, .SavedBounds = {kEntryMark}, .Hidden = true, .Text = entry},
                1);
  }
}

DiagramTextRec ReadTextItem(ReadContext& context, const StoredItem& item) {
  DiagramTextRec text{.Kind = static_cast<TextItemKind>(item.Kind)};
  CopyTextFields(text, item);
  // Follows the copying of fields, because it may clear the ColorVar that was just copied.
  ReadColors(text, item, context);
  text.Bounds.Right = text.Bounds.Bottom = kUnmeasuredDiagramText;
  // A vertical position variable is dropped when there is no horizontal one.
  if (text.LeftVar == 0) text.TopVar = 0;
  if (context.Before(7020)) text.Hidden = false;
  if (context.Before(6088) && text.Kind == TextItemKind::Static)
    text.Text = ReplaceAll(text.Text, "\\n", "\\");
  if (item.HasDropDown) {
    // This also moves the file past the entry records; without it the next item would be read from
    // the middle of the list.
    text.DropDown = ReadDropDown(context, item);
    text.Text = ChosenText(*text.DropDown);
  }
  // Comes last, since a string variable's value is looked up from the final text, including a
  // drop-down's chosen entry.
  ExchangeWithVariable(text);
  return text;
}

// To be run once, while the entries of old files are still numbers; a second run would take the
// real texts for numbers. Lists filled from a file are passed over.
void FillOldDropDowns(const std::vector<std::string>& lines) {
  for (DiagramTextRec& text : g_diagram.TextList) {
    if (!text.DropDown || !text.DropDown->ListFile.empty()) continue;
    for (std::string& entry : text.DropDown->Entries) {
      const int line = ParsePlainInteger(entry).value_or(0);
      // Lines count from 1, so the entry "3" takes lines[2]. An entry that is no number counts as
      // 0 and, like one past the end, gets the name of the unknown string.
      entry = line >= 1 && line <= std::ssize(lines) ? lines[line - 1] : NameByIndex(kUnknownString);
    }
    text.Text = ChosenText(*text.DropDown);
    // Repeated because the first exchange, in ReadTextItem, saw a line number instead of the text.
    ExchangeWithVariable(text);
  }
}

std::string JoinTexts(std::string_view first, std::string_view second) {
  return std::string(first).append(1, kTextSeparator).append(second);
}

// Splits at the first separator. A text without one goes entirely to the first part and leaves the
// second empty.
std::pair<std::string, std::string> SplitTexts(std::string_view joined) {
  const size_t split = joined.find(kTextSeparator);
  return {std::string(joined.substr(0, split)),
          std::string(split == joined.npos ? "" : joined.substr(split + 1))};
}

}  // namespace zor
