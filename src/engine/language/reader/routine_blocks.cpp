/*
 * Opens and closes the record of a FUNCTION or PROCEDURE. BeginRoutine parses the header, finds a
 * slot in g_problem.Routines, points g_problem.CurrentFunction at it and declares the arguments as
 * locals; the body is then compiled into that record. EndRoutine adds the closing label, checks
 * the routine as a whole and resets CurrentFunction to 0. When a step fails CurrentFunction stays
 * set, and AbandonRoutine has to clear it.
 */
#include "engine/language/reader/routine_blocks.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/titles.h"
#include "engine/language/compiler/assumed_locals.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/normalise.h"
#include "engine/language/compiler/statement.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/reader/block_header.h"
#include "engine/language/reader/block_names.h"
#include "engine/language/reader/handover.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kFunction = "FUNCTION";
constexpr std::string_view kProcedure = "PROCEDURE";

void WarnOfOverwriting(const RoutineRec& old, const LibrarySource& library) {
  // A routine from the equation text has no source file, and loading the same library again
  // replaces its own routines; neither raises the question.
  if (!g_warn_of_overwritten_routines || old.SourceFile.empty() || old.SourceFile == library.File) return;
  const std::string question = MessageText(Msg::RoutineOverwritten, BlockTitle(old),
                                           TextFromPath(old.SourceFile), TextFromPath(library.File));
  g_warn_of_overwritten_routines = ShowMessageBox(question, MessageKind::InformationYesNo) == Answer::Yes;
}

// The number of an empty record for the routine; 0 after an error.
int FindFunctionSlot(std::string_view name, const LibrarySource& library) {
  Numbered<RoutineRec>& routines = g_problem.Routines;
  if (const int number = FindRoutine(name); number > 0) {
    if (g_mode.LoadingLibrary) WarnOfOverwriting(routines[number], library);
    // The user's settings for the locals have to be saved before the record is wiped below.
    KeepUserLocalInfo(routines[number]);
    // LastEquation may point to a statement of the old routine, which is destroyed with the
    // record.
    for (const auto& module : g_problem.ModuleList) module->LastEquation = nullptr;
    routines[number] = {};
    return number;
  }
  // The limit applies to new names only; replacing a routine takes no further slot. Numbers start
  // at 1, which leaves 0 free to mean failure.
  if (routines.Count() == kMaxRoutines) {
    Fail(Msg::TooManyRoutines, kMaxRoutines);
    return 0;
  }
  routines.Add();
  return routines.Count();
}

// The length of "X[1..n]" is not known before the routine runs, so it gets room for the most that it may
// have.
std::optional<std::vector<std::string>> DeclaredElements(std::string_view argument) {
  if (!IsArrayRange(argument)) return std::vector{std::string(argument)};
  const size_t open = argument.find('[');
  const std::string_view subscript = argument.substr(open + 1);
  // Limits without letters, as in "X[1..5]", are known now and expand as they stand, and so do
  // those with a '#'.
  if (std::none_of(subscript.begin(), subscript.end(), IsLetter) || Contains(subscript, '#')) {
    return ExpandRanges(argument);
  }
  if (Contains(subscript, g_separators.ListSeparator)) {
    Fail(Msg::VariableRangeOneDimensional);
    return {};
  }
  // For "X[2..n]" this is "2" and the range runs from 2 to kOpenArrayLength. A lower limit that is
  // not a plain number, as in "X[m..n]", is replaced by 1.
  const std::string_view low = subscript.substr(0, subscript.find(".."));
  return ExpandRanges(
      fmt::format("{}[{}..{}]", argument.substr(0, open), IsAllDigits(low) ? low : "1", kOpenArrayLength));
}

bool DeclareElement(RoutineRec& routine, std::string_view element) {
  const std::optional<std::string> name = CheckVariableName(element);
  if (!name) return Fail(Msg::ArgumentListSyntax, element);
  const LocalVariableRec* namesake = FindLocalVariable(routine, *name);
  // Slot 0 holds the routine's own name, so a match there is not a repeated parameter.
  if (namesake && namesake->SlotNumber > 0) return Fail(Msg::ParameterRepeated, *name, routine.Name);
  // The next slot number is the current size, which keeps slot numbers equal to positions in
  // Locals; CheckInputNames relies on that.
  NewLocalVariable(g_problem.CurrentFunction, static_cast<int>(routine.Locals.size()), *name);
  return true;
}

