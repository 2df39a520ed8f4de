/*
 * Lays out the Arrays Table from the main program's array elements and copies their values into
 * it. GatherElements sorts the elements into columns and notes each one's subscript in ArrayRow;
 * MakeBlankTable sets ArrayColumn and ArraysFirstIndex and puts the table in place.
 * UpdateArraysTableValues finds its cells through these three alone, so the layout has to be made
 * before values are filled in.
 */
#include "engine/tables/arrays_table.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

constexpr int kUsualWidth = 90;
constexpr int kNarrowestWidth = 20;
constexpr int kWidestWidth = 240;
// Greater than the position of any old column, so new columns sort behind the old ones, and among
// themselves by name.
constexpr int kNewColumn = std::numeric_limits<int>::max();

// Where the first subscript of an element's name stands, and its value.
struct ElementPlace {
  size_t Open = 0;  // of the "["
  size_t Length = 0;
  int Subscript = 0;
};

// Gives no place to a variable without a bracket, one whose name starts with '@', one hidden from
// the solution, or one whose first subscript is not a plain integer. Such variables get no cell in
// the table.
std::optional<ElementPlace> PlaceOf(const VariableRec& variable) {
  const std::string& name = variable.Name;
  const size_t open = name.find('[');
  if (open == name.npos || name.starts_with('@') || variable.ShowInSolution <= kDisplayHidden) return {};
  // One look at each character: find_first_of would search the set of ends for every one.
  size_t end = open + 1;
  while (end < name.size() && name[end] != ']' && name[end] != g_separators.ListSeparator) ++end;
  const size_t length = (end < name.size() ? end : name.npos) - open - 1;
  const std::optional<int> subscript = ParsePlainInteger(std::string_view(name).substr(open + 1, length));
  if (!subscript) return {};
  return ElementPlace{open, length, *subscript};
}

// The column of an element: its name with "i" for the first subscript. Written into `column`, whose room
// a walk over thousands of elements keeps.
void WriteColumnName(std::string& column, std::string_view name, const ElementPlace& place, char index) {
  // For A[2,3], Open is 1 and Length 1: the head A[ and the tail ,3] give A[i,3]. Only the first
  // subscript is replaced, so each second subscript has a column of its own.
  const std::string_view head = name.substr(0, place.Open + 1);
  const std::string_view tail = name.substr(place.Open + 1 + place.Length);
  column.resize(head.size() + 1 + tail.size());
  const auto after_head = std::copy(head.begin(), head.end(), column.begin());
  *after_head = index;
  std::copy(tail.begin(), tail.end(), after_head + 1);
}

struct ArrayColumnEntry {
  std::string Name;
  std::vector<int> Elements;
  int OldPosition = kNewColumn;
};

// First and Last start at the opposite extremes, so that the first element sets both. Rows() is
// reckoned in 64 bits because subscripts far apart would overflow an int; without elements it is
// negative, and so equals no table's row count.
struct ArraysLayout {
  std::vector<ArrayColumnEntry> Columns;
  int First = std::numeric_limits<int>::max();
  int Last = std::numeric_limits<int>::min();

  int64_t Rows() const { return int64_t{Last} - First + 1; }
};

// Also notes each element's subscript in its variable.
ArraysLayout GatherElements(ModuleRec& main) {
  ArraysLayout layout;
  std::unordered_map<std::string, size_t> entry_of;  // by the column's name in upper case
  std::string key;
  std::string last_key;  // the display order keeps an array's elements together
  size_t last_entry = 0;
  for (const int number : main.DisplayOrder) {
    VariableRec& variable = main.Variables[number];
    const std::optional<ElementPlace> place = PlaceOf(variable);
    if (!place) continue;
    variable.ArrayRow = place->Subscript;
    layout.First = std::min(layout.First, place->Subscript);
    layout.Last = std::max(layout.Last, place->Subscript);
    // The key comes from the upper-case name, so that elements spelled in different case share a
    // column. The name shown keeps the spelling of the first element met.
    WriteColumnName(key, variable.UpperName, *place, 'I');
    // The map is asked only when the column changes from one element to the next; a run of
    // elements of one column reuses last_entry.
    if (layout.Columns.empty() || key != last_key) {
      const auto [entry, is_new] = entry_of.try_emplace(key, layout.Columns.size());
      if (is_new) {
        layout.Columns.emplace_back();
        WriteColumnName(layout.Columns.back().Name, variable.Name, *place, 'i');
      }
      last_entry = entry->second;
      // Swapping instead of copying keeps the room of both strings; `key` is overwritten for the
      // next element anyway.
      std::swap(key, last_key);
    }
    layout.Columns[last_entry].Elements.push_back(number);
  }
  return layout;
}

// New arrays follow the old ones, by name.
void KeepColumnOrder(std::vector<ArrayColumnEntry>& columns, const TableRec& old_table) {
  std::unordered_map<std::string, int> positions;
  for (int position = 1; position <= old_table.ColumnCount(); ++position) {
    // Should two old columns have the same name, emplace keeps the position of the first.
    positions.emplace(ToUpper(ColumnHeaderName(old_table.Column(position))), position);
  }
  for (ArrayColumnEntry& column : columns) {
    if (const auto old = positions.find(ToUpper(column.Name)); old != positions.end())
      column.OldPosition = old->second;
  }
  std::sort(columns.begin(), columns.end(), [](const ArrayColumnEntry& a, const ArrayColumnEntry& b) {
    return std::tie(a.OldPosition, a.Name) < std::tie(b.OldPosition, b.Name);
  });
}

