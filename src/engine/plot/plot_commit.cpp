/*
 * Turns the answers given in the plot setup into curves of a plot, and proposes such answers
 * beforehand. ProposeChoices fills them from the table's data, the remembered axes and the last
 * curve; CommitPlot then checks the rows, fills the curve template in the setup, makes a curve for
 * each y column and adds legends, titles and labels. The PlotSetup is the shared state: a curve
 * that is made changes its Overlay flag, its axis flags and its template for the next one. A
 * refusal names the box concerned where there is one.
 */
#include "engine/plot/plot_commit.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variable.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/plot/colors.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

// Rows are 16-bit in documents.
constexpr int kMaxRow = kMaxCurvePoints;
constexpr int kLastSymbol = 15;
constexpr int kLastColor = 15;
constexpr int kBarSymbols = kBarSymbolBase;

// The values are the slots of AxisLimitVars counted from 1, so their order has to stay minimum,
// maximum, step.
enum class Limit { Min = 1, Max = 2, Step = 3 };

// The slot of AxisLimitVars that binds a limit of an axis to a variable.
int& LimitSlot(MPRRec& plot, PlotAxis axis, Limit limit) {
  return plot.Settings.Axes[axis].AxisLimitVars[static_cast<int>(limit) - 1];
}

std::string_view LimitWord(Limit limit) {
  switch (limit) {
    case Limit::Min:
      return "minimum";
    case Limit::Max:
      return "maximum";
    case Limit::Step:
      return "interval";
  }
  return {};
}

// A limit typed as a variable's name binds it to that variable; the value to use now is its value, or 0.01
// until the equations give it one. Nothing when the text is to be read as a number.
std::optional<Real> ReadAxisLimit(MPRRec& plot, PlotAxis axis, Limit limit, std::string_view box) {
  std::string name(Trim(box));
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  // The first character decides: a letter makes the text a name, while "1E3" or an empty box is
  // left to the number reader. The cast is needed because isalpha is undefined for negative char
  // values.
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) return std::nullopt;
  if (name == MessageText(Msg::NoData)) return std::nullopt;  // what an axis without values shows
  ModuleRec& main = MainModule();
  int number = FindVariable(main, name);
  if (number == 0) {
    g_error.ErrorHelpContext = 0;
    const Answer answer = ShowMessageBox(
        MessageText(Msg::AllocateScaleVariableQuestion, name, LimitWord(limit)), MessageKind::WarningYesNo);
    if (answer != Answer::Yes) return std::nullopt;
    number = NewVariable(main, name);
    if (number == 0) return std::nullopt;
  }
  VariableRec& variable = main.Variables[number];
  if (IsBlank(variable.Value)) variable.Value = kNoValue;
  LimitSlot(plot, axis, limit) = number;
  // 0.01 is above zero, so a variable that has no value yet passes the check of a logarithmic axis
  // as well.
  return variable.Value == kNoValue ? 0.01L : variable.Value;
}

struct Refusal {
  CommitField Field;
};

// The limits of one axis, as the commit reads them.
struct AxisLimits {
  Real Min = 0;
  Real Max = 1;
};

// One commit, run once: refused_, x_read_ and made_ start empty with the object and carry results
// from step to step. A step that fails over a particular box stores it in refused_ before it
// returns false; Run reports a failure without one as CommitField::None. The three references must
// outlive the object.
class Commit {
 public:
  Commit(PlotSetup& setup, const PlotChoices& choices, const CommitQuestions& questions)
      : setup_(setup), choices_(choices), questions_(questions) {}

  CommitResult Run();

 private:
  bool CheckRows();
  void FillTemplate();
  bool MakeCurve(int y_column, bool first_entry);
  bool ReadXLimits(PlotRec& curve, MPRRec& plot);
  bool ReadYLimits(PlotRec& curve, MPRRec& plot);
  bool ReadStep(PlotRec& curve, MPRRec& plot, bool is_y);
  void SetSides(PlotRec& curve, const MPRRec& plot, bool first_entry);
  void RecordMacroLine(const PlotRec& curve) const;
  void AddLegendItem(const PlotRec& curve);
  bool AskCommonYTitle();
  bool MakeStringLabels();
  void AddPointLabels();
  void Finish();

  CommitResult Refuse(CommitField field) { return {.Refused = field}; }

  // Dereferences without a test, so it may be called only after Run has found that the plot
  // exists.
  MPRRec& Plot() { return *PlotOf(setup_.CurvePlot); }

  PlotSetup& setup_;
  const PlotChoices& choices_;
  const CommitQuestions& questions_;
  std::optional<CommitField> refused_;
  std::optional<AxisLimits> x_read_;  // x limits read as numbers serve every y column of the commit
  // Curves made so far by this commit. While it is 0 a new plot still takes the x grid choice, and
  // Run refuses if it ends at 0, as it does with no y columns.
  int made_ = 0;
};

