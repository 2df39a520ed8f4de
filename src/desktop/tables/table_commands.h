#pragma once

// The commands of the Tables menu that make, reshape, delete and save tables.

#include "engine/tables/table.h"

namespace zor {

void NewLookupTable1Click();
void OpenLookupTable1Click();
void InsertDeleteRows(TableKind kind);
void InsertDeleteLookupCols1Click();
void DeleteTables(TableKind kind);
void SaveTableClick();

// After a Lookup table was made or loaded: equations may be waiting for it.
void ShowNewLookupTable();

}  // namespace zor
