#pragma once

#include <optional>

#include "desktop/toolkit/dialog.h"
#include "engine/core/settings.h"

class QTableWidget;
class QTableWidgetItem;

namespace zor {

// Makes `table` the working defaults. What has changed for a letter also goes to the main program's variables
// that begin with it, and into the macro being recorded.
void ChangeDefaultVarInfo(const DefaultVarInfoTable& table);

// Edits what a new variable takes from the first letter of its name.
class TDVarInfoDlg : public TDlgForm {
 public:
  TDVarInfoDlg();

  void reject() override;

 protected:
  bool Apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRow(int row);
  void ShowRows();
  void TakeEntry(QTableWidgetItem& item);
  // False when the key means nothing in the Display columns.
  bool TypeFormat(int row, int column, QChar key);
  void ShowFormatMenu(int row, int column);
  // True, with the error sound, when an entry that could not be read is still to be corrected.
  bool ReturnToBadCell();
  void StoreClick();
  void LoadBTNClick();

  const DefaultVarInfoTable old_table_ = g_settings.DefaultVarInfo;
  DefaultVarInfoTable table_ = g_settings.DefaultVarInfo;
  QTableWidget* grid_;
  QTableWidgetItem* bad_cell_ = nullptr;
  bool showing_ = false;
};

}  // namespace zor
