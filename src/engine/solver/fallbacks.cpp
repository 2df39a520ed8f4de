#include "engine/solver/fallbacks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/platform/clock.h"

namespace zor {

bool SatisfiesEquation(const EquationRec& equation) {
  return SatisfiesEquation(equation, g_settings.StopCriteria.RelResidualTol);
}

bool SatisfiesEquation(const EquationRec& equation, Real tolerance) {
  return equation.Residual != kNotSet &&
         (std::abs(equation.ResidualRelative) < tolerance || std::abs(equation.Residual) <= tolerance / 1000);
}

bool IsDomainError() {
  constexpr Msg kDomainErrors[] = {
      Msg::DivisionByZero,   Msg::NegativeToNonIntegerPower, Msg::LogOfNonPositive,       Msg::SqrtOfNegative,
      Msg::ArcsinOutOfRange, Msg::InvalidOperationException, Msg::DivisionByZeroException};
  return std::any_of(std::begin(kDomainErrors), std::end(kDomainErrors),
                     [](Msg number) { return FailedWith(number); });
}

// No other start or method cures a call that goes too deep or a time limit that has passed.
FallbackBudget::FallbackBudget(int64_t solve_start) : FallbackBudget(solve_start, g_settings.StopCriteria) {}

FallbackBudget::FallbackBudget(int64_t solve_start, const StopCriteriaRec& criteria)
    : solve_start_(solve_start), criteria_(criteria) {}

bool FallbackBudget::Spend() {
  const StopCriteriaRec& criteria = criteria_;
  CheckUserInterrupt();
  if (FailedWith(Msg::Cancelled)) return false;
  return ++iterations_ <= criteria.MaxIterations &&
         TickCount() - solve_start_ <= int64_t{1000} * criteria.TimeLimitSeconds;
}

namespace {

// Relative sizes of the moves away from the guesses: small ones first, as the guesses are the user's.
constexpr Real kNearbyScales[] = {1E-3L, 1E-3L, 1E-2L, 1E-2L, 0.1L, 0.1L, 0.5L, 1, 1, 10};

}  // namespace

NearbyStarts::NearbyStarts(std::span<const Real> guesses)
    : guesses_(guesses.begin(), guesses.end()), state_(0x9E3779B97F4A7C15ULL) {}

std::optional<std::vector<Real>> NearbyStarts::Next() {
  if (attempt_ >= std::ssize(kNearbyScales)) return std::nullopt;
  const Real scale = kNearbyScales[attempt_++];
  std::vector<Real> start = guesses_;
  // Each variable moves by its own amount, so that a 0/0 of two equal guesses does not stay one. A
  // generator of its own keeps the sequence the same from one solve to the next.
  for (Real& value : start) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const Real unit = static_cast<Real>(state_ >> 11U) * 0x1p-53L * 2 - 1;  // in [-1, 1)
    const Real move = scale * std::max(std::abs(value), Real{1}) * (unit >= 0 ? 0.5L + unit : unit - 0.5L);
    value += move;
  }
  return start;
}

}  // namespace zor
