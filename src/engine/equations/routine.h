#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/equations/equation.h"
#include "engine/equations/variable.h"

namespace zor {

inline constexpr int kMaxRoutines = 500;

// An argument or a local name of a FUNCTION or PROCEDURE.
struct LocalVariableRec {
  Real Value = kNotDefined;
  std::string Name;
  std::string UpperName;  // in PendingLocalInfo, the name of the routine
  int SlotNumber = 0;     // its place in Locals; for a $COMMON name, minus the main-program variable
  int State = kStateUnused;
  int RoutineNumber = 0;
  bool IsString = false;

  std::string Units;
  bool UnitsAuto = false;
  NumberFormatRec Format;
  int ShowInSolution = kDisplayNormal;
  bool InfoSet = false;  // the user gave it units or a format
  bool Shown = false;    // listed in the Solution window
};

struct RoutineRuntime;

// One FUNCTION or PROCEDURE. Its number is its place in Routines.
struct RoutineRec {
  std::string Name;
  std::string UpperName;
  bool IsFunction = false;
  bool FromLibrary = false;
  bool Private = false;
  std::filesystem::path SourceFile;
  std::filesystem::path LibraryHelpFile;

  std::string HeaderText;
  int HeaderStart = 0;
  int HeaderEnd = 0;
  int BodyStart = -1;  // -1 until this compile meets the header
  int EndPosition = 0;

  CallRec CallDescriptor;
  int InputCount = 0;       // array ranges count element by element
  int OutputCount = 0;      // 0 for a FUNCTION
  int OutputArgCount = 0;   // as written
  int RequiredOutputs = 0;  // 0: all

  // The routine's own name, the inputs, the outputs, then the other names. Add with NewLocalVariable.
  std::vector<LocalVariableRec> Locals;
  std::unordered_map<std::string, int> LocalIndex;  // places in Locals, by UpperName

  EquationList Statements;
  bool ResultAssigned = false;
  bool NoCache = false;

  bool Called = false;
  bool WarningRaised = false;
  int CallCount = 0;
  int TimeSpent = 0;                        // ms
  std::shared_ptr<RoutineRuntime> Runtime;  // the evaluator's, from the first call on
};

// Appends a local, with the units and format that the user gave it before the routine was rebuilt.
// References to the routine's other locals do not survive this.
LocalVariableRec& NewLocalVariable(int routine_number, int slot_number, std::string_view name);

// Null when the routine has no such local. Case is ignored.
LocalVariableRec* FindLocalVariable(RoutineRec& routine, std::string_view name);

// The number of the routine, or 0. Case is ignored.
int FindRoutine(std::string_view name);

// Puts what the user set for the routine's locals aside, for NewLocalVariable to take back.
void KeepUserLocalInfo(const RoutineRec& routine);

}  // namespace zor
