/*
 * Edits the scale of one plot axis through a form of text boxes and flags. Open copies each
 * curve's scale and the axes' settings; Defaults fills a form from the live plot, and Apply writes
 * a form back box by box and ends by spreading the result to the other curves through ShareScale.
 * Accept is Apply plus moving texts and objects and recording a macro line, while Cancel writes
 * the copies back. The editor holds a plot number, not a pointer, so that plot must exist and keep
 * at least one curve for as long as the editor is used.
 */
#include "engine/plotsetup/modify_axis.h"

#include <fmt/format.h>

#include <cctype>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/sentinels.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/names.h"
#include "engine/platform/text.h"
#include "engine/plot/axis_scale.h"
#include "engine/plot/colors.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

// Zero and negative numbers have no logarithm, so Apply puts this minimum on a logarithmic axis
// that has one.
constexpr Real kLeastLogMinimum = 0.001L;
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr size_t kLongestQuotedName = 120;

// These values index AxisLimitVars, where 0 means a plain number and any other entry is a
// variable's number in the main module.
enum LimitSlot { kMinSlot, kMaxSlot, kStepSlot };

bool IsX(PlotAxis axis) { return axis == kTopX || axis == kBottomX; }

// The fields of a curve's axis that Modify Axis edits; Cancel puts them back. The data stay where they are.
void CopyScale(CurveAxis& to, const CurveAxis& from) {
  to.Log = from.Log;
  to.Grid = from.Grid;
  to.Min = from.Min;
  to.Max = from.Max;
  to.Step = from.Step;
  to.MinorTicks = from.MinorTicks;
  to.Intervals = from.Intervals;
  to.LogMinor = from.LogMinor;
  to.ZeroLine = from.ZeroLine;
  to.LabelFormat = from.LabelFormat;
}

// The limit boxes show numbers in the axis's own style, or the first curve's when its scale is hidden.
NumberFormatRec LimitFormat(const CurveAxis& axis, const CurveAxis& first) {
  // Whatever the two curves hold, Hidden never comes out of here: a style other than Exponential
  // or Fixed turns into Auto with the same digits, so a limit box always has a number to show.
  const NumberFormatRec format =
      axis.LabelFormat.Style == NumberStyle::Hidden ? first.LabelFormat : axis.LabelFormat;
  if (format.Style == NumberStyle::Exponential || format.Style == NumberStyle::Fixed) return format;
  return {NumberStyle::Auto, format.Digits};
}

// The switch in Apply turns these letters back into styles, so a new letter has to be added in
// both places.
char StyleLetter(NumberStyle style) {
  switch (style) {
    case NumberStyle::Exponential:
      return 'E';
    case NumberStyle::Fixed:
      return 'F';
    default:
      return 'A';
  }
}

std::string_view StyleWord(bool bold, bool italic) {
  if (bold && italic) return "BoldItalic";
  if (bold) return "Bold";
  return italic ? "Italic" : "None";
}

}  // namespace

std::string_view AxisMacroName(PlotAxis axis) {
  switch (axis) {
    case kTopX:
      return "X2";
    case kBottomX:
      return "X";
    case kLeftY:
      return "Y";
    default:
      return "Y2";
  }
}

std::optional<PlotAxis> AxisByMacroName(std::string_view name) {
  // Searching through AxisMacroName keeps reading and writing of macro names in step. Case is
  // ignored: "y2" finds kRightY.
  for (const PlotAxis axis : {kTopX, kBottomX, kLeftY, kRightY}) {
    if (EqualsNoCase(name, AxisMacroName(axis))) return axis;
  }
  return std::nullopt;
}

