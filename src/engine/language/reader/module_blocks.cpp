/*
 * Opens and closes the equation set of a MODULE or SUBPROGRAM. BeginModule clears or creates the
 * set, makes it g_problem.CurrentModule and declares its arguments; the statements that follow
 * then belong to it until EndModule. EndModule settles which arguments are inputs, checks that the
 * set can be solved and returns to the main program. If an error comes in between, AbandonModule
 * does the return instead and marks the set as not in use.
 */
#include "engine/language/reader/module_blocks.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compile_statistics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/reader/block_header.h"
#include "engine/language/reader/block_names.h"
#include "engine/language/reader/equation_sets.h"
#include "engine/language/reader/handover.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kModule = "MODULE";
constexpr std::string_view kSubprogram = "SUBPROGRAM";

bool DeclareElement(ModuleRec& module, std::string_view element) {
  const std::optional<std::string> name = CheckVariableName(element);
  const int number = name ? FindOrAddVariable(*name) : 0;
  // Covers both a bad name, for which `number` is 0, and a variable that could not be added.
  if (Failed()) return false;
  if (std::ssize(module.ArgumentVariables) == kMaxModuleArguments) {
    return Fail(Msg::TooManyModuleArguments, kMaxModuleArguments);
  }
  module.ArgumentVariables.push_back(number);
  return true;
}

bool DeclareArguments(ModuleRec& module, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const auto elements = ExpandRanges(argument);
    if (!elements) return false;
    // Each element of a range is an argument of its own and counts towards the limit: "X[1..3]"
    // uses three places.
    for (const std::string& element : *elements) {
      if (!DeclareElement(module, element)) return false;
    }
  }
  return true;
}

void SplitArgumentsAfter(ModuleRec& module, int input_count) {
  const std::vector<int>& arguments = module.ArgumentVariables;
  // Inputs come first in the list and outputs are the rest: 5 arguments with an input count of 3
  // leave 2 outputs. The clamp matters when the count is derived from the equations, as it may
  // then be negative or exceed the list.
  module.InputCount = std::clamp(input_count, 0, static_cast<int>(arguments.size()));
  module.OutputVariables.assign(arguments.begin() + module.InputCount, arguments.end());
  module.OutputCount = static_cast<int>(module.OutputVariables.size());
}

// The variables that neither an equation, an import nor an integration determines.
int CountFreeVariables(const ModuleRec& module) {
  // With 10 displayed variables, 1 integration slot, 6 equations and 1 import, 10 - 1 - 6 - 1 = 2
  // are free. Too many equations make the result negative.
  return static_cast<int>(module.DisplayOrder.size() - module.IntegrationSlots.size()) -
         module.EquationCount - CountImportedVariables(module);
}

void MakeInputsKnown(ModuleRec& module) {
  for (int position = 0; position < module.InputCount; ++position) {
    const int number = module.ArgumentVariables[position];
    // The caller supplies the inputs, so they leave the list of unknowns and count as known.
    RemoveFromAppearanceOrder(module, number);
    module.Variables[number].State = kStateKnown;
  }
}

}  // namespace

bool IsModuleHeader(std::string_view text) {
  // MODULE needs a blank right behind it, so that "MODULE=3" is not taken for a header.
  return StartsWithKeyword(text, kSubprogram) ||
         (StartsWithKeyword(text, kModule) && text.substr(kModule.size()).starts_with(' '));
}

bool BeginModule(const Statement& statement, const LibrarySource& library) {
  const bool is_subprogram = StartsWithKeyword(statement.Text, kSubprogram);
  const std::string text = RemoveSpaces(TakeKeyword(statement.Text, is_subprogram ? kSubprogram : kModule));
  if (Contains(text, '(') && text.find_first_of(":)") == text.npos) return Fail(Msg::ProcedureColonMissing);
  const std::optional<BlockHeader> header = ParseBlockHeader(text);
  // While a library loads, the check of the name is skipped, and a set of that name is simply
  // cleared and filled again.
  if (!header || (!g_mode.LoadingLibrary && !CheckNewModuleName(header->Name))) return false;

  ModuleRec& module = FindOrAddModule(header->Name);
  ClearEquationSet(module);
  module.Name = header->Name;
  module.IsSubprogram = is_subprogram;
  module.FromLibrary = g_mode.LoadingLibrary;
  module.Origin = library.File;
  module.LibraryHelpFile = library.HelpFile;
  module.InUse = true;
  module.Private = module.ComplexMode = false;
  // A library's set has no place in the equation text, which -1 stands for.
  module.TextStart = module.FromLibrary ? -1 : statement.Range.Start;
  module.HeaderText = statement.Text;
  module.HeaderColon = header->HasColon;
  module.ArgumentVariables.clear();
  // Must precede the declarations, because FindOrAddVariable is not told which set to add to.
  g_problem.CurrentModule = &module;

  DeclareArguments(module, header->Inputs);
  // Inputs and outputs share one list, so its length at this point is the boundary between them.
  const int input_count = static_cast<int>(module.ArgumentVariables.size());
  if (!Failed()) DeclareArguments(module, header->Outputs);
  SplitArgumentsAfter(module, input_count);
  return !Failed();
}

bool EndModule(const Statement& end) {
  TakeKeyword(end.Text, "END");
  ModuleRec& module = CurrentModule();
  RemoveIntegrationVariables(module);
  module.TextEnd = module.FromLibrary ? -1 : end.Range.Start;
  // CountFreeVariables reads EquationCount, so this has to be stored before the calls below.
  module.EquationCount = CountEquations(module);

  // A header without a colon takes as many inputs as the equations need.
  if (!module.HeaderColon) SplitArgumentsAfter(module, CountFreeVariables(module));
  // With 2 free variables and 2 inputs, fixing the inputs leaves as many unknowns as equations. A
  // set lacking either inputs or outputs does not pass.
  const bool square =
      module.InputCount > 0 && module.OutputCount > 0 && module.InputCount == CountFreeVariables(module);
  if (square) {
    MakeInputsKnown(module);
    SortDisplayOrder(module);
  }
  // Outside a calculation a set that does not balance is accepted, though its inputs are then not
  // marked as known.
  module.NotSquare = !square && g_run.Calculating;
  if (module.NotSquare) module.FromLibrary = false;  // so that the next compile clears it
  module.Complete = true;
  // The main program becomes current again before the failure is reported, so AbandonModule finds
  // nothing open afterwards.
  g_problem.CurrentModule = &MainModule();
  return !module.NotSquare || Fail(Msg::ModuleNotSquare);
}

void AbandonModule() {
  ModuleRec& module = CurrentModule();
  if (module.IsMain()) return;
  module.InUse = module.FromLibrary = false;
  g_problem.CurrentModule = &MainModule();
}

}  // namespace zor
