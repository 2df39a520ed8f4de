/*
 * Turns the JSON text of one fluid into a FluidDefinition, or into a message that says where the
 * text is wrong. ReadFluidFile parses the text and wraps its root in a Field, and ReadDefinition
 * goes down from there, one Read function to each kind of object. The constants come first,
 * because later sections are converted with the fluid's Tc, Vc, gas constant and molar weight. The
 * residual terms are collected in a FileStorage on the heap, which the definition views and keeps
 * alive. A fault is thrown from wherever it is found and caught in ReadFluidFile alone, so the
 * functions between them need no error returns.
 */
#include "engine/properties/realfluids/fluid_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/arithmetic.h"
#include "engine/core/json.h"
#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluid_code.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/air_transport.h"
#include "engine/properties/realfluids/transport/generic_transport.h"
#include "engine/properties/realfluids/transport/hydrocarbon_transport.h"
#include "engine/properties/realfluids/transport/refrigerant_transport.h"

namespace zor {
namespace {

// Thrown within this file only: the first fault of a file ends its reading.
struct Fault {
  // The complete text for the caller, with the path, line and column already in it.
  std::string Message;
};

// What the definition's views point into: the fluid's name and the terms of its residual part.
struct FileStorage {
  // The constants hold a view of this string, so it must not change once ReadConstants has set it.
  std::string Name;
  std::vector<PowerTerm> Powers;
  std::vector<GaussianTerm> Gaussians;
  std::vector<AssociationTerm> Associations;
  std::vector<NonAnalyticTerm> NonAnalytic;
  // One inner list for each block of Regional, at the same index as the block's region in
  // ReadRegional.
  std::vector<std::vector<PowerTerm>> RegionTerms;
  std::vector<RegionalTerms> Regional;
};

// Where a value stands in the file: the path of fields that leads to it from the root, as a message gives it.
// It is found only for a message, so that reading costs nothing for it.
bool PathTo(const json::Value& from, const json::Value* to, std::string& path) {
  // Addresses are compared, not contents: the same number may stand in many places of a file, and
  // the message has to name the one that was being read.
  if (&from == to) return true;
  const size_t length = path.size();
  for (size_t i = 0; i < from.Items.size(); ++i) {
    path += "[" + std::to_string(i) + "]";
    if (PathTo(from.Items[i], to, path)) return true;
    // Takes back the step that led nowhere. After a success the path is left as it is, so that it
    // holds the whole way down, such as "x.Ideal.Terms[1].LogTau" for a file named x; indices
    // count from 0.
    path.resize(length);
  }
  for (const json::Member& member : from.Members) {
    path += "." + member.Key;
    if (PathTo(member.Item, to, path)) return true;
    path.resize(length);
  }
  return false;
}

// A value of the file, which knows the root for its messages.
class Field {
 public:
  struct File {
    std::string_view Name;
    const json::Value& Root;
  };

  // A Field owns nothing and costs two pointers to copy. The parsed tree and the File must outlive
  // it, as they do in ReadFluidFile, where both are locals until the reading ends.
  Field(const json::Value& value, const File& file) : value_(&value), file_(&file) {}

  [[noreturn]] void Fail(std::string_view what) const {
    std::string path(file_->Name);
    PathTo(file_->Root, value_, path);
    throw Fault{path + " (line " + std::to_string(value_->Line) + ", column " +
                std::to_string(value_->Column) + "): " + std::string(what)};
  }

  bool IsString() const { return value_->Type == json::Kind::String; }
  bool Has(std::string_view key) const { return Object().Find(key) != nullptr; }

  Field operator[](std::string_view key) const {
    const json::Value* member = Object().Find(key);
    // A missing member has no position of its own, so the message points at the object that should
    // hold it.
    if (!member) Fail("the field \"" + std::string(key) + "\" is missing");
    return {*member, *file_};
  }

  // Nothing is returned just for an absent member. One that is there with the wrong type comes
  // back as a Field and fails when it is read, so a mistake is not taken for a default.
  std::optional<Field> Optional(std::string_view key) const {
    const json::Value* member = Object().Find(key);
    if (!member) return std::nullopt;
    return Field(*member, *file_);
  }

  // Every member must be one of `keys`: a misspelt name would otherwise be a field left at its default.
  void AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const auto& [name, item] : Object().Members) {
      if (std::find(keys.begin(), keys.end(), name) == keys.end()) {
        // The member is wrapped in a Field of its own so that the message gives the position of
        // the misspelt entry, not that of the object around it.
        Field(item, *file_).Fail("no field has this name here");
      }
    }
  }

  // A number as written, or "a/b" for the quotient of two: a fraction such as 1/3 is then rounded once, to
  // the Real nearest to it, as Real(1) / 3 in code would be.
  Real Number() const {
    if (value_->Type == json::Kind::String) {
      const std::string& text = value_->Text;
      // The split is at the first slash: "1/2/3" leaves "2/3" as the denominator, which Parse
      // refuses. Blanks around the slash are refused too, since from_chars neither skips nor
      // accepts them.
      const size_t slash = text.find('/');
      if (slash == std::string::npos) Fail("a number or a fraction \"a/b\" is expected");
      const Real numerator = Parse(text.substr(0, slash));
      const Real denominator = Parse(text.substr(slash + 1));
      if (denominator == 0) Fail("\"" + text + "\" divides by zero");
      return numerator / denominator;
    }
    if (value_->Type != json::Kind::Number) Fail("a number is expected");
    // The tree keeps a number as its text, so the conversion straight to Real happens here,
    // without a detour through a narrower type.
    return Parse(value_->Text);
  }

  int Integer() const {
    if (value_->Type != json::Kind::Number) Fail("a whole number is expected");
    int n = 0;
    const std::string& text = value_->Text;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Both tests are needed. A number too large for an int sets the error, while "2.0" or "1e2"
    // reads the leading digits without one and is found out by the characters left over.
    if (error != std::errc() || end != text.data() + text.size()) Fail("a whole number is expected");
    return n;
  }

