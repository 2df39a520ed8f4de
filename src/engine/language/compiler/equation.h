#pragma once

// Making the record of one equation, or of one statement of a routine.

#include <string>
#include <string_view>

#include "engine/equations/equation.h"

namespace zor {

// The list that new records join: the current routine's statements, or else the current set's equations.
EquationList& ListBeingCompiled();

// Appends an empty record that stands at g_compile.Place.
EquationRec& NewEquation(std::string text);

// Ends the program of a new record whose two sides have been translated, or have failed to be, and settles it
// at once if it gives a variable a constant. Returns whether all went well.
bool FinishEquation(EquationRec& equation, bool translated);

// An equation; inside a routine an assignment, a label, GOTO or RETURN.
bool CompileEquation(std::string_view text);

// `rewritten` is a condition in the form that RewriteCondition gives, and `text` what the user wrote.
bool CompileCondition(std::string_view rewritten, std::string_view text);

}  // namespace zor
