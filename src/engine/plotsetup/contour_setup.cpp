/*
 * Turns the choices of a contour dialog or macro into a curve of contour lines, colour bands or a
 * 3-D surface. MakeContourPlot reads the limits and levels, gathers the table's points, thins
 * them, and then creates or changes a plot; a refusal before that point leaves the plots as they
 * were. Gridding follows, and the grid goes to the surface, line or band storage according to the
 * curve's kind. A later failure undoes what was added, and the shared error state is cleared
 * before thinning and after a reported failure. ProposeContourLimits and ProposalBoxes go the
 * other way, from a column's data to suggested limit texts, and ContourMacroLine writes the
 * choices as one macro command.
 */
#include "engine/plotsetup/contour_setup.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <utility>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/sentinels.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "engine/plotsetup/band_options.h"
#include "engine/plotsetup/surface_setup.h"

namespace zor {
namespace {

constexpr int kBold = 1;  // of FontStyle
// Proposed when the data's lowest and highest values differ by less than 1E-6.
constexpr int kSingleValueDivisions = 5;
// Bounds the loop in TightenDivisions, which otherwise ends with a pass that changes nothing.
constexpr int kMostTighteningPasses = 1000;
constexpr int kSurfaceTitleLeft = 10;
// Added to kPlotTabHeight, so the first title starts below the tabs.
constexpr int kSurfaceTitleTop = 25;  // in the viewer
constexpr int kSurfaceTitleStep = 15;
// A cap, not a fixed size: an option of 12 becomes 10, while 8 stays 8.
constexpr int kLargestSurfaceTitle = 10;  // points

// kNotSet and whatever lies above it count as blank, so this is a comparison and not a test for
// equality.
bool IsBlankCell(Real value) { return value >= kNotSet; }

// Refuses without a message box: the sound and the field in the result are what the caller gets.
// Too many levels are refused separately, because that case has a message of its own.
ContourResult Refuse(ContourField field) {
  PlaySignal(Signal::ErrorSound);
  return {.Refused = field};
}

// Undoes Log10Of, which brings positions and limits worked out in logarithms back to the axis's
// own values.
Real Power10(Real exponent) { return RaiseToPower(10, exponent); }

// Scattered points of three columns, or of a block of the table read as a grid of heights.
class ContourGathering {
 public:
  // The rows are table rows counted from 1, with the row offset already added, and both ends are
  // included. The setup, the table and ask_missing are held by reference and must outlive the
  // gathering. The run is 0 except for an Integral table.
  ContourGathering(const PlotSetup& tables, const TableRec& table, int first_row, int last_row,
                   bool& ask_missing)
      : tables_(tables),
        table_(table),
        first_(first_row),
        last_(last_row),
        run_(tables.Kind() == TableKind::Integral ? tables.TableNo() : 0),
        entries_(tables.Columns()),
        ask_missing_(ask_missing) {}

  // Nothing when the user stopped at a missing value, a column is gone or memory ran out, the message
  // shown. The keys are those that the curve stores.
  // A colour key other than 0 gathers the column that colours a surface as well.
  std::optional<ScatteredData> Columns(const std::array<int, 3>& keys, int color_key = 0);
  // The axes' limits must have been read before, because the cells get their coordinates from
  // them.
  std::optional<ScatteredData> Grid(const CurveAxis& x, const CurveAxis& y, int first_column,
                                    int last_column);

 private:
  // False when the user would rather not go on past a blank cell.
  bool GoOnPast(int row, std::string_view name);
  // False, with message 413 shown, when the arrays cannot have that many points.
  static bool Reserve(ScatteredData& data, size_t count);
  // The name by which a missing value of the table's column is reported: an Integral table's go without.
  std::string MissingName(const TableColumnRec& column) const;

