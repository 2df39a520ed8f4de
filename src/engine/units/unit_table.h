#pragma once

// The named units of measure, as UNITS.TXT defines them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/units/dimensions.h"

namespace zor {

class ByteReader;
class ByteWriter;

inline constexpr int kUnitsHelpTopic = 182;

struct UnitRec {
  std::string Name;
  UnitMeasure Measure;
  std::string Group;  // with the blank that follows it in the file: "Length "
};

// A name may stand in two groups: a ton is a mass and a power.
enum class UnitSearch { First, Last };

class UnitTable {
 public:
  UnitTable() = default;
  explicit UnitTable(std::vector<UnitRec> units);

  const std::vector<UnitRec>& Units() const { return units_; }
  const UnitRec* Find(const std::string& upper_name, UnitSearch search) const;

  // The texts that ParseUnitString has read with this table.
  std::unordered_map<std::string, UnitMeasure> ParsedTexts;

 private:
  struct Places {
    size_t First;
    size_t Last;
  };

  std::vector<UnitRec> units_;
  std::unordered_map<std::string, Places> places_;  // by upper-case name
};
inline UnitTable g_unit_table;

// The unit of that name, in any case. "dim" is always known; another unknown name sets the error.
std::optional<UnitMeasure> FindUnit(std::string_view name, UnitSearch search = UnitSearch::First);

// Reads UNITS.TXT in `folder`, if there is one, in place of the earlier table. A faulty line is reported and
// ends the reading: the table is then the units above that line.
void LoadUnitTable(const std::filesystem::path& folder);

// The copy that a distributable program carries. A damaged one gives false and changes nothing.
void WriteUnitTable(ByteWriter& writer);
bool ReadUnitTable(ByteReader& reader);

// For browsing: the groups in file order, and what one of them holds.
std::vector<std::string> ListUnitGroups();

struct UnitGroup {
  std::string Formula;
  std::vector<std::string> Names;
};
UnitGroup ListGroupUnits(std::string_view group);

// The units that a group borrows from another: ft^2 for areas, Btu/s for power.
std::vector<std::string> ListDerivedUnits(std::string_view group);

}  // namespace zor
