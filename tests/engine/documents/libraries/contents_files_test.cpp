/*
 * Checks the reading of .TOC contents files and what is built from them. A picture library gives
 * labels, headings and entries, whose call texts lead to routine names and listing keys; a table
 * library gives a lookup file and column numbers, from which a grid of rows is made. The second
 * line of the file holds the kind, and the search through the library folders reports that kind
 * for the files it finds. The tests write their files into a temporary tree and pass the resulting
 * paths on.
 */
#include "engine/documents/libraries/contents_files.h"

#include "engine/documents/libraries/library_files.h"
#include "engine/platform/encoding.h"
#include "engine/tables/files/lookup_files.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::Field;

// The layout in order: name, kind, four label lines, then entries. An entry has title, library,
// help, picture and call, split at "|"; ">" starts a group, while blank lines and those starting
// with "/" are skipped. "the end" has no "|" and closes the list without an error, so Late must
// not appear.
constexpr std::string_view kPumps =
    "Pumps\r\n-1\r\nPumps and fans\r\nby the lab\r\nversion 2\r\nhttps://example.org/pumps\r\n"
    "/ a comment\r\n\r\n"
    "First|pumps.lib|pumps.chm@12|first.bmp|W=PumpWork(m,dP)\r\n"
    ">Centrifugal\r\n"
    "Radial|pumps.lib|pumps.chm|radial.bmp|CALL Radial(n:H,Q)\r\n"
    "Mixed|pumps.lib|pumps.chm|mixed.bmp|CALL Mixed(n:H)\r\n"
    ">\r\n"
    "Axial|pumps.lib|pumps.chm|axial.bmp|y=Axial(a|b)\r\n"
    "the end\r\n"
    "Late|pumps.lib|pumps.chm|late.bmp|Late()\r\n";

TEST_F(EngineTest, APictureLibraryHasItsLabelsGroupsAndEntries) {
  const std::optional<PictureLibrary> library = ReadPictureLibrary(WriteFile("lib/pumps.TOC", kPumps));
  ASSERT_TRUE(library);
  EXPECT_THAT(library->Labels,
              ElementsAre("Pumps and fans", "by the lab", "version 2", "https://example.org/pumps"));
  // A bare ">" still opens a group, with a single space as its heading.
  EXPECT_THAT(library->Headings, ElementsAre("Centrifugal", " "));
  ASSERT_EQ(library->Entries.size(), 4u);
  const PictureEntry& first = library->Entries[0];
  // First stands before any heading, yet it shares group 0 with Radial and Mixed. That is why the
  // group counts 3 entries.
  EXPECT_EQ(first.Group, 0);
  EXPECT_EQ(first.Folder, folder_ / "lib");
  EXPECT_EQ(first.HelpRef, "pumps.chm@12");
  EXPECT_EQ(first.PictureFile, "first.bmp");
  EXPECT_EQ(library->Entries[3].Group, 1);
  EXPECT_EQ(library->Entries[3].CallText, "y=Axial(a|b)");  // the call is the rest of the line
  EXPECT_EQ(EntriesOfGroup(*library, 0), 3);
  EXPECT_EQ(EntryOfGroup(*library, 0, 1)->Title, "Radial");
  // A position or group out of range still finds an entry. Group 1 holds just Axial, so position 5
  // lands on it, and the absent group 7 gives it too.
  EXPECT_EQ(EntryOfGroup(*library, 1, 5)->Title, "Axial");
  EXPECT_EQ(EntryOfGroup(*library, 7, 0)->Title, "Axial");
  EXPECT_EQ(library->Error, "");
}

TEST_F(EngineTest, LabelsShowOnlyWhenTheKindAsksAndABadEntryEndsTheReading) {
  const std::optional<PictureLibrary> library = ReadPictureLibrary(
      WriteFile("fans.TOC",
                "Fans\r\n1\r\nA\r\nB\r\nC\r\nhttps://x\r\nOne|f.lib|f.chm|one.bmp|x=One(a)\r\n"
                "Two|f.lib|two.bmp\r\nThree|f.lib|f.chm|three.bmp|x=Three(a)\r\n"));
  // With kind 1 the four label lines are passed over and the labels stay as empty texts, so
  // Labels[3] is valid either way.
  EXPECT_THAT(library->Labels, ElementsAre("", "", "", ""));
  // Two has too few fields, which ends the reading: One, read before it, is kept and Three is not
  // reached.
  EXPECT_THAT(library->Entries, ElementsAre(Field(&PictureEntry::Title, "One")));
  EXPECT_EQ(library->Error, "Bad PicLib file: two.bmp");
  // The fourth label must look like an address, even when the kind asks for labels.
  EXPECT_THAT(
      ReadPictureLibrary(WriteFile("plain.TOC", "P\r\n-1\r\nA\r\nB\r\nC\r\nno address\r\n"))->Labels[3], "");
  EXPECT_EQ(ReadPictureLibrary(folder_ / "missing.TOC"), std::nullopt);
}

TEST(PictureBoxTest, APictureKeepsItsShapeInTheArea) {
  // The area is 213 by 160 with its corner at (8, 19). A 400 by 100 picture fills the width, its
  // height becomes 213/4 = 53, and it is centred downwards at 19 + (160 - 53)/2 = 72, all rounded
  // down.
  EXPECT_EQ(FitPicture(400, 100), (PictureBox{8, 72, 213, 53}));
  EXPECT_EQ(FitPicture(100, 400), (PictureBox{94, 19, 40, 160}));
  EXPECT_EQ(FitPicture(133, 100), (PictureBox{8, 19, 213, 160}));
  // A width of zero must not end in a division by zero.
  EXPECT_EQ(FitPicture(0, 10).Width, 0);
}

