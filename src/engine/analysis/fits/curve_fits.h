#pragma once

// The fits of the Curve Fit dialog, of y against x.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/real.h"

namespace zor {

enum class FitKind { Polynomial = 1, Exponential = 2, Power = 3, Logarithmic = 4, UserEquation = 5 };

// The dialog's choices, which the preferences keep.
struct CurveFitInfoRec {
  FitKind Kind = FitKind::Polynomial;
  int PolyOrder = 1;
  bool ShowOnPlot = true;
  bool CopyToClip = false;
  std::string UserEquation;
  int MaxIterations = 100;
  int Iterations = 0;  // of the last fit
  Real StopTolerance = 1E-4L;
};
inline CurveFitInfoRec g_curve_fit;

struct CurveFitResult {
  FitKind Kind = FitKind::Polynomial;
  std::vector<std::string> Names;  // of the coefficients: a0, a1, ... or a, b, or the user's parameters
  std::vector<Real> Coefficients;  // a polynomial's from the constant up
  std::vector<Real> StandardErrors;
  Real Rms = 0;
  Real Bias = 0;  // the mean of y - fit
  Real RSquared = 0;
  int Iterations = 0;
  std::string Equation;                 // in the equation language, with 15 significant digits
  std::string UserEquation;             // of a user equation: as typed, with its parameters' names
  std::function<Real(Real)> UserCurve;  // of a user equation: its value at x
};

// A polynomial of order 1 to 8, an exponential y = a e^(bx), a power y = a x^b or a logarithm y = a + b ln x.
// Nothing after a failure, whose message is pending: a point that the kind cannot take names its row.
std::optional<CurveFitResult> FitCurve(FitKind kind, int order, std::span<const Real> x,
                                       std::span<const Real> y, std::string_view x_name,
                                       std::string_view y_name);

struct UserFitParameter {
  std::string Name;
  Real Guess = 1;
};

// The parameters of a user equation "y = b1*(1-exp(-b2*x))": every name but x's and y's, at most 20.
// Nothing, with the error pending, when the text does not compile or is not of that form.
std::optional<std::vector<std::string>> UserFitParameters(std::string_view equation, std::string_view x_name,
                                                          std::string_view y_name);

// Fits the user's equation by Levenberg-Marquardt, within g_curve_fit's MaxIterations and StopTolerance.
std::optional<CurveFitResult> FitUserEquation(std::string_view equation,
                                              std::span<const UserFitParameter> guesses,
                                              std::span<const Real> x, std::span<const Real> y,
                                              std::string_view x_name, std::string_view y_name);

// What the dialog shows, and a macro's log: the equation, each coefficient with its standard error, the
// statistics.
std::vector<std::string> DescribeFit(const CurveFitResult& fit, int digits);

// `text` with each whole name replaced by what `replace` gives for it and the text that follows it.
std::string MapNames(std::string_view text,
                     const std::function<std::string(std::string_view name, std::string_view rest)>& replace);

// The fitted value at x.
Real EvaluateFit(const CurveFitResult& fit, Real x);

}  // namespace zor
