#pragma once

#include <optional>

#include "desktop/toolkit/line_printer.h"
#include "engine/tables/edits.h"

namespace zor {

// Prints the table, or only that part of it. A table that is wider than the page is printed in blocks of
// columns, each with all the rows; every page has the headers.
void PrintTable(LinePrinter& printer, const TableRec& table, std::optional<CellRange> part = {});

}  // namespace zor
