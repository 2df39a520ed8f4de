// CONVERT and CONVERTTEMP, whose arguments are units and not expressions.

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/text.h"
#include "engine/units/conversion.h"

namespace zor {
namespace {

// Stands in the place of a factor that can only be worked out when the equation runs.
constexpr Real kFactorAtRunTime = 9999;

struct UnitArgument {
  std::string_view Written;
  std::optional<std::string> Text;  // when it is known now
};

// "$" alone, and "kWh/$", are units of money.
bool NamesStringVariable(std::string_view argument) {
  const std::string_view base = ArrayBaseName(argument);
  return IsStringName(argument) && IsLetter(argument[0]) &&
         std::none_of(base.begin(), base.end(), IsNameDelimiter);
}

std::optional<UnitArgument> ReadUnitArgument(std::string_view written) {
  if (!NamesStringVariable(written)) return UnitArgument{written, RemoveAll(written, '\'')};
  UnitArgument argument{written, std::nullopt};
  if (RoutineBeingCompiled() || written.ends_with("#$")) return argument;
  const std::optional<int> number = NumberOfName(written);
  if (!number) return std::nullopt;
  // Only an equation's constant is sure to stay; a table run or a diagram may change any other value.
  const VariableRec& variable = CurrentModule().Variables[*number];
  if (variable.State == kStateKnown && variable.MainLink == 0 && !g_problem.ExpressionMode) {
    argument.Text = NameByValue(variable.Value);
  }
  return argument;
}

bool WriteUnitArgument(CallWriter& writer, const UnitArgument& argument) {
  if (!argument.Text) return writer.Expression(argument.Written);
  writer.Number(kUnitTextOffset + FindOrAddName(*argument.Text));
  return true;
}

}  // namespace

bool CompileConvert(Translator& translator, const BuiltInCall& call) {
  const std::vector<std::string_view> arguments = SplitArguments(call.Arguments);
  if (arguments.size() != 2) return FailWithHelp(call.Function.HelpTopic, Msg::ConvertArguments);
  const std::optional<UnitArgument> from = ReadUnitArgument(arguments[0]);
  const std::optional<UnitArgument> to = from ? ReadUnitArgument(arguments[1]) : std::nullopt;
  if (!to) return false;

  const Real factor =
      from->Text && to->Text ? UnitConversionFactor(*from->Text, *to->Text).Factor : kFactorAtRunTime;
  if (Failed()) return false;
  CallWriter writer(translator);
  writer.Number(factor);
  return WriteUnitArgument(writer, *from) && WriteUnitArgument(writer, *to) && writer.Finish(Token::Convert);
}

bool CompileConvertTemp(Translator& translator, const BuiltInCall& call) {
  const std::vector<std::string_view> arguments = SplitArguments(call.Arguments);
  if (arguments.size() != 3) return FailWithHelp(call.Function.HelpTopic, Msg::ConvertTempArguments);
  CallWriter writer(translator, call.Function.SubCode);
  for (const std::string_view written : {arguments[0], arguments[1]}) {
    std::optional<UnitArgument> scale = ReadUnitArgument(written);
    if (!scale) return false;
    if (scale->Text) scale->Text = ToUpper(Trim(*scale->Text));
    if (!WriteUnitArgument(writer, *scale)) return false;
  }
  return writer.Expression(arguments[2]) && writer.Finish(call.Function.Token);
}

}  // namespace zor
