/*
 * Keeps the program's list of named constants: finds them by name, gives their values in the units
 * now chosen, and defines, replaces and sorts them. Compiled equations refer to a constant by its
 * position in g_constants.ConstantList, so the order of that list matters to code outside it. A
 * definition therefore appends or overwrites in place, while a whole new list goes through
 * ReplaceConstants, which rewrites the positions in the equations. Values are stored for both unit
 * systems and converted on each reading, so a change of settings needs no update here.
 */
#include "engine/units/constants.h"

#include <algorithm>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kSortedLength = 30;

std::string Cut(std::string_view text) { return std::string(text.substr(0, kMaxConstantText)); }

const std::string& SystemUnits(const ConstantRec& constant) {
  return g_settings.Units.EnglishUnits ? constant.EnglishUnits : constant.SIUnits;
}

Real SystemValue(const ConstantRec& constant) {
  return g_settings.Units.EnglishUnits ? constant.EnglishValue : constant.SIValue;
}

ConstantValue InChosenSIUnits(Real value, const std::string& units) {
  if (units == "kPa") {
    switch (g_settings.Units.PressureUnit) {
      case PressureUnits::Pa:
        return {value * 1000, "Pa"};
      case PressureUnits::Bar:
        return {value * 0.01L, "bar"};
      case PressureUnits::MPa:
        return {value * 0.001L, "MPa"};
      case PressureUnits::KPa:
        break;
    }
  }
  if (g_settings.Units.UsesJoules()) {
    if (units.starts_with("kJ-") || units.starts_with("kJ/")) return {value * 1000, units.substr(1)};
  } else if (units.starts_with("J-") || units.starts_with("J/")) {
    return {value * 0.001L, 'k' + units};
  }
  return {value, units};
}

bool ReadValue(std::string_view text, Real& value) {
  if (const std::optional<Real> number = TextToNumber(text)) {
    value = *number;
    return true;
  }
  Fail(Msg::UnexpectedEvaluationError, text);
  ShowPendingError();
  return false;
}

// Makes the program's constants, numbered by `earlier`, refer to the present list.
void RenumberConstants(EquationRec& equation, const std::vector<ConstantRec>& earlier) {
  std::vector<int32_t>& code = equation.Code;
  // Operands share the array with tokens, so each must be stepped over, or its number would be
  // read as a token.
  for (size_t at = 0; at + 1 < code.size(); ++at) {
    const auto token = static_cast<Token>(code[at]);
    if (!HasOperand(token)) continue;
    int32_t& operand = code[++at];
    if (token != Token::PushNamedConstant) continue;
    const ConstantRec& constant = earlier.at(operand);
    // A constant that the new list lacks is carried over from the old one, so that equations using
    // it still have something to refer to.
    if (!FindConstantIndex(constant.Name)) g_constants.ConstantList.push_back(constant);
    operand = static_cast<int32_t>(FindConstantIndex(constant.Name).value_or(0));
  }
  if (equation.ThenBranch) RenumberConstants(*equation.ThenBranch, earlier);
  if (equation.ElseBranch) RenumberConstants(*equation.ElseBranch, earlier);
}

}  // namespace

ConstantValue GetConstantValue(const ConstantRec& constant) {
  // A string constant gives its string table index as the value and its text in the place of
  // units, so callers must test IsString() before reading units, as the unit walk does.
  if (constant.IsString())
    return {static_cast<Real>(FindOrAddName(constant.SIValueText)), constant.SIValueText};

  const Real value = SystemValue(constant);
  const std::string& units = SystemUnits(constant);
  if (units == "-") return {value, ""};
  if (!g_settings.Units.EnglishUnits) return InChosenSIUnits(value, units);
  if (units == "psia" && g_settings.Units.PressureUnit == PressureUnits::Atm)
    return {value * 0.068046L, "atm"};
  return {value, units};
}

bool IsConstantName(std::string_view name) { return name.ends_with('#') || name.ends_with("#$"); }