CommitResult Commit::Run() {
  // Kept because MakeCurve sets Overlay after its first curve; a cancelled title question puts the
  // old value back.
  const bool overlay_on_entry = setup_.Overlay;
  ClearError();
  setup_.CurveTemplate.Source = static_cast<int>(setup_.Kind());
  // This has to come first, since Plot() and the units lookup in MakeCurve dereference the plot
  // and the table without asking again.
  if (!PlotOf(setup_.CurvePlot) || !setup_.Table()) {
    ShowMessageBox(MessageText(Msg::PlotTableMissing, TableKindWord(setup_.Kind())), MessageKind::Error);
    return Refuse(CommitField::None);
  }
  if (!CheckRows()) return Refuse(*refused_);
  FillTemplate();
  bool first_entry = true;
  for (const int y_column : choices_.YColumns) {
    if (!MakeCurve(y_column, first_entry)) return Refuse(refused_.value_or(CommitField::None));
    first_entry = false;
  }
  if (made_ == 0) return Refuse(CommitField::None);
  if (!AskCommonYTitle()) {
    setup_.Overlay = overlay_on_entry;
    return Refuse(CommitField::None);
  }
  if (!MakeStringLabels()) return Refuse(CommitField::None);
  Finish();
  return {.Done = true};
}

// Turns the typed rows into table rows by adding the offset. With an offset of 1 and 10 table
// rows, first row 0 becomes 1, and last row 20 is cut to 9 and becomes 10. A last row past the end
// of the table is cut, but one past 32767 is refused. Each false return sets refused_, which Run
// relies on.
bool Commit::CheckRows() {
  const int offset = setup_.RowOffset();
  const int rows = setup_.TableRows();
  PlotRec& curve = setup_.CurveTemplate;
  if (choices_.FirstRow + offset < 1 || choices_.FirstRow + offset > rows) {
    refused_ = CommitField::FirstRow;
    return false;
  }
  curve.FirstRow = choices_.FirstRow + offset;
  // Rows are stored in 16 bits, so a curve cannot reach beyond row 32767.
  if (choices_.LastRow - choices_.FirstRow > kMaxRow - 1 || choices_.LastRow + offset > kMaxRow) {
    ShowMessageBox(MessageText(Msg::TooManyPlotPoints), MessageKind::Error);
    refused_ = CommitField::LastRow;
    return false;
  }
  if (choices_.LastRow < choices_.FirstRow) {
    refused_ = CommitField::LastRow;
    return false;
  }
  curve.LastRow = std::min(choices_.LastRow, rows - offset) + offset;
  return true;
}

void Commit::FillTemplate() {
  PlotRec& curve = setup_.CurveTemplate;
  if (choices_.Spline) curve.Smoothing = 1;
  curve.SmoothingAvailable = choices_.SplineAllowed;
  curve.TableTied = choices_.AutoUpdate;
  curve.LineStyle = choices_.LineStyle;
  if (setup_.BarPlot) {
    curve.SymbolKind = kBarSymbols + choices_.Symbol;
  } else {
    curve.SymbolKind = choices_.Symbol == kAutoStyle ? setup_.NextStyle : choices_.Symbol;
  }
  // Symbols count from 1 and colours from 0, so a NextStyle of 1 gives symbol 1 with colour 0.
  curve.ColorIndex = choices_.Color == kAutoStyle ? setup_.NextStyle - 1 : choices_.Color;
  curve.ColorIndex = std::clamp(curve.ColorIndex, 0, kLastColor);
  curve.SymbolSize = setup_.BarPlot ? 12 : 6;
  curve.SymbolStep = 1;
}

