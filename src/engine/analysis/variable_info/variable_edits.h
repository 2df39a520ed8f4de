#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/analysis/variable_info/rename.h"
#include "engine/analysis/variable_info/variable_sheet.h"

namespace zor {

// One round of changes to the variables of the compiled problem, which ends in Commit or Cancel.
class VariableEdits {
 public:
  VariableEdits();

  const std::vector<VariableBlock>& Blocks() const { return blocks_; }
  TypedNames& Names() { return typed_names_; }

  // Asks about each new name, passes the settings of an array's first element on to the others, and records
  // the macro lines. Another round then begins. False when a name was refused, of which the user has been
  // told.
  bool Commit();

  // Comments and the highlighting of locals stay as they are now.
  void Cancel();

 private:
  struct Copy {
    std::vector<VariableRec> Variables;  // the first is that of number 1
    std::vector<LocalVariableRec> Locals;
  };

  void TakeCopies();
  std::optional<std::vector<Rename>> ConfirmRenames();
  std::string RenameQuestion(const Rename& rename) const;

  std::vector<VariableBlock> blocks_;
  std::vector<Copy> copies_;  // for each block
  TypedNames typed_names_;
};

// Whether the solution has values that can become the block's guesses.
bool CanUpdateGuesses(VariableBlock block);

// What follows VARINFO in a macro: "Pump/x  GUESS=2 LOWER=0 UPPER=9 DISPLAY=F2 UNITS='m'". A line with an
// error changes nothing.
bool ApplyVarInfoCommand(std::string_view text);

}  // namespace zor
