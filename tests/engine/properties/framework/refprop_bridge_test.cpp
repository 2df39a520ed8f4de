#include "engine/properties/framework/refprop_bridge.h"

#include "engine/platform/bytes.h"
#include "engine/platform/text.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

class RefpropBridge : public EngineTest {
 protected:
  // The .fld files can be empty because the recording library never opens them; only their names
  // matter here.
  RefpropBridge() {
    for (const char* name : {"R32", "R125", "R134a"})
      WriteFile(std::string("lib/fluids/") + name + ".fld", "");
    std::filesystem::copy_file(BuildFolder() / "tests/recording_refprop.so", folder_ / "lib/REFP32.DLL");
    g_refprop = {folder_ / "lib", true};
  }
  // g_refprop is global, so it is reset lest the next test inherit a folder that belonged to this
  // one.
  ~RefpropBridge() override { g_refprop = {}; }

  // The old log goes first, so Calls sees only this call. text_ carries the fluid names in and any
  // message out, which is why assertions print it.
  int Run(std::string fluids, const std::vector<double>& inputs, size_t output_count = 1) {
    std::filesystem::remove("calls.txt");
    text_ = std::move(fluids);
    outputs_.assign(output_count, 0);
    return CallRefprop(text_, 0, inputs, outputs_);
  }
  std::vector<std::string> Calls() const { return SplitLines(ReadFile("calls.txt")); }

  std::string text_;
  std::vector<double> outputs_;
};

// Code 21 takes pressure before temperature, yet 300 is sent ahead of 500. The last fraction is
// not given but filled in: 1 - 0.25 = 0.75.
TEST_F(RefpropBridge, SetsUpTheComponentsAndArrangesAFlash) {
  ASSERT_EQ(Run("R32+R125", {21, 500, 300, 0.25}, 15), 0) << text_;
  EXPECT_THAT(Calls(),
              ElementsAre("FLUIDS\\|HMX.BNC|R32.FLD|R125.FLD|-1: 2 3 1", "0: 1.01 300 500 0.25 0.75"));
  EXPECT_THAT(outputs_,
              ElementsAre(100, 101, 102, 103, 105, 106, 110, 107, 108, 109, 110, 132, 133, 149, 150));
}

TEST_F(RefpropBridge, IsAProcedureOfTheEquations) {
  ASSERT_TRUE(Solve("F$='R32+R125'; T1=300\nCall ZORREFP6(F$,12,T1,500,0.25 : T,P,rho,v,h)"));
  EXPECT_EQ(Calls().back(), "0: 1.01 300 500 0.25 0.75");
  // h is the fifth output, which comes from slot 5, as slot 4 is skipped: 100 + 5 = 105.
  EXPECT_NEAR(ValueOf("h"), 105, 1e-6);

  EXPECT_THAT(ErrorOf("Call ZORREFP6('R32',12,300 : T)").Shown, HasSubstr("ZORREFP6 expects 3 inputs."));
  EXPECT_THAT(ErrorOf("Call ZORREFP6('R32',12,-2,500 : T)").Shown, HasSubstr("Too cold."));
  EXPECT_THAT(ErrorOf("Call ZORREFP6('Tea',12,300,500 : T)").Shown, HasSubstr("Tea is not a recognized"));
}

TEST_F(RefpropBridge, TranslatesEachCode) {
  const struct {
    std::vector<double> Inputs;
    const char* Sent;
    // Its size is also the number of outputs asked for; places beyond what a code delivers hold
    // -999.
    std::vector<double> Outputs;
  } kCases[] = {
      {{41, 0.5, 300}, "0: 2.01 300 2 1", {100}},
      {{25, 500, 40}, "0: 3.01 500 40 1", {100, 101}},
      {{0}, "0: 18.01 1", {100, -999}},
      {{1, 300}, "0: 12.01 300 1", {117, 118, 133, 134, 147, -999}},
      {{2, 300}, "0: 13.01 300 1", {117, 118, 133, 134, 131}},
      {{3, 500}, "0: 14.01 500 1", {116, 118, 132, 134, 147}},
      {{4, 500}, "0: 15.01 500 1", {116, 118, 132, 134, 131}},
      {{80, 300, 2}, "0: 10.01 300 2 1", {100}},
      {{90, 300, 2}, "0: 9.01 300 2 1", {100, 101}},
      {{100}, "0: 8.01 1", {100, 101, 102}},
  };
  for (const auto& test : kCases) {
    ASSERT_EQ(Run("R32", test.Inputs, test.Outputs.size()), 0) << text_;
    EXPECT_EQ(Calls().back(), test.Sent);
    EXPECT_EQ(outputs_, test.Outputs) << test.Sent;
  }
}

// The library echoes the molar quality 0.5 in slot 10. The eleventh output weighs it with slots 49
// and 32: 0.5 * 149 / (0.5 * 149 + 0.5 * 132) = 149 / 281, about 0.53.
TEST_F(RefpropBridge, WeighsTheQualityOfAMixture) {
  ASSERT_EQ(Run("R32+R125", {17, 250, 0.5, 0.25}, 11), 0);
  EXPECT_EQ(outputs_[6], 0.5);
  EXPECT_DOUBLE_EQ(outputs_[10], 149.0 / (149 + 132));
}

