#include "engine/analysis/fits/fit_plots.h"

#include <algorithm>
#include <cmath>

#include "engine/plot/curve_title.h"
#include "engine/plot/plot_list.h"

namespace zor {

int AddFittedCurve(int plot_no, int curve, const CurveFitResult& fit, bool show_equation) {
  MPRRec* plot = PlotOf(plot_no);
  if (!plot || curve < 1 || curve > std::ssize(plot->Curves)) return 0;
  const PlotRec& data = plot->Curves[curve - 1];
  if (data.X.Values.empty()) return 0;
  PlotRec fitted = data;
  fitted.Kind = PlotKind::Curve;
  fitted.LineNo = static_cast<int>(plot->Curves.size()) + 1;
  fitted.Source = data.Source - kFitSourceStep * static_cast<int>(fit.Kind);
  fitted.TableTied = false;
  fitted.LineStyle = 1;
  fitted.SymbolKind = 0;
  fitted.X.Values.clear();
  fitted.Y.Values.clear();
  fitted.X.ErrorBars = fitted.Y.ErrorBars = false;

  const auto [low, high] = std::minmax_element(data.X.Values.begin(), data.X.Values.end());
  const bool logarithmic = data.X.Log && *low > 0;
  const Real from = logarithmic ? std::log(*low) : *low;
  const Real to = logarithmic ? std::log(*high) : *high;
  for (int point = 0; point < kFittedCurvePoints; ++point) {
    const Real t = from + (to - from) * point / (kFittedCurvePoints - 1);
    const Real x = logarithmic ? std::exp(t) : t;
    const Real y = EvaluateFit(fit, x);
    if (!std::isfinite(y)) continue;
    fitted.X.Values.push_back(x);
    fitted.Y.Values.push_back(y);
  }
  plot->Curves.push_back(std::move(fitted));
  if (show_equation) NewText(plot_no, fit.Equation, {.LegendLine = static_cast<int>(plot->Curves.size())});
  return static_cast<int>(plot->Curves.size());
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
  const auto [low, high] = std::minmax_element(regression.Measured.begin(), regression.Measured.end());
  const Real lowest =
      std::min(*low, *std::min_element(regression.Predicted.begin(), regression.Predicted.end()));
  const Real highest =
      std::max(*high, *std::max_element(regression.Predicted.begin(), regression.Predicted.end()));
  for (CurveAxis* axis : {&data.X, &data.Y}) {
    axis->Min = lowest;
    axis->Max = highest > lowest ? highest : lowest + 1;
  }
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
