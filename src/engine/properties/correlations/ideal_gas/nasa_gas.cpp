/*
 * Turns one record of NASA.DAT into an ideal gas model. A caller gets a record number from a
 * search by name and passes it on to have the record decoded, checked and wrapped in a model. Both
 * steps draw on the same file bytes, which are kept in g_gas_files and read again when the program
 * folder changes. The finished model holds its own copy of the record and computes enthalpy and
 * entropy by picking the temperature interval first and then evaluating that interval's
 * polynomial.
 */
#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/properties/correlations/ideal_gas/gas_files.h"
#include "engine/properties/correlations/ideal_gas/heat_capacity.h"
#include "engine/properties/correlations/ideal_gas/nasa_record.h"
#include "engine/properties/framework/fluid_state.h"

namespace zor {
namespace {

// The polynomials are in units of R. This one value scales them and is also handed on as RGas, so
// the two uses must stay equal or cp and R would no longer belong together.
constexpr Real kNasaGasConstant = 8.314L;

// A bound belongs to the interval above it: with upper limits of 1000 and 6000 K, t = 1000 selects
// the second interval. Temperatures below the first interval use the first, and those above the
// last use the last, so the polynomials are extrapolated here rather than refused. A NaN compares
// false and also ends on the last interval.
const NasaInterval& IntervalAt(const NasaRecord& record, Real t) {
  int i = 0;
  while (i + 1 < record.IntervalCount && !(t < record.Intervals[i].THigh)) ++i;
  return record.Intervals[i];
}

// Needs IntervalCount to be at least 1, since it indexes with the count less one. ReadNasaRecord
// turns away records that break this.
Real HighestTemperature(const NasaRecord& record) { return record.Intervals[record.IntervalCount - 1].THigh; }

// Reorders the coefficients for PolynomialCp, which wants the constant term first and the inverse
// powers after the cubic one. The stored exponents are not read here, so enthalpy and entropy rely
// on the usual order of the terms: T^-2, T^-1, then T^0 up to T^4.
PolynomialCp CpOverR(const NasaInterval& interval) {
  const auto& a = interval.a;
  return {.a = a[2], .b = a[3], .c = a[4], .d = a[5], .e = a[1], .f = a[0], .g = a[6]};
}

// Sums the terms with the exponents stored in the record, unlike enthalpy and entropy, which go
// through CpOverR. The temperature must be above zero, because a negative exponent gives infinity
// at t = 0.
Real NasaHeatCapacity(const NasaRecord& record, Real t) {
  const NasaInterval& interval = IntervalAt(record, t);
  Real sum = 0;
  for (size_t k = 0; k < interval.a.size(); ++k) sum += interval.a[k] * std::pow(t, interval.Exponents[k]);
  return kNasaGasConstant * sum;
}

// The integral of cp/R lacks a constant, which b1 supplies. It has to come from the same interval
// as the coefficients, since each interval has its own.
Real NasaEnthalpy(const NasaRecord& record, Real t) {
  const NasaInterval& interval = IntervalAt(record, t);
  return kNasaGasConstant * (CpOverR(interval).Enthalpy(t) + interval.b1);
}

Real NasaEntropy(const NasaRecord& record, Real t) {
  const NasaInterval& interval = IntervalAt(record, t);
  return kNasaGasConstant * (CpOverR(interval).Entropy(t) + interval.b2);
}

// Reads TLow and the last THigh as the plot range, so the record must have passed the checks of
// ReadNasaRecord.
GasConstants ConstantsOf(const NasaRecord& record) {
  GasConstants gas{.Name = record.Name,
                   .MolWeight = record.MolarMass,
                   .RGas = kNasaGasConstant,
                   .P0 = 101.3L,
                   .Cp0 = NasaHeatCapacity(record, 300),
                   .PlotTMin = record.TLow,
                   .PlotTMax = HighestTemperature(record)};
  // These two wait until the struct exists because they are evaluated at gas.T0, which is not set
  // above and so has the default of GasConstants. H0 and S0 thus agree with the polynomials at
  // that temperature.
  gas.H0 = NasaEnthalpy(record, gas.T0);
  gas.S0 = NasaEntropy(record, gas.T0);
  return gas;
}

// The polynomials hold the enthalpy of formation and the absolute entropy, so there are no offsets.
class NasaGas : public GasModel {
 public:
  // The base class is built before record_, so its constants are worked out from the parameter and
  // not from the member.
  explicit NasaGas(const NasaRecord& record) : GasModel(ConstantsOf(record)), record_(record) {
    LimitExtrapolation(record.TLow);
  }

