/*
 * Turns columns of a table into curves of an x-y or bar plot, and places the axis titles and
 * legend entries around them. A PlotSetup is made for a new plot or an overlay, is pointed at a
 * table, and its CurveTemplate is then turned into a curve by NewPlotLine. That call reads x, then
 * y, drops points that lack either value, adds the curve to the plot and only then writes the
 * titles, since these depend on the curve's scale and the frame. Text sizes are estimates from
 * g_standard_font and the font's points, so placement works without measuring. Rows, runs and
 * column numbers count from 1.
 */
#include "engine/plot/plot_setup.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/display_name.h"
#include "engine/equations/name_text.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

constexpr int kBold = 1;

// Tells how a curve's stored key is read: for these two kinds it is a variable number, for the
// others a column number. FindKeyedColumn and TableColumnEntries must agree on this, or saved keys
// would find the wrong column.
bool KeysAreVariables(TableKind kind) { return kind == TableKind::Parametric || kind == TableKind::Integral; }

// Looks only in the main module and gives null for a number it does not have, so callers test the
// pointer before use.
const VariableRec* MainVariable(int number) {
  const ModuleRec& main = MainModule();
  return main.Variables.Has(number) ? &main.Variables[number] : nullptr;
}

std::string VariableName(int number) {
  const VariableRec* variable = MainVariable(number);
  return variable ? variable->Name : std::string();
}

// Keeps only the styles Exponential and Fixed as they are. Any other, such as the String style
// that ReadAxis sets, is remembered as Auto with the same digits.
NumberFormatRec RememberedFormat(const NumberFormatRec& format) {
  switch (format.Style) {
    case NumberStyle::Exponential:
    case NumberStyle::Fixed:
      return format;
    default:
      return {NumberStyle::Auto, format.Digits};
  }
}

void Remember(AxisMemory& memory, const CurveAxis& axis) {
  memory = {.Exists = true,
            .Min = axis.Min,
            .Max = axis.Max,
            .Step = axis.Step,
            .Intervals = axis.Intervals,
            .Log = axis.Log,
            .Format = RememberedFormat(axis.LabelFormat)};
}

// Tries the preferred kind first and then the order of kTableKinds. The preference comes as an int
// because a curve stores its source that way, and a number that matches no kind simply falls
// through to the second loop.
std::optional<TableKind> FirstExistingKind(int preferred) {
  for (const TableKind kind : kTableKinds) {
    if (static_cast<int>(kind) == preferred && CurrentTable(kind)) return kind;
  }
  for (const TableKind kind : kTableKinds) {
    if (CurrentTable(kind)) return kind;
  }
  return std::nullopt;
}

// The axis numbers are drawn in their own font, which is often larger than the standard one; a title must
// clear them. A digit of the usual faces is about 0.56 of the size and a line about 1.2, in pixels of 96 per
// inch.
constexpr int kLeastTitleLeft = 5;

// Points become pixels by 96/72: a 12 point digit is 16 * 0.56 = 8.96, rounded to 9 pixels.
int NumberDigitWidth(int points) { return RoundToInt(points * 96 / 72.0L * 0.56L); }
// For 12 points this is 16 * 1.2 = 19.2, rounded to 19 pixels.
int NumberLineHeight(int points) { return RoundToInt(points * 96 / 72.0L * 1.2L); }

// The width of an axis's widest number, as the y title must stand clear of it. The numbers between the ends
// may be the wider ones: 0.0008 on an axis from 0 to 0.001.
int ScaleNumberWidth(const CurveAxis& axis, int points) {
  constexpr int kMostTicksWeighed = 100;
  NumberFormatRec format = axis.LabelFormat;
  // Styles other than Fixed and Auto are measured as exponential text.
  if (format.Style != NumberStyle::Fixed && format.Style != NumberStyle::Auto)
    format.Style = NumberStyle::Exponential;
  const auto width = [&](Real value) {
    const std::string text =
        format.Style == NumberStyle::Auto ? FormatNumber(format, value) : FormatValue(format, value);
    // The wider of the two character widths counts, plus 20 pixels of margin. Six characters at 12
    // points, with a standard width of 7, give 6 * 9 + 20 = 74.
    return static_cast<int>(text.size()) * std::max(g_standard_font.CharWidth, NumberDigitWidth(points)) + 20;
  };
  int widest = std::max(width(axis.Min), width(axis.Max));
  const Real span = axis.Max - axis.Min;
  // Ticks between the ends are weighed only on a linear axis with a positive step, since the loop
  // below would not end with a step of 0. Beyond 100 steps only the two ends count, which bounds
  // the work.
  if (!axis.Log && axis.Step > 0 && span > 0 && span / axis.Step <= kMostTicksWeighed) {
    for (int tick = 1; axis.Min + tick * axis.Step < axis.Max; ++tick)
      widest = std::max(widest, width(axis.Min + tick * axis.Step));
  }
  return widest;
}

