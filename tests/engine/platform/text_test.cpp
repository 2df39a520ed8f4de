/*
 * Checks the text helpers on single-byte strings and the conversions between those strings and
 * UTF-8. Case rules cover A to Z alone, and bytes above 127 pass through them unchanged. The
 * encoding tests go both ways, for plain text, file contents and paths, and include characters
 * that have no single-byte form.
 */
#include "engine/platform/text.h"

#include "engine/platform/encoding.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

TEST(Text, LinesEndInAnyStyle) {
  // A lone \r ends a line as well, so \r\r encloses an empty one, while the final \n adds none.
  EXPECT_THAT(SplitLines("a\r\nb\nc\r\rd\n"), ElementsAre("a", "b", "c", "", "d"));
  EXPECT_THAT(SplitLines("\n\nlast"), ElementsAre("", "", "last"));
  EXPECT_THAT(SplitLines(""), ElementsAre());
  EXPECT_EQ(NormalizeLineEnds("a\nb\r\n\rc"), "a\r\nb\r\n\r\nc");
}

TEST(Text, CaseIsThatOfAToZOnly) {
  EXPECT_EQ(ToUpper("t_\xE9[i]"), "T_\xE9[I]");
  // Letters compare as capitals: H comes before the underscore, whereas a small h would come after
  // it.
  EXPECT_EQ(CompareNoCase("airh2o", "Air_ha"), -1);
  // Bytes compare as unsigned; as a signed char, \xE9 would be negative and sort before z.
  EXPECT_EQ(CompareNoCase("\xE9", "z"), 1);
  EXPECT_EQ(CompareNoCase("air", "AIR"), 0);
  EXPECT_EQ(CompareNoCase("air", "AI"), 1);
  EXPECT_EQ(FindNoCase("Call cALL", "CALL", 1), 5U);
  EXPECT_FALSE(EndsWithNoCase("b", "ab"));
}

// Every byte, in every place of the word, beside neighbours that could carry into it or borrow from it.
TEST(Text, AWordUpperCasesAsItsCharactersDo) {
  for (int byte = 0; byte < 256; ++byte) {
    // All zeros, all ones and a row of z are the neighbours that would show up a carry or a borrow
    // between bytes.
    for (const uint64_t neighbours : {uint64_t{0}, ~uint64_t{0}, uint64_t{0x7A7A7A7A7A7A7A7A}}) {
      for (int place = 0; place < 8; ++place) {
        const int shift = 8 * place;
        const uint64_t word = (neighbours & ~(uint64_t{0xFF} << shift)) | uint64_t(byte) << shift;
        uint64_t expected = 0;
        for (int at = 0; at < 64; at += 8) {
          const auto c = static_cast<unsigned char>(ToUpper(static_cast<char>(word >> at)));
          expected |= uint64_t{c} << at;
        }
        ASSERT_EQ(ToUpperWord(word), expected) << "byte " << byte << " at " << place;
      }
    }
  }
}

TEST(Text, ReplacementIsNotSearchedAgain) {
  // The replacement itself matches the search when case is ignored, so searching it again would
  // never end.
  EXPECT_EQ(ReplaceAllNoCase("abAb", "ab", "AB"), "ABAB");
  EXPECT_EQ(ReplaceAll("a'b", "'", "''"), "a''b");
  EXPECT_EQ(ReplaceAll("ab", "", "x"), "ab");
}

TEST(Encoding, EveryByteSurvivesUtf8) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const EncodedText back = FromUtf8(ToUtf8(all));
  EXPECT_EQ(back.Text, all);
  EXPECT_TRUE(back.IsComplete());
  EXPECT_EQ(ToUtf8("\x80\x99\x9F\xB0"), "€™Ÿ°");
}

TEST(Encoding, ReportsWhatCannotBeStored) {
  const EncodedText encoded = FromUtf8("Δp=Δ°😀");
  // One character gives one question mark however many bytes it has in UTF-8, and the repeated Δ
  // is listed once.
  EXPECT_EQ(encoded.Text, "?p=?\xB0?");
  EXPECT_EQ(encoded.Unstorable, "Δ😀");
}

TEST(Encoding, FileIsUtf8OnlyWhenValid) {
  // The byte order mark is dropped. The expected literal is split because C would be read as a
  // further digit of \xB0.
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBFT=20 °C").Text,
            "T=20 \xB0"
            "C");
  // None of these is valid UTF-8, so the bytes are kept as they stand.
  for (const char* bytes : {"20 \xB0", "cut \xC3", "overlong \xC0\xAF", "surrogate \xED\xA0\x80"}) {
    EXPECT_EQ(DecodeFileText(bytes).Text, bytes);
  }
}

TEST(Encoding, PathsComeBackWhole) {
  for (const char* path : {"/home/José/a.zor", "/данные/熱.zor", "Ã©/x", "a\\b/"}) {
    EXPECT_EQ(PathFromText(TextFromPath(path)).native(), path);
  }
  EXPECT_EQ(TextFromPath("José"), "Jos\xE9");
  // A single-byte name may be joined to a converted path, and the whole still turns into proper
  // UTF-8.
  EXPECT_EQ(PathFromText(TextFromPath("/данные/") + "caf\xE9.txt"), "/данные/café.txt");
}

}  // namespace
}  // namespace zor
