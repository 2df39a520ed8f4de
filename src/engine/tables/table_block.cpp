/*
 * Writes one table as a block of bytes and rebuilds it from such a block. WriteTableBlock puts
 * down a signed column count, the rows, the numbers that belong to the table's kind, and then the
 * columns; ReadTableBlock takes them in the same order. Nothing in the block names its parts, so
 * the two sides must change together. The signs carry flags: a negative column count announces
 * string texts, a negative row count announces row info. Damage is noted with Reject, and
 * ReadTableBlock gives up the table if the file is not Ok at the end.
 */
#include "engine/tables/table_block.h"

#include <algorithm>
#include <cmath>

#include "engine/core/notify.h"
#include "engine/core/stored_settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

constexpr size_t kMarkerCapacity = 15;
constexpr size_t kHeaderCapacity = 30;
// A text of 27 characters still leaves room among the 30 for the line feed, the width byte and the
// colour byte.
constexpr size_t kLongestHeaderWithWidth = 27;
constexpr size_t kMaxTextLength = 255;
constexpr size_t kRowInfoSize = 4;
constexpr size_t kCellSize = kExtendedSize + 1;

// Up to this count the negated count stays clear of the mark as well: the lowest count written
// directly is -32759, and the mark is -32765.
constexpr int kMaxShortRowCount = 32759;
constexpr int kLongRowCountMark = -32765;
constexpr int kColorCount = kTableColors.size();

constexpr int kUsualWidth = 90;

int StorableWidth(int width) {
  constexpr int kNarrowest = 20;
  constexpr int kWidest = 250;
  // Both limits fit in one byte. A width of 0 is out of range and is stored as 90, which
  // WidthFromStored turns back into 0.
  return width >= kNarrowest && width <= kWidest ? width : kUsualWidth;
}

// The usual width is also what a column gets whose width the window chose, and the window chooses no less.
int WidthFromStored(int stored) {
  if (IsCtrlDown()) return kUsualWidth;
  return stored == kUsualWidth ? 0 : StorableWidth(stored);
}

const VariableRec* VariableOf(const TableRec& table, const TableColumnRec& column) {
  const bool bound = table.Kind == TableKind::Parametric || table.Kind == TableKind::Integral;
  return bound ? MainModule().Variables.Find(column.VariableIndex) : nullptr;
}

NumberFormatRec StoredFormat(const TableRec& table, const TableColumnRec& column) {
  // An Integral column can have a variable too, but it keeps its own format.
  const VariableRec* variable = table.Kind == TableKind::Parametric ? VariableOf(table, column) : nullptr;
  NumberFormatRec format = variable ? variable->Format : column.Format;
  if (variable ? variable->IsString : column.IsString) {
    format.Style = NumberStyle::String;
  } else if (variable && format.Style == NumberStyle::String) {
    // A variable that holds numbers must not be stored with the string style, since ReadColumn
    // derives IsString from the style.
    format.Style = NumberStyle::Auto;
  }
  return format;
}

bool HoldsStrings(const TableRec& table, const TableColumnRec& column) {
  return StoredFormat(table, column).Style == NumberStyle::String;
}

// The width and the colour ride behind the text, as far as there is room.
std::string StoredHeader(const TableRec& table, const TableColumnRec& column, BlockForm form) {
  // TakeHeader takes the first line feed for the mark of the width, so none may remain in the
  // text.
  std::string header = RemoveAll(column.Header, '\n');
  const VariableRec* variable = VariableOf(table, column);
  if (form == BlockForm::PlainFile && variable && !variable->Units.empty()) {
    header = std::string(ColumnHeaderName(column)) + "\r[" + variable->Units + ']';
  }
  if (header.size() <= kLongestHeaderWithWidth) {
    header += '\n';
    header += static_cast<char>(StorableWidth(column.Width));
  }
  if (column.ColumnColor != 0) header += static_cast<char>(column.ColumnColor);
  return header;
}

void TakeHeader(std::string header, TableColumnRec& column) {
  if (const size_t feed = header.find('\n'); feed != header.npos) {
    // A char can be negative for widths above 127, hence the cast. The width is cut out before the
    // colour is looked for, so that the colour byte comes last.
    column.Width = WidthFromStored(static_cast<unsigned char>(header[feed + 1]));
    header.erase(feed, 2);
  }
  header.erase(header.find_last_not_of('\0') + 1);
  if (!header.empty() && header.back() > 0 && header.back() < kColorCount) {
    column.ColumnColor = static_cast<unsigned char>(header.back());
    header.pop_back();
  }
  column.Header = std::move(header);
}

