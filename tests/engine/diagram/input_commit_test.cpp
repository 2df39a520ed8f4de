/*
 * Commits typed entries to variables and refreshes input items from them. The first tests send
 * text through one InputCommitter, which remembers refusals between calls, so the order of commits
 * and the steps of the clock matter. Later tests call UpdateInputs and RefreshWindowInputs on the
 * global diagram. The last one covers the Ids by which FindText finds an item after the list has
 * changed.
 */
#include "engine/diagram/input_commit.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

class InputCommitTest : public EngineTest {
 protected:
  InputCommitTest() {
    number_ = NewVariable(MainModule(), "D");
    item_ = {.Kind = TextItemKind::Input, .VarNo = number_};
  }

  // Looks the variable up by number at each call, so no reference is held while a test adds more
  // variables.
  VariableRec& Variable() { return MainModule().Variables[number_]; }

  int64_t now_ = 50'000;
  // The committer asks this lambda for the time, so a test moves its clock by changing now_.
  InputCommitter committer_{[this] { return now_; }};
  int number_;
  DiagramTextRec item_;
};

TEST_F(InputCommitTest, ANumberBecomesValueAndGuessAsItsFormatWritesIt) {
  Variable().Format = {NumberStyle::Fixed, 2};
  // Blanks around and within the number are dropped, giving 1234.5, and the fixed format with two
  // decimals then writes "1234.50" back to the item.
  EXPECT_EQ(committer_.Commit(item_, " 1 234.5 ").Result, CommitResult::Accepted);
  EXPECT_EQ(Variable().Value, 1234.5L);
  EXPECT_EQ(Variable().Guess, 1234.5L);
  EXPECT_EQ(item_.Value, 1234.5L);
  EXPECT_EQ(item_.Text, "1234.50");
}

TEST_F(InputCommitTest, ARefusalSpeaksOnceASecondAndOnceForAnUnchangedEntry) {
  Variable().Value = 7;
  CommitOutcome outcome = committer_.Commit(item_, "abc");
  EXPECT_EQ(outcome.Result, CommitResult::Refused);
  EXPECT_EQ(outcome.Message, "Illegal input for D.");
  EXPECT_EQ(Variable().Value, 7);

  // At 50,999 the second since the first refusal is not over, so even a new entry is refused
  // quietly.
  now_ += 999;
  EXPECT_EQ(committer_.Commit(item_, "abcd").Result, CommitResult::RefusedQuietly);
  // The box of the first refusal may have been open for minutes: the same entry is not refused aloud again.
  now_ += 60'000;
  EXPECT_EQ(committer_.Commit(item_, "abc").Result, CommitResult::RefusedQuietly);
  // Quiet refusals neither replace the remembered entry nor restart the second: "abc" was still
  // the remembered one, and the last spoken refusal was at 50,000, so "abcd" is refused aloud at
  // 110,999.
  EXPECT_EQ(committer_.Commit(item_, "abcd").Result, CommitResult::Refused);
  now_ += 2'000;
  EXPECT_EQ(committer_.Commit(item_, "abcd").Result, CommitResult::RefusedQuietly);

  // Once an entry is taken, the old bad one counts as new.
  EXPECT_EQ(committer_.Commit(item_, "2").Result, CommitResult::Accepted);
  now_ += 2'000;
  EXPECT_EQ(committer_.Commit(item_, "abcd").Result, CommitResult::Refused);
}

TEST_F(InputCommitTest, LimitsAreCheckedUnlessTheyAreMinus9999) {
  Variable().LowerLimit = 0;
  Variable().UpperLimit = 1;
  const CommitOutcome outcome = committer_.Commit(item_, "5");
  EXPECT_EQ(outcome.Result, CommitResult::Refused);
  EXPECT_EQ(outcome.Message, "The value of D must be between 0 and 1.");

  Variable().LowerLimit = -9999;
  // With the lower limit off, -1E6 passes, while the upper limit of 1 still holds for the next
  // entry.
  EXPECT_EQ(committer_.Commit(item_, "-1E6").Result, CommitResult::Accepted);
  // Quiet because the clock has not moved since "5" was refused; the accepted entry between them
  // does not end that second.
  EXPECT_EQ(committer_.Commit(item_, "1.5").Result, CommitResult::RefusedQuietly);
}

