#pragma once

// What the curve fits and the regression add to the plots.

#include <string_view>

#include "engine/analysis/fits/curve_fits.h"
#include "engine/analysis/fits/linear_regression.h"

namespace zor {

inline constexpr int kFittedCurvePoints = 200;

// Adds the fitted curve to plot `plot_no` after its curves: 200 points over the x range of the fitted curve
// `curve` (from 1), spaced by their logarithm on a logarithmic x axis, on the same axes. Its Source is the
// data's minus 1000 times the kind of fit. With `show_equation` the equation is added as a text item.
// Returns the new curve's number, or 0 when there is no such plot or curve.
int AddFittedCurve(int plot_no, int curve, const CurveFitResult& fit, bool show_equation);

// A new plot of the predicted against the measured values, with the line of perfect correlation over their
// range. Returns its number.
int MakeCorrelationPlot(const RegressionResult& regression, std::string_view y_name);

}  // namespace zor
