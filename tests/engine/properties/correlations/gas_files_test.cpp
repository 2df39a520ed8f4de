/*
 * Checks ideal gases whose data come from files: a text file written by the user and the binary
 * NASA.DAT. Each fixture prepares its file in Prepare, and the tests change the fixture's copy of
 * the contents first, then solve equations and compare values, warnings or errors. The user's file
 * is registered when loaded but read at the first property call, so faults in it show up in the
 * equations and not in the load.
 */
#include "engine/properties/correlations/ideal_gas/gas_files.h"

#include <cstring>

#include "engine/core/settings.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "tests/engine/properties/correlations/property_cases.h"

namespace zor {
namespace {

const std::string kMolar = "SI K kPa kJ molar";

class UserGases : public PropertyCases {
 protected:
  // cp = 29.1 + 50/tau + 2 tau, with tau = T/100.
  UserGases() {
    // Entries in order: name, molar mass, the divisor in tau, the temperature range, then ten
    // pairs of coefficient and exponent. Entries 16 to 19 are the reference temperature, pressure,
    // enthalpy and entropy. Entries 20 and 21 choose the viscosity and conductivity forms; each
    // form's range and six coefficients follow, ending at entry 37.
    lines_ = {"MyGas|of our own", "28 molar mass", "100", "250", "2000", "29.1 0", "50 -1 {a remark}", "2 1"};
    lines_.resize(15, "0 0");
    lines_.insert(lines_.end(), {"300", "100", "1000", "200", "1", "0", "200", "900", "1E-6", "0.5", "100"});
    lines_.insert(lines_.end(), {"0", "0", "0", "200", "900", "0.01", "1E-4", "0", "0", "0", "0"});
  }

  // Counts from 1, as the error messages do, and throws past the end.
  std::string& Line(int number) { return lines_.at(number - 1); }
  void Prepare() override { ASSERT_TRUE(LoadPropertyFile(WriteFile("my.IDG", JoinLines(lines_)))); }

  std::vector<std::string> lines_;
};

TEST_F(UserGases, PowerSum) {
  // From 300 to 600 K the three terms add 29.1 * 300 = 8730, 5000 ln 2 and 2700 to the reference
  // enthalpy of 1000. The pressure equals the reference, so entropy has no pressure term.
  // Viscosity at 400 K is 1E-6 * 20 / (1 + 100/400) = 1.6E-5, and conductivity 0.01 + 1E-4 * 400 =
  // 0.05.
  ExpectValues(kMolar, {
                           {"y=Enthalpy(MyGas,T=600)", 1000 + 8730 + 5000 * std::log(2) + 2700, 1e-6},
                           {"y=Entropy(MyGas,T=600,P=100)", 200 + 29.1 * std::log(2) + 50.0 / 6 + 6, 1e-9},
                           {"y=Viscosity(MyGas,T=400)", 1.6e-5, 1e-15},
                           {"y=Conductivity(MyGas,T=400)", 0.05, 1e-12},
                       });
  ExpectWarnings(kMolar, {{"y=Enthalpy(MyGas,T=200)", "250<T<2000 K.  This message can be suppressed"},
                          {"y=Viscosity(MyGas,T=1000)", "for Viscosity of MyGas"}});
  ExpectErrors(kMolar, {{"y=T_crit(MyGas)", Msg::PropertiesUnavailable}});
}

// Nitrogen, against its tables.
TEST_F(UserGases, HyperbolicFormAndCriticalData) {
  // A divisor of -1 selects the hyperbolic form, whose five coefficients replace the first five
  // pairs.
  Line(3) = "-1";
  std::copy_n(std::begin({"29105 0", "8614.9 0", "1701.6 0", "103.47 0", "909.79 0"}), 5, &Line(6));
  Line(20) = "4";
  // Critical data are optional entries after the 37th. The volume is per kg, hence the factor 28
  // on a molar basis.
  lines_.insert(lines_.end(), {"126.2 3400", "0.0032"});
  ExpectValues(kMolar, {
                           {"y=Cp(MyGas,T=1000)", 32.70, 0.05},
                           {"y=Entropy(MyGas,T=1000,P=100)", 200 + 36.38, 0.05},
                           {"y=Viscosity(MyGas,T=300)", 1.50e-5, 5e-8},
                           {"y=P_crit(MyGas)+v_crit(MyGas)", 3400 + 28 * 0.0032, 1e-9},
                       });
  ExpectErrors(kMolar, {{"y=AcentricFactor(MyGas)", Msg::PropertiesUnavailable}});
}

TEST_F(UserGases, FaultsNameTheirLine) {
  const std::vector<std::string> sound = lines_;
  const std::pair<int, const char*> kFaults[] = {{2, "heavy"}, {2, "0"},    {3, "0"}, {9, "1 x"},
                                                 {16, "-5"},   {24, "1,5"}, {37, ""}};
  // Each pass starts again from the sound entries, so just one fault is present at a time.
  for (const auto& [line, text] : kFaults) {
    lines_ = sound;
    Line(line) = text;
    ExpectErrors(kMolar, {{"y=Enthalpy(MyGas,T=300)", Msg::ReadErrorOnLine,
                           fmt::format("MyGas|of our own on line {}.", line)}});
  }
  // A file that ends early is reported at its last entry, here 10, and not at the first absent
  // one.
  lines_.resize(10);
  ExpectErrors(kMolar, {{"F$='mygas'; y=Enthalpy(F$,T=300)", Msg::ReadErrorOnLine, "line 10."}});

  lines_ = sound;
  // Form numbers without a correlation do not spoil the file; they make just that property
  // unavailable.
  Line(20) = "3";
  Line(21) = "5";
  ExpectErrors(kMolar, {{"y=Viscosity(MyGas,T=300)", Msg::PropertyDataUnavailable},
                        {"y=Conductivity(MyGas,T=300)", Msg::PropertyDataUnavailable}});
}

TEST_F(UserGases, OnlyASoundFileIsKept) {
  // The failed first read is not remembered, so restoring the file is enough to recover. After one
  // good read the data stay in memory and the file can go.
  Prepare();
  std::filesystem::remove("my.IDG");
  EXPECT_EQ(ErrorOf("y=MolarMass(MyGas)").Number, Msg::FileReadError);
  WriteFile("my.IDG", JoinLines(lines_));
  EXPECT_TRUE(Solve("y=MolarMass(MyGas)"));
  std::filesystem::remove("my.IDG");
  EXPECT_TRUE(Solve("z=Enthalpy(MyGas,T=20)"));
}

class NasaGases : public PropertyCases {
 protected:
  // Without contents the program folder stays as the build left it; otherwise it is redirected to
  // the test's own folder.
  void Prepare() override {
    if (!file_) return;
    g_folders.ProgramFolder = folder_;
    if (!file_->empty()) WriteFile("UserLib/ZOR_SYSTEM/NASA.DAT", *file_);
  }

