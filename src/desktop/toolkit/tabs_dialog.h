#pragma once

#include <QList>
#include <QTextOption>

#include "desktop/toolkit/dialog.h"

class QListWidget;
class QTextEdit;

namespace zor {

// Sets the tab stops of the paragraphs that a rich-text editor's selection touches, in inches from their
// left edge. It starts from those of the paragraph at the cursor.
class TSetTabsDlg : public TDlgForm {
 public:
  explicit TSetTabsDlg(QTextEdit* editor);

  // In inches, as the list shows them.
  QList<double> TabStops() const;

 private:
  bool AddStop();
  void RemoveStop();
  bool Apply() override;

  QTextEdit* editor_;
  QLineEdit* position_;
  QListWidget* stops_;
};

}  // namespace zor
