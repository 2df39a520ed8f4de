// The searches, the propagation of uncertainty, the fits and the regression on problems of the size that
// their users bring.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>

#include "engine/analysis/fits/curve_fits.h"
#include "engine/analysis/fits/linear_regression.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/uncertainty.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/run_state.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/results.h"

namespace zor {
namespace {

// Times a Min/Max search, a propagation of uncertainty, two fits of user equations and a linear
// regression by calling the engine directly, without windows. The two benchmarks that solve a
// model set its text, compile it and only then look up variables by name, because compiling is
// what creates them. Settings such as g_min_max and g_uncertainty are globals, filled in after
// InitGlobals and read by the solving call. A run that fails ends in SkipWithError, so it does not
// pass for a fast one.
VariableRec& Variable(const char* name) { return MainModule().Variables[FindVariable(MainModule(), name)]; }

// Rosenbrock's function from (-1.2, 1), at the end of a chain of 100 equations that each call solves anew.
void RosenbrockInAModel(benchmark::State& state) {
  // The term 0*z[98] ties the objective to the end of the chain without changing its value, which
  // is 24.2 at the start and 0 at the minimum (1, 1). With f, 98 equations for z and dummy there
  // are 100 equations for 102 unknowns, which leaves x and y free to vary.
  std::string text = "f = 100*(y-x^2)^2 + (1-x)^2 + 0*z[98]\nz[1] = x - y\n";
  for (int i = 2; i <= 98; ++i) text += fmt::format("z[{}] = 0.5*z[{}] + 0.5*z[1]\n", i, i - 1);
  text += "dummy = 1\n";
  int calls = 0;
  for (auto _ : state) {
    // The search moves x and y to the minimum, so each iteration sets up the problem again from
    // the first guesses, outside the timing.
    state.PauseTiming();
    InitGlobals(ExecutablePath().parent_path());
    SetEquationText(text);
    CheckEquations(false);
    Variable("x").Guess = -1.2L;
    Variable("y").Guess = 1;
    g_min_max.ObjectiveVariable = FindVariable(MainModule(), "f");
    g_min_max.IndependentVariables = {FindVariable(MainModule(), "x"), FindVariable(MainModule(), "y")};
    g_min_max.Method = static_cast<int>(state.range(0));
    g_min_max.MaxFunctionCalls = 1000;
    const ScopedValue search(g_run.MinMaxMode, true);
    state.ResumeTiming();
    // At the minimum x is 1; a search that stops more than 0.001 away counts as a failure.
    if (!SolveEquations() || std::abs(Variable("x").Value - 1) > 1E-3L)
      return state.SkipWithError("The minimum was not found.");
    calls = g_results.MinMax->Calls;
  }
  state.counters["calls"] = calls;
}
BENCHMARK(RosenbrockInAModel)->ArgName("method")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 25 measured variables and a chain of 175 implicit equations: 51 solves.
void PropagationThrough200Equations(benchmark::State& state) {
  std::string text;
  for (int k = 1; k <= 25; ++k) text += fmt::format("m[{0}] = {0}\n", k);
  text += "w[1]^3 + w[1] = m[1]\n";
  // The index i % 25 + 1 runs through the measured variables in turn: i=2 takes m[3], i=24 takes
  // m[25] and i=25 takes m[1]. All 25 therefore act on w[175]. The left side rises steadily with
  // w, so each equation has exactly one real root.
  for (int i = 2; i <= 175; ++i)
    text += fmt::format("w[{0}]^3 + w[{0}] = w[{1}] + m[{2}]\n", i, i - 1, i % 25 + 1);
  InitGlobals(ExecutablePath().parent_path());
  SetEquationText(text);
  // Stays set while the text is compiled and through all the timed solves.
  const ScopedValue mode(g_run.UncertaintyMode, true);
  CompileEquations({});
  g_uncertainty.Calculated = {FindVariable(MainModule(), "w[175]")};
  for (int k = 1; k <= 25; ++k)
    g_uncertainty.Measured.push_back(
        {.Variable = FindVariable(MainModule(), fmt::format("m[{}]", k)), .Uncertainty = 0.1L});
  for (auto _ : state) {
    if (!SolveWithUncertainty()) return state.SkipWithError("The propagation failed.");
  }
}
BENCHMARK(PropagationThrough200Equations)->Unit(benchmark::kMillisecond);

// The model of Thurber (NIST StRD, 37 points, 7 parameters), on points made from its certified parameters,
// fitted from NIST's first start.
void ThurberFit(benchmark::State& state) {
  InitGlobals(ExecutablePath().parent_path());
  const Real b[] = {1288.1396800L,  1491.0792535L,  583.23836877L,  75.416644291L,
                    0.96629502864L, 0.39797285797L, 0.049727297349L};
  std::vector<Real> x, y;
  for (int i = 0; i < 37; ++i) {
    // Spaces the 37 points evenly, from -3.067 at i=0 to 2.2 at i=36, in steps of about 0.146.
    const Real t = -3.067L + (2.2L + 3.067L) * i / 36;
    x.push_back(t);
    y.push_back((b[0] + b[1] * t + b[2] * t * t + b[3] * t * t * t) /
                    (1 + b[4] * t + b[5] * t * t + b[6] * t * t * t) +
                std::sin(7.0L * i));  // a scatter of the size of the data's
  }
  const UserFitParameter start[] = {{"b1", 1000}, {"b2", 1000}, {"b3", 400},  {"b4", 40},
                                    {"b5", 0.7L}, {"b6", 0.3L}, {"b7", 0.03L}};
  g_curve_fit.MaxIterations = 1000;
  for (auto _ : state) {
    const std::optional<CurveFitResult> fit =
        FitUserEquation("y=(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)", start, x, y, "x", "y");
    // The scatter shifts the best fit away from the parameters in b, so b1 need only come within
    // 10 of 1288.14.
    if (!fit || std::abs(fit->Coefficients[0] - b[0]) > 10)
      return state.SkipWithError("Thurber was not fitted.");
    state.counters["iterations"] = fit->Iterations;
  }
}
BENCHMARK(ThurberFit)->Unit(benchmark::kMillisecond);

// Three parameters on 10,000 points: the equation is compiled once.
void UserEquationOnManyPoints(benchmark::State& state) {
  InitGlobals(ExecutablePath().parent_path());
  std::vector<Real> x, y;
  for (int i = 0; i < 10000; ++i) {
    x.push_back(i * 0.1L);
    // Made with a=250, b=0.002 and c=3, plus a ripple of at most 0.01. x ends at 999.9, where the
    // curve has reached about 219, so the points show enough of its bend to tell a from b.
    y.push_back(250 * (1 - std::exp(-0.002L * x.back())) + 3 + 0.01L * std::sin(i * 1.0L));
  }
  const UserFitParameter start[] = {{"a", 100}, {"b", 0.001L}, {"c", 1}};
  for (auto _ : state) {
    const std::optional<CurveFitResult> fit = FitUserEquation("y=a*(1-exp(-b*x))+c", start, x, y, "x", "y");
    if (!fit) return state.SkipWithError("The fit failed.");
    state.counters["iterations"] = fit->Iterations;
  }
}
BENCHMARK(UserEquationOnManyPoints)->Unit(benchmark::kMillisecond);

// Builds y as 5 plus j+1 times each column j, so the coefficients to be found are 1 to 10 with an
// intercept of 5, and adds a ripple of 0.001 so that the fit is not exact. x is indexed by column
// first, then by row.
void RegressionOfManyRows(benchmark::State& state) {
  const int rows = 100000, columns = 10;
  std::vector<std::vector<Real>> x(columns, std::vector<Real>(rows));
  std::vector<Real> y(rows);
  for (int i = 0; i < rows; ++i) {
    y[i] = 5;
    for (int j = 0; j < columns; ++j) {
      // Each column has its own frequency, 1.5, 2.5, 3.5 and so on, so none is a multiple of
      // another and the coefficients can be told apart.
      x[j][i] = std::sin(i * (j + 1.5L)) * (j + 1);
      y[i] += (j + 1) * x[j][i];
    }
    y[i] += 0.001L * std::cos(i * 1.0L);
  }
  const std::vector<std::string> names(columns, "x");
  for (auto _ : state) {
    if (!LinearRegression(y, x, names)) return state.SkipWithError("The regression failed.");
  }
}
BENCHMARK(RegressionOfManyRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
