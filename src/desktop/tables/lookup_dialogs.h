#pragma once

// The small dialogs that make and fill Lookup tables.

#include "desktop/toolkit/dialog.h"
#include "engine/tables/exchange.h"

class QButtonGroup;
class QSpinBox;

namespace zor {

class TNewLookupDlg : public TDlgForm {
 public:
  TNewLookupDlg();

 private:
  bool Apply() override;

  QLineEdit* title_;
  QSpinBox* rows_;
  QSpinBox* columns_;
};

// Asks whether the clipboard begins with names and units, and where it is to go.
class TLookupTablePaste : public TDlgForm {
 public:
  explicit TLookupTablePaste(int column_count);

  PasteMode Mode() const;
  int StartColumn() const;

 private:
  QButtonGroup* options_;
  QSpinBox* column_;
};

}  // namespace zor
