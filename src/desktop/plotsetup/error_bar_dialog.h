#pragma once

// "Specify Error Bar Information for y": the error bars of one curve along one axis, an upper and,
// unless both are alike, a lower value for each point, from an absolute or relative uncertainty or from
// a table column. OK computes the values and keeps the choice with the curve.

#include "desktop/toolkit/dialog.h"
#include "engine/plot/plot.h"
#include "engine/plotsetup/error_values.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace zor {

class TErrorBarDlg : public TDlgForm {
 public:
  // The axis is 1 for x and 2 for y. The curve must outlive the dialog.
  TErrorBarDlg(PlotRec& curve, int axis);

  // The controls of one side: the upper one, or the lower one.
  struct Side {
    QGroupBox* Group = nullptr;
    QRadioButton* Absolute = nullptr;
    QLineEdit* AbsEdit = nullptr;
    QRadioButton* Relative = nullptr;
    QLineEdit* RelEdit = nullptr;
    QRadioButton* TableRB = nullptr;
    QGroupBox* TableBox = nullptr;
    QComboBox* WhichTable = nullptr;
    QComboBox* TableID = nullptr;
    QListWidget* Columns = nullptr;
  };
  const Side& Upper() const { return upper_; }
  const Side& Lower() const { return lower_; }
  QCheckBox* IdenticalCB() const { return identical_; }

 protected:
  bool Apply() override;

 private:
  void BuildSide(Side& side, const char* caption, char prefix);
  void FormActivate();
  void FillSide(Side& side, const ErrorSideChoice& stored);
  void SourceClick(Side& side);
  void FillErrorTableList(Side& side);
  void TableIDBoxChange(Side& side);
  void FillErrorColumnList(Side& side);
  void IdenticalCBClick();
  ErrorSideChoice ChoiceOf(const Side& side) const;
  static TableKind KindOf(const Side& side);

  PlotRec& curve_;
  int axis_;
  Side upper_;
  Side lower_;
  QCheckBox* identical_ = nullptr;
};

}  // namespace zor
