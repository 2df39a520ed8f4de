#pragma once

// Curves of x-y and bar plots from two columns of a table. The plot setup dialog and the replay of its
// macro lines both fill a PlotSetup and let it make the curves.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/plot/nice_scale.h"
#include "engine/plot/plot.h"
#include "engine/tables/table.h"

namespace zor {

// The standard font's average character width and line height, in pixels, for placing titles and labels.
// The desktop measures them; the engine's figures stand in for batch runs.
struct StandardFontMetrics {
  int CharWidth = 7;
  int LineHeight = 16;
};
inline StandardFontMetrics g_standard_font;

// The displayed characters of a plot text times the average character width; codes count nothing.
int EstimateTextWidth(std::string_view text);
// The same in a plot font of that many points, where that is wider than the standard font.
int EstimateTextWidth(std::string_view text, int points);
// The same in a plot font of that many points, however wide the standard font is: for small texts such as
// the labels of a property plot's lines.
int EstimateSmallTextWidth(std::string_view text, int points);
// The height of a line of text in a plot font of that many points.
int EstimateTextHeight(int points);

// Plot-text forms of names and units: "\s" the Symbol font, "\u" a superscript, "\d" a subscript, and a
// single backslash ends the run.
std::string FixedVarName(std::string_view name);

// Moves the y axes' titles away from the frame as far as their scales' numbers now reach, as a new plot
// places them; the plot moves right when the left title would leave the window.
void KeepYTitlesClearOfScales(MPRRec& plot);

// Places a new legend entry inside the frame: its sample clear of the left axis, and the entry below those
// that the plot has, clear of them. A text too long to end clear of the right edge, such as a fit's equation,
// goes on in a new line before one of its terms (" + " or " - ").
void PlaceLegendEntry(const MPRRec& plot, PlotTextRec& entry);
std::string MarkSymbolSubscript(std::string text);
std::string UnitsToPlotText(std::string_view units);

// One column that a list of the setup offers.
struct ColumnEntry {
  std::string Name;  // the variable, or the header up to its line break
  int Column = 0;    // in the table, from 1
  int Key = 0;       // what a curve stores: the variable of a Parametric or Integral column, else Column
  bool IsString = false;
};

// The columns of a table as the lists of the plot dialogs offer them.
std::vector<ColumnEntry> TableColumnEntries(const TableRec& table);

// An axis of the plot being added to, as the setup found it.
struct AxisMemory {
  bool Exists = false;
  Real Min = 0;
  Real Max = 1;
  Real Step = 0;
  int Intervals = 5;
  bool Log = false;
  NumberFormatRec Format = {NumberStyle::Auto, 3};
};

class PlotSetup {
 public:
  // A new plot: it is made now, and the caller disposes of it when the user cancels.
  static PlotSetup ForNewPlot(bool bar_plot);
  // More curves on an existing plot.
  static PlotSetup ForOverlay(int plot_no);

  // --- the table that the curves come from
  TableKind Kind() const { return kind_; }
  // Parametric and Lookup tables: the table; Integral: the run's tab, 0 for the rows that it shows.
  int TableNo() const { return table_no_; }
  void SetTable(TableKind kind, int table_no);
  const TableRec* Table() const;
  int TableRows() const;
  int RowOffset() const;  // what turns an Arrays index into a row
  std::vector<ColumnEntry> Columns() const;
  std::optional<ColumnEntry> ColumnByKey(int key) const;
  std::optional<ColumnEntry> ColumnByName(std::string_view name) const;

  // The rows to propose: a Parametric table's runs, else every row, less the empty rows at the end.
  std::pair<int, int> ProposedRows() const;
  // Whether a spline can go through the x column: its values must keep one direction.
  bool OktoSmooth(int x_column) const;
  // Whether the columns have uncertainties to show as error bars.
  bool CanShowErrorBars(int x_column, int y_column) const;

  // The data range of the columns over every row of the table, and the scale it suggests. Nothing when
  // the columns hold no value.
  std::optional<ScaleProposal> ScaleMinMax(const std::vector<int>& columns, bool log) const;

  // Makes one curve from CurveTemplate on the plot. False, with the message shown, when it could not.
  bool NewPlotLine(int plot_no);

  // The plot that receives the curves, and the one that was shown before.
  int CurvePlot = 0;
  int ShownPlot = 0;
  bool NewPlot = true;
  bool BarPlot = false;

  PlotRec CurveTemplate;
  bool Overlay = false;
  bool AskMissing = true;  // once answered Yes, missing values are left out without asking again
  bool UpperXDone = false;
  bool RightYDone = false;
  std::string XUnits;
  std::string YUnits;
  bool ShowArrayIndices = false;
  std::vector<int> PointRows;  // of the last curve, the array index of each point
  std::array<bool, 2> StringAxis = {};
  int NextStyle = 1;  // where automatic symbols and colours begin
  std::array<AxisMemory, kPlotAxisCount> Memory;

 private:
  // Fills the memory of the plot's axes, and the table of its last curve.
  void RememberAxes(const MPRRec& plot);
  bool ReadAxis(PlotRec& curve, const TableRec& table, bool is_y);
  void MakeTitles(int plot_no, PlotRec& curve);

  TableKind kind_ = TableKind::Parametric;
  int table_no_ = 0;
};

// The value of a column's cell, in the run of an Integral table's tab when run >= 1.
Real ColumnValue(const TableColumnRec& column, int row, int run);
// The rows of a table, or of the run of an Integral table's tab.
int RowsOfRun(const TableRec& table, int run);
// The column of the table that a curve's key names: a variable for Parametric and Integral tables.
const TableColumnRec* FindKeyedColumn(const TableRec& table, int key);
// Tells the user that no column of the table has the key.
void ShowColumnNotFound(const TableRec& table, int key);

}  // namespace zor
