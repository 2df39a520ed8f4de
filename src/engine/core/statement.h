#pragma once

namespace zor {

// Characters Start..End-1 of the equation text, counted from 0. A line end counts as two.
struct TextRange {
  int Start = 0;
  int End = 0;

  int Length() const { return End - Start; }
  bool operator==(const TextRange&) const = default;
};

// What errors and warnings know of an equation. They point at it without owning it: a statement
// withdraws itself from both when it is destroyed.
struct StatementRec {
  int TextStart = 0;
  int TextEnd = 0;
  int LineNumber = 0;        // -1 for a standalone expression
  bool FromInclude = false;  // it does not stand in the equation text, so its positions mean nothing there
  int EvaluationCount = 0;
  int WarningStamp = 0;  // EvaluationCount at its last warning

  TextRange Range() const { return {TextStart, TextEnd}; }

 protected:
  StatementRec() = default;
  StatementRec(const StatementRec&) = default;
  StatementRec& operator=(const StatementRec&) = default;
  ~StatementRec();
};

}  // namespace zor
