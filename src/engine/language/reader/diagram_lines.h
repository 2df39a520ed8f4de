#pragma once

#include <deque>

#include "engine/language/reader/statement.h"

namespace zor {

// A statement that a control of the diagram adds to the main program.
struct DiagramLine {
  Statement Source;
  int HideVar = 0;  // the main-program variable that hides the control, if one does

  // As things stand at this point of the reading.
  bool IsHidden() const;
};

struct DiagramInputs {
  std::deque<DiagramLine> Lines;
  int ItemCount = 0;         // input items, hidden ones included
  int StringInputCount = 0;  // these need no statement: they are known from the start, for $IF to use
};

// Nothing unless the Diagram window is shown and its inputs are wanted. Call it when the main program's
// values have been put aside. An input whose variable is known already is an error.
DiagramInputs BuildDiagramLines();

}  // namespace zor
