#pragma once

// The stored variables of one equation set.

#include <vector>

#include "engine/documents/file_context.h"
#include "engine/equations/module.h"

namespace zor {

void WriteVariables(ByteWriter& file, const ModuleRec& module);

// Their links are positions in the list, from 1.
std::vector<VariableRec> ReadVariables(ReadContext& context);

// The same test and repairs for variables that come from a text.
bool CheckVariableCount(int count);
void RepairVariable(VariableRec& variable);

// An empty set takes the variables under their stored numbers. In a set that has some, compiled equations may
// know them by number: there a stored variable only gives its namesake the user's settings.
void AdoptVariables(ModuleRec& module, std::vector<VariableRec> stored);

// Subscripts are separated as lists are.
std::string NameInPresentConvention(const ReadContext& context, std::string name);

// Before version 4.72 the limits were open from 9E98 on.
inline constexpr FormatVersion kWideSentinelsVersion = 4720;
void WidenOldLimits(Real& lower, Real& upper, Real old_infinity = 9E98L);

}  // namespace zor
