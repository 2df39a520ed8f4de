#pragma once

// The named constants that equations may use: g#, R#, sigma#.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/number_format.h"

namespace zor {

class ByteReader;
class ByteWriter;

// The longest name, value text or unit text of a constant.
inline constexpr std::size_t kMaxConstantText = 30;

// How a value that was converted from the other unit system is written.
inline constexpr NumberFormatRec kConvertedConstantFormat = {NumberStyle::Exponential, 6};

struct ConstantRec {
  std::string Name;  // ends with "#", or with "#$" for a string constant
  std::string Description;
  std::string SIValueText;  // as entered; the string itself for a string constant
  std::string EnglishValueText;
  Real SIValue = 0;  // unused by a string constant
  Real EnglishValue = 0;
  std::string SIUnits;
  std::string EnglishUnits;

  bool IsString() const { return Name.ends_with('$'); }
  bool operator==(const ConstantRec&) const = default;
};

struct ConstantsState {
  // Compiled equations refer to a constant by its position here.
  std::vector<ConstantRec> ConstantList;
  // DefineConstant changed a value that equations already compiled may have used. The compiler
  // reads and clears it.
  bool ConstantRedefined = false;
  // As the program's Constants.txt gives them; the user's file holds the others.
  std::vector<ConstantRec> ProgramFileConstants;
};
inline ConstantsState g_constants;

// For a string constant, Value is its index in the string table and Units is its text.
struct ConstantValue {
  Real Value = 0;
  std::string Units;
};

// The value in the current unit system, adjusted to its pressure and energy units.
ConstantValue GetConstantValue(const ConstantRec& constant);

// Whether the name ends in "#" or "#$".
bool IsConstantName(std::string_view name);

// The position in ConstantList of the constant of that name, in any case.
std::optional<std::size_t> FindConstantIndex(std::string_view name);

// GetConstantValue by name. An unknown name may still be defined further down the equations, so it
// gives the not-set value and asks for a second compile pass.
ConstantValue FindConstant(std::string_view name);

// Adds a constant or redefines one, with a warning when that changes its value. Fails when the
// name does not end in "#" or "#$", or a value is not a number.
bool DefineConstant(std::string_view name, std::string_view description, std::string_view si_text,
                    std::string_view si_units, std::string_view english_text, std::string_view english_units);

// Installs another list. Compiled equations are renumbered to match, and a constant that they use stays even
// if the new list lacks it.
void ReplaceConstants(std::vector<ConstantRec> constants);

enum class ConstantColumn { Name, Description, Value, Units };

// By the values and units of the current unit system.
void SortConstants(std::vector<ConstantRec>& constants, ConstantColumn column, bool ascending = true);

// Replaces the list by that of Constants.txt in the program's `folder`, if there is one, and then by the
// user's own Constants.txt in `user_folder`, whose constants replace those of the same name. A faulty line
// is shown, and ends the reading of its file. The unit table must have been loaded.
void LoadConstants(const std::filesystem::path& folder, const std::filesystem::path& user_folder = {});

// Writes to Constants.txt in the user's folder the constants that the program's file does not hold as they
// are, so that the program's own can still change with it; a failure is reported.
bool StoreConstants(const std::filesystem::path& user_folder);

// The copy that a distributable program carries. A damaged one gives false and changes nothing.
void WriteConstants(ByteWriter& writer);
bool ReadConstants(ByteReader& reader);

}  // namespace zor