std::optional<size_t> FindConstantIndex(std::string_view name) {
  const std::vector<ConstantRec>& list = g_constants.ConstantList;
  for (size_t at = 0; at < list.size(); ++at) {
    // Stored names were cut to kMaxConstantText, so the sought name is cut too, or a long one
    // would never match.
    if (EqualsNoCase(list[at].Name, name.substr(0, kMaxConstantText))) return at;
  }
  return std::nullopt;
}

ConstantValue FindConstant(std::string_view name) {
  if (const auto index = FindConstantIndex(name)) return GetConstantValue(g_constants.ConstantList[*index]);
  g_problem.RecompileRequested = true;
  return {kNotSet, ""};
}

bool DefineConstant(std::string_view name, std::string_view description, std::string_view si_text,
                    std::string_view si_units, std::string_view english_text,
                    std::string_view english_units) {
  ConstantRec constant;
  constant.Name = Cut(name);
  // The cut name is tested, so a name whose closing # lies beyond the limit is refused.
  if (!IsConstantName(constant.Name)) return Fail(Msg::BadConstantName);
  constant.Description = description;
  if (constant.IsString()) {
    constant.SIValueText = RemoveQuoteMarks(si_text);
    if (Failed()) return false;
  } else {
    if (!ReadValue(si_text, constant.SIValue) || !ReadValue(english_text, constant.EnglishValue))
      return false;
    constant.SIValueText = Cut(si_text);
    constant.EnglishValueText = Cut(english_text);
    constant.SIUnits = Cut(StripSquareBrackets(si_units));
    constant.EnglishUnits = Cut(StripSquareBrackets(english_units));
  }

  const std::optional<size_t> index = FindConstantIndex(name);
  if (!index) {
    g_constants.ConstantList.push_back(std::move(constant));
    return true;
  }
  ConstantRec& existing = g_constants.ConstantList[*index];
  // Both values are read under the present settings, so a change is judged in the unit system in
  // force.
  if (GetConstantValue(existing).Value != GetConstantValue(constant).Value) {
    g_constants.ConstantRedefined = true;
    g_warnings.WarningSource = nullptr;
    AddWarning(MessageText(Msg::ConstantChanged, name));
  }
  // The first spelling stays, and overwriting in place keeps the positions held by compiled
  // equations valid.
  constant.Name = existing.Name;
  existing = std::move(constant);
  return true;
}

void ReplaceConstants(std::vector<ConstantRec> constants) {
  // The old list must outlive the loops, since the operands still count by it: one that meant
  // position 2 is looked up there by name and becomes, say, 5.
  const std::vector<ConstantRec> earlier = std::exchange(g_constants.ConstantList, std::move(constants));
  for (const auto& module : g_problem.ModuleList) {
    for (const auto& equation : module->Equations) RenumberConstants(*equation, earlier);
  }
  for (const RoutineRec& routine : g_problem.Routines) {
    for (const auto& statement : routine.Statements) RenumberConstants(*statement, earlier);
  }
}

// This moves entries without touching compiled equations.
void SortConstants(std::vector<ConstantRec>& constants, ConstantColumn column, bool ascending) {
  // Texts that agree in their first 30 characters keep their order.
  const auto before = [](std::string_view a, std::string_view b) {
    return CompareNoCase(a.substr(0, kSortedLength), b.substr(0, kSortedLength)) < 0;
  };
  const auto precedes = [column, before](const ConstantRec& a, const ConstantRec& b) {
    switch (column) {
      case ConstantColumn::Name:
        return before(a.Name, b.Name);
      case ConstantColumn::Description:
        return before(a.Description, b.Description);
      case ConstantColumn::Units:
        return before(SystemUnits(a), SystemUnits(b));
      case ConstantColumn::Value:
        break;
    }
    return SystemValue(a) < SystemValue(b);
  };
  std::stable_sort(constants.begin(), constants.end(), [&](const ConstantRec& a, const ConstantRec& b) {
    // Descending order swaps the arguments rather than negating the result, which would call equal
    // entries out of order and break the strict ordering that the sort requires.
    return ascending ? precedes(a, b) : precedes(b, a);
  });
}

}  // namespace zor