TEST_F(EngineTest, ACallNamesItsRoutineAndItsListingKey) {
  ASSERT_TRUE(ReadLibraryFile(WriteFile("pumps.lib",
                                        "FUNCTION PumpWork(m,dP)\r\nPumpWork=m*dP\r\nEND\r\n"
                                        "MODULE Radial(n:H,Q)\r\nH=n\r\nQ=n\r\nEND\r\n"),
                              Reload::Force));
  // The name is what stands between "=" or CALL and the bracket, in capitals and without spaces.
  // CALL is recognised in any case, and text with neither part is taken as the name itself.
  const std::pair<std::string_view, std::string_view> kNames[] = {{"W=PumpWork(m,dP)", "PUMPWORK"},
                                                                  {"CALL Radial(n:H,Q)", "RADIAL"},
                                                                  {" call  mixed (n:H)", "MIXED"},
                                                                  {"Plain", "PLAIN"}};
  for (const auto& [call, name] : kNames) EXPECT_EQ(RoutineNameOfCall(call), name) << call;
  EXPECT_TRUE(IsRoutineLoaded("PUMPWORK"));
  EXPECT_TRUE(IsRoutineLoaded("RADIAL"));
  EXPECT_FALSE(IsRoutineLoaded("MIXED"));
  EXPECT_EQ(PictureListingKey("W=PumpWork(m,dP)"), "Function PumpWork(");
  // The key of a CALL starts with a blank instead of a keyword, so it fits after the word MODULE
  // that declares Radial above.
  EXPECT_EQ(PictureListingKey("CALL Radial(n:H,Q)"), " Radial(");
}

TEST_F(EngineTest, ContentsFilesAreFoundOnceInEveryFolderButThoseNotToLoad) {
  WriteFile("USERLIB/pumps/pumps.TOC", kPumps);
  WriteFile("USERLIB/pumps/fans.toc", "Fans\r\n1\r\n");
  WriteFile("USERLIB/walls/R_value.TOC", "R_value\r\n-2\r\n");
  // A folder whose name starts with a dot is not searched.
  WriteFile("USERLIB/.old/old.TOC", "Old\r\n1\r\n");
  // The link gives a second way to R_value.TOC, which must still be found once.
  fs::create_directory_symlink(folder_ / "USERLIB/walls", folder_ / "USERLIB/pumps/walls_link");
  // Refusing fans.lib also leaves out fans.toc: the choice names the library, and the contents
  // file beside it follows.
  const std::vector<LibraryChoice> choices = {{TextFromPath(folder_ / "USERLIB/pumps/fans.lib"), false}};
  const std::vector<ContentsFile> found = FindContentsFiles(folder_ / "USERLIB", choices);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Name, "pumps");
  EXPECT_EQ(found[0].Kind, ContentsKind::Pictures);
  EXPECT_EQ(found[1].Name, "R_value");
  EXPECT_EQ(found[1].Kind, ContentsKind::Table);
}

TEST_F(EngineTest, ATableLibraryShowsEveryRowOfItsLookupFile) {
  WriteFile(
      "walls/resistance.txt",
      "-1 -3\nS Material\nF2 R[m^2-K/W]\nF0 t[mm]\n'Brick'\t0.8\t100\n'Glass wool'\t2.5\t\n'Foam'\t3\t50\n");
  // After the kind and four blank labels come the lookup file and then its column numbers, counted
  // from 1.
  const fs::path contents =
      WriteFile("walls/R_value.TOC", "R_value\r\n-2\r\n\r\n\r\n\r\n\r\nresistance.txt\r\n1\r\n2\r\n3\r\n");
  const std::optional<TableLibrary> library = ReadTableLibrary(contents);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->Title, "R_value");
  EXPECT_EQ(library->LookupFile, "resistance.txt");
  EXPECT_THAT(library->Columns, ElementsAre(1, 2, 3));

  const TableLibraryGrid si = TableLibraryRows(*library, folder_ / "walls", {});
  EXPECT_THAT(si.Heading, ElementsAre("Material", "[m^2-K/W]", "t"));
  ASSERT_EQ(si.Rows.size(), 3u);
  // The row of glass wool has no thickness in the file, and the grid keeps an empty cell so that
  // the columns stay aligned.
  EXPECT_THAT(si.Rows[1], ElementsAre("Glass wool", "2.5", ""));
  const TableLibraryGrid english = TableLibraryRows(*library, folder_ / "walls", {.EnglishUnits = true});
  EXPECT_EQ(english.Heading[1], "[ft^2-F-hr/Btu]");
  // English units convert the resistance column; the thickness stays 100.
  EXPECT_THAT(english.Rows[0], ElementsAre("Brick", "4.542", "100"));

  EXPECT_TRUE(TableLibraryRows({.LookupFile = "gone.csv"}, folder_, {}).Rows.empty());
  EXPECT_EQ(TableLibraryExample("R_value", "  Brick"), "R=R_value('Brick')");
  EXPECT_EQ(TableLibraryExample("R_value", "<none>"), "");
  EXPECT_EQ(TableLibraryExample("R_value", ""), "");
}

}  // namespace
}  // namespace zor
