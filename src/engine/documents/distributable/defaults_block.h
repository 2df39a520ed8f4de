#pragma once

// The author's settings as a distributable program carries them: unit system, stop criteria, the defaults of
// new variables by letter, and the options.

#include <string_view>

#include "engine/core/settings.h"
#include "engine/platform/bytes.h"

namespace zor {

inline constexpr int kDefaultsBlockVersion = 17;

// From the stored copies, which the Preferences dialog's Store sets.
void WriteDefaultsFile(ByteWriter& writer);

// Reads a block into `settings`; false for one that this program cannot have written.
bool ReadDefaultsBlock(std::string_view bytes, StoredSettings& settings);

// Makes them the stored and working settings of the program.
void UseDefaultsBlock(StoredSettings settings);

}  // namespace zor
