/*
 * Writes and reads the tables of a document with their views, column settings and integral runs.
 * The Transfer functions serve both directions, and their calls are the file layout. From version
 * 5500 on, each kind has a section with a head, optional records and table blocks; before that
 * there is one bare block for each kind. The blocks bring the shape and cells, so a record or
 * column head is applied only after its block and checked against it. Variables of the main module
 * must be read first, since tables refer to them by index.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/stored_settings.h"
#include "engine/documents/sections/sections.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/tables/table_block.h"

namespace zor {
namespace {

// Record and column head are cut from the file by these sizes, so they must match what
// TransferTableRecord and TransferColumnHead move.
constexpr size_t kTableRecordSize = 643;
constexpr size_t kColumnHeadSize = 172;
constexpr size_t kHeaderCapacity = 30;
constexpr size_t kTextCapacity = 255;
constexpr int kNoUncertainties = -32760;
constexpr int kNoPendingEdit = -1;
constexpr std::string_view kNoTabs = "noTabs";

// For a field that repeats what the file says elsewhere, or that only tells that something is present.
template <class Stream>
void Redundant(Stream& stream, int value) {
  // The value is a copy, so on reading the number from the file lands in it and is dropped. On
  // writing it goes out as given.
  stream.Int32(value);
}

// What a tab has besides its contents.
template <class Stream>
void TransferTableRecord(Stream& stream, Stored<Stream, TableRec>& table, int number) {
  // On reading, the table already has the rows and columns of its block. For table 1 with 10 rows,
  // 4 columns and a sum row, the loop writes 1, 10, 4, 12, 5 and 1.
  const bool sum_row = HasSumRow(table);
  for (const int value : {number, table.Rows, table.ColumnCount(), table.Rows + 1 + sum_row,
                          table.ColumnCount() + 1, static_cast<int>(sum_row)}) {
    Redundant(stream, value);
  }
  stream.Int32(table.View.LeftCol);
  stream.Int32(table.View.TopRow);
  stream.Int32(table.View.WindowHeight);
  stream.Int32(table.View.WindowWidth);
  Redundant(stream, true);
  KeepReserved(stream, table.Reserved, 4);
  stream.ShortString(table.TableName, kTextCapacity);
  stream.ShortString(table.Description, kTextCapacity);
  Redundant(stream, table.Rows + 1);
  Redundant(stream, true);
  for (auto& edge : table.View.Selection) stream.Int32(edge);
  for (int coordinate = 0; coordinate < 2; ++coordinate) Redundant(stream, kNoPendingEdit);
  KeepReserved(stream, table.Reserved, 2);
  KeepReserved(stream, table.Reserved, 1, 1);
  stream.Byte(table.PrintDescription);
  stream.Byte(table.ShowUncertainty);
  stream.Reserved(2);
  KeepReserved(stream, table.Reserved, 4);
  stream.Int32(table.FirstRun);
  stream.Int32(table.LastRun);
  stream.Double(table.LookupFileDate);
  stream.Int32(table.TabColor);
  stream.Int16(table.FirstRunVariable);
  stream.Int16(table.LastRunVariable);
  KeepReserved(stream, table.Reserved, 16);
}

template <class Stream>
void TransferColumnHead(Stream& stream, Stored<Stream, TableRec>& table, int number, bool& has_runs) {
  // When read, only the variable, the alter settings, the reserved bytes and the run flag reach
  // the table. Header and format pass through local copies, so the column keeps its own.
  auto& column = table.Column(number);
  Redundant(stream, number);
  stream.Int32(column.VariableIndex);
  Redundant(stream, column.Width);
  KeepReserved(stream, column.Reserved, 4);
  std::string header = column.Header;
  stream.ShortString(header, kHeaderCapacity);
  Redundant(stream, true);
  Redundant(stream, true);
  NumberFormatRec format = column.Format;
  Transfer(stream, format);
  Redundant(stream, number < table.ColumnCount());
  stream.Reserved(12);
  Redundant(stream, table.SumRow() * static_cast<int>(kExtendedSize));
  Redundant(stream, table.SumRow());
  Redundant(stream, column.ColumnColor);
  stream.Reserved(1, column.IsString);
  stream.Reserved(4);
  stream.Byte(column.Alter.AlterSecondMode);
  KeepReserved(stream, column.Reserved, 10);
  // The same flag stands in each column head. It tells a table with one run from one without runs,
  // as both have a section count of 1.
  stream.Int32(has_runs);
  KeepReserved(stream, column.Reserved, 1);
  stream.Reserved(4);
  stream.Byte(column.Alter.AlterPattern);
  stream.Int32(column.Alter.AlterPatternKind);
  stream.Int32(column.Alter.AlterPatternRows);
  stream.Extended(column.Alter.AlterFirstValue);
  stream.Extended(column.Alter.AlterSecondValue);
  stream.Reserved(kExtendedSize);
  KeepReserved(stream, column.Reserved, 14);
  Redundant(stream, kNoUncertainties);
  stream.Reserved(4);
}

template <class Stream>
void TransferBounds(Stream& stream, SmallRectRec& bounds) {
  for (int* edge : {&bounds.Left, &bounds.Top, &bounds.Right, &bounds.Bottom}) stream.Int32(*edge);
}

std::string RunCaption(int run) { return "Run " + std::to_string(run); }

void WriteSectionHead(ByteWriter& file, int count, bool has_records, int current) {
  file.Int32(count);
  // A count of zero stands alone; the reader stops there and expects no further fields.
  if (count == 0) return;
  file.Byte(has_records);
  file.Int32(current);
}

void WriteTabbedTables(ByteWriter& file, TableKind kind) {
  std::vector<const TableRec*> tables;
  int current = 1;
  for (const TableRec& table : TablesOf(kind).Tables) {
    // Tables that cannot be stored get no number, so the current one is counted among the rest. If
    // the first of three is left out and the third is current, 2 is written. Without a stored
    // current table it stays 1.
    if (!IsStorable(table)) continue;
    tables.push_back(&table);
    if (&table == CurrentTable(kind)) current = static_cast<int>(tables.size());
  }
  WriteSectionHead(file, static_cast<int>(tables.size()), true, current);
  int number = 0;
  for (const TableRec* table : tables) {
    ByteWriter record;
    TransferTableRecord(record, *table, ++number);
    file.Raw(record.Bytes());
    WriteTableBlock(file, table);
  }
}

const TableRec* StorableTable(TableKind kind) {
  const TableRec* table = CurrentTable(kind);
  return table && IsStorable(*table) ? table : nullptr;
}

void WriteArraysTable(ByteWriter& file) {
  const TableRec* table = StorableTable(TableKind::Arrays);
  WriteSectionHead(file, table ? 1 : 0, false, 1);
  if (table) WriteTableBlock(file, table);
}

// The Integral table as the tab of that run shows it. An empty run gets one blank row.
TableRec TableOfRun(const TableRec& table, size_t run) {
  TableRec shown{.Kind = table.Kind, .RowInfo = table.RowInfo};
  // The row count is set before the columns are made, as each new column is built for the table it
  // gets.
  SetRowCount(shown, std::max(static_cast<int>(table.Column(1).RunSnapshots[run].size()), 1));
  for (const TableColumnRec& column : table.Columns) {
    TableColumnRec& copy = shown.Columns.emplace_back(NewTableColumn(shown));
    copy.Header = column.Header;
    copy.Format = column.Format;
    copy.IsString = column.IsString;
    copy.Width = column.Width;
    copy.ColumnColor = column.ColumnColor;
    // A column may have fewer snapshots than column 1 and is then left as a new one.
    if (run >= column.RunSnapshots.size()) continue;
    const std::vector<Real>& values = column.RunSnapshots[run];
    for (int row = 1; row <= std::min<ptrdiff_t>(shown.Rows, std::ssize(values)); ++row) {
      copy.Cell(row).Value = values[row - 1];
    }
  }
  return shown;
}

// The captions and column heads come once for the whole table, followed by one block for each run.
// With 3 runs and 5 columns that is a count of 3, 3 captions, 5 heads and 3 blocks. A table
// without runs is written as one block with one caption.
void WriteIntegralTable(ByteWriter& file) {
  const TableRec* table = StorableTable(TableKind::Integral);
  const int runs = table ? static_cast<int>(table->Column(1).RunSnapshots.size()) : 0;
  WriteSectionHead(file, table ? std::max(runs, 1) : 0, false, 1);
  if (!table) return;

  file.Int32(table->ColumnCount());
  file.Int32(table->Rows);
  SmallRectRec bounds = g_layout.Of(ChildWindowTag::Integral).Bounds.value_or(SmallRectRec());
  TransferBounds(file, bounds);
  bool has_runs = runs > 0;
  // The reader expects as many captions as the section counts, so a table without runs needs this
  // placeholder.
  if (!has_runs) file.ShortString(kNoTabs, kTextCapacity);
  for (int run = 0; run < runs; ++run) {
    const bool named = run < std::ssize(table->RunCaptions);
    // ReadRunCaptions removes such standard captions from the end of the list again.
    file.ShortString(named ? table->RunCaptions[run] : RunCaption(run + 1), kTextCapacity);
  }
  for (int number = 1; number <= table->ColumnCount(); ++number) {
    ByteWriter head;
    TransferColumnHead(head, *table, number, has_runs);
    file.Raw(head.Bytes());
  }

  if (!has_runs) WriteTableBlock(file, table);
  for (int run = 0; run < runs; ++run) {
    const TableRec shown = TableOfRun(*table, run);
    WriteTableBlock(file, &shown);
  }
}

// An Arrays column shows the units of one of its array's elements.
void FindArrayVariables(TableRec& table) {
  // Needs the main module's variables in place. A column whose array is not found keeps the
  // ArrayVariable it has.
  const auto& first_elements = MainModule().FirstElement;
  for (TableColumnRec& column : table.Columns) {
    const int found = first_elements.Find(ToUpper(ArrayBaseName(ColumnHeaderName(column))));
    if (found != 0) column.ArrayVariable = found;
  }
}

// Under the name that a table has when no record gives it another.
std::optional<TableRec> ReadBlock(ReadContext& context, TableKind kind) {
  std::optional<TableRec> table =
      ReadTableBlock(context.File, {.Kind = kind, .OldBlankMarker = context.Before(kWideBlankVersion)});
  if (!table) return table;
  // A record read afterwards replaces this name, so it lasts only for tables without one.
  table->TableName = kind == TableKind::Parametric ? "Table 1"
                     : kind == TableKind::Lookup   ? "Lookup 1"
                                                   : TableKindName(kind);
  if (kind == TableKind::Arrays) FindArrayVariables(*table);
  return table;
}

void TakeTableRecord(const ReadContext& context, std::string_view bytes, TableRec& table) {
  ByteReader record(bytes);
  // The number only matters when writing, so 0 will do.
  TransferTableRecord(record, table, 0);
  if (context.Before(6511)) {
    // Before 6511 the description field held the path of the lookup file. It is moved to its own
    // field, and the description is left blank.
    table.LookupFileName = PathFromText(std::exchange(table.Description, {}));
    table.PrintDescription = false;
  }
  if (context.Before(6516)) table.TabColor = kDefaultTabColor;

  TableView& view = table.View;
  view.LeftCol = std::clamp(view.LeftCol, 1, table.ColumnCount());
  view.TopRow = std::clamp(view.TopRow, 1, table.Rows);
  for (size_t edge = 0; edge < view.Selection.size(); ++edge) {
    // Even entries are column edges and odd ones row edges. Zero is allowed here, unlike for the
    // first visible cell above, and rows may reach the sum row.
    view.Selection[edge] =
        std::clamp(view.Selection[edge], 0, edge % 2 == 0 ? table.ColumnCount() : table.SumRow());
  }
  // The first run is corrected before the last is compared with it. In a table of 10 rows, a
  // stored range of 8 to 5 becomes 8 to 10.
  if (table.FirstRun < 1 || table.FirstRun > table.Rows) table.FirstRun = 1;
  if (table.LastRun < table.FirstRun || table.LastRun > table.Rows) table.LastRun = table.Rows;
  for (int* variable : {&table.FirstRunVariable, &table.LastRunVariable}) {
    if (!MainModule().Variables.Has(*variable)) *variable = 0;
  }
}

struct SectionHead {
  int Count = 0;
  bool HasRecords = false;
  int Current = 1;
};

std::optional<TableRec> ReadSectionEntry(ReadContext& context, TableKind kind, const SectionHead& head) {
  // The record stands ahead of its block but can only be applied after it, so its bytes are set
  // aside. Without records nothing is taken from the file here.
  const std::string_view record = context.File.ReadRaw(head.HasRecords ? kTableRecordSize : 0);
  std::optional<TableRec> table = ReadBlock(context, kind);
  if (table && head.HasRecords) TakeTableRecord(context, record, *table);
  return table;
}

void RepairAlterSettings(AlterSettings& alter) {
  const bool sound = alter.AlterSecondMode <= AlterSettings::SecondMode::Multiplier &&
                     (alter.AlterPatternKind == AlterSettings::PatternKind::Repeat ||
                      alter.AlterPatternKind == AlterSettings::PatternKind::Apply) &&
                     std::isfinite(alter.AlterFirstValue) && std::isfinite(alter.AlterSecondValue);
  // One bad value resets the whole set, since the values only make sense together.
  if (!sound) alter = {};
}

// False when the heads do not fit the table. Sets `has_runs` if they speak of runs.
bool TakeColumnHeads(std::string_view heads, TableRec& table, bool& has_runs) {
  // The heads were cut by the column count of the section, which may differ from that of the
  // block. Five columns need 5 * 172 = 860 bytes.
  if (heads.size() != table.Columns.size() * kColumnHeadSize) return false;
  for (int number = 1; number <= table.ColumnCount(); ++number) {
    ByteReader head(heads.substr((number - 1) * kColumnHeadSize, kColumnHeadSize));
    bool column_has_runs = false;
    TransferColumnHead(head, table, number, column_has_runs);
    // One column that speaks of runs is enough.
    has_runs |= column_has_runs;
    RepairAlterSettings(table.Column(number).Alter);
    // The table has been partly changed by now, so the caller must discard it on false.
    if (!MainModule().Variables.Has(table.Column(number).VariableIndex)) return false;
  }
  return true;
}

// Appends one snapshot to each column, so the snapshots stay in run order. The run must have at
// least as many columns as the table; for the first run both arguments are the same table.
void AddRunSnapshot(TableRec& table, const TableRec& run) {
  for (int number = 1; number <= table.ColumnCount(); ++number) {
    std::vector<Real>& values = table.Column(number).RunSnapshots.emplace_back();
    for (int row = 1; row <= run.Rows; ++row) values.push_back(run.Column(number).Cell(row).Value);
  }
}

std::vector<std::string> ReadRunCaptions(ByteReader& file, int count) {
  std::vector<std::string> captions;
  if (!file.CanHold(count, kTextCapacity + 1)) return captions;
  while (std::ssize(captions) < count) captions.push_back(file.ReadShortString(kTextCapacity));
  // Only standard captions at the end go, as positions must be kept: "Run 1", "Cold", "Run 3"
  // becomes "Run 1", "Cold". WriteIntegralTable fills the missing ones in again.
  while (!captions.empty() &&
         (captions.back() == kNoTabs || captions.back() == RunCaption(static_cast<int>(captions.size())))) {
    captions.pop_back();
  }
  return captions;
}

void ReadIntegralWindow(ByteReader& file) {
  constexpr int kFarthestEdge = 32767;
  SmallRectRec bounds;
  TransferBounds(file, bounds);
  for (int* edge : {&bounds.Left, &bounds.Top, &bounds.Right, &bounds.Bottom}) {
    *edge = std::clamp(*edge, 0, kFarthestEdge);
  }
  // A rectangle without area leaves the present bounds of the window alone.
  if (bounds.Width() > 0 && bounds.Height() > 0) g_layout.Of(ChildWindowTag::Integral).Bounds = bounds;
}

void ReadIntegralTable(ReadContext& context, const SectionHead& head) {
  ByteReader& file = context.File;
  const int columns = file.ReadInt32();
  // The row count is passed over, as each block brings its own.
  file.ReadInt32();
  ReadIntegralWindow(file);
  std::vector<std::string> captions = ReadRunCaptions(file, head.Count);
  if (!file.CanHold(columns, kColumnHeadSize)) return;
  const std::string_view heads = file.ReadRaw(columns * kColumnHeadSize);

  std::optional<TableRec> first = ReadSectionEntry(context, TableKind::Integral, head);
  // A single absent block just means that there is no table. If more runs should follow, it counts
  // as damage and is rejected below.
  if (!first && head.Count == 1) return;
  bool has_runs = head.Count > 1;
  if (!first || !TakeColumnHeads(heads, *first, has_runs)) return file.Reject();
  first->RunCaptions = std::move(captions);
  // The first run's cells stay in the table itself and also become its first snapshot.
  if (has_runs) AddRunSnapshot(*first, *first);
  TableRec& table = AddTable(std::move(*first));

  for (int number = 2; number <= head.Count; ++number) {
    const std::optional<TableRec> run = ReadSectionEntry(context, TableKind::Integral, head);
    // A bad later run rejects the file, but the table stays with the runs added so far.
    if (!run || run->ColumnCount() != columns) return file.Reject();
    AddRunSnapshot(table, *run);
  }
}

void ReadTablesSection(ReadContext& context, TableKind kind) {
  ByteReader& file = context.File;
  SectionHead head;
  file.Int32(head.Count);
  // For an Integral section before 7110 only the count is read.
  if (head.Count == 0 || (kind == TableKind::Integral && context.Before(7110))) return;
  file.Byte(head.HasRecords);
  file.Int32(head.Current);
  if (!file.CanHold(head.Count, sizeof(int16_t))) return;
  if (kind == TableKind::Integral) return ReadIntegralTable(context, head);

  for (int number = 1; number <= head.Count && file.Ok(); ++number) {
    // An absent block adds no table, so there may be fewer tables than the count says.
    if (std::optional<TableRec> table = ReadSectionEntry(context, kind, head)) AddTable(std::move(*table));
  }
  // Falls back to the first table if the stored number has none.
  SelectTable(kind, TablesOf(kind).Tables.Has(head.Current) ? head.Current : 1);
}

}  // namespace

void WriteTablesSections(WriteContext& context) {
  ByteWriter& file = context.File;
  // The older format has room for one table of each of three kinds: the current Parametric and
  // Arrays tables, but the first Lookup table, whichever is current. Integral tables are not
  // written.
  if (context.OlderFormat) {
    WriteTableBlock(file, CurrentTable(TableKind::Parametric));
    WriteTableBlock(file, TablesOf(TableKind::Lookup).Tables.Find(1));
    WriteTableBlock(file, CurrentTable(TableKind::Arrays));
    return;
  }
  WriteTabbedTables(file, TableKind::Parametric);
  WriteTabbedTables(file, TableKind::Lookup);
  WriteArraysTable(file);
  WriteIntegralTable(file);
  // The reader takes this closing number without using it; leaving it out would shift all that
  // follows.
  file.Int32(0);
}

void ReadTablesSections(ReadContext& context) {
  if (context.From(5500)) {
    // The sections carry no mark of their kind, so the order of kTableKinds must be the one in
    // which WriteTablesSections writes them.
    for (const TableKind kind : kTableKinds) ReadTablesSection(context, kind);
    context.File.ReadInt32();
    return;
  }
  for (const TableKind kind : {TableKind::Parametric, TableKind::Lookup, TableKind::Arrays}) {
    // Files before 3200 end their tables with the Lookup block, so reading on would take bytes of
    // the next section.
    if (kind == TableKind::Arrays && context.Before(3200)) return;
    if (std::optional<TableRec> table = ReadBlock(context, kind)) AddTable(std::move(*table));
  }
}

}  // namespace zor
