#pragma once

// The author's settings as a distributable program carries them: unit system, stop criteria, the defaults of
// new variables by letter, and the options.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/settings.h"
#include "engine/platform/bytes.h"

namespace zor {

inline constexpr int kDefaultsBlockVersion = 17;

// From the stored copies, which the Preferences dialog's Store sets.
void WriteDefaultsFile(ByteWriter& writer);

// A block as read, with what its version leaves to be done once its settings are in use.
struct DefaultsBlock {
  StoredSettings Settings;
  int Version = kDefaultsBlockVersion;
  // The first bytes of its options as they were written: blocks before version 6 kept colours in them.
  std::array<uint8_t, 5> FirstOptionBytes = {};
};

// Whether a block of some version that this program reads has this size. Older blocks are shorter.
bool IsDefaultsBlockSize(size_t size);

// Reads a whole block, of any version since the second; nothing for one that this program cannot have
// written. The stored settings that an older block lacks are filled in as that version's program did.
std::optional<DefaultsBlock> ReadDefaultsBlock(std::string_view bytes);

// Makes them the stored and working settings of the program.
void UseDefaultsBlock(DefaultsBlock block);

}  // namespace zor
