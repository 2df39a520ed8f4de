// Constants.txt, and the table of constants in a distributable program.

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/platform/bytes.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/units/constants.h"
#include "engine/units/conversion.h"

namespace zor {
namespace {

// LoadConstants looks for this one name in both the program's and the user's folder, and
// StoreConstants writes it only to the user's.
constexpr std::string_view kFileName = "Constants.txt";
constexpr std::string_view kHeading =
    "//Name [tab] Description [tab] SIValue [tab] SIUnits [tab] EngValue [tab], EngUnits";
constexpr size_t kMaxQuotedLine = 120;
constexpr size_t kMaxStoredDescription = 255;
// The bytes that one Transfer takes: five texts of 30 and a description of 255, each with a length
// byte, two numbers of ten bytes and one reserved byte, so 5 * 31 + 256 + 20 + 1 = 432. It must
// change together with Transfer.
constexpr size_t kStoredConstantSize = 432;

// The column order of the file, in which units follow their value. ConstantRec orders its members
// differently, so LineOf must list its fields in this order.
enum Field { kName, kDescription, kSIValue, kSIUnits, kEnglishValue, kEnglishUnits, kFieldCount };

// Trims before cutting, so outer blanks do not use up the 30 characters. A longer name loses its
// ending here and is then refused by IsConstantName.
std::string FieldText(std::string_view field) { return std::string(Trim(field).substr(0, kMaxConstantText)); }

// Reads the four value and unit columns of a numeric constant. The file's decimal point becomes
// the local one first, as the texts are kept in local form; LineOf turns it back.
bool ReadNumbers(const std::vector<std::string>& fields, ConstantRec& constant) {
  constant.SIValueText = LocalizeDecimalPoint(FieldText(fields[kSIValue]));
  constant.SIUnits = FieldText(fields[kSIUnits]);
  constant.EnglishValueText = LocalizeDecimalPoint(FieldText(fields[kEnglishValue]));
  constant.EnglishUnits = FieldText(fields[kEnglishUnits]);

  const std::optional<Real> si_number = TextToNumber(constant.SIValueText);
  if (!si_number) return false;
  constant.SIValue = *si_number;
  // A "?" asks for the English value to be worked out from the SI one: an SI value of 2 with a
  // factor of 3 gives 6. The result replaces the "?" in the text, so a later store writes the
  // number.
  if (constant.EnglishValueText.starts_with('?')) {
    constant.EnglishValue = *si_number * UnitConversionFactor(constant.SIUnits, constant.EnglishUnits).Factor;
    constant.EnglishValueText = FormatValueUngrouped(kConvertedConstantFormat, constant.EnglishValue);
    // A failed conversion still returns the factor 1, so only the error state tells whether the
    // value is good.
    return !Failed();
  }
  const std::optional<Real> english_number = TextToNumber(constant.EnglishValueText);
  constant.EnglishValue = english_number.value_or(0);
  return english_number.has_value();
}

// Turns one line into a constant, or leaves an error pending and returns false. The constant may
// then be partly filled, and the caller drops it.
bool ReadLine(std::string_view line, ConstantRec& constant) {
  const auto bad_format = [line] { return Fail(Msg::ConstantsFileFormat, line.substr(0, kMaxQuotedLine)); };
  std::vector<std::string> fields = Split(line, '\t');
  if (fields.size() <= kDescription) return bad_format();
  constant.Name = FieldText(fields[kName]);
  if (!IsConstantName(constant.Name)) return Fail(Msg::BadConstantName, constant.Name);
  // A string constant needs three columns and a numeric one five, so only the English units may be
  // left out. The kind is known only once the name has been read.
  if (fields.size() <= (constant.IsString() ? kSIValue : kEnglishValue)) return bad_format();

  // Pads the missing columns with empty texts, so that every Field index is valid below, and drops
  // surplus ones. It must follow the count checks, which it would otherwise satisfy.
  fields.resize(kFieldCount);
  constant.Description = Trim(fields[kDescription]);
  if (!constant.IsString()) return ReadNumbers(fields, constant) || bad_format();
  constant.SIValueText = FieldText(fields[kSIValue]);
  return true;
}

// The file has a decimal point under every locale.
std::string LineOf(const ConstantRec& constant) {
  const auto value = [&](const std::string& text) {
    // A comma in a string constant is part of its text, so only numeric values are changed back to
    // a point.
    return g_separators.UsesDecimalComma() && !constant.IsString() ? ReplaceAll(text, ",", ".") : text;
  };
  std::vector<std::string> fields = {constant.Name,
                                     constant.Description,
                                     value(constant.SIValueText),
                                     constant.SIUnits,
                                     value(constant.EnglishValueText),
                                     constant.EnglishUnits};
  // A tab inside a field would shift the columns after it when the line is read again.
  for (std::string& field : fields) std::replace(field.begin(), field.end(), '\t', ' ');
  return Join(fields, "\t");
}

// Serves both WriteConstants and ReadConstants, so the two cannot disagree on the layout. The
// order of the calls is the stored format: changing it makes tables that are already written
// unreadable.
template <class Stream>
void Transfer(Stream& stream, Stored<Stream, ConstantRec>& constant) {
  stream.ShortString(constant.Name, kMaxConstantText);
  stream.ShortString(constant.Description, kMaxStoredDescription);
  stream.ShortString(constant.SIValueText, kMaxConstantText);
  stream.ShortString(constant.EnglishValueText, kMaxConstantText);
  stream.Extended(constant.SIValue);
  stream.Extended(constant.EnglishValue);
  stream.ShortString(constant.SIUnits, kMaxConstantText);
  stream.ShortString(constant.EnglishUnits, kMaxConstantText);
  stream.Reserved(1);
}

}  // namespace

namespace {

// None when the folder has no such file. A faulty line is shown, and ends the reading with the constants read
// before it.
std::optional<std::vector<ConstantRec>> ReadConstantsFile(const Path& folder) {
  const std::optional<Path> path = FindFile(folder / kFileName);
  // No list at all differs from an empty one: a file without constants gives an empty list, which
  // LoadConstants does install.
  if (!path) return {};
  const FileText file = ReadFileText(*path);
  if (!file) {
    ShowIOError(file.Error, *path);
    return {};
  }
  std::vector<ConstantRec> constants;
  // An error left from earlier would make UnitConversionFactor give up at once, and a good line
  // with a "?" would be refused.
  ClearError();
  for (const std::string& line : SplitLines(file.Text)) {
    if (line.starts_with("//") || Trim(line).empty()) continue;
    ConstantRec constant;
    if (!ReadLine(line, constant)) {
      ShowMessageBox(PendingErrorText(), MessageKind::Warning);
      // The message has been shown; left pending, the error would disturb whatever runs next.
      ClearError();
      break;
    }
    constants.push_back(std::move(constant));
  }
  return constants;
}

bool SameName(const ConstantRec& a, const ConstantRec& b) { return EqualsNoCase(a.Name, b.Name); }

}  // namespace

void LoadConstants(const std::filesystem::path& folder, const std::filesystem::path& user_folder) {
  // The list that is already installed stays, whatever files the folders hold.
  if (g_mode.DistributableMode) return;
  const std::optional<std::vector<ConstantRec>> program = ReadConstantsFile(folder);
  const std::optional<std::vector<ConstantRec>> own =
      user_folder.empty() ? std::nullopt : ReadConstantsFile(user_folder);
  if (!program && !own) return;

  // Kept apart, before the user's constants are merged in, because StoreConstants compares against
  // it to find what belongs in the user's file.
  g_constants.ProgramFileConstants = program.value_or(std::vector<ConstantRec>());
  std::vector<ConstantRec> constants = g_constants.ProgramFileConstants;
  // A constant of the user's takes the place of the one with the same name, in any case, or is
  // added at the end. If the user's file names a constant twice, the later line wins.
  for (const ConstantRec& constant : own.value_or(std::vector<ConstantRec>())) {
    const auto same =
        std::ranges::find_if(constants, [&](const ConstantRec& c) { return SameName(c, constant); });
    if (same == constants.end()) {
      constants.push_back(constant);
    } else {
      *same = constant;
    }
  }
  // Sorting must come before ReplaceConstants, which renumbers compiled equations by the positions
  // in the list it is given.
  SortConstants(constants, ConstantColumn::Description);
  ReplaceConstants(std::move(constants));
}

bool StoreConstants(const std::filesystem::path& user_folder) {
  std::vector<std::string> lines = {std::string(kHeading)};
  for (const ConstantRec& constant : g_constants.ConstantList) {
    // Compares every member, so a constant that differs from the program's only in its description
    // or units is stored too.
    if (std::ranges::find(g_constants.ProgramFileConstants, constant) ==
        g_constants.ProgramFileConstants.end())
      lines.push_back(LineOf(constant));
  }
  const Path path = user_folder / kFileName;
  // The file is replaced even when no constant differs. It then holds just the heading, which
  // reading skips as a "//" line, and entries that no longer apply are gone.
  const IOError error = ReplaceFile(FindFile(path).value_or(path), JoinLines(lines));
  if (error != IOError::None) ShowIOError(error, path);
  return error == IOError::None;
}

void WriteConstants(ByteWriter& writer) {
  writer.Int16(g_constants.ConstantList.size());
  for (const ConstantRec& constant : g_constants.ConstantList) Transfer(writer, constant);
}

bool ReadConstants(ByteReader& reader) {
  // A negative count is taken as zero, which installs an empty list.
  const int count = std::max<int>(reader.ReadInt16(), 0);
  // Checked before the vector is sized, so that a damaged count cannot ask for more memory than
  // the data could fill: 100 constants need 43,200 bytes.
  if (!reader.CanHold(count, kStoredConstantSize)) return false;
  std::vector<ConstantRec> constants(count);
  for (ConstantRec& constant : constants) Transfer(reader, constant);
  // Everything is read into a local list first, so a failure on the way leaves g_constants as it
  // was.
  if (!reader.Ok()) return false;
  ReplaceConstants(std::move(constants));
  return true;
}

}  // namespace zor
