/*
 * Carries values between the input items of a diagram and the variables of the main module. Typed
 * text is checked and then written to item and variable together, or refused with a message that
 * is held back when it would repeat too soon. In the other direction, the update functions bring
 * the items in line with the variables. String variables hold the number of their text in a name
 * table, so they pass through the same numeric fields.
 */
#include "engine/diagram/input_commit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

constexpr int64_t kQuietMilliseconds = 1000;
// A limit of exactly this value is not checked, and each of the two limits can be off by itself.
constexpr Real kUncheckedLimit = -9999;

bool IsInput(const DiagramTextRec& item) { return item.Kind == TextItemKind::Input; }
bool IsValue(const DiagramTextRec& item) { return item.Kind != TextItemKind::Static; }

VariableRec* MainVariable(int number) { return MainModule().Variables.Find(number); }

bool BelowLimit(Real value, Real limit) { return limit != kUncheckedLimit && value < limit; }
bool AboveLimit(Real value, Real limit) { return limit != kUncheckedLimit && value > limit; }

// The entry of a string list as the current decimal separator writes the statements behind "//".
std::string EntryText(const std::string& entry) {
  // Only the statements are converted; the part before the mark stays as written.
  const size_t mark = entry.find("//");
  if (mark == entry.npos) return entry;
  return entry.substr(0, mark + 2) + ConvertSeparators(entry.substr(mark + 2), '.');
}

void ShowChosenEntry(DiagramTextRec& item, const VariableRec& variable) {
  DropDownRec& list = *item.DropDown;
  item.Text = EntryText(NameByValue(std::nearbyint(variable.Value)));
  const auto chosen = std::find(list.Entries.begin(), list.Entries.end(), item.Text);
  // When the text is not among the entries, the list keeps its former index.
  if (chosen != list.Entries.end()) list.DropIndex = static_cast<int>(chosen - list.Entries.begin());
}

}  // namespace

// Starts one millisecond beyond the quiet time, so that even an immediate first refusal is told.
// The clock is called here, so `clock_` must be declared before `last_time_`: members are
// initialized in the order of their declaration.
InputCommitter::InputCommitter(Clock clock)
    : clock_(std::move(clock)), last_time_(clock_() - kQuietMilliseconds - 1) {}

CommitOutcome InputCommitter::Refuse(const DiagramTextRec& item, std::string_view typed,
                                     std::string message) {
  const int64_t now = clock_();
  const bool told = item.VarNo == refused_variable_ && typed == refused_text_;
  // The same text for the same variable is told once, however long ago. Another text must wait:
  // after a message at 5000, one at 6000 is still quiet and one at 6001 is told. Quiet refusals
  // leave the time alone, so they do not prolong the wait.
  if (told || now - last_time_ <= kQuietMilliseconds) return {CommitResult::RefusedQuietly, {}};
  last_time_ = now;
  refused_variable_ = item.VarNo;
  refused_text_ = typed;
  return {CommitResult::Refused, std::move(message)};
}

// Also starts a quiet time, so a refusal right after an accepted input gives no message.
// Forgetting the refused text lets the same mistake be told again later.
void InputCommitter::Accept() {
  last_time_ = clock_();
  refused_variable_ = 0;
  refused_text_.clear();
}

CommitOutcome InputCommitter::Commit(DiagramTextRec& item, std::string_view typed) {
  if (!IsInput(item)) return {};
  // For a list the chosen index counts, and `typed` is ignored.
  if (item.DropDown) {
    CommitDropDown(item);
    return {};
  }
  VariableRec* variable = MainVariable(item.VarNo);
  if (!variable) return {};
  if (variable->IsString) {
    item.Text = typed;
    variable->Guess = variable->Value = item.Value = FindOrAddName(typed);
    Accept();
    return {};
  }

  // Nothing is written until the number has passed every test, so a refusal leaves the item and
  // the variable as they were. The limits themselves are allowed values.
  const std::optional<Real> number = TextToNumber(typed);
  if (!number) return Refuse(item, typed, MessageText(Msg::IllegalInput, variable->Name));
  if (BelowLimit(*number, variable->LowerLimit) || AboveLimit(*number, variable->UpperLimit)) {
    return Refuse(item, typed,
                  MessageText(Msg::ValueMustBeBetween, variable->Name,
                              FormatNumber(variable->Format, variable->LowerLimit),
                              FormatNumber(variable->Format, variable->UpperLimit)));
  }
  Accept();
  // The guess too: a document keeps guesses, and the input must be there when it is opened again.
  item.Value = variable->Value = variable->Guess = *number;
  item.Text = FormatNumberUngrouped(variable->Format, *number);
  return {};
}

