// The course of the walk, its stack and its operands.

#include "engine/units/check/walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/name_text.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/units/constants.h"
#include "engine/units/conversion.h"
#include "engine/units/unit_text.h"

namespace zor {
namespace {

constexpr size_t kMaxLevels = 120;
constexpr char kDegreeSign = '\xB0';

bool BringsUnits(Token token) {
  switch (token) {
    case Token::PushNamedConstant:
    case Token::CallRoutine:
    case Token::Interpolate:
    case Token::Statistic:
    case Token::Lookup:
    case Token::LookupCol:
    case Token::LookupRow:
    case Token::TableValue:
      return true;
    default:
      return IsPropertyFunction(token);
  }
}

// What the walk would know of a stack level in an equation of plain numbers.
struct PlainLevel {
  bool Bare;     // a variable's name alone, which units could be suggested for
  bool MayName;  // may carry a unit text, such as the "dim" of a power, though no dimensions
};

// The operands of a variable that the walk would give neither units nor dimensions to.
template <typename Variable>
bool HasNoUnits(const Variable& variable) {
  return !variable.IsString && variable.Format.Style != NumberStyle::Time &&
         (variable.Units.empty() || Trim(variable.Units).empty());
}

bool HasNoUnits(int slot, UnitScope scope) {
  if (slot < 0) return HasNoUnits(MainModule().Variables[-slot]);
  const LocalVariableRec& local = g_problem.Routines[scope.RoutineNumber].Locals.at(slot);
  return local.SlotNumber < 0 ? HasNoUnits(MainModule().Variables[-local.SlotNumber]) : HasNoUnits(local);
}

bool VariablesHaveNoUnits(const EquationRec& equation, UnitScope scope) {
  bool none = true;
  ForEachToken(equation, [&](Token token, int operand) {
    if (token == Token::PushVariable) none = none && HasNoUnits(scope.Module->Variables[operand]);
    if (token == Token::PushLocal) none = none && HasNoUnits(operand, scope);
  });
  return none;
}

// Most equations of a large model are arithmetic on numbers and variables that have no units. Every
// quantity of such a walk is a pure number, so it finds no problem and gives no units, and reading the
// program once is enough to tell: building the texts of its messages would cost far more than the solve.
// Whatever else may matter, a function, a string, a unit or a suggestion, leaves it to the walk: where a
// lone name is compared with a power, whose unit text is "dim", suggestions are for the walk to judge.
class PlainArithmetic {
 public:
  explicit PlainArithmetic(const EquationRec& equation) : equation_(equation) {}

  // False once the program is found to be anything else.
  bool Step(Token token) {
    switch (token) {
      case Token::PushConstant:
        if (next_constant_ >= equation_.Constants.size() ||
            !std::isfinite(equation_.Constants[next_constant_++]))
          return false;
        return Push({.Bare = false, .MayName = false});
      case Token::PushVariable:
      case Token::PushLocal:
        return Push({.Bare = true, .MayName = false});
      case Token::Negate:
        return depth_ >= 1;
      case Token::Exp:
      case Token::Ln:
      case Token::Log10:
      case Token::Sqrt:
      case Token::Abs: {
        if (depth_ < 1) return false;
        PlainLevel& argument = stack_[depth_ - 1];
        argument = {.Bare = false,
                    .MayName = (token == Token::Sqrt || token == Token::Abs) && argument.MayName};
        return true;
      }
      case Token::Add:
      case Token::Subtract:
      case Token::Equals:
      case Token::Multiply:
      case Token::Divide:
      case Token::Power: {
        if (depth_ < 2) return false;
        const PlainLevel right = stack_[--depth_];
        PlainLevel& left = stack_[depth_ - 1];
        const bool compared = token == Token::Add || token == Token::Subtract || token == Token::Equals;
        if (compared && ((left.Bare && right.MayName) || (right.Bare && left.MayName))) may_suggest_ = true;
        left = {.Bare = false, .MayName = token == Token::Power || left.MayName || right.MayName};
        return true;
      }
      default:
        return false;
    }
  }

