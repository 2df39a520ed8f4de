/*
 * Turns one call of a module into variables and equations of the main program, by copying the
 * module's compiled code and renumbering the variables in it. The variables come first, because
 * they fill the map from module numbers to main numbers that the later steps read. The arguments
 * are bound next, and the module's own equations are copied last. New variables and equations join
 * the current set, yet their numbers are used as those of the main program, so the main program
 * has to be the current set and no routine may be under way.
 */
#include "engine/language/compiler/module_expansion.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "engine/core/errors.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/equation.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/translator.h"
#include "engine/properties/framework/fluid_factory.h"

namespace zor {
namespace {

// Two calls must not share a node, so each copy allocates its own for the same fluid. Only what is
// assigned here is carried over; the rest stays as AllocateFluid leaves it.
std::shared_ptr<TFluid> CopyFluidNode(const TFluid& original) {
  std::shared_ptr<TFluid> node = AllocateFluid(original.FluidId);
  node->PropToken = original.PropToken;
  node->NameArg = original.NameArg;
  node->NumInputs = original.NumInputs;
  node->InputKind = original.InputKind;
  return node;
}

// The copy takes the place of the original too, so that an error in it selects the line in the module.
void CopyProgram(const EquationRec& original, EquationRec& copy) {
  copy.TextStart = original.TextStart;
  copy.TextEnd = original.TextEnd;
  copy.LineNumber = original.LineNumber;
  copy.FromInclude = original.FromInclude;
  // The code and some of the constants still hold the module's variable numbers after this, so
  // Renumber has to follow before the copy is used.
  copy.Code = original.Code;
  copy.Constants = original.Constants;
  copy.ConstantUnits = original.ConstantUnits;
  copy.VariableCodes = original.VariableCodes;
  copy.IntegerList = original.IntegerList;
  copy.CallList = original.CallList;
  for (const std::shared_ptr<TFluid>& node : original.FluidNodes)
    copy.FluidNodes.push_back(CopyFluidNode(*node));
  copy.Solvable = original.Solvable;
  copy.HasIntegral = original.HasIntegral;
  copy.CallCount = original.CallCount;
  copy.CheckUnits = original.CheckUnits;
  copy.UnitForm = original.UnitForm;
}

// The links to guess and limit variables are left out, since they are variable numbers and may
// need translating; SetUpVariable sees to them.
void CopySettings(const VariableRec& from, VariableRec& to) {
  to.Guess = from.Guess;
  to.LowerLimit = from.LowerLimit;
  to.UpperLimit = from.UpperLimit;
  to.Units = from.Units;
}

// One call's copy of a module.
class Instance {
 public:
  // The first call of module 2 raises the count from 0 to 1 and gets the prefix @2\1. Variable
  // numbers start at 1, so the map has one slot more than there are variables and slot 0 is not
  // used.
  explicit Instance(ModuleRec& module)
      : module_(module),
        main_(MainModule()),
        prefix_(fmt::format("@{}\\{}", module.Index, ++module.InstanceCount)),
        instance_of_(module.VariableCount() + 1) {}

  bool ExpandModuleVariables() {
    std::unordered_set<int> taken;
    for (int number = 1; number <= module_.VariableCount(); ++number) {
      const VariableRec& variable = module_.Variables[number];
      // An unused variable gets no copy and keeps 0 in the map, unless it is linked to a variable
      // of the main program.
      if (variable.IsUnused() && variable.MainLink == 0) continue;
      instance_of_[number] = FindOrAddVariable(prefix_ + '.' + variable.Name);
      if (instance_of_[number] == 0) return false;
      // The prefix can push the ends of two names beyond the greatest length, and so make them one.
      if (!taken.insert(instance_of_[number]).second) return Fail(Msg::VariableNameTooLong, variable.Name);
    }
    // A second pass is needed because a guess or limit may be linked to a variable with a higher
    // number, whose copy must exist before the link can be translated.
    for (int number = 1; number <= module_.VariableCount(); ++number) {
      if (instance_of_[number] != 0 && !SetUpVariable(number)) return false;
    }
    return true;
  }

  // For a header variable x and the argument 2*t, the first call of module 2 gets the equation
  // @2\1.x=2*t. NewBinding writes the left side, the translator the right side, and FinishEquation
  // closes the program.
  bool BindArguments(std::span<const std::string_view> arguments) {
    if (arguments.size() != module_.ArgumentVariables.size())
      return Fail(Msg::CallArgumentMismatch, "Module");
    for (size_t i = 0; i < arguments.size(); ++i) {
      EquationRec& equation = NewBinding(module_.ArgumentVariables[i], arguments[i]);
      if (!FinishEquation(equation, Translator(equation).Expression(arguments[i]))) return false;
      ShareGuessAndLimits(equation);
      // The binding of the last argument carries the module's index as a negative count, -3 for
      // module 3. An argument that makes calls of its own keeps its true count.
      if (i + 1 == arguments.size() && equation.CallCount == 0) equation.CallCount = -module_.Index;
    }
    return true;
  }

