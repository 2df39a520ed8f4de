// What the Property Plot dialog offers for a fluid: the layout of its kind and the fluid's own default lines.

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/plotsetup/property_plot.h"
#include "engine/properties/framework/fluid_factory.h"

namespace zor {
namespace {

constexpr std::string_view kQualityCaption = "Show lines of constant quality";
constexpr std::string_view kHumidityCaption = "Show lines of constant rel. humidity";

// Gives the PlotData request code for the second family's default values. The tens follow the kind
// as in ChooseFluid's first request, so Ts, at 10 * (0 + 1), asks with 15 and Ph with 45. Zero
// means that nothing is requested: the psychrometric chart computes its own volumes, and h-s shows
// no second family.
int SecondValuesCode(DiagramKind kind) {
  switch (kind) {
    case DiagramKind::Ts:
      return 15;
    case DiagramKind::Pv:
      return 35;
    case DiagramKind::Ph:
      return 45;
    case DiagramKind::Tv:
    case DiagramKind::Th:
      return 25;  // the T-h diagram asks for the T-v diagram's isentropes
    default:
      return 0;
  }
}

// The class of the fluid and the kinds it can be drawn in.
void ChooseClass(PropPlotChoices& choices, SubstanceKind kind) {
  switch (kind) {
    case SubstanceKind::IdealGas:
    case SubstanceKind::NasaGas:
      choices.Class = FluidClass::IdealGas;
      // The kind may be left over from the fluid chosen before, so one that an ideal gas does not
      // offer falls back to T-s here, before ChooseFluid derives codes and captions from it.
      if (choices.Kind == DiagramKind::Psychrometric || choices.Kind == DiagramKind::Th)
        choices.Kind = DiagramKind::Ts;
      choices.ThEnabled = false;
      choices.QualityShown = false;
      choices.SecondShown = true;
      return;
    case SubstanceKind::MoistAir:
      choices.Kind = DiagramKind::Psychrometric;
      choices.Class = FluidClass::MoistAir;
      choices.QualityShown = true;
      choices.QualityLines = true;
      choices.QualityCaption = kHumidityCaption;
      return;
    case SubstanceKind::Deferred:
      return;
    default:
      // Steam, ice and the Martin-Hou refrigerants have no T-h diagram; the equation-of-state fluids have.
      choices.Class = FluidClass::RealFluid;
      // The sign of the enumerator makes the distinction, so renumbering SubstanceKind would
      // change which fluids offer T-h.
      choices.ThEnabled = static_cast<int>(kind) < 0;
      if (!choices.ThEnabled && choices.Kind == DiagramKind::Th) choices.Kind = DiagramKind::Ts;
      if (choices.Kind == DiagramKind::Psychrometric) choices.Kind = DiagramKind::Ts;
      choices.QualityShown = true;
      // Read again from the memory because the moist-air case forces the box on in the choices.
      choices.QualityLines = g_prop_plot_memory.QualityLinesOn;
      choices.QualityCaption = kQualityCaption;
      choices.SecondShown = true;
      return;
  }
}

std::string EditText(Real value) { return FormatNumberUngrouped(NumberFormatRec{}, value); }

// Overwrites all six rows. With four values, rows 0 to 3 are switched on and rows 4 and 5 become
// off and empty; values past the sixth are ignored.
void FillRows(std::array<IsolineRow, kIsolineRows>& rows, const std::vector<Real>& values) {
  for (size_t k = 0; k < rows.size(); ++k) {
    rows[k] = k < values.size() ? IsolineRow{true, EditText(values[k])} : IsolineRow{};
  }
}

}  // namespace

void ChooseFluid(PropPlotChoices& choices) {
  const std::vector<Substance> sorted = SortedSubstances();
  if (sorted.empty()) return;
  // The empty list has to be ruled out first, since clamp needs an upper bound that is not below
  // the lower one.
  choices.ListIndex = std::clamp(choices.ListIndex, 0, static_cast<int>(sorted.size()) - 1);
  choices.Fluid = sorted[static_cast<size_t>(choices.ListIndex)];
  const SubstanceRec& substance = SubstanceAt(choices.Fluid);
  // Must come before anything that reads choices.Kind, because it may replace the kind.
  ChooseClass(choices, substance.Kind);
  choices.ReferenceShown = substance.Kind == SubstanceKind::RealFluid;

  // Drops an older error so that the test below sees only what AllocateFluid raised.
  ClearError();
  const std::shared_ptr<TFluid> fluid = AllocateFluid(choices.Fluid);
  if (Failed()) {
    PlaySignal(Signal::UnexpectedSound);
    return;
  }
  PlotRequest first{.Code = 10 * (static_cast<int>(choices.Kind) + 1)};
  // Seeds the request with 1/7 to 6/7, evenly spaced inside 0 to 1, before PlotData works on the
  // same array.
  for (int k = 1; k <= kIsolineRows; ++k) first.LineValues[static_cast<size_t>(k) - 1] = k / 7.0L;
  fluid->PlotData(first);
  ClearError();
  const int first_count = std::clamp(first.LineCount, 0, kIsolineRows);

  const bool psychrometric = choices.Kind == DiagramKind::Psychrometric;
  choices.KindButtonsShown = !psychrometric;
  choices.PsychrometricShown = psychrometric;
  std::vector<Real> second;
  std::string first_units;
  switch (choices.Kind) {
    case DiagramKind::Pv:
    case DiagramKind::Ph:
      first_units = SUnits(1).Text;
      choices.FirstCaption = "T =";
      choices.SecondCaption = "s=";
      choices.SecondUnits = SUnits(5).Text;
      break;
    case DiagramKind::Psychrometric: {
      // Entries 7 to 9 lie beyond the six row values and carry the chart's low temperature, high
      // temperature and pressure.
      choices.Pressure = FormatValueUngrouped({NumberStyle::Fixed, 1}, first.LineValues[9]);
      choices.TLow = FormatValueUngrouped({NumberStyle::Fixed, 1}, first.LineValues[7]);
      choices.THigh = FormatValueUngrouped({NumberStyle::Fixed, 1}, first.LineValues[8]);
      first_units = SUnits(1).Text;
      choices.FirstCaption = "wb=";
      choices.SecondCaption = "v=";
      choices.SecondUnits = SUnits(-6).Text;
      choices.SecondShown = true;
      const bool english = g_settings.Units.EnglishUnits;
      const Real basis = g_settings.Units.MolarBasis ? 29 : 1;
      // On a mass basis this gives 0.8 to 0.925, or 13 to 15.5 in English units; the molar basis
      // multiplies by 29, so 0.8 becomes 23.2. These values skip the rounding that requested ones
      // get.
      for (int k = 0; k < kIsolineRows; ++k)
        second.push_back(basis * (english ? 13.0L + 0.5L * k : 0.8L + 0.025L * k));
      break;
    }
    default:
      first_units = SUnits(2).Text;
      choices.FirstCaption = "P =";
      if (choices.Kind == DiagramKind::Ts) {
        choices.SecondCaption = "v=";
        choices.SecondUnits = SUnits(-6).Text;
      } else {
        choices.SecondCaption = "s =";
        choices.SecondUnits = SUnits(5).Text;
      }
      // Set both ways, so that leaving h-s brings the second family back.
      choices.SecondShown = choices.Kind != DiagramKind::hs;
      break;
  }
  if (const int code = SecondValuesCode(choices.Kind); code != 0 && choices.SecondShown) {
    PlotRequest request{.Code = code, .LineCount = kIsolineRows};
    fluid->PlotData(request);
    ClearError();
    for (int k = 0; k < std::clamp(request.LineCount, 0, kIsolineRows); ++k)
      second.push_back(RoundToSignificant(2, request.LineValues[static_cast<size_t>(k)]));
  }
  // Runs even when nothing was collected, which clears the rows of the previous kind.
  FillRows(choices.Second, second);

  choices.FirstUnits = first_units;
  std::vector<Real> values;
  for (int k = 0; k < first_count; ++k) {
    const Real value = first.LineValues[static_cast<size_t>(k)];
    // 250 gets 1 digit, 50 and -100 get 2, and -150 gets 3; absolute temperatures override all of
    // these with 2, whichever quantity the family holds.
    int digits = value >= 100 ? 1 : value >= -100 ? 2 : 3;
    if (g_settings.Units.UsesAbsoluteTemperature()) digits = 2;
    values.push_back(RoundToSignificant(digits, value));
  }
  FillRows(choices.First, values);
}

PropPlotChoices OpenPropPlot() {
  const PropPlotMemory& memory = g_prop_plot_memory;
  PropPlotChoices choices;
  choices.ListIndex = std::max(memory.LastPropertyFluid, 0);
  choices.Kind = memory.LastPropertyDiagram;
  choices.QualityLines = memory.QualityLinesOn;
  ChooseFluid(choices);
  // Has to follow ChooseFluid, which fills the rows with defaults. Before any plot is remembered
  // the index is -1 and those defaults stay; afterwards the remembered rows replace them, and a
  // row that was off comes back empty.
  if (memory.LastPropertyFluid >= 0) {
    for (size_t r = 0; r < kIsolineRows; ++r) {
      choices.First[r].On = memory.IsolineOn[r];
      choices.First[r].Text = memory.IsolineOn[r] ? memory.IsolineText[r] : std::string();
      choices.Second[r].On = memory.IsolineOn[10 + r];
      choices.Second[r].Text = memory.IsolineOn[10 + r] ? memory.IsolineText[10 + r] : std::string();
    }
  }
  return choices;
}

}  // namespace zor
