/*
 * Does the arithmetic on unit measures: factors are multiplied or divided while the exponents of
 * the base quantities are added or subtracted. Comparing and formatting share one tolerance, so a
 * tiny remainder of a fractional exponent counts as zero.
 */
#include "engine/units/dimensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"

namespace zor {
namespace {

// Fractional exponents need not add up to a whole number to the last bit.
bool IsZero(Real exponent) { return std::abs(exponent) < 1E-12L; }

// The letters whose exponents have the given sign, joined by hyphens.
std::string FormatLetters(const DimensionVector& dimensions, int sign) {
  std::string text;
  for (size_t i = 0; i < dimensions.size(); ++i) {
    // A sign of -1 selects the negative exponents and makes them positive, which gives the
    // denominator: length 1 and time -2 yield "L" and "T^2", shown as "(L/T^2)".
    const Real exponent = sign * dimensions[i];
    if (exponent < 0 || IsZero(exponent)) continue;
    if (!text.empty()) text += '-';
    text += kDimensionLetters[i];
    if (exponent > 1) text += '^' + std::to_string(RoundToInt(exponent));
  }
  return text;
}

}  // namespace

void UnitMeasure::MultiplyBy(const UnitMeasure& other) {
  Factor *= other.Factor;
  for (size_t i = 0; i < Dimensions.size(); ++i) Dimensions[i] += other.Dimensions[i];
}

void UnitMeasure::DivideBy(const UnitMeasure& other) {
  // A zero divisor leaves the factor alone, though the exponents still change; Measure detects
  // that case itself.
  if (other.Factor != 0) Factor /= other.Factor;
  for (size_t i = 0; i < Dimensions.size(); ++i) Dimensions[i] -= other.Dimensions[i];
}

void UnitMeasure::RaiseTo(Real exponent) {
  if (exponent == 1) return;
  Factor = std::pow(Factor, exponent);
  for (Real& dimension : Dimensions) dimension *= exponent;
}

bool IsDimensionless(const DimensionVector& dimensions) {
  return std::all_of(dimensions.begin(), dimensions.end(), IsZero);
}

bool SameDimensionsExceptAngle(const DimensionVector& a, const DimensionVector& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    // Angle is skipped, so radians per second match a plain per second.
    if (i != kAngleDimension && !IsZero(a[i] - b[i])) return false;
  }
  return true;
}

std::string FormatDimensions(const DimensionVector& dimensions) {
  const std::string denominator = FormatLetters(dimensions, -1);
  return '(' + FormatLetters(dimensions, 1) + (denominator.empty() ? "" : '/' + denominator) + ')';
}

}  // namespace zor
