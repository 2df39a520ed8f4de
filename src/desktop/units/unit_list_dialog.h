#pragma once

#include <string>

#include "desktop/toolkit/dialog.h"
#include "engine/units/default_units.h"

class QListWidget;
class QPushButton;

namespace zor {

// Picks a unit text from the default units, and edits that list. ShowModal is true after Paste. Edits are
// kept unless the dialog is cancelled.
class TSelUnitsDlg : public TDlgForm {
 public:
  TSelUnitsDlg();

  // Empty when nothing was selected.
  std::string SelectedUnit() const;

  void done(int result) override;

 private:
  QWidget* MakeEditButtons();
  void ShowList();
  void Edited();
  void AddNew();
  void Remove();
  void Load();
  void Save();

  DefaultUnits units_;
  QListWidget* list_;
  QPushButton* exit_ = nullptr;
};

}  // namespace zor
