#include "engine/language/compiler/call_statement.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <span>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/equation.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/module_expansion.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/normalise.h"
#include "engine/language/compiler/prepare.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/outside_routines.h"

namespace zor {
namespace {

// Every output's equation pushes all the inputs, and the evaluator's stack holds no more than these.
constexpr int kMaxCallInputs = 2000;

struct CallStatement {
  std::string_view Text;
  std::string_view Name;
  bool HasColon = false;
  bool FromComplexSet = false;
  ArgumentList Inputs;  // without a colon, all the arguments
  ArgumentList Outputs;
};

// Writes the call that gives the output of this number, counted from 1.
using OutputWriter = std::function<bool(Translator& translator, int output)>;

// One text for each value, the ranges expanded.
std::vector<std::string_view> ValueTexts(const ArgumentList& arguments) {
  std::vector<std::string_view> texts;
  for (const Argument& argument : arguments.Written) {
    if (argument.Elements) {
      texts.insert(texts.end(), argument.Elements->begin(), argument.Elements->end());
    } else {
      texts.push_back(argument.Text);
    }
  }
  return texts;
}

ArgumentList ListOf(std::span<const std::string_view> texts) {
  ArgumentList list;
  for (const std::string_view text : texts) list.Written.push_back({text, std::nullopt});
  list.Count = static_cast<int>(texts.size());
  return list;
}

std::string WrittenText(const ArgumentList& arguments) {
  std::string text;
  for (const Argument& argument : arguments.Written)
    text.append(argument.Text).push_back(g_separators.ListSeparator);
  return text;
}

// Whether `name`, or an element of the array of that name, occurs in `text`.
bool Mentions(std::string_view text, std::string_view name) {
  for (size_t at = 0; (at = FindNoCase(text, name, at)) != kNotFound && !name.empty(); ++at) {
    const size_t end = at + name.size();
    if (IsWholeNameAt(name, text.substr(0, end), at) && (end == text.size() || IsNameDelimiter(text[end])))
      return true;
  }
  return false;
}

void HideLocal(std::string_view name) {
  if (LocalVariableRec* local = FindLocalVariable(*RoutineBeingCompiled(), name))
    local->ShowInSolution = kDisplayHidden;
}

bool CompileOutput(const CallStatement& call, std::string_view target, int output,
                   const OutputWriter& write) {
  const bool in_routine = RoutineBeingCompiled() != nullptr;
  if (in_routine && !CheckVariableName(target)) return FailWithHelp(help::kFunctions, Msg::AssignmentSyntax);
  EquationRec& equation = NewEquation(fmt::format("{}{}{}({}{})", target, in_routine ? ":=" : "=", call.Name,
                                                  WrittenText(call.Inputs), output));
  equation.Solvable = false;
  if (call.FromComplexSet) equation.PartSelector = kCallEquation;
  Translator translator(equation);
  return FinishEquation(equation, translator.Expression(target) && write(translator, output));
}

// The statements of a routine run in turn, so an output that is also an input would change the call for the
// outputs after it. They all go to hidden locals first.
bool CompileOutputsThroughCopies(const CallStatement& call, std::span<const std::string_view> targets,
                                 const OutputWriter& write) {
  const int count = static_cast<int>(targets.size());
  const auto copy_name = [&](int i) {
    return fmt::format("output@{}{}", i + 1, IsStringName(targets[i]) ? "$" : "");
  };
  const ScopedValue no_units(g_compile.CheckUnitsForNewEquations, false);
  for (int i = 0; i < count; ++i) {
    if (!CompileOutput(call, copy_name(i), i + 1, write)) return false;
    HideLocal(copy_name(i));
  }
  for (int i = 0; i < count; ++i) {
    if (!CompileEquation(fmt::format("{}:={}", targets[i], copy_name(i)))) return false;
  }
  return true;
}

bool CompileOutputs(const CallStatement& call, const OutputWriter& write) {
  if (call.Inputs.Count > kMaxCallInputs) return Fail(Msg::TooManyStackVariables);
  const std::vector<std::string_view> targets = ValueTexts(call.Outputs);
  if (RoutineBeingCompiled() && targets.size() > 1) {
    const std::string inputs = WrittenText(call.Inputs);
    const auto is_input = [&](std::string_view target) { return Mentions(inputs, ArrayBaseName(target)); };
    if (std::any_of(targets.begin(), targets.end() - 1, is_input))
      return CompileOutputsThroughCopies(call, targets, write);
  }
  for (int i = 0; i < std::ssize(targets); ++i) {
    if (!CompileOutput(call, targets[i], i + 1, write)) return false;
  }
  return true;
}

// How many values each argument of the call stands for, laid out as the PROCEDURE declares them. Either half
// may match element by element, or argument by argument with arrays that are shorter than declared.
std::optional<std::vector<int>> MatchProcedureArguments(const RoutineRec& procedure,
                                                        const CallStatement& call) {
  const std::vector<int>& declared = procedure.CallDescriptor.GroupSizes;
  const auto first_output =
      declared.end() - std::min<ptrdiff_t>(procedure.OutputArgCount, std::ssize(declared));
  std::vector<int> inputs(declared.begin(), first_output);
  std::vector<int> outputs(first_output, declared.end());

  if (call.Inputs.Count != procedure.InputCount) {
    if (call.Inputs.Written.size() != inputs.size()) return std::nullopt;
    inputs = call.Inputs.GroupSizes();
  }
  if (call.Outputs.Count != procedure.OutputCount) {
    const size_t given = call.Outputs.Written.size();
    const size_t required = procedure.RequiredOutputs > 0 ? procedure.RequiredOutputs : outputs.size();
    if (given > outputs.size() || given < std::min(required, outputs.size())) return std::nullopt;
    outputs = call.Outputs.GroupSizes();
  }
  inputs.insert(inputs.end(), outputs.begin(), outputs.end());
  return inputs;
}

// An output goes to a variable of its own kind: a number in a string variable would show as "??", and a text
// in a numeric variable as the number of its entry in the string table.
bool CheckOutputKinds(const RoutineRec& procedure, const CallStatement& call) {
  // Arrays shorter than declared are matched argument by argument; their kinds are checked as they run.
  if (call.Outputs.Count != procedure.OutputCount) return true;
  const std::vector<std::string_view> targets = ValueTexts(call.Outputs);
  for (size_t i = 0; i < targets.size(); ++i) {
    const size_t slot = procedure.InputCount + 1 + i;
    if (slot >= procedure.Locals.size()) break;
    const bool declared_string = IsStringName(procedure.Locals[slot].Name);
    if (declared_string == (IsStringName(targets[i]) || targets[i].starts_with('\''))) continue;
    return FailWithHelp(help::kStrings,
                        declared_string ? Msg::IllegalStringUse : Msg::IllegalStringAssignment);
  }
  return true;
}

bool CompileProcedureCall(const CallStatement& call, int number) {
  const RoutineRec& procedure = g_problem.Routines[number];
  if (number == g_problem.CurrentFunction) return Fail(Msg::RecursionNotSupported);
  if (!call.HasColon && call.Inputs.Count == procedure.InputCount + procedure.OutputCount) {
    return FailWithHelp(help::kProcedures, Msg::ProcedureColonMissing);
  }
  const std::optional<std::vector<int>> groups = MatchProcedureArguments(procedure, call);
  if (!groups || call.Outputs.Count == 0)
    return FailWithHelp(help::kProcedures, Msg::ProcedureArgumentMismatch);
  if (!CheckOutputKinds(procedure, call)) return false;
  FixNameCase(call.Name, procedure.Name, NameKind::Routine);

  CallRec record;
  record.RoutineIndex = number;
  record.InputCount = call.Inputs.Count + 1;
  record.OutputCount = call.Outputs.Count;
  record.GroupSizes = *groups;
  return CompileOutputs(call, [&](Translator& translator, int output) {
    CallWriter writer(translator);
    if (!writer.Values(call.Inputs)) return false;
    writer.Number(output);
    return FinishRoutineCall(writer, translator.Equation(), record);
  });
}

bool CompileOutsideProcedureCall(const CallStatement& call, int number) {
  FixNameCase(call.Name, g_outside_routines.Procedures[number].Name, NameKind::Routine);
  if (!call.HasColon) return FailWithHelp(help::kProcedures, Msg::ProcedureColonMissing);
  if (call.Outputs.Count == 0) return FailWithHelp(help::kProcedures, Msg::ProcedureArgumentMismatch);
  const bool has_text = HasTextArgument(call.Inputs);
  return CompileOutputs(call, [&](Translator& translator, int output) {
    CallWriter writer(translator);
    if (!has_text) writer.String(" ");
    if (!writer.Values(call.Inputs)) return false;
    writer.Number(call.Inputs.Count + (has_text ? 0 : 1));
    writer.Number(call.Outputs.Count);
    writer.Number(number);
    writer.Number(output);
    translator.Equation().HasIntegral |= output == call.Outputs.Count;
    return writer.Finish(Token::CallExternalProcedure);
  });
}

// The arguments of a call of `module`, inputs first, when they are as many as its header has.
std::optional<std::vector<std::string_view>> MatchModuleArguments(const ModuleRec& module,
                                                                  const CallStatement& call) {
  std::vector<std::string_view> values = ValueTexts(call.Inputs);
  const std::vector<std::string_view> outputs = ValueTexts(call.Outputs);
  values.insert(values.end(), outputs.begin(), outputs.end());

  const bool colon_missing = module.HeaderColon && !call.HasColon;
  const bool inputs_fit = !module.HeaderColon || call.Inputs.Count == module.InputCount;
  if (!colon_missing && inputs_fit && std::ssize(values) == module.InputCount + module.OutputCount)
    return values;
  FailWithHelp(help::kModules, colon_missing ? Msg::CallColonMismatch : Msg::CallArgumentMismatch,
               module.IsSubprogram ? "Subprogram" : "Module");
  return std::nullopt;
}

// The set is solved by itself whenever the equation of one of its outputs is evaluated.
bool CompileModuleCallSeparate(const CallStatement& call, ModuleRec& module) {
  module.Active = true;
  module.ExpandedInline = false;
  module.CallerIndex = CurrentModule().Index;
  const std::optional<std::vector<std::string_view>> values = MatchModuleArguments(module, call);
  if (!values) return false;

  // Without a colon in the header, the count of the set's equations decided which arguments are its inputs.
  CallStatement split{call.Text, call.Name, true, call.FromComplexSet, {}, {}};
  split.Inputs = module.HeaderColon ? call.Inputs : ListOf(std::span(*values).first(module.InputCount));
  split.Outputs = ListOf(std::span(*values).subspan(module.InputCount));
  return CompileOutputs(split, [&](Translator& translator, int output) {
    CallWriter writer(translator);
    if (!writer.Values(split.Inputs)) return false;
    writer.Number(output);
    return FinishModuleCall(writer, translator.Equation(), module);
  });
}

bool CompileModuleCall(const CallStatement& call, ModuleRec& module) {
  if (&module == &CurrentModule()) return Fail(Msg::RecursionNotSupported);
  if (module.IsSubprogram || !CurrentModule().IsMain() || RoutineBeingCompiled()) {
    return CompileModuleCallSeparate(call, module);
  }
  if (call.FromComplexSet) return FailWithHelp(help::kModules, Msg::RoutineInComplexMode);
  // Integration and complex algebra work on a whole set, so neither can be merged into the main program.
  if (!module.IntegrationSlots.empty() || module.ComplexMode) return CompileModuleCallSeparate(call, module);

  const std::optional<std::vector<std::string_view>> arguments = MatchModuleArguments(module, call);
  return arguments && ExpandModule(module, call.Text, *arguments);
}

// CALL ERROR and CALL WARNING.
bool CompileMessageCall(std::string_view name, std::string_view text) {
  if (!RoutineBeingCompiled()) return FailWithHelp(help::kCallError, Msg::CallErrorOutsideRoutine);
  return CompileForEffect(ToUpper(name), text);
}

// A range stands for elements of the array whose name it follows: [1..3] on its own names nothing.
bool HasNamelessRange(std::string_view arguments) {
  for (const std::string_view argument : SplitArguments(arguments)) {
    for (size_t open = argument.find('['); open != kNotFound; open = argument.find('[', open + 1)) {
      const size_t close = FindClosing(argument, open);
      const bool ranged = close != kNotFound && Contains(argument.substr(open, close - open), "..");
      if (ranged && (open == 0 || IsNameDelimiter(argument[open - 1]))) return true;
    }
  }
  return false;
}

std::optional<CallStatement> ScanCallArguments(std::string_view text) {
  const size_t open = text.find('(');
  if (FindClosing(text, open) != text.size() - 1) {
    FailWithHelp(help::kProcedures, Msg::BadCallStatement);
    return std::nullopt;
  }
  const std::string_view arguments = text.substr(open + 1, text.size() - open - 2);
  if (HasNamelessRange(arguments)) {
    Fail(Msg::SyntaxError);
    return std::nullopt;
  }
  const size_t colon = FindTopLevel(arguments, ":");
  const bool has_colon = colon != kNotFound;
  std::optional<ArgumentList> inputs = ScanArguments(arguments.substr(0, colon));
  std::optional<ArgumentList> outputs =
      inputs ? ScanArguments(has_colon ? arguments.substr(colon + 1) : "") : std::nullopt;
  if (!outputs) return std::nullopt;
  return CallStatement{
      text, text.substr(0, open), has_colon, CompilingComplex(), std::move(*inputs), std::move(*outputs)};
}

ModuleRec* FindCallableModule(std::string_view name) {
  ModuleRec* module = FindModule(name);
  return module && (module->FromLibrary || module->InUse) ? module : nullptr;
}

}  // namespace

bool CompileForEffect(std::string_view dummy, std::string_view call) {
  const bool compiled = CompileEquation(fmt::format("{}:={}", dummy, call));
  HideLocal(dummy);
  return compiled;
}

bool CompileCall(std::string_view written, std::string_view keyword) {
  const std::optional<std::string> normalised = NormaliseStatement(written);
  if (!normalised) return false;
  const std::string name = normalised->substr(0, normalised->find('('));
  if (name.empty() || name == *normalised) return Fail(Msg::BadCallStatement);
  if (std::count(normalised->begin(), normalised->end(), '\'') % 2 != 0) return Fail(Msg::MissingSingleQuote);

  const int procedure = FindRoutine(name);
  if (procedure == 0 && (EqualsNoCase(name, "ERROR") || EqualsNoCase(name, "WARNING"))) {
    FixNameCase(keyword, "CALL", NameKind::Keyword);
    return CompileMessageCall(name, *normalised);
  }
  ModuleRec* module = FindCallableModule(name);
  const int outside_procedure = FindOutsideProcedure(name);
  if (procedure == 0 && !module && outside_procedure == 0)
    return FailWithHelp(help::kProcedures, Msg::BadCallStatement);
  FixNameCase(keyword, "CALL", NameKind::Keyword);

  const std::optional<std::string> text = PrepareExpressionText(*normalised);
  const std::optional<CallStatement> call = text ? ScanCallArguments(*text) : std::nullopt;
  if (!call) return false;

  // What is called takes real numbers, so the arguments name the parts themselves.
  const ScopedValue real_names(CurrentModule().ComplexMode, false);
  if (procedure != 0) return CompileProcedureCall(*call, procedure);
  return module ? CompileModuleCall(*call, *module) : CompileOutsideProcedureCall(*call, outside_procedure);
}

}  // namespace zor
