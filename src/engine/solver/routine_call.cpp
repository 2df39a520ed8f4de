/*
 * Carries out calls of functions and procedures, and references to array elements, while an
 * equation or a routine's statement is being evaluated. A call takes its arguments off the
 * evaluation's stack, binds them to the slots of the header, and then either restores the locals
 * from a stored result or runs the statements, after which one local is pushed as the value. The
 * statements are evaluated in turn by evaluations of their own, which may lead to further calls.
 * The locals belong to the routine and not to the call, so a result has to be read before the
 * routine runs again. Errors travel through the global error state, which is why the steps test
 * Failed() as they go.
 */
#include "engine/solver/routine_call.h"

#include <algorithm>
#include <utility>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/clock.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/help_topics.h"
#include "engine/solver/routine_runtime.h"
#include "engine/solver/solve.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// The locals begin with the routine's own name; the inputs and the outputs follow.
constexpr int kResultSlot = 0;
constexpr int kFirstInputSlot = 1;

bool IsProcedure(const RoutineRec& routine) { return routine.OutputCount > 0; }

// Hands the value back even when it fails, so a caller learns of the error from Failed() and not
// from the number.
Real Defined(Real value, const RoutineRec& routine, std::string_view name) {
  if (value == kNotDefined) {
    FailWithHelp(IsProcedure(routine) ? kHelpProcedures : kHelpFunctions, Msg::UndefinedOnRightSide, name);
  }
  return value;
}

bool IsRunColumnVariable(int number) {
  if (g_run.TableRunNumber == 0) return false;
  const std::vector<int> columns = RunColumnVariables();
  return std::find(columns.begin(), columns.end(), number) != columns.end();
}

// A negative slot is the negated number of a variable in the main module: -7 stands for
// Variables[7]. A routine may read such a variable but not assign it.
void Assign(int routine, int slot, Real value) {
  if (slot < 0) return void(Fail(Msg::CommonVariableAssigned, MainModule().Variables[-slot].Name));
  g_problem.Routines[routine].Locals[slot].Value = value;
}

// Two codes are required because the callers read Code[1], a slot or a label, straight after a
// match.
bool StartsWith(const EquationRec& statement, Token token) {
  return statement.Code.size() >= 2 && static_cast<Token>(statement.Code[0]) == token;
}

// The statement runs before its target is known: a plain local has its slot right after the
// leading token, but an array element has subscripts to compute, and RunArrayElement leaves a
// store function in the evaluation for it.
void RunAssignment(int routine, EquationRec& statement) {
  Evaluation evaluation(statement, routine);
  if (!evaluation.Run()) return;
  if (StartsWith(statement, Token::PushLocal)) {
    Assign(routine, statement.Code[1], evaluation.RightSide());
  } else if (evaluation.Store()) {
    evaluation.Store()(evaluation.RightSide());
  } else {
    Fail(Msg::SyntaxErrorWithHints);
  }
}

// The statement to carry out: for an IF the branch that its condition selects, or null.
EquationRec* SelectBranch(int routine, EquationRec* statement) {
  // Loops because a branch may itself be an IF. A residual of 1 selects the THEN branch and 0 the
  // ELSE branch; a missing ELSE gives null, which the caller skips.
  while (statement && statement->ThenBranch) {
    Evaluation condition(*statement, routine);
    if (!condition.Run()) return nullptr;
    statement = condition.Residual() > 0.9L ? statement->ThenBranch.get() : statement->ElseBranch.get();
  }
  return statement;
}

void RunStatements(int routine) {
  const EquationList& statements = g_problem.Routines[routine].Statements;
  const std::unordered_map<int, size_t>& labels = RuntimeOf(routine).Labels;
  for (size_t next = 0; next < statements.size() && !Failed();) {
    // `next` moves on before the statement runs, so that a jump can simply overwrite it.
    EquationRec* statement = SelectBranch(routine, statements[next++].get());
    if (!statement || statement->Code.empty()) continue;
    if (StartsWith(*statement, Token::Goto)) {
      const auto target = labels.find(statement->Code[1]);
      // An unknown label ends the routine. Jumps are the one way to go backward here, so checking
      // the time limit at each of them is enough to stop an endless loop.
      next = target == labels.end() ? statements.size() : target->second;
      CheckTimeLimit();
    } else {
      RunAssignment(routine, *statement);
    }
  }
}

bool FailTooManyElements(const RoutineRec& routine, int slot, int declared, int given) {
  const std::string array(ArrayBaseName(routine.Locals[slot].Name));
  return FailWithHelp(kHelpArrayArguments, Msg::TooManyArrayElements, "Array " + array, RoutineTitle(routine),
                      declared, given);
}

