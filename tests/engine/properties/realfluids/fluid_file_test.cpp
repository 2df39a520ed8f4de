/*
 * Feeds JSON text to ReadFluidFile and checks the definition, or the error, that comes back. Most
 * tests share one fixture: they read it as it stands, with one field added, or with one piece of
 * text replaced by a fault. The expected messages quote lines and columns, so the fixture's layout
 * is part of what is tested. The later tests read the built-in files instead and compare them with
 * the models found by row, and the last one checks the region functions of Deuterium against the
 * critical temperature in its file.
 */
#include "engine/properties/realfluids/fluid_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/substances.h"
#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluid_code.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/real_fluids.h"

namespace zor {
namespace {

// A small fluid of made-up numbers with a field of most kinds.
constexpr std::string_view kFixture = R"({
  "Source": "A made-up fluid.",
  "Constants": {
    "Name": "Madeup", "OwnRow": 107, "GasConstant": 8.314472, "MolWeight": 58.07914, "Tc": 508.1,
    "Pc": 4700, "CriticalMolarDensity": 4.7, "TLower": 178.5, "TUpper": 550, "PUpper": 700000,
    "PlotTLow": 280, "PlotTHigh": 510, "HFusionPerKilogram": 98, "DipoleMoment": 2.88
  },
  "Ideal": {
    "Terms": [{"EntropyOffset": 26.7, "Tau": 7.14, "LogTau": 3, "PlanckEinsteinTemperatures": [[3.7, 310]]}],
    "Slopes": "ByDifferences"
  },
  "Residual": {
    "Form": "PolarShort",
    "Coefficients": [0.9, -2.1, -0.08, 0.06, 0.0001, -0.03, 0.7, 0.009, -0.17, -0.14, -0.07, -0.01],
    "Gaussians": [[-0.5, 2, 1.2, 20, 325, 1.16, 1]]
  },
  "SatPressure": {"Form": "Wagner", "Terms": [[-7.0, 1], [1.5, "3/2"]], "AtMostCritical": true},
  "SatLiquidDensity": {"Form": "Sum", "Root": 3, "Terms": [[1, 0], [2.0, 1]], "Refine": "Always"},
  "SatVaporDensity": {"Formula": "RackettDensity"},
  "SurfaceTension": {"TLow": "TLower", "THigh": "Tc", "Terms": [[0.0622, 1.124]]},
  "Viscosity": {
    "Kind": "Generic",
    "Gas": {"TLow": 298, "THigh": 650, "Form": "Cubic", "Unit": 1e-12, "Coef": [2173489.13, 7517.9, 45.5]}
  }
}
)";

