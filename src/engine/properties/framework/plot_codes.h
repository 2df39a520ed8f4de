#pragma once

// The Code of a PlotRequest: the tens name a diagram, the units what is wanted for it.

namespace zor {

enum class PropertyDiagram { Ts = 1, Tv = 2, Pv = 3, Ph = 4, Psychrometric = 5, hs = 6, Th = 7 };

// The first family is isobars, or isotherms where the pressure is an axis. The second is isochores on a T-s
// diagram and isentropes elsewhere.
enum class PlotItem {
  FirstFamilyValues = 0,
  SaturatedLiquid = 1,
  SaturatedVapor = 2,
  FirstFamilyLine = 3,
  QualityLine = 4,
  SecondFamilyValues = 5,
  SecondFamilyLine = 6,
};

constexpr int PlotCode(PropertyDiagram diagram, PlotItem item) {
  return 10 * static_cast<int>(diagram) + static_cast<int>(item);
}
constexpr PropertyDiagram DiagramOfCode(int code) { return static_cast<PropertyDiagram>(code / 10); }
constexpr PlotItem ItemOfCode(int code) { return static_cast<PlotItem>(code % 10); }

// The two codes that stand apart.
inline constexpr int kCriticalDataCode = 1;
inline constexpr int kIsentropeByTemperatureCode = 99;  // on a T-v diagram

}  // namespace zor
