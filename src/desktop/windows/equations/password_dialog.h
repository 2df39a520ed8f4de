#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desktop/toolkit/dialog.h"

namespace zor {

class TPassWordDlg : public TDlgForm {
 public:
  // In confirm mode a new password is being set, and has to be typed twice.
  explicit TPassWordDlg(bool confirm_mode);

  std::string Password() const;

 private:
  bool Apply() override;
  void AskAgain(std::optional<std::string> first_text);

  const bool confirm_mode_;
  QLineEdit* edit_;
  std::optional<std::string> first_text_;
};

// Asks until a password that `matches` is given, or the user gives up.
bool AskForPassword(bool (*matches)(std::string_view typed));

}  // namespace zor
