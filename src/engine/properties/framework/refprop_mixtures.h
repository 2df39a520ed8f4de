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

// The mixture of this name, in any case, among the binary and text *.MIX files of a folder. A file that
// cannot be read does not match.
std::optional<MixtureRecord> FindMixtureFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace zor
