#pragma once

// Two small questions of plot building: a minimum and a maximum, and how many string labels to skip.

#include "desktop/toolkit/dialog.h"

class QLabel;
class QSpinBox;

namespace zor {

// "ScaleMinMax": the caller fills both edits and reads the values after OK.
class TScaleMinMax : public TDlgForm {
 public:
  TScaleMinMax();

  QLineEdit* MinEdit() const { return min_edit_; }
  QLineEdit* MaxEdit() const { return max_edit_; }
  Real MinValue = 0;
  Real MaxValue = 0;

 private:
  bool Apply() override;

  QLineEdit* min_edit_;
  QLineEdit* max_edit_;
};

// The dialog filled with a pair, shown with 4 digits; the typed pair after OK. An empty caption keeps the
// dialog's own.
std::optional<std::pair<Real, Real>> AskMinMax(const QString& caption, Real min, Real max);

// "String Label Setup": proposes the fewest labels to skip so that none collide.
class TSkipStrLabelDlg : public TDlgForm {
 public:
  explicit TSkipStrLabelDlg(int skip_count);

  int SkipCount = 0;

 private:
  bool Apply() override;

  QLabel* label_;
  QSpinBox* skip_edit_;
};

// The number of string labels to skip after the dialog's OK, or nothing when it was cancelled. A proposal
// below 1 needs no question.
std::optional<int> StringLabelSkip(int proposal);

}  // namespace zor
