// Changing a plot after it is made: a plot of 20 curves of 10,000 points, 500 texts and 500 objects.

#include <benchmark/benchmark.h>

#include "engine/documents/startup.h"
#include "engine/platform/files.h"
#include "engine/plot/curve_integral.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/curve_binding.h"
#include "engine/plotsetup/error_values.h"
#include "engine/plotsetup/modify_axis.h"
#include "engine/plotsetup/modify_plot.h"

namespace zor {
namespace {

constexpr int kCurves = 20;
constexpr int kPoints = 10'000;
constexpr int kItems = 500;

MPRRec& LargePlot() {
  InitGlobals(ExecutablePath().parent_path());
  DisposeAll();
  MPRRec& plot = *PlotOf(CreateMPRPtr());
  const SmallRectRec frame = plot.Settings.Frame;
  for (int c = 0; c < kCurves; ++c) {
    PlotRec curve;
    curve.LineNo = c + 1;
    curve.Y.Side = c % 2 == 0 ? kPrimarySide : kSecondarySide;
    curve.X.Max = curve.Y.Max = kPoints;
    for (int i = 0; i < kPoints; ++i) {
      curve.X.Values.push_back(i);
      curve.Y.Values.push_back(i * (1 + 0.01L * c));
    }
    plot.Curves.push_back(std::move(curve));
  }
  for (int i = 0; i < kItems; ++i) {
    const int x = frame.Left + i % std::max(1, frame.Width());
    const int y = frame.Top + i % std::max(1, frame.Height());
    plot.Texts.push_back({.Bounds = {x, y, x + 40, y + 12}});
    plot.Objects.push_back({.Bounds = {x, y, x + 30, y + 20}});
  }
  return plot;
}

// Modify Axis from opening to OK: the backup, the edit, the sharing with ten curves, and the texts and
// objects moved to keep their values. The scale alternates so that every item moves.
void ModifyAxisOk(benchmark::State& state) {
  LargePlot();
  bool wide = false;
  for (auto _ : state) {
    std::optional<AxisEditor> editor = AxisEditor::Open(1, kLeftY);
    AxisForm form = *editor->Defaults();
    form.Max = wide ? "20000" : "10000";
    form.Interval = "1000";
    form.MaxEdited = true;
    wide = !wide;
    if (editor->Accept(form, {}) != AxisField::None) return state.SkipWithError("Refused.");
  }
}
BENCHMARK(ModifyAxisOk)->Unit(benchmark::kMillisecond);

// Modify Plot's exchange of x and y: the value arrays of every curve move, and the texts turn.
void ExchangeXAndY(benchmark::State& state) {
  MPRRec& plot = LargePlot();
  for (auto _ : state) ExchangeXY(plot);
}
BENCHMARK(ExchangeXAndY)->Unit(benchmark::kMillisecond);

// The area under a curve of the most points a curve can have.
void IntegralOfLongestCurve(benchmark::State& state) {
  PlotRec curve;
  for (int i = 0; i < kMaxCurvePoints; ++i) {
    curve.X.Values.push_back(i * 0.5L);
    curve.Y.Values.push_back(i * i * 0.25L);
  }
  for (auto _ : state) benchmark::DoNotOptimize(CurveIntegralText(curve));
}
BENCHMARK(IntegralOfLongestCurve)->Unit(benchmark::kMillisecond);

// The missing-data scan of a column of the most rows a curve can take.
void ScanLongestColumn(benchmark::State& state) {
  TableColumnRec column;
  column.Cells.resize(kMaxCurvePoints);
  for (int row = 0; row < kMaxCurvePoints; ++row) column.Cells[row].Value = row;
  for (auto _ : state) benchmark::DoNotOptimize(ScanColumnRows(column, 1, kMaxCurvePoints));
}
BENCHMARK(ScanLongestColumn)->Unit(benchmark::kMillisecond);

// A Lookup table of the most rows a curve can take, x in column 1, y in 2 and errors in 3, with a blank
// row in every hundred; and a curve of all of it.
PlotRec LongestTiedCurve() {
  InitGlobals(ExecutablePath().parent_path());
  DisposeAll();
  TableRec table = MakeTable(TableKind::Lookup, "Long", kMaxCurvePoints, 3);
  for (int row = 1; row <= kMaxCurvePoints; ++row) {
    table.Column(1).Cell(row).Value = row;
    if (row % 100 != 0) table.Column(2).Cell(row).Value = row * 0.5L;
    table.Column(3).Cell(row).Value = 0.01L * row;
  }
  AddTable(std::move(table));
  PlotRec curve;
  curve.Source = static_cast<int>(TableKind::Lookup);
  curve.TableNo = 1;
  curve.FirstRow = 1;
  curve.LastRow = kMaxCurvePoints;
  curve.X.Column = 1;
  curve.Y.Column = 2;
  curve.X.Values.assign(kMaxCurvePoints, 0);
  curve.Y.Values.assign(kMaxCurvePoints, 0);
  return curve;
}

// The error-bar dialog's OK with a table column as the source.
void ErrorValuesFromColumn(benchmark::State& state) {
  PlotRec curve = LongestTiedCurve();
  const ErrorBarChoice choice{
      .Upper = {.Kind = ErrorKind::TableColumn, .Table = TableKind::Lookup, .Column = 3}};
  for (auto _ : state) {
    if (ApplyErrorBars(curve, 2, choice, [] { return true; }) != ErrorBarRefusal::None)
      return state.SkipWithError("Refused.");
  }
}
BENCHMARK(ErrorValuesFromColumn)->Unit(benchmark::kMillisecond);

// The curve-data dialog's scan of both columns for blanks, then the curve read from its new rows.
void ReReadWithMissingDataScan(benchmark::State& state) {
  PlotRec curve = LongestTiedCurve();
  const TableRec& table = *CurrentTable(TableKind::Lookup);
  CurveBinding binding = BindingOf(curve);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScanColumnRows(table.Column(1), 1, kMaxCurvePoints));
    benchmark::DoNotOptimize(ScanColumnRows(table.Column(2), 1, kMaxCurvePoints));
    binding.LastRow = binding.LastRow == kMaxCurvePoints ? kMaxCurvePoints - 1 : kMaxCurvePoints;
    if (!ReadBoundCurve(curve, binding)) return state.SkipWithError("Not read.");
  }
}
BENCHMARK(ReReadWithMissingDataScan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