  bool Boolean() const {
    if (value_->Type != json::Kind::Boolean) Fail("true or false is expected");
    return value_->Boolean;
  }

  const std::string& String() const {
    if (value_->Type != json::Kind::String) Fail("a string is expected");
    return value_->Text;
  }

  // The returned Fields point into the tree; the vector may go, but the tree must stay.
  std::vector<Field> Items() const {
    if (value_->Type != json::Kind::Array) Fail("a list is expected");
    std::vector<Field> items;
    items.reserve(value_->Items.size());
    for (size_t i = 0; i < value_->Items.size(); ++i) {
      items.emplace_back(value_->Items[i], *file_);
    }
    return items;
  }

  // A list of from `least` to `most` numbers.
  std::vector<Field> Row(size_t least, size_t most) const {
    // Only the count is checked here. What each entry is gets decided by whoever reads it, so that
    // one row can mix real and whole numbers, as the rows of power terms do.
    std::vector<Field> items = Items();
    if (items.size() < least || items.size() > most) {
      Fail(least == most ? "a row of " + std::to_string(least) + " numbers is expected"
                         : "a row of " + std::to_string(least) + " to " + std::to_string(most) +
                               " numbers is expected");
    }
    return items;
  }

  // Takes a list of any length, an empty one included. A caller that needs a certain length
  // compares it itself, as ReadFormTerms does.
  std::vector<Real> Numbers() const {
    std::vector<Real> numbers;
    for (const Field& item : Items()) numbers.push_back(item.Number());
    return numbers;
  }

  template <size_t N>
  std::array<Real, N> FixedNumbers() const {
    std::array<Real, N> numbers{};
    // The row has exactly N entries or the reading ends here, so the loop sets each element and
    // cannot run past the list.
    const std::vector<Field> items = Row(N, N);
    for (size_t i = 0; i < N; ++i) numbers[i] = items[i].Number();
    return numbers;
  }

  // The match is exact and heeds case. An enumerator without a row in its table cannot be named by
  // a file, so a new one needs its row there as well.
  template <typename Enum, size_t N>
  Enum OneOf(const std::pair<std::string_view, Enum> (&names)[N]) const {
    const std::string& name = String();
    for (const auto& [text, value] : names) {
      if (text == name) return value;
    }
    // Put together only after the search has failed, so that the message can list the spellings
    // that would have been accepted.
    std::string known;
    for (const auto& [text, value] : names) known += (known.empty() ? "" : ", ") + std::string(text);
    Fail("\"" + name + "\" is none of " + known);
  }

 private:
  // Has, Optional, AllowOnly and the subscript go through this check, so that a list or a number
  // where an object belongs is reported as such and does not pass for an object without members.
  const json::Value& Object() const {
    if (value_->Type != json::Kind::Object) Fail("an object is expected");
    return *value_;
  }

  Real Parse(const std::string& text) const {
    Real number = 0;
    // from_chars does not depend on the locale, so the decimal sign is a point everywhere. It
    // takes no leading plus or blank, and reports a value outside the range of Real as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars also reads "inf" and "nan", which a fraction's text could hold but no coefficient is.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
      Fail("\"" + text + "\" is not a number");
    }
    return number;
  }

  const json::Value* value_;
  const File* file_;
};

// Shared by the ideal and the residual part, each of which has a field Slopes.
constexpr std::pair<std::string_view, Derivatives> kDerivatives[] = {
    {"Exact", Derivatives::Exact}, {"ByDifferences", Derivatives::ByDifferences}};
constexpr std::pair<std::string_view, AncillaryForm> kAncillaryForms[] = {
    {"Sum", AncillaryForm::Sum},
    {"Exponential", AncillaryForm::Exponential},
    {"Wagner", AncillaryForm::Wagner},
    {"Compressibility", AncillaryForm::Compressibility}};
constexpr std::pair<std::string_view, AncillaryVariable> kAncillaryVariables[] = {
    {"Theta", AncillaryVariable::Theta},
    {"Tr", AncillaryVariable::Tr},
    {"TauMinusOne", AncillaryVariable::TauMinusOne}};
constexpr std::pair<std::string_view, Refinement> kRefinements[] = {
    {"None", Refinement::None},
    {"Always", Refinement::Always},
    {"BelowCriticalPoint", Refinement::BelowCriticalPoint},
    {"IfSmall", Refinement::IfSmall}};
constexpr std::pair<std::string_view, HeatCapacityUnit> kHeatCapacityUnits[] = {
    {"GasConstant", HeatCapacityUnit::GasConstant},
    {"PerKilogram", HeatCapacityUnit::PerKilogram},
    {"PerKilomole", HeatCapacityUnit::PerKilomole}};
constexpr std::pair<std::string_view, FitForm> kFitForms[] = {{"Cubic", FitForm::Cubic},
                                                              {"InverseCubic", FitForm::InverseCubic},
                                                              {"Kinetic", FitForm::Kinetic},
                                                              {"Power", FitForm::Power},
                                                              {"Exponential", FitForm::Exponential},
                                                              {"PowerOfTen", FitForm::PowerOfTen},
                                                              {"Critical", FitForm::Critical}};

struct EquationForm {
  std::string_view Name;
  // A view of one of the constant arrays in equation_forms.h, which differ in length: 12, 12, 19
  // and 40 terms in the order of the table below.
  std::span<const TermExponents> Exponents;
};
constexpr EquationForm kEquationForms[] = {
    {"NonpolarShort", kNonpolarShortForm},
    {"PolarShort", kPolarShortForm},
    {"LightAlkane", kLightAlkaneForm},
    {"ModifiedBwr", kModifiedBwrForm},
};