  bool Complete() const { return depth_ == 1; }
  bool MaySuggest() const { return may_suggest_; }

 private:
  bool Push(PlainLevel level) {
    if (depth_ == kMaxLevels) return false;
    stack_[depth_++] = level;
    return true;
  }

  const EquationRec& equation_;
  std::array<PlainLevel, kMaxLevels> stack_;  // left unset: only the levels below depth_ are read
  size_t depth_ = 0;
  size_t next_constant_ = 0;
  bool may_suggest_ = false;
};

UnitCheckForm FormOf(const EquationRec& equation) {
  return equation.UnitForm == UnitCheckForm::NotFound ? FindUnitForm(equation) : equation.UnitForm;
}

// An equation such as x = 2*3 only gives a value to a variable, whatever its units.
bool IsWorthChecking(const EquationRec& equation) {
  return equation.CheckUnits && equation.PartSelector != kImaginaryPart &&
         FormOf(equation) != UnitCheckForm::NothingToCompare;
}

bool IsPlainArithmetic(const EquationRec& equation, UnitScope scope, WithVariables variables) {
  switch (FormOf(equation)) {
    case UnitCheckForm::PlainUnlessSuggesting:
      if (g_settings.Options.SetUnitsAutomatically) return false;
      [[fallthrough]];
    case UnitCheckForm::Plain:
      return variables == WithVariables::KnownToHaveNoUnits || VariablesHaveNoUnits(equation, scope);
    default:
      return false;
  }
}

Real KnownOrUnknown(Real value) { return value == kNotDefined || value >= kNotSet ? kUnknownValue : value; }

bool IsWholeLetterAt(std::string_view text, size_t at) {
  return (at == 0 || !IsLetter(text[at - 1])) && (at + 1 == text.size() || !IsLetter(text[at + 1]));
}

}  // namespace

UnitCheckForm FindUnitForm(const EquationRec& equation) {
  const std::vector<int>& units = equation.ConstantUnits;
  const bool constant_units = std::any_of(units.begin(), units.end(), [](int text) { return text != 0; });
  int carriers = constant_units ? 1 : 0;
  PlainArithmetic plain(equation);
  bool is_plain = !constant_units;
  const std::vector<int32_t>& code = equation.Code;
  for (size_t at = 0; at < code.size() && (is_plain || carriers < 2); ++at) {
    const auto token = static_cast<Token>(code[at]);
    if (HasOperand(token)) ++at;
    if (token == Token::PushVariable || token == Token::PushLocal) {
      ++carriers;
    } else if (BringsUnits(token)) {
      carriers += 2;
    }
    is_plain = is_plain && plain.Step(token);
  }
  if (carriers < 2) return UnitCheckForm::NothingToCompare;
  if (!is_plain || !plain.Complete()) return UnitCheckForm::Walked;
  return plain.MaySuggest() ? UnitCheckForm::PlainUnlessSuggesting : UnitCheckForm::Plain;
}

bool NeedsNoWalk(const EquationRec& equation, UnitScope scope, WithVariables variables) {
  return !IsWorthChecking(equation) || IsPlainArithmetic(equation, scope, variables);
}

bool VariablesHaveNoUnits(const ModuleRec& module) {
  for (const VariableRec& variable : module.Variables) {
    if (!HasNoUnits(variable)) return false;
  }
  return true;
}

void ExpectWalkAlike(bool alike, const EquationRec& equation) {
  if (alike) return;
  std::fprintf(stderr, "The unit check passed over %s, which its walk finds fault with or gives units to\n",
               equation.Text.c_str());
  std::abort();
}

std::string Quantity::Description() const { return Expression + " [" + EmptyToDim(Units) + ']'; }

void Quantity::TakeUnitsOf(const Quantity& other) {
  Units = other.Units;
  Measure = other.Measure;
}

char TemperatureScaleOf(std::string_view units) {
  if (units.starts_with(kDegreeSign)) units.remove_prefix(1);
  return units.size() == 1 && Contains("CFKR", ToUpper(units[0])) ? ToUpper(units[0]) : '\0';
}

char AbsoluteScaleIn(const Quantity& quantity) {
  // A conductance or a heat capacity rate, as UA in W/K or m*c_p in kJ/s-K, is per degree: its K is no
  // scale, however the units are spelt, and the check itself spells m*c_p so.
  constexpr DimensionVector kPowerPerDegree = {2, 1, -3, -1, 0, 0, 0, 0, 0};
  const DimensionVector& dimensions = quantity.Measure.Dimensions;
  if (dimensions[kTemperatureDimension] == 0 || dimensions == kPowerPerDegree) return 0;
  const std::string units = ToUpper(quantity.Units);
  for (size_t at = units.size(); at-- > 0;) {
    if ((units[at] == 'K' || units[at] == 'R') && IsWholeLetterAt(units, at)) return units[at];
  }
  return 0;
}

bool FactorsDiffer(const UnitMeasure& a, const UnitMeasure& b, Real tolerance) {
  return std::abs(a.Factor - b.Factor) > tolerance * std::abs(b.Factor);
}

std::string CallText(std::string_view function, std::span<const Quantity> arguments) {
  std::string text = std::string(function) + '(';
  for (const Quantity& argument : arguments) {
    if (&argument != arguments.data()) text += g_separators.ListSeparator;
    text += argument.Expression;
  }
  return text + ')';
}

bool UnitWalk::Run() {
  ClearError();
  g_error.ErrorHelpContext = 0;
  if (!IsWorthChecking(equation_)) return true;
  if (!IsPlainArithmetic(equation_, scope_, WithVariables::AsTheyAre)) return Walk();
  if constexpr (kCrossCheckUnits) ExpectWalkAlike(Walk() && !gave_units_, equation_);
  return true;
}

bool UnitWalk::Walk() {
  const ScopedValue module(g_problem.CurrentModule, scope_.Module);
  const ScopedValue routine(g_problem.CurrentFunction, scope_.RoutineNumber);

  bool complete = true;
  while (complete && position_ < equation_.Code.size()) {
    complete = Step(static_cast<Token>(equation_.Code[position_++]));
  }
  if (complete && stack_.size() != 1) Fail(Msg::SyntaxErrorWithHints);
  if (Failed() && !FailedWith(Msg::UnexpectedEvaluationError)) g_error.ErrorText = PendingErrorText();
  return !Failed();
}

bool UnitWalk::Step(Token token) {
  const int operand = HasOperand(token) ? equation_.Code.at(position_++) : 0;
  switch (token) {
    case Token::PushConstant:
      return PushConstant();
    case Token::PushVariable:
      return PushVariable(scope_.Module->Variables[operand]);
    case Token::PushLocal:
      return PushLocal(operand);
    case Token::PushNamedConstant:
      return PushNamedConstant(operand);
    case Token::PushInteger: {
      const int text = equation_.IntegerList.at(next_integer_++);
      return Push(
          {.Expression = '\'' + NameByIndex(text) + '\'', .Value = static_cast<Real>(text), .Literal = true});
    }
    case Token::PushTableRun:
      return Push({"TableRun#"});
    case Token::PushTableName:
      return Push({"TableName$"});
    case Token::PushLoopCounter:
      return Push({"Loop#"});
    case Token::PushPixelsPerInch:
      return Push({"PixelsPerInch#"});
    case Token::PushImaginaryUnit:
      return Push({.Expression = "i", .Value = 1});
    case Token::PushImaginaryPart:
      return !stack_.empty();  // it follows its real part, unless it stands alone
    case Token::Goto:
    case Token::EndOfCode:
      return false;
    default:
      break;
  }
  if (IsFunction(token)) return RunFunction(token);
  return token < Token::Add || RunOperator(token);
}

bool UnitWalk::Push(Quantity quantity) {
  if (stack_.size() == kMaxLevels) return false;
  stack_.push_back(std::move(quantity));
  return true;
}

bool UnitWalk::Needs(size_t levels) const {
  return stack_.size() >= levels || Fail(Msg::SyntaxErrorWithHints);
}

bool UnitWalk::Replace(size_t levels, Quantity result) {
  stack_.resize(stack_.size() - levels);
  return Push(std::move(result));
}

bool UnitWalk::ReplaceWithUnits(size_t levels, std::string expression, std::string units) {
  const std::optional<UnitMeasure> measure = units.empty() ? UnitMeasure{} : ParseUnitString(units);
  return measure && Replace(levels, {std::move(expression), std::move(units), *measure});
}

bool UnitWalk::PushConstant() {
  const Real value = equation_.Constants.at(next_constant_);
  const int units = equation_.UnitsOfConstant(next_constant_++);
  std::string text =
      units ? GetNameText(Trim(NameByIndex(units)), scope_.RoutineNumber, NameComments::Strip) : "";
  if (!ReplaceWithUnits(0, FormatNumber(value), std::move(text))) return false;
  stack_.back().Value = value;
  stack_.back().Literal = true;
  NoteScales(stack_.back());
  return true;
}

bool UnitWalk::PushNamedConstant(int position) {
  const ConstantRec& constant = g_constants.ConstantList.at(position);
  const ConstantValue value = GetConstantValue(constant);
  if (!ReplaceWithUnits(0, constant.Name, constant.IsString() ? "" : value.Units)) return false;
  stack_.back().Value = value.Value;
  stack_.back().Literal = true;
  NoteScales(stack_.back());
  return true;
}

bool UnitWalk::PushVariable(const VariableRec& variable) {
  const bool has_value = (variable.IsKnown() || g_problem.SolutionValid) && variable.Value < kNotSet;
  return PushDeclared({.Expression = variable.Name, .Value = has_value ? variable.Value : variable.Guess},
                      variable.Units, variable.Format.Style, variable.IsString);
}

bool UnitWalk::PushLocal(int slot) {
  if (slot < 0) return PushVariable(MainModule().Variables[-slot]);
  return PushLocal(g_problem.Routines[scope_.RoutineNumber].Locals.at(slot));
}

bool UnitWalk::PushLocal(const LocalVariableRec& local) {
  if (local.SlotNumber < 0) return PushVariable(MainModule().Variables[-local.SlotNumber]);
  return PushDeclared({.Expression = local.Name, .Value = KnownOrUnknown(local.Value)}, local.Units,
                      local.Format.Style, local.IsString);
}

bool UnitWalk::PushDeclared(Quantity variable, std::string_view units, NumberStyle style, bool is_string) {
  // A string has no units, and an equation that begins with one is not checked.
  if (is_string) return !stack_.empty() && Push(std::move(variable));

  variable.Units = DeclaredUnits(units, style);
  if (!variable.Units.empty()) {
    const std::optional<UnitMeasure> measure = ParseUnitString(variable.Units);
    if (!measure) {
      g_error.ErrorHelpContext = kUnitsHelpTopic;
      g_error.ErrorArgs[0] += " appearing in variable " + variable.Expression;
      return false;
    }
    variable.Measure = *measure;
  }
  NoteScales(variable);
  return Push(std::move(variable));
}

std::string UnitWalk::DeclaredUnits(std::string_view units, NumberStyle style) const {
  if (style == NumberStyle::Time) return "hr";
  units = Trim(units);
  if (units == "-") return "dim";
  return std::string(Trim(GetNameText(units, scope_.RoutineNumber, NameComments::Strip)));
}

// Only a bare C or F is a temperature: in kJ/kg-C it is a difference, which any scale may be mixed with.
void UnitWalk::NoteScales(const Quantity& quantity) {
  if (quantity.Measure.Dimensions[kTemperatureDimension] == 0) return;
  const std::string units = ToUpper(quantity.Units);
  if (units == "C" || units == "F" || units == "1/C" || units == "1/F") scales_.Relative = units.back();
  if (const char scale = AbsoluteScaleIn(quantity)) scales_.Absolute = scale;
}

}  // namespace zor
