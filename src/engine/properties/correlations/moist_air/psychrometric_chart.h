#pragma once

// A PlotRequest to moist air. The points are dry-bulb temperature and humidity ratio. Every request carries
// the chart's range and pressure at the end of its LineValues; up to six lines' values come first.

#include "engine/properties/framework/plot_codes.h"

namespace zor {

enum class ChartCode {
  CheckSettings = kCriticalDataCode,  // LineCount becomes kChartBoils or kChartSound
  Defaults = 50,                      // six wet-bulb temperatures, the range and the pressure
  SaturationLine = 51,
  RelHumLine = 52,  // of the first of the LineValues, whatever LineCount is
  WetBulbLine = 53,
  VolumeLine = 56,
};

inline constexpr int kChartLowTemperature = 7;
inline constexpr int kChartHighTemperature = 8;
inline constexpr int kChartPressure = 9;

// Whether water boils at the chart's pressure before its highest temperature.
inline constexpr int kChartBoils = -1;
inline constexpr int kChartSound = 2;

}  // namespace zor
