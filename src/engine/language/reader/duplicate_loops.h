#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/language/reader/duplicate_copies.h"

#include "engine/language/reader/if_converter.h"
#include "engine/language/reader/statement.h"

namespace zor {

// Collects the statements of a DUPLICATE loop and, at its END, compiles them once for each value of the
// index. A loop may hold one other, which may hold one in turn.
class DuplicateLoops {
 public:
  // The IF statements of a loop inside a routine go through `ifs`.
  explicit DuplicateLoops(IfConverter& ifs) : ifs_(ifs) {}

  // Whether the statement was a DUPLICATE or belongs to an open loop.
  bool ProcessDuplicate(const Statement& statement);

  // The DUPLICATE that still waits for its END, or null.
  const Statement* OpenLoop() const { return open_count_ > 0 ? &loops_[open_count_ - 1].Source : nullptr; }

 private:
  struct Loop {
    Statement Source;
    std::string IndexName;
    std::string LowText;
    std::string HighText;
    std::vector<std::optional<Statement>> Lines;  // an empty one stands for the inner loop
  };

  bool Open(const Statement& statement);
  void Close();
  bool ExpandLoop(size_t depth, bool all_at_first);
  bool CompileCopy(const Statement& line, size_t depth, bool all_at_first);
  std::optional<int> EvaluateBound(std::string text, size_t depth) const;
  std::string SubstituteIndices(std::string text, size_t loop_count) const;

  bool CompileText(const Statement& line, size_t depth, const IndexSubstitution& substitute,
                   IndexValuesNow now);

  IfConverter& ifs_;
  std::vector<Loop> loops_;  // outermost first
  std::vector<int> values_;  // of the loops' indices while they are expanded, in the same order
  // By line, once its first copy has been compiled: how to make the others, or nothing to compile them as
  // text.
  std::unordered_map<const Statement*, std::optional<CopyPattern>> patterns_;
  size_t open_count_ = 0;
};

// The advice against DUPLICATE in routines is given once for each problem.
inline bool g_duplicate_advice_shown = false;

}  // namespace zor