// The constants of the fluid, which the rest of the file may refer to.
RealFluidConstants ReadConstants(const Field& field, FileStorage& storage) {
  field.AllowOnly({"Name",
                   "OwnRow",
                   "GasConstant",
                   "MolWeight",
                   "Tc",
                   "Pc",
                   "Vc",
                   "CriticalDensity",
                   "CriticalMolarDensity",
                   "CriticalMolarVolume",
                   "TLower",
                   "TUpper",
                   "PUpper",
                   "PlotTLow",
                   "PlotTHigh",
                   "TTriplePoint",
                   "HFusion",
                   "HFusionPerKilogram",
                   "DipoleMoment",
                   "LJSigma",
                   "LJEpsK",
                   "PseudoPure",
                   "MixtureCriticalPoint"});
  // Has to come before the constants are built, since their Name is taken from this string.
  storage.Name = field["Name"].String();
  // The fields read in this list are required, and the first one missing ends the reading. Vc is
  // just a placeholder here until one of the four volume fields below fills it.
  RealFluidConstants fluid{
      .Name = storage.Name,
      .OwnRow = field["OwnRow"].Integer(),
      .GasConstant = field["GasConstant"].Number(),
      .MolWeight = field["MolWeight"].Number(),
      .Tc = field["Tc"].Number(),
      .Pc = field["Pc"].Number(),
      .Vc = 0,
      .TLower = field["TLower"].Number(),
      .TUpper = field["TUpper"].Number(),
      .PUpper = field["PUpper"].Number(),
      .PlotTLow = field["PlotTLow"].Number(),
      .PlotTHigh = field["PlotTHigh"].Number(),
      .DipoleMoment = field["DipoleMoment"].Number(),
  };
  // The equation's reducing volume, as its authors give it.
  const int volumes = field.Has("Vc") + field.Has("CriticalDensity") + field.Has("CriticalMolarDensity") +
                      field.Has("CriticalMolarVolume");
  // The sum counts how many of the four are present. With none, Vc would stay 0 and later
  // divisions by it would fail; with two, the last one read would silently win over the other.
  if (volumes != 1) {
    field.Fail("one of Vc, CriticalDensity, CriticalMolarDensity and CriticalMolarVolume is expected");
  }
  if (auto vc = field.Optional("Vc")) fluid.Vc = vc->Number();
  if (auto density = field.Optional("CriticalDensity")) fluid.Vc = 1 / density->Number();
  // Vc is a volume per unit of mass, so the molar forms are converted with the molar weight. With
  // a molar weight of 20, a molar density of 10 gives 1 / (10 * 20) = 0.005, and a molar volume of
  // 0.1 gives 0.1 / 20, the same.
  if (auto molar = field.Optional("CriticalMolarDensity")) fluid.Vc = 1 / (molar->Number() * fluid.MolWeight);
  if (auto molar = field.Optional("CriticalMolarVolume")) fluid.Vc = molar->Number() / fluid.MolWeight;

  // From here on the fields are optional, and an absent one leaves the default of the struct.
  if (auto t = field.Optional("TTriplePoint")) fluid.TTriplePoint = t->Number();
  if (field.Has("HFusion") && field.Has("HFusionPerKilogram")) field.Fail("HFusion is given twice");
  if (auto h = field.Optional("HFusion")) fluid.HFusion = h->Number();
  // HFusion is kept per mole. With a molar weight of 20, a heat of 300 per kilogram becomes 6000.
  if (auto h = field.Optional("HFusionPerKilogram")) fluid.HFusion = h->Number() * fluid.MolWeight;
  if (auto sigma = field.Optional("LJSigma")) fluid.LJSigma = sigma->Number();
  if (auto eps = field.Optional("LJEpsK")) fluid.LJEpsK = eps->Number();
  if (auto pseudo = field.Optional("PseudoPure")) fluid.PseudoPure = pseudo->Boolean();
  if (auto critical = field.Optional("MixtureCriticalPoint")) {
    critical->AllowOnly({"T", "P", "MolarVolume"});
    // The volume is brought to the same mass basis as Vc, while T and P are taken as given.
    fluid.MixtureCriticalPoint = CriticalPoint{(*critical)["T"].Number(), (*critical)["P"].Number(),
                                               (*critical)["MolarVolume"].Number() / fluid.MolWeight};
  }
  return fluid;
}

std::vector<Monomial> ReadMonomials(const Field& field) {
  std::vector<Monomial> terms;
  for (const Field& row : field.Items()) {
    const std::vector<Field> n = row.Row(2, 2);
    // A row is the coefficient n and then the exponent k. Heat capacities, ideal-gas powers,
    // ancillaries and the surface tension are all written this way.
    terms.push_back({n[0].Number(), n[1].Number()});
  }
  return terms;
}

std::vector<PlanckEinsteinTerm> ReadPlanckEinstein(const Field& field) {
  std::vector<PlanckEinsteinTerm> terms;
  for (const Field& row : field.Items()) {
    const std::vector<Field> n = row.Row(2, 3);
    PlanckEinsteinTerm term{n[0].Number(), n[1].Number()};
    // A row of two numbers, n and theta, leaves c at the default of the struct.
    if (n.size() > 2) term.c = n[2].Number();
    terms.push_back(term);
  }
  return terms;
}

