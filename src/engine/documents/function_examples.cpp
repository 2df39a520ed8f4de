/*
 * Supplies what a function browser shows for each function: which fluids it suits, which
 * independent properties can fix the state, the units of the result and a call ready to paste.
 * StateInputsFor fills two boxes, the Choice of each box is the kind of value that PropertyExample
 * takes, and PropertyExample writes the call with plain commas. WithArgumentSeparator therefore
 * belongs after PropertyExample, which also looks for a comma to decide on quotes. Function names
 * are put in upper case before they are compared, so the spelling in the catalogue does not
 * matter. The two halves must agree on SubstanceClass, since it steers the filter, the boxes and
 * the call alike.
 */
#include "engine/documents/function_examples.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/separators.h"
#include "engine/core/substances.h"
#include "engine/platform/text.h"
#include "engine/properties/correlations/ideal_gas/nasa_record.h"

namespace zor {
namespace {

// Counted in characters after the index has been put in, since each "@" can grow to several
// characters.
constexpr size_t kLongestExample = 255;
// NASA.DAT lists no more gases than this.
constexpr size_t kMostNasaNames = 1263;

using NameSet = std::unordered_set<std::string_view>;

// The units of each kind of result, as the unit system writes them.
std::string TemperatureUnits(const UnitSystemRec& units) {
  if (units.EnglishUnits) return units.UsesAbsoluteTemperature() ? "[R]" : "[F]";
  return units.UsesAbsoluteTemperature() ? "[K]" : "[C]";
}

std::string PressureUnitsText(const UnitSystemRec& units) {
  // English units read every code but atm's as psia.
  if (units.EnglishUnits) return units.PressureUnit == PressureUnits::Atm ? "[atm]" : "[psia]";
  // A pressure code without a case of its own falls through to the kPa at the end.
  switch (units.PressureUnit) {
    case PressureUnits::KPa:
      return "[kPa]";
    case PressureUnits::Bar:
      return "[bar]";
    case PressureUnits::Pa:
      return "[Pa]";
    case PressureUnits::MPa:
      return "[MPa]";
  }
  return "[kPa]";
}

// Of a quantity per amount: the unit system's basis picks the mass or the molar form.
std::string PerAmount(const UnitSystemRec& units, std::string_view si_mass, std::string_view si_molar,
                      std::string_view english_mass, std::string_view english_molar) {
  // The English pair is chosen first and the basis second: molar English units with the volume
  // texts give "[ft3/lbmol]", mass SI units give "[m3/kg]".
  if (units.EnglishUnits) return std::string(units.MolarBasis ? english_molar : english_mass);
  return std::string(units.MolarBasis ? si_molar : si_mass);
}

std::string EnergyUnitsText(const UnitSystemRec& units) {
  // The joule forms are settled before PerAmount is asked, because PerAmount knows only one SI
  // pair and would answer in kJ.
  if (units.UsesJoules()) return units.MolarBasis ? " [J/kmol]" : " [J/kg]";
  return PerAmount(units, "[kJ/kg]", "[kJ/kmol]", "[Btu/lbm]", "[Btu/lbmol]");
}

std::string EntropyUnits(const UnitSystemRec& units) {
  if (units.UsesJoules()) return units.MolarBasis ? " [J/kgmol-K]" : " [J/kg-K]";
  return PerAmount(units, "[kJ/kg-K]", "[kJ/kmol-K]", "[Btu/lbm-R]", "[Btu/lbmol-R]");
}

std::string VolumeUnits(const UnitSystemRec& units) {
  return PerAmount(units, "[m3/kg]", "[m3/kmol]", "[ft3/lbm]", "[ft3/lbmol]");
}

std::string SiOrEnglish(const UnitSystemRec& units, std::string_view si, std::string_view english) {
  return std::string(units.EnglishUnits ? english : si);
}

// The comparison is exact, so callers pass a name that is already in upper case. The set holds
// views, which is fine for the string literals given here but would dangle with temporary strings.
bool IsOneOf(std::string_view name, const NameSet& names) { return names.contains(name); }

template <class Items>
void Remove(Items& items, StateInput input) {
  // An input that is not in the list is no error; the list then stays as it is.
  std::erase(items, input);
}

}  // namespace

std::vector<const BuiltInFunctionRec*> ListedMathFunctions() {
  std::vector<const BuiltInFunctionRec*> listed;
  // The list holds pointers to the catalogue's records, not copies, so it is of use only while
  // those records stay in place.
  for (const BuiltInFunctionRec& function : BuiltInFunctions())
    if (function.IsListed()) listed.push_back(&function);
  // Sorting by the upper-case name keeps lower-case names from landing after all the others. Being
  // stable, it leaves names that differ only in case in catalogue order.
  std::ranges::stable_sort(listed, [](const BuiltInFunctionRec* a, const BuiltInFunctionRec* b) {
    return ToUpper(a->Name) < ToUpper(b->Name);
  });
  return listed;
}

std::string WithArgumentSeparator(std::string example) {
  std::ranges::replace(example, ',', g_separators.ListSeparator);
  return example;
}

SubstanceClass ClassOfSubstance(SubstanceKind kind) {
  // The enumerators of SubstanceClass are the absolute values of the kinds, so a kind of -2 and
  // one of 2 both give RealSubstance. A kind beyond 3 becomes a value without an enumerator, which
  // PropertyFunctionApplies lets through.
  return static_cast<SubstanceClass>(std::abs(static_cast<int>(kind)));
}

std::string StateInputText(StateInput input, const UnitSystemRec& units) {
  switch (input) {
    case StateInput::Temperature:
      return "Temperature " + TemperatureUnits(units);
    case StateInput::Pressure:
      return "Pressure " + PressureUnitsText(units);
    case StateInput::Volume:
      return "Spec. volume " + VolumeUnits(units);
    case StateInput::IntEnergy:
      return "Spec. int. energy " + EnergyUnitsText(units);
    case StateInput::Enthalpy:
      return "Spec. enthalpy " + EnergyUnitsText(units);
    case StateInput::Entropy:
      return "Spec. entropy " + EntropyUnits(units);
    case StateInput::Quality:
      return "Quality [-]";
    case StateInput::WetBulb:
      return "Wetbulb " + TemperatureUnits(units);
    case StateInput::DewPoint:
      return "Dewpoint " + TemperatureUnits(units);
    case StateInput::HumRat:
      return "Humidity ratio [-]";
    case StateInput::RelHum:
      return "Rel. humidity [-]";
  }
  return {};
}

std::string_view StateInputArgument(StateInput input) {
  // The entries follow the order of StateInput, which starts at 1: Enthalpy is 5 and finds "h=h@"
  // at index 4. A new enumerator needs its entry at the same place here, or the later ones shift.
  static constexpr std::string_view kArguments[] = {"T=T@", "P=P@",  "v=v@",  "u=u@",     "h=h@", "s=s@",
                                                    "x=x@", "B=wb@", "D=DP@", "w=omega@", "r=rh@"};
  return kArguments[static_cast<int>(input) - 1];
}

std::string PropertyFunctionUnits(const BuiltInFunctionRec& function, const UnitSystemRec& units) {
  // A function that matches none of the names below gets an empty text, as PHASE$ does.
  const std::string name = ToUpper(function.Name);
  if (name == "MOLARMASS") return SiOrEnglish(units, "[kg/kmol]", "[lbm/lbmol]");
  if (IsOneOf(name, {"TEMPERATURE", "WETBULB", "DEWPOINT", "T_CRIT", "T_TRIPLE", "T_SAT"}))
    return TemperatureUnits(units);
  if (IsOneOf(name, {"PRESSURE", "P_CRIT", "FUGACITY", "P_SAT"})) return PressureUnitsText(units);
  if (name == "DENSITY") return PerAmount(units, "[kg/m3]", "[kmol/m3]", "[lbm/ft3]", "[lbmol/ft3]");
  if (IsOneOf(name, {"VOLUME", "V_CRIT"})) return VolumeUnits(units);
  if (IsOneOf(name, {"ENTHALPY", "INTENERGY", "ENTHALPY_FUSION"})) return EnergyUnitsText(units);
  if (IsOneOf(name, {"ENTROPY", "SPECHEAT", "CP", "CV"})) return EntropyUnits(units);
  if (IsOneOf(name, {"QUALITY", "RELHUM", "ISIDEALGAS", "PRANDTL"})) return "[-]";
  if (name == "CONDUCTIVITY") return SiOrEnglish(units, "[W/m-K]", "[Btu/hr-ft-R]");
  if (name == "VISCOSITY") return SiOrEnglish(units, "[kg/m-s]", "[lbm/ft-hr]");
  if (name == "HUMRAT") return SiOrEnglish(units, "[kg/kg]", "[lbm/lbm]");
  if (name == "SOUNDSPEED") return SiOrEnglish(units, "[m/s]", "[ft/s]");
  if (name == "SURFACETENSION") return SiOrEnglish(units, "[N/m]", "[lbf/ft]");
  if (name == "VOLEXPCOEF") return SiOrEnglish(units, "[1/K]", "[1/R]");
  if (name == "DIPOLE") return "[debye]";
  if (name == "EK_LJ") return SiOrEnglish(units, "[K]", "[R]");
  if (name == "SIGMA_LJ") return SiOrEnglish(units, "[m]", "[ft]");
  return {};
}

// Without " [" the search gives npos and the whole text comes back. The result is a view into the
// argument, which must outlive it.
std::string_view CutUnits(std::string_view text) { return text.substr(0, text.find(" [")); }

bool PropertyFunctionApplies(const BuiltInFunctionRec& function, SubstanceClass substance_class, bool nasa,
                             std::string_view substance_upper_name) {
  const std::string name = ToUpper(function.Name);
  // This fluid is refused by name before the class is looked at, because the rules for real
  // substances below would let both functions pass.
  if (substance_upper_name == "AIR_HA" && IsOneOf(name, {"T_SAT", "P_SAT"})) return false;
  switch (substance_class) {
    case SubstanceClass::IdealGas:
      if (IsOneOf(name, {"QUALITY", "SURFACETENSION", "T_SAT", "P_SAT", "PHASE$", "WETBULB", "DEWPOINT",
                         "HUMRAT", "RELHUM"}))
        return false;
      // The second list counts only for a gas of NASA.DAT; other ideal gases keep these functions.
      return !nasa || !IsOneOf(name, {"VISCOSITY", "CONDUCTIVITY", "T_CRIT", "P_CRIT", "V_CRIT",
                                      "ACENTRICFACTOR", "ENTHALPY_FUSION", "ISIDEALGAS", "FUGACITY",
                                      "T_TRIPLE", "SIGMA_LJ", "DIPOLE", "PRANDTL", "EK_LJ"});
    case SubstanceClass::RealSubstance:
      return !IsOneOf(name, {"WETBULB", "DEWPOINT", "HUMRAT", "RELHUM"});
    case SubstanceClass::MoistAir:
      return !IsOneOf(name, {"QUALITY", "ACENTRICFACTOR", "ENTHALPY_FUSION", "T_TRIPLE", "T_CRIT", "P_CRIT",
                             "V_CRIT", "SURFACETENSION", "T_SAT", "P_SAT", "SOUNDSPEED", "PRANDTL",
                             "VOLEXPCOEF", "DIPOLE", "FUGACITY"});
  }
  return true;  // kinds of fluid that the browser has no rules for
}

std::optional<StateInput> StateInputBox::Choice() const {
  // A hidden box has no choice even when it still holds items and a selection. StateInputsFor
  // relies on this when it hides the second box without emptying it.
  if (!Visible || Selected < 0 || Selected >= std::ssize(Items)) return std::nullopt;
  return Items[Selected];
}

StateInputChoices StateInputsFor(const BuiltInFunctionRec& function, SubstanceClass substance_class) {
  StateInputChoices choices;
  // The group can be visible while both boxes stay hidden, as for a function with one argument
  // that is not among the saturation functions and surface tension.
  choices.GroupVisible = function.ArgCount != 0;
  const std::string name = ToUpper(function.Name);
  StateInputBox& first = choices.First;
  StateInputBox& second = choices.Second;
  // One property fixes these results, so the first box shows it locked and the second box keeps
  // its hidden default. T_SAT is given the pressure, the other two the temperature.
  if (name == "T_SAT" || name == "P_SAT" || name == "SURFACETENSION") {
    first = {.Visible = true,
             .Enabled = false,
             .Items = {name == "T_SAT" ? StateInput::Pressure : StateInput::Temperature},
             .Selected = 0};
    return choices;
  }
  if (function.ArgCount <= 1) return choices;

  const bool moist_air = substance_class == SubstanceClass::MoistAir;
  std::vector<StateInput>& items = first.Items;
  // The property that the function itself returns is left out, as it cannot also be an input. The
  // order of the pushes matters, because the preselected indexes below count on it.
  if (name != "TEMPERATURE") items.push_back(StateInput::Temperature);
  if (name != "PRESSURE" && !moist_air) items.push_back(StateInput::Pressure);
  if (!moist_air && name != "VOLUME" && name != "DENSITY") items.push_back(StateInput::Volume);
  if (!moist_air && name != "INTENERGY") items.push_back(StateInput::IntEnergy);
  if (name != "ENTHALPY") items.push_back(StateInput::Enthalpy);
  if (!moist_air && name != "ENTROPY") items.push_back(StateInput::Entropy);
  if (substance_class == SubstanceClass::RealSubstance && name != "QUALITY")
    items.push_back(StateInput::Quality);
  if (moist_air) {
    if (name != "WETBULB") items.push_back(StateInput::WetBulb);
    if (name != "DEWPOINT") items.push_back(StateInput::DewPoint);
    if (name != "HUMRAT") items.push_back(StateInput::HumRat);
    if (name != "RELHUM") items.push_back(StateInput::RelHum);
  }
  first.Visible = second.Visible = true;
  first.Selected = 0;
  // The second box starts as a copy of the full list, so this must come before the moist air rules
  // cut the two lists down differently.
  second.Items = items;

  // Moist air: temperature or enthalpy first, and a property of the moisture second.
  if (moist_air) {
    for (StateInput moisture :
         {StateInput::WetBulb, StateInput::DewPoint, StateInput::HumRat, StateInput::RelHum})
      Remove(first.Items, moisture);
    // The list cannot be empty here: temperature and enthalpy are each left out only for their own
    // function, so at least one of them stands in front.
    second.Items.erase(second.Items.begin());
    // For other functions both temperature and enthalpy were listed, and the second of them goes
    // too. VOLUME keeps temperature and enthalpy in the first box and the four moisture properties
    // in the second.
    if (name != "ENTHALPY" && name != "TEMPERATURE" && !second.Items.empty())
      second.Items.erase(second.Items.begin());
  }
  // Index 1 makes the two boxes start on different properties: ENTHALPY of a real substance starts
  // with temperature and pressure. The minimum covers a shorter list and gives -1 for an empty
  // one.
  second.Selected = std::min(1, static_cast<int>(second.Items.size()) - 1);
  if (name == "QUALITY") {
    Remove(second.Items, StateInput::Pressure);
    // Taking pressure out has moved the later items, so the index is searched for anew. For a real
    // substance the list is now temperature, volume, internal energy, enthalpy and entropy, and
    // the result is 3.
    second.Selected =
        static_cast<int>(std::ranges::find(second.Items, StateInput::Enthalpy) - second.Items.begin());
  }
  if (substance_class == SubstanceClass::IdealGas) {
    if (name == "INTENERGY" || name == "ENTHALPY") {
      second.Visible = false;
    } else if (name == "TEMPERATURE") {
      // The list for TEMPERATURE is pressure, volume, internal energy, enthalpy and entropy, so
      // index 3 starts on enthalpy, which is enough alone for an ideal gas.
      first.Selected = std::min(3, static_cast<int>(first.Items.size()) - 1);
      second.Visible = false;
    } else if (IsOneOf(name, {"CP", "CV", "SPECHEAT", "CONDUCTIVITY", "VISCOSITY", "PRANDTL", "SOUNDSPEED",
                              "VOLEXPCOEF"})) {
      // These depend on the temperature alone.
      first.Enabled = false;
      second.Visible = false;
    }
  }
  return choices;
}

bool OtherInputNeeded(const BuiltInFunctionRec& function, SubstanceClass substance_class, StateInput chosen) {
  if (substance_class != SubstanceClass::IdealGas) return true;
  if (!IsOneOf(ToUpper(function.Name), {"TEMPERATURE", "INTENERGY", "ENTHALPY"})) return true;
  // Pressure, volume or entropy does not fix the temperature of an ideal gas alone, so such a
  // choice brings the other box back.
  return chosen != StateInput::Temperature && chosen != StateInput::IntEnergy &&
         chosen != StateInput::Enthalpy;
}

std::string PropertyExample(const BuiltInFunctionRec& function, std::string_view fluid,
                            SubstanceClass substance_class, std::optional<StateInput> first,
                            std::optional<StateInput> second, std::string_view index) {
  if (fluid.empty()) return {};
  std::string call = std::string(function.Name) + "(";
  // Unquoted, a comma in the name would read as the end of the argument.
  const bool quoted = fluid.find_first_of(" ,") != std::string_view::npos;
  call += quoted ? "'" + std::string(fluid) + "'" : std::string(fluid);
  for (const std::optional<StateInput>& input : {first, second})
    if (input) call += "," + std::string(StateInputArgument(*input));
  // Moist air needs the pressure as a third property, which the boxes do not offer. "P1" has no
  // "@", so it stays the same whatever the index.
  call += substance_class == SubstanceClass::MoistAir ? ",P=P1)" : ")";
  const std::string text = std::string(function.Template) + "=" + call;

  std::string example;
  // The index replaces "@" on both sides of the equals sign, since the template of the result may
  // hold one as well. An empty index just drops the mark.
  for (const char c : text) {
    if (c == '@') {
      example += index;
    } else {
      example += c;
    }
  }
  return example.substr(0, kLongestExample);
}

std::string LibraryCallExample(std::string_view header) {
  header = Trim(header);
  // A header of a single word has no blank; the size then stands in for npos, so the second substr
  // stays in range and the call is empty.
  const size_t blank = std::min(header.find_first_of(" \t"), header.size());
  const std::string keyword = ToUpper(header.substr(0, blank));
  const std::string_view call = Trim(header.substr(blank));
  if (keyword == "FUNCTION") return std::string(call);
  return "CALL " + std::string(call);
}

std::vector<std::string> NasaGasNames(const Path& nasa_file) {
  std::vector<std::string> names;
  const FileBytes file = ReadFileBytes(nasa_file);
  if (!file) return names;
  const std::string_view bytes = file.Bytes;
  // Records have a fixed size, and a last piece shorter than a whole record is left out. A file
  // that cannot be read gives an empty list.
  for (size_t at = 0; at + kNasaRecordSize <= bytes.size() && names.size() < kMostNasaNames;
       at += kNasaRecordSize) {
    // The first byte of a record is the length of the name that follows it. The limit keeps a
    // larger value from taking in the bytes after the name field.
    const size_t length = std::min<size_t>(static_cast<unsigned char>(bytes[at]), kLongestNasaName);
    names.emplace_back(bytes.substr(at + 1, length));
  }
  return names;
}

}  // namespace zor
