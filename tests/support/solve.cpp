/*
 * Puts a text through the engine's solve or check command and turns the result into a GoogleTest
 * assertion or a SolveError. Both commands go through Type, which replaces the text and marks it
 * uncompiled, and then Outcome, which words the failure.
 */
#include "tests/support/solve.h"

#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "tests/support/scripted_host.h"

namespace zor {
namespace {

// The cast throws std::bad_cast unless the current host is a ScriptedHost.
std::vector<std::string>& ShownMessages() { return dynamic_cast<ScriptedHost&>(TheHost()).Messages; }

void Type(std::string_view text) {
  SetEquationText(text);
  g_problem.EquationsCompiled = false;
}

std::string SelectedText() {
  return g_source.Text.substr(g_source.Selection.Start, g_source.Selection.Length());
}

testing::AssertionResult Outcome(bool succeeded) {
  if (succeeded) return testing::AssertionSuccess();
  return testing::AssertionFailure() << (ShownMessages().empty() ? PendingErrorText()
                                                                 : ShownMessages().back())
                                     << " [" << SelectedText() << "]";
}

}  // namespace

testing::AssertionResult Solve(std::string_view text) {
  Type(text);
  return Outcome(SolveEquations());
}

testing::AssertionResult Check(std::string_view text) {
  Type(text);
  return Outcome(CompileEquations({.CheckMode = true}));
}

SolveError ErrorOf(std::string_view text) {
  // Messages pile up in the host, so the count taken here keeps one from an earlier solve from
  // being reported as this one's.
  const size_t earlier_messages = ShownMessages().size();
  if (Solve(text)) return {};
  return {Failed() ? g_error.ErrorNumber : Msg::Cancelled,
          ShownMessages().size() > earlier_messages ? ShownMessages().back() : "", SelectedText()};
}

VariableRec& VariableOf(std::string_view name) {
  if (const int number = FindVariable(MainModule(), name)) return MainModule().Variables[number];
  ADD_FAILURE() << "There is no variable " << name;
  static VariableRec missing;
  // Cleared on each miss, because a caller may have written to the shared record through an
  // earlier reference.
  return missing = {};
}

double ValueOf(std::string_view name) { return static_cast<double>(VariableOf(name).Value); }

std::string StringOf(std::string_view name) { return NameByValue(VariableOf(name).Value); }

}  // namespace zor
