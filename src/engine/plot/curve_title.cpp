/*
 * Builds a curve's title from the code in its Source. The code is first stripped of its fit, which
 * becomes a prefix after the line number; what remains selects a table title, a regression title
 * or the text of an isoline. Isoline texts take their unit, and mostly their number format too,
 * from the property labels, which follow the unit system in the global settings at the time of the
 * call. A title made earlier therefore does not follow a later change of units.
 */
#include "engine/plot/curve_title.h"

#include <fmt/format.h>
#include <array>

#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr size_t kMaxTitleLength = 255;
constexpr int kLastRunNumber = 32765;

// A kind outside 1 to 5 gives no prefix, which also keeps the index within the array.
std::string_view FitPrefix(int fit) {
  static constexpr std::array<std::string_view, 6> kPrefixes = {
      "", "Poly fit of ", "Exp fit of ", "Power fit of ", "Log fit of ", "User fit of "};
  return fit >= 1 && fit < static_cast<int>(kPrefixes.size()) ? kPrefixes[fit] : "";
}

// Does not check its index: source must be 1 to 4, which MakePlotLineTitle tests before it calls
// TableCurveTitle.
std::string_view TableWord(int source) {
  static constexpr std::array<std::string_view, 4> kWords = {"Parametric ", "Lookup ", "Arrays ",
                                                             "Integral "};
  return kWords[source - 1];
}

std::string MainVariableName(int number) {
  const ModuleRec& main = MainModule();
  return main.Variables.Has(number) ? main.Variables[number].Name : std::string();
}

std::string Cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// An ordinary curve adds its column names to the line number and fit prefix passed in; a
// colour-band plot replaces them, so its title has no number.
std::string TableCurveTitle(const PlotRec& curve, int source, std::string title) {
  if (curve.Kind == PlotKind::ColorBands) {
    title = curve.Source == static_cast<int>(TableKind::Parametric) && curve.ZColumn > 0
                ? "Contour plot of " + Cut(MainVariableName(curve.ZColumn), 46)
                : fmt::format("Contour plot of {}table", TableWord(source));
  } else {
    title += curve.Y.ColumnName;
    if (curve.Y.Side == kSecondarySide) title += " (Y2)";
    title += " vs " + curve.X.ColumnName;
    if (curve.X.Side == kSecondarySide) title += " (X2)";
  }
  // For an Integral table, TableNo holds the run and not the number of a table.
  if (source == static_cast<int>(TableKind::Integral) && curve.TableNo >= 1 &&
      curve.TableNo <= kLastRunNumber) {
    title += fmt::format("   (Run={})", curve.TableNo);
  }
  return title;
}

// The value is not converted, so it must already be in the unit system that the label names.
std::string WithUnit(std::string_view prefix, Real value, PropertyUnit kind) {
  const PropertyUnitText unit = PropertyUnitLabel(kind);
  return std::string(prefix) + FormatValue(unit.Format, value) + unit.Text;
}

std::string TwoDigits(std::string_view prefix, Real value) {
  return std::string(prefix) + FormatValue({NumberStyle::Fixed, 2}, value);
}

// The isoline that a property plot drew, by the code of its request: tens the diagram, units the line.
std::string IsolineText(int code, Real value) {
  switch (code) {
    case -11:
    case -21:
    case -31:
    case -41:
    case -61:
    case -71:
      return MessageText(Msg::SaturatedLiquidLine);
    case -12:
    case -22:
    case -32:
    case -42:
    case -62:
    case -72:
      return MessageText(Msg::SaturatedVaporLine);
    case -51:
      return MessageText(Msg::SaturationLine);
    case -13:
    case -23:
    case -63:
    case -73:
      // Takes only the unit's text from the label: the label's fixed decimals would show a small
      // pressure in kPa as 0.
      return "P=" + FormatNumber({NumberStyle::Auto, 2}, value, 2) +
             PropertyUnitLabel(PropertyUnit::Pressure).Text;
    case -33:
    case -43:
      return WithUnit("T=", value, PropertyUnit::Temperature);
    case -53:
      return WithUnit("Wetbulb=", value, PropertyUnit::Temperature);
    case -26:
    case -36:
    case -46:
    case -76:
      return WithUnit("s=", value, PropertyUnit::Entropy);
    case -56:
      return WithUnit("Volume=", value, PropertyUnit::PlainVolume);
    case -14:
    case -24:
    case -34:
    case -44:
    case -64:
    case -74:
      return TwoDigits("x=", value);
    case -16:
      // Isochores lie far apart in their values (0.0021 and 0.039): their significant digits tell them apart.
      return "v=" + FormatNumber({NumberStyle::Auto, 2}, value, 2);
    case -52:
      return TwoDigits("Rel. Humidity=", value);
    default:
      return {};
  }
}

}  // namespace

