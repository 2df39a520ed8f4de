/*
 * Finds a mixture by name among the .MIX files of a folder and returns its components and mole
 * fractions. Each file is tried as a binary record first and then as text. An empty optional lets
 * the search go on, while a matching name with an unusable component count gives an empty record,
 * which ends it.
 */
#include "engine/properties/framework/refprop_mixtures.h"

#include "engine/core/number_parse.h"
#include "engine/platform/bytes.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

bool IsComponentCount(Real count) { return count >= 1 && count <= kMaxRefpropComponents; }

std::optional<MixtureRecord> ReadBinaryMixture(std::string_view bytes, std::string_view name) {
  constexpr size_t kFractionsAt = 309;
  constexpr size_t kRecordSize = 581;
  ByteReader reader(bytes);
  reader.Reserved(1);
  // This size covers only the fixed part. The component names come after it, and the final Ok()
  // check rejects a file that ends too early.
  if (bytes.size() < kRecordSize || !EqualsNoCase(reader.ReadShortString(255), name)) return {};

  MixtureRecord mixture;
  const int count = reader.ReadInt16();
  if (!IsComponentCount(count)) return mixture;
  reader.Seek(kFractionsAt);
  for (int i = 0; i < count; ++i) mixture.MoleFractions.push_back(static_cast<double>(reader.ReadExtended()));
  reader.Seek(kRecordSize);
  for (int i = 0; i < count; ++i) mixture.Components.push_back(reader.ReadShortString(31));
  return reader.Ok() ? std::optional(mixture) : std::nullopt;
}

// A remark may follow it on the line.
std::optional<Real> LeadingNumber(std::string_view line) {
  // Trimmed first, because a leading blank would otherwise cut the number to nothing.
  line = Trim(line);
  return ParsePlainNumber(line.substr(0, line.find_first_of(" \t")));
}

std::optional<MixtureRecord> ReadTextMixture(std::string_view text, std::string_view name) {
  constexpr size_t kHeadLines = 3;
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.size() < kHeadLines || !EqualsNoCase(lines[0], name)) return {};
  const std::optional<Real> stated_count = LeadingNumber(lines[2]);
  if (!stated_count) return {};

  MixtureRecord mixture;
  if (!IsComponentCount(*stated_count)) return mixture;
  const auto count = static_cast<size_t>(*stated_count);
  // All names come first, then all fractions. Two components need 3 + 2 * 2 = 7 lines: names on
  // the fourth and fifth, fractions on the sixth and seventh.
  if (lines.size() < kHeadLines + 2 * count) return {};
  for (size_t i = 0; i < count; ++i) {
    const std::string_view file = Trim(lines[kHeadLines + i]);
    const std::optional<Real> fraction = LeadingNumber(lines[kHeadLines + count + i]);
    if (!fraction) return {};
    mixture.Components.emplace_back(file.substr(0, FindNoCase(file, ".FLD")));
    mixture.MoleFractions.push_back(static_cast<double>(*fraction));
  }
  return mixture;
}

}  // namespace

std::optional<MixtureRecord> ReadMixtureFile(std::string_view bytes, std::string_view name) {
  const std::optional<MixtureRecord> mixture = ReadBinaryMixture(bytes, name);
  return mixture ? mixture : ReadTextMixture(bytes, name);
}

std::optional<MixtureRecord> FindMixtureFile(const Path& folder, std::string_view name) {
  for (const Path& file : ListFiles(folder, ".MIX")) {
    if (auto mixture = ReadMixtureFile(ReadFileBytes(file).Bytes, name)) return mixture;
  }
  return {};
}

}  // namespace zor