// Sets only the item's text and value; the variable is not written here. An index outside the
// entries, as with an empty list, changes nothing.
void CommitDropDown(DiagramTextRec& item) {
  const DropDownRec& list = *item.DropDown;
  if (list.DropIndex < 0 || list.DropIndex >= std::ssize(list.Entries)) return;
  item.Text = list.Entries[list.DropIndex];
  item.Value = FindOrAddName(item.Text);
}

std::string InputText(const DiagramTextRec& item) {
  const VariableRec* variable = MainModule().Variables.Find(item.VarNo);
  if (!variable) return item.Text;
  // A compile that failed before reaching the variable leaves it a mark, not a value to show.
  if (variable->Value == kNoValue || variable->Value == kNotSet) return item.Text;
  if (variable->IsString) return NameByValue(std::nearbyint(variable->Value));
  return FormatNumberUngrouped(variable->Format, variable->Value);
}

void UpdateInputs(DiagramRec& diagram) {
  for (DiagramTextRec& item : diagram.TextList) {
    VariableRec* variable = IsValue(item) ? MainVariable(item.VarNo) : nullptr;
    if (!variable) continue;
    // Strings are taken from the value, numbers from the guess. A numeric input also gets its
    // guess as its value, which replaces what a calculation left there; outputs leave the variable
    // alone.
    if (variable->IsString) {
      item.Value = variable->Value;
    } else {
      item.Value = variable->Guess;
      if (IsInput(item)) variable->Value = variable->Guess;
    }
    if (!IsInput(item)) continue;
    item.Text = variable->IsString ? NameByValue(std::nearbyint(item.Value))
                                   : FormatNumberUngrouped(variable->Format, item.Value);
    // Replaces the text set just above by the form in which the entries are written, so that it
    // can be found among them.
    if (item.DropDown) ShowChosenEntry(item, *variable);
  }
  g_problem.SolutionValid = false;
}

bool RefreshWindowInputs(DiagramRec& diagram, int window_no) {
  const auto vanished = [window_no](const DiagramTextRec& item) {
    return IsInput(item) && item.WindowNo == window_no && !MainVariable(item.VarNo);
  };
  // Inputs whose variable no longer exists are removed, drop-downs included. The loop below leaves
  // the text of the remaining drop-downs alone.
  const size_t removed = std::erase_if(diagram.TextList, vanished);
  bool changed = removed > 0;
  for (DiagramTextRec& item : diagram.TextList) {
    if (!IsInput(item) || item.WindowNo != window_no || item.DropDown) continue;
    std::string text = InputText(item);
    // Compared before the move, which empties `text` of its content.
    changed = changed || text != item.Text;
    item.Text = std::move(text);
  }
  return changed;
}

bool HasInput(const DiagramRec& diagram) {
  return std::any_of(diagram.TextList.begin(), diagram.TextList.end(), IsInput);
}

bool HasInputOrOutput(const DiagramRec& diagram) {
  if (std::any_of(diagram.TextList.begin(), diagram.TextList.end(), IsValue)) return true;
  // An object placed by a variable counts as well, unless that variable is unused.
  return std::any_of(diagram.ObjectList.begin(), diagram.ObjectList.end(), [](const DiagramObject& object) {
    return std::any_of(object.Object.PositionVar.begin(), object.Object.PositionVar.end(), [](int number) {
      const VariableRec* variable = MainVariable(number);
      return variable && !variable->IsUnused();
    });
  });
}

}  // namespace zor
