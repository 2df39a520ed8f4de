#pragma once

// The correlations on which moist air rests, in K and kPa and per kilogram of dry air or of water. Outside
// the range of ordinary weather they turn to the steam tables. What has no value sets the error.

#include "engine/platform/real.h"

namespace zor {

// The molar mass of water over that of dry air.
inline constexpr Real kWaterToAirRatio = 0.62198L;
inline constexpr Real kMoistAirGasConstant = 8.31441L;  // kJ/kmol-K

// Over ice below the ice point. Hyland and Wexler, ASHRAE Transactions 89 (1983) 500.
Real WaterSatPressure(Real t);
// The inverse, searched from `start`. Air too dry for the correlation gets its lowest temperature, -101 C.
Real WaterSatTemperature(Real p, Real start);

// From 0 C, or from 0 F in English units.
Real DryAirEnthalpy(Real t);
Real CondensedWaterEnthalpy(Real t);

// Both from the correlations, or both from the steam tables.
struct WaterVapour {
  Real Enthalpy;
  Real SatPressure;
};
WaterVapour WaterVapourProps(Real t);
Real WaterVapourEntropy(Real t, Real partial_pressure);

// Whether t is where two correlations meet, so that a search may end at the small step between them.
bool IsAtCorrelationJoint(Real t);

// Each fails when the vapour's pressure is not below the total pressure p.
Real VapourPressure(Real p, Real w);
Real HumRatFromVapourPressure(Real p, Real partial_pressure);

Real HumRatFromWetBulb(Real t, Real wet_bulb, Real p);
Real HumRatFromDewPoint(Real p, Real dew_point);
Real TemperatureFromHumRat(Real p, Real r, Real w);

}  // namespace zor