// Most numbers are compared exactly, so the expected values are written with L suffixes and built
// from the same factors as the file's. A plain double such as 26.7 can differ from the long double
// in its last bits.
TEST(FluidFileTest, ReadsEachKindOfField) {
  const FluidFileReading reading = ReadFluidFile("madeup.json", kFixture);
  ASSERT_TRUE(reading.Definition) << reading.Error;
  const FluidDefinition& fluid = *reading.Definition;
  const RealFluidConstants& c = fluid.Constants;
  EXPECT_EQ(c.Name, "Madeup");
  // The file gives the critical density per mole and the model keeps a volume per mass: 4.7 *
  // 58.07914 is about 272.97, so Vc is about 0.003663.
  EXPECT_EQ(c.Vc, 1 / (4.7L * 58.07914L));
  // Given per kilogram but held per mole: 98 * 58.07914 is about 5691.76.
  EXPECT_EQ(c.HFusion, 98 * 58.07914L);
  // Optional constants that the file leaves out stay empty, so they can be told apart from a zero.
  EXPECT_FALSE(c.TTriplePoint.has_value());
  EXPECT_FALSE(c.LJSigma.has_value());

  ASSERT_EQ(fluid.Ideal.Terms.size(), 1u);
  EXPECT_EQ(fluid.Ideal.Terms[0].Constant, 26.7L / 8.314472L);
  // The file gives a temperature, 310, and the term holds it divided by Tc, about 0.6101. With tau
  // = Tc/T, theta * tau is then 310/T again.
  EXPECT_EQ(fluid.Ideal.Terms[0].PlanckEinstein[0].theta, 310 / 508.1L);
  EXPECT_EQ(fluid.Ideal.Slopes, Derivatives::ByDifferences);

  // The form's exponents with the file's coefficients, in the form's order.
  ASSERT_EQ(fluid.Residual.Powers.size(), std::size(kPolarShortForm));
  // The file supplies only the coefficients n. The exponents d, t and l come from the named form,
  // so a reordered form would silently pair them with the wrong coefficients.
  for (size_t i = 0; i < fluid.Residual.Powers.size(); ++i) {
    EXPECT_EQ(fluid.Residual.Powers[i].d, kPolarShortForm[i].d);
    EXPECT_EQ(fluid.Residual.Powers[i].t, kPolarShortForm[i].t);
    EXPECT_EQ(fluid.Residual.Powers[i].l, kPolarShortForm[i].l);
  }
  // The seventh coefficient must land in the seventh term, which ties the file's order to the
  // form's.
  EXPECT_EQ(fluid.Residual.Powers[6].n, 0.7L);
  ASSERT_EQ(fluid.Residual.Gaussians.size(), 1u);
  // A row's numbers are told apart by position alone: gamma is the sixth of the seven, and the
  // last one is also a plausible value, 1.
  EXPECT_EQ(fluid.Residual.Gaussians[0].gamma, 1.16L);
  // The fixture gives Slopes for the ideal part only, so the residual part must take its default.
  EXPECT_EQ(fluid.Residual.Slopes, Derivatives::Exact);

  EXPECT_EQ(fluid.SatPressure.Terms[1].k, 3.0L / 2);
  EXPECT_TRUE(fluid.SatPressure.AtMostCritical);
  EXPECT_EQ(fluid.SatLiquidDensity.Refine, Refinement::Always);
  // A formula's name is resolved to the function itself, hence the comparison of addresses.
  EXPECT_EQ(fluid.SatVaporDensity.Formula, &RackettDensity);
  ASSERT_TRUE(fluid.SurfaceTension);
  // The limits are written as "TLower" and "Tc" in the fixture, and must be replaced by the values
  // of those constants.
  EXPECT_EQ(fluid.SurfaceTension->TLow, 178.5L);
  EXPECT_EQ(fluid.SurfaceTension->THigh, 508.1L);
  EXPECT_TRUE(fluid.Viscosity);
  EXPECT_FALSE(fluid.Conductivity);
}

// A term c T in cp/R of the ideal gas, as its authors give it, is c T in cv/R too.
TEST(FluidFileTest, HeatCapacitySlopeIsTheFactorOfTInCp) {
  std::string text(kFixture);
  const std::string_view plain = "\"LogTau\": 3,";
  // The replacement repeats LogTau, so the two readings differ by the new field alone and
  // everything else cancels in the subtraction below.
  text.replace(text.find(plain), plain.size(), "\"LogTau\": 3, \"HeatCapacitySlope\": 0.002,");
  const FluidFileReading with = ReadFluidFile("madeup.json", text);
  const FluidFileReading without = ReadFluidFile("madeup.json", kFixture);
  ASSERT_TRUE(with.Definition) << with.Error;
  ASSERT_TRUE(without.Definition) << without.Error;
  // The temperatures lie on both sides of Tc = 508.1. At 300 the added heat capacity must be 0.002
  // * 300 = 0.6.
  for (const Real t : {200.0L, 300.0L, 900.0L}) {
    const Real tau = with.Definition->Constants.Tc / t;
    // cv/R of the ideal gas is -tau^2 d2alpha/dtau2, which TT holds.
    const Real added = IdealHelmholtz(without.Definition->Ideal, tau, 1).TT -
                       IdealHelmholtz(with.Definition->Ideal, tau, 1).TT;
    EXPECT_NEAR(added, 0.002L * t, 1e-15L * t) << t;
  }
}

