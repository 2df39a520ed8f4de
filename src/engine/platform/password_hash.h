#pragma once

// Start passwords are kept only as a slow, salted hash (Argon2id), so that a copy of the file gives the
// password away to nobody, and one guess costs tens of milliseconds.

#include <optional>
#include <string>
#include <string_view>

namespace zor {

inline constexpr size_t kPasswordSaltSize = 16;
inline constexpr size_t kPasswordHashSize = 16;

// Random bytes of kPasswordSaltSize.
std::string NewPasswordSalt();

// kPasswordHashSize bytes; nothing when the library cannot work or the salt has the wrong size.
std::optional<std::string> HashPassword(std::string_view password, std::string_view salt);

// Compares in a time that does not depend on where the two differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace zor