// Returns the number of locals that the arguments stand for.
int DeclareArguments(RoutineRec& routine, const std::vector<std::string>& arguments) {
  const size_t before = routine.Locals.size();
  for (const std::string& argument : arguments) {
    const auto elements = DeclaredElements(argument);
    if (elements && elements->empty()) Fail(Msg::ArgumentListSyntax, argument);
    // Must stand before the dereference below: an empty optional from DeclaredElements comes with
    // an error, which ends the loop here.
    if (Failed()) return 0;
    for (const std::string& element : *elements) {
      if (!DeclareElement(routine, element)) return 0;
    }
    // One entry per argument as written, whereas the result counts elements: "A, X[1..3]" records
    // 1 and 3 and returns 4.
    routine.CallDescriptor.GroupSizes.push_back(static_cast<int>(elements->size()));
  }
  return static_cast<int>(routine.Locals.size() - before);
}

bool CheckInputNames(const RoutineRec& routine) {
  // Starts at 1 because slot 0 is the routine itself; the inputs follow directly, as they are
  // declared before the outputs.
  for (int slot = 1; slot <= routine.InputCount; ++slot) {
    const std::string& name = routine.Locals[slot].Name;
    const int namesake = FindRoutine(name);
    // Only a routine with a lower number clashes. FindRoutine gives 0 or less when the name is
    // free.
    if (namesake > 0 && namesake < g_problem.CurrentFunction)
      return Fail(Msg::ParameterNamedLikeFunction, name);
  }
  return true;
}

bool DeclareHeader(RoutineRec& routine, const BlockHeader& header) {
  NewLocalVariable(g_problem.CurrentFunction, 0, routine.Name);
  // Assigning a new descriptor also empties GroupSizes, to which DeclareArguments appends, so this
  // has to come first.
  routine.CallDescriptor = {.Name = routine.UpperName, .RoutineIndex = g_problem.CurrentFunction};
  routine.InputCount = DeclareArguments(routine, header.Inputs);
  if (!Failed()) routine.OutputCount = DeclareArguments(routine, header.Outputs);
  // Arguments as written, unlike OutputCount, which counts elements: outputs "Y[1..3], z" give 2
  // here and 4 there.
  routine.OutputArgCount = static_cast<int>(header.Outputs.size());
  return !Failed() && CheckInputNames(routine);
}

bool CheckProcedureDelimiters(std::string_view header) {
  if (!Contains(header, ':')) return Fail(Msg::ProcedureColonMissing);
  return Contains(header, ')') || Fail(Msg::MissingDelimiter);
}

std::optional<BlockHeader> ParseRoutineHeader(std::string_view text, bool is_function) {
  const auto normalised = NormaliseStatement(TakeKeyword(text, is_function ? kFunction : kProcedure));
  if (!normalised || (!is_function && !CheckProcedureDelimiters(*normalised))) return {};

  std::optional<BlockHeader> header = ParseBlockHeader(RemoveAll(*normalised, kMiddleDot));
  // A function must not have a colon, while a procedure needs at least one output after its colon.
  if (header && (is_function ? !header->HasColon : !header->Outputs.empty())) return header;
  Fail(Msg::RoutineHeaderSyntax);
  return {};
}

void CollectJumps(const EquationRec& statement, std::vector<int>& labels) {
  ForEachToken(statement, [&](Token token, int label) {
    if (token == Token::Goto) labels.push_back(label);
  });
  // A jump may sit inside a conditional statement, as those that IfConverter generates do, so both
  // branches are searched.
  if (statement.ThenBranch) CollectJumps(*statement.ThenBranch, labels);
  if (statement.ElseBranch) CollectJumps(*statement.ElseBranch, labels);
}

