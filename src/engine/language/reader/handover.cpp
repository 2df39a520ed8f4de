/*
 * Passes a statement's text to the compiler along with its place and comment units, then settles
 * the equations that this added. The list's length is noted before compiling, so the new equations
 * are those from that position on. A compile error ends the work before settling, while a failed
 * trial solution is cleared and reading goes on.
 */
#include "engine/language/reader/handover.h"
#include "engine/language/kept_reading.h"

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/equation.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/statement.h"
#include "engine/platform/text.h"
#include "engine/solver/single_equations.h"

namespace zor {
namespace {

// An attempt that fails is repeated, and reported, when the whole set is solved.
void TryToSolve(EquationRec& equation) {
  if (equation.SolvedDirectly || !equation.Solvable || (equation.HasIntegral && ReadingInCheckMode())) return;
  SolveOneEquation(equation);
  // SettleCompiled gets here only outside routines and modules, so this puts back the state that
  // reading had before the solver ran.
  g_problem.CurrentFunction = 0;
  g_problem.CurrentModule = &MainModule();
  if (!Failed()) return;
  ClearError();
  g_error.ErrorHelpContext = 0;
  // Asked after ClearError, so that a cancel reported here is not wiped with the solver's error.
  CheckUserCancel();
}

}  // namespace

void SetPlace(const Statement& statement) {
  g_compile.Place = {.Start = statement.Range.Start,
                     .End = statement.Range.End - 1,
                     .Line = statement.Line,
                     .FromInclude = statement.Origin != StatementOrigin::Text};
}

bool CompileAt(std::string_view text, const Statement& statement) {
  SetPlace(statement);
  g_compile.CommentUnits = statement.CommentUnits;
  g_compile.CommentUnitsLine = statement.CommentUnits.empty() ? -1 : statement.Line;
  return CompileStatement(text, StatementPlace(g_compile.Place));
}

bool CompileAndSolveAt(std::string_view text, const Statement& statement, bool solve_at_once) {
  const size_t first = ListBeingCompiled().size();
  return CompileAt(text, statement) && SettleCompiled(first, statement, solve_at_once);
}

bool SettleCompiled(size_t first, const Statement& statement, bool solve_at_once) {
  EquationList& equations = ListBeingCompiled();
  if (statement.Origin == StatementOrigin::Diagram) {
    for (size_t at = first; at < equations.size(); ++at) equations[at]->NotCounted = true;
  }
  // Exactly one new equation is tried: with first at 4, a size of 5 solves equations[4], while 4
  // or 6 solves nothing.
  if (solve_at_once && !InsideBlock() && equations.size() == first + 1) TryToSolve(*equations.back());
  return !Failed();
}

bool InsideBlock() { return RoutineBeingCompiled() || !CurrentModule().IsMain(); }

bool IsEndLine(std::string_view text) { return EqualsNoCase(text, "END") || StartsWithNoCase(text, "END "); }

// The text must already begin with the keyword, which is not checked here. The result is a view
// into the caller's text.
std::string_view TakeKeyword(std::string_view text, std::string_view keyword) {
  FixNameCase(text.substr(0, keyword.size()), keyword, NameKind::Keyword);
  return TrimLeft(text.substr(keyword.size()));
}

}  // namespace zor
