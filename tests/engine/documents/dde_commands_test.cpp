#include "engine/documents/dde_commands.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(DdeCommandsTest, Service) {
  EXPECT_TRUE(IsDdeService("zor"));
  EXPECT_TRUE(IsDdeService("ZOR"));
  EXPECT_FALSE(IsDdeService("ZORX"));
  EXPECT_FALSE(IsDdeService("ZO"));
  EXPECT_FALSE(IsDdeService(""));
}

TEST(DdeCommandsTest, RequestsAndExecutes) {
  using A = DdeAction;
  struct Case {
    bool Execute;
    std::string_view Text, Second;
    DdeCommand Expected;
  };
  for (const Case& c : {
           Case{false, "SOLVE", "", {A::Solve, ""}},
           Case{false, "  solve", "", {A::Solve, ""}},
           Case{true, "SOLVE", "", {A::Solve, ""}},
           Case{true, "solve", "", {A::Ignore, ""}},
           Case{true, "RUN /m/pump.zor", "", {A::Run, "/m/pump.zor"}},
           Case{false, "RUN /m/pump.zor", " /m/other.zor ", {A::Run, "/m/other.zor"}},
           Case{true, "PLAY  /m/a.mcr ", "", {A::Play, "/m/a.mcr"}},
           Case{false, "PLAY", "/m/b.mcr", {A::Play, "/m/b.mcr"}},
           Case{true, "[Solve]", "", {A::MacroLine, "Solve"}},
           Case{false, "[solve]", "", {A::MacroLine, "SOLVE"}},
           Case{true, "QUIT", "", {A::Quit, ""}},
           Case{true, "PAUSE 5", "", {A::Ignore, ""}},
       }) {
    const DdeCommand read = c.Execute ? ReadDdeExecute(c.Text) : ReadDdeRequest(c.Text, c.Second);
    EXPECT_EQ(read, c.Expected) << (c.Execute ? "execute " : "request ") << c.Text;
  }
  EXPECT_EQ(ReadDdeExecute("RUN " + std::string(300, 'a')).Argument.size(), 251u);
}

TEST(DdeCommandsTest, ResultFileIsCutInTheFileNameOnly) {
  EXPECT_EQ(DdeResultFile("/m/PUMP.ZOR"), Path("/m/PUMP.TXT"));
  EXPECT_EQ(DdeResultFile("/m/x.zor.d/pump.zor"), Path("/m/x.zor.d/pump.TXT"));
  EXPECT_EQ(DdeResultFile("/m/model.txt"), Path("/m/model.txt.TXT"));
  EXPECT_EQ(DdeResultFile("/m/a.zorq"), Path("/m/a.TXT"));
}

}  // namespace
}  // namespace zor
