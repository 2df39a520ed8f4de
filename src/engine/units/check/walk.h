#pragma once

// The unit check of one equation: its postfix program is run on a stack of units in place of numbers.

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/tokens.h"
#include "engine/units/dimensions.h"
#include "engine/units/unit_check.h"

namespace zor {

enum class PropertyKind : int;
struct TableRec;

inline constexpr int kCheckUnitsHelpTopic = 259;

// The value of what the check does not compute, such as a sine.
inline constexpr Real kUnknownValue = std::numeric_limits<Real>::quiet_NaN();

// A partial result.
struct Quantity {
  std::string Expression;  // rebuilt from the program, for messages
  std::string Units;       // empty for none
  UnitMeasure Measure;
  Real Value = kUnknownValue;  // decides exponents and IF, and carries the arguments that the compiler adds
  bool Literal = false;        // made only of constants

  // "x [m]"
  std::string Description() const;
  void TakeUnitsOf(const Quantity& other);
};

// Two terms whose units differ only by a factor.
struct FactorMismatch {
  Quantity Left;
  Quantity Right;
  bool LeftMayChange = true;  // not so the target of an assignment
};

// 'C', 'F', 'K' or 'R' for a text that is just that letter, with or without a degree sign; else 0.
char TemperatureScaleOf(std::string_view units);

// 'K' or 'R' if the units involve that scale, as kJ/kg-K does; else 0.
char AbsoluteScaleIn(const Quantity& quantity);

bool FactorsDiffer(const UnitMeasure& a, const UnitMeasure& b, Real tolerance);
inline constexpr Real kTermTolerance = 1E-4L;
inline constexpr Real kArgumentTolerance = 1E-5L;

// Built with ZOR_CROSS_CHECK_UNITS, the check walks what it would pass over too, and stops the program if the
// walk finds a problem there or gives a variable units: a build for running the suites with, not for use.
#ifdef ZOR_CROSS_CHECK_UNITS
inline constexpr bool kCrossCheckUnits = true;
#else
inline constexpr bool kCrossCheckUnits = false;
#endif
void ExpectWalkAlike(bool alike, const EquationRec& equation);

enum class WithVariables { AsTheyAre, KnownToHaveNoUnits };

// Whether the walk of the equation, with its variables' units as they are, would be sure to find no problem
// and to suggest no units, so that it need not be made.
bool NeedsNoWalk(const EquationRec& equation, UnitScope scope = {},
                 WithVariables variables = WithVariables::AsTheyAre);
// Whether no variable of the module has units, nor is a string or a time, which the walk gives units to.
bool VariablesHaveNoUnits(const ModuleRec& module);

// The steps give false to end the walk: with an error for a problem, without one when there is no verdict.
class UnitWalk {
 public:
  UnitWalk(const EquationRec& equation, UnitScope scope, int help_topic)
      : equation_(equation), scope_(scope), help_topic_(help_topic) {}

  // As CheckEquationUnits.
  bool Run();
  const std::optional<FactorMismatch>& Mismatch() const { return mismatch_; }
  // Whether the run gave a variable the units that it lacked.
  bool GaveUnits() const { return gave_units_; }

 private:
  using Arguments = std::span<const Quantity>;

  // The scales of the temperatures met so far.
  struct Scales {
    char Relative = 0;
    char Absolute = 0;
  };

  // walk.cpp
  bool Walk();
  bool Step(Token token);
  bool Push(Quantity quantity);
  bool PushConstant();
  bool PushNamedConstant(int position);
  bool PushVariable(const VariableRec& variable);
  bool PushLocal(int slot);
  bool PushLocal(const LocalVariableRec& local);
  bool PushDeclared(Quantity variable, std::string_view units, NumberStyle style, bool is_string);
  void NoteScales(const Quantity& quantity);
  std::string DeclaredUnits(std::string_view units, NumberStyle style) const;
  bool Needs(size_t levels) const;
  Arguments Top(size_t levels) const { return Arguments(stack_).last(levels); }
  bool Replace(size_t levels, Quantity result);
  bool ReplaceWithUnits(size_t levels, std::string expression, std::string units);

  template <typename... Args>
  bool Problem(int help_topic, Msg message, const Args&... args) {
    FailWithHelp(help_topic, message, args...);
    return FailWithText(MessageText(message));
  }

  // operators.cpp
  bool RunOperator(Token token);
  bool Divide(Quantity& left, const Quantity& right);
  bool Raise(Quantity& base, const Quantity& exponent);
  bool CompareOperands(Token operation, Quantity& left, const Quantity& right);
  bool CompareScales(Token operation, const Quantity& left, const Quantity& right);
  bool SuggestUnits(Quantity& left, const Quantity& right);
  bool SuggestUnitsFor(std::string_view name, const std::string& units);

  // functions.cpp
  bool RunFunction(Token token);
  bool RunOfPureNumber(size_t levels, std::string_view name, int help_topic, bool angle_allowed);
  bool RunTrigonometric(std::string_view name);
  bool RunSqrt();
  bool RunAbs();
  bool RunComplex();
  bool RunOneArgument();
  bool RunTwoArguments();
  bool RunThreeArguments();
  bool RunConvertTemp();
  bool RunConvert();
  bool RunIf();
  bool RunLogical();
  bool RunListFunction();
  bool RunArrayElement();
  bool RunIntegral();
  bool ArgumentProblem(int help_topic, std::string_view function, std::string_view expected,
                       const Quantity& argument, std::string_view ordinal = {});
  std::string UnitsOfVariable(const Quantity& number) const;

  // property_functions.cpp
  bool RunPropertyFunction(Token token);
  bool CheckPropertyInput(std::string_view function, PropertyKind kind, const Quantity& input);

  // table_functions.cpp
  bool RunTableFunction(Token token);
  bool RunLookup();
  bool RunInterpolate();
  bool RunStatistic();
  bool RunTableValue();
  std::optional<std::string> StringOfVariable(int number) const;
  const TableRec* ResolveTableArgument(const Quantity& code) const;
  int ResolveColumnCode(const TableRec& table, const Quantity& code) const;
  std::optional<Quantity> ColumnQuantity(const TableRec& table, int column, std::string_view function) const;

  // calls.cpp
  bool RunRoutineCall();
  bool RunSubprogramCall();

  const EquationRec& equation_;
  UnitScope scope_;
  int help_topic_;

  std::vector<Quantity> stack_;
  size_t position_ = 0;  // of the next token
  size_t next_constant_ = 0;
  size_t next_integer_ = 0;
  size_t next_call_ = 0;
  size_t next_fluid_node_ = 0;

  Scales scales_;
  bool relative_difference_formed_ = false;
  bool gave_units_ = false;
  std::optional<FactorMismatch> mismatch_;
};

// "Enthalpy(T1,P1)"
std::string CallText(std::string_view function, std::span<const Quantity> arguments);

}  // namespace zor
