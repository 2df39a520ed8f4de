/*
 * Vets the number and kinds of a property call's inputs, and forms the Prandtl number from values
 * already in the user's units.
 */
#include "engine/properties/framework/call_checks.h"

namespace zor {

bool CheckInputKinds(const TFluid& call, PropertyKind wanted) {
  const PropertyKind first = call.InputKind[0];
  const PropertyKind second = call.InputKind[1];
  if (call.NumInputs != 2) {
    return FailWithHelp(kPropertyCallHelp,
                        first == PropertyKind::None ? Msg::BadPropertyIndicator : Msg::TwoPropertiesRequired);
  }
  if (first == second) return Fail(Msg::IdenticalProperties);
  // A call whose fluid is in a string variable may have been written for moist air.
  if (!IsStateKind(first) || !IsStateKind(second))
    return FailWithHelp(kPropertyCallHelp, Msg::BadPropertyIndicator);
  if (first == wanted || second == wanted) return FailWithHelp(kPropertyCallHelp, Msg::InputSameAsOutput);
  return true;
}

Real PrandtlNumber(Real viscosity, Real cp, Real conductivity, Real molar_mass) {
  const UnitSystemRec& units = g_settings.Units;
  // The quotient needs cp in J, so kJ are scaled first: with viscosity 0.001, cp 4.18 and
  // conductivity 0.6, cp becomes 4180 and the result is about 6.97.
  if (!units.EnglishUnits && !units.UsesJoules()) cp *= 1000;
  if (units.MolarBasis) cp /= molar_mass;
  return viscosity * cp / conductivity;
}

}  // namespace zor
