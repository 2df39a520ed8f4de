#pragma once

#include "desktop/toolkit/dialog.h"

class QLabel;

namespace zor {

// Shows how far a long compile has come. Its button, or any key but Shift, asks it to stop.
class TCompiling : public TDlgForm {
 public:
  TCompiling();

  void Update(int line);
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace zor
