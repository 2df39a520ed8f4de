/*
 * Fills and searches the table of fluids, in which a row's position is the fluid's id.
 * BuildFluidCatalogue has to run first: it sets the fixed rows, and additions are appended behind
 * them. LoadUserPropertyFiles walks the library folders, and each file passes through
 * LoadPropertyFile to AddSubstance, which rejects a taken name or a full table. Failures travel up
 * as false or an empty optional with the shared error set, until the folder scan shows the message
 * and clears it. Only the title line of a file is used here; the row keeps the path for later
 * reading.
 */
#include "engine/core/substances.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/settings.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kLongestName = 30;

struct BuiltInSubstance {
  Substance Id;
  std::string_view Name;
  SubstanceKind Kind;
  int HelpTopic;
};

// BuildFluidCatalogue places each row by its Id, so the order of this list has no effect, but an
// Id may appear only once. Help topics are not unique and cannot identify a fluid: Steam,
// Steam_NBS, R718 and Ice share 295.
constexpr BuiltInSubstance kBuiltInSubstances[] = {
    {Substance::Defer, "DEFER", SubstanceKind::Deferred, 0},
    {Substance::Air, "Air", SubstanceKind::IdealGas, 261},
    {Substance::AirH2O, "AirH2O", SubstanceKind::MoistAir, 262},
    {Substance::AmmoniaMh, "Ammonia_mh", SubstanceKind::Correlation, 263},
    {Substance::CH4, "CH4", SubstanceKind::IdealGas, 264},
    {Substance::C2H6, "C2H6", SubstanceKind::IdealGas, 265},
    {Substance::C3H8, "C3H8", SubstanceKind::IdealGas, 266},
    {Substance::C4H10, "C4H10", SubstanceKind::IdealGas, 267},
    {Substance::CO, "CO", SubstanceKind::IdealGas, 268},
    {Substance::CO2, "CO2", SubstanceKind::IdealGas, 269},
    {Substance::H2, "H2", SubstanceKind::IdealGas, 270},
    {Substance::H2O, "H2O", SubstanceKind::IdealGas, 271},
    {Substance::N2, "N2", SubstanceKind::IdealGas, 272},
    {Substance::NO2, "NO2", SubstanceKind::IdealGas, 273},
    {Substance::O2, "O2", SubstanceKind::IdealGas, 274},
    {Substance::R11, "R11", SubstanceKind::Correlation, 275},
    {Substance::R12, "R12", SubstanceKind::Correlation, 276},
    {Substance::R123, "R123", SubstanceKind::RealFluid, 279},
    {Substance::R13, "R13", SubstanceKind::Correlation, 277},
    {Substance::R134aMh, "R134a_mh", SubstanceKind::Correlation, 280},
    {Substance::R14, "R14", SubstanceKind::Correlation, 278},
    {Substance::R22Mh, "R22_mh", SubstanceKind::Correlation, 281},
    {Substance::R114, "R114", SubstanceKind::Correlation, 282},
    {Substance::R500, "R500", SubstanceKind::Correlation, 283},
    {Substance::R502, "R502", SubstanceKind::Correlation, 284},
    {Substance::SO2, "SO2", SubstanceKind::IdealGas, 285},
    {Substance::Steam, "Steam", SubstanceKind::Correlation, 295},
    {Substance::NO, "NO", SubstanceKind::IdealGas, 287},
    {Substance::Nitrogen, "Nitrogen", SubstanceKind::RealFluid, 288},
    {Substance::CarbonDioxide, "CarbonDioxide", SubstanceKind::RealFluid, 289},
    {Substance::Water, "Water", SubstanceKind::Correlation, 286},
    {Substance::Oxygen, "Oxygen", SubstanceKind::RealFluid, 290},
    {Substance::PropaneMh, "Propane_mh", SubstanceKind::Correlation, 291},
    {Substance::Helium, "Helium", SubstanceKind::RealFluid, 292},
    {Substance::Ethylene, "Ethylene", SubstanceKind::RealFluid, 346},
    {Substance::NPentane, "n-Pentane", SubstanceKind::RealFluid, 294},
    {Substance::SteamNBS, "Steam_NBS", SubstanceKind::Correlation, 295},
    {Substance::R32, "R32", SubstanceKind::RealFluid, 296},
    {Substance::R141b, "R141b", SubstanceKind::Correlation, 297},
    {Substance::R290, "R290", SubstanceKind::RealFluid, 291},
    {Substance::R600, "R600", SubstanceKind::RealFluid, 316},
    {Substance::R717, "R717", SubstanceKind::RealFluid, 263},
    {Substance::R718, "R718", SubstanceKind::Correlation, 295},
    {Substance::R744, "R744", SubstanceKind::RealFluid, 298},
    {Substance::R407C, "R407C", SubstanceKind::Correlation, 299},
    {Substance::R410A, "R410A", SubstanceKind::Correlation, 300},
    {Substance::R404A, "R404A", SubstanceKind::Correlation, 301},
    {Substance::R134a, "R134a", SubstanceKind::RealFluid, 302},
    {Substance::Ethane, "Ethane", SubstanceKind::RealFluid, 303},
    {Substance::R23, "R23", SubstanceKind::RealFluid, 345},
    {Substance::Ammonia, "Ammonia", SubstanceKind::RealFluid, 304},
    {Substance::Methane, "Methane", SubstanceKind::RealFluid, 305},
    {Substance::Propane, "Propane", SubstanceKind::RealFluid, 313},
    {Substance::Isobutane, "Isobutane", SubstanceKind::RealFluid, 314},
    {Substance::NButane, "n-Butane", SubstanceKind::RealFluid, 316},
    {Substance::Neon, "Neon", SubstanceKind::RealFluid, 317},
    {Substance::SteamIAPWS, "Steam_IAPWS", SubstanceKind::RealFluid, 331},
    {Substance::R22, "R22", SubstanceKind::RealFluid, 340},
    {Substance::R152a, "R152a", SubstanceKind::RealFluid, 341},
    {Substance::Argon, "Argon", SubstanceKind::RealFluid, 342},
    {Substance::Isopentane, "Isopentane", SubstanceKind::RealFluid, 348},
    {Substance::Propylene, "Propylene", SubstanceKind::RealFluid, 349},
    {Substance::RC318, "RC318", SubstanceKind::RealFluid, 354},
    {Substance::R507A, "R507A", SubstanceKind::Correlation, 352},
    {Substance::Methanol, "Methanol", SubstanceKind::RealFluid, 353},
    {Substance::Hydrogen, "Hydrogen", SubstanceKind::RealFluid, 363},
    {Substance::C2H4, "C2H4", SubstanceKind::IdealGas, 369},
    {Substance::CarbonMonoxide, "CarbonMonoxide", SubstanceKind::RealFluid, 372},
    {Substance::NHexane, "n-Hexane", SubstanceKind::RealFluid, 373},
    {Substance::C2H2, "C2H2", SubstanceKind::IdealGas, 374},
    {Substance::C8H18, "C8H18", SubstanceKind::IdealGas, 375},
    {Substance::C6H14, "C6H14", SubstanceKind::IdealGas, 376},
    {Substance::C2H5OH, "C2H5OH", SubstanceKind::IdealGas, 386},
    {Substance::R125, "R125", SubstanceKind::RealFluid, 404},
    {Substance::AirHa, "Air_ha", SubstanceKind::RealFluid, 405},
    {Substance::Xenon, "Xenon", SubstanceKind::RealFluid, 406},
    {Substance::R508B, "R508B", SubstanceKind::Correlation, 410},
    {Substance::Ice, "Ice", SubstanceKind::Correlation, 295},
    {Substance::Cyclohexane, "Cyclohexane", SubstanceKind::RealFluid, 417},
    {Substance::Deuterium, "Deuterium", SubstanceKind::RealFluid, 424},
    {Substance::Ethanol, "Ethanol", SubstanceKind::RealFluid, 450},
    {Substance::NOctane, "n-Octane", SubstanceKind::RealFluid, 452},
    {Substance::R143a, "R143a", SubstanceKind::RealFluid, 453},
    {Substance::SulfurHexafluoride, "SulfurHexafluoride", SubstanceKind::RealFluid, 454},
    {Substance::NHeptane, "n-Heptane", SubstanceKind::RealFluid, 456},
    {Substance::R116, "R116", SubstanceKind::RealFluid, 475},
    {Substance::R124, "R124", SubstanceKind::RealFluid, 476},
    {Substance::Krypton, "Krypton", SubstanceKind::RealFluid, 478},
    {Substance::HydrogenSulfide, "HydrogenSulfide", SubstanceKind::RealFluid, 492},
    {Substance::NDodecane, "n-Dodecane", SubstanceKind::RealFluid, 495},
    {Substance::Fluorine, "Fluorine", SubstanceKind::RealFluid, 496},
    {Substance::Toluene, "Toluene", SubstanceKind::RealFluid, 500},
    {Substance::C5H12, "C5H12", SubstanceKind::IdealGas, 501},
    {Substance::R227ea, "R227ea", SubstanceKind::RealFluid, 502},
    {Substance::He, "He", SubstanceKind::IdealGas, 540},
    {Substance::R423A, "R423A", SubstanceKind::RealFluid, 541},
    {Substance::Ar, "Ar", SubstanceKind::IdealGas, 543},
    {Substance::R218, "R218", SubstanceKind::RealFluid, 550},
    {Substance::R245fa, "R245fa", SubstanceKind::RealFluid, 566},
    {Substance::R41, "R41", SubstanceKind::RealFluid, 568},
    {Substance::NNonane, "n-Nonane", SubstanceKind::RealFluid, 569},
    {Substance::R142b, "R142b", SubstanceKind::RealFluid, 570},
    {Substance::NDecane, "n-Decane", SubstanceKind::RealFluid, 572},
    {Substance::CH3OH, "CH3OH", SubstanceKind::IdealGas, 0},
    {Substance::ParaHydrogen, "ParaHydrogen", SubstanceKind::RealFluid, 585},
    {Substance::Siloxane1, "Siloxane_1", SubstanceKind::RealFluid, 592},
    {Substance::Siloxane2, "Siloxane_2", SubstanceKind::RealFluid, 593},
    {Substance::Acetone, "Acetone", SubstanceKind::RealFluid, 594},
    {Substance::R1234yf, "R1234yf", SubstanceKind::Correlation, 595},
};
// Compares the number of rows only. A repeated Id would still compile, overwrite one record and
// leave another without a name.
static_assert(std::size(kBuiltInSubstances) == kBuiltInSubstanceRows);