std::optional<AxisEditor> AxisEditor::Open(int plot_no, PlotAxis axis) {
  const MPRRec* plot = PlotOf(plot_no);
  if (!plot || plot->Curves.empty()) return std::nullopt;
  AxisEditor editor(plot_no, axis);
  // Taken before any edit and not refreshed by SwitchTo, because Accept needs the opening scales
  // to work out where texts and objects belong.
  editor.before_ = ScalesOf(plot->Curves.front());
  editor.curves_backup_.resize(plot->Curves.size());
  // Backups are matched to curves by position, which is how Cancel pairs them again.
  for (size_t i = 0; i < plot->Curves.size(); ++i) {
    CopyScale(editor.curves_backup_[i].X, plot->Curves[i].X);
    CopyScale(editor.curves_backup_[i].Y, plot->Curves[i].Y);
  }
  editor.axes_backup_ = plot->Settings.Axes;
  return editor;
}

// Looks the plot up anew on each call and dereferences the result directly, so the number must
// still name a plot.
MPRRec& AxisEditor::Plot() const { return *PlotOf(plot_no_); }

bool AxisEditor::Y2Exists() const { return Y2ScaleExists(Plot()); }
bool AxisEditor::X2Exists() const { return X2ScaleExists(Plot()); }

// The lower x and left y axes are defined by the first curve. The right and upper axes are defined
// by the first later curve whose side is secondary; the search starts at the second curve, so the
// list must not be empty.
PlotRec* AxisEditor::ScaleCurve() const {
  std::vector<PlotRec>& curves = Plot().Curves;
  if (axis_ == kBottomX || axis_ == kLeftY) return &curves.front();
  const auto secondary = [&](const PlotRec& curve) {
    return (IsX(axis_) ? curve.X.Side : curve.Y.Side) == kSecondarySide;
  };
  const auto found = std::find_if(curves.begin() + 1, curves.end(), secondary);
  return found == curves.end() ? nullptr : &*found;
}

CurveAxis* AxisEditor::ScaleAxis() const {
  PlotRec* curve = ScaleCurve();
  if (!curve) return nullptr;
  return IsX(axis_) ? &curve->X : &curve->Y;
}

// A right axis that only repeats the left one: a curve before or at the first right-axis curve hides its
// y scale and has exactly the first curve's limits.
bool AxisEditor::Y2SharesY() const {
  const std::vector<PlotRec>& curves = Plot().Curves;
  const CurveAxis& first = curves.front().Y;
  for (size_t i = 1; i < curves.size(); ++i) {
    const CurveAxis& y = curves[i].Y;
    if (y.LabelFormat.Style == NumberStyle::Hidden && y.Min == first.Min && y.Max == first.Max) return true;
    if (y.Side == kSecondarySide) break;
  }
  return false;
}

std::optional<AxisForm> AxisEditor::Defaults() const {
  const CurveAxis* axis = ScaleAxis();
  if (!axis) return std::nullopt;
  const MPRRec& plot = Plot();
  const AxisSettings& settings = plot.Settings.Axes[axis_];
  const PlotRec& first = plot.Curves.front();
  const NumberFormatRec format = LimitFormat(*axis, IsX(axis_) ? first.X : first.Y);
  AxisForm form;
  form.AutoScale = settings.AutoScale;
  form.Reverse = settings.AxisReversed;

  // Besides giving the box its text, this changes the form: a bound slot shows the variable's name
  // and switches AutoScale off. It must therefore run after AutoScale has been taken from the
  // settings.
  const auto limit = [&](int slot, Real value) {
    if (const VariableRec* variable = BoundLimitVariable(settings.AxisLimitVars[slot])) {
      form.LimitsBound = true;
      form.AutoScale = false;
      return variable->Name;
    }
    return FormatNumberUngrouped(format, value);
  };
  form.Min = limit(kMinSlot, axis->Min);
  form.Max = limit(kMaxSlot, axis->Max);
  // A stored step of 0 means that none has been set, so a default is worked out for the box.
  const Real step = axis->Step != 0 ? axis->Step : DefaultStep(*axis);
  form.Interval = limit(kStepSlot, step);

  form.Log = axis->Log;
  form.LogTicks = axis_ != kRightY && axis->LogMinor;
  form.Grid = axis->Grid;
  form.MinorGrids = axis->Grid && axis->MinorTicks < 0;
  // The sign of MinorTicks says what the marks are: negative for grid lines, positive for ticks.
  // With Grid on, -4 shows as minor grids and "4"; with Grid off, -4 shows as "0".
  form.MinorCount = std::to_string(form.MinorGrids ? -axis->MinorTicks : std::max(0, axis->MinorTicks));
  form.ZeroLine = axis->ZeroLine;
  form.BandPlot = first.Kind == PlotKind::ColorBands;

  form.ShowScale = axis->LabelFormat.Style != NumberStyle::Hidden;
  form.StyleLetter = form.ShowScale ? StyleLetter(axis->LabelFormat.Style) : 'F';
  form.Digits = axis->LabelFormat.Digits;
  form.Color = settings.AxisColor;
  form.Size = std::to_string(settings.AxisFontSize);
  form.Bold = (settings.AxisFontStyle & kBold) != 0;
  form.Italic = (settings.AxisFontStyle & kItalic) != 0;
  form.FontIndex = settings.AxisFontIndex;
  form.Angle = settings.AxisLabelAngle;
  return form;
}

