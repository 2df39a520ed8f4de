/*
 * Fills the global unit table, either from the text of UNITS.TXT or from a stored binary copy, and
 * answers lookups and browsing from it. Both ways gather a complete vector of units first and then
 * replace the whole table, whose constructor builds the index by name. FindUnit goes through that
 * index, while the listing functions scan the units in their stored order.
 */
#include "engine/units/unit_table.h"

#include <algorithm>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/platform/bytes.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kMaxUnitName = 40;
// ReadUnitTable measures the remaining data by this before it allocates, so it has to follow any
// change to the fields in Transfer.
constexpr size_t kStoredUnitSize = 190;
constexpr size_t kStoredLinksSize = 8;

// A group's formula, such as "M/L-T^2)". An exponent is a single digit.
DimensionVector ReadFormula(std::string_view formula) {
  DimensionVector dimensions = {};
  int sign = 1;
  for (size_t at = 0; at < formula.size(); ++at) {
    // A second slash turns the sign back. Characters that are not dimension letters are skipped,
    // so "M/L-T^2)" gives M 1, L -1 and T -2.
    if (formula[at] == '/') sign = -sign;
    const size_t dimension = kDimensionLetters.find(ToUpper(formula[at]));
    if (dimension == std::string_view::npos) continue;
    int exponent = 1;
    if (formula.substr(at + 1).starts_with('^')) {
      // A caret with no digit after it gives 0, and its letter then adds nothing.
      exponent = at + 2 < formula.size() && IsDigit(formula[at + 2]) ? formula[at + 2] - '0' : 0;
    }
    dimensions[dimension] += sign * exponent;
  }
  return dimensions;
}

// What the units under a header have in common.
UnitRec ReadGroupHeader(std::string_view header) {
  const size_t open = header.find('(');
  UnitRec pattern;
  // The cut comes just before the parenthesis, so "Length (L)" keeps its blank, which
  // ListDerivedUnits relies on when it compares groups.
  pattern.Group = header.substr(0, std::min(open, kMaxUnitName));
  if (open != std::string_view::npos) pattern.Measure.Dimensions = ReadFormula(header.substr(open + 1));
  return pattern;
}

struct UnitsFile {
  std::vector<UnitRec> Units;
  std::string Complaint;  // about the line that ended the reading
};

UnitsFile ReadUnitsFile(std::string_view text) {
  UnitsFile file;
  // Empty until the first header, so lines above that are skipped.
  std::optional<UnitRec> pattern;
  for (const std::string& written : SplitLines(text)) {
    const std::string_view trimmed = TrimLeft(written);
    if (trimmed.starts_with('$')) {
      pattern = ReadGroupHeader(trimmed.substr(1));
      continue;
    }
    if (!pattern || trimmed.empty() || trimmed.starts_with('}')) continue;

    // A line that starts with a dollar sign is a header, so a unit of that name is written "#$" in
    // the file.
    const std::string line = ReplaceAll(trimmed, "#$", "$");
    const size_t blank = line.find_first_of(" \t");
    if (blank == std::string::npos) {
      file.Complaint = MessageText(Msg::BadUnitsFileFormat, line);
      break;
    }
    const std::string_view factor_text = Trim(std::string_view(line).substr(blank));
    const std::optional<Real> factor = TextToNumber(LocalizeDecimalPoint(factor_text));
    if (!factor) {
      file.Complaint = MessageText(Msg::NotANumber, factor_text, written);
      break;
    }
    // The copy brings the group and dimensions of the latest header; only the name and the factor
    // come from this line.
    UnitRec& unit = file.Units.emplace_back(*pattern);
    unit.Name = line.substr(0, std::min(blank, kMaxUnitName));
    unit.Measure.Factor = *factor;
  }
  return file;
}

// Serves both WriteUnitTable and ReadUnitTable, so the order of these calls is the stored layout.
// Changing it makes copies written earlier unreadable.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, UnitRec>& unit) {
  stream.ShortString(unit.Name, kMaxUnitName);
  stream.Extended(unit.Measure.Factor);
  for (auto& exponent : unit.Measure.Dimensions) stream.Extended(exponent);
  stream.ShortString(unit.Group, kMaxUnitName);
  stream.Reserved(kStoredLinksSize);
}

}  // namespace

UnitTable::UnitTable(std::vector<UnitRec> units) : units_(std::move(units)) {
  for (size_t at = 0; at < units_.size(); ++at) {
    // try_emplace leaves an existing entry alone, so First stays at the earliest place while Last
    // moves on: a name at 3 and 17 gets First 3 and Last 17. Being indices, they stay valid when
    // the table is moved.
    places_.try_emplace(ToUpper(units_[at].Name), Places{at, at}).first->second.Last = at;
  }
}

