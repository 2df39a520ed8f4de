/*
 * Turns a position on a property plot into text: the names and units of its axes, and further
 * properties of the fluid at that state. Both public functions find the diagram through the
 * negated Source code of the plot's first curve, which selects a row of one layout table. The
 * state readout then switches the global units to those of the plot, allocates the fluid and
 * evaluates the row's properties with the coordinates as inputs. A guard object restores the
 * global units and error state on each way out. Plots that are not recognised give empty labels or
 * the caller's text unchanged.
 */
#include "engine/plotsetup/property_readout.h"

#include <optional>
#include <vector>

#include "engine/core/number_format.h"
#include "engine/core/settings.h"
#include "engine/core/unit_system.h"
#include "engine/properties/framework/fluid.h"
#include "engine/properties/framework/fluid_factory.h"
#include "engine/properties/framework/plot_codes.h"

namespace zor {
namespace {

constexpr int kValueDigits = 4;

using PropertyOf = Real (TFluid::*)(const PropertyInputs&);

// The label brings its own leading blanks, which separate it from the text before it; Kind selects
// the unit, and for quality also the range check.
struct Shown {
  const char* Label;
  PropertyKind Kind;
  PropertyOf Compute;
};

// XKind and YKind serve twice, for the axis units and as the input kinds of the fluid, so they
// must match what the coordinates hold. The first entry of More decides whether the state is shown
// at all.
struct DiagramLayout {
  PropertyDiagram Diagram;
  const char* XLabel;
  PropertyKind XKind;
  const char* YLabel;
  PropertyKind YKind;
  std::array<Shown, 4> More;
};

constexpr Shown kPressure{"   P=", PropertyKind::Pressure, &TFluid::Pressure};
constexpr Shown kEnthalpy{"   h=", PropertyKind::Enthalpy, &TFluid::Enthalpy};
constexpr Shown kQuality{"   x=", PropertyKind::Quality, &TFluid::Quality};
constexpr Shown kVolume{"   v=", PropertyKind::Volume, &TFluid::Volume};
constexpr Shown kEntropy{"   s=", PropertyKind::Entropy, &TFluid::Entropy};
constexpr Shown kTemperature{"   T=", PropertyKind::Temperature, &TFluid::Temperature};

// The psychrometric row leaves More empty, with null labels and functions; PropertyStateReadout
// branches off before its loop would reach them.
constexpr DiagramLayout kLayouts[] = {
    {PropertyDiagram::Ts,
     "s=",
     PropertyKind::Entropy,
     "T=",
     PropertyKind::Temperature,
     {kPressure, kEnthalpy, kQuality, kVolume}},
    {PropertyDiagram::Tv,
     "v=",
     PropertyKind::Volume,
     "T=",
     PropertyKind::Temperature,
     {kPressure, kEnthalpy, kQuality, kEntropy}},
    {PropertyDiagram::Pv,
     "v=",
     PropertyKind::Volume,
     "P=",
     PropertyKind::Pressure,
     {kTemperature, kEnthalpy, kQuality, kEntropy}},
    {PropertyDiagram::Ph,
     "h=",
     PropertyKind::Enthalpy,
     "P=",
     PropertyKind::Pressure,
     {kTemperature, kVolume, kQuality, kEntropy}},
    {PropertyDiagram::Psychrometric, "T=", PropertyKind::Temperature, "w=", PropertyKind::HumRat, {}},
    {PropertyDiagram::hs,
     "s=",
     PropertyKind::Entropy,
     "h=",
     PropertyKind::Enthalpy,
     {kTemperature, kPressure, kVolume, kQuality}},
    {PropertyDiagram::Th,
     "h=",
     PropertyKind::Enthalpy,
     "T=",
     PropertyKind::Temperature,
     {kPressure, kVolume, kQuality, kEntropy}},
};

// The codes of the first curves of property plots. The axes of all but the psychrometric chart in Mollier
// form (59, whose axes are exchanged) are named; the state is read on all but the P-h diagram's 46.
constexpr int kMollierChart = 59;
constexpr int kPhOutline = 46;

// Code 21 passes by its last digit and 24 does not; 46 and 59 end in other digits and so are
// tested by value.
bool IsFirstCurveCode(int code) {
  const int item = code % 10;
  return item == 1 || item == 3 || code == kPhOutline || code == kMollierChart;
}

const DiagramLayout* LayoutOf(const MPRRec& plot) {
  // Property curves carry their code negated, so a Source of -21 means code 21 and zero or above
  // is no property curve.
  if (plot.Curves.empty() || plot.Curves.front().Source >= 0) return nullptr;
  const int code = -plot.Curves.front().Source;
  if (!IsFirstCurveCode(code)) return nullptr;
  for (const DiagramLayout& layout : kLayouts)
    if (layout.Diagram == DiagramOfCode(code)) return &layout;
  return nullptr;
}

std::string UnitOf(PropertyKind kind) {
  if (kind == PropertyKind::HumRat || kind == PropertyKind::Quality) return {};
  return " " + GetPropertyUnits(kind);
}

std::string Automatic(Real value) {
  return FormatNumber({NumberStyle::Auto, kValueDigits}, value, kValueDigits);
}
std::string Fixed(Real value, int decimals) { return FormatNumber({NumberStyle::Fixed, decimals}, value); }

// The plot's unit system, from the flags that it was made with.
UnitSystemRec UnitsOfPlot(int flags, UnitSystemRec units) {
  // Bits 2 and 8 are inverted: set, they mean not English and not molar. Flags of 31 thus give
  // non-English units, relative temperature, mass basis and pressure unit 0. Fields not assigned
  // here keep the user's values.
  units.EnglishUnits = !(flags & 2);
  units.TempScale = flags & 4 ? TemperatureScale::Relative : TemperatureScale::Absolute;
  units.MolarBasis = !(flags & 8);
  // The first match wins, in the order 32, 16, 64; with none of them set the pressure unit is 1.
  units.PressureUnit = flags & 32   ? static_cast<PressureUnits>(2)
                       : flags & 16 ? static_cast<PressureUnits>(0)
                       : flags & 64 ? static_cast<PressureUnits>(3)
                                    : static_cast<PressureUnits>(1);
  return units;
}

// Sets the plot's units for its lifetime; the user's come back, and no error stays behind.
class PlotUnits {
 public:
  // The units and error are saved before either is touched. Bit 1 tells whether the plot's flags
  // apply; without it the user's units stay in force. Clearing the error keeps an earlier one from
  // being taken for a failure of the readout.
  explicit PlotUnits(const MPRRec& plot) : saved_(g_settings.Units), error_(g_error) {
    if (plot.Settings.PropertyPlotFlags & 1)
      g_settings.Units = UnitsOfPlot(plot.Settings.PropertyPlotFlags, saved_);
    ClearError();
  }
  ~PlotUnits() {
    g_settings.Units = saved_;
    g_error = error_;
  }
  // A copy would restore the globals a second time, possibly after they had changed again.
  PlotUnits(const PlotUnits&) = delete;
  PlotUnits& operator=(const PlotUnits&) = delete;

