#pragma once

#include <string>
#include <string_view>

#include "engine/core/number_format.h"
#include "engine/core/sentinels.h"
#include "engine/platform/record_pool.h"

namespace zor {

inline constexpr int kMaxNameLength = 30;
inline constexpr int kMaxUnitsLength = 30;

// VariableRec::State. A positive state marks an unknown: see Unknowns().
inline constexpr int kStateUnused = 0;
inline constexpr int kStateKnown = -1;
inline constexpr int kStateSetByTable = -2;
inline constexpr int kStateVaried = -3;  // by an integration, a search or an uncertainty calculation
inline constexpr int kStateImported = -5;
// Defined in the Calculator window. No window of the problem lists it, and a compile forgets it.
inline constexpr int kStateCalculator = -9;

// ShowInSolution packs the highlight, the colours and the complex style; these are its two plain values.
inline constexpr int kDisplayHidden = 0;
inline constexpr int kDisplayNormal = 1;

inline constexpr int kNoArrayRow = -32766;

// One variable of an equation set. Other records name it by its number in that set; 0 is no variable.
// What the solver reads of every variable at each pass comes first, in the record's first cache lines.
struct VariableRec {
  int State = kStateUnused;
  bool IsString = false;
  bool InputFlag = false;  // a diagram input gave the value
  int BlockIndex = 0;
  // The variables whose values serve as guess and limits.
  int GuessLink = 0;
  int LowerLimitLink = 0;
  int UpperLimitLink = 0;
  int AppearanceIndex = -1;  // where it stands in AppearanceOrder, which maintains this
  Real Value = kNotSet;      // for a string variable, the number of its text in the string table
  Real LowerLimit = -kInfinity;
  Real UpperLimit = kInfinity;
  Real Guess = 1;

  std::string Name;
  std::string UpperName;

  std::string Units;
  bool UnitsAuto = false;  // the program chose the units, not the user
  NumberFormatRec Format;
  int ShowInSolution = kDisplayNormal;
  int DisplayPosition = 0;  // its place among the key variables, 0 if it is none
  int ArrayRow = kNoArrayRow;
  int ArrayColumn = 0;
  int IntegralColumn = 0;

  int MainLink = 0;  // in a module: the main-program variable that $COMMON binds it to

  // Complex mode keeps a number in a pair of variables, name_r and name_i.
  bool IsImaginaryPart = false;
  int PartnerVariable = 0;

  // Kept across the second compile pass. SavedState also links a module's variable and its instance.
  Real SavedValue = kNotSet;
  int SavedState = 0;

  Real Uncertainty = kNotSet;
  bool UncertaintyRelative = false;
  int UncertaintyIndex = 0;

  // A set's variables lie side by side in the order made, as the solver's passes walk them.
  static void* operator new(size_t size) { return RecordPool<VariableRec>::Allocate(size); }
  static void operator delete(void* record, size_t size) { RecordPool<VariableRec>::Free(record, size); }

  bool IsUnused() const { return State == kStateUnused; }
  bool IsUnknown() const { return State > 0; }
  bool IsKnown() const { return State < 0; }
};

// T$ and T$[3] name strings.
bool IsStringName(std::string_view name);

// "X" for X[3]; the whole name when it has no subscript.
std::string_view ArrayBaseName(std::string_view name);

// Negative, zero or positive. Orders by the name without its subscript, then X[2] before X[10]; names with
// several subscripts or none count as equal to the rest of their array.
int CompareArrayNames(std::string_view first, std::string_view second);

}  // namespace zor
