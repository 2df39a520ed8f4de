#pragma once

#include <string>

#include "engine/core/statement.h"

namespace zor {

enum class StatementOrigin { Text, Include, Diagram };

// One statement, without its comments and the blanks around it.
struct Statement {
  std::string Text;

  // Where the equation text has it, or the $INCLUDE that brought it. A diagram's statement has line 0.
  TextRange Range;
  int Line = 0;  // from 1
  StatementOrigin Origin = StatementOrigin::Text;

  std::string CommentUnits;  // "m" when a comment in it begins with [m]
};

}  // namespace zor