IdealGasReference ReadReference(const Field& field, const RealFluidConstants& fluid) {
  field.AllowOnly({"T", "P", "PAtCriticalDensity", "h", "hPerKilogram", "u", "s", "sPerKilogram"});
  // Each of P, h and s once, in whichever of its forms: a second would silently override the first.
  const auto once = [&](std::initializer_list<std::string_view> forms, std::string_view what) {
    const auto given =
        std::count_if(forms.begin(), forms.end(), [&](std::string_view f) { return field.Has(f); });
    // Presence is counted, not the value: "PAtCriticalDensity": false beside a P is refused as
    // well.
    if (given > 1) field.Fail(std::string(what) + " is given twice");
  };
  once({"P", "PAtCriticalDensity"}, "P");
  once({"h", "hPerKilogram", "u"}, "h");
  once({"s", "sPerKilogram"}, "s");
  // P is a placeholder that one of the two branches below replaces or that ends in a fault.
  IdealGasReference reference{.T = field["T"].Number(), .P = 0};
  if (auto p = field.Optional("P")) reference.P = p->Number();
  // The pressure of the ideal gas at the critical density.
  if (auto at_critical = field.Optional("PAtCriticalDensity"); at_critical && at_critical->Boolean()) {
    // The ideal-gas law p = R T / (M v) with v = Vc. For R = 8.314, T = 300, M = 20 and Vc = 0.005
    // this is 2494.2 / 0.1 = 24942.
    reference.P = fluid.GasConstant * reference.T / (fluid.MolWeight * fluid.Vc);
  } else if (!field.Has("P")) {
    // Also reached when PAtCriticalDensity is there but false, because that gives no pressure
    // either.
    field.Fail("the field \"P\" is missing");
  }
  if (auto h = field.Optional("h")) reference.h = h->Number();
  // Enthalpy and entropy are kept per mole, so the forms per kilogram are multiplied by the molar
  // weight. With neither h nor s in the file the defaults of the struct remain.
  if (auto h = field.Optional("hPerKilogram")) reference.h = h->Number() * fluid.MolWeight;
  // The internal energy of the ideal gas, whose enthalpy is u + RT.
  if (auto u = field.Optional("u")) reference.h = u->Number() + fluid.GasConstant * reference.T;
  if (auto s = field.Optional("s")) reference.s = s->Number();
  if (auto s = field.Optional("sPerKilogram")) reference.s = s->Number() * fluid.MolWeight;
  return reference;
}

IdealHeatCapacity ReadHeatCapacity(const Field& field) {
  field.AllowOnly({"Unit", "InTau", "Powers"});
  IdealHeatCapacity cp;
  if (auto unit = field.Optional("Unit")) cp.Unit = unit->OneOf(kHeatCapacityUnits);
  if (auto in_tau = field.Optional("InTau")) cp.InTau = in_tau->Boolean();
  // The one required field; without Unit or InTau their defaults in the struct hold.
  cp.Powers = ReadMonomials(field["Powers"]);
  return cp;
}

HyperbolicHeatCapacity ReadHyperbolic(const Field& field) {
  field.AllowOnly({"Constant", "Sinh1", "Cosh", "Sinh2"});
  const auto term = [](const Field& row) {
    const std::vector<Field> n = row.Row(2, 2);
    return HyperbolicHeatCapacity::Term{n[0].Number(), n[1].Number()};
  };
  // The values go to the members by position. The three terms have the same type, so a changed
  // order in the struct would still compile and mix up the sinh and cosh terms.
  return {field["Constant"].Number(), term(field["Sinh1"]), term(field["Cosh"]), term(field["Sinh2"])};
}

IdealGasTerms ReadIdealTerms(const Field& field, const RealFluidConstants& fluid) {
  // JoinsPreviousAt is allowed here but read by ReadIdeal, which has the preceding set at hand.
  // ConstantEntropyFromReference has an effect only together with FromIndefiniteIntegral and a
  // heat capacity in powers.
  field.AllowOnly({"Constant", "EntropyOffset", "Tau", "EnthalpyOffset", "LogTau", "CpConstant", "TauLogTau",
                   "Powers", "HeatCapacitySlope", "PlanckEinstein", "Excitation",
                   "ConstantEntropyFromReference", "JoinsPreviousAt", "PlanckEinsteinTemperatures", "Where",
                   "FromHeatCapacity", "FromIndefiniteIntegral", "Reference"});
  // The set is filled in two stages: a heat capacity, if there is one, yields a whole set first,
  // and the fields named directly are then laid over it. The order matters, because the
  // integration assigns the entire struct and would wipe out anything set earlier.
  IdealGasTerms terms;
  // An older equation gives the heat capacity of the ideal gas, which is integrated from a reference state.
  if (auto cp = field.Optional("FromHeatCapacity")) {
    terms = FromHeatCapacity(fluid, ReadHeatCapacity(*cp), ReadReference(field["Reference"], fluid));
  } else if (auto integral = field.Optional("FromIndefiniteIntegral")) {
    const IdealGasReference reference = ReadReference(field["Reference"], fluid);
    // The two kinds of heat capacity carry no tag; the presence of Sinh1 tells the hyperbolic one
    // from a list of powers.
    if (integral->Has("Sinh1")) {
      terms = FromIndefiniteIntegral(fluid, ReadHyperbolic(*integral), reference);
    } else {
      const IdealHeatCapacity cp = ReadHeatCapacity(*integral);
      terms = FromIndefiniteIntegral(fluid, cp, reference);
      // Where the entropy of the constant term of cp alone counts from the reference temperature.
      if (auto from_reference = field.Optional("ConstantEntropyFromReference");
          from_reference && from_reference->Boolean()) {
        for (const Monomial& power : cp.Powers) {
          // Only a constant in cp integrates to a logarithm in the entropy, hence the test for k
          // == 0. The coefficient goes in as the file gives it: n = 2.5 with a reference at 300 K
          // adds 2.5 * ln(300), about 14.26.
          if (power.k == 0) terms.Constant += power.n * std::log(reference.T);
        }
      }
    }
  } else if (field.Has("Reference")) {
    // Without a heat capacity nothing would use the reference, and the author of the file would
    // not learn that it had no effect.
    field["Reference"].Fail("a reference belongs to a heat capacity");
  }
  // An assignment, not an addition: a Constant or Tau given next to a heat capacity replaces the
  // one that came from its integration.
  if (auto n = field.Optional("Constant")) terms.Constant = n->Number();
  if (auto n = field.Optional("Tau")) terms.Tau = n->Number();
  // The same two given as the offsets of the entropy (kJ/kmol-K) and the enthalpy (kJ/kmol).
  if (field.Has("Constant") && field.Has("EntropyOffset")) field.Fail("Constant is given twice");
  if (field.Has("Tau") && field.Has("EnthalpyOffset")) field.Fail("Tau is given twice");
  if (auto s = field.Optional("EntropyOffset")) terms.Constant = s->Number() / fluid.GasConstant;
  // Made dimensionless with R Tc, as the term is linear in tau = Tc / T. An offset of 4157 with R
  // = 8.314 and Tc = 250 gives 4157 / 2078.5 = 2.
  if (auto h = field.Optional("EnthalpyOffset")) terms.Tau = h->Number() / (fluid.GasConstant * fluid.Tc);
  if (auto n = field.Optional("LogTau")) terms.LogTau = n->Number();
  // The constant c0 of cp/R, which is the term (c0 - 1) ln(tau).
  if (field.Has("LogTau") && field.Has("CpConstant")) field.Fail("LogTau is given twice");
  // The 1 taken off is the difference between cp/R and cv/R of an ideal gas. A cp/R of 2.5 is thus
  // stored as 1.5.
  if (auto c0 = field.Optional("CpConstant")) terms.LogTau = c0->Number() - 1;
  if (auto n = field.Optional("TauLogTau")) terms.TauLogTau = n->Number();
  // Replaces any powers that came from the integration. It must precede the slope below, whose
  // term is appended and would otherwise be lost.
  if (auto powers = field.Optional("Powers")) terms.Powers = ReadMonomials(*powers);
  // The factor c of a term c T in cp/R, which is the power -(c Tc / 2) / tau.
  if (auto c = field.Optional("HeatCapacitySlope")) terms.Powers.push_back({-c->Number() / 2 * fluid.Tc, -1});
  if (field.Has("PlanckEinstein") && field.Has("PlanckEinsteinTemperatures")) {
    field.Fail("PlanckEinstein is given twice");
  }
  if (auto pe = field.Optional("PlanckEinstein")) terms.PlanckEinstein = ReadPlanckEinstein(*pe);
  // With theta in kelvin, as most authors give it.
  if (auto pe = field.Optional("PlanckEinsteinTemperatures")) {
    terms.PlanckEinstein = InKelvin(fluid, ReadPlanckEinstein(*pe));
  }
  // An electronic excitation n ln(c + exp(theta tau)), which is n theta tau and a Planck-Einstein term.
  if (auto excitation = field.Optional("Excitation")) {
    // The row holds n, theta and c. Taking exp(theta tau) out of the logarithm leaves n theta tau
    // and n ln(1 + c exp(-theta tau)); the first part is linear in tau and so belongs in Tau.
    const std::vector<Field> n = excitation->Row(3, 3);
    const PlanckEinsteinTerm term{n[0].Number(), n[1].Number(), n[2].Number()};
    // Added to what Tau already holds, so this has to follow the assignments from Tau and
    // EnthalpyOffset. In the same way the term is appended after the Planck-Einstein list has been
    // assigned. With n = 2 and theta = 3, Tau grows by 6.
    terms.Tau = terms.Tau + term.n * term.theta;
    terms.PlanckEinstein.push_back(term);
  }
  if (auto where = field.Optional("Where")) {
    terms.Where = FindRegionCode(where->String());
    if (!terms.Where) where->Fail("no region has the name \"" + where->String() + "\"");
  }
  return terms;
}

