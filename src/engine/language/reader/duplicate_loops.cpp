/*
 * Gathers the lines of nested loops in loops_ uncompiled until the END that brings open_count_
 * back to zero. Close then runs ExpandLoop, which calls itself for an inner loop, sets values_ and
 * hands the lines to CompileCopy. Outside a routine, a line's first copy is compiled from its text
 * and may leave a pattern in patterns_ that makes the later ones.
 */
#include "engine/language/reader/duplicate_loops.h"

#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/equation.h"
#include "engine/language/compiler/expression.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/reader/handover.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kDuplicate = "DUPLICATE";

// Far more than can be solved. It stops a runaway loop before the memory is gone.
constexpr size_t kMaxExpandedStatements = size_t{10} * kVariableCapacity;

void AdviseAgainstLoopInRoutine() {
  if (!RoutineBeingCompiled() || g_mode.LoadingLibrary || !g_settings.Options.ShowWarnings) return;
  if (std::exchange(g_duplicate_advice_shown, true)) return;
  ShowMessageBox(MessageText(Msg::DuplicateInRoutine), MessageKind::Warning);
}

}  // namespace

bool DuplicateLoops::ProcessDuplicate(const Statement& statement) {
  if (StartsWithKeyword(statement.Text, kDuplicate)) {
    Open(statement);
  } else if (open_count_ == 0) {
    return false;
  } else if (IsEndLine(statement.Text)) {
    TakeKeyword(statement.Text, "END");
    Close();
  } else {
    // After an inner END, loops_.back() is the closed inner loop, while open_count_ - 1 still
    // points at the outer one, which must receive the lines that follow.
    loops_[open_count_ - 1].Lines.emplace_back(statement);
  }
  return true;
}

bool DuplicateLoops::Open(const Statement& statement) {
  AdviseAgainstLoopInRoutine();
  const std::string text = RemoveSpaces(TakeKeyword(statement.Text, kDuplicate));
  const char separator = g_separators.ListSeparator;
  const size_t equals = text.find('=');
  if (equals == kNotFound || equals == 0) return Fail(Msg::DuplicateSyntax, separator);

  const std::string index = text.substr(0, equals);
  if (!CheckVariableName(index)) return false;
  for (size_t depth = 0; depth < open_count_; ++depth) {
    if (!EqualsNoCase(loops_[depth].IndexName, index)) continue;
    return Fail(Msg::DuplicateIndexInUse, index, index, "Duplicate statement");
  }
  // A closed inner loop stays in loops_ until the outermost END, so one open loop with two stored
  // means that this would be a second inner loop.
  if (open_count_ < loops_.size() || open_count_ == kMaxNesting) {
    return FailWithHelp(help::kDuplicate, Msg::SeveralNestedDuplicates);
  }
  // With a comma as separator, "i=1,10" has equals at 1 and split at 3, which gives LowText "1"
  // and HighText "10".
  const size_t split = FindTopLevel(text, {&separator, 1}, equals + 1);
  if (split == kNotFound) return Fail(Msg::DuplicateSyntax, separator);

  if (!loops_.empty()) loops_.back().Lines.emplace_back();
  loops_.push_back({.Source = statement,
                    .IndexName = index,
                    .LowText = text.substr(equals + 1, split - equals - 1),
                    .HighText = text.substr(split + 1)});
  ++open_count_;
  return true;
}

void DuplicateLoops::Close() {
  if (--open_count_ > 0) return;
  values_.assign(loops_.size(), 0);
  ExpandLoop(0, /*all_at_first=*/true);
  // This also runs after a failed expansion, which returns with names still in LoopIndices. The
  // keys of patterns_ are addresses of lines held in loops_, so the patterns must not outlive the
  // loops.
  g_compile.LoopIndices.clear();
  patterns_.clear();
  loops_.clear();
  values_.clear();
}

