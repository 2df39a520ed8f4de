#pragma once

// Modify Axis: one axis of a plot at a time gets its limits (numbers, or variables that give them), scale,
// grid, ticks, scale numbers, direction and automatic scaling. Every curve drawn against the axis shares
// the new scale, and the plot's texts and objects keep their data values. The dialog and the replay of
// a ModifyAxis line both fill an AxisForm and hand it to an AxisEditor.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plot/keep_in_place.h"
#include "engine/plot/plot.h"

namespace zor {

// The boxes of the dialog for one axis.
struct AxisForm {
  // A number, or the name of a variable; only edited boxes are read, the interval always when shown.
  std::string Min;
  std::string Max;
  std::string Interval;
  bool MinEdited = false;
  bool MaxEdited = false;
  bool LimitsBound = false;  // a limit shows a variable, so automatic scaling is not offered

  bool Log = false;
  bool LogTicks = false;  // ticks at 2, 3 .. 9 of each decade
  bool Grid = false;
  bool MinorGrids = false;  // with Grid: the minor count gives grid lines rather than ticks
  std::string MinorCount = "0";
  bool ZeroLine = false;
  bool BandPlot = false;  // colour bands: no choice of scale kind, grids, zero line or minor marks

  bool ShowScale = true;
  char StyleLetter = 'A';  // 'A' automatic, 'E' exponential, 'F' fixed decimal
  int Digits = 3;
  int FontIndex = 0;
  std::string Size = "18";
  bool Bold = false;
  bool Italic = false;
  int Color = 0;
  int Angle = 0;
  bool SameFont = false;  // the font, size, style and colour go to all four axes

  bool Reverse = false;
  bool AutoScale = false;
};

// The box that a refusal sends the user back to.
enum class AxisField { None, Axis, Min, Max, Interval, MinorTicks, Size };

// Whether a variable may be created for a limit, given its name and "mininum", "maximum" or "interval".
using NewLimitVariableQuestion = std::function<bool(const std::string& name, std::string_view word)>;

class AxisEditor {
 public:
  // Null when there is no such plot or it has no curve. Backs up what Cancel restores: no value array.
  static std::optional<AxisEditor> Open(int plot_no, PlotAxis axis);

  int PlotNo() const { return plot_no_; }
  PlotAxis Axis() const { return axis_; }
  // Whether the plot has a curve after the first on the right y or upper x axis.
  bool Y2Exists() const;
  bool X2Exists() const;

  // The boxes as the axis now stands. Nothing for a right or upper axis that no curve uses.
  std::optional<AxisForm> Defaults() const;

  // Writes the boxes into the axis; the steps before a refusal stay written until Cancel.
  AxisField Apply(const AxisForm& form, const NewLimitVariableQuestion& ask);
  // Applies the boxes to the axis being left and, when they pass, turns to `axis`.
  AxisField SwitchTo(PlotAxis axis, const AxisForm& form, const NewLimitVariableQuestion& ask);
  // OK: applies, then moves texts and objects inside the plot so that they keep their data values, and
  // records the macro line while recording is on. Only OK records: a switch of axes applies silently.
  AxisField Accept(const AxisForm& form, const NewLimitVariableQuestion& ask);
  // Puts back every curve's scale and the four axes' settings as they were when the editor opened.
  void Cancel();

  // The line that replays an accepted form: "ModifyAxis Y Plot=2 Min=0 Max=250 Int=50 Size=..."
  std::string MacroLine(const AxisForm& form) const;

 private:
  struct CurveScales {
    CurveAxis X;  // the scale only
    CurveAxis Y;
  };

  AxisEditor(int plot_no, PlotAxis axis) : plot_no_(plot_no), axis_(axis) {}
  MPRRec& Plot() const;
  // The curve whose scale the axis edits, and which of its axes: null when no curve uses the axis.
  PlotRec* ScaleCurve() const;
  CurveAxis* ScaleAxis() const;
  bool Y2SharesY() const;
  AxisField ReadLimit(const std::string& text, int slot, std::string_view word, Real& into,
                      const NewLimitVariableQuestion& ask, AxisField field);
  void ShareScale();

  int plot_no_ = 0;
  PlotAxis axis_ = kBottomX;
  ScalesBefore before_;
  std::vector<CurveScales> curves_backup_;
  std::array<AxisSettings, kPlotAxisCount> axes_backup_;
};

// "X", "Y", "Y2", "X2": how a ModifyAxis line names an axis.
std::string_view AxisMacroName(PlotAxis axis);
std::optional<PlotAxis> AxisByMacroName(std::string_view name);

}  // namespace zor