// Fills the shared template for one y column, has NewPlotLine add the curve to the plot, then
// readies the template for the next column. The limits are read before SetSides, which may replace
// the y limits by those of a curve already in the plot; the other order would undo that.
bool Commit::MakeCurve(int y_column, bool first_entry) {
  MPRRec& plot = Plot();
  PlotRec& curve = setup_.CurveTemplate;
  const std::vector<ColumnEntry> columns = setup_.Columns();
  // Column choices count from 1; a number outside the list gives null, which ends the commit
  // without naming a box.
  const auto entry = [&](int column) -> const ColumnEntry* {
    return column >= 1 && column <= std::ssize(columns) ? &columns[column - 1] : nullptr;
  };
  const ColumnEntry* x = entry(choices_.XColumn);
  const ColumnEntry* y = entry(y_column);
  if (!x || !y) return false;
  const auto units = [&](const ColumnEntry& column) -> std::string {
    const TableRec& table = *setup_.Table();
    switch (setup_.Kind()) {
      case TableKind::Lookup:
      case TableKind::Arrays: {
        // The units are what follows the first carriage return in the header: "Speed\r m/s" gives
        // "m/s", and a header without one gives no units.
        const std::string& header = table.Column(column.Column).Header;
        const size_t line_break = header.find('\r');
        return line_break == std::string::npos ? std::string()
                                               : std::string(Trim(header.substr(line_break + 1)));
      }
      default: {
        const ModuleRec& main = MainModule();
        return main.Variables.Has(column.Key) ? main.Variables[column.Key].Units : std::string();
      }
    }
  };
  curve.X.Column = x->Key;
  curve.Y.Column = y->Key;
  curve.X.ColumnName = x->Name;
  curve.Y.ColumnName = y->Name;
  setup_.XUnits = units(*x);
  setup_.YUnits = units(*y);
  curve.X.LabelFormat = choices_.X.Format;
  // With string labels shown, neither the limits nor the step of x are read. Once a right axis
  // exists the y boxes are passed over too; the y scale then comes from SetSides or stays as the
  // template has it.
  if (!choices_.Labels.Shown && !ReadXLimits(curve, plot)) return false;
  if (!setup_.RightYDone) curve.Y.Grid = choices_.Y.Grid;
  if (!setup_.RightYDone && !ReadYLimits(curve, plot)) return false;
  if (!choices_.Labels.Shown && !ReadStep(curve, plot, false)) return false;
  if (!setup_.RightYDone && choices_.Y.StepShown && !ReadStep(curve, plot, true)) return false;
  for (CurveAxis* axis : {&curve.X, &curve.Y}) {
    // Up to 5 intervals leave room for 4 minor ticks in each; with more there is 1.
    axis->MinorTicks = axis->Intervals <= 5 ? 4 : 1;
    axis->LogMinor = false;
    axis->ZeroLine = false;
  }
  MarkDocumentChanged();
  SetSides(curve, plot, first_entry);
  RecordMacroLine(curve);
  curve.X.ErrorBars = curve.Y.ErrorBars = choices_.ErrorBars;
  if (!setup_.NewPlotLine(setup_.CurvePlot)) return false;
  ++made_;
  // From here on the remaining y columns are overlays on the same plot, also when the plot itself
  // is new.
  setup_.Overlay = true;
  // Refers into the plot's curve vector, so no curve may be added before AddLegendItem has used
  // it.
  const PlotRec& made = Plot().Curves.back();
  ++curve.LineNo;
  if (made.X.Side == kSecondarySide) setup_.UpperXDone = true;
  if (made.Y.Side == kSecondarySide) {
    setup_.RightYDone = true;
    curve.Y.Max = made.Y.Max;
  }
  // Automatic colours run to 15 and start again at 0; automatic symbols run to 15 and start again
  // at 1, which passes over 0.
  if (choices_.Color == kAutoStyle)
    curve.ColorIndex = curve.ColorIndex >= kLastColor ? 0 : curve.ColorIndex + 1;
  if (choices_.Symbol == kAutoStyle && !setup_.BarPlot) {
    curve.SymbolKind = curve.SymbolKind >= kLastSymbol ? 1 : curve.SymbolKind + 1;
  }
  curve.SymbolSize = 6;
  curve.SymbolStep = 1;
  AddLegendItem(made);
  return true;
}

// Reads a limit box: a variable's name binds the limit, anything else must be a number.
std::optional<Real> ReadLimit(MPRRec& plot, PlotAxis axis, Limit limit, const std::string& box) {
  // Names are tried first; a name that was not bound, because the user declined or no variable
  // could be made, falls through to the number reader.
  if (const std::optional<Real> bound = ReadAxisLimit(plot, axis, limit, box)) return bound;
  return ReadEditValue(box);
}

// The x limits come from one of three places: those already read for an earlier y column, the
// boxes when the axis is new, or the memory of an axis that exists. The checks for a logarithmic
// axis come last, so they cover all three.
bool Commit::ReadXLimits(PlotRec& curve, MPRRec& plot) {
  const AxisChoices& x = choices_.X;
  curve.X.Log = x.Log;
  if (setup_.NewPlot && made_ == 0) curve.X.Grid = x.Grid;
  const bool upper = x.SideShown && x.Side == kSecondarySide;
  const PlotAxis axis = upper ? kTopX : kBottomX;
  if (x_read_) {
    curve.X.Min = x_read_->Min;
    curve.X.Max = x_read_->Max;
  } else if (setup_.NewPlot || (upper && !setup_.UpperXDone)) {
    const std::optional<Real> min = ReadLimit(plot, axis, Limit::Min, x.Min);
    if (!min) {
      refused_ = CommitField::XMin;
      return false;
    }
    const std::optional<Real> max = ReadLimit(plot, axis, Limit::Max, x.Max);
    if (!max) {
      refused_ = CommitField::XMax;
      return false;
    }
    curve.X.Min = *min;
    curve.X.Max = *max;
    // Kept for the other y columns, so the boxes are not read again and a question about a new
    // variable is not asked twice.
    x_read_ = AxisLimits{*min, *max};
  } else {
    // The axis exists already, so its remembered limits and logarithmic setting win over the
    // choices.
    const AxisMemory& memory = setup_.Memory[axis];
    curve.X.Min = memory.Min;
    curve.X.Max = memory.Max;
    curve.X.Log = memory.Log;
  }
  // Written as a negated comparison so that a NaN is refused along with zero and negative limits.
  if (curve.X.Log && !(curve.X.Min > 0)) {
    refused_ = CommitField::XMin;
    return false;
  }
  if (curve.X.Log && !(curve.X.Max > 0)) {
    refused_ = CommitField::XMax;
    return false;
  }
  return true;
}

