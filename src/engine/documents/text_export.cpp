/*
 * Writes the core of a problem as lines of text and reads it back. The Transfer templates describe
 * the head and a variable once for both directions; equations and tables have a function for each.
 * Writer and reader must keep the same order: head, equations, variables, Parametric table, Lookup
 * table. One map from old to new variable numbers serves all sections of a written file. When
 * reading, LineReader remembers the first fault, and the global state is filled section by
 * section.
 */
#include "engine/documents/text_export.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/analysis/min_max_settings.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/documents/purge.h"
#include "engine/documents/sections/variable_list.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/tables/table_block.h"

namespace zor {
namespace {

constexpr int kExportFormat = -854;
// Formats compare as signed numbers: -854 lies below -800, so a file written here has
// kMaxIndependentVariables slots, while -800 and above, positive formats included, have ten.
constexpr int kLastFormatWithTenIndependent = -800;
constexpr int kFirstFormatWithHeaders = 303;
// Must equal the number of lines that TransferVariable handles, as ReadExportVariables checks the
// file's length by it.
constexpr int kLinesPerVariable = 8;
constexpr Real kOldInfinity = 1E98L;

// Right-aligned in 20 columns with 12 significant digits: 1 becomes "1.00000000000E+00" after
// three blanks, so the reader trims before it parses.
std::string RealText(Real value) { return fmt::format("{:20.11E}", value); }

// The two streams have the same methods, so that one template describes a block for both directions.
class LineWriter {
 public:
  static constexpr bool kReading = false;

  template <class T>
  void Integer(T value) {
    Text(std::to_string(static_cast<int>(value)));
  }
  void Number(Real value) { Text(RealText(value)); }
  void Text(std::string_view line) { text_.append(line).append(kLineEnd); }

  std::string TakeText() { return std::move(text_); }

 private:
  std::string text_;
};

// After the first line that is missing or malformed, it gives zeros and empty texts.
class LineReader {
 public:
  static constexpr bool kReading = true;

  explicit LineReader(std::string_view bytes) : lines_(SplitLines(bytes)) {}

  bool Ok() const { return ok_; }
  void Reject() { ok_ = false; }
  // A failure sticks, since the new ok_ includes the old one. Asking before a block is allocated
  // keeps a damaged count from demanding more than the lines left: with 10 lines and 4 read, 6
  // passes and 7 fails.
  bool CanHold(int64_t lines) { return ok_ = ok_ && lines >= 0 && lines <= std::ssize(lines_) - next_; }

  std::string_view ReadLine() { return CanHold(1) ? lines_[next_++] : std::string_view(); }
  int ReadInteger() { return Checked(ParsePlainInteger(Trim(ReadLine()))); }

  template <class T>
  void Integer(T& value) {
    value = static_cast<T>(ReadInteger());
  }
  void Number(Real& value) { value = Checked(ParsePlainNumber(Trim(ReadLine()))); }
  void Text(std::string& line) { line = ReadLine().substr(0, kMaxNameLength); }

  // A line such as "1  2.5E+00".
  template <class T>
  std::pair<int, T> ReadPair(std::optional<T> (*parse_second)(std::string_view)) {
    const std::string_view line = Trim(ReadLine());
    const size_t blank = std::min(line.find(' '), line.size());
    return {Checked(ParsePlainInteger(line.substr(0, blank))),
            Checked(parse_second(Trim(line.substr(blank))))};
  }

 private:
  template <class T>
  T Checked(std::optional<T> value) {
    if (!value) ok_ = false;
    return value.value_or(0);
  }

