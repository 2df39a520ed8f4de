/*
 * Gives the string cells and drop-down lists of old documents their texts, which the file keeps as
 * numbered lines. The tables must have been read before, as their cells are changed in place.
 */
#include <cmath>
#include <unordered_set>

#include "engine/core/string_table.h"
#include "engine/documents/drawing/diagram_item.h"
#include "engine/documents/sections/sections.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr size_t kMaxLineLength = 255;

void RemapTableStrings(TableRec* table, const std::vector<std::string>& lines) {
  if (!table) return;
  for (TableColumnRec& column : table->Columns) {
    for (int row = 1; column.IsString && row <= table->Rows; ++row) {
      Real& value = column.Cell(row).Value;
      // Cells hold line numbers counted from 1, so 3 takes lines[2]. Rounding absorbs small errors
      // in the stored real, and a number without a line stays as it is.
      const Real line = std::nearbyint(value);
      if (line >= 1 && line <= std::ssize(lines)) value = FindOrAddName(lines[static_cast<size_t>(line) - 1]);
    }
  }
}

// Old drop-down lists count the lines as the string table of their time did, which ignored case.
std::vector<std::string> DistinctLines(std::vector<std::string> lines) {
  std::unordered_set<std::string> seen;
  std::erase_if(lines, [&](const std::string& line) { return !seen.insert(ToUpper(line)).second; });
  return lines;
}

}  // namespace

void WriteStringTableSection(WriteContext& context) { context.File.LongString(std::string(1, '\0')); }

void ReadStringTableSection(ReadContext& context) {
  const std::string_view text = context.File.ReadRaw(std::max(context.File.ReadInt32(), 0));
  std::vector<std::string> lines = SplitLines(text.substr(0, text.find('\0')));
  for (std::string& line : lines) line.resize(std::min(line.size(), kMaxLineLength));

  RemapTableStrings(CurrentTable(TableKind::Parametric), lines);
  RemapTableStrings(CurrentTable(TableKind::Lookup), lines);
  // Comes last, as the cells need the full list that is given away here.
  if (context.Before(kStoredEntriesVersion)) FillOldDropDowns(DistinctLines(std::move(lines)));
}

}  // namespace zor
