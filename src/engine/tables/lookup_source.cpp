#include "engine/tables/lookup_source.h"

#include "engine/core/errors.h"
#include "engine/equations/string_reference.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"

namespace zor {

int FindLookupSource(std::string_view name) {
  if (const TableRec* table = FindTable(TableKind::Lookup, name)) return -TableNumberOf(*table);
  if (EqualsNoCase(name, "PARAMETRIC")) return kParametricTableCode;
  const StringReference reference = ResolveStringReference(name);
  if (const TableRec* table = FindTable(TableKind::Lookup, reference.Text)) return -TableNumberOf(*table);
  Fail(Msg::LookupTableOrFileNotFound, reference.Text);
  return 0;
}

const TableRec* TableOfCode(int table_code) {
  if (table_code == kParametricTableCode) return CurrentTable(TableKind::Parametric);
  return TablesOf(TableKind::Lookup).Tables.Find(-table_code);
}

int FindTableColumn(std::string_view name, int table_code) {
  const TableRec* table = TableOfCode(table_code);
  return table ? FindColumn(*table, name) : 0;
}

}  // namespace zor
