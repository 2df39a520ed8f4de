#pragma once

#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/units/constants.h"

class QPushButton;
class QRadioButton;

namespace zor {

// Asks for one more constant. The caller adds it to the list.
class TNewConstDlg : public TDlgForm {
 public:
  // `existing` has the names that are taken, and outlives the dialog.
  explicit TNewConstDlg(const std::vector<ConstantRec>& existing);

  // After OK.
  const ConstantRec& Constant() const { return constant_; }

 private:
  QWidget* MakeValueBox();
  QWidget* MakeStringBox();
  void EnableConvert();
  bool ApplyConvert();
  bool Apply() override;

  const std::vector<ConstantRec>& existing_;
  ConstantRec constant_;

  QLineEdit* name_;
  QLineEdit* description_;
  QRadioButton* is_string_;
  QLineEdit* si_value_;
  QLineEdit* si_units_;
  QLineEdit* english_value_;
  QLineEdit* english_units_;
  QLineEdit* string_;
  QPushButton* convert_;
};

}  // namespace zor