// The first line that is not a comment: the name, and perhaps "|" and a description.
std::string TitleLine(std::string_view text) {
  for (const std::string& line : SplitLines(text)) {
    if (!line.starts_with("//")) return line;
  }
  // Reached for a file of comments alone. LoadPropertyFile takes the empty title as a format
  // error.
  return {};
}

// The result is false in every case, so a caller can report and leave in one statement. The text
// is fetched after Fail because it has to describe the error just set.
bool FailToRead(const Path& file, IOError error) {
  Fail(Msg::FileReadError, static_cast<int>(error), TextFromPath(file));
  g_error.ErrorText = PendingErrorText();
  return false;
}

// Stops at the first file that fails, so that a full table costs one message and not one a file.
void ScanPropertyFiles(const Path& folder, std::string_view extension) {
  for (const Path& file : ListFiles(folder, extension)) {
    if (LoadPropertyFile(file)) continue;
    ShowMessageBox(PendingErrorText(), MessageKind::Error);
    // Cleared only after the message has used the pending text, so that the next scan starts
    // without this error. The return ends the scan of this folder and extension;
    // LoadUserPropertyFiles still goes on to the others.
    ClearError();
    return;
  }
}

}  // namespace

std::optional<Substance> FindSubstance(std::string_view name) {
  // The rows keep their names in upper case, so folding the query once is enough for a match in
  // any case.
  const std::string key = ToUpper(name);
  // Starts at 1 to pass over the Defer row. With an empty table SubstanceCount() is -1 and the
  // loop does not run.
  for (int row = 1; row <= SubstanceCount(); ++row) {
    if (g_substances[row].UpperName == key) return static_cast<Substance>(row);
  }
  return std::nullopt;
}

