/*
 * Computes three properties of a species at a given temperature from fitted coefficients in a data
 * file. CallJanaf checks the argument counts, has FindSpecies scan the file for the name, tests
 * the temperature range and evaluates three formulas. The file is read anew for each lookup, and
 * on failure the outputs stay untouched.
 */
#include "engine/solver/outside/janaf.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/solver/outside/janaf_record.h"

namespace zor {
namespace {

constexpr std::string_view kDataFile = "JANAF.DLP";
constexpr Real kGasConstant = 8.314L;  // the value that the coefficients were fitted with
constexpr Real kHighRangeStart = 1000;

std::optional<JanafRecord> FindSpecies(const std::string& name) {
  const FileBytes file = ReadFileBytes(FindFile(kDataFile).value_or(g_folders.StartFolder / kDataFile));
  ByteReader reader(file.Bytes);
  // The last four bytes hold the offset of the first record. Ok is tested once, after both seeks
  // and the read between them.
  reader.Seek(file.Bytes.size() - sizeof(int32_t));
  reader.Seek(static_cast<uint32_t>(reader.ReadInt32()));
  if (!reader.Ok()) {
    FailWithText("JANAF.DLP was not found or unreadable. ");
    return {};
  }
  while (reader.Remaining() >= kJanafRecordSize) {
    JanafRecord record;
    Transfer(reader, record);
    if (record.Name == name) return record;
  }
  // Behind the last record only that closing offset may remain; any other rest means that the
  // records do not fill the file evenly.
  const bool whole = reader.Remaining() == sizeof(int32_t);
  FailWithText(whole ? name + " was not found in the database." : "Error while reading JANAF.DAT");
  return {};
}

}  // namespace

void CallJanaf(std::string_view substance, std::span<const Real> inputs, std::span<Real> outputs) {
  if (inputs.size() != 1) return void(FailWithText("Wrong number of inputs for JANAF."));
  if (outputs.size() != 3) return void(FailWithText("Wrong number of outputs for JANAF."));
  const std::optional<JanafRecord> species = FindSpecies(ToUpper(substance));
  if (!species) return;

  const Real t = inputs[0];
  // Written as a negated test, so that a NaN is refused too.
  if (!(static_cast<double>(t) >= species->Tmin && static_cast<double>(t) <= species->Tmax)) {
    return void(
        FailWithText(fmt::format("The data for {} are valid for temperatures between {:4.0f} and {:4.0f} K",
                                 species->Name, species->Tmin, species->Tmax)));
  }
  // A temperature of exactly 1000 takes the high set.
  const std::array<double, 7>& a = t >= kHighRangeStart ? species->High : species->Low;
  outputs[0] = kGasConstant * (a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4]))));
  // This is the integral of outputs[0] over t, with a[5] as its constant; outputs[2] integrates
  // outputs[0] / t and adds a[6].
  outputs[1] =
      kGasConstant * (t * (a[0] + t * (a[1] / 2 + t * (a[2] / 3 + t * (a[3] / 4 + t * a[4] / 5)))) + a[5]);
  outputs[2] = kGasConstant *
               (a[0] * std::log(t) + t * (a[1] + t * (a[2] / 2 + t * (a[3] / 3 + t * a[4] / 4))) + a[6]);
}

}  // namespace zor
