#pragma once

// States of moist air, in K and kPa and per kilogram of dry air. What has no value sets the error.

#include <optional>

#include "engine/platform/real.h"

namespace zor {

// The pressure, and two of the others that together fix the state.
struct MoistAirInputs {
  Real P = 0;
  std::optional<Real> T;
  std::optional<Real> h;
  std::optional<Real> v;
  std::optional<Real> W;  // humidity ratio
  std::optional<Real> R;  // relative humidity
  std::optional<Real> B;  // wet bulb
  std::optional<Real> D;  // dew point
};

struct MoistAirState {
  Real T = 0;
  Real P = 0;
  Real W = 0;

  Real Enthalpy() const;
  Real Volume() const;
  Real RelHum() const;
  // Above T for air that holds more water than it can.
  Real WetBulb() const;
};

// The humidity ratio is that of the inputs exactly, also at saturation.
std::optional<MoistAirState> SolveMoistAir(MoistAirInputs given);

// The humidity ratio that HumRat gives, which stops just short of saturation.
Real HumRatFromRelHum(Real t, Real p, Real r);

// What the water's share of an energy or entropy is multiplied by, besides W. It is not quite 1 on a molar
// basis, which counts the moles of water by kWaterToAirRatio and not by the two molar masses.
Real WaterWeight();

}  // namespace zor
