#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/host.h"
#include "engine/core/number_format.h"
#include "engine/core/sentinels.h"
#include "engine/platform/numbered.h"
#include "engine/platform/reserved_bytes.h"

// The Parametric, Lookup, Arrays and Integral tables. Rows, columns and tables are counted from 1.

namespace zor {

enum class TableKind { Parametric = 1, Lookup = 2, Arrays = 3, Integral = 4 };
inline constexpr std::array kTableKinds = {TableKind::Parametric, TableKind::Lookup, TableKind::Arrays,
                                           TableKind::Integral};

std::string_view TableKindName(TableKind kind);  // "Lookup Table"
// The kind alone, for messages that add "table" themselves: "Lookup".
std::string_view TableKindWord(TableKind kind);
ChildWindowTag TableKindToTag(TableKind kind);
std::optional<TableKind> TagToTableKind(ChildWindowTag tag);

inline constexpr Real kBlankCell = kNotSet;

// Also true of a blank that was rounded on its way through a text file.
inline bool IsBlank(Real value) { return value > 0.99999L * kBlankCell; }

// The blank of files written before the wide sentinels; a text file may have rounded it.
inline constexpr Real kOldBlankCell = 9.99E98L;
inline bool IsOldBlank(Real value) { return value >= 9.98E98L && value <= 1E99L; }

// The backgrounds of rows and columns, as 0xRRGGBB.
inline constexpr std::array<uint32_t, 8> kTableColors = {0xFFFFFF, 0x00FFFF, 0xC0C0C0, 0xFFFF00,
                                                         0x008080, 0xFF00FF, 0x00FF00, 0xFFFFCE};
inline constexpr int kNoRowColor = -1;
inline constexpr uint32_t kDefaultTabColor = 0x8000000F;  // the platform's button colour

struct TableCell {
  Real Value = kBlankCell;  // in a string column, the number of a text in the string table
  Real Uncertainty = kBlankCell;
  bool Entered = false;  // an input, as opposed to a result

  bool operator==(const TableCell&) const = default;
};

// What the Alter Values dialog last did to a column.
struct AlterSettings {
  enum class SecondMode : uint8_t { LastValue, Increment, Multiplier };
  enum class PatternKind { Repeat, Apply };

  Real AlterFirstValue = 0;
  Real AlterSecondValue = 1;
  SecondMode AlterSecondMode = SecondMode::LastValue;
  bool AlterPattern = false;
  PatternKind AlterPatternKind = PatternKind::Repeat;
  int AlterPatternRows = 10;
  std::string AlterEquation;

  bool operator==(const AlterSettings&) const = default;
};

struct TableColumnRec {
  std::string Header;     // the name, then perhaps CR and the units
  int VariableIndex = 0;  // Parametric, Integral: the main-program variable
  int ArrayVariable = 0;  // Arrays: an element whose units the column shows
  NumberFormatRec Format;
  bool IsString = false;
  int Width = 0;  // pixels; 0 lets the window choose
  int ColumnColor = 0;
  AlterSettings Alter;

  std::vector<TableCell> Cells;  // the table's rows, then the sum row
  bool HasUncertainties = false;
  std::vector<std::vector<Real>> RunSnapshots;  // Integral: for each run's tab, a value for each row
  ReservedBytes Reserved;

  TableCell& Cell(int row) { return Cells[row - 1]; }
  const TableCell& Cell(int row) const { return Cells[row - 1]; }

  bool operator==(const TableColumnRec&) const = default;
};

struct RowInfoRec {
  bool Border = false;
  uint8_t Reserved = 0;
  int RowColor = kNoRowColor;

  bool operator==(const RowInfoRec&) const = default;
};

// Where the user left the table in its window.
struct TableView {
  int LeftCol = 1;
  int TopRow = 1;
  int WindowWidth = 0;
  int WindowHeight = 0;
  std::array<int, 4> Selection = {1, 1, 1, 1};  // left, top, right, bottom

  bool operator==(const TableView&) const = default;
};

struct TableRec {
  TableKind Kind = TableKind::Lookup;
  std::string TableName;
  std::string Description;
  bool PrintDescription = false;
  uint32_t TabColor = kDefaultTabColor;
  TableView View;