// A limit typed as a number is that number; any other text names the variable that gives it, created
// when the user agrees.
AxisField AxisEditor::ReadLimit(const std::string& text, int slot, std::string_view word, Real& into,
                                const NewLimitVariableQuestion& ask, AxisField field) {
  // A reference into the plot's settings, so each assignment to `binding` takes effect at once,
  // even when the limit is refused later.
  int& binding = Plot().Settings.Axes[axis_].AxisLimitVars[slot];
  if (const std::optional<Real> number = TextToNumber(text)) {
    into = *number;
    binding = 0;
    return AxisField::None;
  }
  const std::string name(Trim(text));
  // The upper x axis takes numbers only: its limits cannot follow a variable.
  if (name.empty() || axis_ == kTopX) {
    if (slot == kMinSlot) binding = 0;
    return field;
  }
  // Cleared before the name is checked, so a refusal from here on leaves the limit unbound; only
  // the last step sets it again.
  binding = 0;
  // The global error state is put back after the check and after a failed creation, so a bad name
  // is reported through the returned field alone.
  const ErrorState pending = g_error;
  const std::optional<std::string> checked = CheckVariableName(name);
  g_error = pending;
  if (!checked || checked->empty()) return field;
  ModuleRec& main = MainModule();
  int number = FindVariable(main, *checked);
  if (number == 0) {
    // With no question to ask, as an empty `ask` means, an unknown variable is refused rather than
    // created. Only the quoted name is cut to 120 characters; the variable gets its full name.
    if (!ask || !ask(checked->substr(0, kLongestQuotedName), word)) return field;
    number = NewVariable(main, *checked);
    if (number == 0) {
      g_error = pending;
      return field;
    }
  }
  VariableRec& variable = main.Variables[number];
  if (IsBlank(variable.Value)) variable.Value = kNoValue;
  // Only the binding is stored. `into` keeps its earlier number, and that number is what the span
  // test in Apply sees.
  binding = number;
  return AxisField::None;
}

