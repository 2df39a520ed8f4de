/*
 * Reads the whole file into memory, hashes it in one call and spells the hash as text.
 */
#include "engine/platform/digest.h"

#include <sodium.h>

#include <array>

namespace zor {

std::optional<std::string> FileDigest(const Path& file) {
  const FileBytes contents = ReadFileBytes(file);
  if (!contents || sodium_init() < 0) return {};
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(contents.Bytes.data()),
                     contents.Bytes.size());
  // sodium_bin2hex also writes a closing NUL, so 65 characters are needed until pop_back leaves
  // 64.
  std::string text(2 * digest.size() + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), digest.data(), digest.size());
  text.pop_back();
  return text;
}

}  // namespace zor
