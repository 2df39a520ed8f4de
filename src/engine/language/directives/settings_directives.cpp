/*
 * Changes the stored settings from directives: stop criteria, units, integration steps, tab stops
 * and reference states. The first three cut their text into items with ReadItems, and ItemStore
 * reports a bad number without stopping the compile. Tab stops and reference states read their
 * arguments themselves and leave an error pending on a fault. A change of units or of a reference
 * state sets RecompileRequested to ask for another pass. Reference states are also listed in
 * g_directives, where a compile confirms those still in the text.
 */
#include "engine/language/directives/settings_directives.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/directives/item_lists.h"
#include "engine/platform/text.h"
#include "engine/properties/realfluids/real_fluids.h"

namespace zor {
namespace {

constexpr int kReferenceHelp = 409;
constexpr int kSubstancesHelp = 360;
// Radians per degree, rounded to eight significant digits; for radians the factor is 1.
constexpr Real kChosenDegreeFactor = 0.017453293L;
constexpr Real kCentimetresPerInch = 2.54L;

// A word, or NAME=value. Numbers here have a decimal point under either convention.
struct Item {
  // ITER alone has no Value, while ITER= has an empty one, and ItemStore treats the two
  // differently. Names are matched by their beginning, so ITERATIONS=250 counts as ITER.
  std::string Name;
  std::optional<std::string> Value;

  bool Is(std::string_view prefix) const { return Name.starts_with(prefix); }
  std::optional<Real> Number() const { return Value ? ParsePlainNumber(*Value) : std::nullopt; }
  std::optional<int> Integer() const { return Value ? StrToIntGrouped(*Value) : std::nullopt; }
  // Turns a number of steps into the fraction that one step covers: 200 gives 0.005. A zero,
  // missing or unreadable count gives nothing, which avoids the division by zero.
  std::optional<Real> Reciprocal() const {
    const int count = Integer().value_or(0);
    if (count == 0) return {};
    return 1.0L / count;
  }
};

std::vector<Item> ReadItems(const Directive& directive) {
  std::string text = ToUpper(directive.Text());
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
  // Blanks around an equals sign go first, so that ITER = 250 becomes the single word ITER=250
  // before the split.
  const std::vector<std::string> words =
      Split(ReplaceAllText(ReplaceAllText(text, "= ", "="), " =", "="), ' ');

  std::vector<Item> items;
  for (auto word = words.begin() + 1; word != words.end(); ++word) {
    const size_t equals = word->find('=');
    Item& item = items.emplace_back(Item{.Name = word->substr(0, equals)});
    if (equals != word->npos) item.Value = word->substr(equals + 1);
  }
  return items;
}

// Stores the values of one directive's items. One that cannot be used is reported, and the compile goes on.
class ItemStore {
 public:
  explicit ItemStore(std::string_view directive_name) : directive_name_(directive_name) {}

  // A value that cannot be read stores the fallback; a name with no value leaves the setting
  // alone. Both are reported. The type_identity_t keeps the fallback out of template deduction, so
  // that a plain 1 converts to the setting's type.
  template <typename T>
  void operator()(const Item& item, T& setting, std::optional<T> value,
                  std::type_identity_t<T> fallback) const {
    if (item.Value) setting = value.value_or(fallback);
    if (value) return;
    const std::string complaint =
        fmt::format("{} {}={}", directive_name_, item.Name, item.Value.value_or(""));
    // The set holds the complaint with its name and value, so a repeated fault is not shown again,
    // while a different bad value is.
    if (g_directives.ReportedSyntaxErrors.insert(complaint).second) {
      ShowMessageBox(MessageText(Msg::DirectiveSyntax, directive_name_));
    }
  }

  // With the present value as fallback, a bad value changes nothing.
  template <typename T>
  void operator()(const Item& item, T& setting, std::optional<T> value) const {
    (*this)(item, setting, value, setting);
  }

