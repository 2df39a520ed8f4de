/*
 * Puts fits on plots. AddFittedCurve copies the record of the data's curve, replaces its points
 * with values from EvaluateFit, appends it to the plot and, on request, ties a legend entry to it.
 * The entry's text comes from FitLegendText, which rounds each coefficient by its standard error
 * and adds parentheses where a subscript would swallow what follows. MakeCorrelationPlot builds a
 * separate plot of predicted against measured values with a diagonal. Curve numbers count from 1,
 * while the Curves vector counts from 0.
 */
#include "engine/analysis/fits/fit_plots.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/text.h"
#include "engine/plot/curve_title.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"

namespace zor {
namespace {

constexpr int kLeastLegendDigits = 2;
constexpr int kMostLegendDigits = 6;
constexpr int kCurveColors = 16;  // the indexed colours but white

// The significant digits that a standard error leaves certain, and one more: 0.1326 ± 0.0119 reads 0.133.
int WarrantedDigits(Real value, Real standard_error) {
  // Zero has no finite logarithm, and an infinite or NaN value has no decimal place to count from.
  if (value == 0 || !std::isfinite(value)) return kLeastLegendDigits;
  if (!(standard_error > 0) || !std::isfinite(standard_error)) return kMostLegendDigits;
  // The decimal exponents tell how many places lie between value and error: 0.1326 and 0.0119 give
  // -1 - (-2) + 2 = 3. For 1234 and 0.01 it is 3 - (-2) + 2 = 7, which is held to 6.
  const int digits = static_cast<int>(std::floor(std::log10(std::abs(value)))) -
                     static_cast<int>(std::floor(std::log10(standard_error))) + 2;
  return std::clamp(digits, kLeastLegendDigits, kMostLegendDigits);
}

// A coefficient without a standard error counts as having error 0, which WarrantedDigits answers
// with the most digits.
std::string Coefficient(const CurveFitResult& fit, size_t j, bool magnitude = false) {
  const Real c = fit.Coefficients[j];
  const Real error = j < fit.StandardErrors.size() ? fit.StandardErrors[j] : 0;
  return fmt::format("{:.{}G}", magnitude ? std::abs(c) : c, WarrantedDigits(c, error));
}

// " + 0.133" or " - 0.133".
std::string SignedTerm(const CurveFitResult& fit, size_t j) {
  return fmt::format(" {} {}", fit.Coefficients[j] < 0 ? "-" : "+", Coefficient(fit, j, true));
}

// A subscript runs on to the next blank, "=" or ")", and a name in the Symbol font ends in a code: such a
// name is closed by parentheses where something else follows it.
bool NeedsClosing(std::string_view plot_name) {
  return plot_name.find_first_of("_\\") != std::string_view::npos;
}
std::string Closed(const std::string& plot_name) {
  return NeedsClosing(plot_name) ? "(" + plot_name + ")" : plot_name;
}
bool EndsASubscript(std::string_view rest) { return rest.empty() || Contains(" =)", rest.front()); }

std::string UserLegend(const CurveFitResult& fit) {
  return MapNames(fit.UserEquation, [&](std::string_view name, std::string_view rest) {
    for (size_t j = 0; j < fit.Names.size(); ++j) {
      if (!EqualsNoCase(name, fit.Names[j])) continue;
      const std::string number = Coefficient(fit, j);
      // The typed equation may have an operator right before the name: a*b with b = -2 must read
      // a*(-2).
      return fit.Coefficients[j] < 0 ? "(" + number + ")" : number;
    }
    // Numbers such as 1E-3 are words of the walk too; they hold no subscript.
    const std::string plot_name = FixedVarName(name);
    return EndsASubscript(rest) ? plot_name : Closed(plot_name);
  });
}

// The first colour that no curve of the plot has, so that the fit stands out from its data.
int FreeColor(const MPRRec& plot) {
  for (int color = 0; color < kCurveColors; ++color) {
    if (std::ranges::none_of(plot.Curves, [&](const PlotRec& c) { return c.ColorIndex == color; }))
      return color;
  }
  // With 16 colours in use, the one after the last curve's is taken, and 15 wraps round to 0. A
  // plot without curves returns from the loop, so back() has an element here.
  return (plot.Curves.back().ColorIndex + 1) % kCurveColors;
}

}  // namespace

std::string FitLegendText(const CurveFitResult& fit, std::string_view x_name, std::string_view y_name) {
  if (fit.Kind == FitKind::UserEquation) return UserLegend(fit);
  const std::string x = FixedVarName(x_name);
  std::string text = FixedVarName(y_name) + " = ";
  switch (fit.Kind) {
    case FitKind::Polynomial:
      text += Coefficient(fit, 0);
      for (size_t power = 1; power < fit.Coefficients.size(); ++power) {
        text += SignedTerm(fit, power) + "*";
        // Above the first power a ^ follows the name, so a subscripted one must be closed. At the
        // first power a blank or the end follows, which ends the subscript already.
        text += power > 1 ? fmt::format("{}^{}", Closed(x), power) : x;
      }
      break;
    case FitKind::Exponential:
      text += fmt::format("{}*exp({}*{})", Coefficient(fit, 0), Coefficient(fit, 1), x);
      break;
    case FitKind::Power:
      text += fmt::format("{}*{}^{}", Coefficient(fit, 0), Closed(x), Coefficient(fit, 1));
      break;
    case FitKind::Logarithmic:
      text += fmt::format("{}{}*ln({})", Coefficient(fit, 0), SignedTerm(fit, 1), x);
      break;
    case FitKind::UserEquation:
      break;
  }
  return text;
}

int AddFittedCurve(int plot_no, int curve, const CurveFitResult& fit, bool show_equation) {
  MPRRec* plot = PlotOf(plot_no);
  if (!plot || curve < 1 || curve > std::ssize(plot->Curves)) return 0;
  const PlotRec& data = plot->Curves[curve - 1];
  // minmax_element below would return end iterators for an empty range, and they are dereferenced.
  if (data.X.Values.empty()) return 0;
  PlotRec fitted = data;
  fitted.Kind = PlotKind::Curve;
  fitted.ColorIndex = FreeColor(*plot);
  fitted.LineNo = static_cast<int>(plot->Curves.size()) + 1;
  fitted.Source = data.Source - kFitSourceStep * static_cast<int>(fit.Kind);
  fitted.TableTied = false;
  fitted.LineStyle = 1;
  fitted.SymbolKind = 0;
  fitted.X.Values.clear();
  fitted.Y.Values.clear();
  fitted.X.ErrorBars = fitted.Y.ErrorBars = false;

  const auto [low, high] = std::minmax_element(data.X.Values.begin(), data.X.Values.end());
  // Spacing by logarithm needs a positive lowest x; otherwise the steps are equal in x. From 1 to
  // 100 the middle of the range in t is x = 10, so both decades get an equal share of points.
  const bool logarithmic = data.X.Log && *low > 0;
  const Real from = logarithmic ? std::log(*low) : *low;
  const Real to = logarithmic ? std::log(*high) : *high;
  for (int point = 0; point < kFittedCurvePoints; ++point) {
    const Real t = from + (to - from) * point / (kFittedCurvePoints - 1);
    const Real x = logarithmic ? std::exp(t) : t;
    const Real y = EvaluateFit(fit, x);
    // Points without a finite value are left out, so the curve may have fewer than 200.
    if (!std::isfinite(y)) continue;
    fitted.X.Values.push_back(x);
    fitted.Y.Values.push_back(y);
  }
  // Before the data's curve moves with the list.
  std::string legend = show_equation ? FitLegendText(fit, data.X.ColumnName, data.Y.ColumnName) : "";
  plot->Curves.push_back(std::move(fitted));
  const int added = static_cast<int>(plot->Curves.size());
  if (!show_equation) return added;
  if (PlotTextRec* entry = NewText(plot_no, std::move(legend), {.LegendLine = added}))
    PlaceLegendEntry(*plot, *entry);
  return added;
}

int MakeCorrelationPlot(const RegressionResult& regression, std::string_view y_name) {
  const int plot_no = CreateMPRPtr();
  MPRRec& plot = *PlotOf(plot_no);
  plot.Title = "Correlation of " + std::string(y_name);
  PlotRec data;
  data.Source = kRegressionPrediction;
  data.LineNo = 1;
  data.LineStyle = 0;
  data.SymbolKind = 1;
  data.X.ColumnName = "measured " + std::string(y_name);
  data.Y.ColumnName = "predicted " + std::string(y_name);
  data.X.Values = regression.Measured;
  data.Y.Values = regression.Predicted;
  // Measured and Predicted must not be empty, because their extremes are dereferenced.
  const auto [low, high] = std::minmax_element(regression.Measured.begin(), regression.Measured.end());
  const Real lowest =
      std::min(*low, *std::min_element(regression.Predicted.begin(), regression.Predicted.end()));
  const Real highest =
      std::max(*high, *std::max_element(regression.Predicted.begin(), regression.Predicted.end()));
  for (CurveAxis* axis : {&data.X, &data.Y}) {
    axis->Min = lowest;
    // Both axes share one range, so that the diagonal reads as equality. If the values are all 5,
    // the range becomes 5 to 6 instead of having no width.
    axis->Max = highest > lowest ? highest : lowest + 1;
  }
  // Copied after the axis ranges are set, so the diagonal inherits them.
  PlotRec diagonal = data;
  diagonal.Source = kRegressionDiagonal;
  diagonal.LineNo = 2;
  diagonal.LineStyle = 1;
  diagonal.SymbolKind = 0;
  diagonal.X.ColumnName = "Line of perfect correlation";
  diagonal.X.Values = {*low, *high};
  diagonal.Y.Values = {*low, *high};
  plot.Curves = {std::move(data), std::move(diagonal)};
  return plot_no;
}

}  // namespace zor