bool DuplicateLoops::ExpandLoop(size_t depth, bool all_at_first) {
  Loop& loop = loops_[depth];
  SetPlace(loop.Source);
  // Only the outer indices are substituted, as this loop's own has no value yet. The bounds are
  // worked out anew for each outer value: an inner "j=1,i" runs once at i = 1 and three times at i
  // = 3.
  const std::optional<int> low = EvaluateBound(loop.LowText, depth);
  const std::optional<int> high = low ? EvaluateBound(loop.HighText, depth) : std::nullopt;
  if (!high) return false;

  g_compile.LoopIndices.push_back(loop.IndexName);
  // The 64-bit counter can step past a high bound that is the largest int. A low bound above the
  // high one makes no copies and is no error.
  for (int64_t index = *low; index <= *high && !loop.Lines.empty(); ++index) {
    CheckUserInterrupt();
    if (Failed()) return false;
    values_[depth] = static_cast<int>(index);
    // True only while this loop and those around it are at their low values: with i and j both
    // from 1 to 2, for one pass out of four.
    const bool first = all_at_first && index == *low;
    for (const std::optional<Statement>& line : loop.Lines) {
      if (!(line ? CompileCopy(*line, depth, first) : ExpandLoop(depth + 1, first))) return false;
    }
  }
  g_compile.LoopIndices.pop_back();
  return true;
}

bool DuplicateLoops::CompileCopy(const Statement& line, size_t depth, bool all_at_first) {
  SetPlace(line);
  EquationList& equations = ListBeingCompiled();
  const size_t first_new = equations.size();
  if (first_new > kMaxExpandedStatements) return Fail(Msg::TooManyEquations);

  const IndexSubstitution substitute = [this, depth](std::string_view text) {
    return SubstituteIndices(std::string(text), depth + 1);
  };
  const IndexValuesNow now(values_.data(), depth + 1);
  const bool in_routine = RoutineBeingCompiled();
  const auto learnt = patterns_.find(&line);
  // A missing entry means that the line has not been compiled yet, an empty one that it must be
  // compiled as text again.
  if (learnt != patterns_.end() && learnt->second) {
    learnt->second->CompileCopy(line, substitute, now);
  } else {
    CompileText(line, depth, substitute, now);
  }
  if (Failed()) return false;

  for (size_t at = first_new; at < equations.size(); ++at) equations[at]->FromDuplicate = true;
  if (all_at_first && !in_routine) CompileLoopTemplate(line.Text);
  return true;
}

// The first copy of a line that may be copied teaches the others; any other line is compiled as its text.
bool DuplicateLoops::CompileText(const Statement& line, size_t depth, const IndexSubstitution& substitute,
                                 IndexValuesNow now) {
  const std::string text = substitute(line.Text);
  // Routine lines leave before patterns_ is touched, so they never teach a pattern. One that
  // ConvertIfStatement accepts is not compiled a second time as it stands.
  if (RoutineBeingCompiled()) {
    return ifs_.ConvertIfStatement(text, line) || CompileAndSolveAt(text, line, /*solve_at_once=*/true);
  }
  const bool first_copy = patterns_.emplace(&line, std::nullopt).second;
  if (first_copy && line.CommentUnits.empty() && CopyPattern::MayCopy(line.Text, substitute)) {
    std::vector<std::string> indices;
    for (size_t at = 0; at <= depth; ++at) indices.push_back(loops_[at].IndexName);
    return CopyPattern::CompileAndLearn(text, line, substitute, now, indices, patterns_[&line]);
  }
  return CompileAndSolveAt(text, line, /*solve_at_once=*/true);
}

std::optional<int> DuplicateLoops::EvaluateBound(std::string text, size_t depth) const {
  return EvalLoopLimit(SubstituteIndices(std::move(text), depth), "Duplicate");
}

std::string DuplicateLoops::SubstituteIndices(std::string text, size_t loop_count) const {
  for (size_t depth = 0; depth < loop_count; ++depth) {
    text = SubstituteIndex(text, loops_[depth].IndexName, values_[depth]);
  }
  return text;
}

}  // namespace zor