// A column's units in brackets as an axis title shows them.
std::string BracketedUnits(std::string_view units) {
  if (units.empty()) return {};
  // A lone dash is bracketed as it stands and does not go through GetNameText.
  if (units == "-") return "[-]";
  return "[" + GetNameText(units, 0, NameComments::Strip) + "]";
}

// The blank before each term's sign: where a long sum may go on in a new line.
std::vector<size_t> TermBreaks(std::string_view text) {
  std::vector<size_t> breaks;
  // Starting at 1 keeps a leading sign on the first line, and the bound leaves room to read two
  // characters ahead. "a + b - c" gives breaks at 1 and 5.
  for (size_t at = 1; at + 2 < text.size(); ++at) {
    if (text[at] == ' ' && (text[at + 1] == '+' || text[at + 1] == '-') && text[at + 2] == ' ')
      breaks.push_back(at);
  }
  return breaks;
}

// Each line as long as the room allows, by the estimate, broken only at terms. The blank stays at the end of
// the line before, since a subscript runs on to a blank.
std::string BrokenToWidth(const std::string& text, int room, int points) {
  if (EstimateTextWidth(text, points) <= room) return text;
  std::string broken;
  size_t line_start = 0;
  size_t last_fit = std::string::npos;
  // Greedy filling: last_fit is the latest break passed, and the line is cut there once the text
  // up to the next break is too wide. "a + b - c" with room for four characters becomes "a \m+ b
  // \m- c". A single term wider than the room stays whole.
  for (const size_t at : TermBreaks(text)) {
    if (last_fit != std::string::npos &&
        EstimateTextWidth(std::string_view(text).substr(line_start, at + 1 - line_start), points) > room) {
      broken += text.substr(line_start, last_fit + 1 - line_start) + "\\m";
      line_start = last_fit + 1;
    }
    // Set after the cut, so last_fit lies at or beyond line_start and the lengths taken from the
    // two stay positive.
    last_fit = at;
  }
  // The loop measures only up to the last break, so the tail after it needs its own check.
  if (last_fit != std::string::npos &&
      EstimateTextWidth(std::string_view(text).substr(line_start), points) > room) {
    broken += text.substr(line_start, last_fit + 1 - line_start) + "\\m";
    line_start = last_fit + 1;
  }
  return broken + text.substr(line_start);
}

}  // namespace

// Counts a backslash and a letter right after it as nothing; a backslash before anything else
// hides only itself. "x\d1\" counts x and 1, which is 14 pixels at a width of 7.
int EstimateTextWidth(std::string_view text) {
  int characters = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      ++characters;
    } else if (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1]))) {
      ++at;  // a code such as \s or \u
    }
  }
  return characters * g_standard_font.CharWidth;
}

int EstimateTextHeight(int points) { return NumberLineHeight(points); }

int EstimateTextWidth(std::string_view text, int points) {
  // Dividing by the same width gives back the character count. The lower limit of 1 avoids a
  // division by zero when the font has no width.
  const int characters = EstimateTextWidth(text) / std::max(g_standard_font.CharWidth, 1);
  return characters * std::max(g_standard_font.CharWidth, NumberDigitWidth(points));
}

int EstimateSmallTextWidth(std::string_view text, int points) {
  const int characters = EstimateTextWidth(text) / std::max(g_standard_font.CharWidth, 1);
  return characters * NumberDigitWidth(points);
}

// Uses the same distances as MakeTitles, so a change to one formula must be made in the other.
// Titles only move outward: one that already stands far enough away is left alone.
void KeepYTitlesClearOfScales(MPRRec& plot) {
  if (plot.Curves.empty()) return;
  const int line_height = g_standard_font.LineHeight;
  // Starting at the second curve is valid because an empty list has returned above. The first
  // curve is taken as the one on the left axis.
  const auto right_curve = std::find_if(plot.Curves.begin() + 1, plot.Curves.end(),
                                        [](const PlotRec& c) { return c.Y.Side == kSecondarySide; });
  for (PlotTextRec& title : plot.Texts) {
    const SmallRectRec& frame = plot.Settings.Frame;
    if (title.AxisLabelKind == AxisTitle::LeftY) {
      const int numbers = ScaleNumberWidth(plot.Curves.front().Y, plot.Settings.Axes[kLeftY].AxisFontSize);
      // With the frame at 100, numbers 74 wide and a line height of 16 the title goes to 100 - 74
      // - 24 = 2. That is 3 short of the least left, so the plot then moves 3 to the right.
      const int left = frame.Left - numbers - RoundToInt(line_height * 1.5L);
      if (title.Bounds.Left <= left) continue;
      OffsetText(title, left - title.Bounds.Left, 0);
      if (left < kLeastTitleLeft) MovePlot(plot, kLeastTitleLeft - left, 0);
    } else if (title.AxisLabelKind == AxisTitle::RightY && right_curve != plot.Curves.end()) {
      const int numbers = ScaleNumberWidth(right_curve->Y, plot.Settings.Axes[kRightY].AxisFontSize);
      const int left = frame.Right + numbers - 5;
      if (title.Bounds.Left < left) OffsetText(title, left - title.Bounds.Left, 0);
    }
  }
}

