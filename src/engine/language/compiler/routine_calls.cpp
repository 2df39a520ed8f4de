// Calls, inside an expression, of what the user or a library has defined.

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/outside_routines.h"

namespace zor {
namespace {

// The functions of the solid-liquid library, which are called like property functions: k_(Copper, T=300).
bool IsSolidLiquidFunction(std::string_view upper_name) {
  // The comparison is exact, so the name must already be in upper case.
  constexpr std::string_view kNames[] = {"ALPHA_", "BETA_", "C_",  "DELTAL\\L_293_", "E_", "K_", "MU_",
                                         "NU_",    "PV_",   "RHO_"};
  return std::find(std::begin(kNames), std::end(kNames), upper_name) != std::end(kNames);
}

// `quoted_name` keeps the text that the first argument then points to.
void QuoteSolidLiquidArguments(ArgumentList& arguments, std::string& quoted_name) {
  // k_(Copper, T=300) becomes k_('Copper', 300): the library functions take the name as a string
  // and the temperature as a plain value.
  std::vector<Argument>& written = arguments.Written;
  if (written.size() > 1 && StartsWithNoCase(written[1].Text, "T=")) written[1].Text.remove_prefix(2);
  // A first argument that is already a literal, or that contains a "$" as a string variable does,
  // stays as it is.
  if (written.empty() || written[0].Text.find_first_of("'$") != kNotFound) return;
  quoted_name = Quoted(written[0].Text);
  written[0].Text = quoted_name;
}

// Element by element, or else argument by argument with arrays that may be shorter than declared. A
// PROCEDURE can be called for one output by giving its number after the inputs.
bool ArgumentsFit(const RoutineRec& routine, const ArgumentList& arguments) {
  // A PROCEDURE with 2 inputs needs 3 values here, the third being the output number. For a
  // FUNCTION declared with an array of 3 and a scalar, InputCount is 4; passing an array of 2 and
  // a scalar gives 3 elements but still 2 arguments, so it fits by the second test.
  if (routine.OutputCount > 0) return arguments.Count == routine.InputCount + 1;
  return arguments.Count == routine.InputCount ||
         arguments.Written.size() == routine.CallDescriptor.GroupSizes.size();
}

}  // namespace

// Checks the call, compiles its arguments and then leaves the record and the token to
// FinishRoutineCall.
bool CompileFunctionCall(Translator& translator, int routine_number, std::string_view text) {
  const RoutineRec& routine = g_problem.Routines[routine_number];
  // Catches a routine that calls itself directly, by comparing with the one being compiled.
  if (routine_number == g_problem.CurrentFunction) return Fail(Msg::RecursionNotSupported);
  // OutputCount is 0 for a FUNCTION, so a PROCEDURE called for one output gets past this test.
  if (translator.Mode().Complex && routine.OutputCount == 0) return Fail(Msg::RoutineInComplexMode);
  std::optional<ArgumentList> arguments = ScanArguments(text);
  if (!arguments) return false;
  // Must outlive `arguments`, whose first text may be a view of it until the values are written.
  std::string quoted_name;
  if (IsSolidLiquidFunction(routine.UpperName)) QuoteSolidLiquidArguments(*arguments, quoted_name);
  if (!ArgumentsFit(routine, *arguments)) return Fail(Msg::FunctionArgumentMismatch);

  CallRec record;
  record.RoutineIndex = routine_number;
  record.InputCount = arguments->Count;
  record.OutputCount = routine.OutputCount;
  // The sizes as written in this call, which may be smaller than the declared ones.
  record.GroupSizes = arguments->GroupSizes();
  // Holds while the arguments are compiled, and the earlier mode returns when the function is
  // left.
  const ScopedValue real_only(translator.Mode().RealOnly, true);
  CallWriter writer(translator);
  // The arguments come first, so calls nested in them have added their records to CallList before
  // this one does.
  return writer.Values(*arguments) && FinishRoutineCall(writer, translator.Equation(), std::move(record));
}

// Ends a call whose argument values have already been written: adds the routine number, files the
// record and writes the token.
bool FinishRoutineCall(CallWriter& call, EquationRec& equation, CallRec record) {
  const RoutineRec& called = g_problem.Routines[record.RoutineIndex];
  // A routine that calls an uncacheable one must not be cached either. The flag is only ever added
  // here, so a later call cannot take it back.
  if (RoutineRec* caller = RoutineBeingCompiled()) caller->NoCache |= called.NoCache;
  call.Number(record.RoutineIndex);
  // Has to come before the record is moved into the list.
  record.Name = called.UpperName;
  equation.CallList.push_back(std::move(record));
  // Set for every call of a routine, module or library function, whether or not an integral is
  // involved.
  equation.HasIntegral = true;
  return call.Finish(Token::CallRoutine);
}

// Works like CompileFunctionCall, but makes no CallRec; the module is noted in the equation
// itself.
bool CompileModuleFunctionCall(Translator& translator, const ModuleRec& module, std::string_view text) {
  if (&module == &CurrentModule()) return Fail(Msg::RecursionNotSupported);
  const std::optional<ArgumentList> arguments = ScanArguments(text);
  if (!arguments) return false;
  // One value more than the module has inputs: a module with 3 inputs is called with 4.
  if (arguments->Count != module.InputCount + 1) {
    return FailWithHelp(help::kModules, Msg::CallArgumentMismatch,
                        module.IsSubprogram ? "Subprogram" : "Module");
  }
  const ScopedValue real_only(translator.Mode().RealOnly, true);
  CallWriter writer(translator);
  return writer.Values(*arguments) && FinishModuleCall(writer, translator.Equation(), module);
}

bool FinishModuleCall(CallWriter& call, EquationRec& equation, const ModuleRec& module) {
  // CallCount holds the index of the called module, not a number of calls. An equation may call
  // the same module twice but not two different ones.
  if (equation.CallCount > 0 && equation.CallCount != module.Index) return Fail(Msg::BadCallStatement);
  equation.CallCount = module.Index;
  equation.Solvable = false;
  equation.HasIntegral = true;
  return call.Finish(Token::CallModule);
}

// Recognises a literal, a string variable, an element such as "A$[2]" and a string function such
// as "Concat$(X)", whose name is cut at the parenthesis.
bool HasTextArgument(const ArgumentList& arguments) {
  if (arguments.Written.empty()) return false;
  const std::string_view first = arguments.Written.front().Text;
  return IsQuoted(first) || ArrayBaseName(first.substr(0, first.find('('))).ends_with('$');
}

bool CompileLibraryCall(Translator& translator, int function_number, std::string_view text) {
  const std::optional<ArgumentList> arguments = ScanArguments(text);
  if (!arguments) return false;
  const bool has_text = HasTextArgument(*arguments);
  const ScopedValue real_only(translator.Mode().RealOnly, true);
  CallWriter writer(translator);
  writer.Number(function_number);
  // Without a text argument a zero fills its place, so the numbers start at the same position in
  // both cases.
  if (!has_text) writer.Number(0);
  if (!writer.Values(*arguments)) return false;
  // The count includes that zero. F(1, 2) writes the function number, 0, 1, 2 and the count 3;
  // F('x', 2) writes the function number, 'x', 2 and the count 2.
  writer.Number(arguments->Count + (has_text ? 0 : 1));

  CallRec record;
  record.Name = g_outside_routines.Functions[function_number].Name;
  // Marks the record as a library function, which has no entry among the routines; the name tells
  // which one it is.
  record.RoutineIndex = kListFunctionCall;
  // Counts what was written in the call, without the zero that may have been added.
  record.InputCount = arguments->Count;
  record.GroupSizes = arguments->GroupSizes();
  translator.Equation().CallList.push_back(std::move(record));
  translator.Equation().HasIntegral = true;
  return writer.Finish(Token::CallExternalFunction);
}

}  // namespace zor
