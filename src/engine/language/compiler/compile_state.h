#pragma once

// What the reader and the compiler tell each other besides the statements themselves.

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sentinels.h"

namespace zor {

// Where a statement stands in the equation text.
struct StatementPlace {
  int Start = -1;
  int End = -1;  // its last character
  int Line = -1;
  bool FromInclude = false;  // it stands somewhere else, so nothing in the text may be respelt for it
};

// The REPEAT statements of the routine being compiled.
struct RepeatLoops {
  int Routine = 0;
  int RepeatCounter = 0;
  std::vector<int> RepeatStack;   // those that still wait for their UNTIL
  std::set<int> GeneratedLabels;  // of the routine's IFs and REPEATs, which must never share one
};

// A local whose value at compile time has been built into a statement of the routine being compiled.
struct AssumedLocal {
  int Slot = 0;
  Real Value = 0;
  size_t Statement = 0;  // its place in the routine's list
  StatementPlace Place;
};

// What the translation of one statement pushed and looked up, for a DUPLICATE line that learns from its first
// copy how to make the others.
struct TranslationNotes {
  struct Push {
    size_t Operand = 0;            // its place in the program
    std::string Name;              // of the variable
    std::optional<size_t> Offset;  // of an element, where it is written in the prepared text
  };
  std::vector<Push> Pushes;
  std::vector<std::string> Found;  // every name that was looked up or added as a variable
  std::string_view Prepared;       // the text being translated
  const char* Element = nullptr;   // where the element being pushed is written
};

struct CompileState {
  // Set by the driver and the reader.
  int CompilePass = 1;
  bool CheckMode = false;        // compile without solving
  bool CheckOnly = false;        // not even the equations with a single unknown are solved
  bool NewTableCompile = false;  // only the names are wanted, so indices and limits may be unknown
  bool CheckUnitsForNewEquations = true;
  // Texts that the user took out of the unit check, in the order taken out, which a document keeps.
  std::vector<std::string> UncheckedEquations;
  std::vector<std::string> LoopIndices;  // of the DUPLICATE loops being expanded
  std::string CommentUnits;              // "[m]" at the start of a comment, without brackets
  int CommentUnitsLine = -1;             // cleared when an assignment on that line takes them
  bool RepeatSeen = false;               // labels beyond the user's range are accepted

  // Set by the compiler; the reader clears them before a reading.
  bool MainEquationsBegun = false;
  bool ArraysTableWanted = false;
  bool DependsOnRun = false;  // a subscript or limit came from the table run: each run needs its own compile
  // Main-program variables whose values the compile built into subscripts and loop limits, so that varying
  // them changes nothing.
  std::set<int> IndexVariables;
  RepeatLoops Repeats;
  std::vector<AssumedLocal> AssumedLocals;

  StatementPlace Place;                     // of the statement being compiled
  std::optional<size_t> FirstNewStatement;  // where its records begin in the routine's list
  bool TemplateMode = false;                // see CompileLoopTemplate
  TranslationNotes* Notes = nullptr;        // while a DUPLICATE line learns from its first copy
};
inline CompileState g_compile;

inline bool IsUncheckedEquation(std::string_view text) {
  return std::ranges::find(g_compile.UncheckedEquations, text) != g_compile.UncheckedEquations.end();
}

inline void UncheckEquation(std::string text) {
  if (!IsUncheckedEquation(text)) g_compile.UncheckedEquations.push_back(std::move(text));
}

// False when it was not unchecked.
inline bool RecheckEquation(std::string_view text) {
  return std::erase(g_compile.UncheckedEquations, text) > 0;
}

}  // namespace zor
