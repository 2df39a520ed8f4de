/*
 * Fills a drop-down from a list file and lets a chosen entry's directives switch text items
 * between output and input. RefreshListFile works on one item and keeps its entries until the file
 * changes, while ApplyEntryDirectives works on a whole diagram and reads the variables of
 * MainModule().
 */
#include "engine/diagram/drop_downs.h"

#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using DropDownsTest = EngineTest;

TEST_F(DropDownsTest, ListFileLinesLoseTheirQuotesAndEmptyOnesGo) {
  // The blank line yields no entry, and a line holding a single quote keeps it.
  EXPECT_EQ(ListFileEntries("'Steel'\r\n\r\n'\r\nCopper // k=400\r\n"),
            (std::vector<std::string>{"Steel", "'", "Copper // k=400"}));
}

TEST_F(DropDownsTest, AChangedListFileIsReadAgainAndAGoneOneIsForgotten) {
  WriteFile("list.txt", "a\r\nb\r\n");
  DiagramTextRec item{.DropDown = DropDownRec{.Entries = {"old"}, .ListFile = "list.txt"}};
  RefreshListFile(item);
  EXPECT_EQ(item.DropDown->Entries, (std::vector<std::string>{"a", "b"}));
  // Overwriting the entries by hand exposes a second read, which would bring back "a" and "b".
  item.DropDown->Entries = {"kept"};
  RefreshListFile(item);
  EXPECT_EQ(item.DropDown->Entries, (std::vector<std::string>{"kept"})) << "unchanged: not read again";
  std::filesystem::remove(folder_ / "list.txt");
  RefreshListFile(item);
  EXPECT_TRUE(item.DropDown->ListFile.empty());
  EXPECT_EQ(item.DropDown->Entries, (std::vector<std::string>{"kept"}));
}

TEST_F(DropDownsTest, AnAskingDirectiveTurnsTheOutputOfItsVariableIntoAnInputAndBack) {
  const int rho = NewVariable(MainModule(), "rho");
  MainModule().Variables[rho].Value = 7.5;
  DiagramRec diagram;
  diagram.TextList.push_back({.Kind = TextItemKind::Output, .WindowNo = 1, .VarNo = rho});
  diagram.TextList.push_back({.Kind = TextItemKind::Output, .WindowNo = 2, .VarNo = rho});
  EXPECT_FALSE(ApplyEntryDirectives(diagram, 1, "Steel", true));
  // The result is true because an item changed. "Rho =?" finds rho despite its capital and the
  // blank.
  EXPECT_TRUE(ApplyEntryDirectives(diagram, 1, "Copper // k=400; Rho =?", true));
  EXPECT_EQ(diagram.TextList[0].Kind, TextItemKind::Input);
  EXPECT_EQ(diagram.TextList[0].Text, "7.5");
  EXPECT_EQ(diagram.TextList[1].Kind, TextItemKind::Output) << "only items of the list's window";
  // The same entry with false as last argument undoes the switch.
  ApplyEntryDirectives(diagram, 1, "Copper // k=400; rho=?", false);
  EXPECT_EQ(diagram.TextList[0].Kind, TextItemKind::Output);

  MainModule().Variables[rho].Value = -9999;  // never calculated
  MainModule().Variables[rho].Guess = 2;
  ApplyEntryDirectives(diagram, 1, "Copper // rho=?", true);
  EXPECT_EQ(diagram.TextList[0].Text, "2") << "its guess";
}

}  // namespace
}  // namespace zor