void PlaceLegendEntry(const MPRRec& plot, PlotTextRec& entry) {
  // Clear of the ticks inside the frame, and of the white that an opaque entry is drawn on.
  constexpr int kInset = 10;
  constexpr int kGap = 4;
  const SmallRectRec& frame = plot.Settings.Frame;
  int top = frame.Top + kInset;
  for (const PlotTextRec& other : plot.Texts) {
    // The entry may already be among the plot's texts and must not be placed below itself. Texts
    // with a LegendLine under 1 are not legend entries and take no room.
    if (&other == &entry || other.LegendLine < 1) continue;
    // A text not yet measured has no real bottom, so one line of its font is assumed. With the
    // frame's top at 50, a first entry at 60 in 12 points reaches 79, and the next starts at 83.
    const int bottom = other.Bounds.Bottom != kUnmeasuredPlotText
                           ? other.Bounds.Bottom
                           : other.Bounds.Top + NumberLineHeight(other.FontSize);
    top = std::max(top, bottom + kGap);
  }
  entry.Bounds = {frame.Left + kLegendSampleWidth + kInset, top, kUnmeasuredPlotText, kUnmeasuredPlotText};
  entry.SavedBounds = entry.Bounds;
  // Comes after the bounds are set, because the room runs from the entry's own left edge to the
  // inset at the right.
  entry.Text = BrokenToWidth(entry.Text, frame.Right - kInset - entry.Bounds.Left, entry.FontSize);
}

// With Greek symbols switched off the name passes through unchanged, codes and all. Otherwise a
// name in the symbol font is wrapped in "\s" and a closing backslash before any accent opening
// goes in front.
std::string FixedVarName(std::string_view name) {
  if (!g_settings.Options.ShowGreekSymbols) return std::string(name);
  const GreekName greek = MakeGreekName(name);
  std::string text = greek.UsesSymbolFont ? "\\s" + greek.Text + "\\" : greek.Text;
  if (const size_t back = text.find("_@"); back != std::string::npos) text.replace(back, 2, "\\n");
  // An accent's span opens at the name, wherever the name stands in a text: in a fit's legend it follows
  // numbers and other names, and the span would otherwise start at the item's start.
  const bool marked = std::ranges::any_of(std::initializer_list<std::string_view>{"\\.", "\\_", "\\^"},
                                          [&](std::string_view code) { return Contains(greek.Text, code); });
  if (marked) text.insert(0, std::string{'\\', kAccentOpening});
  return text;
}

std::string MarkSymbolSubscript(std::string text) {
  // The font code goes between the underscore and the byte after it. Only the first such pair is
  // changed.
  if (const size_t at = text.find("_\xA5"); at != std::string::npos) text.insert(at + 1, "\\s");
  return text;
}

std::string UnitsToPlotText(std::string_view units) {
  std::string text;
  bool in_run = false;
  for (const char c : units) {
    if (in_run && std::string_view(" */^-[]").find(c) != std::string_view::npos) {
      text += '\\';
      in_run = false;
    }
    if (c == '^') {
      text += "\\u";
      in_run = true;
    } else if (c == '_') {
      text += "\\d";
      in_run = true;
    } else {
      text += c;
    }
  }
  return text;
}

// Run 0 reads the table's live cells, and run n reads snapshot n - 1. A row or run out of range
// gives a blank instead of an error, so callers can use one row count for columns of different
// length.
Real ColumnValue(const TableColumnRec& column, int row, int run) {
  if (run >= 1) {
    if (run > std::ssize(column.RunSnapshots)) return kBlankCell;
    const std::vector<Real>& values = column.RunSnapshots[run - 1];
    return row >= 1 && row <= std::ssize(values) ? values[row - 1] : kBlankCell;
  }
  return row >= 1 && row <= std::ssize(column.Cells) ? column.Cell(row).Value : kBlankCell;
}

// The first column's snapshot gives the length for the whole run. A run that has no snapshot has 0
// rows.
int RowsOfRun(const TableRec& table, int run) {
  if (run < 1) return table.Rows;
  if (table.Columns.empty() || run > std::ssize(table.Columns.front().RunSnapshots)) return 0;
  return static_cast<int>(table.Columns.front().RunSnapshots[run - 1].size());
}

// Returns a pointer into the table's own columns, so it must not be kept across a change to them.
// If several columns hold the same variable, the first one wins.
const TableColumnRec* FindKeyedColumn(const TableRec& table, int key) {
  if (!KeysAreVariables(table.Kind)) return table.HasColumn(key) ? &table.Column(key) : nullptr;
  const auto found = std::find_if(table.Columns.begin(), table.Columns.end(),
                                  [&](const TableColumnRec& column) { return column.VariableIndex == key; });
  return found == table.Columns.end() ? nullptr : &*found;
}