std::vector<Substance> SortedSubstances() {
  std::vector<Substance> sorted;
  for (int row = 1; row <= SubstanceCount(); ++row) sorted.push_back(static_cast<Substance>(row));
  // Compares character by character, not by numeric value: R123 and R1234yf both come before R125.
  std::sort(sorted.begin(), sorted.end(),
            [](Substance a, Substance b) { return SubstanceAt(a).UpperName < SubstanceAt(b).UpperName; });
  return sorted;
}

std::optional<Substance> AddSubstance(std::string_view name, SubstanceKind kind) {
  // Cut before the duplicate test, so that the test sees the name as it will be stored. Two names
  // that agree in their first 30 characters therefore count as the same.
  name = name.substr(0, kLongestName);
  // The limit applies to the last row number, not to the number of rows. With the built-in rows
  // ending at 108, there is room for 117 more, the last of them at row 225.
  if (SubstanceCount() >= kMaxSubstances) {
    Fail(Msg::TooManySubstances, kMaxSubstances);
    return std::nullopt;
  }
  // Covers built-in and added rows alike, so a property file titled "water" is refused because of
  // the built-in Water.
  if (FindSubstance(name)) {
    Fail(Msg::DuplicateFluid, name);
    return std::nullopt;
  }
  g_substances.push_back({.Name = std::string(name), .UpperName = ToUpper(name), .Kind = kind});
  // The row just appended is the last one, so its number is the new id. The first addition to the
  // 109 built-in rows makes 110 rows and gets id 109.
  return static_cast<Substance>(SubstanceCount());
}