IdealGasPart ReadIdeal(const Field& field, const RealFluidConstants& fluid) {
  field.AllowOnly({"Terms", "Slopes"});
  IdealGasPart part;
  for (const Field& terms : field["Terms"].Items()) {
    // The set goes into the list before it is joined, because JoinAt is given the stored sets
    // themselves. Joining each set as soon as it is read means that the one before it has already
    // been joined to its own predecessor.
    part.Terms.push_back(ReadIdealTerms(terms, fluid));
    // Sets for ranges of temperature, each made to meet the one before in enthalpy and entropy at its edge
    // (K).
    if (auto edge = terms.Optional("JoinsPreviousAt")) {
      if (part.Terms.size() < 2) edge->Fail("the first set has none before it");
      // The edge is given in kelvin and passed on as tau: with Tc = 400 an edge at 200 K is tau =
      // 2.
      JoinAt(fluid.Tc / edge->Number(), part.Terms[part.Terms.size() - 2], part.Terms.back());
    }
  }
  if (auto slopes = field.Optional("Slopes")) part.Slopes = slopes->OneOf(kDerivatives);
  return part;
}

PowerTerm ReadPowerTerm(const Field& row) {
  // A row is n, d, t and then, if needed, l and c. As the entries go by position, c cannot be
  // given without l. What a short row leaves out keeps the default of PowerTerm.
  const std::vector<Field> n = row.Row(3, 5);
  PowerTerm term{n[0].Number(), n[1].Number(), n[2].Number()};
  if (n.size() > 3) term.l = n[3].Integer();
  if (n.size() > 4) term.c = n[4].Number();
  return term;
}

std::vector<PowerTerm> ReadPowerTerms(const Field& field) {
  std::vector<PowerTerm> terms;
  for (const Field& row : field.Items()) terms.push_back(ReadPowerTerm(row));
  return terms;
}

// The exponents of a published form, with the fluid's coefficients.
std::vector<PowerTerm> ReadFormTerms(const Field& form_field, const Field& coefficients) {
  const std::string& name = form_field.String();
  const auto form = std::find_if(std::begin(kEquationForms), std::end(kEquationForms),
                                 [&](const EquationForm& f) { return f.Name == name; });
  if (form == std::end(kEquationForms)) form_field.Fail("no equation form has the name \"" + name + "\"");
  const std::vector<Real> n = coefficients.Numbers();
  // The pairing goes by position, so one coefficient too few would move those after it onto the
  // exponents of their neighbours. NonpolarShort, for instance, takes exactly 12.
  if (n.size() != form->Exponents.size()) {
    coefficients.Fail("the form " + name + " has " + std::to_string(form->Exponents.size()) + " terms, not " +
                      std::to_string(n.size()));
  }
  std::vector<PowerTerm> terms;
  for (size_t i = 0; i < n.size(); ++i) {
    const TermExponents& e = form->Exponents[i];
    // A form says nothing about c, which keeps its default until ReadResidual applies a
    // DeltaScale.
    terms.push_back({.n = n[i], .d = e.d, .t = e.t, .l = e.l});
  }
  return terms;
}

