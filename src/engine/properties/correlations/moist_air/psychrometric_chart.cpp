/*
 * Serves the plot requests of the psychrometric chart. PlotData picks the task by the request's
 * code; the line tasks empty Xs and Ys and fill them with dry-bulb temperatures in the user's unit
 * and humidity ratios. Lines of constant relative humidity step through the temperature range,
 * while those of constant wet bulb or volume step through relative humidity and solve for the
 * temperature. A line that meets an error keeps the points found so far.
 */
#include "engine/properties/correlations/moist_air/psychrometric_chart.h"

#include "engine/properties/correlations/ideal_gas/air.h"
#include "engine/properties/correlations/moist_air/moist_air.h"
#include "engine/properties/correlations/moist_air/psychrometrics.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/plot_support.h"

namespace zor {
namespace {

Real Kelvin(Real t) { return ConvertUserToSI(PropertyKind::Temperature, t); }
Real UserTemperature(Real t) { return ConvertSIToUser(PropertyKind::Temperature, t); }

Real ChartPressure(const PlotRequest& request) {
  return ConvertUserToSI(PropertyKind::Pressure, request.LineValues[kChartPressure]);
}

// The line being drawn is the last one counted, so LineCount must be at least 1.
Real LineValue(const PlotRequest& request) { return request.LineValues.at(request.LineCount - 1); }

// Round in Celsius or in Fahrenheit.
void OfferDefaults(PlotRequest& request) {
  const bool english = g_settings.Units.EnglishUnits;
  auto& values = request.LineValues;
  // In metric units 10, 15 and so on to 35 C; in English units about 40, 50 and so on to 90 F.
  request.LineCount = 6;
  for (int i = 0; i < request.LineCount; ++i)
    values[i] = UserTemperature(english ? 277.5555L + 5.5555555L * i : 283.15L + 5 * i);
  values[6] = UserTemperature(100);
  values[kChartLowTemperature] = UserTemperature(english ? 272 : 273.15L);
  values[kChartHighTemperature] = UserTemperature(english ? 310.92777L : 313.15L);
  values[kChartPressure] = ConvertSIToUser(PropertyKind::Pressure, 101.3L);
}

// An error left by an earlier line would make WaterVapourProps refuse the points of this one.
void BeginLine(PlotRequest& request) {
  ClearError();
  request.Xs.clear();
  request.Ys.clear();
}

// An error ends the line, and stays pending.
bool AddPoint(PlotRequest& request, Real t, Real r) {
  const Real w = HumRatFromRelHum(t, ChartPressure(request), r);
  if (Failed()) return false;
  request.Xs.push_back(UserTemperature(t));
  request.Ys.push_back(w);
  return true;
}

void TraceRelHumLine(PlotRequest& request, Real r) {
  BeginLine(request);
  if (r < 0 || r > 1) Fail(Msg::RelHumOutOfRange);
  const Real low = Kelvin(request.LineValues[kChartLowTemperature]);
  const Real high = Kelvin(request.LineValues[kChartHighTemperature]);
  // Gives 19 points, both ends of the range included. An R out of range has already failed and
  // leaves the line empty.
  for (int i = 0; i <= 18 && !Failed(); ++i) AddPoint(request, Linear(low, high, i, 18), r);
}

// From saturation towards dry air, until a point lies beyond `hottest`, in the user's unit.
void TraceTowardsDryAir(PlotRequest& request, MoistAirInputs given, std::optional<Real> hottest = {}) {
  given.P = ChartPressure(request);
  for (int tenths = 10; tenths >= 0; --tenths) {
    // R runs from 1 by 0.9 and 0.8 down to 0. Counting whole tenths makes the last value exactly
    // 0.
    given.R = tenths / 10.0L;
    const std::optional<MoistAirState> state = SolveMoistAir(given);
    if (!state || !AddPoint(request, state->T, *given.R) || (hottest && request.Xs.back() > *hottest)) return;
  }
}

void TraceWetBulbLine(PlotRequest& request) {
  BeginLine(request);
  const Real wet_bulb = Kelvin(LineValue(request));
  // Saturated air is at its wet-bulb temperature, so the first point needs no search. The limit 10
  // degrees past the chart's range lets the line cross the edge before it stops.
  if (AddPoint(request, wet_bulb, 1))
    TraceTowardsDryAir(request, {.B = wet_bulb}, request.LineValues[kChartHighTemperature] + 10);
}

void TraceVolumeLine(PlotRequest& request) {
  BeginLine(request);
  const Real v = ConvertUserToSI(PropertyKind::Volume, LineValue(request));
  TraceTowardsDryAir(request, {.v = g_settings.Units.MolarBasis ? v / kAirMolarMass : v});
}

}  // namespace

void TMoistAir::PlotData(PlotRequest& request) {
  const PropertyUnitsScope user_units(true);
  switch (static_cast<ChartCode>(request.Code)) {
    case ChartCode::CheckSettings: {
      // The answer replaces LineCount. At 101.3 kPa water boils near 100 C, so a chart up to 40 C
      // gets kChartSound.
      const Real boiling = WaterSatPressure(Kelvin(request.LineValues[kChartHighTemperature]));
      request.LineCount = boiling > ChartPressure(request) ? kChartBoils : kChartSound;
      return;
    }
    case ChartCode::Defaults:
      return OfferDefaults(request);
    case ChartCode::SaturationLine:
      return TraceRelHumLine(request, 1);
    case ChartCode::RelHumLine:
      return TraceRelHumLine(request, request.LineValues[0]);
    case ChartCode::WetBulbLine:
      return TraceWetBulbLine(request);
    case ChartCode::VolumeLine:
      return TraceVolumeLine(request);
  }
}

}  // namespace zor
