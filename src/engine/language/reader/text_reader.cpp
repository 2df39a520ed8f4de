/*
 * Takes statements one at a time from a scanner, a list or the diagram and passes each through
 * ProcessStatement, which notes its place and routes it to a directive, a block, a loop or the
 * compiler. An included text runs through the same path, nested inside the statement that named
 * it. The sections, IF and loop members carry what is still open from one statement to the next.
 * Errors are global and pending, so the steps test Failed() before going on. Both passes use this
 * code, and DeferError decides which errors of the first are dropped. Finish closes a reading by
 * reporting what was left open and abandoning half-read blocks.
 */
#include "engine/language/reader/text_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/titles.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/directives/conditions.h"
#include "engine/language/reader/common.h"
#include "engine/language/reader/handover.h"
#include "engine/language/reader/includes.h"
#include "engine/language/reader/module_blocks.h"
#include "engine/language/reader/routine_blocks.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// The two characters must be adjacent: with ";" as the list separator, "a;:b" is caught and "a;
// :b" is not.
bool HasSeparatorBeforeColon(std::string_view text) {
  const char pair[] = {g_separators.ListSeparator, ':', '\0'};
  const size_t found = text.find(pair);
  return found != text.npos && !IsInsideQuotes(text, found);
}

// False in the second pass, so an error met there stays.
bool SecondPassFollows() {
  return g_compile.CompilePass == 1 && g_problem.RecompileRequested && !g_run.StopRequested;
}

bool ShowsProgress() {
  return !g_mode.LoadingLibrary && !g_mode.BatchMode && !g_reading_inputs.DiagramUpdate;
}

// The text stays its own; only the place changes. Origin Text becomes Include, which keeps Color
// and EndBlock from treating the place as the statement's own, while origin Diagram survives for
// DeferError.
void TakePlaceOf(const Statement& stand_in, Statement& statement) {
  statement.Range = stand_in.Range;
  statement.Line = stand_in.Line;
  statement.Origin = stand_in.Origin == StatementOrigin::Text ? StatementOrigin::Include : stand_in.Origin;
}

}  // namespace

bool TextReader::ReadEquationText(std::deque<DiagramLine> diagram_lines) {
  diagram_lines_ = std::move(diagram_lines);
  StatementScanner scanner(g_source.Text, &colors_);
  ReadAll(scanner, nullptr);
  // For a text in which no main equation appeared, or which had something open at each earlier
  // try. Lines already read have left the member, so they are not read twice.
  ReadDiagramLines();
  Finish();

  // A comment inside a directive comes after it, and so is painted over it.
  std::stable_sort(colors_.begin(), colors_.end(),
                   [](const ColorSpan& a, const ColorSpan& b) { return a.Range.Start < b.Range.Start; });
  // Happens after a failure too, so the part that was read is still coloured.
  SetColorSpans(std::move(colors_));
  return !Failed();
}

bool TextReader::ReadLibrary(std::string_view text, LibrarySource library) {
  library_ = std::move(library);
  StatementScanner scanner(NormalizeLineEnds(text));
  // Origin Include keeps the library's statements from being coloured and from moving TextStart.
  const Statement nowhere = {.Origin = StatementOrigin::Include};
  ReadAll(scanner, &nowhere);
  return Finish();
}

bool TextReader::ReadStatements(const std::vector<Statement>& statements) {
  for (const Statement& statement : statements) {
    if (!Failed()) ProcessStatement(statement, /*may_include=*/false);
  }
  return Finish();
}

void TextReader::ReadAll(StatementScanner& scanner, const Statement* stand_in) {
  // An included file of equations cannot include another; a library can.
  const bool may_include = !stand_in || (g_mode.LoadingLibrary && including_.empty());
  while (!scanner.AtEnd() && !Failed()) {
    // Inside a comment the line counts as empty, so a commented "$INCLUDE" is not taken for a
    // directive.
    const std::string_view line = scanner.InComment() ? std::string_view() : scanner.PeekLine();
    if (!sections_.IfActive() && !scanner.InComment() && !EndsInactiveBranch(line, sections_)) {
      // The line is not searched for comment marks, so a "{" in an inactive branch opens no
      // comment.
      const TextRange skipped = scanner.SkipLine();
      if (!stand_in && skipped.Length() > 0) colors_.push_back({skipped, TextClass::Inactive});
      continue;
    }
    // A file name may hold the statement separator.
    Statement statement = IsInclude(line) ? scanner.NextLineAsStatement() : scanner.NextStatement();
    if (statement.Text.empty()) continue;
    if (stand_in) TakePlaceOf(*stand_in, statement);

    // A directive may write the name of a chosen file into the text.
    const size_t length = g_source.Text.size();
    ProcessStatement(statement, may_include);
    // The scanner reads its own copy of the text and would go on at a stale position. An included
    // text is not g_source.Text and needs no such step.
    if (!stand_in && g_source.Text.size() != length) scanner.FollowEdit(g_source.Text);
    if (g_compile.MainEquationsBegun && !diagram_lines_.empty()) ReadDiagramLines();
  }

  // The loop can end with a comment still open. An earlier error takes precedence, and a second
  // pass would meet the comment again.
  const std::optional<Statement> comment = scanner.OpenComment();
  if (!comment || Failed() || SecondPassFollows()) return;
  SetPlace(stand_in ? *stand_in : *comment);
  Fail(Msg::UnmatchedComment);
}

