#pragma once

// What the directives that name files have in common.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/equations/module.h"
#include "engine/language/reader/statement.h"

namespace zor {

// Removes the items such as "/N" or "/E/N" from the text, and gives their letters in upper case. A path that
// begins alike, or anything in quotes, stays.
std::string TakeSwitches(std::string& text, std::string_view letters);

// Removes the first item from the text and gives it as written.
std::string TakeItem(std::string& text);

// An unquoted name such as F$ or F$[2].
bool NamesStringVariable(std::string_view item);

// The text that the variable of this set, or else of the main program, has been given by now.
std::optional<std::string> TextOfVariable(const ModuleRec& module, std::string_view name);

// The variable of that name in the current set, created if need be, as a known one. 0 after an error.
int MakeKnownVariable(std::string_view name, int state);

// Puts the quoted path in the place of the item `written`, if the statement stands in the equation text.
// False when it does not, or the item cannot be found there.
bool WriteFileChoice(const Statement& statement, std::string_view written, const std::filesystem::path& file);

// Ends the compile for a reason that the user has heard of, so that a second pass does not bring it up again.
void StopQuietly();

// Holds an error back while the rest of a list is worked through.
class HeldError {
 public:
  // Takes the pending error, if there is one, in the place of any kept before.
  void KeepLast();

  // Makes the error that was kept pending again. True when there is none.
  bool Release();

 private:
  std::optional<ErrorState> error_;
};

}  // namespace zor
