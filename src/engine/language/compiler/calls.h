#pragma once

// The translation of each kind of call. `arguments` is the text between the parentheses.

#include <string_view>

#include "engine/core/function_catalogue.h"
#include "engine/language/compiler/translator.h"

namespace zor {

struct ModuleRec;

struct BuiltInCall {
  const BuiltInFunctionRec& Function;
  std::string_view Arguments;
};

bool CompileBuiltInCall(Translator& translator, const BuiltInCall& call);
bool CompilePropertyCall(Translator& translator, const BuiltInCall& call);
bool CompileFunctionCall(Translator& translator, int routine_number, std::string_view arguments);
bool CompileModuleFunctionCall(Translator& translator, const ModuleRec& module, std::string_view arguments);
bool CompileLibraryCall(Translator& translator, int function_number, std::string_view arguments);

// The built-in functions whose arguments are not just values.
bool CompileSumProduct(Translator& translator, const BuiltInCall& call);
bool CompileConvert(Translator& translator, const BuiltInCall& call);
bool CompileConvertTemp(Translator& translator, const BuiltInCall& call);
bool CompileIntegral(Translator& translator, const BuiltInCall& call);
bool CompileTableValue(Translator& translator, const BuiltInCall& call);
bool CompileTableStatistic(Translator& translator, const BuiltInCall& call);
bool CompileLookupCall(Translator& translator, const BuiltInCall& call);
bool CompileInterpolate(Translator& translator, const BuiltInCall& call);
bool CompileInterpolate2D(Translator& translator, const BuiltInCall& call);

// Whether the first argument of a call of an outside library is its text, not a number.
bool HasTextArgument(const ArgumentList& arguments);

// MIN, MAX and the like, which take any number of values.
bool CompileListCall(Translator& translator, ListCode member, std::string_view arguments);

// The error for a call with another number of arguments than the catalogue's.
bool FailArgumentCount(const BuiltInFunctionRec& function);

// The number of the variable of that name, or inside a routine the slot of the local. It is created if need
// be.
std::optional<int> NumberOfName(std::string_view written);

// Records in the equation that it calls this FUNCTION or PROCEDURE, and ends the call.
bool FinishRoutineCall(CallWriter& call, EquationRec& equation, CallRec record);

// Ends the call of a separately solved set. An equation can name only one such set.
bool FinishModuleCall(CallWriter& call, EquationRec& equation, const ModuleRec& module);

}  // namespace zor
