// Calls such as Enthalpy(R134a, T=50, P=500). Each gets a fluid object of its own.

#include "engine/core/errors.h"
#include "engine/core/string_table.h"
#include "engine/core/substances.h"
#include "engine/equations/variable.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/fluid_factory.h"
#include "engine/properties/framework/property_call.h"

namespace zor {
namespace {

// Cutting this many characters is right only after ParseInputIndicators has found the equal sign
// of every input at index 1.
constexpr size_t kIndicatorLength = 2;  // "T="

// Takes the letter in either case and gives None for one that stands for no property, which the
// caller reports.
PropertyKind KindOfIndicator(char letter) {
  switch (ToUpper(letter)) {
    case 'T':
      return PropertyKind::Temperature;
    case 'P':
      return PropertyKind::Pressure;
    case 'H':
      return PropertyKind::Enthalpy;
    case 'U':
      return PropertyKind::IntEnergy;
    case 'S':
      return PropertyKind::Entropy;
    case 'V':
      return PropertyKind::Volume;
    case 'X':
      return PropertyKind::Quality;
    case 'B':
      return PropertyKind::WetBulb;
    case 'D':
      return PropertyKind::DewPoint;
    case 'W':
      return PropertyKind::HumRat;
    case 'R':
      return PropertyKind::RelHum;
    default:
      return PropertyKind::None;
  }
}

bool FailSyntax() { return FailWithHelp(help::kPropertyFunctions, Msg::PropertyCallSyntax); }

std::optional<Substance> ResolveSubstanceArgument(std::string_view name) {
  // A string variable gets its value only when the equations run, so the choice of substance is
  // put off.
  if (IsStringName(name)) return Substance::Defer;
  // No substance has a longer name; the message quotes what was compared.
  name = name.substr(0, kMaxNameLength);
  const std::optional<Substance> substance = FindOrAddSubstance(name);
  if (!substance) {
    // The lookup has already set the error. Only an unknown name gets the help topic about
    // substances; other failures keep theirs.
    if (FailedWith(Msg::UnknownSubstance)) g_error.ErrorHelpContext = help::kSubstances;
    return std::nullopt;
  }
  // Reached only for a substance that was found, so a mistyped name marks nothing as used.
  SubstanceAt(*substance).Used = true;
  FixNameCase(name, SubstanceAt(*substance).Name, NameKind::Routine);
  return substance;
}

// Notes in `node` what kind of property each input is.
bool ParseInputIndicators(const std::vector<std::string_view>& inputs, Substance substance, TFluid& node) {
  // A deferred substance may still turn out to be moist air, so its inputs cannot be refused yet.
  const bool may_be_moist_air = substance == Substance::Defer || substance == Substance::AirH2O;
  for (const std::string_view input : inputs) {
    const size_t equal_sign = FindTopLevel(input, "=");
    if (equal_sign == kNotFound) return FailSyntax();
    // The indicator must be exactly one character. "T=50" has its equal sign at 1 and is read;
    // "Tx=50" has it at 2 and is a bad indicator, whereas an input with no equal sign is a syntax
    // error.
    const PropertyKind kind = equal_sign == 1 ? KindOfIndicator(input[0]) : PropertyKind::None;
    // Relies on the order of PropertyKind: WetBulb and the kinds after it are accepted for moist
    // air only. The last test keeps the write below inside the InputKind array.
    if (kind == PropertyKind::None || (kind >= PropertyKind::WetBulb && !may_be_moist_air) ||
        node.NumInputs == std::ssize(node.InputKind)) {
      return FailWithHelp(help::kPropertyFunctions, Msg::BadPropertyIndicator);
    }
    node.InputKind[node.NumInputs++] = kind;
  }
  return true;
}

// A name that is also a fluid goes the normal way; only a name known solely to the solid-liquid
// library is caught here.
bool AsksWhetherSolidIsIdealGas(const BuiltInFunctionRec& function, std::string_view name) {
  return function.Token == Token::FluidConstant &&
         function.SubCodeAs<FluidConstantCode>() == FluidConstantCode::IsIdealGas && !FindSubstance(name) &&
         IsSolidLiquidSubstance(name);
}

}  // namespace

// Validates everything first, with a trial call on the node, and only then writes code: the input
// values in order, then the substance name, then the function's token.
bool CompilePropertyCall(Translator& translator, const BuiltInCall& call) {
  const BuiltInFunctionRec& function = call.Function;
  // A function with ArgCount 0 takes its whole argument text as the substance name and has no
  // inputs. The others need a name and at least one input.
  std::vector<std::string_view> inputs = {call.Arguments};
  if (function.ArgCount != 0) {
    inputs = SplitArguments(call.Arguments);
    if (inputs.size() < 2) return FailSyntax();
  }
  const std::string_view name = Unquoted(inputs.front());
  inputs.erase(inputs.begin());

  // Answered before the substance is resolved, because FindSubstance does not know such a name.
  // The result is minus one, written as a subtraction.
  if (AsksWhetherSolidIsIdealGas(function, name)) return translator.Expression("0-1");
  const std::optional<Substance> substance = ResolveSubstanceArgument(name);
  if (!substance) return false;
  const bool deferred = *substance == Substance::Defer;
  std::shared_ptr<TFluid> node = AllocateFluid(*substance);
  // AllocateFluid reports trouble through the error state, so this test must come before the node
  // is used.
  if (Failed()) return false;
  node->PropToken = function.Token;
  // Zero stands for a name that is not known yet.
  node->NameArg = deferred ? 0 : FindOrAddName(SubstanceAt(*substance).Name);
  // The trial call comes second because it needs the input kinds that the parsing stores in the
  // node.
  if (!ParseInputIndicators(inputs, *substance, *node) || !MakeTrialCall(*node, function.SubCode))
    return false;

  CallWriter writer(translator, function.SubCode);
  for (const std::string_view input : inputs) {
    if (!writer.Expression(input.substr(kIndicatorLength))) return false;
  }
  // A known substance is written as a fixed string. A deferred one is compiled as an expression,
  // so that the variable is read at run time.
  if (!deferred) {
    writer.String(SubstanceAt(*substance).Name);
  } else if (!writer.Expression(name)) {
    return false;
  }
  // After the nodes of the calls among its inputs, which run first.
  translator.Equation().FluidNodes.push_back(std::move(node));
  return writer.Finish(function.Token);
}

}  // namespace zor
