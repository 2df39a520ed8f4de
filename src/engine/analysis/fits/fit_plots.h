#pragma once

// What the curve fits and the regression add to the plots.

#include <string>
#include <string_view>

#include "engine/analysis/fits/curve_fits.h"
#include "engine/analysis/fits/linear_regression.h"

namespace zor {

inline constexpr int kFittedCurvePoints = 200;

// The fit's equation as a plot's text item shows it as it reads: the names in their plot form, each
// coefficient with the digits its standard error leaves certain and one more, and a subscripted name
// closed before what would run on in its subscript.
std::string FitLegendText(const CurveFitResult& fit, std::string_view x_name, std::string_view y_name);

// Adds the fitted curve to plot `plot_no` after its curves: 200 points over the x range of the fitted curve
// `curve` (from 1), spaced by their logarithm on a logarithmic x axis, on the same axes, in the first colour
// that no curve of the plot has. Its Source is the data's minus 1000 times the kind of fit. With
// `show_equation` its legend entry with the equation is added.
// Returns the new curve's number, or 0 when there is no such plot or curve.
int AddFittedCurve(int plot_no, int curve, const CurveFitResult& fit, bool show_equation);

// A new plot of the predicted against the measured values, with the line of perfect correlation over their
// range. Returns its number.
int MakeCorrelationPlot(const RegressionResult& regression, std::string_view y_name);

}  // namespace zor
