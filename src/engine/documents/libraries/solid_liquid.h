#pragma once

// The tables of properties of solids and liquids that Function Info browses: USERLIB/ZOR_SYSTEM/
// SOLID-LIQUID_PROPS holds one binary lookup file for each material, named after it, with a column for each
// property; an index file names the property functions, and group files list the materials of a group. The
// functions themselves come from a library. docs/libraries.md describes the folder.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/settings.h"

namespace zor {

inline constexpr std::string_view kSolidLiquidIndexName = "SOLID-LIQUID_PROPS.TXT";
inline constexpr std::string_view kSolidLiquidHelpName = "SOLID-LIQUID_PROPS.CHM";

// The groups that a material can be chosen from; the first puts no restriction.
inline constexpr std::array<std::string_view, 8> kMaterialGroups = {
    "All data",   "Metals", "Liquid Metals", "Building Materials",
    "Insulation", "Fluids", "Molten Salts",  "Miscellaneous"};

// The folder under the program's start folder, when it is there.
std::optional<std::filesystem::path> SolidLiquidFolder();
// The groups are offered when the folder has the file of metals.
bool HasMaterialGroups(const std::filesystem::path& folder);

// A line of the index as the list shows it in these units: "k_ [W/m-K] [Btu/hr-ft-R]" is "k_ [W/m-K]" in SI
// and "k_ [Btu/hr-ft-R]" in English units. The specific heat and the vapour pressure follow the energy and
// pressure units whatever the line says. Empty for a line to leave out.
std::string PropertyIndexLine(std::string_view line, const UnitSystemRec& units);
// Every line of the folder's index so; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadPropertyIndex(const std::filesystem::path& folder,
                                                          const UnitSystemRec& units);

// The name of the column that holds a listed property: "k_ [W/m-K]" is in column "K".
std::string PropertyColumnName(std::string_view listed);

// Whether the binary lookup file has a column of that name, in any case. Only the headers are read: the
// values are stepped over. A file whose counts run past its end, or that has no columns, has none.
bool LookupFileHasColumn(const std::filesystem::path& file, std::string_view column);

// The materials that have the property, of the group (any for the first group, or when the group's file is
// missing): the tables in the folder and in its direct subfolders, in that order, each by name.
std::vector<std::string> MaterialsWithProperty(const std::filesystem::path& folder, std::string_view listed,
                                               std::string_view group);

// "k=k_('Aluminum', Temperature)", with "," still as the separator; "no example available" for no material.
std::string SolidLiquidExample(std::string_view listed, std::string_view material);

}  // namespace zor
