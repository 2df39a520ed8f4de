#include "engine/plot/hot_wire.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/arithmetic.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/plot/axis_scale.h"
#include "engine/plot/curve_integral.h"
#include "engine/plot/nice_scale.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"

namespace zor {
namespace {

// Scale 1 is every curve's x, scale 2 the left y and scale 3 the right y. Each has its automatic flag in
// the settings of the bottom x, left y and right y axes.
constexpr int kScaleCount = 3;
constexpr std::array<PlotAxis, kScaleCount> kScaleAxes = {kBottomX, kLeftY, kRightY};

int ScaleIndex(bool is_y, int y_side) { return !is_y ? 0 : (y_side < kSecondarySide ? 1 : 2); }

struct RunningScale {
  Real Min = kInfinity;
  Real Max = -kInfinity;
  bool Touched = false;
  PlotRec* First = nullptr;

  void Take(Real value) {
    Min = std::min(Min, value);
    Max = std::max(Max, value);
    Touched = true;
  }
};

// Where a curve's data are now: the table, its run, and its two columns.
struct CurveData {
  const TableRec* Table = nullptr;
  int Run = 0;
  const TableColumnRec* X = nullptr;
  const TableColumnRec* Y = nullptr;
};

// Finds the curve's Parametric or Lookup table again: by its address, then by its name, and after a
// document was read, by its number.
const TableRec* BindTable(PlotRec& curve, TableKind kind) {
  Numbered<TableRec>& tables = TablesOf(kind).Tables;
  if (!curve.Table && tables.Has(curve.TableNo)) {
    curve.Table = &tables[curve.TableNo];
    curve.TableName = curve.Table->TableName;
  }
  if (!curve.Table) return nullptr;
  for (int number = 1; number <= tables.Count(); ++number) {
    if (&tables[number] != curve.Table) continue;
    curve.TableNo = number;
    curve.TableName = tables[number].TableName;
    return curve.Table;
  }
  curve.TableNo = 0;
  if (TableRec* namesake = FindTable(kind, curve.TableName)) {
    curve.Table = namesake;
    curve.TableNo = TableNumberOf(*namesake);
    return namesake;
  }
  curve.Table = nullptr;
  return nullptr;
}

std::optional<CurveData> FindCurveData(PlotRec& curve) {
  const auto kind = static_cast<TableKind>(curve.Source);
  CurveData data;
  switch (kind) {
    case TableKind::Parametric:
    case TableKind::Lookup:
      data.Table = BindTable(curve, kind);
      break;
    case TableKind::Arrays:
      data.Table = CurrentTable(kind);
      break;
    case TableKind::Integral:
      data.Table = CurrentTable(kind);
      data.Run = curve.TableNo;
      if (data.Table && data.Run >= 1 && RowsOfRun(*data.Table, data.Run) == 0) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  if (!data.Table) return std::nullopt;
  if (kind == TableKind::Arrays) {
    // The Arrays table is made anew by each solve, so its columns are known by name.
    const auto named = [&](const std::string& name) -> const TableColumnRec* {
      const auto found =
          std::find_if(data.Table->Columns.begin(), data.Table->Columns.end(),
                       [&](const TableColumnRec& column) { return ColumnHeaderName(column) == name; });
      return found == data.Table->Columns.end() ? nullptr : &*found;
    };
    data.X = named(curve.X.ColumnName);
    data.Y = named(curve.Y.ColumnName);
  } else {
    data.X = FindKeyedColumn(*data.Table, curve.X.Column);
    data.Y = FindKeyedColumn(*data.Table, curve.Y.Column);
  }
  if (!data.X || !data.Y) return std::nullopt;
  return data;
}

// A string axis stands for its rows.
Real AxisValue(const CurveAxis& axis, const TableColumnRec& column, int row, int run) {
  return axis.LabelFormat.Style == NumberStyle::String ? row : ColumnValue(column, row, run);
}

// The uncertainty of a cell, where the table shows them and the column's variable has one.
Real CellError(const CurveData& data, const TableColumnRec& column, int row) {
  if (data.Run >= 1 || !data.Table->ShowUncertainty || !column.HasUncertainties) return 0;
  const ModuleRec& main = MainModule();
  if (!main.Variables.Has(column.VariableIndex)) return 0;
  const VariableRec& variable = main.Variables[column.VariableIndex];
  if (IsBlank(variable.Uncertainty) || variable.UncertaintyIndex < 0) return 0;
  const Real error = column.Cell(row).Uncertainty;
  return IsBlank(error) ? 0 : error;
}

bool TakesTableErrors(const CurveAxis& axis) {
  return axis.ErrorBars && axis.Upper.Kind == ErrorKind::Uncertainties;
}

// The curve keeps only the rows with both values, and its errors with them.
bool Rebuild(PlotRec& curve, const CurveData& data) {
  std::vector<Real> xs;
  std::vector<Real> ys;
  std::vector<Real> x_errors;
  std::vector<Real> y_errors;
  for (int row = 1; row <= RowsOfRun(*data.Table, data.Run); ++row) {
    const Real x = AxisValue(curve.X, *data.X, row, data.Run);
    const Real y = AxisValue(curve.Y, *data.Y, row, data.Run);
    if (IsBlank(x) || IsBlank(y)) continue;
    xs.push_back(x);
    ys.push_back(y);
    x_errors.push_back(TakesTableErrors(curve.X) ? CellError(data, *data.X, row) : 0);
    y_errors.push_back(TakesTableErrors(curve.Y) ? CellError(data, *data.Y, row) : 0);
  }
  if (xs.size() < 2) return false;
  curve.LastRow = static_cast<int>(xs.size());
  curve.X.Values = std::move(xs);
  curve.Y.Values = std::move(ys);
  // Error bars read their arrays point by point, so they must keep the count of the points.
  if (!curve.X.Upper.Errors.empty() || curve.X.ErrorBars) curve.X.Upper.Errors = std::move(x_errors);
  if (!curve.Y.Upper.Errors.empty() || curve.Y.ErrorBars) curve.Y.Upper.Errors = std::move(y_errors);
  for (CurveAxis* axis : {&curve.X, &curve.Y}) {
    if (!axis->Lower.Errors.empty()) axis->Lower.Errors.resize(axis->Values.size(), 0);
  }
  return true;
}

bool Store(Real& element, Real value) {
  if (element == value) return false;
  element = value;
  return true;
}

// Error bars read their arrays point by point, so the arrays that are kept keep the count of the points.
// Cold, for the loop in Read that calls it: there the call is rare, and taken as common it keeps the loop's
// running scales in memory, which makes the check after every row of a table run half as fast again.
[[gnu::cold, gnu::noinline]] void SetPointCount(PlotRec& curve, int count) {
  for (CurveAxis* axis : {&curve.X, &curve.Y}) {
    axis->Values.resize(static_cast<size_t>(count), 0);
    for (ErrorSource* side : {&axis->Upper, &axis->Lower})
      if (!side->Errors.empty()) side->Errors.resize(static_cast<size_t>(count), 0);
  }
}

// Reads the curve's rows into its points; each point also widens the running scales. A tied curve has a
// point for each row of its range that holds both values: a row that went blank takes its own point away,
// rather than leaving the last one twice, and gives it back once it holds values again.
bool Read(PlotRec& curve, const CurveData& data, std::array<RunningScale, kScaleCount>& scales) {
  bool changed = false;
  int count = static_cast<int>(std::min(curve.X.Values.size(), curve.Y.Values.size()));
  // This runs after every row of a table run, so the common case reads the cells directly.
  const bool plain = data.Run < 1 && curve.X.LabelFormat.Style != NumberStyle::String &&
                     curve.Y.LabelFormat.Style != NumberStyle::String &&
                     curve.LastRow <= std::min(std::ssize(data.X->Cells), std::ssize(data.Y->Cells));
  const auto value_of = [&](const CurveAxis& axis, const TableColumnRec& column, int row) {
    return plain ? column.Cells[row - 1].Value : AxisValue(axis, column, row, data.Run);
  };
  const bool x_errors = TakesTableErrors(curve.X);
  const bool y_errors = TakesTableErrors(curve.Y);
  Real x_low = kInfinity;
  Real x_high = -kInfinity;
  Real y_low = kInfinity;
  Real y_high = -kInfinity;
  int point = 0;
  for (int row = std::max(curve.FirstRow, 1); row <= curve.LastRow; ++row) {
    const Real x = value_of(curve.X, *data.X, row);
    const Real y = value_of(curve.Y, *data.Y, row);
    if (IsBlank(x) || IsBlank(y)) continue;
    if (++point > count) {
      if (!curve.TableTied || point > kMaxCurvePoints) break;
      SetPointCount(curve, count = point);
      changed = true;
    }
    const size_t at = static_cast<size_t>(point) - 1;
    if (curve.TableTied) {
      changed |= Store(curve.X.Values[at], x);
      changed |= Store(curve.Y.Values[at], y);
      if (x_errors && at < curve.X.Upper.Errors.size())
        changed |= Store(curve.X.Upper.Errors[at], CellError(data, *data.X, row));
      if (y_errors && at < curve.Y.Upper.Errors.size())
        changed |= Store(curve.Y.Upper.Errors[at], CellError(data, *data.Y, row));
    }
    x_low = std::min(x_low, curve.X.Values[at]);
    x_high = std::max(x_high, curve.X.Values[at]);
    y_low = std::min(y_low, curve.Y.Values[at]);
    y_high = std::max(y_high, curve.Y.Values[at]);
  }
  if (curve.TableTied && point < count) {
    SetPointCount(curve, point);
    changed = true;
  }
  if (point > 0) {
    scales[ScaleIndex(false, curve.Y.Side)].Take(x_low);
    scales[ScaleIndex(false, curve.Y.Side)].Take(x_high);
    scales[ScaleIndex(true, curve.Y.Side)].Take(y_low);
    scales[ScaleIndex(true, curve.Y.Side)].Take(y_high);
  }
  return changed;
}

void Propagate(MPRRec& plot, int scale) {
  std::vector<PlotRec>& curves = plot.Curves;
  if (scale == 0) {
    const CurveAxis& first = curves.front().X;
    for (size_t at = 1; at < curves.size(); ++at) {
      CurveAxis& x = curves[at].X;
      if (x.Side != kPrimarySide) continue;
      x.Min = first.Min;
      x.Max = first.Max;
      x.Log = first.Log;
      x.ZeroLine = first.ZeroLine;
    }
  } else {
    const PlotRec* source = &curves.front();
    if (scale == 2) {
      const auto right = std::find_if(curves.begin() + 1, curves.end(),
                                      [](const PlotRec& curve) { return curve.Y.Side == kSecondarySide; });
      if (right == curves.end()) return;
      source = &*right;
    }
    const CurveAxis q = source->Y;
    for (PlotRec& curve : curves) {
      if (curve.Y.Side != q.Side) continue;
      curve.Y.Min = q.Min;
      curve.Y.Max = q.Max;
      curve.Y.Log = q.Log;
      curve.Y.ZeroLine = q.ZeroLine;
      curve.Y.Intervals = q.Intervals;
    }
  }
  MarkDocumentChanged();
}

bool Rescale(MPRRec& plot, std::array<RunningScale, kScaleCount>& scales) {
  bool changed = false;
  for (int scale = 0; scale < kScaleCount; ++scale) {
    RunningScale& running = scales[scale];
    if (!plot.Settings.Axes[kScaleAxes[scale]].AutoScale || !running.Touched || !running.First) continue;
    CurveAxis& axis = scale == 0 ? running.First->X : running.First->Y;
    const CurveAxis before = axis;
    axis.Min = running.Min;
    axis.Max = running.Max;
    NiceScale(axis.Log, axis.Min, axis.Max, axis.Intervals);
    if (axis.Log) {
      axis.LabelFormat = {NumberStyle::Exponential, 0};
    } else {
      axis.LabelFormat.Style = NumberStyle::Auto;
      axis.Step = (axis.Max - axis.Min) / axis.Intervals;
    }
    // Only a scale that moved is passed on and repainted.
    if (axis == before) continue;
    Propagate(plot, scale);
    changed = true;
  }
  return changed;
}

int PixelOf(Real value, const CurveAxis& axis, int from, int to) {
  return AxisMapping{axis.Min, axis.Max, axis.Log, from, to - from}.ToPixel(value);
}

// A text pinned to a point moves with it.
bool PinnedTextUpdate(MPRRec& plot, PlotTextRec& text) {
  if (text.PointIndex < 1 || text.LegendLine >= 0) return false;
  const auto curve = std::find_if(plot.Curves.begin(), plot.Curves.end(),
                                  [&](const PlotRec& c) { return c.LineNo == -text.LegendLine; });
  if (curve == plot.Curves.end() || text.PointIndex > curve->NPoints()) return false;
  const SmallRectRec& frame = plot.Settings.Frame;
  const size_t at = static_cast<size_t>(text.PointIndex) - 1;
  const int x = PixelOf(curve->X.Values[at], curve->X, frame.Left, frame.Right) + text.PinOffsetX + 6;
  const int y = PixelOf(curve->Y.Values[at], curve->Y, frame.Bottom, frame.Top) + text.PinOffsetY - 10;
  if (x == text.Bounds.Left && y == text.Bounds.Top) return false;
  text.Bounds = {x, y, kUnmeasuredPlotText, kUnmeasuredPlotText};
  return true;
}

// A text that shows the integral of a curve keeps its words up to its "=", and takes the new value.
bool IntegralTextUpdate(const MPRRec& plot, PlotTextRec& text) {
  constexpr size_t kLongestText = 255;
  if (text.VariableNo >= 0) return false;
  bool changed = false;
  for (const PlotRec& curve : plot.Curves) {
    if (curve.LineNo != -text.VariableNo) continue;
    const size_t equals = text.Text.find('=');
    if (equals == std::string::npos) continue;
    std::string updated = text.Text.substr(0, equals + 1) + " " + CurveIntegralText(curve);
    if (updated.size() > kLongestText) updated.resize(kLongestText);
    if (updated == text.Text) continue;
    text.Text = std::move(updated);
    // Measured again when it is drawn, as its width has changed.
    text.Bounds.Right = text.Bounds.Bottom = kUnmeasuredPlotText;
    changed = true;
  }
  return changed;
}

bool CurvePart(MPRRec& plot) {
  std::array<RunningScale, kScaleCount> scales;
  bool changed = false;
  for (PlotRec& curve : plot.Curves) {
    if (curve.Kind != PlotKind::Curve) continue;
    if (!scales[0].First) scales[0].First = &curve;
    RunningScale& y_scale = scales[curve.Y.Side == kSecondarySide ? 2 : 1];
    if (!y_scale.First) y_scale.First = &curve;
    if (curve.Source < 1) continue;
    const std::optional<CurveData> data = FindCurveData(curve);
    if (!data) continue;
    const int rows = RowsOfRun(*data->Table, data->Run);
    if (curve.TableTied && curve.CompleteRowsOnly && rows > 0) {
      int missing = 0;
      for (int row = 1; row <= rows; ++row) {
        if (IsBlank(AxisValue(curve.X, *data->X, row, data->Run)) ||
            IsBlank(AxisValue(curve.Y, *data->Y, row, data->Run))) {
          ++missing;
        }
      }
      if (curve.LastRow + missing != rows) {
        changed |= Rebuild(curve, *data);
        continue;
      }
    }
    if (curve.LastRow <= rows) changed |= Read(curve, *data, scales);
  }
  changed |= Rescale(plot, scales);
  return changed;
}

}  // namespace

bool CheckHotWire(int plot_no) {
  MPRRec* plot = PlotOf(plot_no);
  if (!plot || g_hot_wire_paused) return false;
  const bool automatic = std::any_of(kScaleAxes.begin(), kScaleAxes.end(),
                                     [&](PlotAxis axis) { return plot->Settings.Axes[axis].AutoScale; });
  const bool tied = std::any_of(plot->Curves.begin(), plot->Curves.end(),
                                [](const PlotRec& curve) { return curve.TableTied; });
  bool changed = false;
  if (automatic || tied) {
    if (plot->Curves.empty()) return false;
    changed = CurvePart(*plot);
  }
  for (PlotTextRec& text : plot->Texts) {
    changed |= PinnedTextUpdate(*plot, text);
    changed |= IntegralTextUpdate(*plot, text);
  }
  return changed;
}

bool CheckHotWire() { return CheckHotWire(g_plots.ShownPlot); }

std::optional<int> PointOfRow(PlotRec& curve, int row) {
  if (row < std::max(curve.FirstRow, 1) || row > curve.LastRow) return std::nullopt;
  const std::optional<CurveData> data = FindCurveData(curve);
  if (!data) return std::nullopt;
  // Blank rows give no point, so the points are counted as the curve read them.
  int point = 0;
  for (int at = std::max(curve.FirstRow, 1); at <= row; ++at) {
    const Real x = AxisValue(curve.X, *data->X, at, data->Run);
    const Real y = AxisValue(curve.Y, *data->Y, at, data->Run);
    if (IsBlank(x) || IsBlank(y)) {
      if (at == row) return std::nullopt;
      continue;
    }
    ++point;
  }
  if (point > curve.NPoints()) return std::nullopt;
  return point;
}

std::optional<std::pair<int, int>> PointPixel(const MPRRec& plot, const PlotRec& curve, int point) {
  if (point < 1 || point > curve.NPoints() || point > std::ssize(curve.Y.Values)) return std::nullopt;
  const SmallRectRec& frame = plot.Settings.Frame;
  const size_t at = static_cast<size_t>(point) - 1;
  const int x = PixelOf(curve.X.Values[at], curve.X, frame.Left, frame.Right);
  const int y = PixelOf(curve.Y.Values[at], curve.Y, frame.Bottom, frame.Top);
  if (x < frame.Left || x > frame.Right || y < frame.Top || y > frame.Bottom) return std::nullopt;
  return std::pair(x, y);
}

}  // namespace zor
