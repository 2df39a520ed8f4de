/*
 * Fits y against x by a polynomial, by a two-parameter curve or by an equation that the user
 * types, and returns coefficients, standard errors, statistics and a printable equation. FitCurve
 * picks a fitter, then has AddStatistics and EquationOf fill in the rest from the coefficients.
 * FitUserEquation compiles the text, lends main's variables to FitNonlinear as trial parameters
 * and puts their values back before it returns. EvaluateFit gives the value of a finished fit, for
 * a user equation through a closure that borrows the same variables, so those evaluations must not
 * overlap.
 */
#include "engine/analysis/fits/curve_fits.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>

#include "engine/analysis/curve_fit.h"
#include "engine/analysis/fits/least_squares.h"
#include "engine/core/errors.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/expression.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/random.h"

namespace zor {
namespace {

constexpr int kMaxUserParameters = 20;
constexpr int kEquationDigits = 15;
constexpr size_t kPolynomialStandardErrors = 3;  // RMS, bias and R squared come before them

std::string Number(Real x) { return fmt::format("{:.{}G}", x, kEquationDigits); }

// Dots and brackets count, so T[1] is one word, and so is a number such as 2.5. The cast is needed
// because isalnum is undefined for a negative char.
bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || Contains("_$#!%&~.@[]", c);
}

// Each whole name that equals `name`, whatever its case, becomes `replacement`.
std::string ReplaceName(std::string_view text, std::string_view name, std::string_view replacement) {
  return MapNames(text, [&](std::string_view word, std::string_view) {
    return std::string(EqualsNoCase(word, name) ? replacement : word);
  });
}

// RMS, bias and R squared of a fit.
void AddStatistics(CurveFitResult& fit, std::span<const Real> x, std::span<const Real> y) {
  // EvaluateFit needs Kind and Coefficients, so they must be filled in before this runs. With y =
  // 1, 2, 3 and fitted values 1, 2, 4 the residuals are 0, 0, -1: squares is 1, bias sums to -1
  // and spread is 2, so RMS is sqrt(1/3), the bias -1/3 and R squared 0.5.
  Real squares = 0, bias = 0, spread = 0;
  const Real mean = std::accumulate(y.begin(), y.end(), Real{0}) / static_cast<Real>(y.size());
  for (size_t i = 0; i < y.size(); ++i) {
    const Real residual = y[i] - EvaluateFit(fit, x[i]);
    squares += residual * residual;
    bias += residual;
    spread += (y[i] - mean) * (y[i] - mean);
  }
  const auto n = static_cast<Real>(y.size());
  fit.Rms = std::sqrt(squares / n);
  fit.Bias = bias / n;
  // Equal y values have no spread to explain, so R squared is set to 1 instead of dividing by
  // zero.
  fit.RSquared = spread > 0 ? 1 - squares / spread : 1;
}

std::string EquationOf(const CurveFitResult& fit, std::string_view x, std::string_view y) {
  const std::vector<Real>& c = fit.Coefficients;
  switch (fit.Kind) {
    case FitKind::Polynomial: {
      std::string text = fmt::format("{}={}", y, Number(c[0]));
      for (size_t power = 1; power < c.size(); ++power) {
        // The sign is written apart from the magnitude, so that coefficients 1.5 and -2 give
        // y=1.5-2*x and not y=1.5+-2*x.
        text += fmt::format("{}{}*{}", c[power] < 0 ? "-" : "+", Number(std::abs(c[power])), x);
        if (power > 1) text += fmt::format("^{}", power);
      }
      return text;
    }
    case FitKind::Exponential:
      return fmt::format("{}={}*exp({}*{})", y, Number(c[0]), Number(c[1]), x);
    case FitKind::Power:
      return fmt::format("{}={}*{}^{}", y, Number(c[0]), x, Number(c[1]));
    case FitKind::Logarithmic:
      return fmt::format("{}={}{}{}*ln({})", y, Number(c[0]), c[1] < 0 ? "-" : "+", Number(std::abs(c[1])),
                         x);
    case FitKind::UserEquation:
      break;
  }
  return {};
}

std::optional<CurveFitResult> FitPolynomial(int order, std::span<const Real> x, std::span<const Real> y) {
  std::vector<Real> inputs(x.begin(), x.end());
  inputs.insert(inputs.end(), y.begin(), y.end());
  const size_t terms = order + 1;
  // The outputs hold the coefficients, three statistics and then the standard errors: for order 2
  // that is 3 + 3 + 3 = 9 places. The statistics in the middle are passed over, because
  // AddStatistics works them out alike for each kind that FitCurve fits.
  std::vector<Real> outputs(terms + kPolynomialStandardErrors + terms);
  CallCurveFit1D(fmt::format("POLY{}", order), inputs, outputs);
  if (Failed()) return std::nullopt;
  CurveFitResult fit{.Kind = FitKind::Polynomial};
  fit.Coefficients.assign(outputs.begin(), outputs.begin() + terms);
  fit.StandardErrors.assign(outputs.end() - terms, outputs.end());
  for (size_t power = 0; power < terms; ++power) fit.Names.push_back(fmt::format("a{}", power));
  return fit;
}

// The fits that turn linear on logarithms start from that linear fit, and end with least squares in y.
std::optional<CurveFitResult> FitTwoParameters(FitKind kind, std::span<const Real> x,
                                               std::span<const Real> y) {
  // An exponential is linear in ln y against x, a logarithm in y against ln x, and a power in ln y
  // against ln x.
  const bool log_x = kind != FitKind::Exponential;
  const bool log_y = kind != FitKind::Logarithmic;
  ColumnMatrix design{{std::vector<Real>(x.size(), 1), std::vector<Real>(x.size())}};
  std::vector<Real> right(y.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // The negated test also turns away NaN, which x <= 0 would let through to the logarithm.
    if (log_x && !(x[i] > 0))
      return FailWithText(fmt::format("Row {}: this fit needs x greater than 0.", i + 1)), std::nullopt;
    if (log_y && !(y[i] > 0))
      return FailWithText(fmt::format("Row {}: this fit needs y greater than 0.", i + 1)), std::nullopt;
    design.Columns[1][i] = log_x ? std::log(x[i]) : x[i];
    right[i] = log_y ? std::log(y[i]) : y[i];
  }
  const std::optional<LinearSolution> linear = SolveLeastSquares(std::move(design), std::move(right));
  if (!linear) return Fail(Msg::TooFewPointsForFit), std::nullopt;
  std::vector<Real> start = linear->X;
  // On logarithms the intercept is ln a, so it is turned back into a. The slope is b as it stands.
  if (log_y) start[0] = std::exp(start[0]);

  const auto model = [&](std::span<const Real> b, std::span<Real> fitted) {
    for (size_t i = 0; i < x.size(); ++i) {
      switch (kind) {
        case FitKind::Exponential:
          fitted[i] = b[0] * std::exp(b[1] * x[i]);
          break;
        case FitKind::Power:
          fitted[i] = b[0] * std::pow(x[i], b[1]);
          break;
        default:
          fitted[i] = b[0] + b[1] * std::log(x[i]);
      }
    }
    return true;
  };
  // Where y was logged, the linear fit has weighed errors in ln y and is only a start; this step
  // minimises the squares of y itself. The tolerance is fixed here, as StopTolerance applies to
  // user equations.
  const std::optional<NonlinearFit> fitted =
      FitNonlinear(model, y, start, {.MaxIterations = g_curve_fit.MaxIterations, .Tolerance = 1E-10L});
  if (!fitted) return Fail(Msg::TooFewPointsForFit), std::nullopt;
  return CurveFitResult{.Kind = kind,
                        .Names = {"a", "b"},
                        .Coefficients = fitted->Parameters,
                        .StandardErrors = fitted->StandardErrors,
                        .Iterations = fitted->Iterations};
}

// The compiled user equation, with the variables that it reads.
struct UserModel {
  std::unique_ptr<EquationRec> Equation;
  int X = 0;
  // Variable numbers in the main module. Guesses, coefficients and names in FitUserEquation follow
  // this order.
  std::vector<int> Parameters;
};

// Checks that the left side is y's name, compiles the whole text in the main module and gathers
// the variables it reads. For y = b1*(1-exp(-b2*x)) the parameters are b1 and b2.
std::optional<UserModel> CompileUserModel(std::string_view equation, std::string_view x_name,
                                          std::string_view y_name) {
  const size_t equal = equation.find('=');
  if (equal == equation.npos || !EqualsNoCase(Trim(equation.substr(0, equal)), y_name)) {
    FailWithText(fmt::format("The equation must be of the form {} = an expression of {}.", y_name, x_name));
    return std::nullopt;
  }
  const ScopedValue in_main(g_problem.CurrentModule, &MainModule());
  UserModel model{.Equation = CompileExpression(equation)};
  if (!model.Equation || Failed()) return std::nullopt;
  const ModuleRec& main = MainModule();
  model.X = FindVariable(main, x_name);
  const int y = FindVariable(main, y_name);
  ForEachToken(*model.Equation, [&](Token token, int number) {
    if (token != Token::PushVariable || number == model.X || number == y) return;
    // A parameter that occurs several times is listed once, since each entry becomes one column of
    // the fit.
    if (std::find(model.Parameters.begin(), model.Parameters.end(), number) == model.Parameters.end())
      model.Parameters.push_back(number);
  });
  if (model.Parameters.empty() || model.Parameters.size() > kMaxUserParameters) {
    FailWithText(fmt::format("The equation must have from 1 to {} parameters besides {}.", kMaxUserParameters,
                             x_name));
    return std::nullopt;
  }
  if (model.X == 0) {
    FailWithText(fmt::format("The equation does not depend on {}.", x_name));
    return std::nullopt;
  }
  return model;
}

}  // namespace

