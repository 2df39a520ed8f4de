#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/number_format.h"
#include "engine/plot/plot_object.h"

// The records of plots. Colours, fonts and line styles that are plain integers are positions in the lists
// that the dialogs offer.

namespace zor {

struct TableRec;

enum class PlotKind : uint8_t {
  Curve = 0,
  PropertyCurve = 1,
  ContourLines = 4,  // the points are the ends of segments, in pairs
  ColorBands = 5,    // the points hold a grid behind a header
  Surface = 6,       // likewise
  Unfinished = 7,
};

// PlotRec::Source is one of these, a TableKind, or for a property curve minus the code of its request.
inline constexpr int kNoSource = 0;
inline constexpr int kRegressionPrediction = -477;
inline constexpr int kRegressionDiagonal = -478;

inline constexpr int kPrimarySide = 1;    // bottom or left
inline constexpr int kSecondarySide = 2;  // top or right

inline constexpr Real kNoIsoline = -999;
inline constexpr int kMaxCurvePoints = 32767;

enum class ErrorKind { None = -9999, Uncertainties = 0, Absolute = 1, Relative = 2, TableColumn = 3 };

// One side of the error bars along one axis.
struct ErrorSource {
  ErrorKind Kind = ErrorKind::Uncertainties;
  Real Value = 0;
  int TableKind = 0;
  int TableNo = 0;
  int Column = 0;
  std::vector<Real> Errors;  // one for each point, or none

  bool operator==(const ErrorSource&) const = default;
};

// What a curve holds once for x and once for y.
struct CurveAxis {
  std::vector<Real> Values;
  int Column = 0;  // a variable's number for a Parametric or Integral table, else the column's
  std::string ColumnName;

  int Side = kPrimarySide;
  Real Min = 0;
  Real Max = 1;
  Real Step = 0;
  int Intervals = 5;
  int MinorTicks = 0;  // negative: that many minor grid lines
  bool Log = false;
  bool LogMinor = false;  // ticks at every multiple of a decade
  bool Grid = false;
  bool ZeroLine = false;
  NumberFormatRec LabelFormat;

  bool ErrorBars = false;
  ErrorSource Upper;
  ErrorSource Lower;

  bool operator==(const CurveAxis&) const = default;
};

// One curve. The first of a plot owns the primary axes.
struct PlotRec {
  PlotKind Kind = PlotKind::Curve;
  int LineNo = 1;
  CurveAxis X;
  CurveAxis Y;
  bool SymmetricErrors = true;

  int Source = kNoSource;
  int TableNo = 0;  // for an Integral table, the run
  // The Parametric or Lookup table that the curve follows, found again by TableNo after a document is read;
  // its name finds a namesake when the table is gone. In memory only: compare the address, never follow it
  // unless the table list still holds it.
  const TableRec* Table = nullptr;
  std::string TableName;
  int FirstRow = 0;
  int LastRow = 0;
  bool CompleteRowsOnly = false;
  bool TableTied = false;  // read again after each calculation
  Real IsolineValue = kNoIsoline;

  int ZColumn = 0;
  std::string ZColumnName;
  int ContourColor = -1;  // of a surface, the column that colours it
  std::string ColorColumnName;

  int LineStyle = 1;
  int SymbolKind = 0;
  int SymbolSize = 6;
  int SymbolStep = 1;
  int ColorIndex = 0;
  int Smoothing = 0;           // 1 a spline, 2 to 240 a moving average, 256 - n a polynomial of order n
  int SmoothingAvailable = 0;  // of a contour curve, the smoothing chosen
  int AnimationFrame = 0;

  ReservedBytes Reserved;

  int NPoints() const { return static_cast<int>(X.Values.size()); }
  bool operator==(const PlotRec&) const = default;
};

enum class TextOrientation : uint8_t { Horizontal, Vertical, AtAngle };
enum class AxisTitle { None, BottomX, LeftY, RightY, TopX };

inline constexpr int kUnmeasuredPlotText = 999;
// A legend entry's sample of its curve's line and marker stands this far left of its text, at scale 1.
inline constexpr int kLegendSampleWidth = 45;

struct PlotTextRec {
  std::string Text;  // with its formatting codes
  SmallRectRec Bounds = {0, 0, kUnmeasuredPlotText, kUnmeasuredPlotText};
  SmallRectRec SavedBounds;
  int StoredExtent = 0;
  TextOrientation Orientation = TextOrientation::Horizontal;
  int Angle = 0;

  int ColorIndex = 0;
  int FontSize = 12;
  int FontIndex = 0;
  int FontStyle = 0;
  bool Opaque = false;
  bool Boxed = false;
  bool Literal = false;  // drawn as it stands, such as a fluid's name, which the codes would change

  AxisTitle AxisLabelKind = AxisTitle::None;
  int LegendLine = 0;  // the curve whose legend it is; minus the curve to whose point it is pinned
  int PointIndex = 0;
  int PinOffsetX = 0;
  int PinOffsetY = 0;

