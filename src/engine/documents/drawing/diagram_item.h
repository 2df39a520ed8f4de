#pragma once

#include "engine/diagram/diagram.h"
#include "engine/documents/file_context.h"

// Text items, buttons, hot areas and window settings are all stored as the same record: a head of 75 bytes
// and a text. Its fields are named for what a text item keeps in them; the others borrow them.

namespace zor {

struct StoredItem {
  int Kind = 0;
  int VarNo = 0;
  int DropIndex = 0;
  bool HasDropDown = false;
  Real Value = 0;
  SmallRectRec Bounds;
  SmallRectRec SavedBounds;  // of a text item, the halves of its two colours
  int LeftVar = 0;
  int TopVar = 0;
  int ColorVar = 0;
  int FontSize = 0;
  int FontIndex = 0;
  int FontStyle = 0;
  int FormatEntries = 0;
  bool Opaque = false;
  bool Framed = false;
  bool Shown = false;
  bool ShowUnits = false;
  bool ShowName = false;
  TextOrientation Orientation = TextOrientation::Horizontal;
  int NameWidth = 0;
  int UnitsWidth = 0;
  int Angle = 0;
  int WindowNo = 0;
  int Mark = 0;
  int DropCount = 0;
  bool Hidden = false;
  bool Selected = false;
  int ListFile = 0;
  int HideVar = 0;
  std::string Text;

  // Hot areas and audio-visual buttons keep their position variables in the font fields.
  std::array<int, 4> PositionVar() const { return {ColorVar, FontSize, FontIndex, FontStyle}; }
  void SetPositionVar(const std::array<int, 4>& numbers) {
    ColorVar = numbers[0];
    FontSize = numbers[1];
    FontIndex = numbers[2];
    FontStyle = numbers[3];
  }
};

inline constexpr size_t kLeastItemSize = 76;

void WriteItem(ByteWriter& file, const StoredItem& item);
StoredItem ReadItem(ReadContext& context);

// A text item is followed by one record for each entry of its drop-down list.
int RecordCountOf(const DiagramTextRec& text);
void WriteTextItem(ByteWriter& file, const DiagramTextRec& text);
DiagramTextRec ReadTextItem(ReadContext& context, const StoredItem& item);

// Before this version a drop-down list holds the numbers of its entries' lines in the string table section.
inline constexpr FormatVersion kStoredEntriesVersion = 4815;
void FillOldDropDowns(const std::vector<std::string>& lines);

StoredItem StoredFormOf(const PlotButtonRec& button);
bool IsButtonKind(int kind);
// Empty for the record of a button that its version kept without showing it.
std::optional<PlotButtonRec> ButtonFrom(const StoredItem& item, FormatVersion version);
inline constexpr int kCalculateButtonKind = 3;

// Two texts in one record.
std::string JoinTexts(std::string_view first, std::string_view second);
std::pair<std::string, std::string> SplitTexts(std::string_view joined);

}  // namespace zor
