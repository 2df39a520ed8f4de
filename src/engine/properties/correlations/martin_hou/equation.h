#pragma once

// The equation of state of Martin and Hou, AIChE J. 1 (1955) 142, with the exponential term and the
// saturation fits of Downing, ASHRAE Trans. 80 (1974) 158. It describes the vapour only. Units are those of
// record.h, and a result is not a number where there is none.

#include "engine/properties/correlations/martin_hou/record.h"

namespace zor {

Real MHPressure(const MartinHouRecord& mh, Real t, Real v);
Real MHdPdv(const MartinHouRecord& mh, Real t, Real v);
// Of the vapour. Where the equation has no such root and t is within 5 % of the critical temperature, it is
// that of a gas with the critical compressibility.
Real MHVolume(const MartinHouRecord& mh, Real t, Real p);
Real MHEnthalpy(const MartinHouRecord& mh, Real p, Real v, Real t);
Real MHEntropy(const MartinHouRecord& mh, Real t, Real v);

// The two pressures differ only for a blend with a glide. Both run on above the critical temperature.
Real MHSaturationPressure(const MartinHouRecord& mh, Real t);
Real MHDewPressure(const MartinHouRecord& mh, Real t);
Real MHLiquidDensity(const MartinHouRecord& mh, Real t);
// Between the saturated volumes vf and vg at the pressure p.
Real MHLatentHeat(const MartinHouRecord& mh, Real t, Real vg, Real vf, Real p);

struct BoilingRange {
  Real Bubble;
  Real Dew;
};
BoilingRange MHSatTemperatures(const MartinHouRecord& mh, Real p);
// The bubble point. For a pressure that has none below the critical temperature it fails and gives that.
Real MHSaturationTemperature(const MartinHouRecord& mh, Real p);

}  // namespace zor