std::optional<CurveFitResult> FitCurve(FitKind kind, int order, std::span<const Real> x,
                                       std::span<const Real> y, std::string_view x_name,
                                       std::string_view y_name) {
  // FitPolynomial judges by Failed(), so an error left from earlier would pass for a failed fit.
  ClearError();
  std::optional<CurveFitResult> fit =
      kind == FitKind::Polynomial ? FitPolynomial(order, x, y) : FitTwoParameters(kind, x, y);
  if (!fit) return std::nullopt;
  AddStatistics(*fit, x, y);
  fit->Equation = EquationOf(*fit, x_name, y_name);
  return fit;
}

std::optional<std::vector<std::string>> UserFitParameters(std::string_view equation, std::string_view x_name,
                                                          std::string_view y_name) {
  ClearError();
  const std::optional<UserModel> model = CompileUserModel(equation, x_name, y_name);
  if (!model) return std::nullopt;
  std::vector<std::string> names;
  for (const int number : model->Parameters) names.push_back(MainModule().Variables[number].Name);
  return names;
}

std::optional<CurveFitResult> FitUserEquation(std::string_view equation,
                                              std::span<const UserFitParameter> guesses,
                                              std::span<const Real> x, std::span<const Real> y,
                                              std::string_view x_name, std::string_view y_name) {
  ClearError();
  std::optional<UserModel> compiled = CompileUserModel(equation, x_name, y_name);
  if (!compiled) return std::nullopt;
  UserModel& user = *compiled;
  ModuleRec& main = MainModule();
  std::vector<Real> start;
  std::vector<std::string> names;
  for (const int number : user.Parameters) {
    const std::string& name = main.Variables[number].Name;
    // A parameter without a guess starts from 1. Guesses are matched by name whatever their case
    // or order, and the last one wins when a name is given twice.
    Real guess = 1;
    for (const UserFitParameter& given : guesses) {
      if (EqualsNoCase(given.Name, name)) guess = given.Guess;
    }
    start.push_back(guess);
    names.push_back(name);
  }
  // The variables keep their values: a fit is no solution of the problem.
  std::vector<Real> kept;
  for (const int number : user.Parameters) kept.push_back(main.Variables[number].Value);
  const Real kept_x = main.Variables[user.X].Value;

  const auto model = [&](std::span<const Real> b, std::span<Real> fitted) {
    for (size_t j = 0; j < b.size(); ++j) main.Variables[user.Parameters[j]].Value = b[j];
    for (size_t i = 0; i < x.size(); ++i) {
      main.Variables[user.X].Value = x[i];
      const std::optional<Real> value = EvaluateRightSide(*user.Equation);
      if (!value) {
        // During a trial step this failure merely gets the step refused, so its error must not
        // stay pending. At the starting guesses, or beside the current parameters in the Jacobian,
        // it ends the fit.
        ClearError();
        return false;
      }
      fitted[i] = *value;
    }
    return true;
  };
  const std::optional<NonlinearFit> fitted = FitNonlinear(
      model, y, start, {.MaxIterations = g_curve_fit.MaxIterations, .Tolerance = g_curve_fit.StopTolerance});
  // Restored before the result is looked at, so that a failed fit also leaves the variables as it
  // found them.
  for (size_t j = 0; j < kept.size(); ++j) main.Variables[user.Parameters[j]].Value = kept[j];
  main.Variables[user.X].Value = kept_x;
  ClearRandomValues();
  if (!fitted) {
    main.Variables[user.X].Value = kept_x;
    FailWithText(
        "The equation cannot be fitted from these guesses: it cannot be evaluated, or a parameter has "
        "no effect on it.");
    return std::nullopt;
  }
  g_curve_fit.Iterations = fitted->Iterations;

  CurveFitResult fit{.Kind = FitKind::UserEquation,
                     .Names = names,
                     .Coefficients = fitted->Parameters,
                     .StandardErrors = fitted->StandardErrors,
                     .Iterations = fitted->Iterations,
                     .UserEquation = std::string(equation)};
  // The equation with the parameters written in, as it is evaluated at the points of the curve.
  std::string text(equation);
  // The parentheses keep a negative number whole: with b2 = -0.5, exp(-b2*x) becomes
  // exp(-(-0.5)*x).
  for (size_t j = 0; j < names.size(); ++j)
    text = ReplaceName(text, names[j], "(" + Number(fit.Coefficients[j]) + ")");
  fit.Equation = text;
  // Statistics need the model at each point once more, with the fitted parameters.
  std::vector<Real> values(y.size());
  for (size_t j = 0; j < kept.size(); ++j) main.Variables[user.Parameters[j]].Value = fit.Coefficients[j];
  model(fit.Coefficients, values);
  for (size_t j = 0; j < kept.size(); ++j) main.Variables[user.Parameters[j]].Value = kept[j];
  main.Variables[user.X].Value = kept_x;
  // AddStatistics cannot serve here, because it goes through EvaluateFit, which gives NaN until
  // UserCurve is set. The sums are the same, taken over the values just computed.
  Real squares = 0, bias = 0, spread = 0;
  const Real mean = std::accumulate(y.begin(), y.end(), Real{0}) / static_cast<Real>(y.size());
  for (size_t i = 0; i < y.size(); ++i) {
    squares += (y[i] - values[i]) * (y[i] - values[i]);
    bias += y[i] - values[i];
    spread += (y[i] - mean) * (y[i] - mean);
  }
  fit.Rms = std::sqrt(squares / static_cast<Real>(y.size()));
  fit.Bias = bias / static_cast<Real>(y.size());
  fit.RSquared = spread > 0 ? 1 - squares / spread : 1;

  // std::function needs a copyable callable and UserModel owns its equation through a unique_ptr,
  // so the closure holds it by shared_ptr. The move empties user, so model must not be called
  // after this.
  auto shared = std::make_shared<UserModel>(std::move(user));
  // Saves the variables, writes the fitted values and x, evaluates and restores. Variables are
  // found by number, so main's numbering must still be the one the equation was compiled with. The
  // error state is cleared, and a point without a value gives NaN.
  fit.UserCurve = [shared, coefficients = fit.Coefficients](Real at) -> Real {
    ModuleRec& module = MainModule();
    std::vector<Real> saved;
    for (size_t j = 0; j < coefficients.size(); ++j) {
      saved.push_back(module.Variables[shared->Parameters[j]].Value);
      module.Variables[shared->Parameters[j]].Value = coefficients[j];
    }
    const Real saved_x = std::exchange(module.Variables[shared->X].Value, at);
    const ScopedValue in_main(g_problem.CurrentModule, &module);
    const std::optional<Real> value = EvaluateRightSide(*shared->Equation);
    ClearError();
    module.Variables[shared->X].Value = saved_x;
    for (size_t j = 0; j < coefficients.size(); ++j) module.Variables[shared->Parameters[j]].Value = saved[j];
    return value.value_or(std::numeric_limits<Real>::quiet_NaN());
  };
  return fit;
}

