#pragma once

#include <QDialog>

class QLabel;

namespace zor {

// Shows how far a long compile has come: a small box without a border, above every other window. Its
// button, or any key but Shift pressed anywhere in the program while it shows, asks the compile to stop.
class TCompiling : public QDialog {
 public:
  TCompiling();

  void Update(int line);
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace zor
