#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <optional>

#include "engine/core/number_parse.h"

class QGroupBox;
class QLineEdit;
class QVBoxLayout;

namespace zor {

// The base of the dialogs: a column of controls above a row of buttons.
class TDlgForm : public QDialog {
 public:
  explicit TDlgForm(const QString& caption,
                    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok |
                                                                QDialogButtonBox::Cancel);

  // Shows the dialog modally; true when it was accepted.
  bool ShowModal() { return exec() == Accepted; }
  void accept() override;

 protected:
  QVBoxLayout* Body() const { return body_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

  // OK was pressed: check and store the entries. False keeps the dialog open.
  virtual bool Apply() { return true; }
  void showEvent(QShowEvent* event) override;

 private:
  QVBoxLayout* body_;
  QDialogButtonBox* buttons_;
};

// Asks for one line of text in a small box that is wide enough to show its whole caption. Nothing when the
// user cancels.
std::optional<QString> AskForText(QWidget* parent, const QString& caption, const QString& prompt,
                                  const QString& proposal = {});

// Whether a modal dialog or box is open.
bool DialogOpen();

// The number in an edit box, if it is one and passes the check; otherwise the entry is rejected.
std::optional<Real> ReadEditValue(QLineEdit* edit, RangeCheck check = RangeCheck::Any, Real min = 0,
                                  Real max = 0);

// A group whose settings cannot be changed now: disabled, and its caption grey.
void FixGroup(QGroupBox* group, bool fixed);

// Refuses an entry without a message: plays the error sound, and selects and focuses the text.
void RejectEditValue(QLineEdit* edit);

}  // namespace zor