std::vector<std::string> DescribeFit(const CurveFitResult& fit, int digits) {
  const auto number = [digits](Real x) { return fmt::format("{:.{}G}", x, digits); };
  std::vector<std::string> lines = {fit.Equation};
  for (size_t j = 0; j < fit.Coefficients.size(); ++j) {
    lines.push_back(fmt::format("{} = {}   (standard error {})", fit.Names[j], number(fit.Coefficients[j]),
                                number(fit.StandardErrors[j])));
  }
  lines.push_back(fmt::format("RMS = {}   Bias = {}   R^2 = {}", number(fit.Rms), number(fit.Bias),
                              number(fit.RSquared)));
  if (fit.Kind != FitKind::Polynomial) lines.push_back(fmt::format("Iterations: {}", fit.Iterations));
  return lines;
}

// Walks the text once and copies other characters as they are. For a+b1 it calls replace with "a"
// and "+b1", then with "b1" and an empty rest. What replace returns is not scanned again, so it
// may contain names itself.
std::string MapNames(
    std::string_view text,
    const std::function<std::string(std::string_view name, std::string_view rest)>& replace) {
  std::string result;
  for (size_t at = 0; at < text.size();) {
    if (!IsNameCharacter(text[at])) {
      result += text[at++];
      continue;
    }
    size_t end = at;
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    result += replace(text.substr(at, end - at), text.substr(end));
    at = end;
  }
  return result;
}

// A logarithm at x <= 0 comes out as an infinity or NaN and raises no error here, so a caller that
// needs numbers checks with isfinite, as AddFittedCurve does.
Real EvaluateFit(const CurveFitResult& fit, Real x) {
  const std::vector<Real>& c = fit.Coefficients;
  switch (fit.Kind) {
    case FitKind::Polynomial: {
      Real value = 0;
      // Horner's rule from the highest power down: coefficients 1, 2, 3 at x = 2 give 3, then
      // 3*2+2 = 8, then 8*2+1 = 17.
      for (size_t power = c.size(); power-- > 0;) value = value * x + c[power];
      return value;
    }
    case FitKind::Exponential:
      return c[0] * std::exp(c[1] * x);
    case FitKind::Power:
      return c[0] * std::pow(x, c[1]);
    case FitKind::Logarithmic:
      return c[0] + c[1] * std::log(x);
    case FitKind::UserEquation:
      return fit.UserCurve ? fit.UserCurve(x) : std::numeric_limits<Real>::quiet_NaN();
  }
  return 0;
}

}  // namespace zor
