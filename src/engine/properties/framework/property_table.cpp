/*
 * Holds the one table of property functions and the ways to look a row up in it. At compile time
 * two arrays are derived from the table: one leads from a token and sub-code to a row number, the
 * other copies out the catalogue entries in row order. A property call goes from token to slot to
 * row and then through the row's function pointer to TFluid. Names go through a hash index that is
 * built at the first search. Everything handed out points into static storage, so callers may keep
 * it.
 */
#include "engine/properties/framework/property_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "engine/platform/text.h"

namespace zor {
namespace {

// Lets one column of the table hold the sub-codes of several enumerations, FluidConstantCode,
// StatePropertyCode and SaturationCode among them.
template <class Enumeration>
constexpr int32_t Code(Enumeration code) {
  return static_cast<int32_t>(code);
}

using Units = ResultUnits;
using Kind = PropertyKind;
// These two name the false in a row's two neighbouring bools, this one in the first and
// kNoTrialCall in the second. Both are plain bools, so a row with them swapped would still
// compile.
constexpr bool kNotInTwoPhase = false;
constexpr bool kNoTrialCall = false;

// The operation of a row: one of TFluid's, called directly so that it costs what a switch over it would.
template <Real (TFluid::*Operation)(const PropertyInputs&)>
Real State(TFluid& fluid, const PropertyInputs& inputs) {
  // Operation is a template argument, so each operation gets a plain function of its own, whose
  // address fits the row's Call.
  return (fluid.*Operation)(inputs);
}
// Drops the inputs, so that operations that take none share the signature of the others and
// callers need not tell them apart.
template <Real (TFluid::*Operation)()>
Real Constant(TFluid& fluid, const PropertyInputs&) {
  return (fluid.*Operation)();
}
// State passes a member's result on unchanged, so the reciprocal needs a function of its own: a
// volume of 0.5 gives a density of 2.
Real DensityFromVolume(TFluid& fluid, const PropertyInputs& inputs) { return 1 / fluid.Volume(inputs); }

// clang-format off
constexpr PropertyRow kPropertyTable[] = {
    // catalogue entry: name, inputs, token, sub-code, help topic, typesetting, symbol
    {{"MolarMass", 0, Token::FluidConstant, Code(FluidConstantCode::MolarMass), 180, Typeset::Plain, "MW@"},
     Kind::MolarMass, Units::MolarMass, {}, true, true, Constant<&TFluid::MolarMass>},
    {{"Temperature", 2, Token::Temperature, 0, 140, Typeset::Plain, "T@"},
     Kind::Temperature, Units::OfKind, {}, true, true, State<&TFluid::Temperature>},
    {{"Pressure", 2, Token::Pressure, 0, 136, Typeset::Plain, "P@"},
     Kind::Pressure, Units::OfKind, {}, true, true, State<&TFluid::Pressure>},
    {{"Density", 2, Token::Density, 0, 142, Typeset::Plain, "rho@"},
     Kind::Density, Units::OfKind, {}, true, true, DensityFromVolume},
    {{"Volume", 2, Token::Volume, 0, 141, Typeset::Plain, "v@"},
     Kind::Volume, Units::OfKind, {}, true, true, State<&TFluid::Volume>},
    {{"Enthalpy", 2, Token::Enthalpy, 0, 132, Typeset::Plain, "h@"},
     Kind::Enthalpy, Units::OfKind, {}, true, true, State<&TFluid::Enthalpy>},
    {{"IntEnergy", 2, Token::IntEnergy, 0, 135, Typeset::Plain, "u@"},
     Kind::IntEnergy, Units::OfKind, {}, true, true, State<&TFluid::IntEnergy>},
    {{"Entropy", 2, Token::Entropy, 0, 133, Typeset::Plain, "s@"},
     Kind::Entropy, Units::OfKind, {}, true, true, State<&TFluid::Entropy>},
    {{"Quality", 2, Token::Quality, 0, 137, Typeset::Plain, "x@"},
     Kind::Quality, Units::None, {}, true, true, State<&TFluid::Quality>},
    {{"Conductivity", 2, Token::StateProperty, Code(StatePropertyCode::Conductivity), 130, Typeset::Plain, "k@"},
     Kind::Conductivity, Units::OfKind, {}, kNotInTwoPhase, true, State<&TFluid::Conductivity>},
    {{"SpecHeat", 2, Token::StateProperty, Code(StatePropertyCode::SpecHeat), 139, Typeset::Plain, "cp@"},
     Kind::SpecHeat, Units::SpecificHeat, {}, true, true, State<&TFluid::SpecHeat>},
    {{"Viscosity", 2, Token::StateProperty, Code(StatePropertyCode::Viscosity), 144, Typeset::Plain, "mu@"},
     Kind::Viscosity, Units::OfKind, {}, kNotInTwoPhase, true, State<&TFluid::Viscosity>},
    {{"WetBulb", 3, Token::WetBulb, 0, 143, Typeset::Plain, "wb@"},
     Kind::WetBulb, Units::OfKind, {}, true, kNoTrialCall, State<&TFluid::WetBulb>},
    {{"DewPoint", 3, Token::DewPoint, 0, 131, Typeset::Plain, "dp@"},
     Kind::DewPoint, Units::OfKind, "DewPt", true, kNoTrialCall, State<&TFluid::DewPoint>},
    {{"HumRat", 3, Token::HumRat, 0, 134, Typeset::Plain, "omega@"},
     Kind::HumRat, Units::None, {}, true, kNoTrialCall, State<&TFluid::HumRat>},
    {{"RelHum", 3, Token::RelHum, 0, 138, Typeset::Plain, "rh@"},
     Kind::RelHum, Units::None, {}, true, kNoTrialCall, State<&TFluid::RelHum>},
    {{"T_crit", 0, Token::FluidConstant, Code(FluidConstantCode::TCrit), 198, Typeset::Plain, "TC@"},
     Kind::Temperature, Units::OfKind, {}, true, true, Constant<&TFluid::TCrit>},
    {{"P_crit", 0, Token::FluidConstant, Code(FluidConstantCode::PCrit), 199, Typeset::Plain, "PC@"},
     Kind::Pressure, Units::OfKind, {}, true, true, Constant<&TFluid::PCrit>},
    {{"v_crit", 0, Token::FluidConstant, Code(FluidConstantCode::VCrit), 200, Typeset::Plain, "vC@"},
     Kind::Volume, Units::OfKind, {}, true, true, Constant<&TFluid::VCrit>},
    {{"isIdealGas", 0, Token::FluidConstant, Code(FluidConstantCode::IsIdealGas), 327, Typeset::Plain, "IDEAL@"},
     Kind::None, Units::None, {}, true, true, Constant<&TFluid::IsIdealGas>},
    {{"Prandtl", 2, Token::StateProperty, Code(StatePropertyCode::Prandtl), 326, Typeset::Plain, "Pr@"},
     Kind::None, Units::None, {}, kNotInTwoPhase, true, State<&TFluid::Prandtl>},
    {{"SoundSpeed", 2, Token::StateProperty, Code(StatePropertyCode::SoundSpeed), 367, Typeset::Plain, "SS@"},
     Kind::Velocity, Units::OfKind, {}, true, kNoTrialCall, State<&TFluid::SoundSpeed>},
    {{"SurfaceTension", kTemperatureOnly, Token::StateProperty, Code(StatePropertyCode::SurfaceTension), 333,
      Typeset::Plain, "sigma@"},
     Kind::SurfaceTension, Units::SurfaceTension, {}, true, kNoTrialCall,
     State<&TFluid::SurfaceTension>},
    {{"VolExpCoef", 2, Token::StateProperty, Code(StatePropertyCode::VolExpCoef), 347, Typeset::Plain, "beta@"},
     Kind::None, Units::PerDegree, {}, true, kNoTrialCall, State<&TFluid::VolExpCoef>},
    {{"Cp", 2, Token::StateProperty, Code(StatePropertyCode::Cp), 366, Typeset::Plain, "cp@"},
     Kind::SpecHeat, Units::SpecificHeat, "SpecHeat", true, kNoTrialCall, State<&TFluid::SpecHeat>},
    {{"Cv", 2, Token::StateProperty, Code(StatePropertyCode::Cv), 365, Typeset::Plain, "cv@"},
     Kind::SpecHeat, Units::SpecificHeat, "Cvf", true, kNoTrialCall, State<&TFluid::Cv>},
    {{"AcentricFactor", 0, Token::FluidConstant, Code(FluidConstantCode::AcentricFactor), 394, Typeset::Plain,
      "omega@"},
     Kind::None, Units::None, {}, true, true, Constant<&TFluid::AcentricFactor>},
    {{"Fugacity", 2, Token::StateProperty, Code(StatePropertyCode::Fugacity), 407, Typeset::Plain, "f@"},
     Kind::Pressure, Units::OfKind, {}, true, kNoTrialCall, State<&TFluid::Fugacity>},
    {{"T_triple", 0, Token::FluidConstant, Code(FluidConstantCode::TTriple), 445, Typeset::Plain, "T_Triple@"},
     Kind::Temperature, Units::OfKind, {}, true, true, Constant<&TFluid::TTriple>},
    {{"Dipole", 0, Token::FluidConstant, Code(FluidConstantCode::Dipole), 455, Typeset::Plain, "D@"},
     Kind::None, Units::Debye, {}, true, true, Constant<&TFluid::Dipole>},
    {{"T_sat", kPressureOnly, Token::Saturation, Code(SaturationCode::TSat), 458, Typeset::Plain, "T_sat@"},
     Kind::Temperature, Units::OfKind, {}, true, true, State<&TFluid::TSat>},
    {{"P_sat", kTemperatureOnly, Token::Saturation, Code(SaturationCode::PSat), 457, Typeset::Plain, "P_sat@"},
     Kind::Pressure, Units::OfKind, {}, true, kNoTrialCall, State<&TFluid::PSat>},
    {{"Enthalpy_fusion", 0, Token::FluidConstant, Code(FluidConstantCode::EnthalpyFusion), 474, Typeset::Plain,
      "HF@"},
     Kind::Enthalpy, Units::OfKind, {}, true, kNoTrialCall, Constant<&TFluid::EnthalpyFusion>},
    {{"ek_LJ", 0, Token::FluidConstant, Code(FluidConstantCode::EkLJ), 532, Typeset::Plain, "ek@"},
     Kind::None, Units::DegreeStep, {}, true, kNoTrialCall, Constant<&TFluid::EkLJ>},
    {{"sigma_LJ", 0, Token::FluidConstant, Code(FluidConstantCode::SigmaLJ), 533, Typeset::Plain, "sigma@"},
     Kind::None, Units::Length, {}, true, kNoTrialCall, Constant<&TFluid::SigmaLJ>},
    {{"Phase$", 2, Token::StateProperty, Code(StatePropertyCode::Phase), 158, Typeset::Plain, "P$@"},
     Kind::None, Units::None, {}, true, true, State<&TFluid::Phase>},
};
// clang-format on

// Rows by token and sub-code in constant time: a property call is on the solver's hot path.
constexpr int kSubCodes = 12;  // sub-codes run from 1 to 11
// Counts the tokens from Temperature to Density, both included. SlotOf relies on the tokens that
// IsPropertyFunction accepts lying in this range; one outside it would index past the slots.
constexpr int kTokens = static_cast<int>(Token::Density) - static_cast<int>(Token::Temperature) + 1;
constexpr int kSlots = kTokens * kSubCodes;

// A token that gets a second row must be added here. Otherwise SlotOf turns both sub-codes into 0,
// the rows fall into one slot and the static_assert below stops the build.
constexpr bool HasMembers(Token token) {
  return token == Token::StateProperty || token == Token::FluidConstant || token == Token::Saturation;
}

// A token without members takes no notice of the sub-code.
constexpr int SlotOf(Token token, int32_t sub_code) {
  // Comes before the range test, so that a token without members finds its row even with a
  // sub-code such as 50.
  if (!HasMembers(token)) sub_code = 0;
  if (!IsPropertyFunction(token) || sub_code < 0 || sub_code >= kSubCodes) return -1;
  // Each token owns a run of kSubCodes slots. The token two after Temperature with sub-code 3 gets
  // 2 * 12 + 3 = 27, and the next token's run begins at 36.
  return (static_cast<int>(token) - static_cast<int>(Token::Temperature)) * kSubCodes + sub_code;
}

// Worked out by the compiler, so a lookup at run time costs some arithmetic and one array read.
constexpr auto kRowOfSlot = [] {
  std::array<int8_t, kSlots> rows{};
  // Empty slots need -1 because 0 is a real row, that of MolarMass.
  rows.fill(-1);
  for (size_t i = 0; i < std::size(kPropertyTable); ++i) {
    const BuiltInFunctionRec& function = kPropertyTable[i].Function;
    // A row that SlotOf refuses gives the index -1, which is no constant expression, so the build
    // fails instead of losing the row. The narrow type limits the table to 128 rows, numbers 0 to
    // 127.
    rows[SlotOf(function.Token, function.SubCode)] = static_cast<int8_t>(i);
  }
  return rows;
}();

// The entries lie side by side here, as a span needs them, where the table has other fields
// between them. Entry i belongs to row i, and FindPropertyFunction counts on that.
constexpr auto kPropertyFunctions = [] {
  std::array<BuiltInFunctionRec, std::size(kPropertyTable)> functions{};
  for (size_t i = 0; i < functions.size(); ++i) functions[i] = kPropertyTable[i].Function;
  return functions;
}();

// Each row has its own slot, and a token without members only the slot of sub-code 0.
constexpr bool SlotsAreDistinct() {
  // Two rows in one slot leave only the later one there, so fewer slots are filled than there are
  // rows: 36 rows with one such pair would fill 35.
  int filled = 0;
  for (const int8_t row : kRowOfSlot) filled += row >= 0;
  return filled == static_cast<int>(std::size(kPropertyTable));
}
static_assert(SlotsAreDistinct(), "two rows of the property table share a token and sub-code");

}  // namespace

std::span<const PropertyRow> PropertyTable() { return kPropertyTable; }

// The row for a token and sub-code, or null where the table has none.
const PropertyRow* FindPropertyRow(Token token, int32_t sub_code) {
  const int slot = SlotOf(token, sub_code);
  // The slot is tested before it serves as an index. A valid slot may still be empty, as that of
  // sub-code 0 is for a token with members.
  if (slot < 0 || kRowOfSlot[slot] < 0) return nullptr;
  return &kPropertyTable[kRowOfSlot[slot]];
}

std::span<const BuiltInFunctionRec> PropertyFunctions() { return kPropertyFunctions; }

const BuiltInFunctionRec* FindPropertyFunction(Token token, int32_t sub_code) {
  const PropertyRow* row = FindPropertyRow(token, sub_code);
  // The row points into kPropertyTable, so the difference is its number, which is also the number
  // of its catalogue entry.
  return row ? &kPropertyFunctions[row - kPropertyTable] : nullptr;
}

// Finds an entry by name whatever the case, or gives null. Only the name in the catalogue entry
// counts: text that a row holds outside it, such as DewPt, is not found.
const BuiltInFunctionRec* FindPropertyFunction(std::string_view name) {
  // Built once, at the first call, and only read after that; the language makes this
  // initialization safe between threads. The mapped pointers stay valid because kPropertyFunctions
  // is static.
  static const std::unordered_map<std::string, const BuiltInFunctionRec*> index = [] {
    std::unordered_map<std::string, const BuiltInFunctionRec*> by_name;
    // The loop variable must be a reference, since its address is stored: a copy would be gone
    // after each turn. Were two names equal but for case, emplace would keep the earlier row's.
    for (const BuiltInFunctionRec& function : kPropertyFunctions)
      by_name.emplace(ToUpper(function.Name), &function);
    return by_name;
  }();
  // Upper case on both sides makes the match: enthalpy and Enthalpy both look for ENTHALPY.
  const auto found = index.find(ToUpper(name));
  return found != index.end() ? found->second : nullptr;
}

}  // namespace zor
