#pragma once

#include <QObject>

namespace zor {

// Sees every event before its widget does. It turns Esc into a request to stop, keeps the user's hands off
// the problem while a calculation or macro is using it, and makes the keypad type the decimal comma.
class InputFilter : public QObject {
 public:
  InputFilter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zor