// n_i delta^i tau^t for i from 0, where "n" is a list or the name of one of the residual part's Series.
std::vector<PowerTerm> ReadDeltaSeries(const Field& field, const std::optional<Field>& series) {
  field.AllowOnly({"t", "n"});
  const Real t = field["t"].Number();
  const Field n_field = field["n"];
  std::vector<Real> n;
  // A name lets several blocks use one list with different powers of tau without repeating its
  // numbers.
  if (n_field.IsString()) {
    if (!series || !series->Has(n_field.String()))
      n_field.Fail("no series has the name \"" + n_field.String() + "\"");
    // The list is read anew at each use, and a fault in it is reported where the list stands, not
    // where it is named.
    n = (*series)[n_field.String()].Numbers();
  } else {
    n = n_field.Numbers();
  }
  std::vector<PowerTerm> terms;
  // The index is the exponent of delta, so a gap must be written as a zero: n = [5, 0, 7] with t =
  // 2 gives 5 tau^2, 0 and 7 delta^2 tau^2.
  for (size_t i = 0; i < n.size(); ++i) terms.push_back({n[i], static_cast<Real>(i), t});
  return terms;
}

// Sets of terms that count only in a region of the fluid's own: its terms, or series in the density, in
// order.
void ReadRegional(const Field& field, const std::optional<Field>& series, FileStorage& storage) {
  // Kept apart from the terms until the end, because the pairs in storage.Regional can be made
  // only once the outer list of terms has stopped growing.
  std::vector<Region> regions;
  for (const Field& block : field.Items()) {
    block.AllowOnly({"Where", "Powers", "DeltaSeries"});
    const Field where = block["Where"];
    regions.push_back(FindRegionCode(where.String()));
    if (!regions.back()) where.Fail("no region has the name \"" + where.String() + "\"");
    // This reference holds just for the current block: the next emplace_back may move the outer
    // list's elements.
    std::vector<PowerTerm>& terms = storage.RegionTerms.emplace_back();
    // An assignment, so it has to come before the series, which are appended. A block with both
    // gets one combined set, the powers first.
    if (auto powers = block.Optional("Powers")) terms = ReadPowerTerms(*powers);
    if (auto parts = block.Optional("DeltaSeries")) {
      for (const Field& part : parts->Items()) {
        const std::vector<PowerTerm> more = ReadDeltaSeries(part, series);
        terms.insert(terms.end(), more.begin(), more.end());
      }
    }
    // Catches empty lists as well as absent fields.
    if (terms.empty()) block.Fail("a region needs Powers or DeltaSeries");
  }
  // Only now that every set is in place do the views into them hold.
  for (size_t i = 0; i < regions.size(); ++i)
    storage.Regional.push_back({regions[i], storage.RegionTerms[i]});
}

ResidualPart ReadResidual(const Field& field, FileStorage& storage) {
  field.AllowOnly({"Powers", "Form", "Coefficients", "Gaussians", "Associations", "NonAnalytic", "Series",
                   "Regional", "DeltaScale", "TauScale", "Slopes"});
  // Equal answers mean both or neither, and either case is a fault.
  if (field.Has("Powers") == field.Has("Form")) field.Fail("either Powers or a Form is expected");
  if (auto powers = field.Optional("Powers")) {
    storage.Powers = ReadPowerTerms(*powers);
  } else {
    storage.Powers = ReadFormTerms(field["Form"], field["Coefficients"]);
  }
  // Where the exponentials are reduced by a point that is not quite the critical one: a power term decays as
  // exp(-c (s delta)^l), an association term as exp(p' tau - q - (c s delta)^l) with p' = p TauScale.
  const std::optional<Field> delta_scale = field.Optional("DeltaScale");
  const std::optional<Field> tau_scale = field.Optional("TauScale");
  if (delta_scale) {
    const Real s = delta_scale->Number();
    // The scale is folded into c once, because exp(-c (s delta)^l) equals exp(-(c s^l) delta^l): c
    // = 1, l = 2 and s = 1.1 give 1.21. This reaches the terms from Powers or Form; the sets of
    // Regional are stored as the file gives them.
    for (PowerTerm& term : storage.Powers) term.c = term.c * IntegerPower(term.l, s);
  }
  if (auto gaussians = field.Optional("Gaussians")) {
    for (const Field& row : gaussians->Items()) {
      const std::vector<Field> n = row.Row(7, 7);
      // The second entry must be a whole number, the other six may be any. They go to the members
      // of GaussianTerm by position.
      storage.Gaussians.push_back({n[0].Number(), n[1].Integer(), n[2].Number(), n[3].Number(), n[4].Number(),
                                   n[5].Number(), n[6].Number()});
    }
  }
  if (auto associations = field.Optional("Associations")) {
    for (const Field& row : associations->Items()) {
      const std::vector<Field> n = row.Row(6, 6);
      AssociationTerm term{n[0].Number(), n[1].Integer(), n[2].Number(),
                           n[3].Number(), n[4].Integer(), n[5].Number()};
      if (tau_scale) term.p = term.p * tau_scale->Number();
      // Here c itself lies inside the power, unlike in the power terms, so the whole product is
      // raised and becomes the factor of delta^l. With c = 2, s = 1.1 and l = 2 that is 2.2^2 =
      // 4.84.
      if (delta_scale) term.c = IntegerPower(term.l, term.c * delta_scale->Number());
      storage.Associations.push_back(term);
    }
  }
  if (auto non_analytic = field.Optional("NonAnalytic")) {
    for (const Field& row : non_analytic->Items()) {
      const std::vector<Field> n = row.Row(8, 8);
      storage.NonAnalytic.push_back({n[0].Number(), n[1].Number(), n[2].Number(), n[3].Number(),
                                     n[4].Number(), n[5].Number(), n[6].Number(), n[7].Number()});
    }
  }
  if (auto regional = field.Optional("Regional")) ReadRegional(*regional, field.Optional("Series"), storage);
  // The views are taken last, after the lists have reached their final size. A push_back after
  // this point could move a list's elements and leave the views pointing at freed memory.
  ResidualPart part{.Powers = storage.Powers,
                    .Gaussians = storage.Gaussians,
                    .Associations = storage.Associations,
                    .NonAnalytic = storage.NonAnalytic,
                    .Regional = storage.Regional};
  if (auto slopes = field.Optional("Slopes")) part.Slopes = slopes->OneOf(kDerivatives);
  return part;
}