  std::optional<std::string> file_;  // in place of the one that the build wrote; empty for none
};

// Against the JANAF tables.
TEST_F(NasaGases, Values) {
  ExpectValues(kMolar, {
                           {"y=Enthalpy(NH3,T=298.15)", -45940, 5},
                           {"y=Entropy(n2o,T=298.15,P=101.3)", 220.0, 0.05},
                           {"y=Enthalpy(O,T=3000)-Enthalpy(O,T=298.15)", 56574, 20},
                           {"F$='H2S'; y=Cp(F$,T=1000)", 45.8, 0.3},
                           {"y=Temperature(N,P=10,s=Entropy(N,T=15000,P=10))", 15000, 1e-4},
                       });
  ExpectValues("SI C kPa kJ mass", {{"y=Enthalpy(NH3,T=25)", -45940 / 17.03052, 0.5}});
  ExpectWarnings(kMolar, {{"y=Enthalpy(NH3,T=150)",
                           "The data for NH3 are valid for temperatures between  200 and 6000 K"}});
  ExpectErrors(kMolar, {{"y=Viscosity(NH3,T=300)", Msg::PropertyDataUnavailable}});
  ASSERT_TRUE(Solve("a$=Phase$(NH3,T=300,P=100); b$=Phase$(Air,T=300,P=100)"));
  EXPECT_EQ(StringOf("a$"), "ideal gas (NASA)");
  EXPECT_EQ(StringOf("b$"), "ideal gas");
}

TEST_F(NasaGases, TheFileHasItsFixedLayoutAndIsChecked) {
  const std::string whole = ReadFileBytes(BuiltProgramFolder() / "USERLIB/ZOR_SYSTEM/NASA.DAT").Bytes;
  ASSERT_EQ(whole.size() % 497, 0);
  // Record numbers start at 1 and records are 497 bytes long. The doubles inside start at
  // unaligned offsets such as 25, so they are copied out with memcpy.
  const std::string record = whole.substr((FindNasaRecord("nh3") - 1) * 497, 497);
  const std::pair<int, double> kFields[] = {{25, 17.03052}, {41, 200}, {65, 1000}, {73, 6000}, {153, -2}};
  for (const auto& [offset, expected] : kFields) {
    double value = 0;
    std::memcpy(&value, &record[offset], sizeof value);
    EXPECT_EQ(value, expected) << offset;
  }

  const std::string call = "y=Enthalpy(NH3,T=300)";
  file_ = "";
  ExpectErrors(kMolar, {{call, Msg::UnknownSubstance}});
  file_ = record.substr(0, 300);
  ExpectErrors(kMolar, {{call, Msg::FinishedText, "Error 100 while reading NASA.DAT"}});
  // Overwriting one byte keeps the record's length, so the read succeeds and the content check has
  // to catch it. The copy leaves record intact for the next case.
  file_ = std::string(record).replace(21, 1, "\4");
  ExpectErrors(kMolar, {{call, Msg::FinishedText, "Error while reading NASA.DAT"}});
  // The sound record now stands at number 1263, where the search does not find it.
  file_ = std::string(1262 * 497, '\0') + record;
  ExpectErrors(kMolar, {{call, Msg::UnknownSubstance}});
}

}  // namespace
}  // namespace zor
