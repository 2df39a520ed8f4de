/*
 * Compiles one statement by sending it to the handler for its kind. CompileStatement records where
 * the text stands and clears the last error; labels, REPEAT, UNTIL, IF and PRINT are then
 * recognised only while a routine is being compiled, and elsewhere a text is either a CALL or an
 * equation. Loops and branches are reduced to simpler statements: REPEAT becomes a generated
 * label, and UNTIL an IF that jumps back to it. The stack of open loops in g_compile.Repeats pairs
 * the two, so the statements of a routine must arrive in order.
 */
#include "engine/language/compiler/statement.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/call_statement.h"
#include "engine/language/compiler/conditions.h"
#include "engine/language/compiler/equation.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Takes `keyword` and the blanks after it off the front of the statement, if it is there.
bool TakeKeyword(std::string_view& statement, std::string_view keyword) {
  if (!StartsWithKeyword(statement, keyword)) return false;
  // Has to run before the cut below, while the keyword as typed is still at the front of the view.
  FixNameCase(statement.substr(0, keyword.size()), keyword, NameKind::Keyword);
  statement = TrimLeft(statement.substr(keyword.size()));
  return true;
}

// Compiles what follows THEN or ELSE, and moves it from the routine's list into the IF statement.
bool CompileBranch(std::string_view text, std::unique_ptr<EquationRec>& branch) {
  EquationList& statements = ListBeingCompiled();
  // The branch must add exactly one statement to the list. A branch that adds none or several
  // cannot be held by the IF and is a syntax error.
  const size_t count = statements.size();
  if (!CompileEquation(text)) return false;
  if (statements.size() != count + 1) return Fail(Msg::IfSyntax);
  branch = std::move(statements.back());
  statements.pop_back();
  return true;
}

// Also serves UNTIL, which passes a ready-made branch. `branches` is the text after THEN, with the
// ELSE part if there is one.
bool CompileIfThen(std::string_view condition, bool negated, std::string_view branches) {
  const std::optional<std::string> rewritten = RewriteCondition(condition, negated);
  if (!rewritten) return false;
  if (!CompileCondition(*rewritten, fmt::format("{} {}", negated ? "IFNOT" : "IF", Trim(condition))))
    return false;
  // CompileCondition leaves its statement last in the list. The reference stays good while the
  // branches are added and removed, because the list holds pointers and the record itself does not
  // move.
  EquationRec& statement = *ListBeingCompiled().back();

  const size_t else_position = FindTopLevelWord(branches, "ELSE");
  // With no ELSE the position is kNotFound and the whole text is the THEN branch.
  if (!CompileBranch(branches.substr(0, else_position), statement.ThenBranch)) return false;
  if (else_position == kNotFound) return true;
  std::string_view else_part = branches.substr(else_position);
  return TakeKeyword(else_part, "ELSE") ? CompileBranch(else_part, statement.ElseBranch)
                                        : Fail(Msg::IfSyntax);
}

// `text` is what follows IF or IFNOT.
bool CompileIfStatement(std::string_view text, bool negated) {
  const size_t then_position = FindTopLevelWord(text, "THEN");
  // Clamped because substr throws for a start beyond the end. Without THEN the rest is empty,
  // TakeKeyword fails and MissingThen is reported.
  std::string_view branches = text.substr(std::min(then_position, text.size()));
  if (!TakeKeyword(branches, "THEN")) return Fail(Msg::MissingThen);
  return CompileIfThen(text.substr(0, then_position), negated, branches);
}

// Labels belong to their routine, so each routine numbers its loops afresh.
RepeatLoops& LoopsOfRoutine() {
  RepeatLoops& loops = g_compile.Repeats;
  // Replaces the whole record, so open loops and labels of the previous routine do not leak into
  // this one.
  if (loops.Routine != g_problem.CurrentFunction) loops = {g_problem.CurrentFunction, 0, {}};
  return loops;
}

bool CompileRepeat() {
  RepeatLoops& loops = LoopsOfRoutine();
  // The first loop asks for the base label plus 1, the second for plus 2. The counter goes up only
  // after a label was obtained, so the error names the number of loops that did fit.
  const std::optional<int> label = TakeGeneratedLabel(kRepeatLabelBase + loops.RepeatCounter + 1);
  if (!label) return FailWithTooManyStatements("REPEAT", loops.RepeatCounter);
  ++loops.RepeatCounter;
  loops.RepeatStack.push_back(*label);
  g_compile.RepeatSeen = true;
  return CompileEquation(fmt::format("{}:", *label));
}

// Closes the innermost open loop. UNTIL X>3 compiles as IFNOT X>3 THEN GOTO label, so the loop
// repeats as long as the condition is false.
bool CompileUntil(std::string_view condition) {
  std::vector<int>& open_loops = LoopsOfRoutine().RepeatStack;
  if (open_loops.empty()) return FailWithHelp(help::kRepeatUntil, Msg::UnbalancedRepeat);
  const int label = open_loops.back();
  open_loops.pop_back();
  return CompileIfThen(condition, true, fmt::format("GOTO {}", label));
}

// PRINT must be followed by a slash or a blank, so "Print=3" is still compiled as an equation.
bool IsPrintStatement(std::string_view statement) {
  return StartsWithNoCase(statement, "PRINT/") ||
         (StartsWithNoCase(statement, "PRINT ") && StartsWithKeyword(statement, "PRINT"));
}