TEST_F(InputCommitTest, StringsAndDropDownsTakeTheirText) {
  Variable().IsString = true;
  EXPECT_EQ(committer_.Commit(item_, "Steel").Result, CommitResult::Accepted);
  // A string variable holds a number that stands for the text, and NameByValue turns it back.
  EXPECT_EQ(NameByValue(Variable().Value), "Steel");

  // DropIndex counts from 0, so the chosen entry is the one for steel.
  item_.DropDown = DropDownRec{.Entries = {"Tin", "Steel // k=45"}, .DropIndex = 1};
  Variable().Value = FindOrAddName("Tin");
  // With a drop-down the typed text is not used: the item takes the chosen entry, including the
  // part after the slashes.
  committer_.Commit(item_, "ignored");
  EXPECT_EQ(item_.Text, "Steel // k=45");
  EXPECT_EQ(NameByValue(item_.Value), "Steel // k=45");
  EXPECT_EQ(NameByValue(Variable().Value), "Tin");  // until the next compile
}

TEST_F(InputCommitTest, UpdateInputsGivesInputsTheirGuessesAndLeavesResults) {
  Variable().Guess = 0.5;
  Variable().Value = 0.2;
  const int area = NewVariable(MainModule(), "A");
  MainModule().Variables[area].Value = 0.1963L;
  MainModule().Variables[area].Guess = 1;
  g_diagram.TextList = {item_, {.Kind = TextItemKind::Output, .VarNo = area}};
  g_problem.SolutionValid = true;

  // D is an input and goes from 0.2 to its guess 0.5; A is an output and keeps 0.1963 although its
  // guess is 1. The solution is marked invalid, as it no longer belongs to the inputs.
  UpdateInputs(g_diagram);
  EXPECT_EQ(Variable().Value, 0.5L);
  EXPECT_EQ(g_diagram.TextList[0].Text, "0.5");
  EXPECT_EQ(MainModule().Variables[area].Value, 0.1963L);
  EXPECT_FALSE(g_problem.SolutionValid);
}

TEST_F(InputCommitTest, ActivationDropsInputsWhoseVariableIsGone) {
  // The Id is kept rather than a reference, because the list grows and shrinks below and its items
  // may move.
  const DiagramItemId kept = g_diagram.TextList.emplace_back(item_).Id;
  g_diagram.TextList.push_back({.Kind = TextItemKind::Input, .VarNo = 40});
  g_diagram.TextList.push_back({.Kind = TextItemKind::Input, .WindowNo = 2, .VarNo = 40});
  Variable().Value = 3;

  // True reports that an item was dropped. Only window 0 is refreshed, so the item in window 2
  // stays although its variable 40 is missing too.
  EXPECT_TRUE(RefreshWindowInputs(g_diagram, 0));
  ASSERT_EQ(g_diagram.TextList.size(), 2u);
  EXPECT_EQ(FindText(g_diagram, kept)->Text, "3");
  EXPECT_EQ(g_diagram.TextList[1].WindowNo, 2);
  EXPECT_TRUE(HasInput(g_diagram));

  // A variable that the last compile left without a value keeps the text the item shows.
  for (const Real mark : {kNoValue, kNotSet}) {
    Variable().Value = mark;
    EXPECT_FALSE(RefreshWindowInputs(g_diagram, 0));
    EXPECT_EQ(FindText(g_diagram, kept)->Text, "3");
  }
}

TEST(ItemIdentityTest, CopiesAreTheSameItemAndRenewedOnesAreNot) {
  DiagramTextRec item;
  DiagramTextRec copy = item;
  EXPECT_EQ(DiagramItemId(copy.Id), DiagramItemId(item.Id));
  EXPECT_TRUE(copy == item);
  copy.Id.Renew();
  EXPECT_NE(DiagramItemId(copy.Id), DiagramItemId(item.Id));
  EXPECT_TRUE(copy == item);  // identity is no part of the content

  DiagramRec diagram;
  const DiagramItemId id = diagram.TextList.emplace_back().Id;
  // Growing the list makes it move its items in memory; the Id moves along, so FindText still
  // returns the first one.
  for (int i = 0; i < 100; ++i) diagram.TextList.emplace_back();
  ASSERT_NE(FindText(diagram, id), nullptr);
  EXPECT_EQ(FindText(diagram, id), &diagram.TextList[0]);
  diagram.TextList.erase(diagram.TextList.begin());
  EXPECT_EQ(FindText(diagram, id), nullptr);
  // No item answers to the Id 0.
  EXPECT_EQ(FindText(diagram, 0), nullptr);
}

}  // namespace
}  // namespace zor
