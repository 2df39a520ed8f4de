#pragma once

// The built-in functions, one family to a file. RunFunction routes the tokens; evaluation.h says how a
// function uses the stack.

#include <optional>
#include <string_view>

#include "engine/solver/evaluation.h"

namespace zor {

void RunFunction(Evaluation& evaluation, Token token);

// Fails in complex mode, where `subject` is "not implemented". True when it did.
bool RefusesComplex(const Evaluation& evaluation, std::string_view subject);

// elementary.cpp
Real Power(Real base, Real exponent);
// What Power gives where it does not fail: 0 to a negative power, a negative base to a fraction.
std::optional<Real> DefinedPower(Real base, Real exponent);
void RunElementary(Evaluation& evaluation, Token token);
void RunComplexPart(Evaluation& evaluation);
void RunPolarToRect(Evaluation& evaluation);

// selection.cpp
void RunComparison(Evaluation& evaluation);
void RunIf(Evaluation& evaluation);
void RunListFunction(Evaluation& evaluation);

// by_argument_count.cpp
void RunOneArgument(Evaluation& evaluation);
void RunTwoArguments(Evaluation& evaluation);
void RunThreeArguments(Evaluation& evaluation);

// unit_functions.cpp
void RunConvert(Evaluation& evaluation);
void RunUnitSystem(Evaluation& evaluation);
std::string UnitSystemUnits(std::string_view quantity);
Real ConvertTemperature(int from_code, int to_code, Real temperature);
// The text of a string value, or of a unit text that the compiler passes with its offset.
const std::string& TextOfCode(int code);

// property_functions.cpp
void RunPropertyFunction(Evaluation& evaluation, Token token);

// routine_output.cpp
void RunMessage(Evaluation& evaluation);
void Print(Evaluation& evaluation, std::span<const Real> arguments);

// lookup_functions.cpp
void RunLookup(Evaluation& evaluation);
void RunLookupSearch(Evaluation& evaluation, Token token);

// interpolation.cpp, interpolation_2d.cpp
void RunInterpolate(Evaluation& evaluation);
void RunInterpolate2D(Evaluation& evaluation);

// table_statistics.cpp
void RunStatistic(Evaluation& evaluation);
void RunTableValue(Evaluation& evaluation);

// table_queries.cpp
Real TableSize(OneArgumentCode code, std::string_view name);
Real LookupColumnName(Evaluation& evaluation, std::string_view table_name, int column);

// outside_calls.cpp
void RunOutsideFunction(Evaluation& evaluation);
void RunOutsideProcedure(Evaluation& evaluation);

}  // namespace zor