std::string MakePlotLineTitle(const PlotRec* curve) {
  if (!curve) return {};
  int source = curve->Source;
  int fit = 0;
  // A power fit (3) of Lookup data (2) is stored as 2 - 3000 = -2998; three steps bring it back to
  // 2 and leave fit at 3. The isoline codes, down to -76, lie above the limit and pass unchanged.
  while (source < -500) {
    source += kFitSourceStep;
    ++fit;
  }
  std::string title = fmt::format("{}.  {}", curve->LineNo, FitPrefix(fit));
  if (source >= 1 && source <= 4) {
    title = TableCurveTitle(*curve, source, std::move(title));
  } else if (source == kRegressionDiagonal) {
    // Assigned, not appended: both regression titles drop the line number and the prefix.
    title = curve->X.ColumnName;
  } else if (source == kRegressionPrediction) {
    // Two names of 35 characters and the " vs. " make 75, so the second cut leaves the x name only
    // 25 of its 35.
    title = Cut(Cut(curve->Y.ColumnName, 35) + " vs. " + Cut(curve->X.ColumnName, 35), 65);
  } else {
    title += IsolineText(source, curve->IsolineValue);
  }
  return Cut(std::move(title), kMaxTitleLength);
}

PropertyUnitText PropertyUnitLabel(PropertyUnit kind) {
  const UnitSystemRec& units = g_settings.Units;
  const bool si = !units.EnglishUnits;
  const bool molar = units.MolarBasis;
  const auto fixed = [](std::string text, int digits) {
    return PropertyUnitText{std::move(text), {NumberStyle::Fixed, digits}};
  };
  switch (kind) {
    case PropertyUnit::Temperature:
      if (si) return fixed(units.UsesAbsoluteTemperature() ? " [K]" : " [C]", 0);
      return fixed(units.UsesAbsoluteTemperature() ? " [R]" : " [F]", 0);
    case PropertyUnit::Pressure:
      // English units read every code but atm's as psia.
      if (!si) return units.PressureUnit == PressureUnits::Atm ? fixed(" [atm]", 2) : fixed(" [psia]", 1);
      // The decimals go with the size of the unit: one pressure reads 101325 Pa, 101 kPa, 1.01 bar
      // or 0.101 MPa.
      switch (units.PressureUnit) {
        case PressureUnits::Bar:
          return fixed(" [bar]", 2);
        case PressureUnits::Pa:
          return fixed(" [Pa]", 0);
        case PressureUnits::MPa:
          return fixed(" [MPa]", 3);
        default:
          return fixed(" [kPa]", 0);
      }
    case PropertyUnit::Energy: {
      if (!si) return fixed(molar ? " [Btu/lbmol]" : " [Btu/lb\\dm\\]", 0);
      const std::string energy = units.UsesJoules() ? "J" : "kJ";
      return fixed(" [" + energy + (molar ? "/kmol]" : "/kg]"), 0);
    }
    case PropertyUnit::Entropy: {
      if (!si) return fixed(molar ? " [Btu/lbmol-R]" : " [Btu/lb\\dm\\-R]", 3);
      const std::string energy = units.UsesJoules() ? "J" : "kJ";
      return fixed(" [" + energy + (molar ? "/kmol-K]" : "/kg-K]"), 3);
    }
    case PropertyUnit::Volume:
      if (!si) return fixed(molar ? " [ft\\u3\\/lbmol]" : " [ft\\u3\\/lb\\dm\\]", 3);
      return fixed(molar ? " [m\\u3\\/kmol]" : " [m\\u3\\/kg]", 3);
    // The units of Volume without the codes for raised and lowered text; the "Volume=" isoline
    // title takes this form.
    case PropertyUnit::PlainVolume:
      if (!si) return fixed(molar ? " [ft3/lbmol]" : " [ft3/lbm]", 3);
      return fixed(molar ? " [m3/kmol]" : " [m3/kg]", 3);
    case PropertyUnit::Humidity:
      return fixed("", 4);
    case PropertyUnit::Quality:
      return fixed("", 2);
  }
  // Reached by a value outside the enumeration: no unit and no decimals.
  return fixed("", 0);
}

}  // namespace zor