// The index is keyed in upper case, so the caller has to convert the name first. The pointer leads
// into the table and must not be kept past its replacement.
const UnitRec* UnitTable::Find(const std::string& upper_name, UnitSearch search) const {
  const auto found = places_.find(upper_name);
  if (found == places_.end()) return nullptr;
  return &units_[search == UnitSearch::First ? found->second.First : found->second.Last];
}

std::optional<UnitMeasure> FindUnit(std::string_view name, UnitSearch search) {
  const std::string upper = ToUpper(Trim(name));
  if (const UnitRec* unit = g_unit_table.Find(upper, search)) return unit->Measure;
  // Tried after the table, so an entry named DIM there would win. An empty name also counts as
  // dimensionless.
  if (upper.empty() || upper == "DIM") return UnitMeasure{};

  FailWithHelp(kUnitsHelpTopic, Contains(upper, '*') ? Msg::UnknownUnitUseHyphen : Msg::UnknownUnit, upper);
  g_error.ErrorText = MessageText(g_error.ErrorNumber);
  return std::nullopt;
}

void LoadUnitTable(const std::filesystem::path& folder) {
  const std::optional<Path> path = FindFile(folder / "UNITS.TXT");
  if (!path || g_mode.DistributableMode) return;
  const FileText text = ReadFileText(*path);
  if (!text) return;

  UnitsFile file = ReadUnitsFile(text.Text);
  if (!file.Complaint.empty()) ShowMessageBox(file.Complaint);
  // Reached after a complaint too, with the units read so far. Replacing the whole object also
  // drops ParsedTexts, whose measures were worked out with the old units.
  g_unit_table = UnitTable(std::move(file.Units));
}

void WriteUnitTable(ByteWriter& writer) {
  writer.Int16(g_unit_table.Units().size());
  for (const UnitRec& unit : g_unit_table.Units()) Transfer(writer, unit);
}

bool ReadUnitTable(ByteReader& reader) {
  const int count = std::max<int>(reader.ReadInt16(), 0);
  // Checked before the vector is sized, so a damaged count cannot ask for more units than the data
  // could hold.
  if (!reader.CanHold(count, kStoredUnitSize)) return false;
  std::vector<UnitRec> units(count);
  for (UnitRec& unit : units) Transfer(reader, unit);
  // Tested once, after the last unit; until then the present table is untouched.
  if (!reader.Ok()) return false;
  g_unit_table = UnitTable(std::move(units));
  return true;
}

std::vector<std::string> ListUnitGroups() {
  std::vector<std::string> groups;
  for (const UnitRec& unit : g_unit_table.Units()) {
    // Groups are gathered from the units, so a header with no units under it is not listed.
    if (std::find(groups.begin(), groups.end(), unit.Group) == groups.end()) groups.push_back(unit.Group);
  }
  return groups;
}

UnitGroup ListGroupUnits(std::string_view group) {
  UnitGroup listed;
  std::vector<std::string>& names = listed.Names;
  for (const UnitRec& unit : g_unit_table.Units()) {
    if (unit.Group != group) continue;
    // Units under one header share its dimensions, so the first one found gives the formula.
    if (names.empty()) listed.Formula = FormatDimensions(unit.Measure.Dimensions);
    names.push_back(unit.Name);
  }
  // A percent or dollar sign at the head trades places with the second name; a group of one is
  // left as it is.
  if (names.size() > 1 && (names[0] == "%" || names[0] == "$")) std::swap(names[0], names[1]);
  return listed;
}

std::vector<std::string> ListDerivedUnits(std::string_view group) {
  struct Derivation {
    std::string_view Group;
    std::string_view BaseGroup;
    std::string_view Suffix;
  };
  constexpr Derivation kDerivations[] = {
      {"Area ", "Length ", "^2"},
      {"Volume ", "Length ", "^3"},
      {"Velocity ", "Length ", "/s"},
      {"Power ", "Energy ", "/s"},
  };
  for (const Derivation& derivation : kDerivations) {
    // The comparison is exact, so the group has to come with its trailing blank.
    if (derivation.Group != group) continue;
    std::vector<std::string> names = ListGroupUnits(derivation.BaseGroup).Names;
    for (std::string& name : names) name += derivation.Suffix;
    return names;
  }
  return {};
}

}  // namespace zor