void BuildFluidCatalogue() {
  // Drops added rows from the back, so ids handed out for them are no longer valid. The built-in
  // rows stay where they are in the deque.
  g_substances.resize(kBuiltInSubstanceRows);
  for (const BuiltInSubstance& row : kBuiltInSubstances) {
    // Assigns a whole new record, which also puts the fields not listed here, such as
    // RefStateOption and Used, back to their defaults.
    SubstanceAt(row.Id) = {std::string(row.Name), ToUpper(row.Name), row.Kind, row.HelpTopic};
  }
}

bool LoadPropertyFile(const Path& file) {
  const FileText contents = ReadFileText(file);
  if (!contents) return FailToRead(file, contents.Error);
  const std::string title = TitleLine(contents.Text);
  const size_t bar = title.find('|');
  // Without a bar, find gives npos and substr takes the whole line. For "MyGas | test mixture" the
  // name is "MyGas". The view points into title, which has to stay unchanged while name is in use.
  const std::string_view name = Trim(std::string_view(title).substr(0, bar));
  if (name.empty()) return FailToRead(file, IOError::InvalidFormat);

  // The extension alone decides the kind: ".MHE" gives a correlation and anything else an ideal
  // gas.
  const std::optional<Substance> id =
      AddSubstance(name, HasExtension(file, ".MHE") ? SubstanceKind::Correlation : SubstanceKind::IdealGas);
  // AddSubstance has already set the error, so there is nothing to add here.
  if (!id) return false;
  // The data are read at the first use, when the current folder may be another.
  std::error_code ignored;
  SubstanceAt(*id).FilePath = std::filesystem::absolute(file, ignored);
  // The text after the bar is kept untrimmed: "MyGas | test mixture" gives a description that
  // begins with a blank.
  if (bar != title.npos) SubstanceAt(*id).Description = title.substr(bar + 1);
  return true;
}

// The order of folders settles name clashes. The user's folder is scanned first, so a later file
// with the same name is the one refused as a duplicate.
void LoadUserPropertyFiles() {
  const Path own_library = g_folders.StartFolder / "USERLIB";
  std::vector<Path> scanned;
  for (const Path& name :
       {g_preferences.FolderList[kUserLibraryFolder], own_library, own_library / "mhe Property Files"}) {
    // The user's folder may be one of the program's own.
    std::error_code missing;
    // A folder that is not found becomes an empty path, for which canonical reports an error
    // instead of throwing. Canonical paths also resolve links and relative parts, so one folder
    // reached by two routes compares equal.
    const Path folder = std::filesystem::canonical(FindFolder(name).value_or(Path()), missing);
    // Scanning a folder twice would make its first substance fail as a duplicate of itself and
    // show a needless message.
    if (missing || std::find(scanned.begin(), scanned.end(), folder) != scanned.end()) continue;
    scanned.push_back(folder);
    ScanPropertyFiles(folder, ".MHE");
    ScanPropertyFiles(folder, ".IDG");
  }
}

}  // namespace zor
