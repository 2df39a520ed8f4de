/*
 * Finds a property function's table row by token and sub-code and calls the fluid through it, for
 * a value or as a trial.
 */
#include "engine/properties/framework/property_call.h"

#include <algorithm>

#include "engine/core/settings.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/property_table.h"

namespace zor {

Real CallPropertyFunction(TFluid& fluid, int sub_code, const PropertyInputs& inputs) {
  const PropertyUnitsScope user_units(true);
  const PropertyRow* row = FindPropertyRow(fluid.PropToken, sub_code);
  return row ? row->Call(fluid, inputs) : kNoProperty;
}

bool MakeTrialCall(TFluid& fluid, int sub_code) {
  fluid.Silent = true;
  const PropertyRow* row = FindPropertyRow(fluid.PropToken, sub_code);
  // The inputs are dummies and the result is dropped; what counts is whether an error is set. With
  // no row or no trial call, the answer still comes from Failed().
  if (row && row->HasTrialCall) CallPropertyFunction(fluid, sub_code, {1, 1, 1});
  fluid.Silent = false;
  return !Failed();
}

// Reads the list anew at each call; case and surrounding blanks do not matter.
bool IsSolidLiquidSubstance(std::string_view name) {
  const FileText list =
      ReadFileText(g_folders.StartFolder / "USERLIB/ZOR_SYSTEM/SOLID-LIQUID_PROPS/fluids.txt");
  const std::vector<std::string> lines = SplitLines(list.Text);
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return EqualsNoCase(Trim(line), Trim(name)); });
}

}  // namespace zor