bool Commit::ReadYLimits(PlotRec& curve, MPRRec& plot) {
  const AxisChoices& y = choices_.Y;
  curve.Y.LabelFormat = y.Format;
  curve.Y.Log = y.Log;
  const PlotAxis axis = y.SideShown && y.Side == kSecondarySide ? kRightY : kLeftY;
  const std::optional<Real> min = ReadLimit(plot, axis, Limit::Min, y.Min);
  if (!min || (curve.Y.Log && !(*min > 0))) {
    refused_ = CommitField::YMin;
    return false;
  }
  std::optional<Real> max = ReadAxisLimit(plot, axis, Limit::Max, y.Max);
  // The minimum has to be read before this, because a typed maximum is checked against it. A
  // maximum bound to a variable is taken at its present value.
  if (!max) max = ReadEditValue(y.Max, RangeCheck::AboveMin, *min);
  if (!max || (curve.Y.Log && !(*max > 0))) {
    refused_ = CommitField::YMax;
    return false;
  }
  curve.Y.Min = *min;
  curve.Y.Max = *max;
  return true;
}

// Needs the limits of the axis in place, since the step is judged against their range.
bool Commit::ReadStep(PlotRec& curve, MPRRec& plot, bool is_y) {
  const AxisChoices& choice = is_y ? choices_.Y : choices_.X;
  CurveAxis& axis = is_y ? curve.Y : curve.X;
  const bool second = choice.SideShown && choice.Side == kSecondarySide;
  const PlotAxis plot_axis = is_y ? (second ? kRightY : kLeftY) : (second ? kTopX : kBottomX);
  const CommitField field = is_y ? CommitField::YStep : CommitField::XStep;
  // A step bound to a variable is accepted here; its number is in the slot of AxisLimitVars, and
  // the template's step is left alone.
  if (ReadAxisLimit(plot, plot_axis, Limit::Step, choice.Step)) return true;
  if (!choice.StepShown) return true;
  const std::optional<Real> step = TryParseNumber(Trim(choice.Step));
  const Real range = axis.Max - axis.Min;
  // A step wider than the range is refused unless the axis is locked, that is, proposed from an
  // existing one. On refusal the axis falls back to 5 intervals.
  if (!step || !(*step > 0) || (!choice.Locked && *step > range)) {
    axis.Step = 0;
    axis.Intervals = 5;
    refused_ = field;
    return false;
  }
  axis.Step = *step;
  // A range of 10 with a step of 3 gives 3.33, so 3 intervals. A locked step of 30 over the same
  // range would round to 0, and the maximum keeps it at 1.
  axis.Intervals = std::max(RoundToInt(range / *step), 1);
  return true;
}

void Commit::SetSides(PlotRec& curve, const MPRRec& plot, bool first_entry) {
  curve.Y.Side = kPrimarySide;
  curve.X.Side = kPrimarySide;
  curve.ZColumn = 0;
  if (!setup_.Overlay) {
    curve.LineNo = 1;
    return;
  }
  curve.Y.Side = choices_.Y.SideShown ? choices_.Y.Side : kPrimarySide;
  curve.LineNo = static_cast<int>(plot.Curves.size()) + 1;
  curve.X.Side = choices_.X.SideShown ? choices_.X.Side : kPrimarySide;
  const auto take = [&](const CurveAxis& from) {
    curve.Y.Min = from.Min;
    curve.Y.Max = from.Max;
    curve.Y.Step = from.Step;
    curve.Y.Intervals = from.Intervals;
    curve.Y.Log = from.Log;
  };
  if (setup_.RightYDone) {
    // The right axis exists: a curve on it takes its scale, as does one on the left axis its own.
    const auto right = std::find_if(plot.Curves.begin(), plot.Curves.end(),
                                    [](const PlotRec& c) { return c.Y.Side == kSecondarySide; });
    if (right != plot.Curves.end()) setup_.Memory[kRightY].Exists = true;
    if (curve.Y.Side == kSecondarySide && right != plot.Curves.end()) {
      take(right->Y);
    } else if (first_entry && !plot.Curves.empty()) {
      curve.Y.Side = kPrimarySide;
      take(plot.Curves.front().Y);
    }
  } else if (curve.Y.Side == kPrimarySide && !plot.Curves.empty()) {
    // Without a right axis, a curve for the left one takes the first curve's scale in place of the
    // limits just read. A curve for the right side keeps its own limits and so starts that axis.
    take(plot.Curves.front().Y);
    curve.Y.Intervals = setup_.Memory[kLeftY].Exists ? setup_.Memory[kLeftY].Intervals : curve.Y.Intervals;
  }
}