void WriteRows(ByteWriter& file, const TableRec& table) {
  const bool has_info = std::any_of(table.RowInfo.begin(), table.RowInfo.end(),
                                    [](const RowInfoRec& info) { return info != RowInfoRec(); });
  // With row info, 100 rows are written as -100, and 40000 rows as the mark -32765 followed by
  // -40000.
  const int count = has_info ? -table.Rows : table.Rows;
  if (table.Rows > kMaxShortRowCount) {
    file.Int16(kLongRowCountMark);
    file.Int32(count);
  } else {
    file.Int16(count);
  }
  if (!has_info) return;
  for (const RowInfoRec& info : table.RowInfo) {
    file.Byte(info.Border);
    file.Byte(info.Reserved);
    file.Int16(info.RowColor);
  }
}

RowInfoRec ReadRowInfo(ByteReader& file, bool discard) {
  const int border = file.ReadByte();
  const uint8_t reserved = file.ReadByte();
  const int color = file.ReadInt16();
  // All four bytes have been read by now, so dropping the info still leaves the reader at the
  // start of the next row.
  if (discard || border > 1 || color >= kColorCount) return {.RowColor = 0};
  return {.Border = border == 1, .Reserved = reserved, .RowColor = std::max(color, kNoRowColor)};
}

// Gives the table its rows, once the file is known to be long enough for them in every column.
bool ReadRows(ByteReader& file, TableRec& table, int columns) {
  // In 64 bits even the lowest 32-bit count has a positive absolute value, and the size computed
  // from it below does not overflow.
  int64_t count = file.ReadInt16();
  if (count == kLongRowCountMark) count = file.ReadInt32();
  const int64_t rows = std::abs(count);
  if (rows == 0) {
    PlaySignal(Signal::UnexpectedSound);
    file.Reject();
  }
  // This is a lower bound: the header with its length byte, and the cells, without formats or
  // texts. It comes before SetRowCount so that a damaged count is not used to size the table.
  if (!file.CanHold(columns, kHeaderCapacity + 1 + rows * kCellSize)) return false;

  SetRowCount(table, static_cast<int>(rows));
  table.LastRun = table.Rows;
  if (count > 0) return true;
  const bool discard =
      IsCtrlDown() && (table.Kind == TableKind::Parametric || table.Kind == TableKind::Lookup);
  if (!file.CanHold(rows, kRowInfoSize)) return false;
  for (RowInfoRec& info : table.RowInfo) info = ReadRowInfo(file, discard);
  return true;
}

void WriteColumn(ByteWriter& file, const TableRec& table, const TableColumnRec& column, BlockForm form) {
  const bool strings = HoldsStrings(table, column);
  file.ShortString(StoredHeader(table, column, form), kHeaderCapacity);
  for (int row = 1; row <= table.Rows; ++row) {
    // The numbers of the string table mean nothing to another run of the program.
    const Real value = column.Cell(row).Value;
    file.Extended(strings && !IsBlank(value) ? kUnknownString : value);
  }
  for (int row = 1; row <= table.Rows; ++row) file.Byte(column.Cell(row).Entered);
  // A Parametric column in a document goes without its format, because BindToVariable copies the
  // variable's on reading.
  if (table.Kind != TableKind::Parametric || form == BlockForm::PlainFile) {
    Transfer(file, StoredFormat(table, column));
  }
  for (int row = 1; strings && row <= table.Rows; ++row) {
    const Real value = column.Cell(row).Value;
    // A value outside the string table still gets an empty text: the reader expects one text for
    // each row of a string column.
    WriteSizedText(file, value >= 0 && value <= StringTableSize() ? NameByValue(value) : std::string_view());
  }
}

bool BindToVariable(TableColumnRec& column, bool by_name) {
  ModuleRec& main = MainModule();
  if (by_name) {
    const std::string_view name = Trim(ColumnHeaderName(column));
    // The name overrides the variable number read from the block. FindVariable gives 0 for an
    // unknown name, and a variable is then made unless the name is empty.
    column.VariableIndex = FindVariable(main, name);
    if (column.VariableIndex == 0 && !name.empty()) column.VariableIndex = NewVariable(main, name);
  }
  const VariableRec* variable = main.Variables.Find(column.VariableIndex);
  if (!variable) return false;
  column.Header = variable->Name;
  column.Format = variable->Format;
  column.IsString = variable->IsString;
  return true;
}

