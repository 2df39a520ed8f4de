// The OK of the Property Plot dialog: a fluid's own plot data become the curves, labels and titles of a new
// plot. The fluids trace the lines (TFluid::PlotData); this file only orders, styles and labels them.

#include "engine/plotsetup/property_plot.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/platform/text.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "engine/properties/framework/fluid_factory.h"
#include "engine/properties/framework/plot_codes.h"

namespace zor {
namespace {

// Colour and line style numbers that go into the curves and label texts. The dome and the
// saturation line are thick and black; the isolines are thin and take a colour by their set.
constexpr int kBlack = 0;
constexpr int kGreen = 3;
constexpr int kNavy = 12;
constexpr int kSilver = 14;
constexpr int kThickLine = 3;
constexpr int kThinLine = 1;
constexpr int kLabelFontSize = 9;
constexpr int kLabelClearance = 4;  // pixels between an isoline label and the lines and labels about it
// Remember cuts the text of a row to this many characters before it goes into the dialog's memory.
// The macro line takes the text uncut.
constexpr size_t kMostRememberedText = 30;

// The label digits that the last unit text asked for, as the dialog's defaults and the labels share them.
int g_label_digits = 3;

// What differs from one diagram to the next. Token names the diagram in macro lines, TitlePrefix
// starts the plot's title, and Qualities are the values that DrawQualityLines asks the fluid to
// trace.
struct KindInfo {
  std::string_view Token;
  std::string_view TitlePrefix;
  std::array<Real, 4> Qualities;
};

// Info indexes this table by the enum value, and RequestCode builds the tens digit from the same
// value. The rows must therefore stay in the order of DiagramKind, or titles, tokens and requests
// would go to different diagrams.
constexpr std::array<KindInfo, kDiagramKinds> kKinds = {{
    {"TS", "T-s: ", {0.2L, 0.4L, 0.6L, 0.8L}},
    {"TV", "T-v: ", {0.05L, 0.1L, 0.2L, 0.5L}},
    {"PV", "P-v: ", {0.05L, 0.1L, 0.2L, 0.5L}},
    {"PH", "P-h: ", {0.2L, 0.4L, 0.6L, 0.8L}},
    {"PSY", "Psychrometric Plot", {0.2L, 0.4L, 0.6L, 0.8L}},
    {"HS", "h-s: ", {0.4L, 0.6L, 0.8L, 0.9L}},
    {"TH", "T-h: ", {0.2L, 0.4L, 0.6L, 0.8L}},
}};

const KindInfo& Info(DiagramKind kind) { return kKinds[static_cast<size_t>(kind)]; }

// The tens digit is the diagram, counted from 1, and the units digit the item: 1 and 2 for the
// dome's sides, 3 for the first set, 4 for the quality lines, 6 for the second set. P-h has index
// 3, so its second set is 10 * 4 + 6 = 46. NewPropertyCurve takes the code apart again with / 10
// and % 10.
int RequestCode(DiagramKind kind, int item) { return 10 * (static_cast<int>(kind) + 1) + item; }

// Psychrometric requests and the places of the chart's settings in the value array.
constexpr int kSaturationLine = 51;
constexpr int kRelHumLine = 52;
constexpr int kWetBulbLine = 53;
constexpr int kVolumeLine = 56;
// Not sent to the fluid as a request: AddPressureText writes it, negated, as the Source of the
// saturation curve of a plot in Mollier format.
constexpr int kMollierSaturation = 59;
// These are indices from 0. The isoline rows fill the same array from entry 0 up, so the chart's
// settings hold their places only while the rows stay below entry 7.
constexpr size_t kLowTemperature = 7;
constexpr size_t kHighTemperature = 8;
constexpr size_t kChartPressure = 9;

// Blanks around the number are dropped first. An empty result means the text is no number, and the
// caller then refuses the field.
std::optional<Real> ReadNumber(std::string_view text) { return TextToNumber(Trim(text)); }

bool IsBlank(std::string_view text) { return TrimLeft(text).empty(); }

std::string FormatLabelValue(Real value) { return FormatNumber(NumberFormatRec{}, value); }

// Where a line's label goes: a point of the line, and a second point that gives the text its slope.
struct Anchor {
  // Along is the one direction that reads X2 and Y2. SpotOf measures the slope in pixels, so the
  // text follows the line as drawn, on log axes too.
  enum class Direction { Horizontal, Vertical, Along };
  Real X = 0;
  Real Y = 0;
  Direction Way = Direction::Horizontal;
  Real X2 = 0;
  Real Y2 = 0;
  int Curve = 0;  // the LineNo of the line it labels; 0 where the label stays where the anchor puts it
};

// Where a label's text stands, as the Plot window places it: the top left of its box, and its slope.
struct LabelSpot {
  int Left = 0;
  int Top = 0;
  // Degrees, read just for text at an angle. A positive angle lifts the right end of the text,
  // although pixel rows count downwards.
  int Angle = 0;
  TextOrientation Orientation = TextOrientation::Horizontal;
};

// Real and not int, because the corners of a turned box fall between pixels.
struct PixelPoint {
  Real X = 0;
  Real Y = 0;
};
using LabelOutline = std::array<PixelPoint, 4>;

// The corners of a text box of that size turned as the Plot window turns it: about its top left, then
// moved so that the box that holds it has its top left at the spot. A margin widens it on every side, as
// the window's lines and glyphs stray a few pixels from the engine's estimate.
LabelOutline OutlineAt(const LabelSpot& spot, int width, int height, int margin = 0) {
  // Pixel y grows downwards, so the angle is negated to turn the text anticlockwise on screen. A
  // vertical text 40 wide and 10 high gets its corners at (0,0), (0,-40), (10,-40) and (10,0). The
  // least x is 0 and the least y is -40, so after the move it fills 10 by 40 pixels from the spot
  // down.
  const Real degrees = spot.Orientation == TextOrientation::Vertical  ? 90
                       : spot.Orientation == TextOrientation::AtAngle ? spot.Angle
                                                                      : 0;
  const Real turn = -degrees * 3.14159265358979323846L / 180;
  const Real c = std::cos(turn);
  const Real n = std::sin(turn);
  LabelOutline corners = {{{0, 0}, {Real(width), 0}, {Real(width), Real(height)}, {0, Real(height)}}};
  Real left = 1E30L;
  Real top = 1E30L;
  for (PixelPoint& p : corners) {
    p = {p.X * c - p.Y * n, p.X * n + p.Y * c};
    left = std::min(left, p.X);
    top = std::min(top, p.Y);
  }
  // The margin is added before the turn, but left and top come from the plain box. The widened
  // outline thus surrounds the plain one evenly instead of shifting with its own corner.
  const Real m = margin;
  const LabelOutline unturned = {{{-m, -m}, {width + m, -m}, {width + m, height + m}, {-m, height + m}}};
  for (size_t i = 0; i < corners.size(); ++i) {
    const PixelPoint& p = unturned[i];
    corners[i] = {p.X * c - p.Y * n - left + spot.Left, p.X * n + p.Y * c - top + spot.Top};
  }
  return corners;
}

// Whether two convex outlines meet, by the separating axes of their edges.
template <size_t A, size_t B>
bool Meet(const std::array<PixelPoint, A>& a, const std::array<PixelPoint, B>& b) {
  const auto separated_by_edges_of = [](const auto& p, const auto& q) {
    for (size_t i = 0; i < p.size(); ++i) {
      const PixelPoint& from = p[i];
      const PixelPoint& to = p[(i + 1) % p.size()];
      const PixelPoint normal = {from.Y - to.Y, to.X - from.X};
      // Two curve points that fall on one pixel make an edge with no direction. Projected on a
      // zero normal everything would land on 0, so such an edge can't separate anything; the other
      // outline's edges decide.
      if (normal.X == 0 && normal.Y == 0) continue;
      Real p_low = 1E30L, p_high = -1E30L, q_low = 1E30L, q_high = -1E30L;
      for (const PixelPoint& v : p) {
        const Real d = v.X * normal.X + v.Y * normal.Y;
        p_low = std::min(p_low, d);
        p_high = std::max(p_high, d);
      }
      for (const PixelPoint& v : q) {
        const Real d = v.X * normal.X + v.Y * normal.Y;
        q_low = std::min(q_low, d);
        q_high = std::max(q_high, d);
      }
      // The comparison is strict, so outlines that just touch count as meeting.
      if (p_high < q_low || q_high < p_low) return true;
    }
    return false;
  };
  // Both outlines must offer their edges: a gap may show along an axis of one and not along those
  // of the other.
  return !separated_by_edges_of(a, b) && !separated_by_edges_of(b, a);
}

// The points the fluid returned for one request, with the error it ended in. Request cuts both
// lists to the same length, so one check of a point number covers X and Y.
struct TracedLine {
  std::vector<Real> Xs;
  std::vector<Real> Ys;
  bool Error = false;
  Msg Message = Msg::None;

