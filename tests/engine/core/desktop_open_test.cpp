/*
 * Checks which targets may be opened on the desktop at once and that the others open only after a
 * question has been answered.
 */
#include "engine/core/desktop_open.h"

#include <cerrno>

#include "engine/core/run_state.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using DesktopOpenTest = EngineTest;

TEST_F(DesktopOpenTest, OnlyWebPagesAndHelpDocumentsOpenWithoutAQuestion) {
  const std::pair<const char*, bool> kCases[] = {
      {"https://example.org/zor", true},
      {"HTTP://example.org", true},
      {"help/Pump.HTM", true},
      {"manual.pdf", true},
      {"Library.chm", true},
      {"notes.txt", true},
      {"/home/me/run.sh", false},
      {"launcher.desktop", false},
      {"ftp://example.org/x.txt", false},
      {"mailto:me@example.org", false},
      {"smb://server/share", false},
      {"Old.hlp", false},
      {"page.html.sh", false},
  };
  // The scheme decides first, so an ftp address asks even when it ends in .txt. For files the last
  // extension counts, hence page.html.sh asks too.
  for (const auto& [target, at_once] : kCases) EXPECT_EQ(OpensWithoutQuestion(target), at_once) << target;
}

TEST_F(DesktopOpenTest, AnythingElseIsAskedAboutAndADeclineOpensNothing) {
  const std::string target = (folder_ / "run.sh").string();
  // No answer is queued, and that counts as a decline: the call reports ECANCELED.
  EXPECT_EQ(OpenWithDesktopAsked(target).SystemError, ECANCELED);
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("Open " + target + " with the program")));

  host_.Messages.clear();
  // A batch run cannot ask, so it declines without showing the question.
  g_mode.BatchMode = true;
  EXPECT_EQ(OpenWithDesktopAsked(target).SystemError, ECANCELED);
  EXPECT_THAT(host_.Messages, IsEmpty());
}

}  // namespace
}  // namespace zor
