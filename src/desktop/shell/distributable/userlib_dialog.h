#pragma once

// Before a distributable program is written: which folders of the program's USERLIB, and which single
// files, go into a USERLIB folder beside it, where it finds its libraries as it starts.

#include "desktop/toolkit/dialog.h"
#include "engine/documents/distributable/userlib_copy.h"

class QListWidget;

namespace zor {

class TStdAloneMsgDlg : public TDlgForm {
 public:
  explicit TStdAloneMsgDlg(std::filesystem::path output);

  void IncludeBtnClick();
  // What OK copied, for the zip to take and then remove.
  const UserLibCopy& Copied() const { return copied_; }

 private:
  bool Apply() override;

  const std::filesystem::path output_;
  QListWidget* list_;
  int folder_entry_count_ = 0;
  UserLibCopy copied_;
};

}  // namespace zor
