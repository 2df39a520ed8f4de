/*
 * Checks curve fits against data with known answers, by solving a CALL as a user would write it
 * and by calling the procedure directly. Both ways pass all x values first and then all y values.
 */
#include "engine/analysis/curve_fit.h"

#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using CurveFitTest = EngineTest;

// The first set of Anscombe, Am. Stat. 27 (1973) 17.
TEST_F(CurveFitTest, AStraightLineComesWithItsStatistics) {
  ASSERT_TRUE(
      Solve("CALL CurveFit1D('Linear',10,8,13,9,11,14,6,4,12,7,5,"
            "8.04,6.95,7.58,8.81,8.33,9.96,7.24,4.26,10.84,4.82,5.68:a,b,rms,bias,r2,sa,sb)"));
  EXPECT_NEAR(ValueOf("a"), 3.0001, 1e-4);
  EXPECT_NEAR(ValueOf("b"), 0.5001, 1e-4);
  // The residual sum of squares, 13.76, is divided by the 11 points and not by the 9 degrees of
  // freedom.
  EXPECT_NEAR(ValueOf("rms"), std::sqrt(13.76 / 11), 1e-3);
  EXPECT_NEAR(ValueOf("r2"), 0.667, 1e-3);
  EXPECT_NEAR(ValueOf("sb"), 0.118, 1e-3);
}

// Wampler, J. Am. Stat. Assoc. 65 (1970) 549, raised to the eighth degree: every coefficient is 1.
TEST_F(CurveFitTest, AnIllConditionedPolynomialIsRecovered) {
  std::vector<Real> points(42);
  for (int x = 0; x <= 20; ++x) {
    points[x] = x;
    // Horner's scheme, starting from 0: nine passes give 1+x+...+x^8, for x=2 the values 1, 3, 7
    // and finally 511.
    for (int power = 0; power <= 8; ++power) points[21 + x] = points[21 + x] * x + 1;
  }
  std::vector<Real> coefficients(9);
  CallCurveFit1D("POLY8", points, coefficients);
  for (const Real coefficient : coefficients) EXPECT_NEAR(coefficient, 1, 1e-7);
}

TEST_F(CurveFitTest, BadRequestsAreRefused) {
  // In the last case both points have x=2, so they count as one.
  const std::pair<const char*, Msg> kCases[] = {
      {"CALL CurveFit1D('POLY1',1,2,3:a,b)", Msg::FitNeedsPairs},
      {"CALL CurveFit1D('POLY9',1,2,3,4:a,b)", Msg::UnknownFitType},
      {"CALL CurveFit1D('POLY2',1,2,3,4:a,b,c)", Msg::TooFewPointsForFit},
      {"CALL CurveFit1D('POLY1',2,2,3,4:a,b)", Msg::TooFewPointsForFit},
  };
  for (const auto& [text, message] : kCases) EXPECT_EQ(ErrorOf(text).Number, message) << text;
}

}  // namespace
}  // namespace zor