 private:
  UnitSystemRec saved_;
  ErrorState error_;
};

// One property of the state; none when it failed.
std::optional<Real> Compute(TFluid& fluid, PropertyOf property, const PropertyInputs& inputs) {
  // Expects no error pending on entry, and clears its own, so that one failed property does not
  // make the next look failed.
  const Real value = (fluid.*property)(inputs);
  const bool failed = Failed();
  ClearError();
  if (failed) return std::nullopt;
  return value;
}

std::string PsychrometricReadout(TFluid& fluid, const MPRRec& plot, Real t, Real w, std::string text) {
  // The chart's pressure is kept as the isoline value of its first curve; a negative one ends the
  // readout with the text unchanged.
  const Real pressure = plot.Curves.front().IsolineValue;
  if (pressure < 0) return text;
  fluid.NumInputs = 3;
  // The kinds and the values below must stay in the same order.
  fluid.InputKind = {PropertyKind::Temperature, PropertyKind::HumRat, PropertyKind::Pressure};
  const PropertyInputs inputs = {t, w, pressure};
  const std::optional<Real> rh = Compute(fluid, &TFluid::RelHum, inputs);
  // Relative humidity doubles as the test of the state: outside 0 to 1, or on failure, the
  // caller's text remains.
  if (!rh || *rh < 0 || *rh > 1) return text;
  const std::string t_unit = UnitOf(PropertyKind::Temperature);
  // Replaces the caller's text, whereas the other diagrams append to it. Properties that fail
  // below are simply left out.
  text = "T=" + Fixed(t, 1) + t_unit + "   w=" + Automatic(w) + " " + "   rh=" + Fixed(*rh, 3);
  const Shown more[] = {{"   h=", PropertyKind::Enthalpy, &TFluid::Enthalpy},
                        {"   WB=", PropertyKind::Temperature, &TFluid::WetBulb},
                        {"   DP=", PropertyKind::Temperature, &TFluid::DewPoint},
                        {"   v=", PropertyKind::Volume, &TFluid::Volume}};
  for (const Shown& shown : more)
    if (const std::optional<Real> value = Compute(fluid, shown.Compute, inputs))
      text += shown.Label + Automatic(*value) + UnitOf(shown.Kind);
  return text;
}

}  // namespace

ReadoutLabels PropertyAxisLabels(const MPRRec& plot) {
  const DiagramLayout* layout = LayoutOf(plot);
  if (!layout || plot.Curves.front().Source == -kMollierChart) return {};
  return {layout->XLabel, layout->YLabel, UnitOf(layout->XKind), UnitOf(layout->YKind)};
}

std::string PropertyStateReadout(const MPRRec& plot, Real x, Real y, std::string text) {
  const DiagramLayout* layout = LayoutOf(plot);
  if (!layout || plot.Settings.PropertyFluid <= 0 || plot.Curves.front().Source == -kPhOutline) return text;
  // Has to stand before the fluid is allocated and evaluated, since x and y are in the plot's
  // units, and must live until the text is complete.
  const PlotUnits units(plot);
  std::shared_ptr<TFluid> fluid = AllocateFluid(static_cast<Substance>(plot.Settings.PropertyFluid));
  if (!fluid || Failed()) return text;
  if (layout->Diagram == PropertyDiagram::Psychrometric) {
    // With the axes exchanged x is the humidity ratio, while the function called next takes
    // temperature first.
    if (plot.Curves.front().Source == -kMollierChart) std::swap(x, y);
    return PsychrometricReadout(*fluid, plot, x, y, std::move(text));
  }
  fluid->NumInputs = 2;
  fluid->InputKind = {layout->XKind, layout->YKind, PropertyKind::None};
  const PropertyInputs inputs = {x, y, 0};
  for (size_t i = 0; i < layout->More.size(); ++i) {
    const Shown& shown = layout->More[i];
    const std::optional<Real> value = Compute(*fluid, shown.Compute, inputs);
    if (!value) {
      // If the first property fails the rest are not tried; a later failure drops just that
      // property.
      if (i == 0) break;
      continue;
    }
    if (shown.Kind == PropertyKind::Quality) {
      // Quality appears only within 0 to 1, ends included: 0.35 is shown, 1.2 is left out.
      if (*value >= 0 && *value <= 1) text += shown.Label + Automatic(*value);
      continue;
    }
    text += shown.Label + Automatic(*value) + UnitOf(shown.Kind);
  }
  return text;
}

}  // namespace zor
