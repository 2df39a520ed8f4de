#pragma once

// The help topics that go with the compiler's messages. A function's own topic is in its catalogue entry.

namespace zor::help {

inline constexpr int kNone = 0;
inline constexpr int kVariableNames = 2;
inline constexpr int kArrays = 4;
inline constexpr int kMathFunctions = 84;
inline constexpr int kDuplicate = 102;
inline constexpr int kLookup = 110;
inline constexpr int kLookupCol = 111;
inline constexpr int kLookupRow = 112;
inline constexpr int kPropertyFunctions = 129;
inline constexpr int kFunctions = 147;
inline constexpr int kProcedures = 148;
inline constexpr int kIfThenElse = 150;
inline constexpr int kCallError = 168;
inline constexpr int kConditions = 176;
inline constexpr int kRepeatUntil = 177;
inline constexpr int kInterpolate = 183;
inline constexpr int kDifferentiate = 186;
inline constexpr int kStrings = 190;
inline constexpr int kAssignments = 210;
inline constexpr int kLabels = 324;
inline constexpr int kSubstances = 360;
inline constexpr int kModules = 361;

}  // namespace zor::help
