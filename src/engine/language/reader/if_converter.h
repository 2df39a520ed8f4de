#pragma once

#include <string_view>
#include <vector>

#include "engine/language/reader/statement.h"

namespace zor {

// Turns the IF ... THEN ... ELSE ... ENDIF of one routine into labels and jumps:
//
//   IF x > 0 THEN      IFNOT x > 0 THEN GOTO 30003
//   ELSE               GOTO 30004
//                      30003:
//   ENDIF              30004:
//
// A statement after THEN or ELSE on the same line ends the IF without an ENDIF.
class IfConverter {
 public:
  // Compiles `text` if it opens, continues or closes an IF, and tells whether it did.
  bool ConvertIfStatement(std::string_view text, const Statement& statement);

  bool HasOpenIf() const { return !open_.empty(); }

 private:
  struct OpenIf {
    int ElseLabel = 0;
    int EndLabel = 0;
    bool ElseSeen = false;
  };

  void ConvertIf(std::string_view text);
  void ConvertElse(std::string_view text, size_t position);
  void Close();
  void Compile(std::string_view text) const;
  void CompileLabel(int label) const;

  std::vector<OpenIf> open_;
  int count_ = 0;
  const Statement* statement_ = nullptr;
};

}  // namespace zor
