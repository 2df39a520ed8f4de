#pragma once

// The table of substances that property calls can name: the built-in ones, then those of user property files
// and the gases added while a problem runs.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// A row of the table, which is also the fluid's id. Added rows follow the named ones.
enum class Substance : int32_t {
  Defer = 0,  // named by a string variable, so known only when the call runs
  Air = 1,
  AirH2O = 2,
  AmmoniaMh = 3,
  CH4 = 4,
  C2H6 = 5,
  C3H8 = 6,
  C4H10 = 7,
  CO = 8,
  CO2 = 9,
  H2 = 10,
  H2O = 11,
  N2 = 12,
  NO2 = 13,
  O2 = 14,
  R11 = 15,
  R12 = 16,
  R123 = 17,
  R13 = 18,
  R134aMh = 19,
  R14 = 20,
  R22Mh = 21,
  R114 = 22,
  R500 = 23,
  R502 = 24,
  SO2 = 25,
  Steam = 26,
  NO = 27,
  Nitrogen = 28,
  CarbonDioxide = 29,
  Water = 30,
  Oxygen = 31,
  PropaneMh = 32,
  Helium = 33,
  Ethylene = 34,
  NPentane = 35,
  SteamNBS = 36,
  R32 = 37,
  R141b = 38,
  R290 = 39,
  R600 = 40,
  R717 = 41,
  R718 = 42,
  R744 = 43,
  R407C = 44,
  R410A = 45,
  R404A = 46,
  R134a = 47,
  Ethane = 48,
  R23 = 49,
  Ammonia = 50,
  Methane = 51,
  Propane = 52,
  Isobutane = 53,
  NButane = 54,
  Neon = 55,
  SteamIAPWS = 56,
  R22 = 57,
  R152a = 58,
  Argon = 59,
  Isopentane = 60,
  Propylene = 61,
  RC318 = 62,
  R507A = 63,
  Methanol = 64,
  Hydrogen = 65,
  C2H4 = 66,
  CarbonMonoxide = 67,
  NHexane = 68,
  C2H2 = 69,
  C8H18 = 70,
  C6H14 = 71,
  C2H5OH = 72,
  R125 = 73,
  AirHa = 74,
  Xenon = 75,
  R508B = 76,
  Ice = 77,
  Cyclohexane = 78,
  Deuterium = 79,
  Ethanol = 80,
  NOctane = 81,
  R143a = 82,
  SulfurHexafluoride = 83,
  NHeptane = 84,
  R116 = 85,
  R124 = 86,
  Krypton = 87,
  HydrogenSulfide = 88,
  NDodecane = 89,
  Fluorine = 90,
  Toluene = 91,
  C5H12 = 92,
  R227ea = 93,
  He = 94,
  R423A = 95,
  Ar = 96,
  R218 = 97,
  R245fa = 98,
  R41 = 99,
  NNonane = 100,
  R142b = 101,
  NDecane = 102,
  CH3OH = 103,
  ParaHydrogen = 104,
  Siloxane1 = 105,
  Siloxane2 = 106,
  Acetone = 107,
  R1234yf = 108,
};

inline constexpr int kBuiltInSubstanceRows = 109;
inline constexpr int kMaxSubstances = 225;

enum class SubstanceKind : int32_t {
  RealFluid = -2,  // has an equation of state
  Deferred = 0,
  IdealGas = 1,
  Correlation = 2,  // steam, ice and the Martin-Hou refrigerants
  MoistAir = 3,
  NasaGas = 11,
};

enum class ReferenceState : uint8_t { DFT = 0, NBP = 1, ASH = 2, IIR = 3 };

struct SubstanceRec {
  std::string Name;
  std::string UpperName;
  SubstanceKind Kind = SubstanceKind::Deferred;
  int HelpTopic = 0;               // of a built-in substance
  std::filesystem::path FilePath;  // of a user property file
  std::string Description;         // from that file

  // These change with the problem.
  ReferenceState RefStateOption = ReferenceState::DFT;
  bool Used = false;
};

// Indexed by Substance. Adding a row leaves references to the others valid.
inline std::deque<SubstanceRec> g_substances;

inline SubstanceRec& SubstanceAt(Substance id) { return g_substances[static_cast<size_t>(id)]; }
// The number of the last row.
inline int SubstanceCount() { return static_cast<int>(g_substances.size()) - 1; }

// By name in any case; never Substance::Defer.
std::optional<Substance> FindSubstance(std::string_view name);
// All but Substance::Defer, ordered by upper-case name.
std::vector<Substance> SortedSubstances();

// Appends a row. A full table or a name that is taken sets the error.
std::optional<Substance> AddSubstance(std::string_view name, SubstanceKind kind);

// Resets the table to the built-in rows.
void BuildFluidCatalogue();
// Appends the substance of a ".MHE" or ".IDG" file, or sets the error.
bool LoadPropertyFile(const std::filesystem::path& file);
// Loads the property files of the user's library folder and of USERLIB, showing each failure.
void LoadUserPropertyFiles();

}  // namespace zor
