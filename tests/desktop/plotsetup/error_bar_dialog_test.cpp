/*
 * Runs the error bar dialog on the fixture's own curve and checks what OK writes into that curve
 * and what a second dialog then reads back from it. The steps passed to OnDialog are set up before
 * ShowModal and act on the dialog while it is shown. Answers given to AnswerWith must also be in
 * place beforehand, in the order the questions will come.
 */
#include "desktop/plotsetup/error_bar_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

// An 8-point curve of y = 10 x, and a Lookup table of 5 error values.
class ErrorBarDialogTest : public DesktopTest {
 protected:
  ErrorBarDialogTest() {
    TableRec errors = MakeTable(TableKind::Lookup, "Errors", 5, 2);
    // Rows 1 to 5 get 0.1 to 0.5, three values fewer than the curve has points, and that shortfall
    // is what raises the question at OK.
    for (int row = 1; row <= 5; ++row) errors.Column(2).Cell(row).Value = row / 10.0;
    AddTable(std::move(errors));
    curve_.Source = static_cast<int>(TableKind::Parametric);
    curve_.FirstRow = 1;
    curve_.Y.ColumnName = "y";
    for (int i = 1; i <= 8; ++i) {
      curve_.X.Values.push_back(i);
      curve_.Y.Values.push_back(10 * i);
    }
  }

  PlotRec curve_;
};

TEST_F(ErrorBarDialogTest, AShortColumnAsksFirstAndNoLeavesTheDialogOpenWithNothingChanged) {
  TErrorBarDlg dialog(curve_, 2);
  OnDialog([this](QDialog& shown) {
    auto& errors = dynamic_cast<TErrorBarDlg&>(shown);
    const TErrorBarDlg::Side& upper = errors.Upper();
    upper.TableRB->setChecked(true);
    ASSERT_TRUE(upper.Columns->isEnabled());
    EXPECT_FALSE(upper.AbsEdit->isEnabled());
    upper.WhichTable->setCurrentIndex(upper.WhichTable->findText("Lookup Table"));
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal is
    // raised by hand.
    upper.WhichTable->activated(upper.WhichTable->currentIndex());
    ASSERT_EQ(upper.Columns->count(), 2);
    // List rows count from 0, so row 1 is column 2, the one filled above.
    upper.Columns->setCurrentRow(1);
    errors.IdenticalCB()->click();
    EXPECT_FALSE(errors.Lower().Group->isHidden());
    EXPECT_EQ(upper.Group->title(), "Upper Uncertainty Value");
    errors.Lower().AbsEdit->setText("0.2");
    Screenshot(shown, "error_bars_both");
    // This OK meets the answer No, so the curve must still have no error values. The next one
    // meets Yes.
    ClickButton(shown, "OK");
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(curve_.Y.Upper.Errors.empty());
    ClickButton(shown, "OK");
    EXPECT_FALSE(shown.isVisible());
  });
  AnswerWith("No");
  AnswerWith("Yes");
  EXPECT_TRUE(dialog.ShowModal());
  EXPECT_EQ(boxes_.front(),
            "The number of uncertainty values is less than the number of data points.  Continue?");
  // The three points beyond the end of the column get an error of 0.
  EXPECT_EQ(curve_.Y.Upper.Errors, (std::vector<Real>{0.1, 0.2, 0.3, 0.4, 0.5, 0, 0, 0}));
  EXPECT_EQ(curve_.Y.Lower.Errors, std::vector<Real>(8, 0.2L));
  EXPECT_FALSE(curve_.SymmetricErrors);

  // It opens again with what was chosen.
  TErrorBarDlg again(curve_, 2);
  EXPECT_TRUE(again.Upper().TableRB->isChecked());
  EXPECT_EQ(again.Upper().WhichTable->currentText(), "Lookup Table");
  EXPECT_EQ(again.Upper().Columns->currentRow(), 1);
  EXPECT_FALSE(again.IdenticalCB()->isChecked());
  // The 0.2 typed earlier comes back in the dialog's own number format.
  EXPECT_EQ(again.Lower().AbsEdit->text(), "0.2000");
}

}  // namespace
}  // namespace zor
