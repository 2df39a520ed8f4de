/*
 * Names the numbers of the help topics that solver code hands over with a failure, as
 * ConvertTemperature does with kHelpConvertTemp; being inline, each constant has one definition
 * across all files that include it.
 */
#pragma once

// The help topics that go with the solver's messages.

namespace zor {

inline constexpr int kHelpVariableInformation = 35;
inline constexpr int kHelpFunctions = 147;
inline constexpr int kHelpProcedures = 148;
inline constexpr int kHelpIfThenElse = 150;
inline constexpr int kHelpLogicalOperators = 176;
inline constexpr int kHelpComplexNumbers = 207;
inline constexpr int kHelpArrayArguments = 231;
inline constexpr int kHelpConvertTemp = 323;
inline constexpr int kHelpModules = 361;
inline constexpr int kHelpSingularEquations = 362;
inline constexpr int kHelpArithmeticErrors = 388;
inline constexpr int kHelpSingleEquation = 389;
inline constexpr int kHelpIterationLimit = 418;

}  // namespace zor