Ancillary ReadAncillary(const Field& field) {
  field.AllowOnly(
      {"Form", "Variable", "Root", "Terms", "LogTr", "Scale", "Tc", "AtMostCritical", "Formula", "Refine"});
  Ancillary ancillary;
  if (auto form = field.Optional("Form")) ancillary.Form = form->OneOf(kAncillaryForms);
  if (auto variable = field.Optional("Variable")) ancillary.Variable = variable->OneOf(kAncillaryVariables);
  if (auto root = field.Optional("Root")) {
    ancillary.Root = root->Integer();
    // SeriesVariable takes the power 1 / Root, so a root of 0 would divide by zero.
    if (ancillary.Root < 1) root->Fail("a root of 1 or more is expected");
  }
  if (auto terms = field.Optional("Terms")) ancillary.Terms = ReadMonomials(*terms);
  if (auto n = field.Optional("LogTr")) ancillary.LogTr = n->Number();
  if (auto n = field.Optional("Scale")) ancillary.Scale = n->Number();
  if (auto n = field.Optional("Tc")) ancillary.Tc = n->Number();
  if (auto at_most = field.Optional("AtMostCritical")) ancillary.AtMostCritical = at_most->Boolean();
  if (auto formula = field.Optional("Formula")) {
    ancillary.Formula = FindFormulaCode(formula->String());
    // An unknown name has to end the reading: with a null Formula the ancillary functions would
    // quietly evaluate the series instead, possibly one without terms.
    if (!ancillary.Formula) formula->Fail("no ancillary formula has the name \"" + formula->String() + "\"");
  } else if (!field.Has("Terms")) {
    field.Fail("either Terms or a Formula is expected");
  }
  if (auto refine = field.Optional("Refine")) ancillary.Refine = refine->OneOf(kRefinements);
  return ancillary;
}

// A limit of a fit: a temperature, or "Tc" or "TLower" for the fluid's own.
Real ReadLimit(const Field& field, const RealFluidConstants& fluid) {
  // The two names are tried before Number, which would reject them as malformed fractions. Any
  // other string still goes to Number, so "600/2" is a limit of 300.
  if (field.IsString() && field.String() == "Tc") return fluid.Tc;
  if (field.IsString() && field.String() == "TLower") return fluid.TLower;
  return field.Number();
}

SurfaceTensionFit ReadSurfaceTension(const Field& field, const RealFluidConstants& fluid) {
  field.AllowOnly({"TLow", "THigh", "Terms"});
  return {ReadLimit(field["TLow"], fluid), ReadLimit(field["THigh"], fluid), ReadMonomials(field["Terms"])};
}

TransportFit ReadFit(const Field& field) {
  field.AllowOnly({"TLow", "THigh", "Form", "Unit", "Coef"});
  TransportFit fit{field["TLow"].Number(),
                   field["THigh"].Number(),
                   field["Form"].OneOf(kFitForms),
                   field["Unit"].Number(),
                   {}};
  // The struct's own capacity is the upper limit, so the loop below stays inside Coef. With fewer
  // coefficients the remaining ones keep the zeros from the initialisation above.
  const std::vector<Field> coef = field["Coef"].Row(1, fit.Coef.size());
  for (size_t i = 0; i < coef.size(); ++i) fit.Coef[i] = coef[i].Number();
  return fit;
}

TransportFits ReadFits(const Field& field) {
  // The field names are not checked here, because the caller has already done so with Kind among
  // them. Either phase may be missing and is then left unset.
  TransportFits fits;
  if (auto gas = field.Optional("Gas")) fits.Gas = ReadFit(*gas);
  if (auto liquid = field.Optional("Liquid")) fits.Liquid = ReadFit(*liquid);
  return fits;
}

HardSphereLiquid ReadHardSpheres(const Field& field) {
  field.AllowOnly({"CloseVolumeCoef", "CondRoughnessCoef"});
  return {field["CloseVolumeCoef"].FixedNumbers<3>(), field["CondRoughnessCoef"].FixedNumbers<2>()};
}

HydrocarbonViscosityCoef ReadHydrocarbonViscosity(const Field& field) {
  field.AllowOnly({"Sigma", "EpsK", "DiluteFactor", "InitialDensity", "Dense"});
  // Sigma, EpsK and DiluteFactor are plain numbers assigned by position, so the order here must
  // follow that of the struct; the compiler would not notice two of them exchanged.
  return {field["Sigma"].Number(), field["EpsK"].Number(), field["DiluteFactor"].Number(),
          field["InitialDensity"].FixedNumbers<4>(), field["Dense"].FixedNumbers<7>()};
}

HydrocarbonConductivityCoef ReadHydrocarbonConductivity(const Field& field) {
  field.AllowOnly({"Dense", "Internal", "HeatCapacity", "Vibration"});
  return {field["Dense"].FixedNumbers<8>(), field["Internal"].FixedNumbers<2>(),
          field["HeatCapacity"].FixedNumbers<7>(), field["Vibration"].FixedNumbers<2>()};
}

AlkaneConductivityCoef ReadAlkaneConductivity(const Field& field) {
  field.AllowOnly({"Dilute", "B1", "B2", "Critical"});
  return {field["Dilute"].FixedNumbers<3>(), field["B1"].FixedNumbers<5>(), field["B2"].FixedNumbers<5>(),
          field["Critical"].FixedNumbers<3>()};
}