  bool ExpandModuleEquations() {
    for (const std::unique_ptr<EquationRec>& original : module_.Equations) {
      EquationRec& copy = NewEquation(prefix_ + ':' + original->Text);
      CopyProgram(*original, copy);
      Renumber(copy);
      // Neither the copying nor the renumbering returns a result, so an error raised in them is
      // picked up here.
      if (Failed()) return false;
    }
    return true;
  }

 private:
  // A link of 0, or to a number the module does not have, becomes 0, which is no link.
  int InstanceOf(int number) const { return module_.Variables.Has(number) ? instance_of_[number] : 0; }

  // The start of the equation that sets the copy of the module's variable `number` equal to something.
  EquationRec& NewBinding(int number, std::string_view right_side) {
    const int instance = instance_of_[number];
    EquationRec& equation = NewEquation(fmt::format("{}={}", main_.Variables[instance].Name, right_side));
    // Only the push of the left side is written here. The caller adds the right side and then
    // calls FinishEquation.
    equation.EmitToken(Token::PushVariable, instance);
    return equation;
  }

  bool SetUpVariable(int number) {
    VariableRec& variable = module_.Variables[number];
    VariableRec& instance = main_.Variables[instance_of_[number]];
    const VariableRec* common = main_.Variables.Find(variable.MainLink);
    // The settings of the linked main variable win, and are written into the module's own record
    // before the copy takes them from there.
    if (common) CopySettings(*common, variable);

    CopySettings(variable, instance);
    // Links of the main variable are already main numbers and are taken as they are; those of the
    // module's variable go through the map.
    instance.GuessLink = common ? common->GuessLink : InstanceOf(variable.GuessLink);
    instance.LowerLimitLink = common ? common->LowerLimitLink : InstanceOf(variable.LowerLimitLink);
    instance.UpperLimitLink = common ? common->UpperLimitLink : InstanceOf(variable.UpperLimitLink);
    instance.Value = variable.Value;
    instance.IsString = variable.IsString;
    instance.Format = variable.Format;
    instance.MainLink = variable.MainLink;
    instance.UnitsAuto = false;
    instance.DisplayPosition = 0;
    // The two records point at each other: the copy holds the module's number, and the module's
    // variable the number of its latest copy, as a further call overwrites it.
    instance.SavedState = number;
    variable.SavedState = instance_of_[number];
    if (!common) return true;

    // An extra equation ties the copy to the main variable. Its right side is pushed by number
    // without FindOrAddVariable, so the order of appearance is updated by hand.
    EquationRec& equation = NewBinding(number, common->Name);
    AddToAppearanceOrder(main_, variable.MainLink);
    equation.EmitToken(Token::PushVariable, variable.MainLink);
    return FinishEquation(equation, true);
  }

  // When the argument is a plain variable, the two are one unknown and should start and stay together.
  void ShareGuessAndLimits(const EquationRec& binding) {
    // The five words are push, number, push, number, equal sign. In "push 12, push 7, equals" the
    // copy is variable 12 and the argument variable 7. A constant or a longer expression fails the
    // test and shares nothing.
    constexpr size_t kTwoPushesAndEqualSign = 5;
    const std::vector<int32_t>& code = binding.Code;
    if (code.size() != kTwoPushesAndEqualSign || static_cast<Token>(code[2]) != Token::PushVariable) return;
    VariableRec& instance = main_.Variables[code[1]];
    const VariableRec& argument = main_.Variables[code[3]];
    instance.Guess = argument.Guess;
    // The copy ends up with the overlap: limits 0 to 100 in the module and -10 to 50 on the
    // argument give 0 to 50. The argument's own limits are not changed.
    instance.LowerLimit = std::max(instance.LowerLimit, argument.LowerLimit);
    instance.UpperLimit = std::min(instance.UpperLimit, argument.UpperLimit);
  }

  void Renumber(EquationRec& copy) const {
    std::vector<int32_t>& code = copy.Code;
    for (size_t at = 0; at < code.size(); ++at) {
      const auto token = static_cast<Token>(code[at]);
      // The operand has to be stepped over, or it would be read as a token on the next round.
      // After the step, code[at] is the operand itself, so for a push of variable 3 the 3 is
      // replaced by the number of its copy.
      if (HasOperand(token)) ++at;
      if (token == Token::PushVariable) code[at] = instance_of_[code[at]];
    }
    // Some constants hold a variable number plus an offset. With offset 1000, the constant 1003
    // means variable 3; if its copy is number 57, the constant becomes 1057.
    for (const VariableCodeRec& reference : copy.VariableCodes) {
      Real& constant = copy.Constants[reference.Constant];
      constant = reference.Offset + InstanceOf(static_cast<int>(constant) - reference.Offset);
    }
  }

  ModuleRec& module_;
  ModuleRec& main_;
  std::string prefix_;
  std::vector<int> instance_of_;  // by the number of the module's variable; 0 for one that is not in use
};

}  // namespace

bool ExpandModule(ModuleRec& module, std::string_view call_text,
                  std::span<const std::string_view> arguments) {
  // TranslateCall accepts a module's name as a function only once Active is set.
  module.Active = true;
  module.ExpandedInline = true;
  module.CallTexts.push_back("CALL " + std::string(call_text));
  Instance instance(module);
  return instance.ExpandModuleVariables() && instance.BindArguments(arguments) &&
         instance.ExpandModuleEquations();
}

}  // namespace zor