  int VariableNo = 0;  // the variable whose value it shows; minus the curve whose integral it shows
  bool ShowName = true;
  bool ShowUnits = true;
  bool AutoUpdate = false;

  int AnimationFrame = 0;
  float Visibility = 0;   // negative: hidden in the present frame
  bool Selected = false;  // in the Plot window; documents do not keep it

  ReservedBytes Reserved;

  bool operator==(const PlotTextRec&) const = default;
};

enum PlotAxis { kTopX, kBottomX, kLeftY, kRightY, kPlotAxisCount };

// Between the frame, or what a plot draws right of it, and the drawing tool bar.
inline constexpr int kToolbarGap = 20;

struct AxisSettings {
  bool AutoScale = false;
  bool AxisReversed = false;
  int AxisColor = 0;
  int AxisFontStyle = 0;
  int AxisFontIndex = 0;
  int AxisFontSize = 18;
  int AxisLabelAngle = 0;
  std::array<int, 3> AxisLimitVars = {};  // the variables that give minimum, maximum and step

  bool operator==(const AxisSettings&) const = default;
};

struct SurfaceView {
  std::array<bool, 3> GridShown = {};  // x, y, z
  std::array<int, 3> GridPos = {};
  bool LightingOn = false;
  bool PerspectiveOn = false;
  int AxesState = 0;
  int SurfaceLines = 0;
  int ColorState = 0;
  int FocalPos = 0;
  int ResolutionPos = 0;
  int ColorBarPos = 0;
  // In memory only. The zoom keys and the window's size take the camera's focal length away from its bar
  // (0 while it follows the bar), and the limits dialogs confine the grid planes, in sampling coordinates.
  double FocalLength = 0;
  std::array<std::array<double, 2>, 3> GridLimits = {{{-1, 1}, {-1, 1}, {-1, 1}}};

  bool operator==(const SurfaceView&) const = default;
};

enum class PlotAnimation : uint8_t { Off, Once, Loop };

struct PlotSettingsRec {
  SmallRectRec Frame;
  int ScreenPpiX = 96;
  int ScreenPpiY = 96;
  std::array<AxisSettings, kPlotAxisCount> Axes;
  int X2LabelOffset = 0;
  int Y2LabelOffset = 0;

  bool WhiteBackground = false;
  int FrameColor = 0;
  bool ThickFrame = false;
  int TickLength = 5;  // negative: outside the frame
  int MinorTickLength = 3;
  int GridStyle = -1;
  int GridColor = 9;
  bool ColorScale = true;
  SurfaceView Surface;

  int PropertyFluid = 0;      // the substance of a property plot
  int PropertyPlotFlags = 0;  // and its unit system

  std::string Description;
  bool PrintDescription = false;
  ColorRef TabColor = kButtonFaceColor;
  int WindowWidth = 400;
  int WindowHeight = 300;
  bool ToolbarVisible = true;
  int ToolbarLeft = 0;  // first kToolbarGap right of the frame, level with its top
  int ToolbarTop = 0;

  PlotAnimation AnimationMode = PlotAnimation::Off;
  int AnimationSpeed = 0;
  int AnimationPanelLeft = 0;
  int AnimationPanelTop = 0;

  ReservedBytes Reserved;

  bool operator==(const PlotSettingsRec&) const = default;
};

// The Plot window's tabs lie inside its coordinates.
inline constexpr int kPlotTabHeight = 20;
inline constexpr size_t kMaxPlotTitleLength = 80;

// What the Plot window's Undo puts back: the parts named in Parts, as they were before the last edit.
// Undo exchanges them with the plot's own, so a second Undo redoes. Documents do not keep it.
struct PlotUndo {
  enum Part : uint8_t { kTexts = 1, kObjects = 2, kSettings = 4 };  // the settings with the curves
  uint8_t Parts = 0;
  std::vector<PlotTextRec> Texts;
  std::vector<PlotObjectRec> Objects;
  PlotSettingsRec Settings;
  std::vector<PlotRec> Curves;

  bool operator==(const PlotUndo&) const = default;
};

// One plot: one tab of the Plot window. Texts and objects are in drawing order.
struct MPRRec {
  std::string Title;
  PlotSettingsRec Settings;
  std::vector<PlotRec> Curves;
  std::vector<PlotTextRec> Texts;
  std::vector<PlotObjectRec> Objects;
  PlotUndo Undo;

  bool operator==(const MPRRec&) const = default;
};

struct PlotState {
  std::vector<MPRRec> PlotList;  // plot n is entry n - 1
  int ShownPlot = 0;
};
inline PlotState g_plots;

// Gives every curve the scale of the first curve on the same axis.
void SyncCurveAxes(MPRRec& plot);

void ForEachVariableNumber(MPRRec& plot, const VariableNumberVisitor& visit);

}  // namespace zor