  std::vector<std::string> lines_;
  ptrdiff_t next_ = 0;
  bool ok_ = true;
};

// All that precedes the equations.
struct ExportHead {
  int Format = kExportFormat;
  UnitSystemRec Units;
  StopCriteriaRec StopCriteria;
  MinMaxSettingsRec MinMax;
};

template <class Stream>
void TransferMinMax(Stream& stream, MinMaxSettingsRec& settings, int format) {
  stream.Integer(settings.Maximize);
  stream.Integer(settings.ObjectiveVariable);
  stream.Integer(settings.MaxFunctionCalls);
  stream.Number(settings.Tolerance);

  // The file has the count and then a fixed number of slots, the unused ones 0. The first resize
  // pads the list for the writer and makes room for the reader; the last cuts it back to the
  // count, which is clamped as a damaged file may hold any number.
  std::vector<int>& independent = settings.IndependentVariables;
  const int stored = format < kLastFormatWithTenIndependent ? kMaxIndependentVariables : 10;
  int count = static_cast<int>(independent.size());
  stream.Integer(count);
  independent.resize(stored);
  for (int& number : independent) stream.Integer(number);
  independent.resize(std::clamp(count, 0, stored));
  stream.Integer(settings.Method);
}

template <class Stream>
void TransferHead(Stream& stream, ExportHead& head) {
  stream.Integer(head.Format);
  stream.Integer(head.Units.EnglishUnits);
  stream.Integer(head.Units.MolarBasis);
  stream.Integer(head.Units.TempScale);
  stream.Integer(head.Units.PressureUnit);
  stream.Integer(head.Units.AngleUnit);
  stream.Number(head.Units.AngleFactor);

  stream.Number(head.StopCriteria.RelResidualTol);
  stream.Number(head.StopCriteria.ChangeInVarsTol);
  stream.Integer(head.StopCriteria.MaxIterations);
  stream.Integer(head.StopCriteria.TimeLimitSeconds);
  TransferMinMax(stream, head.MinMax, head.Format);
}

template <class Stream>
void TransferVariable(Stream& stream, Stored<Stream, VariableRec>& variable) {
  stream.Text(variable.Name);
  stream.Number(variable.Value);
  stream.Number(variable.Guess);
  stream.Number(variable.LowerLimit);
  stream.Number(variable.UpperLimit);
  stream.Text(variable.Units);
  stream.Integer(variable.Format.Style);
  stream.Integer(variable.Format.Digits);
}

// The numbers that the variables have in the file, by their own. Only a compile tells which are unused.
std::vector<int> ExportedNumbers() {
  // Until the equations are compiled, every variable is kept. The result is indexed by a
  // variable's own number, and 0 marks one left out: {0, 1, 0, 2} drops variable 2 and stores
  // variable 3 as 2.
  std::vector<int> kept = RunColumnVariables();
  for (int number = 1; !g_problem.EquationsCompiled && number <= MainModule().VariableCount(); ++number) {
    kept.push_back(number);
  }
  return NumbersOfUsedVariables(kept);
}

void ExportSettings(LineWriter& file, const std::vector<int>& numbers) {
  ExportHead head{.Units = g_settings.Units, .StopCriteria = g_settings.StopCriteria, .MinMax = g_min_max};
  // Changes only the copy in head, so g_min_max keeps its numbers. A variable left out becomes 0,
  // and the erase below takes such independent variables away before they are counted.
  const auto renumber = [&](int& number) { number = number < std::ssize(numbers) ? numbers[number] : 0; };
  VisitBoundVariables(renumber, head.MinMax.ObjectiveVariable);
  for (int& number : head.MinMax.IndependentVariables) VisitBoundVariables(renumber, number);
  std::erase(head.MinMax.IndependentVariables, 0);
  TransferHead(file, head);
}

void ExportEquations(LineWriter& file) {
  const std::string text = LockedTerminatedText();
  // A text with two line feeds counts as three lines; the line end that Text adds closes the last.
  file.Integer(1 + std::count(text.begin(), text.end(), '\n'));
  file.Text(text);
}

void ExportVariables(LineWriter& file, const std::vector<int>& numbers) {
  // The largest new number stands for the count, which relies on the new numbers having no gaps.
  // The loop goes by the old numbers, so a variable's place in the file must match its new number.
  file.Integer(*std::max_element(numbers.begin(), numbers.end()));
  for (int number = 1; number <= MainModule().VariableCount(); ++number) {
    if (numbers[number] != 0) TransferVariable(file, MainModule().Variables[number]);
  }
}

void ExportTable(LineWriter& file, TableKind kind, const std::vector<int>& numbers) {
  const TableRec* table = CurrentTable(kind);
  // The size line is written even without a table, so that the reader finds the next section in
  // its place.
  if (!table || !IsStorable(*table)) return file.Text("0 0");
  const bool parametric = kind == TableKind::Parametric;
  file.Text(fmt::format("{} {}", table->Rows, table->ColumnCount()));
  for (const TableColumnRec& column : table->Columns) {
    if (parametric) {
      file.Integer(numbers[column.VariableIndex]);
      continue;
    }
    // A line break within the header would shift all later lines. ReadLookupColumns puts a "\r"
    // back before the "[".
    file.Text(RemoveAll(RemoveAll(column.Header, '\r'), '\n'));
    file.Integer(column.Format.Style);
    file.Integer(column.Format.Digits);
  }
  for (int row = 1; row <= table->Rows; ++row) {
    for (const TableColumnRec& column : table->Columns) {
      // The form has no place for a text, and its number in the string table would pass for a value.
      const TableCell cell = column.IsString ? TableCell() : column.Cell(row);
      // The flag matters only for the Parametric table. For Lookup it is written as 0, and the
      // reader takes each cell as entered.
      file.Text(fmt::format("{:d} {}", parametric && cell.Entered, RealText(cell.Value)));
    }
  }
}

std::optional<StoredText> ReadEquations(LineReader& file) {
  const int count = file.ReadInteger();
  // A fault in the head ends here too, since CanHold stays false after it.
  if (!file.CanHold(count)) return {};
  std::vector<std::string> lines;
  while (std::ssize(lines) < count) lines.emplace_back(file.ReadLine());
  std::string text = Join(lines, kLineEnd);
  text.resize(std::min(text.size(), text.find('\0')));
  return DecodeStoredText(text, TextOrigin::TextFile, g_separators.DecimalSeparator);
}

// Must follow the variables, as it drops numbers that the main module lacks. LineReader casts
// codes without a range check, so unknown ones are mapped here: a temperature scale other than
// Relative becomes Absolute.
void AdoptSettings(ExportHead head) {
  UnitSystemRec& units = head.Units;
  if (units.TempScale != TemperatureScale::Relative) units.TempScale = TemperatureScale::Absolute;
  // A metric code under English units is read as psia, and kept for a later switch to SI.
  units.PressureUnit = std::min(units.PressureUnit, PressureUnits::MPa);
  if (!units.UsesDegrees()) units.AngleUnit = AngleUnits::Radians;
  // The file has only twelve digits of the factor.
  units.AngleFactor = units.UsesDegrees() ? kRadiansPerDegree : 1;
  g_settings.Units = units;

  constexpr int kFallbackIterationLimit = 1000;
  if (head.StopCriteria.MaxIterations < 0) head.StopCriteria.MaxIterations = kFallbackIterationLimit;
  g_settings.StopCriteria = head.StopCriteria;

  const auto is_missing = [](int number) { return !MainModule().Variables.Has(number); };
  if (is_missing(head.MinMax.ObjectiveVariable)) head.MinMax.ObjectiveVariable = 0;
  std::erase_if(head.MinMax.IndependentVariables, is_missing);
  g_min_max = std::move(head.MinMax);
}

int StorableDigits(int digits) { return std::clamp<int>(digits, 0, INT16_MAX); }

// All or nothing: the variables reach the main module only if the whole block was read without a
// fault.
void ReadExportVariables(LineReader& file) {
  const int count = file.ReadInteger();
  if (!CheckVariableCount(count)) file.Reject();
  // The product needs 64 bits, as it is formed even after Reject: a damaged count of 300,000,000
  // gives 2,400,000,000, too much for an int.
  if (!file.CanHold(int64_t{count} * kLinesPerVariable)) return;
  std::vector<VariableRec> variables(count);
  for (VariableRec& variable : variables) {
    TransferVariable(file, variable);
    WidenOldLimits(variable.LowerLimit, variable.UpperLimit, kOldInfinity);
    if (variable.Format.Style > NumberStyle::Time) variable.Format.Style = NumberStyle::Auto;
    variable.Format.Digits = StorableDigits(variable.Format.Digits);
    RepairVariable(variable);
  }
  if (file.Ok()) AdoptVariables(MainModule(), std::move(variables));
}

TableRec ReadParametricColumns(LineReader& file, int rows, int columns) {
  std::vector<int> variables(columns);
  for (int& number : variables) {
    file.Integer(number);
    // A column needs a variable that the main module already has. Otherwise the caller gets an
    // empty table and discards it.
    if (!MainModule().Variables.Has(number)) file.Reject();
  }
  return file.Ok() ? MakeParametricTable("Table 1", rows, variables) : TableRec();
}

TableRec ReadLookupColumns(LineReader& file, int rows, int columns, int format) {
  constexpr size_t kMaxHeaderLength = 255;
  TableRec table = MakeTable(TableKind::Lookup, "Lookup 1", rows, columns);
  for (TableColumnRec& column : table.Columns) {
    // Formats from -302 to 302 have a single integer for each column here, read only to step over
    // it.
    if (format > -kFirstFormatWithHeaders && format < kFirstFormatWithHeaders) {
      file.ReadInteger();
      continue;
    }
    column.Header = file.ReadLine().substr(0, kMaxHeaderLength);
    // "P[kPa]" becomes "P\r[kPa]", with the units on a line of their own.
    if (const size_t units = column.Header.find('['); units != std::string::npos)
      column.Header.insert(units, "\r");
    column.Format.Style = file.ReadInteger() == 0 ? NumberStyle::Exponential : NumberStyle::Fixed;
    column.Format.Digits = StorableDigits(file.ReadInteger());
  }
  return table;
}

void ReadExportTable(LineReader& file, TableKind kind, int format) {
  const auto [rows, columns] = file.ReadPair(ParsePlainInteger);
  // After an earlier fault ReadPair gives zeros, so a damaged file leaves here just as an absent
  // table does.
  if (rows <= 0) return;
  if (columns <= 0 || columns > INT16_MAX) file.Reject();
  if (!file.CanHold(int64_t{rows} * columns)) return;

  const bool parametric = kind == TableKind::Parametric;
  TableRec table = parametric ? ReadParametricColumns(file, rows, columns)
                              : ReadLookupColumns(file, rows, columns, format);
  for (int row = 1; row <= rows && file.Ok(); ++row) {
    for (TableColumnRec& column : table.Columns) {
      const auto [entered, value] = file.ReadPair(ParsePlainNumber);
      // The cell's line has been read by now, so the columns after a skipped one stay in step.
      if (column.IsString) continue;
      column.Cell(row) = {.Value = IsBlank(value) || IsOldBlank(value) ? kBlankCell : value,
                          .Entered = !parametric || entered != 0};
    }
  }
  if (!file.Ok()) return;
  for (int column = 1; column <= columns; ++column) FillSumAvg(table, column);
  AddTable(std::move(table));
  // Position 1 is the front, so with Equations at 1 the table's window gets 2, just behind it.
  g_layout.Of(TableKindToTag(kind)).Position = g_layout.Of(ChildWindowTag::Equations).Position + 1;
}

}  // namespace

std::string WriteExportFile() {
  const std::vector<int> numbers = ExportedNumbers();
  LineWriter file;
  ExportSettings(file, numbers);
  ExportEquations(file);
  ExportVariables(file, numbers);
  ExportTable(file, TableKind::Parametric, numbers);
  ExportTable(file, TableKind::Lookup, numbers);
  return file.TakeText();
}

bool ReadExportFile(std::string_view bytes) {
  LineReader file(bytes);
  // Starts from the current criteria, so that a field without a line in the file keeps its value.
  ExportHead head{.StopCriteria = g_settings.StopCriteria};
  TransferHead(file, head);
  std::optional<StoredText> text = ReadEquations(file);
  if (!text) return Fail(Msg::OpenAborted);
  if (!CheckEditorCapacity(text->Text)) return false;
  AdoptText(std::move(*text));

  ReadExportVariables(file);
  // Too many variables end the read as a failure. After other damage here no variables are
  // adopted, the settings still are, and the tables read zeros and add nothing.
  if (FailedWith(Msg::FileHasTooManyVariables)) return false;
  AdoptSettings(head);
  ReadExportTable(file, TableKind::Parametric, head.Format);
  ReadExportTable(file, TableKind::Lookup, head.Format);
  if (!file.Ok()) Fail(Msg::OpenAborted);
  return true;
}

std::optional<StoredText> ReadExportEquations(std::string_view bytes) {
  LineReader file(bytes);
  ExportHead head;
  // The head is read only to step over it, as its length depends on the format; none of it is
  // adopted.
  TransferHead(file, head);
  return ReadEquations(file);
}

}  // namespace zor
