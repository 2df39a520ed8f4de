#pragma once

#include <vector>

#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace zor {

// Find Minimum or Maximum: the variable to optimise, the independent variables with their bounds, the method
// and its settings. OK stores the choice in g_min_max and the bounds in the variables.
class TMinMaxDlg : public TDlgForm {
 public:
  // `degrees_of_freedom` is the number of independent variables to choose.
  TMinMaxDlg(bool table_mode, int degrees_of_freedom);

 protected:
  bool Apply() override;

 private:
  std::vector<int> ChosenIndependents() const;
  void FollowChoice();
  void FillBounds(bool from_variables = false);
  void EditBounds();

  int degrees_of_freedom_;
  QRadioButton* minimize_;
  QRadioButton* maximize_;
  QListWidget* objective_;
  QListWidget* independents_;
  QLabel* count_;
  QTableWidget* bounds_;
  QRadioButton* methods_[3];
  QSpinBox* calls_;
  QLineEdit* tolerance_;
  QComboBox* individuals_;
  QComboBox* generations_;
  QSpinBox* mutation_;
  QCheckBox* stop_on_error_;
  QCheckBox* show_progress_;
  QCheckBox* show_solution_;
  QCheckBox* log_;
  QLineEdit* log_file_;
};

// The line that replays the choice of g_min_max: "MinMax Maximize=P Vary=R ...".
std::string MinMaxMacroItems();

}  // namespace zor
