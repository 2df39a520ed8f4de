/*
 * Sends pictures through rich text in both directions: one written and read back unchanged, and
 * others taken from embedded objects in foreign text.
 */
#include "engine/documents/rich_text.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::Optional;

// The PNG signature is followed by filler, so the picture is recognized by its first bytes but
// cannot be drawn.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\x07');

TEST(RichTextPictureTest, APictureGoesThroughTheTextWhole) {
  const TextPicture picture{kPng, 1440, 720};
  const std::vector<TextRun> runs = {{"Before ", {}}, {{}, {}, picture}, {" after", {}}};
  const std::string rtf = WriteRichText(runs);
  EXPECT_THAT(rtf, testing::HasSubstr("{\\pict\\pngblip\\picwgoal1440\\pichgoal720\r\n89504e47"));
  EXPECT_EQ(ReadRichText(rtf), runs);
}

TEST(RichTextPictureTest, AnObjectKeepsItsPictureOrElseItsWords) {
  // The first object offers a PNG and a metafile, and the PNG is kept. The second has no picture,
  // so its result words join the text. The bare metafile vanishes, leaving two blanks between C
  // and D.
  const std::vector<TextRun> runs = ReadRichText(
      "{\\rtf1 A {\\object\\objemb{\\*\\objclass Equation.3}{\\*\\objdata 0102}"
      "{\\result{\\*\\shppict{\\pict\\pngblip\\picwgoal100\\pichgoal50 "
      "89504e47}}{\\nonshppict{\\pict\\wmetafile8 "
      "0102}}}} B {\\object{\\*\\objdata 01}{\\result words}} C {\\pict\\wmetafile8 0a0b} D}");
  EXPECT_THAT(runs, ElementsAre(Field(&TextRun::Text, "A "),
                                Field(&TextRun::Picture, Optional(TextPicture{"\x89PNG", 100, 50})),
                                Field(&TextRun::Text, " B words C  D")));
}

}  // namespace
}  // namespace zor