  int N() const { return static_cast<int>(Xs.size()); }
  // Points are numbered from 1 to N, so 0 and negative numbers, which the anchor arithmetic can
  // yield for short lines, are turned down here.
  bool Has(int point) const { return point >= 1 && point <= N(); }
  // X and Y don't check the number; a caller asks Has first or knows that the line has the point.
  Real X(int point) const { return Xs[static_cast<size_t>(point) - 1]; }
  Real Y(int point) const { return Ys[static_cast<size_t>(point) - 1]; }
};

// Builds one plot from one set of choices. Plot number, cancel flag, refusal, anchors and placed
// labels gather in the members and are not reset by Run, so a builder serves a single Run;
// BuildPropertyPlot makes a new one each time.
class PropertyPlotBuilder {
 public:
  explicit PropertyPlotBuilder(PropPlotChoices& choices) : choices_(choices) {}

  PropPlotResult Run();

 private:
  using Values = std::array<Real, 10>;

  // The three readers return false only after they have stored a refusal, which is why Run may
  // dereference refusal_ after a false.
  bool ReadFirstSet();
  bool ReadChartSettings();
  bool ReadSecondLineValues();
  PropPlotResult Refuse(PropPlotField field, int row = 0);

  TracedLine Request(int code, int row, const Values& values, Values* kept = nullptr);
  PlotRec* NewPropertyCurve(int code, int line_style, const TracedLine& line, bool smoothed, int color,
                            Real value);

  bool DrawLines();
  void DrawDome();
  void DrawFirstSet();
  void DrawSecondSet();
  void DrawQualityLines();
  void DrawChart();

  // The anchor functions give no anchor where the line lacks a point they need. The line is still
  // drawn, just without a label.
  std::optional<Anchor> FirstSetAnchor(const TracedLine& line, int r) const;
  std::optional<Anchor> SecondSetAnchor(const TracedLine& line, int r) const;
  static std::optional<Anchor> QualityAnchor(const TracedLine& line);

  void AddPropertyAxisTitles();
  void AddPressureText();
  void AddLabels();
  void AddIsolineLabel(int kind, int color, Real value, const Anchor& anchor, bool transparent = false);
  std::optional<LabelSpot> SpotOf(const Anchor& anchor, int length);
  // What a label must stand clear of: in a crowded plot the lines may have to give way, as an opaque label
  // hides the line under it, but another label may not.
  enum class Clearance { LinesAndLabels, Labels };
  bool IsClear(const LabelOutline& outline, const LabelOutline& widened, Clearance clearance);
  std::optional<LabelSpot> ClearBeside(const Anchor& anchor, int length, int width, int height,
                                       Clearance clearance);
  std::optional<LabelSpot> ClearAlong(const Anchor& anchor, int length, int width, int height,
                                      Clearance clearance);
  std::optional<LabelSpot> ClearSpot(const Anchor& anchor, int length, int width, int height);
  void AddPropertyPlotTitle();
  void Remember() const;
  void RecordMacroLine() const;

  // Usable only after NewPropertyCurve has made the plot, as the result of the lookup is
  // dereferenced at once.
  MPRRec& Plot() { return *PlotOf(plot_no_); }
  bool Psychrometric() const { return choices_.Kind == DiagramKind::Psychrometric; }
  // True where no user sits at the dialog: Refuse then raises an error instead of sending the user
  // back to a box.
  bool Batch() const { return g_mode.MacroLogOn || g_mode.BatchMode; }

  // A reference, and not just for reading: DrawSecondSet may switch a row off in it, and the
  // caller sees that.
  PropPlotChoices& choices_;
  std::shared_ptr<TFluid> fluid_;
  // Stays 0 until the first line with points is made. Run takes 0 to mean that nothing could be
  // drawn.
  int plot_no_ = 0;
  // Set by Request and not cleared again. The drawing loops stop on it, NewPropertyCurve makes no
  // more curves, and Run throws the plot away.
  bool cancelled_ = false;
  std::optional<PropPlotResult> refusal_;

  // Row r of the first set has its value at entry r - 1; a row that is off leaves 0 there. For the
  // chart, entries 7 to 9 hold the temperatures and the pressure.
  Values plot_values_ = {};
  // Packed without gaps and parallel to second_rows_: with rows 2 and 5 on, the values stand at 0
  // and 1 and the rows are {2, 5}. The anchors, in contrast, are kept by row.
  std::vector<Real> second_values_;
  std::vector<int> second_rows_;  // 1..6
  // Parallel to quality_anchors_, so the two must grow together; AddLabels uses one index for
  // both.
  std::vector<Real> quality_values_;

  // The anchors of the lines made, by row; a line not made has none.
  std::array<std::optional<Anchor>, kIsolineRows> first_anchors_;
  std::array<std::optional<Anchor>, kIsolineRows> second_anchors_;
  std::vector<std::optional<Anchor>> quality_anchors_;

