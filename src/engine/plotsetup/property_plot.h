#pragma once

// Property plots: the saturation dome of a fluid with labelled lines of two families and of constant quality,
// as a new plot. The Property Plot dialog and the replay of its macro line both fill a PropPlotChoices, let
// ChooseFluid offer the fluid's default lines, and let BuildPropertyPlot make the plot.

#include <array>
#include <string>
#include <vector>

#include "engine/core/number_format.h"
#include "engine/core/substances.h"
#include "engine/plot/plot.h"

namespace zor {

// In the order of the dialog's buttons; the psychrometric chart has none and comes with moist air.
enum class DiagramKind : int { Ts = 0, Tv = 1, Pv = 2, Ph = 3, Psychrometric = 4, hs = 5, Th = 6 };
inline constexpr int kDiagramKinds = 7;

enum class FluidClass : int { Unknown = 0, IdealGas = 1, RealFluid = 2, MoistAir = 3 };

inline constexpr int kIsolineRows = 6;

struct IsolineRow {
  bool On = false;
  std::string Text;  // as typed
};

// What the dialog shows and the user chose. The layout fields follow the fluid and the kind.
struct PropPlotChoices {
  Substance Fluid = Substance::Defer;
  int ListIndex = 0;  // in SortedSubstances()
  DiagramKind Kind = DiagramKind::Ts;
  FluidClass Class = FluidClass::Unknown;

  std::array<IsolineRow, kIsolineRows> First;
  std::array<IsolineRow, kIsolineRows> Second;
  bool QualityLines = true;
  bool Mollier = false;
  std::string Pressure;  // of the psychrometric chart
  std::string TLow;
  std::string THigh;

  bool KindButtonsShown = true;
  bool ThEnabled = true;
  bool SecondShown = true;
  bool QualityShown = true;
  bool PsychrometricShown = false;  // the pressure, the temperature range and the Mollier box
  bool ReferenceShown = false;
  std::string FirstCaption = "P =";
  std::string SecondCaption = "v=";
  std::string FirstUnits;
  std::string SecondUnits;
  std::string QualityCaption = "Show lines of constant quality";
};

// What the dialog remembers from one plot to the next; the macro replay sets it too. Rows 1..6 are the first
// family and 11..16 the second, at entries 0..5 and 10..15.
struct PropPlotMemory {
  std::array<bool, 16> IsolineOn = {};
  std::array<std::string, 16> IsolineText = {};
  int LastPropertyFluid = -1;  // list index; none yet
  DiagramKind LastPropertyDiagram = DiagramKind::Ts;
  bool QualityLinesOn = true;
};
inline PropPlotMemory g_prop_plot_memory;

// The box to which a refusal sends the user back.
enum class PropPlotField { None, FirstRow, SecondRow, Pressure, TLow, THigh };

struct PropPlotResult {
  bool Done = false;  // else the dialog stays open
  PropPlotField Refused = PropPlotField::None;
  int Row = 0;     // of a refused row, from 1
  int PlotNo = 0;  // the plot made; 0 when none was asked for
};

// The dialog as it opens: the remembered fluid and kind with their defaults, then the remembered rows.
PropPlotChoices OpenPropPlot();

// Sets the class, layout and default rows for the fluid of `ListIndex` and the kind. A fluid that cannot be
// made leaves the rows as they were, with its error pending.
void ChooseFluid(PropPlotChoices& choices);

// The dialog's OK: makes the plot, remembers the rows and records the macro line.
PropPlotResult BuildPropertyPlot(PropPlotChoices& choices);

// A unit as the property plot writes it after a value, such as " [kPa]", with the digits of its labels.
// Kind 6 is the volume in plot-text codes, -6 plainly; 7, 13 and 14 have no unit.
struct UnitText {
  std::string Text;
  int Digits = -1;  // -1: the kind leaves them as they were
};
UnitText SUnits(int kind);

// X cut to `digits` significant digits below its leading one, and above 20 to a multiple of 5.
Real RoundToSignificant(int digits, Real x);

// Nice round limits, divisions and formats of one axis (1 x, 2 y) over all curves of a property plot,
// written into every curve. The psychrometric temperature axis spans exactly the data.
void ScalePropertyAxis(MPRRec& plot, int axis, bool psychrometric_temperature = false);

// The pixel of a value on an axis of the scaled plot; -999 when a logarithm fails.
inline constexpr int kNoPixel = -999;
int PropertyValueToPixel(const MPRRec& plot, int axis, Real value);

// The macro word of a kind, such as "TS"; and the kind of a word.
std::string_view DiagramToken(DiagramKind kind);
std::optional<DiagramKind> DiagramOfToken(std::string_view token);

}  // namespace zor