// The order matters: the logarithmic flag comes first because it decides whether the minimum must
// be raised, and both limits come before the interval because the interval is measured against
// their span.
AxisField AxisEditor::Apply(const AxisForm& form, const NewLimitVariableQuestion& ask) {
  CurveAxis* axis = ScaleAxis();
  if (!axis) return AxisField::Axis;
  AxisSettings& settings = Plot().Settings.Axes[axis_];

  axis->Log = form.Log;
  if (form.Log) axis->LogMinor = form.LogTicks;
  // An untouched box holds a formatted number that may have fewer digits than the limit itself, so
  // reading it back could shift the axis.
  if (form.MinEdited) {
    // "mininum" is the word that the message has always used.
    if (const AxisField refused = ReadLimit(form.Min, kMinSlot, "mininum", axis->Min, ask, AxisField::Min);
        refused != AxisField::None)
      return refused;
  }
  // Runs even when the minimum was not edited: turning a linear axis from 0 to 100 logarithmic
  // makes it run from 0.001 to 100.
  if (axis->Log && axis->Min <= 0) axis->Min = kLeastLogMinimum;
  if (form.MaxEdited) {
    if (const AxisField refused = ReadLimit(form.Max, kMaxSlot, "maximum", axis->Max, ask, AxisField::Max);
        refused != AxisField::None)
      return refused;
  }
  // Whichever limit moved, a scale without a span cannot be drawn.
  if (!(axis->Max > axis->Min)) return AxisField::Max;
  if (!form.Log) {
    const Real range = axis->Max - axis->Min;
    const std::optional<Real> step = TextToNumber(form.Interval);
    // The interval must be positive and smaller than the span. On 0 to 100, 25 gives 4 intervals,
    // 30 gives 3.33 and so 3, and 100 is not accepted.
    if (step && *step > 0 && *step < range) {
      axis->Step = *step;
      axis->Intervals = SafeRound(range / *step);
      settings.AxisLimitVars[kStepSlot] = 0;
    } else {
      Real unused = axis->Step;
      // A number that failed the test above is passed on as empty text, which ReadLimit refuses;
      // passed as it is, it would be accepted as a number. Other text is tried as a variable's
      // name, so an interval that is already bound simply binds again.
      const std::string text = step ? std::string() : form.Interval;
      if (ReadLimit(text, kStepSlot, "interval", unused, ask, AxisField::Interval) != AxisField::None)
        return AxisField::Interval;
    }
  }
  if (!form.BandPlot) {
    axis->Grid = form.Grid;
    // Zero has no place on a logarithmic axis, so the line goes off there whatever the form says.
    axis->ZeroLine = form.ZeroLine && !form.Log;
  }
  const std::string minor(Trim(form.MinorCount));
  // An empty box counts as 0, while text that is not a whole number gives no value and is refused
  // below.
  const std::optional<int> count = minor.empty() ? 0 : TextToInteger(minor);
  if (!count || *count < 0) return AxisField::MinorTicks;
  // Minor grid lines need the main grid: a count of 4 is stored as -4 with both boxes on, and as 4
  // ticks when Grid is off.
  axis->MinorTicks = form.MinorGrids && form.Grid ? -*count : *count;

  if (!form.ShowScale) {
    axis->LabelFormat.Style = NumberStyle::Hidden;
  } else {
    switch (form.StyleLetter) {
      case 'A':
        axis->LabelFormat.Style = NumberStyle::Auto;
        break;
      case 'E':
        axis->LabelFormat.Style = NumberStyle::Exponential;
        break;
      case 'F':
        axis->LabelFormat.Style = NumberStyle::Fixed;
        break;
      default:
        break;
    }
    axis->LabelFormat.Digits = form.Digits;
  }
  settings.AxisFontIndex = form.FontIndex;
  const std::optional<int> size = TextToInteger(form.Size);
  if (!size || *size < 1) return AxisField::Size;
  settings.AxisFontSize = *size;
  settings.AxisFontStyle = (form.Bold ? kBold : 0) | (form.Italic ? kItalic : 0);
  settings.AxisColor = form.Color;
  settings.AxisLabelAngle = form.Angle;
  // Label angle, direction and automatic scaling are left out, so they remain each axis's own.
  if (form.SameFont) {
    for (AxisSettings& other : Plot().Settings.Axes) {
      other.AxisFontIndex = settings.AxisFontIndex;
      other.AxisFontSize = settings.AxisFontSize;
      other.AxisFontStyle = settings.AxisFontStyle;
      other.AxisColor = settings.AxisColor;
    }
  }
  // Reached only when every box has passed. A refused form leaves direction, automatic scaling and
  // the other curves' scales as they were, though earlier boxes are already written to the axis.
  settings.AxisReversed = form.Reverse;
  ShareScale();
  MarkDocumentChanged();
  settings.AutoScale = form.AutoScale;
  return AxisField::None;
}

