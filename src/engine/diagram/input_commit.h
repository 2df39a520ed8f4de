#pragma once

// How what the user types into an input item of the diagram reaches its variable, and how values come back.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/diagram/diagram.h"

namespace zor {

enum class CommitResult {
  Accepted,
  Refused,         // with a message to show
  RefusedQuietly,  // the same refusal a moment ago was shown already
};

struct CommitOutcome {
  CommitResult Result = CommitResult::Accepted;
  std::string Message;  // "Illegal input for D." without a prefix
};

// Checks a typed entry against its variable. A refusal speaks at most once a second, and only once for the
// same entry of the same item however long its box stayed open, so that pressing F5 again does not stack
// message boxes; the bad value never reaches the equations.
class InputCommitter {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds since some moment
  explicit InputCommitter(Clock clock);

  // Takes `typed` into an input item: a number into its variable's value and guess, a string into the
  // string table. The item's Text becomes the entry as the variable's format writes it.
  CommitOutcome Commit(DiagramTextRec& item, std::string_view typed);

 private:
  CommitOutcome Refuse(const DiagramTextRec& item, std::string_view typed, std::string message);
  void Accept();

  Clock clock_;
  int64_t last_time_;
  // The entry refused last, until one is accepted.
  int refused_variable_ = 0;
  std::string refused_text_;
};

// The choice of an input's drop-down becomes its text and value. The variable follows at the next compile.
void CommitDropDown(DiagramTextRec& item);

// After a document is read or inputs are loaded: every input and output item takes its variable's value.
// An input's variable, whose number is its guess, takes the guess as value; outputs keep their results.
void UpdateInputs(DiagramRec& diagram);

// The text that an input shows for its variable now.
std::string InputText(const DiagramTextRec& item);

// When a window is activated: its inputs whose variables are gone are removed, the others show their values.
// Returns whether anything changed.
bool RefreshWindowInputs(DiagramRec& diagram, int window_no);

bool HasInput(const DiagramRec& diagram);
bool HasInputOrOutput(const DiagramRec& diagram);

}  // namespace zor
