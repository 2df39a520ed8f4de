/*
 * Sets and checks the start password of a record. SetRunPassword stores hash, salt and
 * PasswordHashed together, and PasswordMatches uses the flag to choose how to compare;
 * CheckStartPassword repeats that comparison for each entry from the host.
 */
#include "engine/documents/distributable/start_password.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/platform/password_hash.h"

namespace zor {

bool IsAcceptablePassword(std::string_view password) {
  return !password.empty() && password.size() <= kLongestPassword &&
         std::none_of(password.begin(), password.end(), [](char c) { return c == ' ' || c == '}'; });
}

// The rules of IsAcceptablePassword are not applied here; the caller checks them.
bool SetRunPassword(DistributableRec& record, std::string_view password) {
  record.RunPassword.clear();
  record.PasswordSalt.clear();
  record.PasswordHashed = false;
  if (password.empty()) return true;
  std::string salt = NewPasswordSalt();
  std::optional<std::string> hash = HashPassword(password, salt);
  if (!hash) return false;
  record.RunPassword = std::move(*hash);
  record.PasswordSalt = std::move(salt);
  record.PasswordHashed = true;
  return true;
}

// The typed text must be hashed with the stored salt, as another salt gives another hash. A hash
// that cannot be made counts as no match.
bool PasswordMatches(const DistributableRec& record, std::string_view typed) {
  if (!record.PasswordHashed) return SameSecret(typed, record.RunPassword);
  const std::optional<std::string> hash = HashPassword(typed, record.PasswordSalt);
  return hash && SameSecret(*hash, record.RunPassword);
}

// Another try needs a Yes to the warning.
bool CheckStartPassword(const DistributableRec& record) {
  for (;;) {
    const std::optional<std::string> typed = TheHost().AskStartPassword();
    if (!typed) return false;
    if (PasswordMatches(record, *typed)) return true;
    if (ShowMessageBox(MessageText(Msg::WrongPassword), MessageKind::WarningYesNo) != Answer::Yes)
      return false;
  }
}

}  // namespace zor