// Has to run after SetSides, whose side it writes, and before MakeCurve sets Overlay: a new plot
// with three y columns is recorded as one NewPlot line and two OverlayPlot lines.
void Commit::RecordMacroLine(const PlotRec& curve) const {
  if (!g_mode.MacroRecording) return;
  const std::string table = MacroTableName(setup_.Kind(), setup_.TableNo());
  std::string line;
  if (setup_.Overlay) {
    line = fmt::format("OverlayPlot {} Table={}  X={}  Y={}  Rows={}..{}  Line={}  Symbol={}  Color={}",
                       setup_.CurvePlot, table, curve.X.ColumnName, curve.Y.ColumnName, curve.FirstRow,
                       curve.LastRow, curve.LineStyle, curve.SymbolKind, ColorName(curve.ColorIndex));
    if (curve.Y.Side != kPrimarySide) line += "  RIGHT";
  } else {
    line = fmt::format("NewPlot  Table={}  X={}  Y={}  Rows={}..{}  Line={}  Symbol={}  Color={}", table,
                       curve.X.ColumnName, curve.Y.ColumnName, curve.FirstRow, curve.LastRow, curve.LineStyle,
                       curve.SymbolKind, curve.ColorIndex);
  }
  if (line.size() > 255) line.resize(255);
  MacroMemoAdd(line);
}

void Commit::AddLegendItem(const PlotRec& curve) {
  if (!choices_.Legend) return;
  const OptionsRec& options = g_settings.Options;
  // The entry is tied to its curve by the line number, so it must be given the curve that was made
  // and not the template, whose number has moved on.
  PlotTextRec* legend = NewText(setup_.CurvePlot, FixedVarName(curve.Y.ColumnName),
                                {.LegendLine = curve.LineNo,
                                 .FontIndex = options.PlotTextFont[0],
                                 .FontSize = options.PlotTextSize[0] - 1,
                                 .Opaque = true});
  PlaceLegendEntry(Plot(), *legend);
}

// Asks for one y title when a new plot has several y columns, proposing their names joined as "a,
// b". Without a callback the proposal itself is used. False means that the question was cancelled.
bool Commit::AskCommonYTitle() {
  if (!setup_.NewPlot || choices_.YColumns.size() < 2) return true;
  std::string proposal;
  const std::vector<ColumnEntry> columns = setup_.Columns();
  for (const int column : choices_.YColumns) {
    if (column < 1 || column > std::ssize(columns)) continue;
    if (!proposal.empty()) proposal += ",  ";
    proposal += columns[column - 1].Name;
  }
  std::string title = proposal;
  if (questions_.AskYTitle) {
    const std::optional<std::string> answer = questions_.AskYTitle(proposal);
    if (!answer) return false;
    title = *answer;
  }
  MPRRec& plot = Plot();
  const auto y_title = std::find_if(plot.Texts.begin(), plot.Texts.end(), [](const PlotTextRec& text) {
    return text.AxisLabelKind == AxisTitle::LeftY;
  });
  if (y_title != plot.Texts.end()) {
    y_title->Text = title;
    // The title runs along the vertical axis, so its width is centred on the height of the frame:
    // a frame from 100 to 300 and a width of 80 give a top of 200 - 40 = 160.
    y_title->Bounds.Top = (plot.Settings.Frame.Top + plot.Settings.Frame.Bottom) / 2 -
                          EstimateTextWidth(title, y_title->FontSize) / 2;
  }
  return true;
}

