/*
 * Finds the model of a real fluid from its row in the substance table, building it from a built-in
 * data file on first use. A row goes through kAliases to its main fluid, then through kSourceOfRow
 * to an entry of kFluids, which Load reads, checks and hands to its Make function. The finished
 * models sit in static slots, one to a row, and callers get plain pointers that they do not own. A
 * row without a fluid gives null, while a bad data file ends the program.
 */
#include "engine/properties/realfluids/real_fluids.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/substances.h"
#include "engine/properties/realfluids/fluid_file.h"
#include "engine/properties/realfluids/fluids/fluids.h"

namespace zor {
namespace {

// A fluid's data file in fluids/, and what makes its model of the definition there.
struct FluidSource {
  // Must equal Constants.OwnRow in the file, which Load checks.
  Substance Row;
  std::string_view File;
  // Replaced only where a fluid needs a model of its own kind; Load also goes by it when it
  // decides whether the file must state a viscosity.
  std::unique_ptr<RealFluidModel> (*Make)(FluidDefinition) = MakeFluid;
};

// The order here does not matter, as lookups go through kSourceOfRow, but a row should appear
// once: of two entries the later would win. File must match a built-in file's name exactly.
constexpr FluidSource kFluids[] = {
    {Substance::Acetone, "acetone.json"},
    {Substance::AirHa, "air.json"},
    {Substance::Ammonia, "ammonia.json"},
    {Substance::Argon, "argon.json"},
    {Substance::CarbonDioxide, "carbon_dioxide.json"},
    {Substance::CarbonMonoxide, "carbon_monoxide.json"},
    {Substance::Cyclohexane, "cyclohexane.json"},
    {Substance::Deuterium, "deuterium.json"},
    {Substance::Ethane, "ethane.json"},
    {Substance::Ethanol, "ethanol.json"},
    {Substance::Ethylene, "ethylene.json"},
    {Substance::Fluorine, "fluorine.json"},
    {Substance::Helium, "helium.json"},
    {Substance::Hydrogen, "hydrogen.json"},
    {Substance::HydrogenSulfide, "hydrogen_sulfide.json"},
    {Substance::Isobutane, "isobutane.json"},
    {Substance::Isopentane, "isopentane.json"},
    {Substance::Krypton, "krypton.json"},
    {Substance::Methane, "methane.json"},
    {Substance::Methanol, "methanol.json"},
    {Substance::NButane, "n_butane.json"},
    {Substance::NDecane, "n_decane.json"},
    {Substance::NDodecane, "n_dodecane.json"},
    {Substance::NHeptane, "n_heptane.json"},
    {Substance::NHexane, "n_hexane.json"},
    {Substance::NNonane, "n_nonane.json"},
    {Substance::NOctane, "n_octane.json"},
    {Substance::NPentane, "n_pentane.json"},
    {Substance::Neon, "neon.json"},
    {Substance::Nitrogen, "nitrogen.json"},
    {Substance::Oxygen, "oxygen.json"},
    {Substance::ParaHydrogen, "para_hydrogen.json"},
    {Substance::Propane, "propane.json"},
    {Substance::Propylene, "propylene.json"},
    {Substance::R116, "r116.json"},
    {Substance::R123, "r123.json"},
    {Substance::R124, "r124.json"},
    {Substance::R125, "r125.json"},
    {Substance::R134a, "r134a.json"},
    {Substance::R142b, "r142b.json"},
    {Substance::R143a, "r143a.json"},
    {Substance::R152a, "r152a.json"},
    {Substance::R218, "r218.json"},
    {Substance::R22, "r22.json"},
    {Substance::R227ea, "r227ea.json"},
    {Substance::R23, "r23.json"},
    {Substance::R245fa, "r245fa.json"},
    {Substance::R32, "r32.json"},
    {Substance::R41, "r41.json"},
    {Substance::RC318, "rc318.json"},
    {Substance::Siloxane1, "siloxane_1.json"},
    {Substance::Siloxane2, "siloxane_2.json"},
    {Substance::SulfurHexafluoride, "sulfur_hexafluoride.json"},
    {Substance::Toluene, "toluene.json"},
    {Substance::SteamIAPWS, "water.json", MakeWaterFluid},
    {Substance::Xenon, "xenon.json"},
};

// The alias rows have no entry in kFluids, which is what keeps a fluid from being listed twice by
// AllRealFluidModels.
constexpr std::pair<Substance, Substance> kAliases[] = {
    {Substance::R717, Substance::Ammonia},
    {Substance::R744, Substance::CarbonDioxide},
    {Substance::R290, Substance::Propane},
    {Substance::R600, Substance::NButane},
};

// The index into kFluids for each row, or -1. It is worked out at compile time, so an entry whose
// row lies outside the table fails to compile.
constexpr std::array<int, kBuiltInSubstanceRows> kSourceOfRow = [] {
  std::array<int, kBuiltInSubstanceRows> source{};
  // The array starts as zeros, and 0 is a real index: without this, rows that are no fluid would
  // all give the first entry, acetone.
  source.fill(-1);
  for (size_t i = 0; i < std::size(kFluids); ++i)
    source[static_cast<size_t>(kFluids[i].Row)] = static_cast<int>(i);
  return source;
}();

// A built-in file that cannot be read is a defect of the build, which the test that reads every file
// catches; the program cannot go on without the fluid.
[[noreturn]] void Defective(const std::string& message) {
  // Since this never returns, Load can use what it has just checked without another branch.
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

// The checks run in the order of what they need: the file is found, then parsed, and only then are
// its fields looked at.
std::unique_ptr<RealFluidModel> Load(const FluidSource& source) {
  const auto files = BuiltInFluidFiles();
  const auto file =
      std::find_if(files.begin(), files.end(), [&](const BuiltInFile& f) { return f.Name == source.File; });
  if (file == files.end()) Defective("The fluid file " + std::string(source.File) + " is not built in.");
  FluidFileReading reading = ReadFluidFile(file->Name, file->Text);
  if (!reading.Definition) Defective(reading.Error);
  // Catches an entry paired with another fluid's file, which would otherwise give plausible
  // numbers for the wrong substance.
  if (reading.Definition->Constants.OwnRow != static_cast<int>(source.Row)) {
    Defective(std::string(file->Name) +
              ": Constants.OwnRow is not the row of the substance table that names it");
  }
  // Only a model with transport of its own, as water's, may have none in its file.
  if (source.Make == MakeFluid && !reading.Definition->Viscosity) {
    Defective(std::string(file->Name) + ": the field \"Viscosity\" is missing");
  }
  // The definition is moved out, so `reading` must not be used after this.
  return source.Make(std::move(*reading.Definition));
}

// Each fluid is read when it is first asked for, so that a program that uses two fluids reads two files.
struct Slot {
  // A flag for each slot lets different fluids load at the same time, while threads that want the
  // same one wait for a single load. It can be neither copied nor moved, so the slots stay in a
  // fixed array.
  std::once_flag Once;
  std::unique_ptr<RealFluidModel> Model;
};

// `row` must already be within the table, as neither array checks its index. Aliases are not
// followed here; an alias row gives null.
const RealFluidModel* ModelOf(int row) {
  static std::array<Slot, kBuiltInSubstanceRows> slots;
  const int source = kSourceOfRow[static_cast<size_t>(row)];
  if (source < 0) return nullptr;
  Slot& slot = slots[static_cast<size_t>(row)];
  // Once this returns, the model is visible to the calling thread and is not replaced, so it can
  // be read without a lock. Should Load throw, the flag stays unset and the next caller tries
  // again.
  std::call_once(slot.Once, [&] { slot.Model = Load(kFluids[static_cast<size_t>(source)]); });
  return slot.Model.get();
}

}  // namespace

// Any integer may be passed: the range is tested before the row is used as an index.
const RealFluidModel* FindRealFluidModel(int substance_row) {
  if (substance_row < 0 || substance_row >= kBuiltInSubstanceRows) return nullptr;
  for (const auto& [alias, fluid] : kAliases) {
    // The row of R744 becomes that of CarbonDioxide, so both share one slot and give the same
    // pointer.
    if (substance_row == static_cast<int>(alias)) substance_row = static_cast<int>(fluid);
  }
  return ModelOf(substance_row);
}

// Reads every fluid file not yet read, so the first call is costly and stops the program at any
// defective file.
std::vector<const RealFluidModel*> AllRealFluidModels() {
  std::vector<const RealFluidModel*> all;
  for (int row = 0; row < kBuiltInSubstanceRows; ++row) {
    // ModelOf rather than FindRealFluidModel, which would follow the aliases and add four fluids a
    // second time.
    if (const RealFluidModel* model = ModelOf(row)) all.push_back(model);
  }
  return all;
}

}  // namespace zor
