/*
 * Reads and writes a table as one run of bytes, in a fixed order: version marker, table block,
 * four window edges, description. The version read first decides whether a description is looked
 * for, so reader and writer must keep to the same order.
 */
#include "engine/tables/files/binary_lookup.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/settings.h"
#include "engine/tables/table_block.h"

namespace zor {
namespace {

constexpr size_t kVersionCapacity = 15;
constexpr size_t kDescriptionCapacity = 255;
constexpr Real kLastVersionWithoutDescription = 4.717L;

// The file holds left, top, right and bottom, and just the size is kept: 10, 20, 410, 320 gives
// 400 by 300. Edges in reverse order give 0.
void ReadWindowSize(ByteReader& file, TableView& view) {
  const int left = file.ReadInt16();
  const int top = file.ReadInt16();
  view.WindowWidth = std::max(file.ReadInt16() - left, 0);
  view.WindowHeight = std::max(file.ReadInt16() - top, 0);
}

void ReadDescription(ByteReader& file, TableRec& table) {
  if (file.AtEnd() || file.ReadInt32() <= 0) return;
  file.Reserved(1);
  file.Byte(table.PrintDescription);
  file.ShortString(table.Description, kDescriptionCapacity);
}

}  // namespace

std::optional<TableRec> ReadBinaryLookup(std::string_view bytes) {
  ByteReader file(bytes);
  const std::string marker = file.ReadShortString(kVersionCapacity);
  // Drops the letter before the number. An empty marker has no letter to drop, and it or an
  // unreadable number counts as version 0, without a description.
  const Real version = marker.empty() ? 0 : ParsePlainNumber(marker.substr(1)).value_or(0);
  std::optional<TableRec> table = ReadTableBlock(file, {.OldBlankMarker = true});
  // A file may end right after the table block; the window size then stays as it was.
  if (table && !file.AtEnd()) {
    ReadWindowSize(file, table->View);
    if (version > kLastVersionWithoutDescription) ReadDescription(file, *table);
  }
  if (!table || !file.Ok()) Fail(Msg::LookupReadError);
  if (Failed()) return {};
  return table;
}

std::string BinaryLookupImage(const TableRec& table) {
  ByteWriter file;
  file.ShortString("W" + std::string(kVersionText), kVersionCapacity);
  WriteTableBlock(file, &table, BlockForm::PlainFile);
  // With left and top at 0, the reader's subtraction gives back the same width and height.
  for (const int edge : {0, 0, table.View.WindowWidth, table.View.WindowHeight}) file.Int16(edge);

  const bool described = table.Kind == TableKind::Lookup;
  file.Int32(described ? std::min(table.Description.size(), kDescriptionCapacity) : 0);
  if (described) {
    file.Reserved(1, /*fill=*/1);
    file.Byte(table.PrintDescription);
    file.ShortString(table.Description, kDescriptionCapacity);
  }
  return file.TakeBytes();
}

}  // namespace zor