// Places the names of a string column as text items along the x axis. Having nothing to label
// counts as success; false means that the question about skipped rows was cancelled or got a
// negative answer.
bool Commit::MakeStringLabels() {
  const StringLabelChoices& labels = choices_.Labels;
  if (!labels.Shown || !labels.Enabled) return true;
  MPRRec& plot = Plot();
  PlotRec& curve = plot.Curves.back();
  curve.X.Side = kPrimarySide;
  curve.Y.Side = kPrimarySide;
  const TableRec* table = setup_.Table();
  const std::vector<ColumnEntry> columns = setup_.Columns();
  if (!table || choices_.XColumn < 1 || choices_.XColumn > std::ssize(columns) ||
      !columns[choices_.XColumn - 1].IsString) {
    return true;
  }
  const TableColumnRec& column = table->Column(choices_.XColumn);
  const int run = setup_.Kind() == TableKind::Integral ? setup_.TableNo() : 0;
  const SmallRectRec frame = plot.Settings.Frame;
  const int char_width = g_standard_font.CharWidth;
  const int line_height = g_standard_font.LineHeight;
  // A cell of a string column holds the index of a name, not the text itself. A blank cell yields
  // no label but still takes up its place on the axis.
  const auto label_of = [&](int row) -> std::optional<std::string> {
    const Real value = ColumnValue(column, row, run);
    if (IsBlank(value)) return std::nullopt;
    return NameByIndex(RoundToInt(value));
  };
  // Labels collide unless enough rows are skipped between two of them.
  int width = 3 * char_width / 2;
  if (labels.Orientation == TextOrientation::Horizontal) {
    int widest = 0;
    for (int row = curve.FirstRow; row <= curve.LastRow; ++row) {
      if (const auto text = label_of(row))
        widest = std::max(widest, EstimateTextWidth(*text, labels.FontSize) * 9 / 10);
    }
    // One character's width is the gap between neighbours. Vertical and slanted labels are not
    // measured and keep the one and a half characters set above.
    width = widest + char_width;
  }
  const int rows = curve.LastRow - curve.FirstRow + 1;
  // A label width of 60 for 20 rows in a frame of 400 gives 1200 / 400 = 3 rows to skip, so every
  // fourth row is labelled. A frame without width skips none and avoids the division.
  int skip = frame.Width() > 0 ? width * rows / frame.Width() : 0;
  if (skip >= 1 && questions_.AskLabelSkip) {
    const std::optional<int> answer = questions_.AskLabelSkip(skip);
    if (!answer || *answer < 0) return false;
    skip = *answer;
  }
  // A major step spans the skipped rows and the labelled one, with a minor tick for each row
  // skipped.
  curve.X.Intervals = skip + 1;
  curve.X.Step = skip + 1;
  curve.X.MinorTicks = skip;
  const bool upper = choices_.X.SideShown;
  int lowest = 0;
  const int count = std::max(curve.NPoints(), 1);
  // The first label goes to the last row of the first group: with first row 1 and a skip of 3,
  // rows 4, 8 and 12 are labelled. The place counts from 1 whatever the first row is, and must
  // advance in step with the row.
  for (int row = curve.FirstRow + skip, place = skip + 1; row <= curve.LastRow;
       row += skip + 1, place += skip + 1) {
    const std::optional<std::string> text = label_of(row);
    if (!text) continue;
    // The frame is split into one slot for each point and the label sits in the middle of its
    // slot. With the left edge at 50, a width of 400, 20 points and place 4, that is 50 + 400 *
    // 3.5 / 20 = 120.
    const Real centre = frame.Left + frame.Width() * (place - 0.5L) / count;
    const int label_width = EstimateTextWidth(*text, labels.FontSize);
    PlotTextRec* label = NewText(setup_.CurvePlot, *text,
                                 {.Orientation = labels.Orientation,
                                  .FontIndex = labels.FontIndex,
                                  .FontSize = labels.FontSize,
                                  .FontStyle = labels.FontStyle});
    if (labels.Orientation == TextOrientation::AtAngle) label->Angle = 45;
    int left = RoundToInt(centre - label_width / 2.0L);
    int top = upper ? frame.Top - line_height * 3 / 4 : frame.Bottom + line_height / 5;
    switch (labels.Orientation) {
      case TextOrientation::Horizontal:
        lowest = std::max(lowest, top + line_height);
        break;
      case TextOrientation::Vertical:
        left = RoundToInt(centre - line_height / 2.0L);
        top += upper ? -line_height / 2 : line_height / 4;
        lowest = std::max(lowest, top + label_width + 6);
        break;
      case TextOrientation::AtAngle:
        if (upper) {
          left = RoundToInt(centre - line_height / 2.0L);
        } else {
          // At 45 degrees a label reaches 0.7071 of its length both across and down. One of length
          // 100 therefore starts about 71 pixels left of the centre and 71 lower, and rises to end
          // under its point.
          const Real drop = 0.7071L * label_width;
          left = RoundToInt(centre - drop);
          top += RoundToInt(drop);
          lowest = std::max(lowest, top + 6);
        }
        break;
    }
    label->Bounds = {left, top, kUnmeasuredPlotText, kUnmeasuredPlotText};
    label->SavedBounds = label->Bounds;
  }
  if (!upper) {
    for (PlotTextRec& text : plot.Texts) {
      // The axis title moves down to clear the labels, never up.
      if (text.AxisLabelKind == AxisTitle::BottomX && text.Bounds.Top < lowest) text.Bounds.Top = lowest;
    }
  }
  return true;
}

