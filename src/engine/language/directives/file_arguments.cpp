/*
 * Helpers for directives that take file names: they peel switches and items off an argument
 * string, look up the text of a string variable, make variables known, and write a chosen path
 * back into the equations. TakeSwitches and TakeItem shorten the string they are given, so the
 * order of calls decides what is left for the next one. Failures travel through the shared pending
 * error, which HeldError sets aside and restores.
 */
#include "engine/language/directives/file_arguments.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/directives/item_lists.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// The letters must be given in upper case, since only the item's own letter is converted. With
// "EN", "/e/N" passes, while "/E/" and "/Extra" do not.
bool IsSwitchItem(std::string_view item, std::string_view letters) {
  for (size_t at = 0; at < item.size(); at += 2) {
    if (item[at] != '/' || at + 1 == item.size() || !Contains(letters, ToUpper(item[at + 1]))) return false;
  }
  return true;
}

std::string_view WithoutEndSeparators(std::string_view text) {
  const char separators[] = {' ', g_separators.ListSeparator, '\0'};
  // If the text holds nothing but separators, npos + 1 wraps to 0 and it becomes empty.
  text = text.substr(0, text.find_last_not_of(separators) + 1);
  return text.substr(std::min(text.find_first_not_of(separators), text.size()));
}

}  // namespace

std::string TakeSwitches(std::string& text, std::string_view letters) {
  std::string switches;
  std::string rest;
  const char* copied = text.data();
  for (const std::string_view item : SplitItems(text)) {
    if (!IsSwitchItem(item, letters)) continue;
    switches += ToUpper(RemoveAll(item, '/'));
    // The items are views into text, so their addresses mark the stretch between two switches that
    // is copied unchanged. For this reason text is not assigned before the loop is done.
    rest.append(copied, item.data());
    copied = item.data() + item.size();
  }
  rest += std::string_view(text).substr(copied - text.data());
  text = WithoutEndSeparators(rest);
  return switches;
}

std::string TakeItem(std::string& text) {
  const std::string_view items = WithoutEndSeparators(text);
  std::string first(items.substr(0, FindItemEnd(items)));
  text = std::string(WithoutEndSeparators(items.substr(first.size())));
  return first;
}

bool NamesStringVariable(std::string_view item) { return !item.starts_with('\'') && IsStringName(item); }

std::optional<std::string> TextOfVariable(const ModuleRec& module, std::string_view name) {
  for (const ModuleRec* set : {&module, static_cast<const ModuleRec*>(&MainModule())}) {
    const VariableRec* variable = set->Variables.Find(FindVariable(*set, name));
    if (!variable || variable->IsUnused()) continue;
    // A string variable holds a position in the string table. A value outside the table counts as
    // no text, and the search goes on to the main program.
    if (variable->Value > kUnknownString && variable->Value <= StringTableSize())
      return NameByValue(variable->Value);
  }
  return {};
}

int MakeKnownVariable(std::string_view name, int state) {
  ModuleRec& module = CurrentModule();
  int number = FindModuleVariable(module, name);
  if (number == 0 && !Failed()) number = NewVariable(module, name);
  // An error that was pending before the call also gives 0, even if the variable exists.
  if (Failed()) return 0;
  // Passing through the unknowns is what puts a variable among those that are displayed.
  if (module.Variables[number].IsUnused()) AddToAppearanceOrder(module, number, name);
  if (module.Variables[number].IsUnknown()) RemoveFromAppearanceOrder(module, number);
  module.Variables[number].State = state;
  return number;
}

bool WriteFileChoice(const Statement& statement, std::string_view written,
                     const std::filesystem::path& file) {
  if (statement.Origin != StatementOrigin::Text) return false;
  const std::string_view text = std::string_view(g_source.Text).substr(0, statement.Range.End);
  // Starting at the first blank keeps a name that also occurs in the keyword from being matched
  // there.
  const size_t found = text.find(written, text.find_first_of(" \t", statement.Range.Start));
  if (found == text.npos) return false;
  EditEquationText({static_cast<int>(found), static_cast<int>(found + written.size())},
                   '\'' + TextFromPath(file) + '\'');
  MarkDocumentChanged();
  return true;
}

void StopQuietly() {
  g_run.StopRequested = true;
  Fail(Msg::Cancelled);
}

void HeldError::KeepLast() {
  if (Failed()) error_ = g_error;
  ClearError();
}

bool HeldError::Release() {
  if (error_) g_error = *error_;
  return !error_;
}

}  // namespace zor