TEST_F(RefpropBridge, TakesFractionsFromEitherFormOfMixtureFile) {
  WriteFile("lib/MIXTURES/a.mix", "Blend\n86.2 344\n3\nR32.FLD\nR125.fld\nR134a.FLD\n0.5\n0.125\n0.4\n");
  ByteWriter file;
  file.Reserved(1);
  file.ShortString("Packed", 255);
  file.Int16(2);
  // Padding is counted from the current position, so the fraction lands at offset 309 and the
  // names at 581 whatever was written before.
  file.Reserved(309 - file.Position());
  file.Extended(0.75L);
  file.Reserved(581 - file.Position());
  file.ShortString("R125", 31);
  file.ShortString("R32", 31);
  WriteFile("lib/MIXTURES/b.MIX", file.Bytes());

  ASSERT_EQ(Run("BLEND", {12, 300, 500}), 0) << text_;
  // The file's last fraction, 0.4, is not used: the remainder 1 - 0.5 - 0.125 = 0.375 is sent. The
  // mixture is found by the name inside the file, in any case, not by the file's own name.
  EXPECT_EQ(Calls().back(), "0: 1.01 300 500 0.5 0.125 0.375");
  ASSERT_EQ(Run("packed", {12, 300, 500}), 0) << text_;
  EXPECT_THAT(Calls(), ElementsAre(HasSubstr("|R125.FLD|R32.FLD|"), "0: 1.01 300 500 0.75 0.25"));
}

TEST_F(RefpropBridge, RefusesBadCalls) {
  WriteFile("lib/MIXTURES/many.mix", "Many\n\n30000\n");
  // These fractions sum to 1, so only a check of each one's range can refuse them.
  WriteFile("lib/MIXTURES/owing.mix", "Owing\n\n2\nR32\nR125\n-0.5\n1.5\n");
  const struct {
    const char* Fluids;
    std::vector<double> Inputs;
    size_t Outputs;
    int Mode;
    const char* Text;
  } kCases[] = {
      {"R32", {12, 300}, 1, 1, "ZORREFP6 expects 3 inputs."},
      {"R32+R125", {12, 300, 500, 1.5}, 1, 2, "Mole fractions must be"},
      {"R32+R125+R134a", {12, 300, 500, -0.25, 0.5}, 1, 2, "Mole fractions must be"},
      {"Owing", {12, 300, 500}, 1, 2, "Mole fractions must be"},
      {"R32+R32+R32+R32+R32+R32", {0}, 1, 3, "expects 1 to 5 components"},
      {"Many", {0}, 1, 3, "expects 1 to 5 components"},
      {"R32", {90, 300, 2}, 3, 4, "ZORREFP6 expects to return2 (or fewer) outputs."},
      {"R32+R99", {0}, 1, 5, "R99 is not a recognized fluid name."},
      {"R32", {55, 1, 2}, 1, 99, "ZORREFP6 does not recognize a calculation code of 55."},
      {"R32", {12, -5, 500}, 1, 7, "Too cold."},
      {"elsewhere\\R32", {0}, 1, 99, "Error 0 while reading elsewhere\\REFP32.DLL."},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(Run(test.Fluids, test.Inputs, test.Outputs), test.Mode) << test.Fluids;
    EXPECT_THAT(text_, HasSubstr(test.Text));
    // A refused or failed call leaves no partial results: every output requested reads -999.
    EXPECT_THAT(outputs_, Each(-999));
  }
}

// Input -1 makes the library return -7. Unlike the positive 7 for -5, a negative mode keeps the
// outputs, and the message loses its trailing blanks.
TEST_F(RefpropBridge, DeliversResultsThatComeWithARemark) {
  EXPECT_EQ(Run("R32", {12, -1, 500}), -7);
  EXPECT_EQ(text_, "Too cold.");
  EXPECT_THAT(outputs_, ElementsAre(100));
}

TEST_F(RefpropBridge, AsksForTheFolderAndNeverLoadsByBareName) {
  g_refprop = {};
  // A copy in the current folder would be picked up by a load by bare name, so the 99 below shows
  // that none happens.
  std::filesystem::copy_file("lib/REFP32.DLL", "REFP32.DLL");
  EXPECT_EQ(CallRefprop(text_, -1, {}, {}), -1);
  EXPECT_THAT(text_, testing::StartsWith("Call ZORREFP6("));
  EXPECT_EQ(Run("R32", {0}), 99);
  EXPECT_THAT(host_.Messages, testing::IsEmpty());

  host_.ChosenPaths = {folder_ / "lib"};
  EXPECT_EQ(Run("R32", {0}), 0);
  EXPECT_EQ(Run("R32", {0}), 0);
  // Two runs succeed but leave a single message, so the notice is not repeated.
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("ZORREFP6 has been revised.")));
}

}  // namespace
}  // namespace zor
