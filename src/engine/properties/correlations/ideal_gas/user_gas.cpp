// A user's ".IDG" file. docs/fluids.md gives its lines.

#include <cmath>
#include <variant>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/properties/correlations/ideal_gas/gas_files.h"
#include "engine/properties/correlations/ideal_gas/heat_capacity.h"
#include "engine/properties/framework/fluid_state.h"
#include "engine/properties/framework/number_lines.h"

namespace zor {
namespace {

constexpr int kFirstTermLine = 6;
// Each fit in the file has exactly this many coefficient lines. Changing the number shifts every
// line that follows and makes existing files unreadable.
constexpr int kTransportCoefficients = 6;
// The file has no line for Cp0, so each gas read from one gets this figure, whatever its own heat
// capacity terms would give.
constexpr Real kGuessedHeatCapacity = 30;

using UserCp = std::variant<PowerSumCp, HyperbolicCp>;

class UserGas : public GasModel {
 public:
  // The constants are moved into the base class, so the body must ask Constants() for them and not
  // the parameter. cp_ is already built when the body runs, which lets the correlation functions
  // below be called from there.
  UserGas(GasConstants constants, const UserCp& cp) : GasModel(std::move(constants)), cp_(cp) {
    SetReferenceOffsets();
    // The pointer is null for the hyperbolic form, which is left without this limit. A sum with
    // inverse powers grows without bound as T nears zero, so it gets one at the lowest temperature
    // of the file.
    const auto* sum = std::get_if<PowerSumCp>(&cp);
    if (sum && sum->HasInversePowers()) LimitExtrapolation(Constants().PlotTMin);
  }

  // Entropy never gives a warning here. Other properties are compared with the one temperature
  // range that the file states.
  std::optional<std::string> RangeWarning(CaloricProperty property, Real t) const override {
    const GasConstants& gas = Constants();
    if (property == CaloricProperty::Entropy || IsWithinRange(t, gas.PlotTMin, gas.PlotTMax)) return {};
    // One format, chosen from the upper limit, serves both figures so that they are printed alike.
    const NumberFormatRec format = ChooseDigits(4, gas.PlotTMax);
    return gas.Name + MessageText(Msg::CorrelationRange) + FormatValue(format, gas.PlotTMin) + "<T<" +
           FormatValue(format, gas.PlotTMax) + " K.  " + MessageText(Msg::WarningCanBeSuppressed);
  }

 private:
  // The visitor calls the Enthalpy of whichever form the file selected, so a further form added to
  // UserCp needs the same two functions.
  Real CorrelatedEnthalpy(Real t) const override {
    return std::visit([t](const auto& cp) { return cp.Enthalpy(t); }, cp_);
  }
  Real CorrelatedEntropy(Real t) const override {
    return std::visit([t](const auto& cp) { return cp.Entropy(t); }, cp_);
  }

  const UserCp cp_;
};

// Reads on to the end after a fault, and keeps the line of the first.
class GasFileReader {
 public:
  explicit GasFileReader(std::string_view text) : lines_(text), title_(lines_.RestOfLine()) {}

  // Each call below consumes lines, so the order of the statements is the order of the file and
  // cannot be changed freely.
  std::shared_ptr<const GasModel> Read(std::string_view name) {
    GasConstants gas{.Name = std::string(name), .Cp0 = kGuessedHeatCapacity};
    gas.MolWeight = PositiveValue();
    const Real t_scale = Value();
    // The sign of the scale selects the form of the heat capacity, and zero would select neither.
    Require(t_scale != 0);
    gas.PlotTMin = Value();
    gas.PlotTMax = Value();
    const UserCp cp = HeatCapacity(t_scale);
    gas.T0 = PositiveValue();
    gas.P0 = PositiveValue();
    gas.H0 = Value();
    gas.S0 = Value();
    gas.GasData = TransportAndCriticalData();
    // Must come before the model is built, because missing numbers were replaced by zero and would
    // otherwise pass for data.
    if (faulty_line_ != 0) return Refuse(faulty_line_);

    const auto model = std::make_shared<UserGas>(gas, cp);
    // The sum is infinite or NaN if either part is, so both are tested at once. This finds terms
    // that read well but cannot be evaluated at the reference temperature.
    const bool has_values = std::isfinite(model->IdealEnthalpy(gas.T0) + model->IdealEntropy(gas.T0));
    // An error raised during the evaluation also refuses the gas, even if the figures came out
    // finite.
    return has_values && !Failed() ? model : Refuse(kFirstTermLine);
  }