  std::vector<LabelOutline> labels_;  // the isoline labels placed so far
};

// The anchor of a line just made, tied to it so that its label can move along it.
std::optional<Anchor> TiedTo(std::optional<Anchor> anchor, const PlotRec& curve) {
  // A Curve other than 0 makes AddIsolineLabel look for a clear place along that line. The anchors
  // that DrawChart makes don't pass through here, so the chart's labels stay where they are put.
  if (anchor) anchor->Curve = curve.LineNo;
  return anchor;
}

// The row counts from 1 and matters for the two row fields alone. The result carries field and row
// so that the caller can tell which box was refused.
PropPlotResult PropertyPlotBuilder::Refuse(PropPlotField field, int row) {
  if (Batch()) {
    // Nobody can be sent back to the box, so the macro line fails with what it could not read.
    std::string text;
    switch (field) {
      case PropPlotField::FirstRow:
        text = choices_.First[static_cast<size_t>(row) - 1].Text;
        break;
      case PropPlotField::SecondRow:
        text = choices_.Second[static_cast<size_t>(row) - 1].Text;
        break;
      case PropPlotField::Pressure:
        text = choices_.Pressure;
        break;
      case PropPlotField::TLow:
        text = choices_.TLow;
        break;
      case PropPlotField::THigh:
        text = choices_.THigh;
        break;
      case PropPlotField::None:
        break;
    }
    // The error stays set for the caller. In the dialog no error is set; the sound and the
    // returned field are all the caller gets.
    Fail(Msg::UnknownPlotOption, text);
  } else {
    PlaySignal(Signal::ErrorSound);
  }
  return {.Refused = field, .Row = row};
}

PropPlotResult PropertyPlotBuilder::Run() {
  // A leftover error from earlier work would otherwise make the test after AllocateFluid fail.
  ClearError();
  if (choices_.Fluid == Substance::Defer) return {};
  // Everything that can be read without the fluid is read first, so a bad number is refused before
  // a fluid is allocated or a plot made. The second set is read later, while drawing.
  if (!ReadFirstSet() || (Psychrometric() && !ReadChartSettings())) return *refusal_;
  fluid_ = AllocateFluid(choices_.Fluid);
  // The error of the allocation is left set; the empty result names no refused field.
  if (Failed()) return {};
  if (!DrawLines()) {
    // The second set is read after other lines may have been drawn, so a refusal can come with a
    // plot half built. It is disposed of, or it would stay in the plot list.
    if (plot_no_ != 0) DisposePlot(plot_no_);
    return refusal_ ? *refusal_ : PropPlotResult{};
  }
  // All tracing is over. Scales, titles and labels work from the points kept in the curves.
  fluid_.reset();
  // Without any line the run still counts as done, with no plot to show; a cancelled run does not,
  // and its plot is disposed of. The choices are remembered in both cases.
  if (plot_no_ == 0 || cancelled_) {
    if (plot_no_ != 0) DisposePlot(plot_no_);
    Remember();
    return {.Done = !cancelled_};
  }
  MPRRec& plot = Plot();
  const bool mollier = Psychrometric() && choices_.Mollier;
  // Scaling comes before the labels, because they are placed by turning values into pixels of the
  // plot. The flag is true for the chart's temperature axis: x as a rule, y in Mollier format,
  // neither for the other diagrams.
  ScalePropertyAxis(plot, 1, Psychrometric() && !mollier);
  ScalePropertyAxis(plot, 2, mollier);
  // The chart got its axis titles in DrawChart, before its saturation curve could take another
  // Source.
  if (!Psychrometric()) AddPropertyAxisTitles();
  AddLabels();
  AddPropertyPlotTitle();
  MarkDocumentChanged();
  if (plot.Curves.size() > 1) plot.Curves[1].Y.LabelFormat.Style = NumberStyle::Hidden;
  g_plots.ShownPlot = plot_no_;
  Remember();
  RecordMacroLine();
  return {.Done = true, .PlotNo = plot_no_};
}

// The values keep their row's place: with rows 1 and 3 on, entries 0 and 2 are set and entry 1
// stays 0. A row that is on but blank is not skipped here, as it is in the second set, but goes to
// ReadNumber like any other.
bool PropertyPlotBuilder::ReadFirstSet() {
  for (int r = 1; r <= kIsolineRows; ++r) {
    const IsolineRow& row = choices_.First[static_cast<size_t>(r) - 1];
    if (!row.On) continue;
    const std::optional<Real> value = ReadNumber(row.Text);
    if (!value) {
      refusal_ = Refuse(PropPlotField::FirstRow, r);
      return false;
    }
    plot_values_[static_cast<size_t>(r) - 1] = *value;
  }
  return true;
}

bool PropertyPlotBuilder::ReadChartSettings() {
  const struct {
    const std::string& Text;
    size_t Entry;
    PropPlotField Field;
  } kBoxes[] = {{choices_.Pressure, kChartPressure, PropPlotField::Pressure},
                {choices_.TLow, kLowTemperature, PropPlotField::TLow},
                {choices_.THigh, kHighTemperature, PropPlotField::THigh}};
  // The boxes are read in the order pressure, low, high, and the first that can't be read is the
  // one refused.
  for (const auto& box : kBoxes) {
    const std::optional<Real> value = ReadNumber(box.Text);
    if (!value) {
      refusal_ = Refuse(box.Field);
      return false;
    }
    plot_values_[box.Entry] = *value;
  }
  // Equal temperatures are refused as well, since the chart would have no width. Written as a
  // negation, the test also refuses a value that is not a number.
  if (!(plot_values_[kHighTemperature] > plot_values_[kLowTemperature])) {
    refusal_ = Refuse(PropPlotField::THigh);
    return false;
  }
  return true;
}

// Rows that are off or blank are passed over. The lists are emptied first, so a refusal leaves
// just the rows read before the bad one.
bool PropertyPlotBuilder::ReadSecondLineValues() {
  second_values_.clear();
  second_rows_.clear();
  const bool mass_basis = !g_settings.Units.MolarBasis;
  for (int r = 1; r <= kIsolineRows; ++r) {
    const IsolineRow& row = choices_.Second[static_cast<size_t>(r) - 1];
    if (!row.On || IsBlank(row.Text)) continue;
    std::optional<Real> value = ReadNumber(row.Text);
    if (!value) {
      refusal_ = Refuse(PropPlotField::SecondRow, r);
      return false;
    }
    // The chart's volumes are cut to round values on a mass basis, so line and label show the same
    // number. In English units 13.56 becomes 13.5; a value on a molar basis stays as typed.
    if (Psychrometric() && mass_basis)
      *value = RoundToSignificant(g_settings.Units.EnglishUnits ? 2 : 3, *value);
    second_values_.push_back(*value);
    second_rows_.push_back(r);
  }
  return true;
}

// What the fluid writes into the values is kept only where asked: the dome's two sides share theirs.
TracedLine PropertyPlotBuilder::Request(int code, int row, const Values& values, Values* kept) {
  // Cleared so that an error seen after PlotData belongs to this request and not to the line
  // before.
  ClearError();
  // The values are copied into the request, so the caller's array is untouched unless it is also
  // passed as kept. DrawDome passes the same array for both, which works because the copy is made
  // first.
  PlotRequest request{.Code = code, .LineCount = row, .LineValues = values};
  fluid_->PlotData(request);
  if (kept) *kept = request.LineValues;
  // Error state and number are stored in the line here, as the ClearError below wipes them.
  TracedLine line{std::move(request.Xs), std::move(request.Ys), Failed(), g_error.ErrorNumber};
  if (FailedWith(Msg::Cancelled)) cancelled_ = true;
  // Cut to the shorter list, so that X and Y can be read with the same point number.
  line.Xs.resize(std::min(line.Xs.size(), line.Ys.size()));
  line.Ys.resize(line.Xs.size());
  // One failed line must not end the whole plot. Each caller decides from line.Error whether to
  // skip the line, report it or draw the points it has.
  ClearError();
  return line;
}

PlotRec* PropertyPlotBuilder::NewPropertyCurve(int code, int line_style, const TracedLine& line,
                                               bool smoothed, int color, Real value) {
  // No curve is made from a line without points, after a cancel, or beyond the most points a curve
  // may hold. Callers take the null as a line not made and give it no label.
  if (line.N() < 1 || cancelled_) return nullptr;
  if (line.N() > kMaxCurvePoints) return nullptr;
  // The plot is made with the first line that has points, so a run that draws nothing leaves no
  // empty plot behind. Automatic scaling is turned off because Run scales both axes itself.
  if (plot_no_ == 0) {
    plot_no_ = CreateMPRPtr();
    for (AxisSettings& axis : Plot().Settings.Axes) axis.AutoScale = false;
  }
  MPRRec& plot = Plot();
  // Points into the plot's list of curves, so it must not be used after the push_back at the end.
  const PlotRec* previous = plot.Curves.empty() ? nullptr : &plot.Curves.back();
  PlotRec curve;
  curve.Kind = PlotKind::PropertyCurve;
  curve.X.Values = line.Xs;
  curve.Y.Values = line.Ys;
  curve.Smoothing = smoothed ? 1 : 0;
  const int diagram = code / 10;
  const int item = code % 10;
  // Every line of a T-v or P-h plot lies on its log axis, its quality lines too: the last curve decides how
  // the plot's axis is scaled.
  if (diagram == 2) {
    curve.X.Log = true;
  } else if (diagram == 3) {
    // A P-v quality line takes over the log settings of the curve before it. Only when it is the
    // first curve, or is no quality line, does it set both axes to log itself.
    const bool both = item != 4 || !previous;
    curve.X.Log = both ? true : previous->X.Log;
    curve.Y.Log = both ? true : previous->Y.Log;
  } else if (diagram == 4) {
    curve.Y.Log = true;
  }
  curve.FirstRow = 1;
  curve.LastRow = line.N();
  curve.IsolineValue = value;
  // The negated request code tells later steps where the curve came from; PropertyAxisTitle
  // chooses the titles by the Source of the first curve.
  curve.Source = -code;
  curve.LineStyle = line_style;
  curve.ColorIndex = color;
  curve.SymbolKind = 0;
  curve.SymbolSize = 6;
  curve.SymbolStep = 1;
  curve.TableTied = false;
  curve.X.MinorTicks = curve.Y.MinorTicks = 1;
  curve.X.Side = kPrimarySide;
  // The first curve carries the numbers of the y scale; the later ones go to the secondary side
  // with their numbers hidden, so the scale is not written twice. Line numbers start at 1, which
  // leaves 0 free to mean an anchor with no line.
  if (!previous) {
    curve.Y.Side = kPrimarySide;
    curve.LineNo = 1;
  } else {
    curve.Y.Side = kSecondarySide;
    curve.Y.LabelFormat.Style = NumberStyle::Hidden;
    curve.LineNo = previous->LineNo + 1;
  }
  curve.AnimationFrame = -curve.LineNo;
  const UnitSystemRec& units = g_settings.Units;
  plot.Settings.PropertyFluid = static_cast<int>(choices_.Fluid);
  // Records in the plot the unit system it was drawn in. SI, not absolute temperature, mass basis
  // and pressure unit 0 give 1 + 2 + 4 + 8 + 16 = 31. Pressure unit 1 adds no flag.
  int flags = 1;
  if (!units.EnglishUnits) flags += 2;
  if (!units.UsesAbsoluteTemperature()) flags += 4;
  if (!units.MolarBasis) flags += 8;
  switch (static_cast<int>(units.PressureUnit)) {
    case 0:
      flags += 16;
      break;
    case 2:
      flags += 32;
      break;
    case 3:
      flags += 64;
      break;
    default:
      break;
  }
  plot.Settings.PropertyPlotFlags = flags;
  plot.Settings.WhiteBackground = false;
  plot.Curves.push_back(std::move(curve));
  // The pointer leads into the list of curves, and adding another curve may move them. Callers
  // read the line number from it straight away.
  return &plot.Curves.back();
}

bool PropertyPlotBuilder::DrawLines() {
  if (Psychrometric()) {
    DrawChart();
    return !refusal_;
  }
  Values scratch = {};
  // The returned points are not used, and an error here stops nothing, since Request clears it. A
  // cancel does count: the lines that follow are then not made.
  Request(kCriticalDataCode, 0, scratch);
  // The order fixes the line numbers and which curve is first and last, and both count later: the
  // first gives the axis titles and the y numbers. The h-s diagram has no second set, and its
  // macro line leaves that set out too.
  switch (choices_.Kind) {
    case DiagramKind::Ts:
      DrawDome();
      DrawFirstSet();
      DrawSecondSet();
      DrawQualityLines();
      break;
    case DiagramKind::hs:
      DrawDome();
      DrawFirstSet();
      DrawQualityLines();
      break;
    default:
      DrawDome();
      DrawFirstSet();
      DrawQualityLines();
      DrawSecondSet();
      break;
  }
  // A refusal can come from the second set alone here. A cancel returns true and is dealt with in
  // Run.
  return !refusal_;
}

void PropertyPlotBuilder::DrawDome() {
  // An ideal gas has no two-phase region, hence no dome and, in DrawQualityLines, no quality
  // lines.
  if (choices_.Class == FluidClass::IdealGas) return;
  // The liquid side may leave where the dome's top is for the vapour side to start from.
  Values dome = plot_values_;
  for (const int side : {1, 2}) {
    const int code = RequestCode(choices_.Kind, side);
    NewPropertyCurve(code, kThickLine, Request(code, 0, dome, &dome), false, kBlack, kNoIsoline);
  }
}

void PropertyPlotBuilder::DrawFirstSet() {
  const int code = RequestCode(choices_.Kind, 3);
  for (int r = 1; r <= kIsolineRows && !cancelled_; ++r) {
    if (!choices_.First[static_cast<size_t>(r) - 1].On) continue;
    const TracedLine line = Request(code, r, plot_values_);
    const Real value = plot_values_[static_cast<size_t>(r) - 1];
    // Too few points to make a useful P-v line. The row stays on, but gets no curve and no label.
    if (choices_.Kind == DiagramKind::Pv && line.N() <= 4) continue;
    // The user is told why the line fails, and the next row is tried. The T-s, T-v and T-h lines
    // are not tested for an error: whatever points they have are drawn.
    if (choices_.Kind == DiagramKind::Ph && line.Error) {
      ShowMessageBox(MessageText(line.Message), MessageKind::Error);
      continue;
    }
    if (choices_.Kind == DiagramKind::hs && line.Error) continue;
    // The anchor is worked out just for a line that was made, and stored by row so that AddLabels
    // can find its value.
    if (const PlotRec* made = NewPropertyCurve(code, kThinLine, line, false, kBlack, value))
      first_anchors_[static_cast<size_t>(r) - 1] = TiedTo(FirstSetAnchor(line, r), *made);
  }
}

void PropertyPlotBuilder::DrawSecondSet() {
  if (!choices_.SecondShown || cancelled_) return;
  // The refusal is already stored; DrawLines sees it once the remaining lines have been drawn.
  if (!ReadSecondLineValues()) return;
  const int code = RequestCode(choices_.Kind, 6);
  const bool rounded = choices_.Kind == DiagramKind::Ts || choices_.Kind == DiagramKind::Tv ||
                       choices_.Kind == DiagramKind::Th;
  for (size_t k = 0; k < second_values_.size() && !cancelled_; ++k) {
    // Written back to the list, so that the fluid traces the rounded value and the label shows the
    // same one: 0.0456 is traced and labelled as 0.045.
    if (rounded) second_values_[k] = RoundToSignificant(2, second_values_[k]);
    const int r = second_rows_[k];
    // Each request gets a fresh array with its own value alone at the row's place, unlike the
    // chart's volume lines, which get the values of all rows.
    Values values = {};
    values[static_cast<size_t>(r) - 1] = second_values_[k];
    const TracedLine line = Request(code, r, values);
    if (choices_.Kind == DiagramKind::Pv && (line.Error || line.N() <= 4)) continue;
    if (choices_.Kind == DiagramKind::Ph && line.N() <= 2) {
      // Switched off in the caller's choices too, so Remember stores the row as off.
      choices_.Second[static_cast<size_t>(r) - 1].On = false;
      continue;
    }
    if (const PlotRec* made = NewPropertyCurve(code, kThinLine, line, false, kNavy, second_values_[k]))
      second_anchors_[static_cast<size_t>(r) - 1] = TiedTo(SecondSetAnchor(line, r), *made);
  }
}

void PropertyPlotBuilder::DrawQualityLines() {
  quality_values_.clear();
  quality_anchors_.clear();
  // Leaves both lists empty, so AddLabels finds no quality lines to label.
  if (!choices_.QualityLines || !choices_.QualityShown || choices_.Class == FluidClass::IdealGas) return;
  const int code = RequestCode(choices_.Kind, 4);
  Values values = {};
  const auto& qualities = Info(choices_.Kind).Qualities;
  std::copy(qualities.begin(), qualities.end(), values.begin());
  for (int q = 1; q <= 4 && !cancelled_; ++q) {
    const TracedLine line = Request(code, q, values);
    // Pushed even if no curve comes of it; the empty anchor pushed below keeps the two lists in
    // step.
    quality_values_.push_back(values[static_cast<size_t>(q) - 1]);
    const PlotRec* made = NewPropertyCurve(code, kThinLine, line, false, kSilver, quality_values_.back());
    quality_anchors_.push_back(made ? TiedTo(QualityAnchor(line), *made) : std::nullopt);
  }
}

// The chart's requests give temperature on x; in Mollier format the curve takes them the other way round.
void PropertyPlotBuilder::DrawChart() {
  const bool mollier = choices_.Mollier;
  const bool english = g_settings.Units.EnglishUnits;
  // The line is passed by value and returned after the swap, so anchors taken from the result are
  // in the plot's own coordinates. An empty result means that no curve was made.
  const auto curve = [&](int code, int style, TracedLine line, bool smoothed, int color, Real value) {
    if (mollier) std::swap(line.Xs, line.Ys);
    return NewPropertyCurve(code, style, line, smoothed, color, value) ? std::optional<TracedLine>(line)
                                                                       : std::nullopt;
  };
  const std::optional<TracedLine> saturation =
      curve(kSaturationLine, kThickLine, Request(kSaturationLine, 0, plot_values_), true, kBlack,
            plot_values_[kChartPressure]);
  // The titles need a plot with a first curve, which exists once the saturation line is made. They
  // must come before AddPressureText: in Mollier format that changes the curve's Source to one for
  // which PropertyAxisTitle has no titles.
  if (saturation) {
    AddPropertyAxisTitles();
    AddPressureText();
  }

  if (!ReadSecondLineValues()) return;
  // In degrees along x. Both anchor points are moved by it, so the label steps off the line but
  // keeps its slope.
  const Real shift = english ? 1.0L : 0.5L;
  for (size_t k = 0; k < second_values_.size() && !cancelled_; ++k) {
    // All volumes go along with every request, each at its row's place, together with the
    // temperatures and the pressure; the row number picks the line to trace.
    Values values = {};
    for (size_t j = 0; j < second_values_.size(); ++j)
      values[static_cast<size_t>(second_rows_[j]) - 1] = second_values_[j];
    for (const size_t entry : {kLowTemperature, kHighTemperature, kChartPressure})
      values[entry] = plot_values_[entry];
    const int r = second_rows_[k];
    TracedLine traced = Request(kVolumeLine, r, values);
    if (traced.Error) continue;
    const std::optional<TracedLine> line =
        curve(kVolumeLine, kThinLine, traced, true, kGreen, second_values_[k]);
    if (!line) continue;
    // In Mollier format the label stands at the line's last point and is sloped by the fifth;
    // otherwise it stands by the second point. Lines too short for this stay without a label.
    if (mollier) {
      if (line->Has(line->N()) && line->Has(5))
        second_anchors_[static_cast<size_t>(r) - 1] =
            Anchor{line->X(line->N()), line->Y(line->N()), Anchor::Direction::Along, line->X(5), line->Y(5)};
    } else if (line->Has(2) && line->Has(5)) {
      second_anchors_[static_cast<size_t>(r) - 1] =
          Anchor{line->X(2) + shift, line->Y(2), Anchor::Direction::Along, line->X(5) + shift, line->Y(5)};
    }
  }

  // Moves the wet bulb label away from the line's first point on the temperature side, so it is
  // taken from y in Mollier format and from x otherwise. The point is there, since a curve was
  // made.
  const Real offset = english ? 2.5L : 1.5L;
  for (int r = 1; r <= kIsolineRows && !cancelled_; ++r) {
    if (!choices_.First[static_cast<size_t>(r) - 1].On) continue;
    const std::optional<TracedLine> line =
        curve(kWetBulbLine, kThinLine, Request(kWetBulbLine, r, plot_values_), false, kNavy,
              plot_values_[static_cast<size_t>(r) - 1]);
    if (!line) continue;
    first_anchors_[static_cast<size_t>(r) - 1] = mollier ? Anchor{line->X(1) + 0.001L, line->Y(1) - offset}
                                                         : Anchor{line->X(1) - offset, line->Y(1) + 0.001L};
  }

  quality_values_.clear();
  quality_anchors_.clear();
  if (!choices_.QualityLines) return;
  Values values = plot_values_;
  // Gives 0.2, 0.4, 0.6 and 0.8. The limit lies a little above 0.8 because the repeated sum may
  // come out slightly larger than 0.8, and the last line would then be lost.
  for (Real humidity = 0.2L; humidity <= 0.81L && !cancelled_; humidity += 0.2L) {
    // This request reads the humidity from entry 0, in place of the first row's value. It is
    // written to a copy, so plot_values_ keeps that value for its label.
    values[0] = humidity;
    TracedLine traced = Request(kRelHumLine, 0, values);
    // A line with no points has no first temperature to test.
    if (traced.N() < 1 || !(traced.X(1) < plot_values_[kHighTemperature])) continue;
    const std::optional<TracedLine> line = curve(kRelHumLine, kThinLine, traced, false, kBlack, humidity);
    if (!line) continue;
    quality_values_.push_back(humidity);
    const int n = line->N();
    // A quarter of the way from the last point but one to the last: x values of 20 and 24 give (60
    // + 24) / 4 = 21. A line of one point gets no label.
    quality_anchors_.push_back(
        n >= 2 ? std::optional<Anchor>(Anchor{(3 * line->X(n - 1) + line->X(n)) / 4,
                                              (3 * line->Y(n - 1) + line->Y(n)) / 4 + 0.0005L})
               : std::nullopt);
  }
}

std::optional<Anchor> PropertyPlotBuilder::FirstSetAnchor(const TracedLine& line, int r) const {
  const int n = line.N();
  const bool ideal = choices_.Class == FluidClass::IdealGas;
  // A level label at one point of the line.
  const auto at = [&](int point) -> std::optional<Anchor> {
    if (!line.Has(point)) return std::nullopt;
    return Anchor{line.X(point), line.Y(point)};
  };
  // A label at one point, sloped towards another.
  const auto along = [&](int point, int direction) -> std::optional<Anchor> {
    if (!line.Has(point) || !line.Has(direction)) return std::nullopt;
    return Anchor{line.X(point), line.Y(point), Anchor::Direction::Along, line.X(direction),
                  line.Y(direction)};
  };
  // Halfway in x between two points, at the height of the first. On a log axis the middle is the
  // geometric mean: 0.01 and 1 give 0.1, where the plain mean 0.505 would sit close to the
  // right-hand point.
  const auto mean_of = [&](int a, int b, bool logarithmic) -> std::optional<Anchor> {
    if (!line.Has(a) || !line.Has(b)) return std::nullopt;
    const Real x =
        logarithmic ? std::exp((std::log(line.X(a)) + std::log(line.X(b))) / 2) : (line.X(a) + line.X(b)) / 2;
    return Anchor{x, line.Y(a)};
  };
  // Spreads the labels of the rows along their lines, so that neighbours don't stand side by side.
  // With 60 points the rows take points 5, 15, 25 and so on. A line of fewer than 6 points gives
  // 0, which Has turns down.
  const int spread = (n / 6) * r - n / 12;
  switch (choices_.Kind) {
    case DiagramKind::Ts:
      return ideal ? mean_of(1, 2, false) : along(n / 2 + r, n / 2 + r + 1);
    case DiagramKind::Tv:
      return ideal ? at(spread) : mean_of(1, 2, true);
    case DiagramKind::Pv: {
      if (!ideal) return mean_of(17, 18, true);
      // The label takes x and y from different points, which sets it off the line itself. With 60
      // points, row 2 takes x from point 15 and y from point 12.
      const int other = (n / 6) * (r - 1) + 2;
      if (!line.Has(spread) || !line.Has(other)) return std::nullopt;
      return Anchor{line.X(spread), line.Y(other)};
    }
    case DiagramKind::Ph:
      if (!ideal) return mean_of(17, 18, false);
      if (!line.Has(1) || !line.Has(n / 2)) return std::nullopt;
      // A standing label at the x of the first point and the height of the middle one.
      return Anchor{line.X(1), line.Y(n / 2), Anchor::Direction::Vertical};
    case DiagramKind::hs:
      return ideal ? at(spread) : mean_of(r, r + 1, false);
    case DiagramKind::Th:
      return ideal ? at(spread) : mean_of(1, 2, false);
    case DiagramKind::Psychrometric:
      break;
  }
  return std::nullopt;
}

std::optional<Anchor> PropertyPlotBuilder::SecondSetAnchor(const TracedLine& line, int r) const {
  const int n = line.N();
  const bool ideal = choices_.Class == FluidClass::IdealGas;
  const auto along = [&](int point, int direction) -> std::optional<Anchor> {
    if (!line.Has(point) || !line.Has(direction)) return std::nullopt;
    return Anchor{line.X(point), line.Y(point), Anchor::Direction::Along, line.X(direction),
                  line.Y(direction)};
  };
  switch (choices_.Kind) {
    case DiagramKind::Ts:
      return along(3, 4);
    case DiagramKind::Tv:
    case DiagramKind::Th:
      return along(1, 2);
    case DiagramKind::Pv:
      return ideal ? along(n / 2, n / 2 + 1) : along(r, r + 1);
    case DiagramKind::Ph:
      // The direction point comes before the label's point. That does no harm: the slope comes out
      // the same whichever end it is taken from.
      return ideal ? along(n / 2, n / 2 + 1) : along(2, 1);
    default:
      return std::nullopt;
  }
}

std::optional<Anchor> PropertyPlotBuilder::QualityAnchor(const TracedLine& line) {
  // The last point but one, a little inside the end of the line. A line of one point would ask for
  // point 0 and gets no label.
  if (!line.Has(line.N() - 1)) return std::nullopt;
  return Anchor{line.X(line.N() - 1), line.Y(line.N() - 1)};
}

// The code is the Source of the first curve, so it is negative. Codes ending in 1 stand for a
// dome, those ending in 3 for an ideal gas, whose first curve is a line of the first set. An
// unknown code gives an empty title.
std::string PropertyAxisTitle(int code, int axis, bool mollier) {
  const auto title = [](std::string_view letter, int kind) {
    return std::string(letter) + SUnits(kind).Text;
  };
  switch (code) {
    case -11:
    case -13:
      return axis == 1 ? title("s", 5) : title("T", 1);
    case -21:
    case -23:
      return axis == 1 ? title("v", 6) : title("T", 1);
    case -31:
    case -33:
      return axis == 1 ? title("v", 6) : title("P", 2);
    case -41:
    case -43:
    case -46:
      return axis == 1 ? title("h", 3) : title("P", 2);
    case -51:
      // Temperature belongs on x as a rule and on y in Mollier format; the other axis is the
      // humidity ratio.
      return (axis == 1) != mollier ? title("T", 1) : std::string("Humidity Ratio");
    case -61:
    case -63:
      return axis == 1 ? title("s", 5) : title("h", 3);
    case -71:
      return axis == 1 ? title("h", 3) : title("T", 1);
    default:
      return {};
  }
}

void PropertyPlotBuilder::AddPropertyAxisTitles() {
  MPRRec& plot = Plot();
  const OptionsRec& options = g_settings.Options;
  const PlotRec& first = plot.Curves.front();
  const bool mollier = Psychrometric() && choices_.Mollier;
  const SmallRectRec frame = plot.Settings.Frame;
  const int char_width = g_standard_font.CharWidth;

  const std::string x_title = PropertyAxisTitle(first.Source, 1, mollier);
  const int x_size = options.PlotTextSize[0] + 3;
  PlotTextRec* x_text =
      NewText(plot_no_, x_title, {.FontIndex = options.PlotTextFont[0], .FontSize = x_size});
  x_text->AxisLabelKind = AxisTitle::BottomX;
  // Centred under the frame by the estimated width, and set lower the larger its type is.
  x_text->Bounds = {
      (frame.Left + frame.Right + 1) / 2 - char_width * EstimateTextWidth(x_title) / char_width / 2,
      frame.Bottom + 15 + x_size, kUnmeasuredPlotText, kUnmeasuredPlotText};
  x_text->SavedBounds = x_text->Bounds;

  const std::string y_title = PropertyAxisTitle(first.Source, 2, mollier);
  const int y_size = options.PlotTextSize[2] + 3;
  // Clear of the widest scale number and of the first curve's last value, in the scale's own font, so that
  // the title never sits on the numbers.
  const NumberFormatRec format = first.Y.LabelFormat.Style == NumberStyle::Fixed
                                     ? first.Y.LabelFormat
                                     : NumberFormatRec{NumberStyle::Exponential, first.Y.LabelFormat.Digits};
  // Measured with the larger of the scale's and the title's type size, so the numbers are rather
  // over- than underestimated.
  const int scale_size = std::max(plot.Settings.Axes[kLeftY].AxisFontSize, y_size);
  int w = 0;
  for (const Real value :
       {first.Y.Min, first.Y.Max, first.Y.Values.empty() ? first.Y.Min : first.Y.Values.back()})
    w = std::max(w, EstimateTextWidth(FormatValue(format, value), scale_size));
  PlotTextRec* y_text = NewText(
      plot_no_, y_title,
      {.Orientation = TextOrientation::Vertical, .FontIndex = options.PlotTextFont[2], .FontSize = y_size});
  y_text->AxisLabelKind = AxisTitle::LeftY;
  // With the frame at 100, numbers 40 wide and type size 15, the title stands at 100 - 40 - 20 -
  // 20 = 20. Wide numbers could push it off the window, so it stops at pixel 5. The text runs
  // upwards, which is why half its width is taken from the middle height.
  y_text->Bounds = {std::max(frame.Left - w - 20 - y_size * 4 / 3, 5),
                    (frame.Top + frame.Bottom) / 2 - EstimateTextWidth(y_title) / 2, kUnmeasuredPlotText,
                    kUnmeasuredPlotText};
  y_text->SavedBounds = y_text->Bounds;
}

void PropertyPlotBuilder::AddPressureText() {
  const SmallRectRec frame = Plot().Settings.Frame;
  const std::string text =
      "Pressure = " + FormatValue({NumberStyle::Fixed, 1}, plot_values_[kChartPressure]) + SUnits(2).Text +
      "       ";
  PlotTextRec* item = NewText(plot_no_, text, {.FontSize = 12});
  if (choices_.Mollier) {
    item->Bounds = {frame.Right + frame.Top - 185, frame.Bottom - 25, kUnmeasuredPlotText,
                    kUnmeasuredPlotText};
    // From here on the curve is marked as a Mollier saturation line. PropertyAxisTitle knows no
    // such code, so the axis titles must already be there.
    Plot().Curves.front().Source = -kMollierSaturation;
  } else {
    item->Bounds = {frame.Left + 10, frame.Top + 10, kUnmeasuredPlotText, kUnmeasuredPlotText};
  }
  item->SavedBounds = item->Bounds;
}

// The order matters for tied labels: each keeps clear of those placed before it, so the first set
// gets the best places, then the quality lines, then the second set.
void PropertyPlotBuilder::AddLabels() {
  const bool psychrometric = Psychrometric();
  const DiagramKind kind = choices_.Kind;
  // The first set holds temperatures on the P-v and P-h diagrams and on the chart, and pressures
  // on the rest; the number picks the unit text from SUnits.
  const int first_kind = (kind == DiagramKind::Pv || kind == DiagramKind::Ph || psychrometric) ? 1 : 2;
  const PlotRec& first_curve = Plot().Curves.front();
  for (size_t r = 0; r < first_anchors_.size(); ++r) {
    if (!choices_.First[r].On || !first_anchors_[r]) continue;
    // The chart's anchors were moved off their lines and may have left the range of the x axis;
    // such a label is dropped.
    if (psychrometric &&
        !(first_anchors_[r]->X >= first_curve.X.Min && first_anchors_[r]->X <= first_curve.X.Max))
      continue;
    AddIsolineLabel(first_kind, psychrometric ? kNavy : kBlack, plot_values_[r], *first_anchors_[r],
                    psychrometric);
  }
  for (size_t q = 0; q < quality_values_.size(); ++q) {
    if (quality_anchors_[q])
      AddIsolineLabel(7, psychrometric ? kBlack : kSilver, quality_values_[q], *quality_anchors_[q]);
  }
  const int count = static_cast<int>(second_values_.size());
  for (int k = 1; k <= count; ++k) {
    const size_t r = static_cast<size_t>(second_rows_[static_cast<size_t>(k) - 1]) - 1;
    const std::optional<Anchor>& anchor = second_anchors_[r];
    if (!anchor) continue;
    const Real value = second_values_[static_cast<size_t>(k) - 1];
    if (psychrometric) {
      // One volume label of the chart carries the unit, the middle one: the third of 5, the second
      // of 4. The plain form -6 is used, as the label needs no raised digits.
      AddIsolineLabel(k == (count + 1) / 2 ? -6 : 7, kGreen, value, *anchor);
      continue;
    }
    if (choices_.Class == FluidClass::IdealGas && !choices_.Second[r].On) continue;
    // Only the last value of the set carries the unit: volume on T-s, entropy on the other
    // diagrams.
    const int unit = k < count ? 7 : (kind == DiagramKind::Ts ? -6 : 5);
    AddIsolineLabel(unit, kNavy, value, *anchor);
  }
}

void PropertyPlotBuilder::AddIsolineLabel(int kind, int color, Real value, const Anchor& anchor,
                                          bool transparent) {
  std::string unit = SUnits(kind).Text;
  // The brackets belong to axis titles, so " [kPa]" becomes " kPa". A degree sign then moves up to
  // the number, as " \xB0C" loses its blank. The blanks around the finished label give an opaque
  // text some room on either side.
  if (const size_t open = unit.find('['); open != std::string::npos) unit.erase(open, 1);
  if (const size_t close = unit.find(']'); close != std::string::npos) unit.erase(close, 1);
  if (unit.size() >= 2 && unit[0] == ' ' && unit[1] == '\xB0') unit.erase(0, 1);
  const std::string label = " " + FormatLabelValue(value) + unit + " ";

  const int length = static_cast<int>(label.size());
  // A tied anchor may move along its line to a clear place; an untied one is placed as it is.
  const std::optional<LabelSpot> spot =
      anchor.Curve != 0 ? ClearSpot(anchor, length, EstimateSmallTextWidth(label, kLabelFontSize),
                                    EstimateTextHeight(kLabelFontSize))
                        : SpotOf(anchor, length);
  // The anchor lies outside the frame, and no point of its line offered a place either.
  if (!spot) return;
  PlotTextRec* text = NewText(plot_no_, label,
                              {.Orientation = spot->Orientation,
                               .FontIndex = g_settings.Options.PlotTextFont[0],
                               .FontSize = kLabelFontSize,
                               .ColorIndex = color,
                               .Opaque = !transparent});
  text->Angle = spot->Angle;
  text->Bounds = {spot->Left, spot->Top, kUnmeasuredPlotText, kUnmeasuredPlotText};
  text->SavedBounds = text->Bounds;
}

// Where the anchor puts a label of that many characters; none where it lies outside the frame.
std::optional<LabelSpot> PropertyPlotBuilder::SpotOf(const Anchor& anchor, int length) {
  const SmallRectRec frame = Plot().Settings.Frame;
  int px = PropertyValueToPixel(Plot(), 1, anchor.X);
  const int py = PropertyValueToPixel(Plot(), 2, anchor.Y);
  // Tests the anchor point alone. The text may still reach over the frame's edge; IsClear tests
  // its corners for the tied labels.
  if (px == kNoPixel || px < frame.Left || px > frame.Right) return std::nullopt;
  if (py == kNoPixel || py < frame.Top || py > frame.Bottom) return std::nullopt;
  LabelSpot spot;
  if (anchor.Way == Anchor::Direction::Vertical) {
    // Steps aside so that the standing text is beside its line and not on it.
    px += 8;
    spot.Orientation = TextOrientation::Vertical;
  } else if (anchor.Way == Anchor::Direction::Along) {
    const int px2 = PropertyValueToPixel(Plot(), 1, anchor.X2);
    const int py2 = PropertyValueToPixel(Plot(), 2, anchor.Y2);
    if (px2 == kNoPixel || py2 == kNoPixel) return std::nullopt;
    spot.Orientation = TextOrientation::AtAngle;
    // A line that stands upright in pixels would divide by zero here; its label keeps angle 0.
    if (px2 != px) {
      // From (100, 200) to (140, 160) the line rises to the right on screen: -40 / -40 = 1 gives
      // 45 degrees. The arctangent stays between -90 and 90, so the text is not turned upside
      // down.
      spot.Angle = static_cast<int>(
          std::nearbyint(std::atan(static_cast<Real>(py2 - py) / (px - px2)) * 180 / 3.14159265359L));
      px -= kLabelFontSize / 2;
    }
  }
  const bool rotated = spot.Orientation != TextOrientation::Horizontal;
  // A level text is moved left by a quarter of its character count times the character width: 10
  // characters of 8 pixels move it by 20.
  spot.Left = rotated ? px : px - g_standard_font.CharWidth * length / 4;
  spot.Top = rotated ? py : py - g_standard_font.LineHeight / 4;
  return spot;
}

// Inside the frame, and clear of the labels placed before and, unless only labels count, of every line, its
// own too.
bool PropertyPlotBuilder::IsClear(const LabelOutline& outline, const LabelOutline& widened,
                                  Clearance clearance) {
  const MPRRec& plot = Plot();
  const SmallRectRec frame = plot.Settings.Frame;
  // The frame is tested with the plain outline and the rest with the widened one: a label may come
  // close to the frame but not to lines or other labels.
  for (const PixelPoint& corner : outline) {
    if (corner.X < frame.Left || corner.X > frame.Right || corner.Y < frame.Top || corner.Y > frame.Bottom)
      return false;
  }
  // The labels placed are stored without a margin, so the clearance between two labels is counted
  // once.
  for (const LabelOutline& other : labels_) {
    if (Meet(widened, other)) return false;
  }
  if (clearance == Clearance::Labels) return true;
  for (const PlotRec& curve : plot.Curves) {
    // Lines are tested segment by segment, as points far apart could have a label between them.
    // Where a point has no pixel the chain is broken, so that no segment is assumed across the
    // gap.
    std::optional<PixelPoint> previous;
    for (size_t i = 0; i < curve.X.Values.size() && i < curve.Y.Values.size(); ++i) {
      const int x = PropertyValueToPixel(plot, 1, curve.X.Values[i]);
      const int y = PropertyValueToPixel(plot, 2, curve.Y.Values[i]);
      if (x == kNoPixel || y == kNoPixel) {
        previous.reset();
        continue;
      }
      const PixelPoint point = {Real(x), Real(y)};
      if (previous && Meet(widened, std::array<PixelPoint, 2>{*previous, point})) return false;
      previous = point;
    }
  }
  return true;
}

// The anchor's spot, or one a few pixels off it across the line, where the label is clear.
std::optional<LabelSpot> PropertyPlotBuilder::ClearBeside(const Anchor& anchor, int length, int width,
                                                          int height, Clearance clearance) {
  const std::optional<LabelSpot> spot = SpotOf(anchor, length);
  if (!spot) return std::nullopt;
  // Across the line: up or down for a level text, sideways for a standing one, square to the slope else.
  Real nx = 0;
  // The default direction, straight up or down, for level text.
  Real ny = 1;
  if (spot->Orientation == TextOrientation::Vertical) {
    nx = 1;
    ny = 0;
  } else if (spot->Orientation == TextOrientation::AtAngle) {
    // At 45 degrees the direction is (0.71, 0.71), down and to the right, square to a line that
    // rises to the right.
    const Real turn = spot->Angle * 3.14159265358979323846L / 180;
    nx = std::sin(turn);
    ny = std::cos(turn);
  }
  // Tried in this order, so the label stays as close to its anchor as it can; 0 first keeps the
  // anchor's own spot if that is clear.
  constexpr int kShifts[] = {0, 3, -3, 6, -6, 10, -10, 15, -15};
  for (const int shift : kShifts) {
    LabelSpot moved = *spot;
    moved.Left += RoundToInt(nx * shift);
    moved.Top += RoundToInt(ny * shift);
    if (IsClear(OutlineAt(moved, width, height), OutlineAt(moved, width, height, kLabelClearance), clearance))
      return moved;
  }
  return std::nullopt;
}

// The anchor's spot where the label is clear there; otherwise the nearest point of its line, on either
// side, where it is.
std::optional<LabelSpot> PropertyPlotBuilder::ClearAlong(const Anchor& anchor, int length, int width,
                                                         int height, Clearance clearance) {
  if (const std::optional<LabelSpot> beside = ClearBeside(anchor, length, width, height, clearance))
    return beside;
  const MPRRec& plot = Plot();
  const auto curve = std::find_if(plot.Curves.begin(), plot.Curves.end(),
                                  [&](const PlotRec& c) { return c.LineNo == anchor.Curve; });
  // Without the line there is nothing to move along, and the anchor's own surroundings have
  // already failed.
  if (curve == plot.Curves.end()) return std::nullopt;
  const std::vector<Real>& xs = curve->X.Values;
  const std::vector<Real>& ys = curve->Y.Values;
  const int n = static_cast<int>(std::min(xs.size(), ys.size()));
  // The point nearest the anchor, in the pixels of the plot.
  int nearest = 0;
  // The anchor need not be a point of the line, since mean_of puts it between two. Distances are
  // taken in pixels because the axes have different units and may be logarithmic.
  Real best = 1E30L;
  const int ax = PropertyValueToPixel(plot, 1, anchor.X);
  const int ay = PropertyValueToPixel(plot, 2, anchor.Y);
  for (int i = 0; i < n; ++i) {
    const Real dx = PropertyValueToPixel(plot, 1, xs[static_cast<size_t>(i)]) - ax;
    const Real dy = PropertyValueToPixel(plot, 2, ys[static_cast<size_t>(i)]) - ay;
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = i;
    }
  }
  // Goes outwards from the nearest point, trying the later point before the earlier one at each
  // distance. The nearest point itself is left out, as the anchor has been tried in its stead.
  for (int offset = 1; offset < n; ++offset) {
    for (const int i : {nearest + offset, nearest - offset}) {
      if (i < 0 || i >= n) continue;
      Anchor moved = anchor;
      moved.X = xs[static_cast<size_t>(i)];
      moved.Y = ys[static_cast<size_t>(i)];
      if (anchor.Way == Anchor::Direction::Along) {
        // The slope comes from the next point, and at the line's end from the one before. That one
        // exists, because the loop does not run for a line of one point.
        const size_t next = static_cast<size_t>(i + 1 < n ? i + 1 : i - 1);
        moved.X2 = xs[next];
        moved.Y2 = ys[next];
      }
      if (const std::optional<LabelSpot> spot = ClearBeside(moved, length, width, height, clearance))
        return spot;
    }
  }
  return std::nullopt;
}

// Clear of the lines and labels where the line has room for it. Where the lines stand too close for that,
// as isobars and isochores do far out on the vapour side, the label stays at the anchor, unless another
// label stands there: then it takes the nearest place along its line that is clear of the labels, over the
// lines if need be. A label that is clear nowhere stays at the anchor.
std::optional<LabelSpot> PropertyPlotBuilder::ClearSpot(const Anchor& anchor, int length, int width,
                                                        int height) {
  std::optional<LabelSpot> spot = ClearAlong(anchor, length, width, height, Clearance::LinesAndLabels);
  if (!spot) {
    // None if the anchor lies outside the frame. If the second search fails as well, the result is
    // none and the label is left out.
    const std::optional<LabelSpot> at_anchor = SpotOf(anchor, length);
    const bool free =
        at_anchor && std::none_of(labels_.begin(), labels_.end(), [&](const LabelOutline& other) {
          return Meet(OutlineAt(*at_anchor, width, height, kLabelClearance), other);
        });
    if (!free) spot = ClearAlong(anchor, length, width, height, Clearance::Labels);
    if (!spot) spot = at_anchor;
  }
  // Stored so that later labels keep clear of this one, even if it ended up over a line or another
  // label.
  if (spot) labels_.push_back(OutlineAt(*spot, width, height));
  return spot;
}

void PropertyPlotBuilder::AddPropertyPlotTitle() {
  MPRRec& plot = Plot();
  const std::string& name = SubstanceAt(choices_.Fluid).Name;
  const SmallRectRec frame = plot.Settings.Frame;
  constexpr int kTitleSize = 14;
  PlotTextRec* text =
      NewText(plot_no_, name, {.FontIndex = g_settings.Options.PlotTextFont[0], .FontSize = kTitleSize});
  text->Literal = true;  // Steam_IAPWS is a name, with no subscript in it
  // The whole line, the underscore under it too, stands above the frame's top edge.
  const int top = std::min(frame.Top - 20, frame.Top - EstimateTextHeight(kTitleSize) - 1);
  text->Bounds = {(frame.Left + frame.Right + 1) / 2 - EstimateTextWidth(name) / 2, top, kUnmeasuredPlotText,
                  kUnmeasuredPlotText};
  text->SavedBounds = text->Bounds;
  // The diagram's prefix and the fluid's name; the chart's title stands alone.
  std::string title(Info(choices_.Kind).TitlePrefix);
  if (!Psychrometric()) title += name;
  plot.Title = title.substr(0, kMaxPlotTitleLength);
}

// Also called when no plot came out or the run was cancelled, so the dialog can come back with the
// same choices. A refused run does not get here.
void PropertyPlotBuilder::Remember() const {
  PropPlotMemory& memory = g_prop_plot_memory;
  for (size_t r = 0; r < kIsolineRows; ++r) {
    memory.IsolineOn[r] = choices_.First[r].On;
    memory.IsolineText[r] = choices_.First[r].Text.substr(0, kMostRememberedText);
    // The second set starts at entry 10 of the same arrays.
    memory.IsolineOn[10 + r] = choices_.Second[r].On;
    memory.IsolineText[10 + r] = choices_.Second[r].Text.substr(0, kMostRememberedText);
  }
  memory.LastPropertyFluid = choices_.ListIndex;
  memory.LastPropertyDiagram = choices_.Kind;
}

// Writes the plot as a line that a macro could hold, while recording is on. While a macro itself
// runs nothing is written, or its lines would be recorded again.
void PropertyPlotBuilder::RecordMacroLine() const {
  if (!g_mode.MacroRecording || g_mode.MacroLogOn) return;
  // The cut covers the command word and the fluid's name together, 39 characters in all.
  std::string line = ("PropPlot " + SubstanceAt(choices_.Fluid).Name).substr(0, 39) + " ";
  line += std::string(Info(choices_.Kind).Token) + " ";
  std::vector<std::string_view> first;
  for (const IsolineRow& row : choices_.First) {
    if (row.On) first.push_back(row.Text);
  }
  // The number of values goes before the values, so a reader of the line knows where the set ends.
  // One value of 100 and an empty second set give "TS 1 100 0 ".
  line += std::to_string(first.size()) + " ";
  for (const std::string_view text : first) line += std::string(text) + " ";
  if (choices_.Kind != DiagramKind::hs) {
    // Uses the rows that were read, with their text as typed, not the rounded value that was
    // drawn.
    line += std::to_string(second_rows_.size()) + " ";
    for (const int r : second_rows_) line += choices_.Second[static_cast<size_t>(r) - 1].Text + " ";
  }
  if (g_prop_plot_memory.QualityLinesOn && choices_.QualityShown && !Psychrometric()) line += "DoQLines";
  if (Psychrometric()) {
    line += " P=" + choices_.Pressure;
    if (choices_.Mollier) line += " Mollier";
  }
  MacroMemoAdd(line);
}

}  // namespace