  int Rows = 0;  // change it with SetRowCount
  std::vector<TableColumnRec> Columns;
  std::vector<RowInfoRec> RowInfo;  // one for each row

  // Parametric: the runs to solve, or the variables whose values give them.
  int FirstRun = 1;
  int LastRun = 0;
  int FirstRunVariable = 0;
  int LastRunVariable = 0;
  bool ShowUncertainty = false;

  // Lookup: the file that it was loaded from.
  std::filesystem::path LookupFileName;
  double LookupFileDate = 0;

  // Integral: the captions of the runs' tabs, where they are not "Run 1", "Run 2" ...
  std::vector<std::string> RunCaptions;

  ReservedBytes Reserved;

  int ColumnCount() const { return static_cast<int>(Columns.size()); }
  bool HasColumn(int column) const { return column >= 1 && column <= ColumnCount(); }
  TableColumnRec& Column(int column) { return Columns[column - 1]; }
  const TableColumnRec& Column(int column) const { return Columns[column - 1]; }
  int SumRow() const { return Rows + 1; }

  bool operator==(const TableRec&) const = default;
};

// The tables of one kind: the tabs of its window, which exists while there is one.
struct TableList {
  Numbered<TableRec> Tables;
  int CurrentTable = 0;
  std::optional<TableRec> UndoCopy;  // of the current table: see edits.h
};

struct TableState {
  std::array<TableList, kTableKinds.size()> TableLists;
  int ArraysFirstIndex = 1;  // the subscript of the Arrays table's first row
  NumberFormatRec LookupColumnFormat;
  bool AskBeforeAddingRows = true;  // when a statement assigns to a Lookup cell beyond the last row

  // The options of a table run.
  bool ReverseRunOrder = false;
  bool UpdateGuesses = true;
  bool StopIfErrorOccurs = true;
  bool ShowTableUnitWarnings = true;
  bool AllTablesChosen = false;
};
inline TableState g_tables;

inline TableList& TablesOf(TableKind kind) { return g_tables.TableLists[static_cast<int>(kind) - 1]; }

// These give null when there is no such table. Names ignore case and trailing blanks.
TableRec* CurrentTable(TableKind kind);
TableRec* FindTable(TableKind kind, std::string_view name);
int TableNumberOf(const TableRec& table);  // 0 for a table that is in no list

// The variables of the current Parametric table's columns.
std::vector<int> RunColumnVariables();

// The header up to its line break.
std::string_view ColumnHeaderName(const TableColumnRec& column);

// The column's number, or 0. Case is ignored.
int FindColumn(const TableRec& table, std::string_view name);

// A blank column of the table's length. The caller names it and puts it in.
TableColumnRec NewTableColumn(const TableRec& table);

// Blank tables that are in no list yet. A Lookup table's columns are called Column1, Column2 ...
TableRec MakeTable(TableKind kind, std::string name, int rows, int columns);
TableRec MakeParametricTable(std::string name, int rows, const std::vector<int>& variables);

// Adds or drops rows at the end.
void SetRowCount(TableRec& table, int rows);

// The new table becomes the current one; so does the neighbour of a removed current one.
TableRec& AddTable(TableRec table);
void RemoveTable(TableKind kind, int number);
void SelectTable(TableKind kind, int number);
void DisposeTables(TableKind kind);

enum class TableChange {
  Cells,   // of any table of the kind
  Layout,  // its rows, columns, headers or formats
  List,    // tables were added, removed, renamed or selected
};

// The table windows, as the engine sees them. Cells may change a million times in a row: note it, and
// repaint later.
class TableObserver {
 public:
  virtual ~TableObserver() = default;
  virtual void TablesChanged(TableKind kind, TableChange change) = 0;
};

// Each is told once, however often it is added.
void AddTableObserver(TableObserver* observer);
void RemoveTableObserver(TableObserver* observer);
void NotifyTablesChanged(TableKind kind, TableChange change);

// How many changes NotifyTablesChanged has told of: what was compiled against the tables may be out of date
// when this has moved.
uint64_t TableChangeCount();

}  // namespace zor
