#pragma once

#include <QStringList>

#include "desktop/toolkit/dialog.h"
#include "engine/documents/libraries/textbook.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zor {

// The problems of one chapter of the current textbook, to choose one.
class TIndexDlg : public TDlgForm {
 public:
  TIndexDlg(const Path& textbook, int entry_number);

  // After OK: the chosen problem; its File is "-" when it only offers help.
  const TextbookProblem& Chosen() const { return chosen_; }
  // The help file of the selection, complete, when it exists.
  const Path& HelpFile() const { return help_file_; }

 protected:
  bool Apply() override;

 private:
  void theListClick();
  void HelpBtnClick();

  Path folder_;
  TextbookChapter chapter_;
  TextbookProblem chosen_;
  Path help_file_;
  QListWidget* list_;
  QPushButton* ok_;
  QPushButton* help_;
};

// Which of several textbooks found at start-up to load.
class TSelTXB : public TDlgForm {
 public:
  explicit TSelTXB(const QStringList& names);
  int Chosen() const;

 private:
  QListWidget* list_;
};

}  // namespace zor