// Gives the unit text for a kind of property, in the brackets of an axis title, along with its
// label digits. It has a side effect: the digits are also stored for later use, so the last call
// with digits of its own decides them.
UnitText SUnits(int kind) {
  const UnitSystemRec& units = g_settings.Units;
  const bool english = units.EnglishUnits;
  const bool molar = units.MolarBasis;
  const bool joules = units.UsesJoules();
  UnitText result;
  // A negative kind means the same as its positive one, except -6: specific volume without the
  // markup for raised digits, for use in labels.
  switch (kind == -6 ? -6 : std::abs(kind)) {
    case 1:
      if (english) {
        result = {units.UsesAbsoluteTemperature() ? " [R]"
                                                  : " [\xB0"
                                                    "F]",
                  0};
      } else {
        result = {units.UsesAbsoluteTemperature() ? " [K]"
                                                  : " [\xB0"
                                                    "C]",
                  0};
      }
      break;
    case 2: {
      const int unit = static_cast<int>(units.PressureUnit);
      if (english) {
        result = unit == 1 ? UnitText{" [atm]", 2} : UnitText{" [psia]", 1};
      } else {
        const std::array<UnitText, 4> kSI = {{{" [kPa]", 0}, {" [bar]", 2}, {" [Pa]", 0}, {" [MPa]", 3}}};
        // The unit is held within the table, so an unexpected setting gives the nearest entry
        // instead of reading past the end.
        result = kSI[static_cast<size_t>(std::clamp(unit, 0, 3))];
      }
      break;
    }
    case 3:
      if (english) {
        result = {molar ? " [Btu/lbmol]" : " [Btu/lbm]", 0};
      } else {
        result = {fmt::format(" [{}/{}]", joules ? "J" : "kJ", molar ? "kmol" : "kg"), 0};
      }
      break;
    case 5:
      if (english) {
        result = {molar ? " [Btu/lbmol-R]" : " [Btu/lbm-R]", 3};
      } else {
        result = {fmt::format(" [{}/{}-K]", joules ? "J" : "kJ", molar ? "kmol" : "kg"), joules ? 0 : 3};
      }
      break;
    case 6:
      if (english) {
        result = {molar ? " [ft\\u3\\/lbmol]" : " [ft\\u3\\/lb\\dm\\]", 3};
      } else {
        result = {molar ? " [m\\u3\\/kmol]" : " [m\\u3\\/kg]", 3};
      }
      break;
    case -6:
      if (english) {
        result = {molar ? " [ft3/lbmol]" : " [ft3/lbm]", 3};
      } else {
        result = {molar ? " [m3/kmol]" : " [m3/kg]", 3};
      }
      break;
    case 13:
      // Kinds 13 and 14 have no unit text; asking for them just sets the label digits.
      result = {"", 4};
      break;
    case 14:
      result = {"", 2};
      break;
    default:
      // An unknown kind, such as the 7 used for labels without a unit, gives no text and leaves
      // the stored digits alone.
      result = {"", -1};
      break;
  }
  if (result.Digits >= 0) g_label_digits = result.Digits;
  return result;
}