// The text and the reading are destroyed at the end of the inner block, before the model is used.
// A view or span into either of them, kept by the model, would dangle.
TEST(FluidFileTest, ModelsOutliveTheirFile) {
  std::unique_ptr<RealFluidModel> model;
  {
    const std::string text(kFixture);
    FluidFileReading reading = ReadFluidFile("madeup.json", text);
    ASSERT_TRUE(reading.Definition) << reading.Error;
    model = MakeFluid(std::move(*reading.Definition));
  }
  EXPECT_EQ(model->Constants().Name, "Madeup");
  EXPECT_GT(model->Pressure(400, 5), 0);
}

// Replace must occur in the fixture exactly as written, and its first occurrence is exchanged for
// With. Positions in Message count from 1 and point at the field's value, not its name: "PC" is
// reported at column 11, where 4700 stands. A missing field is reported at the object that lacks
// it. Text that is not valid JSON gets a message without a field path.
struct FaultCase {
  std::string_view Replace;
  std::string_view With;
  std::string_view Message;
};

// Each a change to the fixture, and the message that it must give: the file, the field, where it stands.
const FaultCase kFaults[] = {
    {"\"Tc\": 508.1,", "", "madeup.json.Constants (line 3, column 16): the field \"Tc\" is missing"},
    {"\"Pc\"", "\"PC\"", "madeup.json.Constants.PC (line 5, column 11): no field has this name here"},
    {", -0.01]", "]",
     "madeup.json.Residual.Coefficients (line 14, column 21): the form PolarShort has 12 terms, not 11"},
    {"\"PolarShort\"", "\"PolarLong\"",
     "madeup.json.Residual.Form (line 13, column 13): no equation form has the name \"PolarLong\""},
    {"\"Form\": \"PolarShort\",", "",
     "madeup.json.Residual (line 12, column 15): either Powers or a Form is expected"},
    {"[[-0.5, 2, 1.2, 20, 325, 1.16, 1]]", "[[-0.5, 2.5, 1.2, 20, 325, 1.16, 1]]",
     "madeup.json.Residual.Gaussians[0][1] (line 15, column 26): a whole number is expected"},
    {"[[-0.5, 2, 1.2, 20, 325, 1.16, 1]]", "[[-0.5, 2, 1.2, 20, 325, 1.16]]",
     "madeup.json.Residual.Gaussians[0] (line 15, column 19): a row of 7 numbers is expected"},
    {"\"Root\": 3", "\"Root\": 0",
     "madeup.json.SatLiquidDensity.Root (line 18, column 47): a root of 1 or more is expected"},
    {"\"EntropyOffset\": 26.7, \"Tau\": 7.14, \"LogTau\": 3, \"PlanckEinsteinTemperatures\": [[3.7, 310]]",
     "\"FromHeatCapacity\": {\"Powers\": [[4, 0]]}, \"Reference\": {\"T\": 298.15, \"P\": 100, \"h\": 0, "
     "\"u\": 0}",
     "madeup.json.Ideal.Terms[0].Reference (line 9, column 71): h is given twice"},
    {"\"Always\"", "\"Allways\"",
     "madeup.json.SatLiquidDensity.Refine (line 18, column 89): \"Allways\" is none of None, Always, "
     "BelowCriticalPoint, IfSmall"},
    {"\"RackettDensity\"", "\"Rackett\"",
     "madeup.json.SatVaporDensity.Formula (line 19, column 34): no ancillary formula has the name "
     "\"Rackett\""},
    {"\"Kind\": \"Generic\"", "\"Kind\": \"Generik\"",
     "madeup.json.Viscosity.Kind (line 22, column 13): no viscosity correlation is of the kind \"Generik\""},
    {"\"THigh\": \"Tc\"", "\"THigh\": \"Tcrit\"",
     "madeup.json.SurfaceTension.THigh (line 20, column 49): a number or a fraction \"a/b\" is expected"},
    {"\"3/2\"", "\"3/2x\"",
     "madeup.json.SatPressure.Terms[1][1] (line 17, column 64): \"2x\" is not a number"},
    {"\"3/2\"", "\"3/0\"",
     "madeup.json.SatPressure.Terms[1][1] (line 17, column 64): \"3/0\" divides by zero"},
    {"\"3/2\"", "\"inf/2\"",
     "madeup.json.SatPressure.Terms[1][1] (line 17, column 64): \"inf\" is not a number"},
    {"\"CriticalMolarDensity\": 4.7,", "\"CriticalMolarDensity\": 4.7, \"Vc\": 0.004,",
     "madeup.json.Constants (line 3, column 16): one of Vc, CriticalDensity, CriticalMolarDensity and "
     "CriticalMolarVolume is expected"},
    {"A made-up fluid.", "", "madeup.json.Source (line 2, column 13): the source of the numbers is missing"},
    {"\"OwnRow\": 107,", "\"OwnRow\": 107", "madeup.json: line 4, column 37: ',' or '}' is expected"},
};

