#pragma once

// The stored form of one table's contents, shared by documents, binary lookup files and Parametric table
// files. docs/file-format.md has the layout.

#include <optional>

#include "engine/platform/bytes.h"
#include "engine/tables/table.h"

namespace zor {

enum class BlockForm {
  Document,   // Parametric columns are given by their variables' numbers
  PlainFile,  // every column carries its units and its format: any table then reads back as a Lookup table
};

// A block cannot describe a table without cells.
inline bool IsStorable(const TableRec& table) { return table.Rows > 0 && table.ColumnCount() > 0; }

// A null table, or one that is not storable, becomes the block that says "no table".
void WriteTableBlock(ByteWriter& file, const TableRec* table, BlockForm form = BlockForm::Document);

// Files of versions before 4.72 (in thousandths, as documents count them) marked a blank cell with 9.99E98.
inline constexpr int kWideBlankVersion = 4720;

struct BlockReading {
  TableKind Kind = TableKind::Lookup;
  bool BindByName = false;      // Parametric: the headers name the variables, which are made where missing
  bool OldBlankMarker = false;  // 9.99E98 is a blank too, as in lookup files and documents before 4.72
};

// The table, unnamed and in no list. Nothing for the block that says "no table"; nothing, with `file` no
// longer Ok, for a damaged one. Reading an Arrays table sets ArraysFirstIndex.
std::optional<TableRec> ReadTableBlock(ByteReader& file, const BlockReading& reading);

// A text as string cells hold it: a 32-bit size, then a short string of that size.
void WriteSizedText(ByteWriter& file, std::string_view text);
std::string ReadSizedText(ByteReader& file);

}  // namespace zor