// An array argument may have fewer elements than the header declares. Finds the slot of each value that the
// call passes or receives.
std::vector<int> ArgumentSlots(const RoutineRec& routine, const CallRec& call) {
  const std::vector<int>& declared = routine.CallDescriptor.GroupSizes;
  std::vector<int> slots;
  int first = kFirstInputSlot;
  for (size_t group = 0; group < std::min(declared.size(), call.GroupSizes.size()); ++group) {
    const int given = call.GroupSizes[group];
    if (given > declared[group]) {
      FailTooManyElements(routine, first, declared[group], given);
      break;
    }
    // With declared sizes 3, 1, 1 and given sizes 2, 1, 1 the slots are 1, 2, 4, 5: the unused
    // third element keeps its slot, so later groups stay in place.
    for (int element = 0; element < given; ++element) slots.push_back(first + element);
    first += declared[group];
  }
  return slots;
}

struct Binding {
  std::vector<Real> Inputs;  // one for each input of the header
  int ResultSlot = kResultSlot;
};

Binding PopArguments(Evaluation& evaluation, const RoutineRec& routine, const CallRec& call) {
  const bool is_procedure = IsProcedure(routine);
  // A procedure call has the number of the wanted output, counted from 1, on top of its arguments.
  // It is included in InputCount, hence the 1 taken off below.
  const int output = is_procedure ? evaluation.PopInteger() : 0;
  const int given = call.InputCount - (is_procedure ? 1 : 0);
  const std::span<const Real> values = evaluation.PopValues(given);
  if (Failed()) return {};
  if (given == routine.InputCount && (!is_procedure || call.OutputCount == routine.OutputCount)) {
    return {{values.begin(), values.end()}, is_procedure ? given + output : kResultSlot};
  }

  const std::vector<int> slots = ArgumentSlots(routine, call);
  if (Failed()) return {};
  // Slots ascend, so testing the last input is enough to keep every value within the header's
  // inputs and within the vector filled below.
  if (std::ssize(slots) < given + output || (given > 0 && slots[given - 1] > routine.InputCount)) {
    Fail(Msg::FunctionArgumentMismatch);
    return {};
  }
  // Elements that the call leaves out stay kNotSet. With slots 1, 2, 4, 5, three values and output
  // 1, the values go to inputs 0, 1 and 3, and the result is in slot 5.
  Binding binding{std::vector<Real>(routine.InputCount, kNotSet)};
  for (int value = 0; value < given; ++value) binding.Inputs[slots[value] - kFirstInputSlot] = values[value];
  if (is_procedure) binding.ResultSlot = slots[given + output - 1];
  return binding;
}

// `inputs` may be longer than the header's inputs, as Call passes its whole key; the extra entries
// are not read. Other locals start as kNotDefined, which is how a read before any assignment is
// noticed.
bool StartLocals(RoutineRec& routine, std::span<const Real> inputs) {
  for (int slot = 0; slot < std::ssize(routine.Locals); ++slot) {
    LocalVariableRec& local = routine.Locals[slot];
    if (local.SlotNumber < 0) {
      const VariableRec& common = MainModule().Variables[-local.SlotNumber];
      if (common.Value == kNoValue) return Fail(Msg::CommonVariableUndefined, common.Name);
      local.Value = common.Value;
    } else {
      const bool is_input = slot >= kFirstInputSlot && slot <= routine.InputCount;
      local.Value = is_input ? inputs[slot - kFirstInputSlot] : kNotDefined;
    }
  }
  return true;
}

// An assignment to a Lookup cell outdates the results that may rest on it. Equations are evaluated any number
// of times, though, so a routine that assigns cells is not run again for them.
Real LookupRevisionFor(const RoutineRuntime& runtime, bool from_routine) {
  const bool matters = runtime.Reach.UsesLookupCells && (from_routine || !runtime.HasChangedLookupCells);
  // The constant -1 lets a stored result match whatever the revision has become.
  return matters ? static_cast<Real>(g_lookup_revision) : -1;
}

// Leaves the results in the routine's locals.
void Call(int number, std::vector<Real> inputs, bool from_routine) {
  RoutineRec& routine = g_problem.Routines[number];
  RoutineRuntime& runtime = RuntimeOf(number);
  routine.Called = true;

  // The order matters: the inputs come first, where StartLocals looks for them, and the revision
  // last, where it is replaced after the run.
  std::vector<Real> key = std::move(inputs);
  for (int common : runtime.Reach.CommonVariables) key.push_back(MainModule().Variables[common].Value);
  key.push_back(g_run.TableRunNumber);
  key.push_back(LookupRevisionFor(runtime, from_routine));
  if (!runtime.Reach.Uncacheable && runtime.Results.Restore(key, routine.Locals)) return;

  runtime.Results.ReleaseLocals();
  if (!StartLocals(routine, key)) return;
  routine.WarningRaised = false;
  ++routine.CallCount;
  const int64_t start = TickCount();
  const int64_t revision = g_lookup_revision;
  const SolveClock clock;
  RunStatements(number);
  routine.TimeSpent += static_cast<int>(TickCount() - start);
  // Its own assignments do not count: a procedure is asked once for each output.
  runtime.HasChangedLookupCells |= g_lookup_revision != revision;
  // The run may have moved the revision, and the old one would not match the next call. If it went
  // from 5 to 6, a routine's call stores 6, while an equation's call stores -1, as its next call
  // will ask.
  key.back() = LookupRevisionFor(runtime, from_routine);
  if (!Failed() && !runtime.Reach.Uncacheable) runtime.Results.Store(std::move(key), routine.Locals);
}

