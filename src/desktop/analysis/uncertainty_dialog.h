#pragma once

#include "desktop/toolkit/dialog.h"

class QLabel;
class QListWidget;
class QTableWidget;

namespace zor {

// Uncertainty Propagation: the calculated variables (ListBox1), the measured ones (ListBox2) and the
// uncertainty of each. OK stores the choice in g_uncertainty; for one solution it also runs the propagation,
// while in table mode the command then solves the table.
class TUncert : public TDlgForm {
 public:
  explicit TUncert(bool table_mode);

  QListWidget* ListBox1;  // the calculated variables; each item carries its variable number
  QListWidget* ListBox2;  // the measured ones

 protected:
  bool Apply() override;

 private:
  void FillGrid();

  bool table_mode_;
  QTableWidget* grid_;
  QLabel* notice_;
};

// The list of an UNCERTAINTY line: "rho, P=A0.5, T=A1".
std::string UncertaintyMacroList();

}  // namespace zor
