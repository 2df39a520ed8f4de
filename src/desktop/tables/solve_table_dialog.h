#pragma once

#include <vector>

#include "desktop/toolkit/dialog.h"

class QCheckBox;

namespace zor {

class TableChooser;

// Chooses the tables to solve, the runs of a single one, and the options. OK stores the range and the
// options; the caller then solves Chosen().
class TSolveTableDlg : public TDlgForm {
 public:
  TSolveTableDlg();

  std::vector<int> Chosen() const;
  bool ShowsUnitWarnings() const;

 protected:
  bool Apply() override;

 private:
  class RunLimitField;

  QCheckBox* AddOption(const QString& caption, bool& setting, bool available = true);
  void FollowChosenTables();

  TableChooser* tables_;
  RunLimitField* first_;
  RunLimitField* last_;
  std::vector<std::pair<QCheckBox*, bool*>> options_;
  QCheckBox* unit_warnings_;
};

}  // namespace zor
