#pragma once

#include "desktop/toolkit/dialog.h"

class QLineEdit;
class QTextEdit;

namespace zor {

// Edits the tab stops of the paragraphs that the editor's selection touches, as positions in inches.
class TSetTabsDlg : public TDlgForm {
 public:
  explicit TSetTabsDlg(QTextEdit& editor);

 protected:
  bool Apply() override;

 private:
  QTextEdit& editor_;
  QLineEdit* stops_;
};

}  // namespace zor
