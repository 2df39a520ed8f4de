#pragma once

#include <QObject>
#include <QPointer>

class QDialog;

namespace zor {

// Sees every event before its widget does. It turns Esc into a request to stop, keeps the user's hands off
// the problem while a calculation or macro is using it, makes the keypad type the decimal comma, and keeps
// the rest of a key that closed a dialog from the window beneath.
class InputFilter : public QObject {
 public:
  InputFilter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsRestOfClosingKey(const QWidget& widget, const QKeyEvent& key);

  // The key last pressed in a modal dialog, until it is released.
  int dialog_key_ = 0;
  QPointer<QDialog> dialog_;
};

}  // namespace zor