// Every jump needs exactly one statement to land on.
bool CheckJumps(const RoutineRec& routine) {
  std::map<int, int> carriers;
  std::vector<int> jumps;
  for (const auto& statement : routine.Statements) {
    // Counts how many statements carry each label. A label used twice does no harm until a jump
    // names it, so the verdict waits for the second loop.
    ++carriers[statement->Label];
    CollectJumps(*statement, jumps);
  }
  for (const int label : jumps) {
    // Labels above kMaxUserLabel were generated for an IF. The user never wrote them, so the
    // message speaks of IF nesting or a missing ENDIF instead.
    const bool generated = label > kMaxUserLabel;
    if (carriers[label] > 1) return Fail(generated ? Msg::BadIfNesting : Msg::DuplicateLabel, label);
    // kReturnLabel needs no statement to carry it, and a library routine is let through with a
    // missing target.
    if (carriers[label] == 0 && label != kReturnLabel && !routine.FromLibrary) {
      return Fail(generated ? Msg::MissingEndIf : Msg::LabelNotFound, label);
    }
  }
  return true;
}

}  // namespace

bool IsRoutineHeader(std::string_view text) {
  return StartsWithKeyword(text, kFunction) || StartsWithKeyword(text, kProcedure);
}

bool BeginRoutine(const Statement& statement, const LibrarySource& library) {
  const bool is_function = StartsWithKeyword(statement.Text, kFunction);
  const std::optional<BlockHeader> header = ParseRoutineHeader(statement.Text, is_function);
  // The header and name are checked before FindFunctionSlot, which wipes an existing record; a
  // faulty header thus leaves the old routine intact.
  if (!header || !CheckNewRoutineName(header->Name)) return false;
  g_problem.CurrentFunction = FindFunctionSlot(header->Name, library);
  RoutineRec* routine = RoutineBeingCompiled();
  if (!routine) return false;

  routine->Name = header->Name;
  routine->UpperName = ToUpper(header->Name);
  routine->IsFunction = is_function;
  routine->FromLibrary = g_mode.LoadingLibrary;
  // Empty for the equation text; WarnOfOverwriting later compares it with the path of the library
  // being loaded.
  routine->SourceFile = library.File;
  routine->LibraryHelpFile = library.HelpFile;
  routine->HeaderText = statement.Text;
  routine->HeaderStart = routine->BodyStart = statement.Range.Start;
  routine->HeaderEnd = statement.Range.End;
  FixNameCase(header->Name, header->Name, NameKind::Function);
  // The compiler's working state is shared by the routines, so traces of the previous one must go
  // before this body is read.
  g_compile.Repeats = {};
  g_compile.AssumedLocals.clear();
  g_compile.RepeatSeen = false;
  return DeclareHeader(*routine, *header);
}

bool EndRoutine(const Statement& end, const IfConverter& ifs) {
  RoutineRec& routine = *RoutineBeingCompiled();
  const std::string_view label = std::string_view(end.Text).substr(0, LabelLength(end.Text));
  TakeKeyword(std::string_view(end.Text).substr(label.size()), "END");
  routine.EndPosition = end.Range.Start;

  // The closing label is compiled as a last statement, so that CheckJumps finds it. For "10: END"
  // that is the user's 10, to which a GOTO 10 can then jump; without a label it is
  // kEndOfBodyLabel.
  if (!CompileAt(label.empty() ? fmt::format("{}:", kEndOfBodyLabel) : std::string(Trim(label)), end))
    return false;
  // Tested before the jumps, so that an IF left open is reported as such and not through its
  // unplaced label.
  if (ifs.HasOpenIf()) return Fail(Msg::MissingEndIf);
  if (routine.IsFunction && !routine.ResultAssigned) return Fail(Msg::FunctionValueNotAssigned);
  if (!CheckJumps(routine)) return false;
  // One doubtful routine must not keep a whole library from loading.
  if (!routine.FromLibrary && !CheckAssumedLocals(routine)) return false;
  g_problem.CurrentFunction = 0;
  return true;
}

void AbandonRoutine() {
  RoutineRec* routine = RoutineBeingCompiled();
  if (!routine) return;
  // Cleared first, as it may point to one of the statements that the next line destroys.
  CurrentModule().LastEquation = nullptr;
  routine->Statements.clear();
  routine->FromLibrary = false;  // so that the next compile drops it
  g_problem.CurrentFunction = 0;
}

}  // namespace zor