TEST(FluidFileTest, FaultsNameTheFileAndTheField) {
  for (const auto& [replace, with, message] : kFaults) {
    std::string text(kFixture);
    const size_t at = text.find(replace);
    // After an edit to the fixture a search text may no longer occur. Stopping here names it,
    // where replace() would throw on npos.
    ASSERT_NE(at, std::string::npos) << replace;
    text.replace(at, replace.size(), with);
    const FluidFileReading reading = ReadFluidFile("madeup.json", text);
    EXPECT_FALSE(reading.Definition) << replace;
    // The whole message is compared, so adding a line to the fixture shifts the expected positions
    // of the faults below it.
    EXPECT_EQ(reading.Error, message) << replace;
  }
}

// Every fluid's file is read, each is the model of the row that it names, and no two share a row.
TEST(FluidFileTest, EveryBuiltInFileReadsAsTheModelOfItsRow) {
  std::set<int> rows;
  for (const BuiltInFile& file : BuiltInFluidFiles()) {
    const FluidFileReading reading = ReadFluidFile(file.Name, file.Text);
    ASSERT_TRUE(reading.Definition) << reading.Error;
    const RealFluidConstants& constants = reading.Definition->Constants;
    // insert() reports false for a row already in the set, which is how two files claiming the
    // same row are caught.
    EXPECT_TRUE(rows.insert(constants.OwnRow).second) << file.Name;
    const RealFluidModel* model = FindRealFluidModel(constants.OwnRow);
    ASSERT_NE(model, nullptr) << file.Name;
    EXPECT_EQ(model->Constants().Name, constants.Name) << file.Name;
  }
  // And each row's model is one of the files.
  EXPECT_EQ(AllRealFluidModels().size(), BuiltInFluidFiles().size());
}

// Deuterium's regions of temperature are code in tau, which needs the critical temperature of its file.
TEST(FluidFileTest, DeuteriumRegionsEndWhereItsFileSays) {
  const RealFluidModel* deuterium = FindRealFluidModel(static_cast<int>(Substance::Deuterium));
  ASSERT_NE(deuterium, nullptr);
  const Real tc = deuterium->Constants().Tc;
  const Region cold = FindRegionCode("DeuteriumCold");
  const Region middle = FindRegionCode("DeuteriumMiddle");
  const Region warm = FindRegionCode("DeuteriumWarm");
  // An unknown name gives a null function, so all three are checked before any is called.
  ASSERT_TRUE(cold && middle && warm);
  // Here below and above are meant in tau, which is tc/T and so falls as the temperature rises:
  // above is the colder region. At 40 K the pair is middle below and cold above.
  for (const auto& [edge, below, above] :
       {std::tuple{tc / 40, middle, cold}, std::tuple{tc / 140, warm, middle}}) {
    // The edge itself belongs to the colder region alone.
    EXPECT_TRUE(above(edge, 1));
    EXPECT_FALSE(below(edge, 1));
    // The next smaller tau, a hair warmer, must already belong to the other region alone. Together
    // the four checks rule out a gap or an overlap at the edge.
    EXPECT_TRUE(below(std::nextafter(edge, Real(0)), 1));
    EXPECT_FALSE(above(std::nextafter(edge, Real(0)), 1));
  }
  EXPECT_EQ(FindRegionCode("DeuteriumHot"), nullptr);
  // The beginning of a valid name is not enough; the whole name must match.
  EXPECT_EQ(FindRegionCode("Deuter"), nullptr);
}

}  // namespace
}  // namespace zor