void DescribeColumn(TableColumnRec& column, const ArrayColumnEntry& entry, const TableRec* old_table) {
  // The first element in display order decides the units, the type and the format for the whole
  // column.
  const VariableRec& element = MainModule().Variables[entry.Elements.front()];
  column.Header = element.Units.empty() ? entry.Name : entry.Name + "\r[" + element.Units + ']';
  column.ArrayVariable = entry.Elements.front();
  column.IsString = element.IsString;
  column.Format = element.Format;
  column.Width = kUsualWidth;
  if (old_table && old_table->HasColumn(entry.OldPosition)) {
    const TableColumnRec& old = old_table->Column(entry.OldPosition);
    column.Format = old.Format;
    column.ColumnColor = old.ColumnColor;
    // An old width outside 20 to 240 is dropped for the usual 90, while the old format and color
    // are kept whatever they are.
    if (old.Width >= kNarrowestWidth && old.Width <= kWidestWidth) column.Width = old.Width;
  }
  // Comes last, since the format taken from an old column may be a numeric one although the
  // elements are strings now.
  if (column.IsString) column.Format.Style = NumberStyle::String;
}

void MakeBlankTable(ArraysLayout layout) {
  ModuleRec& main = MainModule();
  // Clears the columns of an earlier layout, also where the table is then disposed of, so that no
  // variable points to a column that it no longer has.
  for (VariableRec& variable : main.Variables) variable.ArrayColumn = 0;
  const int columns = static_cast<int>(layout.Columns.size());
  // The rows span all subscripts between the smallest and the largest: A[1] and A[5000] alone make
  // 5000 rows. The product is in 64 bits, as Rows() is.
  const bool too_large = columns > 0 && layout.Rows() * columns > kMaxTableCells;
  if (too_large) AddClosingWarning("Arrays Table: " + MessageText(Msg::NotEnoughMemory));
  if (columns == 0 || too_large) return DisposeTables(TableKind::Arrays);

  TableRec* old_table = CurrentTable(TableKind::Arrays);
  if (old_table) KeepColumnOrder(layout.Columns, *old_table);
  TableRec table = MakeTable(TableKind::Arrays, std::string(TableKindName(TableKind::Arrays)),
                             static_cast<int>(layout.Rows()), columns);
  for (int position = 1; position <= columns; ++position) {
    const ArrayColumnEntry& entry = layout.Columns[position - 1];
    // Reads the old column's look through old_table, so the old table may be overwritten only
    // after this loop.
    DescribeColumn(table.Column(position), entry, old_table);
    table.Column(position).VariableIndex = position;
    for (const int number : entry.Elements) main.Variables[number].ArrayColumn = position;
  }
  // Row 1 stands for the smallest subscript: with A[0] to A[5] the table has 6 rows, and A[0] is
  // in the first.
  g_tables.ArraysFirstIndex = layout.First;
  if (!old_table) return void(AddTable(std::move(table)));
  *old_table = std::move(table);
  NotifyTablesChanged(TableKind::Arrays, TableChange::Layout);
}

}  // namespace

void BuildArraysTable(bool show) {
  MakeBlankTable(GatherElements(MainModule()));
  // MakeBlankTable leaves no table when there are no elements or too many cells.
  if (!CurrentTable(TableKind::Arrays)) return;
  UpdateArraysTableValues();
  MarkDocumentChanged();
  if (show && g_settings.Options.UseArrayWindow) TheHost().ShowWindow(ChildWindowTag::Arrays);
}

// Keeps a table that already has the right numbers of rows and columns, with its cells, and
// otherwise lays out a new one. It fills in no values itself, but the gathering renews every
// element's ArrayRow in either case.
void SizeArraysTable() {
  ArraysLayout layout = GatherElements(MainModule());
  const TableRec* table = CurrentTable(TableKind::Arrays);
  if (!table || table->Rows != layout.Rows() || table->Columns.size() != layout.Columns.size())
    MakeBlankTable(std::move(layout));
}

void UpdateArraysTableValues() {
  TableRec* table = CurrentTable(TableKind::Arrays);
  if (!table) return;
  for (const VariableRec& variable : MainModule().Variables) {
    // Turns the subscript into a row from 1, in 64 bits so that the subtraction cannot overflow.
    // ArrayRow is not cleared for variables that are no elements; their ArrayColumn of 0 keeps
    // them out.
    const int64_t row = int64_t{variable.ArrayRow} - g_tables.ArraysFirstIndex + 1;
    if (!table->HasColumn(variable.ArrayColumn) || row < 1 || row > table->Rows) continue;
    // An element that a failed calculation did not reach still holds the compiler's mark.
    const bool reached = variable.IsKnown() || variable.Value != kNoValue;
    // Only the value is assigned, so whatever else the cell holds stays.
    table->Column(variable.ArrayColumn).Cell(static_cast<int>(row)).Value =
        reached ? variable.Value : kBlankCell;
  }
  NotifyTablesChanged(TableKind::Arrays, TableChange::Cells);
}

}  // namespace zor