  // The property is ignored because enthalpy and entropy are computed from the same intervals and
  // share their limits. An empty result means there is nothing to warn about.
  std::optional<std::string> RangeWarning(CaloricProperty, Real t) const override {
    if (IsWithinRange(t, record_.TLow, HighestTemperature(record_))) return {};
    // The limits are rounded to whole kelvins and padded to four places, so 298.15 appears as 298
    // with a space before it.
    return fmt::format("The data for {} are valid for temperatures between {:4.0f} and {:4.0f} K",
                       record_.Name, record_.TLow, static_cast<double>(HighestTemperature(record_)));
  }

  std::string_view PhaseText() const override { return "ideal gas (NASA)"; }

 private:
  Real CorrelatedEnthalpy(Real t) const override { return NasaEnthalpy(record_, t); }
  Real CorrelatedEntropy(Real t) const override { return NasaEntropy(record_, t); }

  // A copy, because the record passed in by NewNasaGas is a local that is gone once the model has
  // been returned.
  const NasaRecord record_;
};

void FailToSearch(IOError error) {
  FailWithText(fmt::format("Error {} while reading NASA.DAT", static_cast<int>(error)));
}

// Empty when there is no file, which is looked for again the next time.
std::string_view NasaFile() {
  // The bytes count as loaded only if they are not empty and came from the present program folder.
  // The view returned points into g_gas_files and holds only until NasaBytes is replaced, so
  // callers decode from it at once and do not keep it.
  if (!g_gas_files.NasaBytes.empty() && g_gas_files.NasaFolder == g_folders.ProgramFolder)
    return g_gas_files.NasaBytes;
  const std::optional<Path> path = FindFile(g_folders.ProgramFolder / "USERLIB/ZOR_SYSTEM/NASA.DAT");
  if (!path) return {};
  FileBytes file = ReadFileBytes(*path);
  // A file that exists but cannot be read raises an error, while a missing one just gives an empty
  // view.
  if (!file) {
    FailToSearch(file.Error);
    return {};
  }
  // Folder and bytes change together, and only after a successful read. A failed read therefore
  // leaves the earlier pair matching.
  g_gas_files.NasaFolder = g_folders.ProgramFolder;
  g_gas_files.NasaBytes = std::move(file.Bytes);
  return g_gas_files.NasaBytes;
}

// Gives nothing for a bad number, a short file or an implausible record, and leaves it to
// NewNasaGas to report that.
std::optional<NasaRecord> ReadNasaRecord(int number) {
  // Numbers start at 1. Zero, which FindNasaRecord returns for an unknown name, must stop here,
  // because number - 1 would turn into a huge unsigned offset in the multiplication below.
  if (number < 1) return {};
  ByteReader reader(NasaFile());
  // The records have a fixed length, so the third begins at byte 2 * 497 = 994.
  reader.Seek((number - 1) * kNasaRecordSize);
  NasaRecord record;
  Transfer(reader, record);
  // The count is later used as an index into an array of three, so it has to lie between 1 and 3.
  // A molar mass of NaN fails the first comparison, and an infinite one fails isfinite.
  const bool sound = record.IntervalCount >= 1 && record.IntervalCount <= kMaxNasaIntervals &&
                     record.MolarMass > 0 && std::isfinite(record.MolarMass);
  return reader.Ok() && sound ? std::optional(record) : std::nullopt;
}

}  // namespace

// Walks the records from the front and returns the number of the first whose name matches without
// regard to case, so a later duplicate is never reached. The result counts from 1, and 0 means not
// found.
int FindNasaRecord(std::string_view name) {
  ByteReader file(NasaFile());
  for (int number = 1; number <= kMaxNasaRecords && !file.AtEnd(); ++number) {
    // Takes the whole record out of the file although only its name is decoded. This puts the
    // outer reader at the start of the next record whatever the length of the name.
    ByteReader record(file.ReadRaw(kNasaRecordSize));
    if (!file.Ok()) {
      FailToSearch(IOError::ReadPastEnd);
    } else if (EqualsNoCase(record.ReadShortString(kLongestNasaName), name)) {
      return number;
    }
  }
  return 0;
}

// Returns null after raising an error, whether the record could not be read or its polynomials
// give unusable values.
std::shared_ptr<const GasModel> NewNasaGas(int record_number) {
  if (const std::optional<NasaRecord> record = ReadNasaRecord(record_number)) {
    const auto gas = std::make_shared<NasaGas>(*record);
    const GasConstants& constants = gas->Constants();
    // One infinite or NaN term makes the whole sum non-finite, so a single test covers all four.
    // Cp0 is included because it alone depends on the stored exponents.
    if (std::isfinite(constants.H0 + constants.S0 + constants.Cp0 + constants.PlotTMax)) return gas;
  }
  FailWithText("Error while reading NASA.DAT");
  return nullptr;
}

}  // namespace zor
