/*
 * Checks the three kinds of page that ReadHelpPage can return: text cut from a sectioned file, the
 * path of a file for an outside viewer with a context number, and the listing of a library. Some
 * failures come back as a page whose text is the message, others as an empty result.
 */
#include "engine/documents/help_file.h"

#include "engine/core/errors.h"
#include "engine/documents/document.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/source_text.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using HelpFileTest = EngineTest;

TEST_F(HelpFileTest, ATopicIsItsSectionOfTheFile) {
  // A section opens with "{$" and its topic, matched in any case. What follows the topic on that
  // line is kept in capitals and joined to the next line without a break. The NPSH section meets
  // no later "}" and so runs to the end of the file.
  WriteFile("pumps.lib", "{$Head\nOf a pump.\nIn m \nsee below} more\n{$NPSH margin} x\ny=1");
  WriteFile("short.lib", "{$ONE Short help.}\nnext line\nmore}\nafter");
  const std::tuple<const char*, const char*, const char*> kCases[] = {
      {"pumps.lib", "HEAD", "Of a pump.  \r\nIn m \r\nsee below \r\n"},
      // A "}" on the opening line does not end the section: it reads on to the next line that has one.
      {"pumps.lib", "NPSH", " MARGIN} Xy=1 \r\n"},
      {"short.lib", "ONE", " SHORT HELP.}next line \r\nmore \r\n"},
      {"pumps.lib", "FLOW", "Help has not been provided for FLOW."},
      {"none.lib", "HEAD", "Help information is not available for HEAD in file none.lib.  (Error 2)"},
      // A folder in the place of the file fails as one without the topic.
      {".", "HEAD", "Help has not been provided for HEAD."},
  };
  for (const auto& [file, topic, text] : kCases) {
    EXPECT_EQ(ReadHelpPage({file, topic, true}).value().Text, text) << file << " " << topic;
  }
  // Here the missing file gives no page, unlike the sectioned none.lib above, whose page carries
  // the error text.
  EXPECT_FALSE(ReadHelpPage({"none.hlp"}));
}

TEST_F(HelpFileTest, AFileBeyondTheTextBufferIsRefusedWithItsSize) {
  // Resizing makes the file one byte too long without a buffer of that size in the test.
  std::filesystem::resize_file(WriteFile("huge.txt", ""), kMaxReadFileBytes + 1);
  for (const bool sectioned : {false, true}) {
    EXPECT_FALSE(ReadHelpPage({"huge.txt", "HEAD", sectioned}));
    EXPECT_EQ(host_.Messages.back(),
              MessageText(Msg::FileTooLong, std::to_string(kMaxReadFileBytes + 1), kMaxTextLength));
  }
}

TEST_F(HelpFileTest, OtherFormsGoToTheirViewerWithTheContextOfTheTopic) {
  WriteFile("a.chm", "");
  // A .hlp file is judged by its first characters, as the three variants here show. With no "@"
  // number, b.hlp takes 42 from b.ctx, where the topic HEAD matches "Pump head"; "@9" overrides
  // that. D.PDF finds d.pdf, so case in the name does not matter.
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
  // The text is compared whole, so neither the password nor other saved data may appear in the
  // listing.
  EXPECT_EQ(page.Text, g_source.Text);
}

}  // namespace
}  // namespace zor
