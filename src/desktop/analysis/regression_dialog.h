#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/analysis/fits/linear_regression.h"
#include "engine/plot/plot_commit.h"
#include "engine/tables/table.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

namespace zor {

// Linear Regression: one column of a table against up to ten others, with a constant. Fit shows the result;
// Plot makes the correlation plot, which the caller then shows.
class TLinearRegressionDlg : public TDlgForm {
 public:
  TLinearRegressionDlg();

  // The plot that Plot made, 0 for none.
  int MadePlot() const { return made_plot_; }
  // The line that replays the last fit, empty when there was none.
  std::string MacroLine() const;

 private:
  void FillColumns();
  bool Fit();
  std::optional<TableChoice> Table() const;
  std::vector<int> XColumns() const;

  QComboBox* tables_;
  QComboBox* y_;
  QListWidget* x_;
  QSpinBox* first_;
  QSpinBox* last_;
  QPlainTextEdit* results_;
  std::optional<RegressionResult> result_;
  int made_plot_ = 0;
  std::string macro_line_;
};

}  // namespace zor
