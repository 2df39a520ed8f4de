/*
 * Connects the macro words for tables to the code that copies, pastes, makes, reshapes, deletes
 * and saves them. Most handlers receive an Arguments reader, take its pieces in the order of the
 * line, and change or write a table only after Finish() has returned true. Table pointers from
 * Arguments are likewise not followed until then, except in CopyCommand, which tests for null
 * first. OpenLookup works on the raw rest of the line instead.
 */
#include "desktop/macros/table_words.h"

#include <fmt/format.h>

#include "desktop/macros/macro_arguments.h"
#include "desktop/tables/table_commands.h"
#include "desktop/tables/table_look.h"
#include "desktop/tables/table_window.h"
#include "desktop/toolkit/text.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/plot/table_columns.h"
#include "engine/tables/exchange.h"
#include "engine/tables/files/lookup_files.h"
#include "engine/tables/new_lookup.h"

namespace zor {
namespace {

// For the Integral table a name, where it has tabs, is that of a run.
TableRec* TakeAnyTable(Arguments& arguments, TableKind kind) {
  // Editable kinds are found by Arguments itself; for the others the table is whatever their
  // window currently shows, after choosing a tab if one is named.
  if (IsEditable(kind)) return arguments.Table(kind);
  const std::string_view tab = kind == TableKind::Integral && !arguments.AtEnd() ? arguments.Quoted() : "";
  TTableForm& window = *TTableForm::Of(kind);
  const QStringList tabs = window.TabCaptions();
  const auto index = static_cast<int>(tabs.indexOf(ToQString(tab)));
  if (index >= 0) window.SelectTab(index);
  // The current table is taken if the named tab was found, if no tab was named, or if the window
  // has no tabs, in which case the name is disregarded. A name that fits none of the existing tabs
  // is an error.
  if (CurrentTable(kind) && (index >= 0 || tab.empty() || tabs.empty())) return CurrentTable(kind);
  Fail(Msg::NotFound,
       tab.empty() ? std::string(TableKindName(kind)) : fmt::format("{} '{}'", TableKindName(kind), tab));
  return nullptr;
}

// Without a range the whole table is copied, from row 1 and column 1.
void CopyCommand(TableKind kind, Arguments arguments) {
  const TableRec* table = TakeAnyTable(arguments, kind);
  if (!table) return;
  CellRange range{1, 1, table->ColumnCount(), table->Rows};
  if (!arguments.AtEnd()) {
    // The reads must keep this order, row before column and first corner before second: R1 C2 R5
    // C3 gives top 1, left 2, bottom 5, right 3.
    range.Top = arguments.CountAfter('R');
    range.Left = arguments.CountAfter('C');
    range.Bottom = arguments.CountAfter('R');
    range.Right = arguments.CountAfter('C');
  }
  if (!arguments.Finish()) return;
  if (range.Within(*table, ShownRows(*table)).IsEmpty())
    return void(FailWithText("The cells to copy are not in the table."));
  CopyTtoClip(*table, table->TableName, range);
}

// Row 0 is the header.
void PasteCommand(TableKind kind, Arguments arguments) {
  TableRec* table = arguments.Table(kind);
  const int row = arguments.CountAfter('R');
  const int column = arguments.CountAfter('C');
  PasteMode mode = PasteMode::Data;
  // Only a Lookup table can be pasted into from its header. For a Parametric table row 0 keeps the
  // Data mode and is refused by the range check below.
  if (row == 0 && kind == TableKind::Lookup) {
    mode = arguments.TakeWord("Units") ? PasteMode::NamesUnitsAndData : PasteMode::NamesAndData;
  }
  if (!arguments.Finish()) return;
  // The lowest row depends on the mode: 1 for data alone, 0 when names come along. The table is
  // used only now, after Finish().
  if (!table->HasColumn(column) || row < (mode == PasteMode::Data ? 1 : 0) || row > table->SumRow()) {
    return void(FailWithText("The cell to paste into is not in the table."));
  }
  // Tested before SelectTable, so an empty clipboard does not switch tables.
  if (TheHost().ClipboardText().value_or("").empty())
    return void(FailWithText("The clipboard holds no text."));
  SelectTable(kind, TableNumberOf(*table));
  Paste(*table, row, column, mode);
}

void NewLookupCommand(Arguments arguments) {
  const std::string_view name = arguments.QuotedOrItem();
  const int rows = arguments.TakeKey("Rows") ? arguments.Count() : 0;
  const int columns = arguments.TakeKey("Cols") ? arguments.Count() : 0;
  // A missing Rows or Cols counts as 0 and is refused like any other number below 1.
  if (rows < 1 || columns < 1) arguments.Refuse();
  // The order matters: the size is checked before the table is made, and the window is shown only
  // if making it worked.
  if (arguments.Finish() && CheckTableSize(rows, columns) && NewLookupTable(name, rows, columns))
    ShowNewLookupTable();
}

// Splits the line at the format switch: "data.txt /FORMAT=f.fmt" opens data.txt with f.fmt.
// Without the switch, format is npos, so substr(0, format) takes the whole line as the file name.
void OpenLookupCommand(std::string_view argument) {
  constexpr std::string_view kFormatSwitch = " /FORMAT=";
  const size_t format = FindNoCase(argument, kFormatSwitch);
  const std::string format_file =
      format == argument.npos ? "" : TextFromPath(MacroPath(argument.substr(format + kFormatSwitch.size())));
  if (OpenLookupTable(TextFromPath(MacroPath(argument.substr(0, format))), format_file)) ShowNewLookupTable();
}

void InsertRowsCommand(Arguments arguments) {
  TableRec* table = arguments.Table(TableKind::Lookup);
  // The line gives the position first and the count second, while InsertTableRows takes them the
  // other way round.
  const int after = arguments.Count();
  const int count = arguments.Count();
  if (!arguments.Finish()) return;
  DisposeUndo(TableKind::Lookup);
  InsertTableRows(*table, count, after);
}

void InsertColumnCommand(Arguments arguments) {
  TableRec* table = arguments.Table(TableKind::Lookup);
  const int after = arguments.Count();
  const std::string_view name = arguments.QuotedOrItem();
  const std::string_view format = arguments.QuotedOrItem();
  if (!arguments.Finish()) return;
  DisposeUndo(TableKind::Lookup);
  // Has to be declared before the insertion and stay alive across it; it is not used by name
  // again.
  const CurvesFollowColumns follow(*table);
  InsertLookupColumns(*table, after, 1, name, format);
}

void DeleteLookupCommand(Arguments arguments) {
  const TableRec* table = arguments.Table(TableKind::Lookup);
  if (arguments.Finish()) DeleteSingleTable(table->Kind, TableNumberOf(*table));
}

void SaveLookupCommand(Arguments arguments) {
  const TableRec* table = arguments.Table(TableKind::Lookup);
  const Path file = WithDefaultExtension(MacroPath(arguments.QuotedOrItem()), ".LKT");
  if (arguments.Finish()) SaveLookupTable(file, *table, {.LookupTextFormat = true, .HeaderInfo = true});
}

void SaveTableCommand(Arguments arguments) {
  const std::string_view name = arguments.QuotedOrItem();
  const Path file = MacroPath(arguments.QuotedOrItem());
  const bool append = arguments.TakeWord("/A");
  if (!arguments.Finish()) return;
  // For each kind, a name such as "Lookup" is first compared with the kind's own name, "Lookup
  // Table", and then means its current table. Otherwise it is looked up among that kind's tables.
  // The first match is saved, and the error is reached only when no kind has one.
  for (const TableKind kind : kTableKinds) {
    const bool by_kind = EqualsNoCase(std::string(name) + " Table", TableKindName(kind));
    if (const TableRec* table = by_kind ? CurrentTable(kind) : FindTable(kind, name))
      return void(SaveTable(*table, file, append));
  }
  Fail(Msg::NotFound, fmt::format("Table '{}'", name));
}

void AddWord(const std::string& words, const std::function<void(Arguments)>& run) {
  // Captures by copy, because words and run are references that may be gone when the macro runs.
  // Each run gets a fresh Arguments.
  AddMacroWord({words, [=](std::string_view text) { run(Arguments(words, text)); }});
}

}  // namespace

void AddTableWords() {
  for (const TableKind kind : kTableKinds) {
    // The macro word has no spaces in the kind's name: "Lookup Table" gives "Copy LookupTable".
    AddWord("Copy " + RemoveAll(TableKindName(kind), ' '), std::bind_front(CopyCommand, kind));
  }
  AddWord("Paste Parametric", std::bind_front(PasteCommand, TableKind::Parametric));
  AddWord("Paste Lookup", std::bind_front(PasteCommand, TableKind::Lookup));
  AddWord("NewLookup", NewLookupCommand);
  AddWord("InsertLookupRows", InsertRowsCommand);
  AddWord("InsertLookupColumn", InsertColumnCommand);
  AddWord("DeleteLookup", DeleteLookupCommand);
  AddWord("SaveLookup", SaveLookupCommand);
  AddWord("SaveTable", SaveTableCommand);
  AddMacroWord({"OpenLookup", OpenLookupCommand, MacroArgument::RestOfLine});
  AddMacroWord({"Open Lookup File", OpenLookupCommand, MacroArgument::RestOfLine});
}

}  // namespace zor
