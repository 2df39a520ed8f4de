// Expected values are the certified results of the NIST Statistical Reference Datasets
// (https://www.itl.nist.gov/div898/strd/), typed in with their data.

#include <cmath>

#include "engine/analysis/fits/curve_fits.h"
#include "engine/analysis/fits/fit_plots.h"
#include "engine/analysis/fits/linear_regression.h"
#include "engine/core/sentinels.h"
#include "engine/plot/curve_title.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::HasSubstr;

using FitsTest = EngineTest;

// Relative agreement to `digits` significant digits.
testing::AssertionResult Agrees(Real actual, Real certified, int digits) {
  // The certified value is the divisor, so it must not be zero; its sign does not matter, as both
  // parts are absolute.
  const Real error = std::abs(actual - certified) / std::abs(certified);
  // Half a unit of the last digit asked for: 7 digits allow a relative error of 5E-8.
  if (error <= 0.5L * std::pow(10.0L, -digits)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << fmt::format("{:.15G} is not {:.15G} to {} digits", actual, certified,
                                                    digits);
}

// Misra1a (NIST, lower difficulty): y = b1*(1-exp(-b2*x)).
const std::vector<Real> kMisraX = {77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                                   378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
const std::vector<Real> kMisraY = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02,
                                   44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};

TEST_F(FitsTest, UserEquationMatchesTheCertifiedMisra1aFit) {
  // The guesses lie well away from the solution, 500 against 238.9 and 1E-4 against 5.5E-4, so the
  // fit has to iterate to reach the certified digits.
  const UserFitParameter guesses[] = {{"b1", 500}, {"b2", 1E-4L}};
  const std::optional<CurveFitResult> fit =
      FitUserEquation("y=b1*(1-exp(-b2*x))", guesses, kMisraX, kMisraY, "x", "y");
  ASSERT_TRUE(fit) << g_error.ErrorText;
  // The order of the names decides which index of Coefficients and StandardErrors belongs to which
  // parameter, so it is settled before the numbers are compared.
  ASSERT_EQ(fit->Names, (std::vector<std::string>{"b1", "b2"}));
  EXPECT_TRUE(Agrees(fit->Coefficients[0], 2.3894212918E+02L, 7));
  EXPECT_TRUE(Agrees(fit->Coefficients[1], 5.5015643181E-04L, 7));
  EXPECT_TRUE(Agrees(fit->StandardErrors[0], 2.7070075241E+00L, 5));
  EXPECT_TRUE(Agrees(fit->StandardErrors[1], 7.2668688436E-06L, 5));
  // Residual sum of squares 1.2455138894E-01 over 14 points.
  EXPECT_TRUE(Agrees(fit->Rms, std::sqrt(1.2455138894E-01L / 14), 6));
  EXPECT_GT(fit->Iterations, 1);
  // 400 lies between two data points, 378.4 and 434.8, so this checks the fitted function itself,
  // which is about 47.2 there.
  EXPECT_NEAR(static_cast<double>(EvaluateFit(*fit, 400)),
              238.94212918 * (1 - std::exp(-5.5015643181E-04 * 400)), 1e-5);
  // The equation has the value in parentheses where the parameter b1 stood.
  EXPECT_THAT(fit->Equation, HasSubstr("y=(238.94212"));
}

TEST_F(FitsTest, PowerFitMatchesTheCertifiedDanWoodFit) {
  // DanWood (NIST, lower difficulty): y = b1*x^b2.
  const std::vector<Real> x = {1.309, 1.471, 1.490, 1.565, 1.611, 1.680};
  const std::vector<Real> y = {2.138, 3.421, 3.597, 4.340, 4.882, 5.660};
  // The 0 takes the place of the order, which only the polynomial fits in these tests set.
  const std::optional<CurveFitResult> fit = FitCurve(FitKind::Power, 0, x, y, "x", "y");
  ASSERT_TRUE(fit);
  // The certified values minimize the squared residuals of y itself. A straight line through ln(x)
  // and ln(y) weighs the points differently and would miss these digits, so it can serve as a
  // starting point at most.
  EXPECT_TRUE(Agrees(fit->Coefficients[0], 7.6886226176E-01L, 8));
  EXPECT_TRUE(Agrees(fit->Coefficients[1], 3.8604055871E+00L, 8));
  EXPECT_TRUE(Agrees(fit->StandardErrors[0], 1.8281973860E-02L, 5));
  EXPECT_TRUE(Agrees(fit->StandardErrors[1], 5.1726610913E-02L, 5));
  // The digits after the agreed ones are left open, since they may change with rounding.
  EXPECT_THAT(fit->Equation, testing::MatchesRegex("y=0\\.76886226[0-9]*\\*x\\^3\\.86040558[0-9]*"));
}

TEST_F(FitsTest, ExponentialAndLogarithmicFitsRecoverExactData) {
  std::vector<Real> x, exponential, logarithmic;
  // Starts at 1 because the logarithm of 0 does not exist. The points have no scatter, so each fit
  // must give back the constants used here.
  for (int i = 1; i <= 8; ++i) {
    x.push_back(i);
    exponential.push_back(2.5L * std::exp(-0.3L * i));
    // Without the cast std::log would take the int and return a double, and the data would lose
    // the precision of Real.
    logarithmic.push_back(1.5L - 4 * std::log(static_cast<Real>(i)));
  }
  const std::optional<CurveFitResult> exp_fit = FitCurve(FitKind::Exponential, 0, x, exponential, "x", "y");
  ASSERT_TRUE(exp_fit);
  EXPECT_TRUE(Agrees(exp_fit->Coefficients[0], 2.5L, 10));
  EXPECT_TRUE(Agrees(exp_fit->Coefficients[1], -0.3L, 10));
  EXPECT_NEAR(static_cast<double>(exp_fit->RSquared), 1, 1e-12);
  const std::optional<CurveFitResult> log_fit = FitCurve(FitKind::Logarithmic, 0, x, logarithmic, "x", "y");
  ASSERT_TRUE(log_fit);
  // Coefficients[1] is the factor of the logarithm; the constant 1.5 is the other one.
  EXPECT_TRUE(Agrees(log_fit->Coefficients[1], -4, 10));
  // A negative factor appears as a minus sign between the terms, and the last rounding errors must
  // not show as extra digits.
  EXPECT_EQ(log_fit->Equation, "y=1.5-4*ln(x)");
}

TEST_F(FitsTest, PointsThatAFitCannotTakeAreNamedByRow) {
  // Rows count from 1: row 3 has a negative x and row 4 a y of zero. The power fit already stops
  // at row 3, as it needs the logarithm of x. The exponential fit can use any x and stops only at
  // row 4, where y has no logarithm.
  const std::vector<Real> x = {1, 2, -3, 4};
  const std::vector<Real> y = {1, 2, 3, 0};
  EXPECT_FALSE(FitCurve(FitKind::Power, 0, x, y, "x", "y"));
  EXPECT_THAT(g_error.ErrorText, HasSubstr("Row 3"));
  EXPECT_FALSE(FitCurve(FitKind::Exponential, 0, x, y, "x", "y"));
  EXPECT_THAT(g_error.ErrorText, HasSubstr("Row 4"));
  // Two equations that cannot be fitted: the first calculates z, which is not the y column, and
  // the second has no parameter left to determine.
  EXPECT_FALSE(FitUserEquation("z=a*x", {}, x, y, "x", "y"));
  EXPECT_FALSE(FitUserEquation("y=3*x", {}, x, y, "x", "y"));
}

TEST_F(FitsTest, PolynomialFitIsTheOrthogonalOne) {
  const std::vector<Real> x = {0, 1, 2, 3, 4};
  const std::vector<Real> y = {1, 3, 9, 19, 33};  // 1 + 2x^2
  const std::optional<CurveFitResult> fit = FitCurve(FitKind::Polynomial, 2, x, y, "x", "y");
  ASSERT_TRUE(fit);
  // Coefficients run by rising power of x, so index 2 belongs to x^2.
  EXPECT_NEAR(static_cast<double>(fit->Coefficients[0]), 1, 1e-12);
  EXPECT_NEAR(static_cast<double>(fit->Coefficients[1]), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(fit->Coefficients[2]), 2, 1e-12);
  // 1 + 2*5^2 = 51, at an x beyond the data.
  EXPECT_NEAR(static_cast<double>(EvaluateFit(*fit, 5)), 51, 1e-10);
}

// Longley (NIST, higher difficulty): TOTEMP against GNPDEFL, GNP, UNEMP, ARMED, POP and YEAR, 1947 to 1962.
TEST_F(FitsTest, RegressionMatchesTheCertifiedLongleyResults) {
  const std::vector<Real> y = {60323, 61122, 60171, 61187, 63221, 63639, 64989, 63761,
                               66019, 67857, 68169, 66513, 68655, 69564, 69331, 70551};
  const std::vector<std::vector<Real>> x = {
      {83, 88.5, 88.2, 89.5, 96.2, 98.1, 99, 100, 101.2, 104.6, 108.4, 110.8, 112.6, 114.2, 115.7, 116.9},
      {234289, 259426, 258054, 284599, 328975, 346999, 365385, 363112, 397469, 419180, 442769, 444546, 482704,
       502601, 518173, 554894},
      {2356, 2325, 3682, 3351, 2099, 1932, 1870, 3578, 2904, 2822, 2936, 4681, 3813, 3931, 4806, 4007},
      {1590, 1456, 1616, 1650, 3099, 3594, 3547, 3350, 3048, 2857, 2798, 2637, 2552, 2514, 2572, 2827},
      {107608, 108632, 109773, 110929, 112075, 113270, 115094, 116219, 117388, 118734, 120445, 121950, 123366,
       125368, 127852, 130081},
      {1947, 1948, 1949, 1950, 1951, 1952, 1953, 1954, 1955, 1956, 1957, 1958, 1959, 1960, 1961, 1962},
  };
  // The six columns nearly depend on one another, which magnifies rounding errors. Agreement to
  // nine digits therefore tests the numerical method, and a simpler way of solving may fail here
  // while it passes on easy data.
  const std::optional<RegressionResult> result =
      LinearRegression(y, x, {"GNPDEFL", "GNP", "UNEMP", "ARMED", "POP", "YEAR"});
  ASSERT_TRUE(result) << g_error.ErrorText;
  // The constant term comes first, so six columns give seven coefficients, and index j from 1 up
  // belongs to x[j-1].
  const Real certified[] = {-3482258.63459582L, 15.0618722713733L,  -0.358191792925910E-01L,
                            -2.02022980381683L, -1.03322686717359L, -0.511041056535807E-01L,
                            1829.15146461355L};
  const Real errors[] = {890420.383607373L,  84.9149257747669L,  0.334910077722432E-01L, 0.488399681651699L,
                         0.214274163161675L, 0.226073200069370L, 455.478499142212L};
  for (int j = 0; j < 7; ++j) {
    EXPECT_TRUE(Agrees(result->Coefficients[j], certified[j], 9)) << j;
    EXPECT_TRUE(Agrees(result->StandardErrors[j], errors[j], 9)) << j;
  }
  EXPECT_TRUE(Agrees(result->RSquared, 0.995479004577296L, 12));
  // The squared residuals are divided by 16 rows less 7 coefficients, 9, before the root is taken.
  EXPECT_TRUE(Agrees(result->ResidualDeviation, 304.854073561965L, 9));
  EXPECT_EQ(result->Predicted.size(), 16u);
}

TEST_F(FitsTest, RegressionLeavesOutBlankRowsAndRefusesDependentColumns) {
  // kNotSet makes row 4 a blank one. The second x column is twice the first, so no unique pair of
  // coefficients exists for the two.
  const std::vector<Real> y = {1, 2, 3, kNotSet, 5, 7};
  const std::vector<std::vector<Real>> x = {{1, 2, 3, 4, 5, 6}, {2, 4, 6, 8, 10, 12}};
  EXPECT_FALSE(LinearRegression(y, x, {"a", "b"}));
  EXPECT_THAT(g_error.ErrorText, HasSubstr("The column b depends on the others"));
  const std::optional<RegressionResult> single = LinearRegression(y, {x[0]}, {"a"});
  ASSERT_TRUE(single);
  // The blank row is dropped and counted, not treated as an error: 6 rows less 1 leave 5.
  EXPECT_EQ(single->RowsLeftOut, 1);
  EXPECT_EQ(single->RowsUsed, 5);
  // Only the first two values of y are passed. A constant and a slope go through two points
  // exactly, which leaves nothing to estimate the errors from.
  EXPECT_FALSE(LinearRegression({y.data(), 2}, {{1, 2}}, {"a"}));
  EXPECT_THAT(g_error.ErrorText, HasSubstr("needs more than 2 complete rows"));
}

TEST_F(FitsTest, AFittedCurveJoinsItsPlotWithItsEquation) {
  const int plot_no = CreateMPRPtr();
  PlotRec data{.Source = 1};
  // The logarithmic axis of the data decides how the points of the fitted curve are spaced, which
  // is checked further down.
  data.X = {.Values = kMisraX, .ColumnName = "x", .Log = true};
  data.Y = {.Values = kMisraY, .ColumnName = "y"};
  PlotOf(plot_no)->Curves.push_back(data);
  const UserFitParameter guesses[] = {{"b1", 500}, {"b2", 1E-4L}};
  const std::optional<CurveFitResult> fit =
      FitUserEquation("y=b1*(1-exp(-b2*x))", guesses, kMisraX, kMisraY, "x", "y");
  ASSERT_TRUE(fit);
  // Curves are numbered from 1 here: the fit belongs to curve 1 and becomes curve 2, which is
  // Curves[1] below.
  ASSERT_EQ(AddFittedCurve(plot_no, 1, *fit, /*show_equation=*/true), 2);
  const MPRRec& plot = *PlotOf(plot_no);
  const PlotRec& curve = plot.Curves[1];
  EXPECT_EQ(MakePlotLineTitle(&curve), "2.  User fit of y vs x");
  // A negative source, here -4999, sets the fitted curve apart from the data with its source of 1.
  EXPECT_EQ(curve.Source, 1 - 5000);
  ASSERT_EQ(curve.NPoints(), kFittedCurvePoints);
  // The curve runs from the smallest to the largest x of the data and no further.
  EXPECT_NEAR(static_cast<double>(curve.X.Values.front()), 77.6, 1e-12);
  EXPECT_NEAR(static_cast<double>(curve.X.Values.back()), 760, 1e-9);
  // On a logarithmic axis the points are spaced evenly in the logarithm.
  EXPECT_NEAR(static_cast<double>(curve.X.Values[1] / curve.X.Values[0]),
              static_cast<double>(curve.X.Values[2] / curve.X.Values[1]), 1e-12);
  ASSERT_FALSE(plot.Texts.empty());
  // The legend of the fitted curve, with the digits that the standard errors of 2.7 and 7.3E-06 allow.
  EXPECT_EQ(plot.Texts.back().Text, "y=238.9*(1-exp(-0.0005502*x))");
  // The legend text belongs to curve 2, not to the data it was fitted to.
  EXPECT_EQ(plot.Texts.back().LegendLine, 2);
  EXPECT_NE(curve.ColorIndex, data.ColorIndex);
}

// The legend ends clear of the frame's right edge: a long equation goes on in new lines, before its terms.
TEST_F(FitsTest, TheLegendOfALongFitEndsInsideTheFrame) {
  // With these long column names a straight line still fits on one line of the legend, while a
  // polynomial of order 4 does not.
  for (const int order : {1, 4}) {
    SCOPED_TRACE(order);
    const int plot_no = CreateMPRPtr();
    PlotRec data{.Source = 1};
    data.X = {.Values = kMisraX, .ColumnName = "m_dot_water"};
    data.Y = {.Values = kMisraY, .ColumnName = "DELTAP_pipe"};
    PlotOf(plot_no)->Curves.push_back(data);
    const std::optional<CurveFitResult> fit =
        FitCurve(FitKind::Polynomial, order, kMisraX, kMisraY, "m_dot_water", "DELTAP_pipe");
    ASSERT_TRUE(fit);
    ASSERT_EQ(AddFittedCurve(plot_no, 1, *fit, /*show_equation=*/true), 2);
    const MPRRec& plot = *PlotOf(plot_no);
    const PlotTextRec& legend = plot.Texts.back();
    const std::string equation = FitLegendText(*fit, "m_dot_water", "DELTAP_pipe");
    // The width from the legend's left edge to 10 units inside the frame's right edge; each line
    // is measured against it.
    const int room = plot.Settings.Frame.Right - 10 - legend.Bounds.Left;
    std::string joined;
    int lines = 0;
    // Cuts the legend at each "\m", the two characters that begin a new line. For the last line
    // find returns npos, and substr then takes the rest of the text. The loop must leave before
    // start is set from end, because npos + 2 wraps round to 1 and the cutting would never end.
    for (size_t start = 0;;) {
      const size_t end = legend.Text.find("\\m", start);
      const std::string line = legend.Text.substr(start, end - start);
      EXPECT_LE(EstimateTextWidth(line, legend.FontSize), room) << line;
      EXPECT_FALSE(line.starts_with(" ")) << "a line starts with its term's sign";
      joined += line;
      ++lines;
      if (end == std::string::npos) break;
      start = end + 2;
    }
    // Breaking may neither drop nor add a character: the blank before a sign stays at the end of
    // the line above.
    EXPECT_EQ(joined, equation);
    EXPECT_EQ(lines > 1, order == 4) << legend.Text;
  }
}

// A subscript of a plot's text runs to a blank, "=" or ")": the legend closes the names before anything
// else would join it.
TEST_F(FitsTest, TheLegendOfAFitReadsAsItsEquation) {
  std::vector<Real> p, t;
  for (int i = 1; i <= 10; ++i) {
    p.push_back(100 * i);
    // A logarithm with a small power term added: neither the quadratic nor the power fit can match
    // it exactly, so their standard errors, which set the digits shown, are not zero.
    t.push_back(25 * std::log(p.back()) - 60 + 1E-5L * std::pow(p.back(), 1.5L));
  }
  const std::optional<CurveFitResult> quadratic = FitCurve(FitKind::Polynomial, 2, p, t, "P_2", "T_2");
  ASSERT_TRUE(quadratic);
  // P_2 stands bare before a blank, but as (P_2)^2 in the last term, where the exponent would
  // otherwise become part of the subscript.
  EXPECT_EQ(FitLegendText(*quadratic, "P_2", "T_2"), "T_2 = 46.2 + 0.133*P_2 - 6.8E-05*(P_2)^2");
  const std::optional<CurveFitResult> power = FitCurve(FitKind::Power, 0, p, t, "P_2", "T_2");
  ASSERT_TRUE(power);
  EXPECT_THAT(FitLegendText(*power, "P_2", "T_2"),
              testing::MatchesRegex(R"(T_2 = [0-9.]+\*\(P_2\)\^[0-9.]+)"));
  const UserFitParameter guesses[] = {{"a", 1}, {"b", 1}};
  const std::optional<CurveFitResult> user =
      FitUserEquation("T_2=a*ln(P_2)+b*P_2^0.5", guesses, p, t, "P_2", "T_2");
  ASSERT_TRUE(user) << g_error.ErrorText;
  // A user's equation keeps its own spacing, so there are no blanks around "=" as in the fits
  // above. The pattern accepts the second coefficient with or without parentheses, and with either
  // sign.
  EXPECT_THAT(FitLegendText(*user, "P_2", "T_2"),
              testing::MatchesRegex(R"(T_2=[0-9.]+\*ln\(P_2\)[-+][0-9.(-]+\)?\*\(P_2\)\^0\.5)"));
}

TEST_F(FitsTest, TheCorrelationPlotHasTheDataAndTheLineOfPerfectCorrelation) {
  // The largest y is not the last one, so a line drawn from the first to the last value would end
  // at 4 and fail the final check, which expects 1 to 5.
  const std::vector<Real> y = {1, 2, 3, 5, 4};
  const std::optional<RegressionResult> result = LinearRegression(y, {{1, 2, 3, 4, 5}}, {"x"});
  ASSERT_TRUE(result);
  const MPRRec& plot = *PlotOf(MakeCorrelationPlot(*result, "y"));
  ASSERT_EQ(plot.Curves.size(), 2u);
  EXPECT_EQ(plot.Curves[0].Source, kRegressionPrediction);
  // The measured values are on the x axis in the order of their rows, and the predicted ones on y.
  EXPECT_EQ(plot.Curves[0].X.Values, y);
  EXPECT_EQ(MakePlotLineTitle(&plot.Curves[0]), "predicted y vs. measured y");
  EXPECT_EQ(MakePlotLineTitle(&plot.Curves[1]), "Line of perfect correlation");
  EXPECT_EQ(plot.Curves[1].Y.Values, (std::vector<Real>{1, 5}));
}

}  // namespace
}  // namespace zor