void TextReader::ReadDiagramLines() {
  // The lines stay in the member while something is open, and ReadAll tries again after each later
  // statement.
  if (InsideBlock() || loops_.OpenLoop() || sections_.InDoLastBlock || !sections_.IfActive()) return;
  // The member is emptied first: a diagram line may include a file, whose ReadAll would otherwise
  // start the same lines again.
  for (const DiagramLine& line : std::exchange(diagram_lines_, {})) {
    if (!Failed() && !line.IsHidden()) ProcessStatement(line.Source, /*may_include=*/true);
  }
}

void TextReader::ProcessStatement(const Statement& statement, bool may_include) {
  // Statements from a list or the diagram arrive without the test that ReadAll makes on whole
  // lines.
  if (!sections_.IfActive() && !EndsInactiveBranch(statement.Text, sections_)) return;
  // Comes before whatever may fail, so that an error finds its place set.
  SetPlace(statement);
  if (ShowsProgress()) TheHost().ShowCompileProgress(statement.Line);
  CheckUserInterrupt();
  if (Failed()) return;
  Route(statement, may_include);
  if (Failed()) DeferError(statement);
  // Asked again because DeferError may have cleared the error.
  if (Failed() && statement.Origin == StatementOrigin::Diagram && failed_diagram_line_.empty()) {
    failed_diagram_line_ = statement.Text;
  }
}

void TextReader::Route(const Statement& statement, bool may_include) {
  const std::string& text = statement.Text;
  if (may_include && IsInclude(text)) return Include(statement);
  if (IsInclude(text) && !including_.empty()) {
    // The member holds the whole directive: "$INCLUDE pump.txt" leaves "pump.txt" for the message.
    const std::string_view file = Trim(std::string_view(including_).substr(std::strlen("$INCLUDE")));
    FailWithText(
        fmt::format("{} is in {}, which is itself included: an included file of equations cannot "
                    "include another. Include both from the Equations window.",
                    text, file));
    return;
  }
  // Stands before the directives, so those inside the block are collected too. An $INCLUDE is
  // handled above, so the statements of its file are collected one by one.
  if (sections_.InDoLastBlock && !StartsWithNoCase(text, "$ENDDOLAST")) return Collect(statement);
  if (ProcessDirective(statement, sections_) || (InsideBlock() && ProcessCommon(text))) {
    return Color(statement, TextClass::Directive);
  }
  // Tested after the directives, which may therefore contain the pair.
  if (HasSeparatorBeforeColon(text)) {
    Fail(Msg::SyntaxError);
    return;
  }
  if (RouteBlockLine(statement)) return;
  if (g_mode.LoadingLibrary && !InsideBlock()) return;  // the author's own tests

  if (loops_.ProcessDuplicate(statement)) return;
  if (RoutineBeingCompiled() && ifs_.ConvertIfStatement(text, statement)) return;
  CompileAndSolveAt(text, statement, /*solve_at_once=*/!IsCtrlDown());
}

void TextReader::Collect(const Statement& statement) {
  if (StartsWithNoCase(statement.Text, "$DOLAST")) {
    FailWithHelp(kDoLastHelp, Msg::MissingEndDoLast);
  } else {
    sections_.DoLastLines.push_back(statement);
  }
}

void TextReader::Include(const Statement& statement) {
  const size_t length = g_source.Text.size();
  std::optional<std::string> equations = ProcessInclude(statement);
  Statement stand_in = statement;
  // Keeps the range over the whole directive after a file name was written in: 12 characters more
  // move End by 12. A shorter text wraps the unsigned difference, which the cast turns back into a
  // negative one.
  stand_in.Range.End += static_cast<int>(g_source.Text.size() - length);
  SetPlace(stand_in);
  Color(stand_in, TextClass::Directive);
  if (!equations) return;

  // Being non-empty is what makes ReadAll and Route refuse a nested $INCLUDE.
  const ScopedValue including(including_, statement.Text);
  StatementScanner scanner(std::move(*equations));
  ReadAll(scanner, &stand_in);
}