// Cuts rather than rounds, and above 20 goes up to a multiple of 5. For 2 digits, 123 has e = 2
// and d = 1, so h is 123; then (123 + 4.9) / 5 = 25.58 is cut to 25 and gives 125. The sign is
// taken off first and put back at the end.
Real RoundToSignificant(int digits, Real x) {
  // Zero has no logarithm, so it is returned before one is taken.
  if (x == 0) return 0;
  const Real sign = x < 0 ? -1 : 1;
  const Real b = std::abs(x);
  const int e = static_cast<int>(std::trunc(Log10Of(b)));
  const Real d = RaiseToPower(10, e - digits);
  // The small addition keeps a quotient such as 29.9999999, which should be 30, from being cut to
  // 29.
  Real h = std::trunc(b / d + 1e-6L) * d;
  // Adding 4.9 and not 5 leaves exact multiples alone: 25 gives 29.9 / 5, cut to 5, and stays 25.
  if (h > 20) h = std::trunc((h + 4.9L) / 5) * 5;
  // If the cut leaves nothing, as for 0.5 with 0 digits, the value itself is used, so a positive
  // value does not turn into 0.
  if (h <= 0) h = b;
  return sign * h;
}

std::string_view DiagramToken(DiagramKind kind) { return Info(kind).Token; }

// Upper and lower case count the same. An unknown token gives an empty result, so the caller has
// to check it.
std::optional<DiagramKind> DiagramOfToken(std::string_view token) {
  for (int kind = 0; kind < kDiagramKinds; ++kind) {
    if (EqualsNoCase(kKinds[static_cast<size_t>(kind)].Token, token)) return static_cast<DiagramKind>(kind);
  }
  return std::nullopt;
}

// The choices may come back changed: a P-h line of the second set with too few points has its row
// switched off.
PropPlotResult BuildPropertyPlot(PropPlotChoices& choices) { return PropertyPlotBuilder(choices).Run(); }

}  // namespace zor
