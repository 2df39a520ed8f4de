#include "engine/documents/help_file.h"

#include "engine/documents/document.h"
#include "engine/equations/source_text.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using HelpFileTest = EngineTest;

TEST_F(HelpFileTest, ATopicIsItsSectionOfTheFile) {
  WriteFile("pumps.lib", "{$Head\nOf a pump.\nIn m \nsee below} more\n{$NPSH margin} x\ny=1");
  const std::pair<const char*, const char*> kCases[] = {
      {"HEAD", "Of a pump.  \r\nIn m \r\nsee below \r\n"},
      {"NPSH", " MARGIN"},
      {"FLOW", "Help has not been provided for FLOW."},
  };
  for (const auto& [topic, text] : kCases) {
    EXPECT_EQ(ReadHelpPage({"pumps.lib", topic, true}).value().Text, text);
  }
  EXPECT_EQ(ReadHelpPage({"none.lib", "HEAD", true}).value().Text,
            "Help information is not available for HEAD in file none.lib.  (Error 2)");
  EXPECT_FALSE(ReadHelpPage({"none.hlp"}));
}

TEST_F(HelpFileTest, OtherFormsGoToTheirViewerWithTheContextOfTheTopic) {
  WriteFile("a.chm", "");
  WriteFile("b.hlp", "?_");
  WriteFile("b.ctx", "7 flow\n42 Pump head\n");
  WriteFile("c.hlp", "\n  <html>");
  WriteFile("d.pdf", "");
  const std::tuple<const char*, const char*, int> kCases[] = {
      {"a.chm@42", "a.chm", 42}, {"a.chm", "a.chm", 0}, {"b.hlp", "b.hlp", 42},
      {"b.hlp@9", "b.hlp", 9},   {"c.hlp", "c.hlp", 0}, {"D.PDF", "d.pdf", 0},
  };
  for (const auto& [name, file, context] : kCases) {
    const HelpPage page = ReadHelpPage({name, "HEAD"}).value();
    EXPECT_EQ(page.OutsideFile, folder_ / file);
    EXPECT_EQ(page.Context, context) << name;
  }
}

TEST_F(HelpFileTest, AListingIsTheEquationsOfALibraryWithoutItsPassword) {
  SetEquationText("function f(x)\nf=x\nend");
  g_source.Protected = true;
  g_source.Password = "secret";
  ASSERT_TRUE(SaveDocument("f.lib", {}));
  const HelpPage page = ReadHelpPage({.HelpFile = "f.lib", .Topic = "F", .Listing = true}).value();
  EXPECT_EQ(page.Caption, "Listing of F");
  EXPECT_EQ(page.Text, g_source.Text);
}

}  // namespace
}  // namespace zor
