#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/equation.h"
#include "engine/equations/name_index.h"
#include "engine/equations/variable.h"
#include "engine/platform/numbered.h"

namespace zor {

inline constexpr int kVariableCapacity = 12000;
inline constexpr int kMaxModuleArguments = 300;

struct EquationStructure;

// One equation set: the main program, a MODULE or a SUBPROGRAM.
struct ModuleRec {
  std::string Name;
  std::string UpperName;
  int Index = 0;  // its place in the module list; the main program is 0
  bool IsSubprogram = false;
  bool FromLibrary = false;
  bool Private = false;
  std::filesystem::path Origin;  // the library that it came from
  std::filesystem::path LibraryHelpFile;

  bool InUse = false;           // it stands in the present equation text
  bool Active = false;          // a CALL of it has compiled; the main program always is
  bool ExpandedInline = false;  // the last CALL copied its equations into the main program
  bool Complete = false;        // its END has been read
  bool NotSquare = false;
  bool ComplexMode = false;
  bool UpdateGuesses = false;  // a solution becomes the next guesses
  int TextStart = 0;
  int TextEnd = 0;

  std::string HeaderText;
  bool HeaderColon = true;
  int InputCount = 0;
  int OutputCount = 0;
  std::vector<int> ArgumentVariables;  // the inputs, then the outputs
  std::vector<int> OutputVariables;
  std::vector<int> BoundVariables;     // those that $COMMON binds to the main program
  std::vector<Real> SavedArguments;    // inputs and outputs at its last solve; empty before the first
  int InstanceCount = 0;               // expansions, or solves as a called function
  int CallerIndex = 0;                 // the set that called it last
  std::vector<std::string> CallTexts;  // one for each expansion
  int SolveCount = 0;
  int SolveTime = 0;  // ms

  // Add to these only through variables.h, which keeps the indexes and the orders true.
  Numbered<VariableRec> Variables;
  NameIndex NameHash;      // by UpperName
  NameIndex FirstElement;  // of each array, by the upper-case name before "["
  std::vector<int> DisplayOrder;
  std::vector<int> AppearanceOrder;  // may hold gaps: read it through Unknowns()
  int UnknownCount = 0;

  EquationList Equations;
  int EquationCount = 0;
  EquationRec* LastEquation = nullptr;  // the one being compiled or solved, which an error names

  std::vector<IntegrationSlotRec> IntegrationSlots;
  std::shared_ptr<EquationStructure> Structure;  // the blocks; null until the set is blocked
  int LowestBlock = 0;                           // of the last equation solved on its own
  int BlockCount = 0;
  int CurrentBlock = 0;
  int Iterations = 0;
  Real LargestResidual = 0;
  Real LargestChange = 0;
  int LargestChangeVariable = 0;

  bool IsMain() const { return Index == 0; }
  int VariableCount() const { return Variables.Count(); }
};

// Null when the set does not integrate over that variable.
inline IntegrationSlotRec* FindIntegrationSlot(ModuleRec& module, int variable) {
  for (IntegrationSlotRec& slot : module.IntegrationSlots) {
    if (slot.Variable == variable) return &slot;
  }
  return nullptr;
}

inline bool IsIntegrationVariable(ModuleRec& module, int variable) {
  return FindIntegrationSlot(module, variable) != nullptr;
}

}  // namespace zor
