#include <cmath>

#include "engine/core/substances.h"
#include "tests/engine/properties/realfluids/fluid_tests.h"

namespace zor {
namespace {

using EquationsOfStateTest = EngineTest;

TEST_F(EquationsOfStateTest, EveryRealFluidRowHasItsModel) {
  EXPECT_EQ(AllRealFluidModels().size(), 56U);
  for (int row = 0; row < kBuiltInSubstanceRows; ++row) {
    const SubstanceRec& substance = g_substances[row];
    const RealFluidModel* model = FindRealFluidModel(row);
    // R423A is listed with the real fluids, but is a Martin-Hou refrigerant.
    const bool real = substance.Kind == SubstanceKind::RealFluid && substance.Name != "R423A";
    ASSERT_EQ(model != nullptr, real) << substance.Name;
    if (model) {
      EXPECT_EQ(g_substances[model->Constants().OwnRow].Name, model->Constants().Name);
    }
  }
  EXPECT_EQ(FindRealFluidModel(static_cast<int>(Substance::R717)), &ModelNamed("Ammonia"));
  EXPECT_EQ(FindRealFluidModel(static_cast<int>(Substance::R600)), &ModelNamed("n-Butane"));
  EXPECT_EQ(FindRealFluidModel(kMaxSubstances), nullptr);
}

// Each fluid's vapour comes first, and its other rows give h and s as differences from it.
// Deuterium's dense gas was computed with the cold range of its heat capacity; its row is corrected by a
// quadrature of the difference between the two ranges from 40 K on.
TEST_F(EquationsOfStateTest, AgreeWithIndependentlyComputedStates) {
  const auto rows = ReadFigures("real_fluid_states.csv");
  ASSERT_EQ(rows.size(), 3 * 56U);
  Real vapor_h = 0, vapor_s = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0] + " " + row[1]);
    const RealFluidModel& model = ModelNamed(row[0]);
    const Real t = std::stold(row[2]), p = std::stold(row[3]), expected_density = std::stold(row[4]);
    const Real expected_s = std::stold(row[6]), tolerance = std::stold(row[7]) / 100;

    const Real density = DensityNear(expected_density, model, t, p);
    const CaloricValues caloric = model.Caloric(t, density);
    const Real h = caloric.u + p / density;
    if (row[1] == "vapour") {
      vapor_h = h;
      vapor_s = caloric.s;
    }
    EXPECT_THAT(density, IsWithin(tolerance, expected_density));
    EXPECT_THAT(h - vapor_h, IsWithin(tolerance, std::stold(row[5])));
    EXPECT_NEAR(caloric.s - vapor_s, expected_s, tolerance * std::max(std::abs(expected_s), 0.5L));
  }
}

TEST_F(EquationsOfStateTest, WaterReproducesTheVerificationStatesOfIapws95) {
  const RealFluidModel& water = ModelNamed("Steam_IAPWS");
  const Real published_r = 0.46151805L / water.Constants().SpecificGasConstant();
  const auto rows = ReadFigures("water_check_values.csv");
  ASSERT_EQ(rows.size(), 11U);
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0] + " K, " + row[1] + " kg/m^3");
    const Real t = std::stold(row[0]), density = std::stold(row[1]);
    const HeatCapacities c = water.ExactHeatCapacities(t, density).value();
    const Real sound_speed = std::sqrt(1000 * published_r * PressureSlope(water, t, density) * c.Cp / c.Cv);
    EXPECT_THAT(published_r * water.Pressure(t, density) / 1000, IsWithin(1e-8L, std::stold(row[2])));
    EXPECT_THAT(c.Cv, IsWithin(1e-8L, std::stold(row[3])));
    EXPECT_THAT(sound_speed, IsWithin(1e-8L, std::stold(row[4])));
    EXPECT_THAT(published_r * water.Caloric(t, density).s, IsWithin(1e-8L, std::stold(row[5])));
  }
}

