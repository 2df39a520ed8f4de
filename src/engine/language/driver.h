#pragma once

#include <filesystem>
#include <string_view>

// Compiling and solving the equation text.
//
// The text is g_source.Text. Colour spans, edits and the range of an error go back to g_source, which tells
// the editor. Every function here says whether it succeeded; by the time it says no, the person has been told
// why, so the caller only stops. The error stays pending for those who want to know which it was.

namespace zor {

struct CompileOptions {
  bool CheckMode = false;           // only compile: the caller solves by itself, or not at all
  bool ShowStatistics = false;      // in check mode, end with the summary of equations and variables
  bool SetUpIntegralTable = false;  // carry out $INTEGRALTABLE
  bool CheckUnitsFirst = false;     // the Solve command's: check the units before solving, warn after
};

// Reads the text, a second time if the first reading asks for it. Outside check mode it then solves, and
// goes on to the $DOLAST equations.
bool CompileEquations(const CompileOptions& options);

// All that the Solve command does apart from its windows. A solution becomes the next guesses where $UPDATE
// asks for that.
bool SolveEquations();

// For commands that need the variables but no solution: compiles unless the text is compiled already. With
// `solve_direct`, a fresh compile also solves the equations that have a single unknown, as far as they go.
bool CheckEquations(bool solve_direct);

// Whether the text has a $DOLAST section. A table run calls DoLastEquations after its last row.
bool HasDoLastEquations();

// Takes every variable as known, and compiles and solves the $DOLAST section in place of the equations.
bool DoLastEquations();

// Compiles the routines and modules of a library's text and marks them as coming from `file`. The editor
// and the main program are left alone, so this may be called in the middle of a compile: then an error
// is not shown but left to that compile, at its $INCLUDE.
bool CompileLibrary(std::string_view text, const std::filesystem::path& file,
                    const std::filesystem::path& help_file = {});

// Shows the pending error at the equation that the solver was working on.
void ReportSolveError();

// Forgets what the text of the last problem left behind.
void ResetLanguage();

}  // namespace zor