// One of the kinds of correlation that several fluids share, or a routine of the fluid's own by its name.
TransportCorrelation ReadTransport(const Field& field, bool viscosity) {
  // The flag tells which property is wanted, since the same Kind can stand for different
  // correlations. Code is looked at first and excludes every other field, so a routine cannot be
  // given parameters that it would ignore.
  if (auto code = field.Optional("Code")) {
    field.AllowOnly({"Code"});
    const TransportRoutine routine = FindTransportCode(code->String());
    if (!routine) code->Fail("no transport routine has the name \"" + code->String() + "\"");
    return routine;
  }
  const Field kind = field["Kind"];
  const std::string& name = kind.String();
  if (name == "Generic") {
    field.AllowOnly({"Kind", "Gas", "Liquid"});
    return viscosity ? GenericViscosity(ReadFits(field)) : GenericConductivity(ReadFits(field));
  }
  if (name == "Refrigerant") {
    field.AllowOnly({"Kind", "DiluteGas", "Liquid"});
    const TransportFit gas = ReadFit(field["DiluteGas"]);
    const HardSphereLiquid liquid = ReadHardSpheres(field["Liquid"]);
    return viscosity ? RefrigerantViscosity(gas, liquid) : RefrigerantConductivity(gas, liquid);
  }
  // Taken for a viscosity only. For a conductivity the same name falls through to the next test,
  // which needs no flag of its own for that reason.
  if (name == "Hydrocarbon" && viscosity) {
    field.AllowOnly({"Kind", "Coefficients"});
    return HydrocarbonViscosity(ReadHydrocarbonViscosity(field["Coefficients"]));
  }
  if (name == "Hydrocarbon") {
    field.AllowOnly({"Kind", "Viscosity", "Coefficients"});
    // This conductivity is built from viscosity coefficients too, and the file repeats them under
    // Viscosity, since nothing is carried over from the fluid's viscosity section.
    return HydrocarbonConductivity(ReadHydrocarbonViscosity(field["Viscosity"]),
                                   ReadHydrocarbonConductivity(field["Coefficients"]));
  }
  // A kind that exists for one property only is tested together with the flag. Asked for a
  // viscosity, it matches nothing and ends at the message at the bottom, just like an unknown
  // name.
  if (name == "Alkane" && !viscosity) {
    field.AllowOnly({"Kind", "Coefficients"});
    return AlkaneConductivity(ReadAlkaneConductivity(field["Coefficients"]));
  }
  if (name == "LJ" && viscosity) {
    field.AllowOnly({"Kind", "Terms"});
    return LJViscosity(ReadPowerTerms(field["Terms"]));
  }
  if (name == "LJ") {
    field.AllowOnly({"Kind", "ViscosityFactor", "Terms"});
    // The conductivity takes one factor more than the viscosity of this kind; the rows of Terms
    // are power terms in both.
    return LJConductivity(field["ViscosityFactor"].Number(), ReadPowerTerms(field["Terms"]));
  }
  if (name == "Handbook" && !viscosity) {
    field.AllowOnly({"Kind", "Gas", "Liquid"});
    return HandbookConductivity(field["Gas"].FixedNumbers<3>(), field["Liquid"].FixedNumbers<3>());
  }
  kind.Fail("no " + std::string(viscosity ? "viscosity" : "conductivity") + " correlation is of the kind \"" +
            name + "\"");
}

FluidDefinition ReadDefinition(const Field& file) {
  file.AllowOnly({"Source", "Constants", "Ideal", "Residual", "SatPressure", "DewPressure",
                  "SatLiquidDensity", "SatVaporDensity", "SurfaceTension", "Viscosity", "Conductivity"});
  // The source is required but not kept: it is there for the readers of the file, and the
  // definition has no use for it.
  if (file["Source"].String().empty()) file["Source"].Fail("the source of the numbers is missing");
  // On the heap, so that the addresses behind the views stay the same when the definition is
  // returned or moved.
  auto storage = std::make_shared<FileStorage>();
  // Read before the other sections, which use these constants for their conversions and for the
  // limits named Tc and TLower.
  FluidDefinition definition{.Constants = ReadConstants(file["Constants"], *storage)};
  const RealFluidConstants& fluid = definition.Constants;
  definition.Ideal = ReadIdeal(file["Ideal"], fluid);
  definition.Residual = ReadResidual(file["Residual"], *storage);
  definition.SatPressure = ReadAncillary(file["SatPressure"]);
  // Left unset when the file has no such field, while the other three ancillaries are required.
  if (auto dew = file.Optional("DewPressure")) definition.DewPressure = ReadAncillary(*dew);
  definition.SatLiquidDensity = ReadAncillary(file["SatLiquidDensity"]);
  definition.SatVaporDensity = ReadAncillary(file["SatVaporDensity"]);
  if (auto sigma = file.Optional("SurfaceTension"))
    definition.SurfaceTension = ReadSurfaceTension(*sigma, fluid);
  // A model with transport of its own, as water's, has none here.
  if (auto viscosity = file.Optional("Viscosity")) definition.Viscosity = ReadTransport(*viscosity, true);
  if (auto conductivity = file.Optional("Conductivity")) {
    definition.Conductivity = ReadTransport(*conductivity, false);
  }
  // Hands the storage over to the definition. Moving the pointer does not move the lists, so the
  // views taken in ReadResidual still hold.
  definition.Storage = std::move(storage);
  return definition;
}

}  // namespace

FluidFileReading ReadFluidFile(std::string_view file_name, std::string_view text) {
  std::variant<json::Value, json::Error> parsed = json::Parse(text);
  // A text that is not valid JSON has no tree to search for a path, so its message comes from the
  // parser's own error.
  if (const auto* error = std::get_if<json::Error>(&parsed)) {
    return {std::nullopt, std::string(file_name) + ": " + json::Describe(*error)};
  }
  try {
    // The root, the File and the Fields refer to locals of this function. The result does not
    // depend on them: numbers are copied, and the fluid's name lives in the definition's storage.
    const json::Value& root = std::get<json::Value>(parsed);
    const Field::File file{file_name, root};
    // The message is empty on success; on failure there is no definition and the message says why.
    return {ReadDefinition(Field(root, file)), ""};
  } catch (const Fault& fault) {
    // Only a Fault becomes a message. Other exceptions, such as a failed allocation, go on to the
    // caller.
    return {std::nullopt, fault.Message};
  }
}

}  // namespace zor
