#pragma once

// A fingerprint of a file's bytes, for remembering what the user has agreed to: a file that changes after the
// agreement no longer matches it.

#include <optional>
#include <string>

#include "engine/platform/files.h"

namespace zor {

// The SHA-256 of the file's bytes in lower-case hexadecimal; nothing when the file cannot be read.
std::optional<std::string> FileDigest(const Path& file);

}  // namespace zor