  const PlotSetup& tables_;
  const TableRec& table_;
  const int first_;
  const int last_;
  const int run_;
  const std::vector<ColumnEntry> entries_;
  // The caller's own flag: a Yes clears it there, so later gatherings with the same ContourRun go
  // on without asking.
  bool& ask_missing_;
  bool asked_ = false;  // in this OK
};

// True means that the blank is to be left out and the gathering goes on; after false the caller
// must give up, the messages having been shown.
bool ContourGathering::GoOnPast(int row, std::string_view name) {
  // A macro that logs, like a batch run, has nobody to ask: the rows are left out.
  if (asked_ || !ask_missing_ || g_mode.BatchMode || g_mode.MacroLogOn) return true;
  asked_ = true;
  // The offset is taken off again, so the user sees the row number as the choices count it: table
  // row 7 with an offset of 2 is reported as 5.
  const std::string where =
      fmt::format("{} for {}{}", row - tables_.RowOffset(), name, MessageText(Msg::ContinuePlottingQuestion));
  if (ShowMessageBox(MessageText(Msg::MissingDataInRow, where, ""), MessageKind::WarningYesNo) ==
      Answer::No) {
    // The curve is taken back with the name of the column that stopped it.
    ShowMessageBox(std::string(name), MessageKind::Error);
    return false;
  }
  ask_missing_ = false;
  return true;
}

// Asks for the room before a cell is read, so that a block too large for memory is found out here
// and not halfway through the table.
bool ContourGathering::Reserve(ScatteredData& data, size_t count) {
  try {
    for (std::vector<Real>* values : {&data.X, &data.Y, &data.Z}) values->reserve(count);
    return true;
  } catch (const std::bad_alloc&) {
    // Gives back what was already reserved before the message box needs memory itself.
    data = {};
    ShowMessageBox(
        MessageText(Msg::OutOfMemory, std::to_string(static_cast<int>(Msg::NotEnoughMemoryForProcess))),
        MessageKind::WarningOkCancel);
    return false;
  }
}

std::string ContourGathering::MissingName(const TableColumnRec& column) const {
  if (tables_.Kind() == TableKind::Integral) return {};
  // The column's index is its distance from the start of the table's array, so the argument must
  // be an element of that array and not a copy. The third column gives 2; a place beyond the
  // entries gives an empty name.
  const size_t place = static_cast<size_t>(&column - table_.Columns.data());
  return place < entries_.size() ? entries_[place].Name : std::string();
}

// Reads column after column, so a blank met in one column can't yet remove its row from the
// others. Blanks are stored like values at first, and the incomplete rows are taken out at the
// end.
std::optional<ScatteredData> ContourGathering::Columns(const std::array<int, 3>& keys, int color_key) {
  ScatteredData data;
  // Both end rows count: 3 to 7 are 5 rows.
  const int rows = last_ - first_ + 1;
  if (!Reserve(data, static_cast<size_t>(rows))) return std::nullopt;
  std::vector<Real>* targets[4] = {&data.X, &data.Y, &data.Z, &data.Color};
  const int all_keys[4] = {keys[0], keys[1], keys[2], color_key};
  // Without a colour key the Color array stays empty, which is how TakeDecades tells that there is
  // no colour to carry along.
  const size_t gathered = color_key != 0 ? 4 : 3;
  bool blanks = false;
  for (size_t a = 0; a < gathered; ++a) {
    const TableColumnRec* column = FindKeyedColumn(table_, all_keys[a]);
    if (!column) {
      ShowColumnNotFound(table_, all_keys[a]);
      return std::nullopt;
    }
    const std::string name = MissingName(*column);
    for (int row = first_; row <= last_; ++row) {
      const Real value = ColumnValue(*column, row, run_);
      if (IsBlankCell(value)) {
        if (!GoOnPast(row, name)) return std::nullopt;
        // The blank is still pushed below: the arrays must stay equally long for index i to mean
        // the same row in them.
        blanks = true;
      }
      targets[a]->push_back(value);
    }
  }
  if (blanks) {
    // Only rows complete in every column stay, in their order.
    size_t kept = 0;
    // Compacts in place. The write index is at most the read index, so no unread row is
    // overwritten: with row 1 of 0 to 3 blank, row 2 moves to 1 and row 3 to 2, and the arrays are
    // cut to 3.
    for (size_t i = 0; i < data.Count(); ++i) {
      if (std::any_of(targets, targets + gathered,
                      [i](const std::vector<Real>* v) { return IsBlankCell((*v)[i]); }))
        continue;
      for (size_t a = 0; a < gathered; ++a) (*targets[a])[kept] = (*targets[a])[i];
      ++kept;
    }
    for (size_t a = 0; a < gathered; ++a) targets[a]->resize(kept);
  }
  return data;
}

// A cell's column gives its x and its row its y; the first column and row lie on the axes'
// minimum, the last on their maximum. The block must span at least two columns and two rows, since
// both fractions divide by the difference of its ends; MakeContourPlot refuses smaller ones.
std::optional<ScatteredData> ContourGathering::Grid(const CurveAxis& x, const CurveAxis& y, int first_column,
                                                    int last_column) {
  // An even spread between the limits, in the logarithms on a logarithmic axis.
  const auto place = [](const CurveAxis& axis, Real fraction) {
    // With limits 0 and 10, the third of five columns has the fraction 2 / 4 and lands on 5.
    if (!axis.Log) return axis.Min + fraction * (axis.Max - axis.Min);
    // With limits 1 and 100, the fraction 0.5 gives 10 to the power 0 + 0.5 x 2, which is 10 and
    // not 50.5.
    return Power10(Log10Of(axis.Min) + fraction * (Log10Of(axis.Max) - Log10Of(axis.Min)));
  };
  ScatteredData data;
  const int columns = table_.ColumnCount();
  // Falls to 0 or below when the block starts past the table's last column; it is raised to 0
  // before the conversion to size_t, where a negative width would become a huge count.
  const int width = std::min(last_column, columns) - first_column + 1;
  if (!Reserve(data, static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(last_ - first_ + 1)))
    return std::nullopt;
  for (int c = first_column; c <= last_column && c <= columns; ++c) {
    const TableColumnRec& column = table_.Column(c);
    // Measured over the requested block, not over the columns that exist, so a column's place
    // doesn't depend on where the table ends.
    const Real u = static_cast<Real>(c - first_column) / (last_column - first_column);
    const std::string name = MissingName(column);
    for (int row = first_; row <= last_; ++row) {
      const Real value = ColumnValue(column, row, run_);
      if (IsBlankCell(value)) {
        if (!GoOnPast(row, name)) return std::nullopt;
        // A blank cell drops out alone, for x, y and height are pushed together; the rest of its
        // row stays.
        continue;
      }
      data.X.push_back(place(x, u));
      data.Y.push_back(place(y, static_cast<Real>(row - first_) / (last_ - first_)));
      data.Z.push_back(value);
    }
  }
  return data;
}

// Needs the plot in the list with its frame set, because the titles are placed from the frame's
// edges. Text sizes are estimates here, and the bounds' extents are marked as unmeasured.
void AddTitles(int plot_no, const PlotRec& curve, bool table_data, const PlotSetup& tables) {
  MPRRec& plot = *PlotOf(plot_no);
  const OptionsRec& options = g_settings.Options;
  const SmallRectRec frame = plot.Settings.Frame;
  const int line_height = g_standard_font.LineHeight;
  const auto with_units = [&](const CurveAxis& axis) {
    std::string text = FixedVarName(axis.ColumnName);
    const ModuleRec& main = MainModule();
    // A Parametric table's column key doubles as the index of a variable in the main module,
    // counted from 1. Keys outside that range get no units.
    if (tables.Kind() == TableKind::Parametric && axis.Column >= 1 && axis.Column <= main.VariableCount()) {
      const std::string& units = main.Variables[axis.Column].Units;
      if (!units.empty()) text += "  [" + units + "]";
    }
    return text;
  };
  const std::string x_text = table_data ? "Column" : with_units(curve.X);
  PlotTextRec& x_title = *NewText(
      plot_no, x_text,
      {.FontIndex = options.PlotTextFont[0], .FontSize = options.PlotTextSize[0], .FontStyle = kBold});
  x_title.AxisLabelKind = AxisTitle::BottomX;
  // The axis numbers are larger than the standard font: the title stays below them, as on an x-y plot.
  const int numbers =
      std::max(-plot.Settings.TickLength, 0) + EstimateTextHeight(plot.Settings.Axes[kBottomX].AxisFontSize);
  // Centred under the frame: edges 100 and 500 with a text 80 wide put its left at 300 - 40 = 260.
  // The drop is the larger of a share of the line height and the room for the numbers: at a line
  // height of 15 the share is 27, or 18 for table data.
  x_title.Bounds = {
      (frame.Left + frame.Right + 1) / 2 - EstimateTextWidth(x_text) / 2,
      frame.Bottom + std::max(line_height * (table_data ? 6 : 9) / 5, numbers + line_height / 5),
      kUnmeasuredPlotText, kUnmeasuredPlotText};
  x_title.SavedBounds = x_title.Bounds;

  const std::string y_text = table_data ? "Row" : with_units(curve.Y);
  int w = 0;
  // Takes the wider of the two end labels as the room that the axis numbers need to the left of
  // the frame.
  for (const Real value : {curve.Y.Min, curve.Y.Max})
    w = std::max(w, EstimateTextWidth(FormatValue(curve.Y.LabelFormat, value),
                                      plot.Settings.Axes[kLeftY].AxisFontSize));
  PlotTextRec& y_title = *NewText(plot_no, y_text,
                                  {.Orientation = TextOrientation::Vertical,
                                   .FontIndex = options.PlotTextFont[2],
                                   .FontSize = options.PlotTextSize[2],
                                   .FontStyle = kBold});
  y_title.AxisLabelKind = AxisTitle::LeftY;
  const int gap = table_data ? 5 : static_cast<int>(std::lround(1.5 * line_height));
  // Kept at least 5 from the left edge when the labels are wide or the margin is narrow. The text
  // runs vertically, so half its estimated width centres it along the frame's height.
  y_title.Bounds = {std::max(frame.Left - w - gap, 5),
                    (frame.Top + frame.Bottom) / 2 - EstimateTextWidth(y_text) / 2, kUnmeasuredPlotText,
                    kUnmeasuredPlotText};
  y_title.SavedBounds = y_title.Bounds;
}

// A 3-D plot's titles, one under another at the viewer's top left: the range of each axis and, when another
// column colours the surface, the colour's.
void AddSurfaceTitles(int plot_no, const PlotRec& curve, const ContourChoices& choices,
                      const PlotSetup& tables, Real color_min, Real color_max) {
  const OptionsRec& options = g_settings.Options;
  const auto units = [&](int key) {
    const ModuleRec& main = MainModule();
    if (tables.Kind() != TableKind::Parametric || key < 1 || key > main.VariableCount()) return std::string();
    const std::string& text = main.Variables[key].Units;
    return text.empty() ? std::string() : "  [" + text + "]";
  };
  // Expects top as the distance below the plot tabs; the widths stay unmeasured here too.
  const auto title = [&](std::string text, int font, int size, int top) {
    PlotTextRec& item =
        *NewText(plot_no, std::move(text), {.FontIndex = font, .FontSize = size, .FontStyle = kBold});
    item.Bounds = {kSurfaceTitleLeft, kPlotTabHeight + top, kUnmeasuredPlotText, kUnmeasuredPlotText};
    item.SavedBounds = item.Bounds;
  };
  // One under another, 15 pixels apart above the legend, in type small enough for that.
  const int step = kSurfaceTitleStep;
  const int x_font = options.PlotTextFont[0],
            x_size = std::min(options.PlotTextSize[0], kLargestSurfaceTitle);
  const int y_font = options.PlotTextFont[2],
            y_size = std::min(options.PlotTextSize[2], kLargestSurfaceTitle);
  // The limits are quoted from the choices' texts and not from the curve: on a logarithmic axis
  // TakeDecades has already replaced the curve's limits by their logarithms.
  title("x-axis: " + choices.X.Min + " < " + FixedVarName(curve.X.ColumnName) + " < " + choices.X.Max +
            units(curve.X.Column),
        x_font, x_size, kSurfaceTitleTop);
  title("y-axis: " + choices.Y.Min + " < " + FixedVarName(curve.Y.ColumnName) + " < " + choices.Y.Max +
            units(curve.Y.Column),
        y_font, y_size, kSurfaceTitleTop + step);
  title("z-axis: " + choices.LevelMin + " < " + FixedVarName(curve.ZColumnName) + " < " + choices.LevelMax +
            units(curve.ZColumn),
        y_font, y_size, kSurfaceTitleTop + 2 * step);
  // The colour has no limits among the choices, so its range is the one found in the gathered
  // data, shown to 4 digits.
  if (curve.ContourColor != curve.ZColumn) {
    constexpr NumberFormatRec kRange = {NumberStyle::Auto, 4};
    title("color: " + FormatNumber(kRange, color_min) + " < " + FixedVarName(curve.ColorColumnName) + " < " +
              FormatNumber(kRange, color_max) + units(curve.ContourColor),
          y_font, y_size, kSurfaceTitleTop + 3 * step);
  }
}

// A 3-D surface on a logarithmic axis is gridded evenly in decades: the limits and the data become their
// logarithms, and rows that have none are left out, as blank ones are.
void TakeDecades(ScatteredData& data, CurveAxis& x, CurveAxis& y) {
  // To be run once per curve and before the gridding rectangle is made from the limits: data and
  // rectangle must be in the same units, and a second run would take logarithms of logarithms.
  if (!x.Log && !y.Log) return;
  ScatteredData kept;
  for (size_t i = 0; i < data.Count(); ++i) {
    // Written as a negated comparison so that a NaN is left out along with zero and negative
    // values.
    if ((x.Log && !(data.X[i] > 0)) || (y.Log && !(data.Y[i] > 0))) continue;
    kept.X.push_back(x.Log ? Log10Of(data.X[i]) : data.X[i]);
    kept.Y.push_back(y.Log ? Log10Of(data.Y[i]) : data.Y[i]);
    kept.Z.push_back(data.Z[i]);
    if (!data.Color.empty()) kept.Color.push_back(data.Color[i]);
  }
  data = std::move(kept);
  for (CurveAxis* axis : {&x, &y}) {
    if (!axis->Log) continue;
    // Both limits are above 0 here, since ReadAxisLimits refuses a logarithmic axis with others.
    axis->Min = Log10Of(axis->Min);
    axis->Max = Log10Of(axis->Max);
  }
}

// Reads one axis's limits into the curve; the field refused, if any.
// A negative step counts down from the highest level. Those levels, counted up from the lowest of them, are
// what the lines, the bands and their legend are drawn from.
ContourLevels CountedUp(Real min, Real max, Real step) {
  // The step must not be 0, which the caller has refused before.
  if (step > 0) return {min, max, step};
  const Real size = -step;
  // From 0 to 10 by -3: floor(10 / 3) = 3 whole steps fit, so the lowest level is 10 - 9 = 1 and
  // the levels are 1, 4, 7 and 10. The top level stays exactly at the maximum.
  return {max - std::floor((max - min) / size) * size, max, size};
}

// Returns the first field that can't be used, or None. The axis is written after both limits have
// passed, so a refusal leaves it untouched.
ContourField ReadAxisLimits(const ContourAxisChoices& choices, CurveAxis& axis, ContourField min_field,
                            ContourField max_field) {
  const std::optional<Real> min = ReadEditValue(choices.Min);
  if (!min) return min_field;
  if (choices.Log && *min <= 0) return min_field;
  const std::optional<Real> max = ReadEditValue(choices.Max);
  // The maximum must lie strictly above the minimum: later steps divide by the difference.
  if (!max || !(*max > *min) || (choices.Log && *max <= 0)) return max_field;
  axis.Min = *min;
  axis.Max = *max;
  axis.Log = choices.Log;
  axis.Grid = choices.Grid;
  axis.LabelFormat = choices.Format;
  axis.MinorTicks = 1;
  axis.Intervals = 5;
  // Five equal intervals stand unless the step entered below is usable.
  axis.Step = (*max - *min) / 5;
  // An unreadable, zero or negative step, or one wider than the range, is no reason to refuse: the
  // five intervals simply stay.
  const std::optional<Real> interval = TryParseNumber(choices.Step);
  if (interval && *interval > 0 && *interval <= *max - *min) {
    // The count is rounded while the step is kept as entered: 0 to 10 by 3 gives 3 intervals with
    // a step of 3.
    axis.Intervals = std::max(1, RoundToInt((*max - *min) / *interval));
    axis.Step = *interval;
  }
  return ContourField::None;
}

}  // namespace

// For callers with no run to continue. The ContourRun ends with the call, and with it a Yes to the
// question about missing values.
ContourResult MakeContourPlot(const ContourChoices& choices) {
  ContourRun run;
  return MakeContourPlot(choices, run);
}

// The result tells the outcomes apart: Done for success, a Refused field for a choice to correct,
// and neither for a failure that has no field to point to. A new plot exists from CreateMPRPtr on,
// so each later way out must either fill it or dispose of it.
ContourResult MakeContourPlot(const ContourChoices& choices, ContourRun& run) {
  const bool overlay =
      run.Mode == ContourMode::Overlay && PlotOf(run.Plot) && !PlotOf(run.Plot)->Curves.empty();
  const bool edit =
      run.Mode == ContourMode::Edit && PlotOf(run.Plot) && run.Curve < PlotOf(run.Plot)->Curves.size();
  // An overlay or edit whose plot or curve no longer exists ends here without a message.
  if (run.Mode != ContourMode::NewPlot && !overlay && !edit) return {};
  PlotSetup tables;
  // Must come first: the row offset, row count and column list used below are those of the table
  // set here.
  tables.SetTable(choices.Kind, choices.TableNo);
  const TableRec* table = tables.Table();
  if (!table) {
    ShowMessageBox(MessageText(Msg::PlotTableMissing, TableKindWord(choices.Kind)), MessageKind::Error);
    return {};
  }
  const int offset = tables.RowOffset();
  const int rows = tables.TableRows();
  int first_column = std::max(choices.FirstColumn, 1);
  int last_column = choices.LastColumn;
  if (choices.TableData2D) {
    const int count = static_cast<int>(tables.Columns().size());
    // A last column before the first or past the end stands for the table's last column.
    if (last_column < first_column || last_column > count) last_column = count;
    // A single column is refused as well, because Grid spreads the columns by dividing by last
    // minus first.
    if (first_column >= last_column) return Refuse(ContourField::LastColumn);
  }
  if (choices.FirstRow + offset < 1 || choices.FirstRow + offset > rows)
    return Refuse(ContourField::FirstRow);
  if (choices.LastRow < choices.FirstRow) return Refuse(ContourField::LastRow);
  const int first_row = choices.FirstRow + offset;
  // A last row beyond the table is cut back: with 12 table rows, an offset of 2 and a choice of
  // 50, min(50, 10) + 2 gives 12.
  const int last_row = std::min(choices.LastRow, rows - offset) + offset;
  // Tested again after the cut, and at least two rows are required, since Grid divides by their
  // distance.
  if (first_row >= last_row) return Refuse(ContourField::LastRow);

  PlotRec curve;
  // A surface needs a plot of its own. An overlay is drawn as contour lines whatever type was
  // chosen.
  const bool surface = choices.Type == ContourType::Surface && !overlay && !edit;
  curve.Kind = surface                                         ? PlotKind::Surface
               : choices.Type == ContourType::Lines || overlay ? PlotKind::ContourLines
                                                               : PlotKind::ColorBands;
  curve.Source = static_cast<int>(choices.Kind);
  if (choices.Kind == TableKind::Parametric || choices.Kind == TableKind::Lookup) {
    curve.TableNo = TableNumberOf(*table);
    curve.Table = table;
    curve.TableName = table->TableName;
  } else if (choices.Kind == TableKind::Integral) {
    curve.TableNo = tables.TableNo();
  }
  curve.FirstRow = first_row;
  curve.LastRow = last_row;
  curve.SmoothingAvailable = choices.Smoothing & 0xFF;
  if (ContourField f = ReadAxisLimits(choices.X, curve.X, ContourField::XMin, ContourField::XMax);
      f != ContourField::None)
    return Refuse(f);
  if (ContourField f = ReadAxisLimits(choices.Y, curve.Y, ContourField::YMin, ContourField::YMax);
      f != ContourField::None)
    return Refuse(f);
  const std::optional<Real> level_min = ReadEditValue(choices.LevelMin);
  if (!level_min) return Refuse(ContourField::LevelMin);
  const std::optional<Real> level_max = ReadEditValue(choices.LevelMax);
  if (!level_max || !(*level_max > *level_min)) return Refuse(ContourField::LevelMax);
  const std::optional<Real> level_step = ReadEditValue(choices.LevelStep);
  if (!level_step || *level_step == 0) return Refuse(ContourField::LevelStep);
  const int most = curve.Kind == PlotKind::ContourLines ? kMostContourLevels : kMostBandLevels;
  // The 1 counts the level at the start: from 0 to 10 by 2 there are 10 / 2 + 1 = 6 levels.
  const Real count = std::fabs(std::round((*level_max - *level_min) / *level_step + 1));
  const ContourLevels levels = CountedUp(*level_min, *level_max, *level_step);
  // A surface draws no levels, so any step will do. A macro's step is refused as the dialog's is, with the
  // message as its error: so many levels would take minutes and gigabytes.
  if (count > most && !surface) {
    // The smallest step that stays within the limit, for the message: n levels have n - 1 gaps, so
    // a range of 50 with at most 11 levels would give 5.
    const std::string least =
        FormatNumber(NumberFormatRec{NumberStyle::Auto, 4}, (levels.Max - levels.Min) / (most - 1));
    if (g_mode.BatchMode || g_mode.MacroLogOn) {
      Fail(Msg::IntervalTooSmall, least);
    } else {
      ShowMessageBox(MessageText(Msg::IntervalTooSmall, least), MessageKind::Warning);
    }
    return {.Refused = ContourField::LevelStep};
  }

  const std::vector<ColumnEntry> columns = tables.Columns();
  const auto entry = [&](int place) {
    // Places count from 1; one outside the list yields an empty entry instead of reading past its
    // end.
    return place >= 1 && place <= std::ssize(columns) ? columns[place - 1] : ColumnEntry{};
  };
  curve.X.Column = entry(choices.XColumn).Key;
  curve.X.ColumnName = entry(choices.XColumn).Name;
  curve.Y.Column = entry(choices.YColumn).Key;
  curve.Y.ColumnName = entry(choices.YColumn).Name;
  // kTableDataZ stands in for a column key when the heights come from a block of the table.
  curve.ZColumn = choices.TableData2D ? kTableDataZ : entry(choices.ZColumn).Key;
  curve.ZColumnName = choices.TableData2D ? std::string() : entry(choices.ZColumn).Name;
  if (surface) {
    // A surface of a block of a table is coloured by its height; of columns, by the chosen colour column.
    const int color_place = choices.ColorColumn >= 1 ? choices.ColorColumn : choices.ZColumn;
    curve.ContourColor = choices.TableData2D ? curve.ZColumn : entry(color_place).Key;
    curve.ColorColumnName = choices.TableData2D ? "Z" : entry(color_place).Name;
    if (choices.TableData2D) {
      curve.X.ColumnName = "X";
      curve.Y.ColumnName = "Y";
      curve.ZColumnName = "Z";
    }
  }
  // Compares keys, so choosing the height column itself as the colour gathers no fourth column and
  // adds no colour title.
  const bool colored_by_other = surface && curve.ContourColor != curve.ZColumn;

  ContourGathering gathering(tables, *table, first_row, last_row, run.AskMissing);
  std::optional<ScatteredData> data;
  if (choices.TableData2D) {
    // Counts the block's cells before reading them, blanks included; how many points are really
    // left is judged after the gathering.
    if ((last_column - first_column + 1) * (last_row - first_row + 1) < kFewestContourPoints) {
      ShowMessageBox(MessageText(Msg::NotEnoughContourData), MessageKind::Error);
      return {};
    }
    data = gathering.Grid(curve.X, curve.Y, first_column, last_column);
  } else {
    data = gathering.Columns({curve.X.Column, curve.Y.Column, curve.ZColumn},
                             colored_by_other ? curve.ContourColor : 0);
  }
  if (!data) return {};
  // Has to precede both the colour range and the rectangle: rows dropped here must not widen the
  // colours, and the rectangle needs the converted limits.
  if (surface) TakeDecades(*data, curve.X, curve.Y);
  // The colours' range: the colour column's over the rows gathered, else the heights'.
  Real color_min = 0, color_max = 0;
  // The check for emptiness protects the dereferencing below; with no rows the range stays 0 to 0
  // and the count test further down ends the run.
  if (const std::vector<Real>& c = colored_by_other ? data->Color : data->Z; !c.empty()) {
    const auto [low, high] = std::ranges::minmax_element(c);
    color_min = *low;
    color_max = *high;
  }
  const GridRect rect{curve.X.Min, curve.X.Max, curve.Y.Min, curve.Y.Max};
  const int r = GridSizeOf(choices.Resolution, kResolutionSteps);
  // Clears an earlier error, so that Failed() below speaks of this thinning alone.
  ClearError();
  if (data->Count() == 0 || !ThinScatteredPoints(*data, rect, r)) {
    // An error that the thinning set itself is kept; no points, or a failure without an error, is
    // reported as too little data.
    if (!Failed()) Fail(Msg::NotEnoughContourData);
    ShowPendingError();
    ClearError();
    return {};
  }
  // Recorded when the choices and data have passed but before gridding, so the line stays in the
  // macro even if the gridding is cancelled.
  if (g_mode.MacroRecording) MacroMemoAdd(ContourMacroLine(choices, tables, choices.Edited));

  const int plot_no = overlay || edit ? run.Plot : CreateMPRPtr();
  MPRRec* plot = PlotOf(plot_no);
  if (overlay) {
    // Numbers the overlay one past the plot's last curve.
    curve.LineNo = plot->Curves.back().LineNo + 1;
    plot->Curves.push_back(curve);
  } else if (!edit) {
    const OptionsRec& options = g_settings.Options;
    plot->Settings.Frame = {options.PlotMarginLeft, options.PlotMarginTop,
                            options.PlotMarginLeft + options.PlotWidth,
                            options.PlotMarginTop + options.PlotHeight};
    // Stores a copy, since the local curve is still needed: the grid is put into it later.
    plot->Curves = {curve};
    if (!surface) {
      AddTitles(plot_no, curve, choices.TableData2D, tables);
    } else if (choices.Label) {
      AddSurfaceTitles(plot_no, curve, choices, tables, color_min, color_max);
    }
  }
  // An edited curve stays in its plot until its successor is ready.
  const size_t index = edit ? run.Curve : plot->Curves.size() - 1;

  // Smoothing is scaled by 50, so a choice of 25 is handed on as 0.5.
  const GriddingJob job{.Rect = rect,
                        .R = r,
                        .Smoothing = choices.Smoothing / 50.0L,
                        .ColorMin = color_min,
                        .ColorMax = color_max,
                        .Progress = run.Progress};
  // The Plot window paints nothing of the plot while its grid is being made.
  const PlotKind kind = plot->Curves.front().Kind;
  // The first curve's kind stands for the whole plot, whichever curve is being made. The old kind
  // is put back straight after gridding, before success or failure is looked at, so it can't stay
  // Unfinished.
  plot->Curves.front().Kind = PlotKind::Unfinished;
  const std::optional<GriddedData> grid = choices.Method == GriddingMethod::LocalQuadratic
                                              ? GridByLocalQuadratic(*data, job)
                                              : GridByRadialBasis(*data, job);
  // Looked up again by number: the gridding was given the caller's progress handler, so the
  // earlier pointer is not relied on.
  plot = PlotOf(plot_no);
  plot->Curves.front().Kind = kind;
  if (!grid) {
    // The user's own cancelling needs no message; other failures are shown.
    if (!FailedWith(Msg::Cancelled)) ShowPendingError();
    ClearError();
    // An overlay takes its own curve back and a new plot is removed. An edit has changed nothing
    // yet.
    if (overlay) {
      plot->Curves.pop_back();
    } else if (!edit) {
      DisposePlot(plot_no);
    }
    return {};
  }

  if (edit) {
    // The successor takes the edited curve's place, and a band curve its way of being painted.
    const PlotRec& edited = plot->Curves[index];
    curve.LineNo = edited.LineNo;
    // The band settings live in the y array, so the array is carried over before StoreBandGrid
    // puts the new grid in.
    if (curve.Kind == PlotKind::ColorBands && IsBandCurve(edited)) curve.Y.Values = edited.Y.Values;
  }
  if (surface) {
    // A surface is made in a new plot only, so the first curve is the one to fill.
    plot->Curves.front() = std::move(curve);
    StoreSurfaceGrid(*plot, grid->Z, grid->Color.Values.empty() ? nullptr : &grid->Color,
                     {.ZMin = levels.Min,
                      .ZMax = levels.Max,
                      .LevelStep = levels.Step,
                      .Legend = choices.Label,
                      .ColorMin = color_min,
                      .ColorMax = color_max,
                      .ColoredByOther = colored_by_other});
  } else if (curve.Kind == PlotKind::ContourLines) {
    std::optional<PlotRec> edited;
    // The new curve takes the slot for tracing, while the old one is held here in case the tracing
    // yields nothing.
    if (edit) edited = std::exchange(plot->Curves[index], curve);
    const OptionsRec& options = g_settings.Options;
    const int kept = TraceContourLines(*plot, index, grid->Z,
                                       {.Levels = levels,
                                        .Labels = choices.Label,
                                        .LabelFontIndex = options.PlotTextFont[0],
                                        .LabelFontSize = options.PlotTextSize[0]});
    // Without memory for the lines the dialog stays open, and the plot is as it was before the OK.
    const bool out_of_memory = FailedWith(Msg::NotEnoughMemoryForProcess);
    // Noted before the error is cleared, because the result returned below still depends on it.
    if (out_of_memory) {
      ShowPendingError();
      ClearError();
    }
    // No level crosses the data: nothing is left to title.
    if (kept == 0 || out_of_memory) {
      if (edited) {
        // Put back at its old index, which keeps the order of the plot's curves.
        plot->Curves.insert(plot->Curves.begin() + static_cast<std::ptrdiff_t>(index), std::move(*edited));
      } else if (!overlay) {
        DisposePlot(plot_no);
      }
      // Finding no lines still counts as done; running out of memory doesn't.
      return {.Done = !out_of_memory};
    }
  } else {
    StoreBandGrid(curve, grid->Z,
                  {.Levels = levels,
                   .XKey = curve.X.Column,
                   .YKey = curve.Y.Column,
                   .ZKey = curve.ZColumn,
                   .Gradient = choices.Type == ContourType::Gradient});
    // The choices count table and columns from 1, the stored settings from 0.
    StoreBandChoices(curve, std::max(tables.TableNo() - 1, 0), choices.XColumn - 1, choices.YColumn - 1,
                     choices.ZColumn - 1);
    // The slot is replaced once the local curve is complete, so until then an edited curve stays
    // as it was.
    plot->Curves[index] = std::move(curve);
    plot->Settings.ColorScale = choices.Label;
  }
  plot->Title = choices.Title.substr(0, kMaxPlotTitleLength);
  plot->Settings.Description = choices.Description;
  plot->Settings.PrintDescription = choices.PrintDescription;
  // Reached after a finished plot, so refusals and undone runs don't mark the document as changed.
  MarkDocumentChanged();
  return {.Done = true};
}

namespace {

// The first of 9 .. 3 divisions that splits the range into whole steps, else 5.
int ChooseDivisions(Real min, Real max, Real step) {
  // Scaled up to at least 10 so that more divisors can fit: a range of 6 with step 1 becomes 60,
  // which 9, 8 and 7 don't divide, and 6 does. The guard ends the loop for a ratio of 0, which
  // would never reach 10.
  Real a = (max - min) / step;
  for (int guard = 0; a < 10 && guard < 100; ++guard) a *= 10;
  for (int n = 9; n >= 3; --n) {
    if (std::fabs(std::round(a / n) * n - a) < 1E-6L) return n;
  }
  // With a ratio of 11, for instance, none of 9 to 3 divides evenly.
  return 5;
}

int ChooseScaleDigits(Real min, Real max, int divisions, Real power) {
  // Beyond four powers of ten either way, three digits are used whatever the width of a division.
  if (std::fabs(power) > 4) return 3;
  // The digits follow the size of one division: 0.2 has a logarithm near -0.7, rounded to -1,
  // giving 2 digits; 2 gives 1 digit and 20 gives none.
  const int c = RoundToInt(Log10Of((max - min) / divisions));
  return c < 1 ? 1 - c : 0;
}

// Brings the end divisions in to the data where one of them would be left all but empty.
void TightenDivisions(ContourProposal& p, Real data_min, Real data_max) {
  // A reference, so the count changes together with the limits. For data from 0 to 7.9 on a scale
  // of 0 to 10 with 5 divisions, the count becomes 10, the maximum drops to 9 and then 8, and the
  // next candidate, 7, would cut off data: 8 divisions remain.
  int& n = p.Divisions;
  std::optional<Real> taken_max;
  for (int pass = 0; pass < kMostTighteningPasses; ++pass) {
    bool changed = false;
    if (n == 5) n = 10;
    Real t = p.Min + (n - 1) * (p.Max - p.Min) / n;
    // The factor lets a positive maximum lie a millionth above the new end. Remembering the last
    // end taken keeps the same one from being taken twice.
    if (t >= 0.999999L * data_max && taken_max != t) {
      p.Max = t;
      taken_max = t;
      // A count that falls to 4 is doubled to 8, which keeps the divisions fine enough to go on
      // trimming.
      if (--n < 5) n *= 2;
      changed = true;
    }
    t = p.Min + (p.Max - p.Min) / n;
    // The same at the lower end: the first division goes when no value lies below its upper edge.
    if (data_min >= t) {
      p.Min = t;
      if (--n < 5) n *= 2;
      changed = true;
    }
    if (!changed) break;
  }
  // A minimum such as 2.5 would be shown as a whole number without digits, so it gets one.
  if (p.Format.Digits == 0 && std::fabs(p.Min - std::round(p.Min)) > 0.01L) p.Format.Digits = 1;
}

}  // namespace

// Column 0 takes the numeric columns together; other numbers are places in the table's column
// list, counted from 1. Without a table or usable values, HasData is not set and the limits mean
// nothing.
ContourProposal ProposeContourLimits(const PlotSetup& tables, int column, ContourAxis axis, bool log) {
  ContourProposal p;
  const TableRec* table = tables.Table();
  if (!table) return p;
  const int run = tables.Kind() == TableKind::Integral ? tables.TableNo() : 0;
  const int rows = RowsOfRun(*table, run);
  const std::vector<ColumnEntry> entries = tables.Columns();
  // Starts the extremes the wrong way round, so the first value found replaces both. A minimum
  // still at kNotSet after the scan means that no value was found.
  Real data_min = kNotSet;
  Real data_max = -kNotSet;
  Real smallest_positive = kNotSet;
  const auto scan = [&](const TableColumnRec& c) {
    for (int row = 1; row <= rows; ++row) {
      const Real value = ColumnValue(c, row, run);
      // Values at or below -kNotSet are left out too, as they could not be told from the starting
      // maximum.
      if (IsBlankCell(value) || value <= -kNotSet) continue;
      data_min = std::min(data_min, value);
      data_max = std::max(data_max, value);
      if (value > 0) smallest_positive = std::min(smallest_positive, value);
    }
  };
  p.Format = {NumberStyle::Auto, 4};
  if (column == 0) {
    for (const ColumnEntry& entry : entries) {
      if (!entry.IsString) scan(table->Columns[static_cast<size_t>(entry.Column) - 1]);
    }
  } else if (column >= 1 && column <= std::ssize(entries)) {
    const TableColumnRec& c = table->Columns[static_cast<size_t>(entries[column - 1].Column) - 1];
    scan(c);
    p.Format = c.Format.Style == NumberStyle::Auto ? ChooseAutoFormat(4, data_max) : c.Format;
  }
  if (data_min >= kNotSet) return p;
  p.HasData = true;
  p.Min = data_min;
  p.Max = data_max;
  if (std::fabs(data_max - data_min) < 1E-6L) {
    p.Divisions = kSingleValueDivisions;
    p.Format = ChooseDigits(4, data_min);
    return p;
  }
  // Levels are proposed on a linear scale even when log is set; decades are for the x and y axes.
  if (log && axis != ContourAxis::Z) {
    p.Divisions = 5;
    p.Format.Digits = 0;
    if (data_min <= 0) {
      // Below 0 there are no powers of ten: the smallest positive value sets the start.
      if (smallest_positive >= kNotSet) {
        // No value has a logarithm, so fixed limits that a logarithmic axis accepts are offered.
        p.Min = 1E-6L;
        p.Max = 1;
        return p;
      }
      // Rounds down to a whole decade: 0.03 gives 0.01. The small addition keeps an exact power
      // such as 0.01 from slipping a decade lower when its logarithm comes out a hair too small.
      p.Min = Power10(std::floor(Log10Of(smallest_positive) + 1E-9L));
      data_min = smallest_positive;
    } else {
      const Real h = Log10Of(data_min);
      const Real s = h >= 1 ? 1 : -1;
      // A first estimate, which the two loops then correct by whole decades. For 30 it gives 10 at
      // once; for 0.05 it gives 0.001, which the second loop raises to 0.01 because it is more
      // than a decade below the data.
      p.Min = Power10(std::trunc(std::fabs(h) + 0.99L) * s - 1);
      for (int guard = 0; p.Min > data_min && p.Min > 0 && guard < 400; ++guard) p.Min /= 10;
      for (int guard = 0; p.Min < data_min / 10 && p.Min != 0 && guard < 400; ++guard) p.Min *= 10;
    }
    const Real d = Log10Of(data_max) + 1;
    const Real s = d >= 1 ? 1 : -1;
    // Estimated high, then brought back: for 500 the estimate is 10000, and since that exceeds ten
    // times the data it is lowered to 1000.
    p.Max = Power10(std::trunc(std::fabs(d) + 0.99L) * s);
    for (int guard = 0; p.Max > data_max * 10 && guard < 400; ++guard) p.Max /= 10;
    for (int guard = 0; p.Max < data_max && guard < 400; ++guard) p.Max *= 10;
    // Leaves at least one decade, so that the maximum lies above the minimum.
    if (p.Max <= p.Min) p.Max = p.Min * 10;
    return p;
  }
  const Real range = data_max - data_min;
  const Real h = std::trunc(Log10Of(range));
  Real m = Power10(h);
  // Truncating towards 0 makes m too large for ranges below 1: for 0.03 the logarithm -1.52
  // becomes -1 and m 0.1, which is halved to 0.05; for 0.015 it is cut to 0.02.
  if (m / 5 > range) {
    m /= 5;
  } else if (m / 2 > range) {
    m /= 2;
  }
  if (axis == ContourAxis::Z) {
    // The levels start and end at the data.
    p.Divisions = ChooseDivisions(p.Min, p.Max, m);
    return p;
  }
  p.Min = std::trunc(data_min / m) * m;
  // Truncation moves a negative minimum up, past the data: -12 with m = 10 becomes -10, and this
  // loop takes it to -20.
  for (int guard = 0; p.Min > data_min && guard < 100; ++guard) p.Min -= m;
  // Adding 0.99 of a step rounds up but leaves a maximum already on a step alone: with m = 10, 47
  // becomes 50 and 50 stays 50.
  p.Max = std::trunc((data_max + 0.99L * m) / m) * m;
  for (int guard = 0; p.Max < data_max && guard < 100; ++guard) p.Max += m;
  p.Divisions = ChooseDivisions(p.Min, p.Max, m);
  // Needs the divisions just chosen, and comes before the tightening, which may raise 0 digits to
  // 1.
  p.Format.Digits = ChooseScaleDigits(p.Min, p.Max, p.Divisions, h);
  TightenDivisions(p, data_min, data_max);
  // Chosen again, because the tightening may have moved the limits and left its own count behind.
  p.Divisions = ChooseDivisions(p.Min, p.Max, m);
  return p;
}

namespace {

// Where the search in ProposalText ends; the last text tried is then returned even if it reads
// back less closely.
constexpr int kMostProposalDigits = 18;
constexpr Real kReadBackTolerance = 1E-9L;  // of the proposal's range

// The value in the format, with more digits when the format's own would not read back as the value: the
// boxes are taken as they stand, and a rounded limit would cut off data or an interval read as 0.
std::string ProposalText(Real value, NumberFormatRec format, Real range) {
  // Relative to the larger of the range and the value: for 1000 on a range of 10 the text may be
  // off by 1E-6.
  const Real tolerance = kReadBackTolerance * std::max(range, std::fabs(value));
  std::string text;
  // Stops at the fewest digits that read back closely enough, starting from the format's own. In a
  // fixed-point style with 1 digit, 0.125 needs 3.
  for (int digits = std::max(format.Digits, 0); digits <= kMostProposalDigits; ++digits) {
    const NumberFormatRec tried{format.Style, digits};
    // Without grouping marks in either style, because the text has to parse as a number again.
    text = format.Style == NumberStyle::Auto ? FormatNumberUngrouped(value, digits)
                                             : FormatValueUngrouped(tried, value);
    const std::optional<Real> read = TryParseNumber(text);
    if (read && std::fabs(*read - value) <= tolerance) break;
  }
  return text;
}

}  // namespace

ProposalTexts ProposalBoxes(const ContourProposal& proposal, ContourAxis axis, NumberFormatRec format) {
  // The message takes the place of the minimum, and the other two boxes stay empty.
  if (!proposal.HasData) return {MessageText(Msg::NoData), "", ""};
  // Level texts ignore the column's format.
  if (axis == ContourAxis::Z) format = {NumberStyle::Auto, 3};
  const Real range = proposal.Max - proposal.Min;
  const auto text = [&](Real value) { return ProposalText(value, format, range); };
  // Levels get ten steps whatever the proposal's divisions, so 0 to 50 is offered in steps of 5.
  // The other axes use at least 1, which avoids a division by zero.
  const int divisions = axis == ContourAxis::Z ? 10 : std::max(proposal.Divisions, 1);
  const Real step = range > 0 ? range / divisions : 0;
  // A single value has no range, so its step is offered as 0.
  return {text(proposal.Min), text(proposal.Max), step > 0 ? text(step) : std::string("0")};
}

std::string ContourMacroLine(const ContourChoices& choices, const PlotSetup& tables,
                             const EditedLimits& edited) {
  const std::vector<ColumnEntry> columns = tables.Columns();
  const auto name = [&](int place) {
    // A place outside the list leaves the name after the key empty.
    return place >= 1 && place <= std::ssize(columns) ? columns[place - 1].Name : std::string();
  };
  // An Integral table is written with the number 1 at least.
  const int table_no = choices.Kind == TableKind::Integral ? std::max(tables.TableNo(), 1) : tables.TableNo();
  std::string line = "NEWCONTOURPLOT  TABLE=" + MacroTableName(choices.Kind, table_no) +
                     "  X=" + name(choices.XColumn) + "  Y=" + name(choices.YColumn);
  // A block of the table has no height column to name.
  if (!choices.TableData2D) line += "  Z=" + name(choices.ZColumn);
  // A 3-D plot's type is the empty word.
  static constexpr const char* kTypes[] = {"Isometric", "ColorBands", "Gradient", ""};
  // Indexed by the type's value, so the words must stay in the order of ContourType.
  line += std::string("  TYPE=") + kTypes[static_cast<int>(choices.Type)];
  line += choices.Label ? "  LEGEND=YES" : "  LEGEND=NO";
  line += fmt::format("  RESOLUTION={}", choices.Resolution);
  // Writes the text as it was entered, and only for limits marked as edited; the others are left
  // out of the command.
  const auto limit = [&](bool on, const char* key, const std::string& text) {
    if (on) line += fmt::format("  {}={}", key, text);
  };
  limit(edited.XMin, "XMIN", choices.X.Min);
  limit(edited.XMax, "XMAX", choices.X.Max);
  limit(edited.XStep, "XINT", choices.X.Step);
  limit(edited.YMin, "YMIN", choices.Y.Min);
  limit(edited.YMax, "YMAX", choices.Y.Max);
  limit(edited.YStep, "YINT", choices.Y.Step);
  limit(edited.ZMin, "ZMIN", choices.LevelMin);
  limit(edited.ZMax, "ZMAX", choices.LevelMax);
  limit(edited.ZStep, "ZINT", choices.LevelStep);
  return line;
}

}  // namespace zor
