#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

inline constexpr int kMaxRefpropComponents = 5;

struct MixtureRecord {
  std::vector<std::string> Components;  // none when the file claims fewer than one or too many
  std::vector<double> MoleFractions;    // one for each component
};

// The mixture in a file of the binary or the text form, if it can be read and has this name, in any case.
std::optional<MixtureRecord> ReadMixtureFile(std::string_view bytes, std::string_view name);

// The first such mixture among the *.MIX files of a folder.
std::optional<MixtureRecord> FindMixtureFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace zor