void ShowColumnNotFound(const TableRec& table, int key) {
  // A key without a variable in the main module is shown as a number, such as "AxisVar=7".
  const std::string name = MainVariable(key) ? VariableName(key) : fmt::format("AxisVar={}", key);
  ShowMessageBox(MessageText(Msg::ColumnNotFoundInTable, name,
                             fmt::format("the {}", TableKindName(table.Kind)), "named " + table.TableName),
                 MessageKind::WarningOkCancel);
}

PlotSetup PlotSetup::ForNewPlot(bool bar_plot) {
  PlotSetup setup;
  // Read before the new plot is created, so that it holds the plot shown until then.
  setup.ShownPlot = g_plots.ShownPlot;
  setup.BarPlot = bar_plot;
  setup.CurvePlot = CreateMPRPtr();
  setup.NewPlot = true;
  // With no table at all the setup still gets the Parametric kind. Table() can then be null, which
  // NewPlotLine reports.
  setup.SetTable(FirstExistingKind(static_cast<int>(TableKind::Parametric)).value_or(TableKind::Parametric),
                 0);
  return setup;
}

// Starts from the table kind of the plot's last curve, so that further curves come from the same
// source. If that kind has no table any more, another existing kind is taken.
PlotSetup PlotSetup::ForOverlay(int plot_no) {
  PlotSetup setup;
  setup.ShownPlot = g_plots.ShownPlot;
  setup.CurvePlot = plot_no;
  setup.NewPlot = false;
  setup.Overlay = true;
  int source = static_cast<int>(TableKind::Parametric);
  int run = 0;
  if (const MPRRec* plot = PlotOf(plot_no)) {
    setup.RememberAxes(*plot);
    if (!plot->Curves.empty() && plot->Curves.back().Source >= 1) {
      source = plot->Curves.back().Source;
      // For an Integral curve TableNo holds the run, as NewPlotLine stores it.
      if (source == static_cast<int>(TableKind::Integral)) run = plot->Curves.back().TableNo;
    }
  }
  const TableKind kind = FirstExistingKind(source).value_or(TableKind::Parametric);
  // The run number means something only for an Integral table. For the other kinds 0 is passed,
  // and SetTable then settles the number.
  setup.SetTable(kind, kind == TableKind::Integral ? run : 0);
  return setup;
}

// On the bottom and left axes the last curve's scale is remembered, on the top and right axes the
// first one's. The two flags also tell MakeTitles that a secondary axis already has its title.
void PlotSetup::RememberAxes(const MPRRec& plot) {
  UpperXDone = RightYDone = false;
  for (const PlotRec& curve : plot.Curves) {
    if (curve.X.Side == kSecondarySide) {
      if (!UpperXDone) Remember(Memory[kTopX], curve.X);
      UpperXDone = true;
    } else {
      Remember(Memory[kBottomX], curve.X);
    }
    if (curve.Y.Side == kSecondarySide) {
      if (!RightYDone) Remember(Memory[kRightY], curve.Y);
      RightYDone = true;
    } else {
      Remember(Memory[kLeftY], curve.Y);
    }
  }
  NextStyle = static_cast<int>(plot.Curves.size()) + 1;
}

// An unknown Parametric or Lookup number falls back to the current table of that kind, and Arrays
// has just one table, number 0. An Integral run is kept unchecked, since reading a run that does
// not exist gives 0 rows.
void PlotSetup::SetTable(TableKind kind, int table_no) {
  kind_ = kind;
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) {
    if (!TablesOf(kind).Tables.Has(table_no)) table_no = TablesOf(kind).CurrentTable;
  } else if (kind == TableKind::Arrays) {
    table_no = 0;
  }
  table_no_ = table_no;
}

// Looks the table up on each call and may return null. All runs of an Integral table share one
// record; table_no_ only selects the snapshot.
const TableRec* PlotSetup::Table() const {
  if (kind_ == TableKind::Parametric || kind_ == TableKind::Lookup)
    return TablesOf(kind_).Tables.Find(table_no_);
  return CurrentTable(kind_);
}

int PlotSetup::TableRows() const {
  const TableRec* table = Table();
  return table ? RowsOfRun(*table, kind_ == TableKind::Integral ? table_no_ : 0) : 0;
}

// With a first index of 0 the offset is 1, so index 0 is row 1. Subtracting it turns a row back
// into the index that messages show.
int PlotSetup::RowOffset() const { return kind_ == TableKind::Arrays ? 1 - g_tables.ArraysFirstIndex : 0; }

std::vector<ColumnEntry> PlotSetup::Columns() const {
  const TableRec* table = Table();
  return table ? TableColumnEntries(*table) : std::vector<ColumnEntry>();
}

