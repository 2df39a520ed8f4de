#pragma once

#include <string_view>

#include "engine/language/reader/statement.h"

// From the reader to the statement compiler.

namespace zor {

// Makes this the statement that an error points at and whose names may be respelt.
void SetPlace(const Statement& statement);

// Compiles `text`, which is the statement or was made from it.
bool CompileAt(std::string_view text, const Statement& statement);

// The same. With `solve_at_once`, an equation of the main program that has a single unknown is then solved,
// so that the statements after it can use the value as a subscript or limit.
bool CompileAndSolveAt(std::string_view text, const Statement& statement, bool solve_at_once);

// What follows the compile of `statement`, whose records begin at `first` of the list being compiled: the
// marks of a diagram line, and the solution of an equation with a single unknown when `solve_at_once`.
bool SettleCompiled(size_t first, const Statement& statement, bool solve_at_once);

// Whether the body of a FUNCTION, PROCEDURE, MODULE or SUBPROGRAM is being read.
bool InsideBlock();

// "END", perhaps with a remark after a blank.
bool IsEndLine(std::string_view text);

// Respells the keyword that `text` begins with, as the options ask, and returns what follows it.
std::string_view TakeKeyword(std::string_view text, std::string_view keyword);

}  // namespace zor