// Whether the statement is the header or the END of a routine or module.
bool TextReader::RouteBlockLine(const Statement& statement) {
  const std::string_view text = statement.Text;
  const bool is_routine = IsRoutineHeader(text);
  if (!is_routine && !IsModuleHeader(text)) {
    // An END inside an open loop is left for ProcessDuplicate. A label before END is passed over
    // here.
    const bool is_end = !loops_.OpenLoop() && IsEndLine(text.substr(LabelLength(text)));
    if (is_end) EndBlock(statement);
    return is_end;
  }

  if (InsideBlock()) {
    Fail(Msg::NestedRoutines);
  } else if (g_compile.MainEquationsBegun || loops_.OpenLoop()) {
    Fail(is_routine ? Msg::RoutinesMustComeFirst : Msg::ModulesMustComeFirst);
  } else {
    // Kept so that CheckNothingIsOpen can point at the header if no END follows.
    block_header_ = statement;
    ifs_ = {};
    is_routine ? BeginRoutine(statement, library_) : BeginModule(statement, library_);
  }
  // True after an error as well, since the line was a header and must not reach the compiler.
  return true;
}

void TextReader::EndBlock(const Statement& end) {
  if (RoutineBeingCompiled()) {
    if (!EndRoutine(end, ifs_)) AbandonRoutine();
  } else if (InsideBlock() && IsEndLine(end.Text)) {
    // Only a routine's END gets here past its label; for a module the text as a whole must pass as
    // END.
    EndModule(end);
  } else if (!g_mode.LoadingLibrary) {
    Fail(Msg::UnmatchedEnd);
  }
  // The main program starts after the last END written in the text itself, not after one from an
  // include.
  if (end.Origin == StatementOrigin::Text) MainModule().TextStart = end.Range.End;
}

void TextReader::DeferError(const Statement& statement) {
  if (g_run.StopRequested || FailedWith(Msg::ParameterRepeated)) return;

  // The table that such an equation looks into is the one about to be made.
  const bool no_table_yet = FailedWith(Msg::BadColumnIndicator) && g_compile.NewTableCompile;

  // The routine that a CALL names may be defined further down.
  const bool may_be_early = FailedWith(Msg::BadCallStatement) || statement.Origin == StatementOrigin::Diagram;
  // A CALL to a routine defined further down fails in pass 1, asks for pass 2 and is dropped
  // below. If it fails again in pass 2, the error stays.
  if (may_be_early && g_compile.CompilePass == 1) g_problem.RecompileRequested = true;

  // Once a second pass is certain, other errors of the first are dropped as well, because that
  // pass reads the statements again.
  if (no_table_yet || SecondPassFollows()) {
    ClearError();
    g_error.ErrorHelpContext = 0;
  }
}

void TextReader::CheckNothingIsOpen() {
  if (!sections_.IfStack.empty()) {
    // Points at the opening directive; the place would otherwise be that of the last statement
    // read.
    const Statement& directive = sections_.IfStack.back().Source;
    SetPlace(directive);
    // The message names the directive without its "$": "$If x" becomes "IF X".
    FailWithHelp(kIfDirectiveHelp, Msg::MissingEndIfDirective, ToUpper(directive.Text.substr(1)));
  } else if (sections_.InDoLastBlock) {
    SetPlace(sections_.DoLastStart);
    FailWithHelp(kDoLastHelp, Msg::MissingEndDoLast);
  } else if (const Statement* loop = loops_.OpenLoop()) {
    SetPlace(*loop);
    FailWithHelp(help::kDuplicate, Msg::DuplicateNotEnded);
  } else if (InsideBlock()) {
    SetPlace(block_header_);
    const RoutineRec* routine = RoutineBeingCompiled();
    FailWithText((routine ? BlockTitle(*routine) : BlockTitle(CurrentModule())) +
                 " has not been terminated with an End statement.");
  }
}

bool TextReader::Finish() {
  // Must precede the two calls below, which give up the blocks that this check looks for.
  if (!Failed() && !SecondPassFollows()) CheckNothingIsOpen();
  AbandonRoutine();
  AbandonModule();
  return !Failed();
}

void TextReader::Color(const Statement& statement, TextClass text_class) {
  if (statement.Origin == StatementOrigin::Text) colors_.push_back({statement.Range, text_class});
}

}  // namespace zor