void Commit::AddPointLabels() {
  if (!setup_.ShowArrayIndices) return;
  MPRRec& plot = Plot();
  const PlotRec curve = plot.Curves.back();
  const SmallRectRec frame = plot.Settings.Frame;
  // Interpolates between two pixels, which may run backwards: y passes the bottom edge first
  // because pixels grow downwards. Value 5 on a scale of 0 to 10 between pixels 100 and 500 gives
  // 300.
  const auto pixel = [](Real value, const CurveAxis& axis, int from, int to) {
    Real v = value;
    Real min = axis.Min;
    Real max = axis.Max;
    if (axis.Log) {
      // A point that cannot be placed still gets a label, put at the same bound as the clamp
      // below, so the labels stay one to a point.
      if (!(v > 0) || !(min > 0) || !(max > 0)) return 32600;
      v = Log10Of(v);
      min = Log10Of(min);
      max = Log10Of(max);
    }
    if (max == min) return 32600;
    return std::clamp(from + RoundToInt((v - min) / (max - min) * (to - from)), -32600, 32600);
  };
  const int size = plot.Settings.Axes[kBottomX].AxisFontSize * 3 / 4;
  for (int point = 1; point <= curve.NPoints(); ++point) {
    const size_t at = static_cast<size_t>(point) - 1;
    // The label shows the row that the point came from when it is known, else the array index:
    // with a first index of 0, point 1 is labelled 0.
    const int number =
        at < setup_.PointRows.size() ? setup_.PointRows[at] : g_tables.ArraysFirstIndex + point - 1;
    PlotTextRec* label = NewText(setup_.CurvePlot, std::to_string(number),
                                 {.LegendLine = -curve.LineNo,
                                  .FontIndex = g_settings.Options.PlotTextFont[0],
                                  .FontSize = size,
                                  .Opaque = true});
    label->PointIndex = point;
    label->Bounds = {pixel(curve.X.Values[at], curve.X, frame.Left, frame.Right) + 6,
                     pixel(curve.Y.Values[at], curve.Y, frame.Bottom, frame.Top) - 10, kUnmeasuredPlotText,
                     kUnmeasuredPlotText};
    label->SavedBounds = label->Bounds;
  }
}

void Commit::Finish() {
  MPRRec& plot = Plot();
  plot.Title = choices_.Title.substr(0, kMaxPlotTitleLength);
  plot.Settings.Description = choices_.Description.substr(0, 255);
  plot.Settings.PrintDescription = choices_.PrintDescription;
  AddPointLabels();
  // Curves that share a side must end on one scale; this copies the first one's over any that the
  // commit left different.
  SyncCurveAxes(plot);
  g_plots.ShownPlot = setup_.CurvePlot;
  if (!setup_.NewPlot) CheckHotWire(setup_.CurvePlot);
  MarkDocumentChanged();
}

}  // namespace

CommitResult CommitPlot(PlotSetup& setup, const PlotChoices& choices, const CommitQuestions& questions) {
  return Commit(setup, choices, questions).Run();
}

// Forms the short table names used in macro lines, which ReadTableChoice reads back. The arrays
// table carries no number, and an integral table's number is raised to at least 1.
std::string MacroTableName(TableKind kind, int table_no) {
  switch (kind) {
    case TableKind::Parametric:
      return fmt::format("PAR{}", table_no);
    case TableKind::Lookup:
      return fmt::format("LOOK{}", table_no);
    case TableKind::Arrays:
      return "ARR";
    case TableKind::Integral:
      return fmt::format("INT{}", std::max(table_no, 1));
  }
  return {};
}

std::optional<TableChoice> ReadTableChoice(std::string_view name) {
  if (EqualsNoCase(name, "ARR")) return TableChoice{TableKind::Arrays, 1};
  for (const TableKind kind : {TableKind::Parametric, TableKind::Lookup, TableKind::Integral}) {
    const std::string prefix = MacroTableName(kind, 1);
    // Dropping the digit of a name made for table 1 leaves its letters, so the spelling is kept in
    // one place. "look3" is then read as lookup table 3, while "PAR0" and "PARx" give nothing.
    const std::string_view letters = std::string_view(prefix).substr(0, prefix.size() - 1);
    if (!StartsWithNoCase(name, letters)) continue;
    const std::optional<int> number = ParsePlainInteger(name.substr(letters.size()));
    if (number && *number >= 1) return TableChoice{kind, *number};
  }
  return std::nullopt;
}

