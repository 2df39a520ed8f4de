/*
 * Gives transport correlations one way to report failure, to warn and to screen their results.
 * Failures set the error and hand back an empty optional, while warnings leave the computed value
 * to stand.
 */
#include "engine/properties/realfluids/transport/correlation.h"

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"

namespace zor {
namespace {

void Warn(const std::string& text, int help_topic) {
  // Returns before the help topic is touched, so a Jacobian pass leaves g_error as it was.
  if (g_run.JacobianPass) return;
  if (help_topic > 0) g_error.ErrorHelpContext = help_topic;
  AddWarning(text);
}

}  // namespace

std::nullopt_t NoDataForSubstance(std::string_view property) {
  Fail(Msg::PropertyDataUnavailable, property);
  return std::nullopt;
}

std::nullopt_t NoDataForConditions(std::string_view property) {
  Fail(Msg::NoDataForConditions, property);
  return std::nullopt;
}

std::optional<Real> CheckedTransportValue(std::string_view property, std::optional<Real> value) {
  // An empty value passes through, keeping the error its source has set; zero, negatives,
  // infinities and NaN become a failure.
  if (value && !(std::isfinite(*value) && *value > 0)) return NoDataForConditions(property);
  return value;
}

void WarnOfTemperature(Real t, std::string_view range, std::string_view subject, int help_topic) {
  Warn(MessageText(Msg::TemperatureOutOfRange, range, FormatLimit(t) + " K", subject), help_topic);
}

void WarnOfPressure(std::string_view range, int help_topic) {
  Warn(MessageText(Msg::PressureOutOfRange, range), help_topic);
}

std::string FormatLimit(Real t) { return FormatNumber(t, 3); }

Real NeufeldCollisionIntegral(Real reduced_t) {
  return 1.16145L * RaiseToPower(reduced_t, -0.14874L) + 0.52487L * std::exp(-0.7732L * reduced_t) +
         2.16178L * std::exp(-2.43787L * reduced_t);
}

}  // namespace zor