std::vector<ColumnEntry> TableColumnEntries(const TableRec& table) {
  std::vector<ColumnEntry> entries;
  const TableKind kind = table.Kind;
  for (int number = 1; number <= table.ColumnCount(); ++number) {
    const TableColumnRec& column = table.Column(number);
    ColumnEntry entry{.Column = number, .Key = number, .IsString = column.IsString};
    if (KeysAreVariables(kind)) {
      entry.Key = column.VariableIndex;
      entry.Name = VariableName(column.VariableIndex);
      if (const VariableRec* variable = MainVariable(column.VariableIndex)) {
        // For a known variable its own flag replaces the column's, and an Integral column then
        // never counts as string. A column whose variable is unknown keeps its own flag and has an
        // empty name.
        entry.IsString = kind == TableKind::Parametric && variable->IsString;
      }
    } else {
      entry.Name = ColumnHeaderName(column);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<ColumnEntry> PlotSetup::ColumnByKey(int key) const {
  for (ColumnEntry& entry : Columns()) {
    if (entry.Key == key) return std::move(entry);
  }
  return std::nullopt;
}

// Ignores case and returns the first match, so of two columns with the same header only the left
// one can be found by name.
std::optional<ColumnEntry> PlotSetup::ColumnByName(std::string_view name) const {
  for (ColumnEntry& entry : Columns()) {
    if (EqualsNoCase(entry.Name, name)) return std::move(entry);
  }
  return std::nullopt;
}

std::pair<int, int> PlotSetup::ProposedRows() const {
  const TableRec* table = Table();
  const int rows = TableRows();
  if (!table || rows < 1) return {1, 1};
  // Arrays are proposed as indices, not rows: 10 rows with a first index of 0 give 0 to 9. Their
  // empty end rows are not cut.
  if (kind_ == TableKind::Arrays) return {g_tables.ArraysFirstIndex, rows + g_tables.ArraysFirstIndex - 1};
  int first = 1;
  int last = rows;
  if (kind_ == TableKind::Parametric) {
    // A table that has not chosen its runs solves all of them.
    first = std::clamp(table->FirstRun, 1, rows);
    last = table->LastRun < 1 ? rows : std::clamp(table->LastRun, first, rows);
  }
  const int run = kind_ == TableKind::Integral ? table_no_ : 0;
  const auto empty = [&](int row) {
    // One value in any column is enough to keep the row.
    return std::all_of(table->Columns.begin(), table->Columns.end(),
                       [&](const TableColumnRec& column) { return IsBlank(ColumnValue(column, row, run)); });
  };
  // Cutting stops at row 2 so that two points remain to plot. In 10 rows with 7 to 10 empty, the
  // proposal ends at 6.
  const int floor = last > 2 ? 2 : 1;
  while (last > floor && empty(last)) --last;
  // The cut can pass below a first run that starts late, so the range is kept from turning round.
  return {first, std::max(first, last)};
}

// The first pair of values sets the direction and each later pair must follow it, so 1, 3, 2 fails
// at the third row. Two equal neighbours fail as well. A column that cannot be found does not
// forbid smoothing.
bool PlotSetup::OktoSmooth(int x_column) const {
  if (BarPlot) return false;
  const TableRec* table = Table();
  if (!table || !table->HasColumn(x_column)) return true;
  const TableColumnRec& column = table->Column(x_column);
  const int run = kind_ == TableKind::Integral ? table_no_ : 0;
  const int rows = TableRows();
  if (rows < 2) return false;
  const bool decreasing = ColumnValue(column, 1, run) >= ColumnValue(column, 2, run);
  for (int row = 2; row <= rows; ++row) {
    const Real before = ColumnValue(column, row - 1, run);
    const Real value = ColumnValue(column, row, run);
    if (before == value || (value < before) != decreasing) return false;
  }
  return true;
}

// Uncertainty in either column is enough, but the y column must belong to a variable, and the
// table must be set to show uncertainty.
bool PlotSetup::CanShowErrorBars(int x_column, int y_column) const {
  const TableRec* table = Table();
  if (kind_ != TableKind::Parametric || !table || !table->ShowUncertainty) return false;
  if (!table->HasColumn(y_column) || table->Column(y_column).VariableIndex <= 0) return false;
  const auto has_uncertainty = [&](int column) {
    return table->HasColumn(column) && table->Column(column).HasUncertainties;
  };
  return has_uncertainty(y_column) || has_uncertainty(x_column);
}

std::optional<ScaleProposal> PlotSetup::ScaleMinMax(const std::vector<int>& columns, bool log) const {
  const TableRec* table = Table();
  if (!table) return std::nullopt;
  const int run = kind_ == TableKind::Integral ? table_no_ : 0;
  const int rows = TableRows();
  // The starting values act as marks for "nothing found yet": low keeps its mark when each cell is
  // blank, and the function then returns nothing.
  Real low = kBlankCell;
  Real high = -kBlankCell;
  for (const int number : columns) {
    if (!table->HasColumn(number)) continue;
    const TableColumnRec& column = table->Column(number);
    for (int row = 1; row <= rows; ++row) {
      // Strings have no size, so their row numbers give the range, just as ReadAxis plots them.
      const Real value = column.IsString ? row : ColumnValue(column, row, run);
      if (IsBlank(value)) continue;
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }
  if (std::fabs(low) == kBlankCell) return std::nullopt;
  return ProposeScale(log, low, high);
}

// Must run for x before y: the x pass stores its values with the blanks still in, and the y pass
// pairs them up and removes incomplete points from both axes. False means the curve is to be
// dropped.
bool PlotSetup::ReadAxis(PlotRec& curve, const TableRec& table, bool is_y) {
  CurveAxis& axis = is_y ? curve.Y : curve.X;
  const int index = is_y ? 1 : 0;
  const TableColumnRec* column = FindKeyedColumn(table, axis.Column);
  if (!column) {
    ShowColumnNotFound(table, axis.Column);
    return false;
  }
  const int run = kind_ == TableKind::Integral ? table_no_ : 0;
  StringAxis[index] = column->IsString;
  // A string axis places its points at the row numbers, one step apart, and shows strings as
  // labels, so a log scale and minor ticks are turned off.
  if (column->IsString) {
    axis.Log = false;
    axis.LabelFormat.Style = NumberStyle::String;
    axis.MinorTicks = 0;
    axis.Step = 1;
    const MPRRec* plot = PlotOf(CurvePlot);
    // An overlaid curve shares the limits of the plot's first curve.
    if (Overlay && plot && !plot->Curves.empty()) {
      const CurveAxis& first = is_y ? plot->Curves.front().Y : plot->Curves.front().X;
      axis.Min = first.Min;
      axis.Max = first.Max;
    } else {
      // Half a step of space at each end: rows 1 to 4 give an axis from 0.5 to 4.5.
      axis.Min = curve.FirstRow - 0.5L;
      axis.Max = curve.LastRow + 0.5L;
    }
  }
  // The name by which a missing value is reported.
  std::string name;
  if (kind_ == TableKind::Parametric) {
    name = VariableName(column->VariableIndex);
  } else if (kind_ != TableKind::Integral) {
    name = ColumnHeaderName(*column);
  }
  const VariableRec* variable =
      kind_ == TableKind::Parametric ? MainVariable(column->VariableIndex) : nullptr;
  const bool uncertainties = variable && !IsBlank(variable->Uncertainty) && column->HasUncertainties;

  const int first = std::max(curve.FirstRow, 1);
  // The requested rows are cut to those that exist, so a last row beyond the table is harmless. If
  // no row is left, the loop is skipped and NewPlotLine reports that there is no data.
  const int last = std::min(curve.LastRow, RowsOfRun(table, run));
  std::vector<Real> values;
  std::vector<Real> errors;
  std::vector<int> rows;
  values.reserve(std::max(last - first + 1, 0));
  bool asked = false;
  for (int row = first; row <= last; ++row) {
    const Real value = column->IsString ? row : ColumnValue(*column, row, run);
    // A macro that logs, like a batch run, has nobody to ask: the rows are left out.
    if (IsBlank(value) && !asked && AskMissing && !g_mode.BatchMode && !g_mode.MacroLogOn) {
      const std::string where =
          fmt::format("{} for {}{}", row - RowOffset(), name, MessageText(Msg::ContinuePlottingQuestion));
      const Answer answer =
          ShowMessageBox(MessageText(Msg::MissingDataInRow, where, ""), MessageKind::WarningYesNo);
      if (answer == Answer::No) return false;
      // Yes silences the question for later passes and curves too, while asked silences it only
      // for the rest of this pass.
      if (answer == Answer::Yes) AskMissing = false;
      asked = true;
    }
    if (axis.Log && value <= 0) {
      ShowMessageBox(MessageText(Msg::LogOfNonPositiveInRow, row - RowOffset()), MessageKind::Error);
      return false;
    }
    const Real error = axis.ErrorBars && uncertainties && !IsBlank(value) ? column->Cell(row).Uncertainty : 0;
    // Blanks are stored too. Skipping them here would shift the later points of x against those of
    // y.
    values.push_back(value);
    // A missing uncertainty becomes 0, which keeps the errors as long as the values.
    errors.push_back(IsBlank(error) ? 0 : error);
    // The array index of the point: row 3 with a first index of 0 is 2.
    if (!is_y) rows.push_back(g_tables.ArraysFirstIndex + row - 1);
  }
  if (!is_y) {
    axis.Values = std::move(values);
    if (axis.ErrorBars) axis.Upper.Errors = std::move(errors);
    if (ShowArrayIndices) PointRows = std::move(rows);
    return true;
  }
  // Both passes read the same rows, so point i of x and of y share their row: keep those with both values.
  CurveAxis& x_axis = curve.X;
  std::vector<Real> kept_x;
  std::vector<Real> kept_x_errors;
  std::vector<Real> kept_y;
  std::vector<Real> kept_y_errors;
  std::vector<int> kept_rows;
  for (size_t at = 0; at < values.size(); ++at) {
    if (IsBlank(values[at]) || IsBlank(x_axis.Values[at])) continue;
    kept_x.push_back(x_axis.Values[at]);
    kept_y.push_back(values[at]);
    if (x_axis.ErrorBars && at < x_axis.Upper.Errors.size()) kept_x_errors.push_back(x_axis.Upper.Errors[at]);
    if (axis.ErrorBars) kept_y_errors.push_back(errors[at]);
    // PointRows is empty when indices are not shown, because NewPlotLine clears it before the x
    // pass.
    if (at < PointRows.size()) kept_rows.push_back(PointRows[at]);
  }
  x_axis.Values = std::move(kept_x);
  if (x_axis.ErrorBars) x_axis.Upper.Errors = std::move(kept_x_errors);
  axis.Values = std::move(kept_y);
  if (axis.ErrorBars) axis.Upper.Errors = std::move(kept_y_errors);
  if (ShowArrayIndices) PointRows = std::move(kept_rows);
  return true;
}

// Writes a title only for the first curve or for the first use of a secondary axis, so further
// curves on the same axis leave the titles alone. The curve must already be in the plot's list,
// and its scale must be final, since the width of the numbers places the y title.
void PlotSetup::MakeTitles(int plot_no, PlotRec& curve) {
  MPRRec& plot = *PlotOf(plot_no);
  const OptionsRec& options = g_settings.Options;
  const SmallRectRec frame = plot.Settings.Frame;
  const int line_height = g_standard_font.LineHeight;
  // A Parametric axis takes its units from the variable; the others use the text in XUnits or
  // YUnits. That text gets brackets only for an Integral table.
  const auto units_part = [&](const CurveAxis& axis, const std::string& units) {
    if (kind_ == TableKind::Parametric) {
      const VariableRec* variable = MainVariable(axis.Column);
      return UnitsToPlotText(variable ? BracketedUnits(variable->Units) : std::string());
    }
    if (kind_ == TableKind::Integral) return UnitsToPlotText(units.empty() ? units : "[" + units + "]");
    return UnitsToPlotText(units);
  };
  if (curve.LineNo == 1 || (curve.X.Side == kSecondarySide && !UpperXDone)) {
    // The backslash before the units ends a subscript or symbol run that the name left open, which
    // would otherwise go on into the units.
    const std::string text =
        MarkSymbolSubscript(FixedVarName(curve.X.ColumnName)) + "  \\" + units_part(curve.X, XUnits);
    PlotTextRec& title = *NewText(plot_no, text,
                                  {.FontIndex = options.PlotTextFont[0],
                                   .FontSize = options.PlotTextSize[0] * 5 / 4,
                                   .FontStyle = kBold});
    if (curve.X.Side == kSecondarySide) {
      AxisSettings& upper = plot.Settings.Axes[kTopX];
      const AxisSettings& lower = plot.Settings.Axes[kBottomX];
      upper.AxisFontIndex = lower.AxisFontIndex;
      upper.AxisFontSize = lower.AxisFontSize;
      upper.AxisFontStyle = lower.AxisFontStyle;
      upper.AxisColor = lower.AxisColor;
      // Ticks with a negative length point out of the frame and push the title further away.
      const int numbers = std::max(-plot.Settings.TickLength, 0) + NumberLineHeight(upper.AxisFontSize);
      // With a line height of 16, ticks of -8, 12 point numbers and a 15 point title, the title
      // stands max(28, 27 + 24) = 51 above the frame.
      title.Bounds.Top =
          frame.Top - std::max(line_height * 9 / 5, numbers + NumberLineHeight(title.FontSize));
      title.AxisLabelKind = AxisTitle::TopX;
    } else {
      const int numbers = std::max(-plot.Settings.TickLength, 0) +
                          NumberLineHeight(plot.Settings.Axes[kBottomX].AxisFontSize);
      title.Bounds.Top = frame.Bottom + std::max(line_height * 6 / 5, numbers + line_height / 5);
      title.AxisLabelKind = AxisTitle::BottomX;
    }
    title.Bounds.Left = (frame.Left + frame.Right + 1) / 2 - EstimateTextWidth(text, title.FontSize) / 2;
    title.Bounds.Right = title.Bounds.Bottom = kUnmeasuredPlotText;
    title.SavedBounds = title.Bounds;
    // A top title closer than 30 to the window's upper edge moves the whole plot down by what is
    // lacking.
    if (curve.X.Side == kSecondarySide && title.Bounds.Top < 30) MovePlot(plot, 0, 30 - title.Bounds.Top);
  }
  // Read again here, since the top title may just have moved the plot; the earlier copy would put
  // the y title at the old place.
  const SmallRectRec moved = plot.Settings.Frame;
  if (curve.LineNo == 1 || (curve.Y.Side == kSecondarySide && !RightYDone)) {
    const std::string text =
        MarkSymbolSubscript(FixedVarName(curve.Y.ColumnName)) + "  " + units_part(curve.Y, YUnits);
    if (curve.Y.Side == kSecondarySide) {
      AxisSettings& right = plot.Settings.Axes[kRightY];
      const AxisSettings& left = plot.Settings.Axes[kLeftY];
      right.AxisFontIndex = left.AxisFontIndex;
      right.AxisFontSize = left.AxisFontSize;
      right.AxisFontStyle = left.AxisFontStyle;
      right.AxisColor = left.AxisColor;
    }
    PlotTextRec& title = *NewText(plot_no, text,
                                  {.Orientation = TextOrientation::Vertical,
                                   .FontIndex = options.PlotTextFont[1],
                                   .FontSize = options.PlotTextSize[1] * 5 / 4,
                                   .FontStyle = kBold});
    const int numbers = ScaleNumberWidth(
        curve.Y, plot.Settings.Axes[curve.Y.Side == kSecondarySide ? kRightY : kLeftY].AxisFontSize);
    if (curve.Y.Side == kSecondarySide) {
      title.Bounds.Left = moved.Right + numbers - 5;
      title.AxisLabelKind = AxisTitle::RightY;
    } else {
      title.Bounds.Left = moved.Left - numbers - RoundToInt(line_height * 1.5L);
      title.AxisLabelKind = AxisTitle::LeftY;
      // Wide numbers would push the title out of the window, and kept at its edge it would stand on them:
      // the plot moves right to make room, as it moves down for a title above it.
      if (title.Bounds.Left < kLeastTitleLeft) {
        const int room = kLeastTitleLeft - title.Bounds.Left;
        MovePlot(plot, room, 0);
        // Set after the move, so the title ends at the window's edge whatever the move did to it.
        title.Bounds.Left = kLeastTitleLeft;
      }
    }
    title.Bounds.Left = std::max(title.Bounds.Left, kLeastTitleLeft);
    const SmallRectRec& placed = plot.Settings.Frame;
    // The text runs vertically, so its estimated width is its height on the plot, and half of it
    // centres the title on the frame.
    title.Bounds.Top = (placed.Top + placed.Bottom) / 2 - EstimateTextWidth(text, title.FontSize) / 2;
    title.Bounds.Right = title.Bounds.Bottom = kUnmeasuredPlotText;
    title.SavedBounds = title.Bounds;
  }
}

// Works on a copy of CurveTemplate and touches the plot only after both axes are read. A failure
// therefore leaves the plot's curves and frame as they were, and the template can serve for the
// next curve.
bool PlotSetup::NewPlotLine(int plot_no) {
  MPRRec* plot = PlotOf(plot_no);
  const TableRec* table = Table();
  if (!plot) return false;
  if (!table) {
    ShowMessageBox(MessageText(Msg::PlotTableMissing, TableKindWord(kind_)), MessageKind::Error);
    return false;
  }
  PlotRec curve = CurveTemplate;
  curve.X.Values.clear();
  curve.Y.Values.clear();
  int last_sequence = 0;
  if (Overlay && !plot->Curves.empty()) {
    last_sequence = plot->Curves.back().AnimationFrame;
  } else {
    // Line number 1 makes MakeTitles write both titles. An overlay keeps the number from the
    // template.
    curve.LineNo = 1;
  }
  curve.TableNo = 0;
  curve.ZColumn = 0;
  curve.ZColumnName.clear();
  curve.ColorColumnName.clear();
  curve.ContourColor = -1;
  // Each curve gets the number after the last curve's, and the first curve of a plot gets 1.
  curve.AnimationFrame = last_sequence + 1;
  curve.SymmetricErrors = true;
  curve.IsolineValue = kNoIsoline;
  curve.Source = static_cast<int>(kind_);
  PointRows.clear();
  for (CurveAxis* axis : {&curve.X, &curve.Y}) {
    axis->Upper = {};
    axis->Lower = {};
  }
  switch (kind_) {
    case TableKind::Parametric:
    case TableKind::Lookup:
      // Parametric and Lookup curves store the table itself, its number and its name. An Integral
      // curve stores the run as TableNo, which ForOverlay reads back.
      curve.TableNo = TableNumberOf(*table);
      curve.Table = table;
      curve.TableName = table->TableName;
      break;
    case TableKind::Integral:
      curve.TableNo = table_no_;
      break;
    case TableKind::Arrays:
      break;
  }
  // The order matters, as the y pass needs the x values. If x fails, y is not read, so the user
  // sees one message and not two.
  if (!ReadAxis(curve, *table, false) || !ReadAxis(curve, *table, true)) return false;
  // Can happen although rows were read, when no row has both values.
  if (curve.NPoints() < 1) {
    ShowMessageBox(MessageText(Msg::NoData), MessageKind::Error);
    return false;
  }
  const bool first_curve = !Overlay || plot->Curves.empty();
  // A first curve sets the frame from the options and removes curves left in the plot. An overlay
  // keeps the frame, so the curves already there stay in place.
  if (first_curve) {
    const OptionsRec& options = g_settings.Options;
    SmallRectRec& frame = plot->Settings.Frame;
    frame.Left = options.PlotMarginLeft;
    frame.Top = options.PlotMarginTop + kPlotTabHeight;
    frame.Right = frame.Left + options.PlotWidth;
    frame.Bottom = frame.Top + options.PlotHeight;
    plot->Curves.clear();
  }
  plot->Curves.push_back(std::move(curve));
  // Uses the curve in the list, because the local one has been moved from.
  MakeTitles(plot_no, plot->Curves.back());
  return true;
}

}  // namespace zor
