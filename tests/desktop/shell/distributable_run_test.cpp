// What the author of a distributable program allows the person who runs it.

#include "desktop/shell/distributable/distributable_run.h"
#include "engine/core/run_state.h"
#include "engine/documents/distributable/distributable_record.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

class DistributableRunTest : public DesktopTest {
 protected:
  DistributableRunTest() { g_mode.DistributableMode = true; }
  ~DistributableRunTest() override { g_mode.DistributableMode = false; }
  DocumentSlot& Variant() { return g_distributable.Record.Slot(g_distributable.VariantNumber); }
};

TEST_F(DistributableRunTest, CommandsFollowTheVariantsPermissions) {
  const struct {
    SlotFlag Withheld;
    Command Id;
  } kCases[] = {
      {SlotFlag::CalculateMenu, Command::Solve},
      {SlotFlag::TableMenu, Command::NewParametricTable},
      {SlotFlag::TableMenu, Command::ParametricTables},
      {SlotFlag::PlotMenu, Command::XYPlot},
      {SlotFlag::LookupTables, Command::LookupTables},
      {SlotFlag::EquationsVisible, Command::EquationsWindow},
      {SlotFlag::EquationsVisible, Command::Find},
      {SlotFlag::FormattedVisible, Command::FormattedEquations},
      {SlotFlag::ReportWindow, Command::ReportWindow},
      {SlotFlag::SolutionWindows, Command::ResidualsWindow},
      {SlotFlag::ArraysAndIntegrals, Command::ArraysWindow},
  };
  for (const auto& row : kCases) {
    Variant() = {};
    EXPECT_TRUE(VariantAllowsCommand(row.Id)) << static_cast<int>(row.Id);
    Variant().Set(row.Withheld, false);
    EXPECT_FALSE(VariantAllowsCommand(row.Id)) << static_cast<int>(row.Id);
  }
  EXPECT_FALSE(VariantAllowsCommand(Command::Preferences));
  Variant() = {};
  EXPECT_TRUE(VariantAllowsCommand(Command::Print));
}

}  // namespace
}  // namespace zor
