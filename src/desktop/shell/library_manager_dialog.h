#pragma once

#include "desktop/toolkit/dialog.h"
#include "engine/documents/libraries/library_manager.h"

class QListWidget;
class QPushButton;

namespace zor {

// Which libraries and textbooks load when ZOR starts: the manager file as a list to tick. OK writes it.
class TLibMangDlg : public TDlgForm {
 public:
  TLibMangDlg();

 protected:
  bool Apply() override;

 private:
  void SetAll(bool load);
  void ListBoxClick();
  void HelpBtnClick();
  Path HelpFileOfSelection() const;

  std::vector<LibraryChoice> choices_;
  QListWidget* list_;
  QPushButton* help_;
};

}  // namespace zor
