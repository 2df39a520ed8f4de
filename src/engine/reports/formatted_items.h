#pragma once

// What the Formatted Equations window and the LaTeX report show of the equation text: the main program's
// statements in the order of the text, then each MODULE, SUBPROGRAM, FUNCTION and PROCEDURE under its header.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/statement.h"
#include "engine/reports/statement_tree.h"

namespace zor {

enum class FormattedKind {
  Equation,
  Comment,  // a comment in double quotes, shown as italic text where it stands
  Header,   // the first line of a block, shown in bold
};

struct FormattedItem {
  FormattedKind Kind = FormattedKind::Equation;
  std::string Text;  // the statement without its comments, or the comment without its quotes
  TextRange Range;   // in the equation text
  StatementNode Tree;
};

// Directives and comments in braces are left out.
std::vector<FormattedItem> FormattedItems(std::string_view source);

}  // namespace zor