 private:
  std::shared_ptr<const GasModel> Refuse(int line) const {
    Fail(Msg::ReadErrorOnLine, title_, line);
    return nullptr;
  }

  void Require(bool condition) {
    if (!condition && faulty_line_ == 0) faulty_line_ = line_;
  }

  // A missing number is noted as a fault and read as zero, so that the caller can go on without
  // checking.
  Real Number() {
    const std::optional<Real> number = lines_.Number();
    Require(number.has_value());
    return number.value_or(0);
  }

  // The line count goes up before the number is read, so a Require here or in the caller names
  // this very line. Whatever follows the number on the line is skipped.
  Real Value() {
    ++line_;
    const Real value = Number();
    lines_.RestOfLine();
    return value;
  }

  // A missing number arrives as zero and a NaN fails the comparison, so both are refused along
  // with negative values.
  Real PositiveValue() {
    const Real value = Value();
    Require(value > 0);
    return value;
  }

  // A negative scale selects the hyperbolic form, whose coefficients are in J.
  UserCp HeatCapacity(Real t_scale) {
    PowerSumCp sum{.TScale = t_scale};
    for (Monomial& term : sum.Terms) {
      ++line_;
      // Braces guarantee that the two calls run from left to right, so the first number on the
      // line goes into the first member.
      term = {Number(), Number()};
      lines_.RestOfLine();
      // More lines must follow even the last term, since the reference state comes next. A file
      // that stops among the terms is therefore refused at the term where it ends.
      Require(!lines_.AtEnd());
    }
    if (t_scale > 0) return sum;
    const auto& terms = sum.Terms;
    // Takes n from each of the first five terms and leaves the rest unused. The factor 0.001
    // stands where the built-in C8H18 has its 8.31451, so a leading coefficient of 33000 counts as
    // 33.
    return HyperbolicCp{0.001L, terms[0].n, terms[1].n, terms[2].n, terms[3].n, terms[4].n};
  }

  GasDataRec TransportAndCriticalData() {
    GasDataRec data;
    const auto fits = {&data.Viscosity, &data.Conductivity};
    // Both form numbers come before either fit. They are the values of TransportForm itself, so
    // renumbering that enum would change the meaning of existing files.
    for (GasTransportFit* fit : fits) fit->Form = static_cast<TransportForm>(RoundToInt(Value()));
    for (GasTransportFit* fit : fits) {
      // Each fit takes eight lines, two limits and six coefficients, with viscosity complete
      // before conductivity begins.
      fit->TMin = Value();
      fit->TMax = Value();
      for (int i = 0; i < kTransportCoefficients; ++i) fit->Coef[i] = Value();
    }
    // The file may end anywhere in these.
    for (Real* field : {&data.CritTemp, &data.CritPres, &data.CritVol, &data.Acentric}) {
      // Asks lines_ directly and not through Number(), which would record a fault where the file
      // is allowed to end.
      const std::optional<Real> number = lines_.Number();
      if (number) *field = *number;
      // A critical temperature of zero or less ends the reading as a missing number does. The
      // remaining fields then keep their defaults.
      if (!number || data.CritTemp <= 0) break;
    }
    return data;
  }

  // Must be declared before title_, because members are initialized in this order and title_ is
  // read from lines_.
  NumberLines lines_;
  const std::string_view title_;
  // Starts at 1 because the constructor has already taken the title line.
  int line_ = 1;
  int faulty_line_ = 0;
};

}  // namespace

// Works on the text alone and keeps nothing, so the same text is parsed again on each call.
// Returns null after raising an error if the file is refused.
std::shared_ptr<const GasModel> ReadIdealGasFile(std::string_view text, std::string_view name) {
  return GasFileReader(text).Read(name);
}

std::shared_ptr<const GasModel> NewUserIdealGas(Substance id) {
  // A reference into the cache, so the assignment below stores the model for later calls. The
  // first request for a substance creates an empty entry.
  std::shared_ptr<const GasModel>& kept = g_gas_files.UserGases[id];
  // An empty entry does not count as an answer: a file that could not be read or was refused is
  // tried again the next time. A gas once loaded is returned without looking at its file again.
  if (kept) return kept;
  const SubstanceRec& row = SubstanceAt(id);
  if (const FileText file = ReadFileText(row.FilePath)) {
    kept = ReadIdealGasFile(file.Text, row.Name);
  } else {
    // Leaves the entry empty, so the caller gets null along with the error.
    Fail(Msg::FileReadError, static_cast<int>(file.Error), TextFromPath(row.FilePath));
  }
  return kept;
}

}  // namespace zor