void ReadColumn(ByteReader& file, const BlockReading& reading, int rows, bool has_texts,
                TableColumnRec& column) {
  TakeHeader(file.ReadShortString(kHeaderCapacity), column);
  for (int row = 1; row <= rows; ++row) {
    const Real value = file.ReadExtended();
    const bool blank = !std::isfinite(value) || (reading.OldBlankMarker && value == kOldBlankCell);
    column.Cell(row).Value = blank ? kBlankCell : value;
  }
  for (int row = 1; row <= rows; ++row) file.Byte(column.Cell(row).Entered);

  if (reading.Kind != TableKind::Parametric) {
    Transfer(file, column.Format);
    column.IsString = column.Format.Style == NumberStyle::String;
  } else if (!BindToVariable(column, reading.BindByName)) {
    file.Reject();
  }
  for (int row = 1; has_texts && column.IsString && row <= rows && file.Ok(); ++row) {
    const std::string text = ReadSizedText(file);
    Real& value = column.Cell(row).Value;
    // An empty text leaves a blank cell blank, but in a cell that was stored as kUnknownString it
    // stands for the empty string.
    if (!text.empty() || !IsBlank(value)) value = FindOrAddName(text);
  }
}

}  // namespace

void WriteTableBlock(ByteWriter& file, const TableRec* table, BlockForm form) {
  if (!table || !IsStorable(*table)) return file.Int16(0);

  const bool has_texts =
      std::any_of(table->Columns.begin(), table->Columns.end(),
                  [&](const TableColumnRec& column) { return HoldsStrings(*table, column); });
  file.Int16(has_texts ? -table->ColumnCount() : table->ColumnCount());
  if (has_texts) file.ShortString("T" + std::string(kVersionText), kMarkerCapacity);
  WriteRows(file, *table);

  if (form == BlockForm::Document && table->Kind == TableKind::Parametric) {
    for (const TableColumnRec& column : table->Columns) file.Int16(column.VariableIndex);
  }
  if (form == BlockForm::Document && table->Kind == TableKind::Arrays) file.Int16(g_tables.ArraysFirstIndex);
  for (const TableColumnRec& column : table->Columns) WriteColumn(file, *table, column, form);
}

std::optional<TableRec> ReadTableBlock(ByteReader& file, const BlockReading& reading) {
  const int count = file.ReadInt16();
  if (count == 0) return {};
  const bool has_texts = count < 0;
  // The marker's 15 characters and length byte are passed over; the sign of the count has already
  // told that texts follow.
  if (has_texts) file.Reserved(kMarkerCapacity + 1);

  TableRec table{.Kind = reading.Kind};
  if (!ReadRows(file, table, std::abs(count))) return {};
  for (int number = 1; number <= std::abs(count); ++number) {
    TableColumnRec& column = table.Columns.emplace_back(NewTableColumn(table));
    // The variable numbers of all columns come before the contents of the first, so the columns
    // are made here and filled in a second loop.
    if (table.Kind == TableKind::Parametric) file.Int16(column.VariableIndex);
    if (table.Kind == TableKind::Lookup) column.VariableIndex = number;
  }
  if (table.Kind == TableKind::Arrays) file.Int16(g_tables.ArraysFirstIndex);

  for (int number = 1; number <= table.ColumnCount() && file.Ok(); ++number) {
    ReadColumn(file, reading, table.Rows, has_texts, table.Column(number));
    FillSumAvg(table, number);
  }
  if (!file.Ok()) return {};
  return table;
}

void WriteSizedText(ByteWriter& file, std::string_view text) {
  const size_t length = std::min(text.size(), kMaxTextLength);
  // The size includes the length byte: "abc" gives 4, then 3 and the three characters. Longer
  // texts are cut to 255, the most that a length byte can tell.
  file.Int32(length + 1);
  file.ShortString(text, length);
}

std::string ReadSizedText(ByteReader& file) {
  const int64_t size = file.ReadInt32();
  if (size < 0 || size > static_cast<int64_t>(kMaxTextLength) + 1) file.Reject();
  return size > 0 && file.Ok() ? file.ReadShortString(size - 1) : std::string();
}

}  // namespace zor
