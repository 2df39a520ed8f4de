#pragma once

#include <deque>
#include <vector>

#include "engine/language/reader/statement.h"
#include "engine/platform/real.h"

namespace zor {

// A statement that a control of the diagram adds to the main program.
struct DiagramLine {
  Statement Source;
  int HideVar = 0;  // the main-program variable that hides the control, if one does

  // As things stand at this point of the reading.
  bool IsHidden() const;
};

// A numeric input and the value that the user gave it.
struct DiagramValue {
  int Variable = 0;
  Real Value = 0;
  int HideVar = 0;
};

struct DiagramInputs {
  std::deque<DiagramLine> Lines;
  int ItemCount = 0;         // input items, hidden ones included
  int StringInputCount = 0;  // these need no statement: they are known from the start, for $IF to use
  std::vector<DiagramValue> Values;
};

// Nothing unless the Diagram window is shown and its inputs are wanted. Call it when the main program's
// values have been put aside. An input whose variable is known already is an error.
DiagramInputs BuildDiagramLines();

// What a reading finds is no input of the next one: the first of two passes, or a failed reading, may
// have set a variable of the diagram otherwise, and the user's value must be read again and stay shown.
// An input that is hidden now leaves its variable to the equations.
void RestoreDiagramValues(const std::vector<DiagramValue>& values);

}  // namespace zor