// Differences cannot see a wrong constant of integration. Most equations put the zero of the saturated liquid
// at a customary point.
TEST_F(EquationsOfStateTest, KeepTheirOwnReferenceStates) {
  struct Case {
    const char* Fluid;
    Real T, h, s;
  };
  const Case cases[] = {
      {"R134a", 273.15L, 200, 1},   {"R22", 273.15L, 200, 1},     {"R32", 273.15L, 200, 1},
      {"R23", 273.15L, 200, 1},     {"RC318", 273.15L, 200, 1},   {"R41", 273.15L, 200, 1},
      {"Propane", 273.15L, 200, 1}, {"Ammonia", 273.15L, 200, 1}, {"Steam_IAPWS", 273.16L, 0, 0},
      {"n-Decane", 447.27L, 0, 0},  {"Hydrogen", 20.369L, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fluid);
    const RealFluidModel& model = ModelNamed(c.Fluid);
    const Real density = model.SatLiquidDensityAncillary(c.T);
    const CaloricValues liquid = model.Caloric(c.T, density);
    EXPECT_NEAR(liquid.u + model.BubblePressureAncillary(c.T) / density, c.h, 0.5);
    EXPECT_NEAR(liquid.s, c.s, 0.01);
  }
}

// The others count from the ideal gas. Per kmol at 298.15 K and 101.325 kPa, from the integrals as published.
TEST_F(EquationsOfStateTest, IntegrateIdealHeatCapacitiesFromTheirReference) {
  const std::tuple<const char*, Real, Real> cases[] = {
      {"Propylene", 0, 0},
      {"CarbonMonoxide", 8141.65L, 197.3312L},
      {"n-Heptane", 36645.587L, 99.52162L},
      {"Deuterium", 8566.932L, 134.42111L},
      {"Siloxane_1", 37434.385L, 31.80863L},
  };
  for (const auto& [name, h, s] : cases) {
    const RealFluidConstants& fluid = ModelNamed(name).Constants();
    const Real rt = fluid.SpecificGasConstant() * 298.15L;
    const CaloricValues thin = ModelNamed(name).Caloric(298.15L, 1e-9L * 101.325L / rt);
    EXPECT_NEAR((thin.u + rt) * fluid.MolWeight, h, 0.02) << name;
    EXPECT_NEAR(thin.s * fluid.MolWeight + fluid.GasConstant * std::log(1e-9L), s, 0.001) << name;
  }
}

// du = T ds - P dv ties the three results together, whatever the terms; the states lie where the Gaussian,
// non-analytic and regional terms count.
TEST_F(EquationsOfStateTest, ObeyTheFundamentalRelation) {
  const std::pair<Real, Real> reduced_states[] = {
      {0.8L, 0.03L}, {0.8L, 2.5L}, {1.01L, 0.8L}, {1.01L, 1.2L}, {1.5L, 1}};
  for (const RealFluidModel* model : AllRealFluidModels()) {
    const RealFluidConstants& fluid = model->Constants();
    for (const auto& [reduced_t, delta] : reduced_states) {
      SCOPED_TRACE(fmt::format("{} at Tr {}, delta {}", fluid.Name, reduced_t, delta));
      const Real t = reduced_t * fluid.Tc, v = fluid.Vc / delta, dt = 1e-5L * t, dv = 1e-5L * v;
      const CaloricValues a = model->Caloric(t - dt, 1 / (v - dv));
      const CaloricValues b = model->Caloric(t + dt, 1 / (v + dv));
      const Real imbalance = (b.u - a.u) - t * (b.s - a.s) + model->Pressure(t, 1 / v) * 2 * dv;
      EXPECT_LT(std::abs(imbalance), 1e-3L * fluid.SpecificGasConstant() * 2 * dt);
    }
  }
}

TEST_F(EquationsOfStateTest, AreFiniteAtTheCriticalPointAndNearItsPressure) {
  for (const RealFluidModel* model : AllRealFluidModels()) {
    const RealFluidConstants& fluid = model->Constants();
    SCOPED_TRACE(fluid.Name);
    EXPECT_THAT(model->Pressure(fluid.Tc, 1 / fluid.Vc), IsWithin(0.02L, fluid.Pc));
    EXPECT_TRUE(std::isfinite(model->Caloric(fluid.Tc, 1 / fluid.Vc).s));
  }
}

TEST_F(EquationsOfStateTest, DeuteriumIsContinuousWhereItsHeatCapacityChangesRange) {
  const RealFluidModel& deuterium = ModelNamed("Deuterium");
  for (const Real t : {40.0L, 140.0L}) {
    const CaloricValues below = deuterium.Caloric(t - 1e-6L, 1), above = deuterium.Caloric(t + 1e-6L, 1);
    EXPECT_NEAR(below.u, above.u, 1e-3);
    EXPECT_NEAR(below.s, above.s, 1e-5);
  }
}

}  // namespace
}  // namespace zor
