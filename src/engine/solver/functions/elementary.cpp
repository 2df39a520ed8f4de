// Powers, the elementary functions of one argument, and the parts of a complex number.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/solver/functions/complex_math.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/functions/special_functions.h"
#include "engine/solver/help_topics.h"

namespace zor {
namespace {

Real OutOfDomain(Msg message) {
  FailWithHelp(kHelpArithmeticErrors, message);
  return kFailedValue;
}

// The hyperbolic functions have the range of EXP.
bool WithinExpRange(Real x) {
  constexpr Real kSurelyWithin = 1000;
  // Called only for the error it may set; its value is dropped. The sign goes because sinh and
  // cosh grow in both directions.
  if (std::abs(x) > kSurelyWithin) CheckedExp(std::abs(x));
  return !Failed();
}

// Angles are multiplied by the factor on the way in and divided by it on the way out. In degrees
// it is pi/180, so Sin of 30 gives 0.5 and ArcTan of 1 gives 45. A token without a case of its own
// gets the absolute value.
Real RealElementary(Token token, Real x) {
  const Real angle_factor = g_settings.Units.AngleFactor;
  switch (token) {
    case Token::Exp:
      return CheckedExp(x);
    case Token::Log10:
      return x > 0 ? Log10Of(x) : OutOfDomain(Msg::LogOfNonPositive);
    case Token::Ln:
      return x > 0 ? std::log(x) : OutOfDomain(Msg::LogOfNonPositive);
    case Token::Sin:
      return std::sin(x * angle_factor);
    case Token::Cos:
      return std::cos(x * angle_factor);
    case Token::Tan:
      return GuardedTan(x * angle_factor);
    case Token::Sqrt:
      return x >= 0 ? std::sqrt(x) : OutOfDomain(Msg::SqrtOfNegative);
    case Token::ArcSin:
    case Token::ArcCos:
      if (std::abs(x) > 1) Fail(Msg::ArcsinOutOfRange);
      return (token == Token::ArcSin ? GuardedArcSin(x) : GuardedArcCos(x)) / angle_factor;
    case Token::ArcTan:
      return std::atan(x) / angle_factor;
    case Token::Sinh:
      return WithinExpRange(x) ? std::sinh(x) : kFailedValue;
    case Token::Cosh:
      return WithinExpRange(x) ? std::cosh(x) : kFailedValue;
    case Token::Tanh:
      return WithinExpRange(x) ? std::tanh(x) : kFailedValue;
    default:
      return std::abs(x);
  }
}

Complex ComplexElementary(const Evaluation& evaluation, Token token, Complex z) {
  constexpr Complex kImaginaryUnit(0, 1);
  // Only the real part is an angle in the user's unit.
  const Complex radians(z.real() * g_settings.Units.AngleFactor, z.imag());
  switch (token) {
    case Token::Exp:
      return std::exp(z);
    case Token::Log10:
      return ComplexLn(z) / std::log(10.0L);
    case Token::Ln:
      return ComplexLn(z);
    case Token::Sin:
      return std::sin(radians);
    case Token::Cos:
      return std::cos(radians);
    case Token::Tan:
      // Divided through ComplexQuotient so that a cosine of zero raises the division error.
      return ComplexQuotient(std::sin(radians), std::cos(radians));
    case Token::Sqrt:
      return ComplexSqrt(z);
    case Token::ArcSin:
      // This is -i ln(iz + sqrt(1 - z^2)). For z = 1 the root is 0, and -i ln(i) is pi/2.
      return -kImaginaryUnit * ComplexLn(kImaginaryUnit * z + ComplexSqrt(1.0L - z * z));
    case Token::ArcCos:
    case Token::ArcTan:
      RefusesComplex(evaluation, token == Token::ArcCos ? "ARCCOS is" : "ARCTAN is");
      // Only fills the return value, as these two have no complex form here.
      return z;
    case Token::Sinh:
      return std::sinh(z);
    case Token::Cosh:
      return std::cosh(z);
    case Token::Tanh:
      return ComplexQuotient(std::sinh(z), std::cosh(z));
    default:
      return std::abs(z);
  }
}

Complex ComplexPart(ComplexCode code, Complex z) {
  const Real angle_factor = g_settings.Units.AngleFactor;
  // A lambda, so that the angle is worked out only for the parts that need it.
  const auto angle = [&] { return RectToPolar(z.real(), z.imag()).Angle; };
  switch (code) {
    case ComplexCode::RealPart:
      return z.real();
    case ComplexCode::ImagPart:
      // The part stays on the imaginary axis: 3 + 4i gives 4i, not 4.
      return {0, z.imag()};
    case ComplexCode::Magnitude:
      return std::abs(z);
    case ComplexCode::Angle:
      return angle() / angle_factor;
    case ComplexCode::AngleDeg:
      return angle() / kRadiansPerDegree;
    case ComplexCode::AngleRad:
      return angle();
    case ComplexCode::Conj:
      return std::conj(z);
    case ComplexCode::Cis:
      // Only the real part of the argument is used, as an angle in the user's unit: 90 in degrees
      // gives i.
      return std::polar(1.0L, z.real() * angle_factor);
  }
  Fail(Msg::SyntaxErrorWithHints);
  return z;
}

}  // namespace

// Null means that the power has no real value: zero to a negative exponent, or a negative base to
// one that is not whole. The order of the tests matters, as each relies on the cases already dealt
// with.
std::optional<Real> DefinedPower(Real base, Real exponent) {
  // Beyond this no power of a whole number but 1 is in range, let alone exact.
  constexpr Real kLargestExactExponent = 20000;

  if (base == 0) {
    if (exponent < 0) return std::nullopt;
    return exponent == 0 ? 1 : 0;
  }
  // The limit also guards the cast below, since converting a value that does not fit an int is
  // undefined.
  if (std::abs(exponent) <= kLargestExactExponent) {
    // Comparing the cast value with the exponent finds the whole ones: 2.5 becomes 2 and goes on
    // to the next test. IntegerPower takes the exponent first.
    if (const int whole = static_cast<int>(exponent); whole == exponent) return IntegerPower(whole, base);
  }
  if (base > 0) return RaiseToPower(base, exponent);
  if (std::trunc(exponent) != exponent) return std::nullopt;
  // Only a negative base with a large whole exponent gets here. The library picks the sign by
  // whether the exponent is odd, so -1 to the power 20001 is -1.
  return std::pow(base, exponent);
}

Real Power(Real base, Real exponent) {
  if (const std::optional<Real> power = DefinedPower(base, exponent)) return *power;
  // DefinedPower gives null in two cases, and the base tells them apart: if it is not zero, it was
  // negative under a fractional exponent.
  if (base != 0) return OutOfDomain(Msg::NegativeToNonIntegerPower);
  Fail(Msg::DivisionByZero);
  return 0;
}

void RunElementary(Evaluation& evaluation, Token token) {
  if (evaluation.IsComplex()) {
    evaluation.Push(ComplexElementary(evaluation, token, evaluation.PopComplex()));
  } else {
    evaluation.Push(RealElementary(token, evaluation.Pop()));
  }
}

void RunComplexPart(Evaluation& evaluation) {
  if (!evaluation.IsComplex()) return void(FailWithHelp(kHelpComplexNumbers, Msg::ComplexModeRequired));
  // The argument lies above the code, so it has to come off first.
  const Complex z = evaluation.PopComplex();
  evaluation.Push(ComplexPart(evaluation.PopCode<ComplexCode>(), z));
}

void RunPolarToRect(Evaluation& evaluation) {
  if (!evaluation.IsComplex()) return void(Fail(Msg::ComplexModeRequired));
  const Real angle = evaluation.Pop();
  const Real magnitude = evaluation.Pop();
  // A third entry lies under the two arguments. It is taken off unused, and the result goes in the
  // place of all three.
  evaluation.Pop();
  // In degrees, magnitude 2 and angle 90 give 2i.
  const Rectangular z = PolarToRect(magnitude, angle * g_settings.Units.AngleFactor);
  evaluation.Push(Complex(z.Re, z.Im));
}

}  // namespace zor