TableRec* ChosenTable(TableChoice choice) {
  Numbered<TableRec>& tables = TablesOf(choice.Kind).Tables;
  // Table numbers count from 1. Null means that the plot setup named a table that the list does
  // not hold, so callers must test for it.
  return choice.Number >= 1 && choice.Number <= tables.Count() ? &tables[choice.Number] : nullptr;
}

}  // namespace zor

namespace zor {

std::string LimitText(Real value) {
  // A double carries 15 decimal digits faithfully, so 0.1 is shown as 0.1 and not with a tail of
  // rounding digits.
  return LocalizeDecimalPoint(fmt::format("{:.15g}", static_cast<double>(value)));
}

AxisChoices ProposeAxis(const PlotSetup& setup, const std::vector<int>& columns) {
  AxisChoices axis{.Grid = g_settings.Options.PlotGrid >= 0};
  if (const std::optional<ScaleProposal> proposal = setup.ScaleMinMax(columns, false)) {
    axis.Min = LimitText(proposal->Low);
    axis.Max = LimitText(proposal->High);
    axis.Step = LimitText((proposal->High - proposal->Low) / proposal->Intervals);
  } else {
    // ReadAxisLimit knows this text and does not take it for a variable's name, so the two must
    // use the same message.
    axis.Min = MessageText(Msg::NoData);
  }
  return axis;
}

PlotChoices ProposeChoices(const PlotSetup& setup, int x_column, std::vector<int> y_columns) {
  PlotChoices choices;
  const MPRRec* plot = PlotOf(setup.CurvePlot);
  choices.Title = plot ? plot->Title : std::string();
  if (!setup.NewPlot && plot) {
    choices.Description = plot->Settings.Description;
    choices.PrintDescription = plot->Settings.PrintDescription;
  }
  const auto [first, last] = setup.ProposedRows();
  choices.FirstRow = first;
  choices.LastRow = last;
  choices.XColumn = x_column;
  choices.YColumns = std::move(y_columns);
  // Proposes an axis from the data, then lets the remembered axis replace the scale if there is
  // one, since an overlay has to fit the axis already drawn.
  const auto propose = [&](AxisChoices& axis, const std::vector<int>& columns, const AxisMemory* locked) {
    axis = ProposeAxis(setup, columns);
    if (locked) {
      axis.Locked = true;
      axis.Log = locked->Log;
      // A logarithmic axis offers no step, and ReadStep accepts a hidden one unread.
      axis.StepShown = !locked->Log;
      axis.Format = locked->Format;
      axis.Min = LimitText(locked->Min);
      axis.Max = LimitText(locked->Max);
      // Without a stored step it is worked out from the intervals: 0 to 50 in 5 intervals gives
      // 10. The maximum guards against a count of 0.
      axis.Step = LimitText(locked->Step > 0 ? locked->Step
                                             : (locked->Max - locked->Min) / std::max(locked->Intervals, 1));
    }
  };
  const bool overlay = !setup.NewPlot;
  propose(choices.X, {x_column},
          overlay && setup.Memory[kBottomX].Exists ? &setup.Memory[kBottomX] : nullptr);
  propose(choices.Y, choices.YColumns,
          overlay && setup.Memory[kLeftY].Exists ? &setup.Memory[kLeftY] : nullptr);
  choices.X.SideShown = overlay;
  choices.Y.SideShown = overlay;
  const std::vector<ColumnEntry> columns = setup.Columns();
  if (x_column >= 1 && x_column <= std::ssize(columns) && columns[x_column - 1].IsString) {
    // An overlay shows the label choices but cannot use them, as its x axis belongs to the plot
    // already; MakeStringLabels then adds nothing.
    choices.Labels = {
        .Shown = true, .Enabled = setup.NewPlot, .FontSize = g_settings.Options.PlotTextSize[0]};
  }
  choices.SplineAllowed = setup.OktoSmooth(x_column);
  choices.AutoUpdate = true;
  choices.LineStyle = setup.BarPlot ? 0 : 1;
  // An overlay proposes the style that follows its last curve's.
  if (overlay && plot && !plot->Curves.empty()) {
    const PlotRec& last_curve = plot->Curves.back();
    choices.LineStyle = last_curve.LineStyle;
    const int symbol = last_curve.SymbolKind;
    choices.Symbol = symbol < 14 ? symbol + 1 : (symbol >= kLastSymbol ? symbol : 0);
    choices.Color = last_curve.ColorIndex < kLastColor ? last_curve.ColorIndex + 1 : 0;
    // FillTemplate adds the bar base again, so it is taken off here; otherwise it would be counted
    // twice.
    if (setup.BarPlot && choices.Symbol >= kBarSymbols) choices.Symbol -= kBarSymbols;
  }
  return choices;
}

}  // namespace zor