 private:
  std::string_view directive_name_;
};

std::string_view MainNameOfFluid(std::string_view name) {
  constexpr std::pair<std::string_view, std::string_view> kRefrigerantNumbers[] = {
      {"R744", "CARBONDIOXIDE"}, {"R717", "AMMONIA"}, {"R600", "N-BUTANE"}, {"R290", "PROPANE"}};
  for (const auto& [number, fluid] : kRefrigerantNumbers) {
    if (name == number) return fluid;
  }
  return name;
}

std::optional<ReferenceState> FindReferenceState(std::string_view word) {
  if (word == "DFT") return ReferenceState::DFT;
  if (word == "NBP") return ReferenceState::NBP;
  if (word.starts_with("ASH")) return ReferenceState::ASH;
  if (word == "IIR") return ReferenceState::IIR;
  return {};
}

// For R744 NBP the fluid becomes CARBONDIOXIDE and the state NBP. The words are compared in
// capitals, so the arguments must be given that way. On a fault the substance keeps its state.
bool SetReferenceState(std::string_view arguments) {
  const size_t blank = arguments.find(' ');
  if (blank == arguments.npos) {
    return FailWithHelp(kReferenceHelp, Msg::UnrecognizedDirectiveFormat, "$REFERENCE");
  }
  const std::string_view name = MainNameOfFluid(arguments.substr(0, blank));
  const std::optional<Substance> fluid = FindSubstance(name);
  if (!fluid) return FailWithHelp(kSubstancesHelp, Msg::UnknownSubstance, name);
  SubstanceRec& row = SubstanceAt(*fluid);
  if (!FindRealFluidModel(static_cast<int>(*fluid))) return Fail(Msg::ReferenceStateFixed, row.Name);

  const std::string_view word = Trim(arguments.substr(blank));
  const std::optional<ReferenceState> state = FindReferenceState(word);
  if (!state) return Fail(Msg::UnknownReferenceState, word);

  const bool is_new = g_directives.ReferenceStateList.insert_or_assign(*fluid, /*confirmed=*/true).second;
  // The exchange has to stand first: after is_new the || could skip it, and the state would not be
  // stored. On the next pass the entry is listed and the state equal, so the same directive asks
  // for no further pass.
  if (std::exchange(row.RefStateOption, *state) != *state || is_new) g_problem.RecompileRequested = true;
  return true;
}

}  // namespace

void StopCriteriaDirective(const Directive& directive) {
  StopCriteriaRec& criteria = g_settings.StopCriteria;
  const ItemStore store("$StopCriteria");
  for (const Item& item : ReadItems(directive)) {
    if (item.Is("ITER")) store(item, criteria.MaxIterations, item.Integer());
    if (item.Is("RES")) store(item, criteria.RelResidualTol, item.Number());
    if (item.Is("VAR")) store(item, criteria.ChangeInVarsTol, item.Number());
    if (item.Is("TIME")) store(item, criteria.TimeLimitSeconds, item.Integer());
  }
  // Documents have 16 bits for it.
  criteria.MaxIterations = std::min<int>(criteria.MaxIterations, std::numeric_limits<int16_t>::max());
}

void ApplyUnitWord(std::string_view word, UnitSystemRec& units) {
  if (word == "SI" || word == "ENG") units.EnglishUnits = word == "ENG";
  if (word == "MASS" || word.starts_with("MOL")) units.MolarBasis = word != "MASS";
  if (word.starts_with("DEG")) {
    units.AngleUnit = AngleUnits::Degrees;
    units.AngleFactor = kChosenDegreeFactor;
  }
  if (word.starts_with("RAD")) {
    units.AngleUnit = AngleUnits::Radians;
    units.AngleFactor = 1;
  }
  // KPa doubles as the code for psia, and Bar as the one for atm; EnglishUnits decides which is
  // meant.
  if (word == "KPA" || word == "PSIA") units.PressureUnit = PressureUnits::KPa;
  if (word == "BAR" || word == "ATM") units.PressureUnit = PressureUnits::Bar;
  if (word == "C" || word == "F") units.TempScale = TemperatureScale::Relative;
  if (word == "K" || word == "R") units.TempScale = TemperatureScale::Absolute;
  // The words below count only in SI. The test sees the unit system as the words so far have left
  // it.
  if (units.EnglishUnits) return;
  if (word == "PA") units.PressureUnit = PressureUnits::Pa;
  if (word == "MPA") units.PressureUnit = PressureUnits::MPa;
  if (word == "J") units.EnergyUnit = EnergyUnits::J;
  if (word == "KJ") units.EnergyUnit = EnergyUnits::KJ;
}

void UnitSystemDirective(const Directive& directive) {
  UnitSystemRec& units = g_settings.Units;
  UnitSystemRec before = units;
  // The words take effect in their order, so that PA ENG keeps Pa for a later SI, while ENG PA ignores the
  // PA. English units read a code other than atm's as psia.
  for (const Item& item : ReadItems(directive)) {
    if (!item.Value) ApplyUnitWord(item.Name, units);
  }

  before.AngleFactor = units.AngleFactor;  // its last digits are no reason for a second pass
  if (units != before) g_problem.RecompileRequested = true;
}

// The sign of StepFraction tells fixed steps from varying ones: FIXED=200 gives 0.005, and a
// following VARY=5 makes it -0.005 and sets the interval to 5. The later of the two decides.
void IntegralAutoStepDirective(const Directive& directive) {
  constexpr IntegralSettingsRec kFactory;
  IntegralSettingsRec& steps = g_settings.Integral;
  const ItemStore store("$INTEGRALAUTOSTEP");
  for (const Item& item : ReadItems(directive)) {
    if (item.Is("FIXED")) {
      store(item, steps.StepFraction, item.Reciprocal(), kFactory.StepFraction);
      // A negative count must not select varying steps.
      if (item.Value) steps.StepFraction = std::abs(steps.StepFraction);
    }
    if (item.Is("VARY")) {
      store(item, steps.VaryInterval, item.Integer(), 1);
      // An unreadable interval sets VaryInterval to 1 but leaves the sign, and so the kind of
      // step, as it was.
      if (item.Integer()) steps.StepFraction = -std::abs(steps.StepFraction);
    }
    if (item.Is("RICHARDSON") && item.Value) steps.Richardson = item.Value == "ON";

    // The least number of steps gives the largest step.
    if (item.Is("MIN")) store(item, steps.MaxStepFraction, item.Reciprocal(), kFactory.MaxStepFraction);
    // MAX=1000 gives 0.001. Unlike MIN, an unreadable MAX keeps the present limit and does not go
    // back to the factory one.
    if (item.Is("MAX")) store(item, steps.MinStepFraction, item.Reciprocal());
    if (item.Is("REDUCE")) store(item, steps.ReduceThreshold, item.Number(), kFactory.ReduceThreshold);
    if (item.Is("INCREASE")) store(item, steps.IncreaseThreshold, item.Number(), kFactory.IncreaseThreshold);
  }
}

void TabStopsDirective(const Directive& directive) {
  if (g_mode.LoadingLibrary) return;
  bool in_inches = g_settings.Units.EnglishUnits;
  std::vector<Real> positions;
  for (const std::string_view item : SplitItems(directive.Arguments())) {
    if (EqualsNoCase(item, "CM") || EqualsNoCase(item, "IN")) {
      in_inches = EqualsNoCase(item, "IN");
      continue;
    }
    // Where the comma does not separate items, 2,5 is read as 2.5.
    const std::optional<Real> position = ParsePlainNumber(ReplaceAll(item, ",", "."));
    if (!position || *position < 0 || positions.size() == kTabStopCount) {
      ShowMessageBox(MessageText(Msg::DirectiveSyntax, "TABSTOPS"), MessageKind::Warning);
      g_run.StopRequested = true;
      Fail(Msg::Cancelled);
      break;
    }
    positions.push_back(*position);
  }

  // Positions are kept in hundredths of a pixel: at 96 pixels per inch, 1 inch and 2.54 cm both
  // give 9600. The unit word read last holds for all positions, since the scale is worked out
  // after the loop.
  const Real scale = 100 * TheHost().PixelsPerInch() / (in_inches ? 1 : kCentimetresPerInch);
  positions.resize(kTabStopCount);
  std::transform(positions.begin(), positions.end(), g_settings.Options.TabStops.begin(), [&](Real position) {
    // The cap comes before the rounding and the cast, so that a far position stays within int.
    return static_cast<int>(std::lrint(std::min<Real>(position * scale, std::numeric_limits<int>::max())));
  });
}

void ApplyReferenceDirective(const Directive& directive) {
  SetReferenceState(ToUpper(directive.Arguments()));
}

void UnconfirmReferenceStates() {
  for (auto& [fluid, confirmed] : g_directives.ReferenceStateList) confirmed = false;
}

void DropUnconfirmedReferenceStates() {
  // The predicate also does the work: an entry that no $REFERENCE has confirmed since
  // UnconfirmReferenceStates has its substance set back to DFT before it is erased. Confirmed
  // entries stay and ask for nothing.
  std::erase_if(g_directives.ReferenceStateList, [](const auto& entry) {
    if (entry.second) return false;
    SubstanceAt(entry.first).RefStateOption = ReferenceState::DFT;
    g_problem.RecompileRequested = true;
    return true;
  });
}

}  // namespace zor
