/*
 * Checks refrigerants read from a property file on disk against the built-in ones, and against the
 * faults such a file can have. A test puts the file's contents in text_, mostly a sample with some
 * lines replaced, and each Expect call then restarts the engine, writes text_ to own.mhe and loads
 * it before solving. So text_ must be set before the Expect call. The last test leaves that cycle
 * and changes the file between solves, to show when it is read.
 */
#include <fmt/format.h>

#include <map>

#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "tests/engine/properties/correlations/property_cases.h"

namespace zor {
namespace {

constexpr char kUnits[] = "SI C kPa kJ mass";

// pure.mhe is Propane_mh and blend.mhe is R410A.
class RefrigerantFiles : public PropertyCases {
 protected:
  // The sample with other lines, counted from its name, and cut off after `last_line`.
  static std::string Sample(const char* name, const std::map<int, std::string>& changes = {},
                            int last_line = 999) {
    std::string text;
    int number = 0;
    for (const std::string& line :
         SplitLines(ReadFileText(SourceFolder() / "tests/engine/properties/correlations" / name).Text)) {
      // Comment lines are copied but not counted, and the engine's messages number the lines the
      // same way. With last_line at 30, the loop stops at the 31st counted line.
      if (!line.starts_with("//") && ++number > last_line) break;
      text += (changes.contains(number) ? changes.at(number) : line) + "\r\n";
    }
    return text;
  }

  // Loading succeeds even for a broken file, and its fault comes out when an equation uses the
  // fluid. That is why this can assert for the faulty samples too.
  void Prepare() override { ASSERT_TRUE(LoadPropertyFile(WriteFile("own.mhe", text_))); }

  std::string text_;
};

TEST_F(RefrigerantFiles, GiveTheValuesOfTheBuiltInRefrigerants) {
  text_ = Sample("blend.mhe", {{3, "\r\n\t400.0005"}});
  for (const char* call : {"Enthalpy({},T=5,x=0.3)", "Temperature({},P=900,h=40)", "Entropy({},T=70,P=2000)",
                           "Pressure({},T=5,x=1)", "Cp({},T=70,P=2000)", "MolarMass({})"}) {
    // The name goes into the same call twice, so the ratio of the two results must be 1 whatever
    // the property.
    const auto of = [&](const char* fluid) { return fmt::format(fmt::runtime(call), fluid); };
    ExpectValues(kUnits, {{"y=" + of("Blend") + "/" + of("R410A"), 1, 1e-12}});
  }
  ExpectValues(kUnits, {{"y=Viscosity(Blend,T=255-273.15,x=0)", 2.03110365e-4, 1e-11}});
  ExpectErrors(kUnits, {{"y=T_sat(Blend,P=900)", Msg::BlendSaturationTemperature, ""},
                        {"y=Dipole(Blend)", Msg::PropertyDataUnavailable, ""}});
  ExpectWarnings(kUnits, {{"y=Enthalpy(Blend,T=0,P=4500)", "Properties for Blend in"}});

  // Line 48 cannot make a blend of a pure fluid, and the last line needs no end.
  text_ = Trim(Sample("pure.mhe", {{3, "400.002"}, {48, "7"}}));
  ExpectValues(
      kUnits,
      {{"a=P_sat(Pure,T=0); y=T_sat(Pure,P=a)+Enthalpy(Pure,T=0,x=0)/Enthalpy(Propane_mh,T=0,x=0)", 1, 1e-9},
       {"y=Prandtl(Pure,T=20,P=100)/Prandtl(Propane_mh,T=20,P=100)", 1, 1e-12}});
}

TEST_F(RefrigerantFiles, ABlendWithoutALatentHeatFitFollowsClapeyron) {
  std::map<int, std::string> changes = {{48, "0"}};
  for (int line = 49; line <= 55; ++line) changes[line] = "";
  text_ = Sample("blend.mhe", changes);
  ExpectValues(kUnits, {{"y=Enthalpy(Blend,T=0,x=1)-Enthalpy(Blend,T=0,x=0)", 221.3, 5}});
}

TEST_F(RefrigerantFiles, TransportFitsAreCheckedWhenUsed) {
  text_ = Sample("blend.mhe", {{56, "7.2"}, {65, "-8"}, {66, "0"}, {67, "0"}});
  ExpectValues(kUnits, {{"y=ln(Viscosity(Blend,T=0,x=0))", -8, 1e-12}});
  ExpectErrors(kUnits, {{"y=Viscosity(Blend,T=50,P=100)", Msg::PropertyDataUnavailable, "Viscosity"},
                        {"y=Conductivity(Blend,T=0,x=0.0009)", Msg::TwoPhaseTransport, ""}});
}

TEST_F(RefrigerantFiles, AFaultIsReportedWithItsLine) {
  const struct {
    std::string Text;
    int Line;
  } kCases[] = {
      {Sample("blend.mhe", {}, 30), 30},        {Sample("blend.mhe", {}, 80), 80},
      {Sample("blend.mhe", {{2, "0"}}), 2},     {Sample("blend.mhe", {{5, "// too late"}}), 5},
      {Sample("blend.mhe", {{12, "1 x"}}), 12}, {Sample("blend.mhe", {{45, "-621.5"}}), 45},
      {Sample("blend.mhe", {{48, "12"}}), 48},  {Sample("blend.mhe", {{48, "6.5"}}), 48},
  };
  for (const auto& test : kCases) {
    text_ = test.Text;
    ExpectErrors(kUnits,
                 {{"y=MolarMass(Blend)", Msg::ReadErrorOnLine, fmt::format("glide on line {}.", test.Line)}});
  }
}

TEST_F(RefrigerantFiles, OnlyASoundFileIsKept) {
  text_ = Sample("blend.mhe", {}, 30);
  // Called by hand, since the solves below do not go through an Expect call and its fresh start.
  Prepare();
  EXPECT_EQ(ErrorOf("y=MolarMass(Blend)").Number, Msg::ReadErrorOnLine);
  std::filesystem::remove("own.mhe");
  // The failed read was not kept: with the file gone, the error changes from a bad line to an
  // unreadable file.
  EXPECT_EQ(ErrorOf("y=MolarMass(Blend)").Number, Msg::FileReadError);
  WriteFile("own.mhe", Sample("blend.mhe"));
  ASSERT_TRUE(Solve("y=MolarMass(Blend)"));
  std::filesystem::remove("own.mhe");
  // One good read is enough, so the fluid still works after its file is removed.
  ASSERT_TRUE(Solve("z=MolarMass(Blend)"));
  EXPECT_DOUBLE_EQ(ValueOf("z"), 72.584);
}

}  // namespace
}  // namespace zor