Real ResultOf(const RoutineRec& routine, int slot) {
  const LocalVariableRec& result = routine.Locals[slot];
  if (result.Value != kNotDefined) return result.Value;
  if (IsProcedure(routine)) {
    FailWithHelp(kHelpProcedures, Msg::OutputNotSet, result.Name, routine.Name);
  } else {
    FailWithHelp(kHelpFunctions, Msg::ValueNotSet, routine.Name);
  }
  return kFailedValue;
}

std::string ElementName(std::string_view array, std::span<const Real> subscripts) {
  std::string name(array);
  char opening = '[';
  for (Real subscript : subscripts) {
    // The bracket is used once and the list separator from then on: A with 2 and 3 gives A[2,3]
    // where the separator is a comma. Without subscripts there would be no opening bracket, so the
    // caller rejects that case first.
    name += std::exchange(opening, g_separators.ListSeparator);
    name += std::to_string(RoundToInt(subscript));
  }
  return name + ']';
}

}  // namespace

void RunRoutineCall(Evaluation& evaluation) {
  CallRec* call = evaluation.NextRoutineCall();
  const int number = call ? ResolveCall(*call) : 0;
  if (number == 0) return void(Fail(Msg::RoutineNotFound, call ? call->Name : ""));
  const RoutineRec& routine = g_problem.Routines[number];

  // Discards the value above the arguments, which PopArguments would otherwise take for the output
  // number or an argument.
  evaluation.Pop();
  Binding binding = PopArguments(evaluation, routine, *call);
  if (Failed()) return;

  const ScopedValue warning_source(g_warnings.WarningSource, g_warnings.WarningSource);
  // The routine's statements may change LastEquation, so the caller's is put back after a
  // successful call; after a failure it stays as the routine left it.
  EquationRec* const caller = evaluation.Module().LastEquation;
  Call(number, std::move(binding.Inputs), evaluation.Routine() > 0);
  if (Failed()) return;
  evaluation.Module().LastEquation = caller;
  evaluation.Push(ResultOf(routine, binding.ResultSlot));
}

void RunArrayElement(Evaluation& evaluation) {
  // The count on the stack includes the array's name: for A[2,3] it is 3, which leaves two
  // subscripts, with the name beneath them.
  const std::span<const Real> subscripts = evaluation.PopValues(evaluation.PopInteger() - 1);
  if (subscripts.empty()) return void(Fail(Msg::SyntaxError));
  const std::string name = ElementName(evaluation.PopText(), subscripts);
  evaluation.Pop();
  if (Failed()) return;

  const int number = evaluation.Routine();
  if (number == 0) {
    const int variable = FindVariable(evaluation.Module(), name);
    if (variable == 0) return void(Fail(Msg::NotDefined, name));
    return evaluation.Push(evaluation.Module().Variables[variable].Value);
  }

  RoutineRec& routine = g_problem.Routines[number];
  const LocalVariableRec* local = FindLocalVariable(routine, name);
  if (!evaluation.IsAssignmentTarget()) {
    return evaluation.Push(local ? ReadLocal(number, local->SlotNumber)
                                 : Defined(kNotDefined, routine, name));
  }
  if (!local) local = &NewLocalVariable(number, static_cast<int>(routine.Locals.size()), name);
  // The store keeps numbers and not a pointer to the local, since Locals may grow before it runs.
  // The 0 pushed next merely fills the element's place on the stack, as the assignment uses the
  // right side alone.
  evaluation.AssignThrough([number, slot = local->SlotNumber](Real value) { Assign(number, slot, value); });
  evaluation.Push(0);
}

Real ReadLocal(int routine, int slot) {
  const RoutineRec& record = g_problem.Routines[routine];
  if (slot >= 0) return Defined(record.Locals[slot].Value, record, record.Locals[slot].Name);

  // Reads the main module's current value, not the copy that StartLocals made. A variable that is
  // otherwise unused is still accepted if it is a column of the table being run.
  const VariableRec& common = MainModule().Variables[-slot];
  if (common.IsUnused() && !IsRunColumnVariable(-slot)) {
    Fail(Msg::CommonVariableUndefined, common.Name);
    return kFailedValue;
  }
  return Defined(common.Value, record, common.Name);
}

std::string RoutineTitle(const RoutineRec& routine) {
  return (IsProcedure(routine) ? "PROCEDURE " : "FUNCTION ") + routine.Name;
}

}  // namespace zor