// One pass serves both x axes: curves on the lower axis copy the first curve, those on the upper
// axis copy the first curve found there. These are the curves that ScaleCurve picks, so the edited
// scale is the one that spreads. With sides lower, upper, lower, upper, the third curve copies the
// first and the fourth copies the second.
void AxisEditor::ShareScale() {
  std::vector<PlotRec>& curves = Plot().Curves;
  if (IsX(axis_)) {
    const CurveAxis& first = curves.front().X;
    const CurveAxis* upper = nullptr;
    for (size_t i = 1; i < curves.size(); ++i) {
      CurveAxis& x = curves[i].X;
      const CurveAxis* from = &first;
      if (x.Side != kPrimarySide) {
        if (!upper) {
          upper = &x;
          continue;
        }
        from = upper;
        x.Intervals = upper->Intervals;
      }
      x.Min = from->Min;
      x.Max = from->Max;
      x.Log = from->Log;
      x.ZeroLine = from->ZeroLine;
    }
    return;
  }
  // Apply has already returned when ScaleAxis gives null, so the dereference relies on being
  // called from there.
  const CurveAxis& reference = *ScaleAxis();
  const bool all = Y2SharesY();
  for (PlotRec& curve : curves) {
    CurveAxis& y = curve.Y;
    if (&y == &reference || (!all && y.Side != reference.Side)) continue;
    y.Min = reference.Min;
    y.Max = reference.Max;
    y.Log = reference.Log;
    y.ZeroLine = reference.ZeroLine;
    y.Intervals = reference.Intervals;
    y.Step = reference.Step;
  }
}

AxisField AxisEditor::SwitchTo(PlotAxis axis, const AxisForm& form, const NewLimitVariableQuestion& ask) {
  const AxisField refused = Apply(form, ask);
  // After a refusal the axis stays, so the box to correct still belongs to the axis on show.
  if (refused == AxisField::None) axis_ = axis;
  return refused;
}

AxisField AxisEditor::Accept(const AxisForm& form, const NewLimitVariableQuestion& ask) {
  const AxisField refused = Apply(form, ask);
  if (refused != AxisField::None) return refused;
  // Needs the new scale in the plot and the opening one in before_, hence after Apply and only
  // when it passed.
  MapPlotText(Plot(), axis_, before_);
  MapPlotObjects(Plot(), axis_, before_);
  if (g_mode.MacroRecording) MacroMemoAdd(MacroLine(form));
  return AxisField::None;
}

void AxisEditor::Cancel() {
  MPRRec& plot = Plot();
  // Both bounds are tested because the number of curves may differ from when the editor opened.
  for (size_t i = 0; i < plot.Curves.size() && i < curves_backup_.size(); ++i) {
    CopyScale(plot.Curves[i].X, curves_backup_[i].X);
    CopyScale(plot.Curves[i].Y, curves_backup_[i].Y);
  }
  // Direction and bindings too, so that a cancelled binding no longer drives its limit. Variables that
  // were created for it stay.
  plot.Settings.Axes = axes_backup_;
}

std::string AxisEditor::MacroLine(const AxisForm& form) const {
  const AxisSettings& settings = Plot().Settings.Axes[axis_];
  std::string line = fmt::format("ModifyAxis {} Plot={}", AxisMacroName(axis_), plot_no_);
  // AutoScale, size and colour come from the settings, so the form must have been applied first.
  // Limits come from the form's own text, which records a bound limit by its variable's name.
  if (settings.AutoScale) {
    line += " AutoScale";
  } else {
    line += fmt::format(" Min={} Max={} Int={}", form.Min, form.Max, form.Interval);
  }
  line += fmt::format(" Size={} Style={} Color={}", settings.AxisFontSize, StyleWord(form.Bold, form.Italic),
                      ColorName(settings.AxisColor));
  line += form.Log ? " Log" : " Linear";
  if (form.Log && form.LogTicks) line += " Ticks239";
  if (form.Grid) line += " Grids=ON";
  // Two digits in fixed style give "Format=F2".
  line += form.ShowScale ? fmt::format(" Format={}{}", form.StyleLetter, form.Digits) : " ShowScale=OFF";
  return line;
}

}  // namespace zor