// Blanks out every "/A" that is a word of its own, and says whether there was one.
bool TakeAppendSwitch(std::string& text) {
  bool found = false;
  for (size_t i = 0; (i = FindTopLevel(text, "/", i)) != kNotFound; ++i) {
    const std::string_view rest = std::string_view(text).substr(i + 1);
    // The switch must end the text or be followed by a blank or a quote, so a path such as
    // "/Apple" is not taken for it.
    const bool ends_word = rest.size() == 1 || (rest.size() > 1 && (rest[1] == ' ' || rest[1] == '\''));
    if ((i == 0 || text[i - 1] == ' ') && StartsWithNoCase(rest, "A") && ends_word) {
      // Overwriting with blanks keeps the length, so the search can go on from the same position.
      text[i] = text[i + 1] = ' ';
      found = true;
    }
  }
  return found;
}

// `text` is what follows PRINT: a file, perhaps the switch to append to it, and the values.
bool CompilePrint(std::string text) {
  // Must come first, because `items`, `file` and `values` are views of the text it changes.
  const bool append = TakeAppendSwitch(text);
  const std::string_view items = Trim(text);
  if (std::count(items.begin(), items.end(), '\'') % 2 != 0) return Fail(Msg::MissingSingleQuote);
  const char separator = g_separators.ListSeparator;
  // The file name ends at the first blank or list separator.
  const std::string_view file = items.substr(0, FindTopLevel(items, std::string{' ', separator}));
  std::string_view values = TrimLeft(items.substr(file.size()));
  // One separator after the file name is optional, so "'out.txt' X" and "'out.txt', X" mean the
  // same.
  if (values.starts_with(separator)) values = TrimLeft(values.substr(1));
  if (file.empty() || values.empty()) return Fail(Msg::SyntaxErrorWithHints);
  // With a comma as separator, "'out.txt' /A X" turns into print('out.txt',1,X) when the switch
  // follows the file only if the values are free of it; the second argument is 1 to append and 0
  // otherwise.
  return CompileForEffect("print@",
                          fmt::format("print({1}{0}{2}{0}{3})", separator, append ? 1 : 0, file, values));
}

// CALL takes the keyword's letter case only once what it calls has been found.
bool IsCallStatement(std::string_view statement) { return StartsWithKeyword(statement, "CALL"); }

// Expects a statement that IsCallStatement has accepted, since it cuts four characters without
// looking.
bool CompileCallStatement(std::string_view statement) {
  const std::string_view keyword = statement.substr(0, std::size("CALL") - 1);
  return CompileCall(TrimLeft(statement.substr(keyword.size())), keyword);
}

bool CompileRoutineStatement(std::string_view statement) {
  // Labels and REPEAT may stand in front of another statement on the same line, so each is
  // compiled on its own and taken off until something else is left.
  while (true) {
    if (const size_t label = LabelLength(statement); label > 0) {
      if (!CompileEquation(statement.substr(0, label))) return false;
      statement.remove_prefix(label);
    } else if (TakeKeyword(statement, "REPEAT")) {
      if (!CompileRepeat()) return false;
    } else {
      break;
    }
  }
  if (IsCallStatement(statement)) return CompileCallStatement(statement);
  if (TakeKeyword(statement, "UNTIL")) return CompileUntil(statement);
  if (TakeKeyword(statement, "IFNOT")) return CompileIfStatement(statement, true);
  if (TakeKeyword(statement, "IF")) return CompileIfStatement(statement, false);
  // Only the word itself is cut off, so a switch written directly after it, as in "PRINT/A", is
  // still there for CompilePrint.
  if (IsPrintStatement(statement)) return CompilePrint(std::string(statement.substr(std::size("PRINT") - 1)));
  return CompileEquation(statement);
}

}  // namespace

bool CompileStatement(std::string_view text, const StatementPlace& place) {
  // The place is restored on every way out, including the failures.
  const ScopedValue placed(g_compile.Place, place);
  // A warning must not take the place of one from the equation that was solved last.
  const ScopedValue no_source(g_warnings.WarningSource, nullptr);
  // Later steps ask whether an error is set, so one left by an earlier statement would make this
  // one fail.
  ClearError();
  text = Trim(text);
  // A zero byte is no character of the language, and text shown after it would be lost.
  if (Contains(text, '\0')) return Fail(Msg::IllegalCharacter, '\0', text);
  if (const RoutineRec* routine = RoutineBeingCompiled()) {
    // Remembers how many statements the routine had before this text, since one text can add
    // several, such as a label and an assignment.
    const ScopedValue first(g_compile.FirstNewStatement, std::optional(routine->Statements.size()));
    return CompileRoutineStatement(text);
  }
  return IsCallStatement(text) ? CompileCallStatement(text) : CompileEquation(text);
}

// Tries the wanted label and then each higher one until it finds one not yet taken in this
// routine. Labels stay below kReturnLabel, and nothing is returned when none is left.
std::optional<int> TakeGeneratedLabel(int wanted) {
  std::set<int>& taken = LoopsOfRoutine().GeneratedLabels;
  for (int label = wanted; label < kReturnLabel; ++label) {
    // The insertion reports whether the label was new, so the test and the reservation are one
    // step.
    if (taken.insert(label).second) return label;
  }
  return std::nullopt;
}

bool FailWithTooManyStatements(std::string_view keyword, int limit) {
  // The lookup may find no routine, in which case the message uses a general name.
  const RoutineRec* routine = g_problem.Routines.Find(g_problem.CurrentFunction);
  return FailWithText(
      fmt::format("{} has more than {} {} statements, the most that one function or procedure "
                  "can hold. Move some of them to a routine of their own.",
                  routine ? routine->Name : std::string("The routine"), limit, keyword));
}

}  // namespace zor
