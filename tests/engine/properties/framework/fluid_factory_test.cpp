/*
 * Checks how a property node gets its fluid from a substance name, how the trial call differs from
 * a real one, and how names are matched against the library's list of solids and liquids. Each
 * test starts with a node that has no substance yet and asks for enthalpy from temperature and
 * quality. Resolving a name may replace the node behind the caller's pointer, so pointers are
 * compared to see whether it was made again.
 */
#include "engine/core/string_table.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

class PropertyNode : public EngineTest {
 protected:
  PropertyNode() {
    node_->PropToken = Token::Enthalpy;
    inputs_ = SetInputs(*node_, std::vector<StateInput>{{kT, 0}, {kX, 0}});
  }

  std::shared_ptr<TFluid> node_ = AllocateFluid(Substance::Defer);
  PropertyInputs inputs_;
};

TEST_F(PropertyNode, IsMadeAgainOnlyWhenItsNameChanges) {
  ASSERT_TRUE(ResolveFluidName(FindOrAddName(" r134a "), node_));
  EXPECT_NEAR(CallPropertyFunction(*node_, 0, inputs_), 51.86, 0.005);
  const std::shared_ptr<TFluid> first = node_;
  ASSERT_TRUE(ResolveFluidName(FindOrAddName(" r134a "), node_));
  EXPECT_EQ(node_, first);

  // A failed name leaves the old fluid in place, with the error pending.
  EXPECT_FALSE(ResolveFluidName(FindOrAddName("Unobtainium"), node_));
  EXPECT_EQ(PendingErrorText(), "UNOBTAINIUM is not a recognized substance name.");
  EXPECT_EQ(node_, first);

  ClearError();
  ASSERT_TRUE(ResolveFluidName(FindOrAddName("Steam_IAPWS"), node_));
  EXPECT_NEAR(CallPropertyFunction(*node_, 0, inputs_), -0.04, 0.01);
}

TEST_F(PropertyNode, WithoutASubstancePassesTheTrialAndFailsWhenCalled) {
  EXPECT_TRUE(MakeTrialCall(*node_, 0));
  CallPropertyFunction(*node_, 0, inputs_);
  EXPECT_THAT(PendingErrorText(), testing::StartsWith("Enthalpy data are not available"));
}

TEST_F(PropertyNode, TheTrialCallChecksKindsAndNotValues) {
  ASSERT_TRUE(ResolveFluidName(FindOrAddName("Helium"), node_));
  EXPECT_TRUE(MakeTrialCall(*node_, 0)) << "1 C is far above its critical point";
  node_->PropToken = Token::HumRat;
  EXPECT_TRUE(MakeTrialCall(*node_, 0));
  node_->PropToken = Token::Quality;
  // Quality is already an input, as kX, so input and output are the same kind.
  EXPECT_FALSE(MakeTrialCall(*node_, 0));
  EXPECT_EQ(g_error.ErrorNumber, Msg::InputSameAsOutput);
}

TEST_F(PropertyNode, KnowsTheSolidsAndLiquidsOfTheLibrary) {
  g_folders.StartFolder = folder_;
  // Asked before the file exists, and that answer must not be kept: the name is found once the
  // file is written.
  EXPECT_FALSE(IsSolidLiquidSubstance("Copper"));
  WriteFile("Userlib/ZOR_System/Solid-Liquid_Props/Fluids.txt", "Brick\r\ncopper\r\n");
  EXPECT_TRUE(IsSolidLiquidSubstance("Copper "));
  EXPECT_FALSE(IsSolidLiquidSubstance("Cop"));
}

}  // namespace
}  // namespace zor
