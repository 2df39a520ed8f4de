#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

// The base quantities in the order of a DimensionVector: length, mass, time, temperature difference, angle,
// charge, moles, cost and illuminance.
inline constexpr std::string_view kDimensionLetters = "LMTDACN$I";
inline constexpr size_t kTemperatureDimension = kDimensionLetters.find('D');
inline constexpr size_t kAngleDimension = kDimensionLetters.find('A');

using DimensionVector = std::array<Real, kDimensionLetters.size()>;

// What a unit text amounts to: the size of one such unit in base units, and its dimensions.
struct UnitMeasure {
  Real Factor = 1;
  DimensionVector Dimensions = {};

  void MultiplyBy(const UnitMeasure& other);
  void DivideBy(const UnitMeasure& other);
  void RaiseTo(Real exponent);
};

bool IsDimensionless(const DimensionVector& dimensions);
inline bool HasDimensions(const DimensionVector& dimensions) { return !IsDimensionless(dimensions); }
bool SameDimensionsExceptAngle(const DimensionVector& a, const DimensionVector& b);

// Such as "(L^2-M/T^3)". Exponents are rounded.
std::string FormatDimensions(const DimensionVector& dimensions);

}  // namespace zor
