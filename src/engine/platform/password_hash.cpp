#include "engine/platform/password_hash.h"

#include <sodium.h>

namespace zor {
namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string NewPasswordSalt() {
  std::string salt(kPasswordSaltSize, '\0');
  if (SodiumReady()) randombytes_buf(salt.data(), salt.size());
  return salt;
}

std::optional<std::string> HashPassword(std::string_view password, std::string_view salt) {
  static_assert(kPasswordSaltSize == crypto_pwhash_SALTBYTES);
  if (!SodiumReady() || salt.size() != kPasswordSaltSize) return {};
  std::string hash(kPasswordHashSize, '\0');
  if (crypto_pwhash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(), password.data(),
                    password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return hash;
}

bool SameSecret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace zor
