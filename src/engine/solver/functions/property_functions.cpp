// The property functions. The stack holds any sub-code, the inputs as written, and the substance's name.

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/string_table.h"
#include "engine/properties/framework/fluid_factory.h"
#include "engine/properties/framework/property_call.h"
#include "engine/solver/fluid_start.h"
#include "engine/solver/functions/functions.h"

namespace zor {

// The node must carry the token being run; a mismatch means that calls and nodes are out of step,
// and its input count could not be trusted to describe the stack.
void RunPropertyFunction(Evaluation& evaluation, Token token) {
  std::shared_ptr<TFluid>* node = evaluation.NextFluidNode();
  if (!node || (*node)->PropToken != token) return void(Fail(Msg::NestedPropertyCalls));

  const int substance = evaluation.PopInteger();
  const bool is_constant = token == Token::FluidConstant;
  PropertyInputs inputs = {};
  const std::span<const Real> values = evaluation.PopValues(is_constant ? 0 : (*node)->NumInputs);
  std::copy(values.begin(), values.end(), inputs.begin());
  // The sub-code lies beneath the inputs, so it is popped last, and only for the tokens that push
  // one.
  const bool has_sub_code = is_constant || token == Token::StateProperty || token == Token::Saturation;
  const int sub_code = has_sub_code ? evaluation.PopInteger() : 0;
  if (Failed()) return;

  // The fluid is read through the node only after the name is resolved, since resolving is handed
  // the pointer itself.
  if (ResolveFluidName(substance, *node)) {
    if (g_property_call_observer) g_property_call_observer(**node, inputs);
    return evaluation.Push(CallPropertyFunction(**node, sub_code, inputs));
  }

  const bool asks_ideal_gas = is_constant && sub_code == static_cast<int>(FluidConstantCode::IsIdealGas);
  // An unknown substance that is a known solid or liquid answers -1 instead of failing. Other
  // errors stay pending and nothing is pushed.
  if (asks_ideal_gas && FailedWith(Msg::UnknownSubstance) && IsSolidLiquidSubstance(NameByIndex(substance))) {
    ClearError();
    evaluation.Push(-1);
  }
}

}  // namespace zor
