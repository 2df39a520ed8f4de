/*
 * Asks for a password, either once to be checked by the caller's function or twice to be set.
 * Apply judges each entry, and first_text_ carries the first of the two between rounds; while it
 * is empty, the dialog is waiting for a first entry.
 */
#include "desktop/windows/equations/password_dialog.h"

#include <QFormLayout>
#include <QLineEdit>

#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

constexpr char kFirstCaption[] = "Enter Password (case-sensitive)";
constexpr int kMaxPasswordLength = 30;

// Documents keep the password in a comment, which can hold neither of these.
bool IsValidPassword(std::string_view password) { return password.find_first_of(" }") == password.npos; }

}  // namespace

TPassWordDlg::TPassWordDlg(bool confirm_mode)
    : TDlgForm(kFirstCaption), confirm_mode_(confirm_mode), edit_(new QLineEdit) {
  edit_->setEchoMode(QLineEdit::Password);
  edit_->setMaxLength(kMaxPasswordLength);
  edit_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  auto* row = new QFormLayout;
  row->addRow("Password:", edit_);
  Body()->addLayout(row);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  edit_->setFocus();
}

std::string TPassWordDlg::Password() const { return ToEngineText(edit_->text()); }

// In confirm mode a first "abc" differs from the empty optional, so it is stored and asked for
// again. A second "abc" is accepted, while "abd" discards both and starts over. An empty optional
// equals no string, not even an empty one.
bool TPassWordDlg::Apply() {
  if (!UnstorableCharacters(edit_->text()).isEmpty()) {
    RejectEditValue(edit_);
  } else if (!IsValidPassword(Password())) {
    ShowMessageBox(MessageText(Msg::BadPasswordCharacter));
    AskAgain(std::nullopt);
  } else if (!confirm_mode_ || first_text_ == Password()) {
    return true;
  } else if (!first_text_) {
    AskAgain(Password());
  } else {
    ShowMessageBox(MessageText(Msg::PasswordsDiffer));
    AskAgain(std::nullopt);
  }
  return false;
}

void TPassWordDlg::AskAgain(std::optional<std::string> first_text) {
  first_text_ = std::move(first_text);
  setWindowTitle(first_text_ ? "Re-enter Password for confirmation" : kFirstCaption);
  edit_->clear();
  edit_->setFocus();
}

bool AskForPassword(bool (*matches)(std::string_view typed)) {
  do {
    // A new dialog for each try, so the field starts out blank.
    TPassWordDlg dialog(/*confirm_mode=*/false);
    if (!dialog.ShowModal()) return false;
    if (matches(dialog.Password())) return true;
  } while (ShowMessageBox(MessageText(Msg::WrongPassword), MessageKind::ErrorYesNo) == Answer::Yes);
  return false;
}

}  // namespace zor
