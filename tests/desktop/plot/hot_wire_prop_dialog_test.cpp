#include "desktop/plot/hot_wire_prop_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>

#include "desktop/tables/table_window.h"
#include "engine/tables/table.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

class HotWirePropDialogTest : public DesktopTest {
 protected:
  // A table of two columns, "a" and "b", of four rows; b is blank in row 2.
  static void AddTableOf(TableKind kind) {
    TableRec table = MakeTable(kind, "T", 4, 2);
    table.Column(1).Header = "a";
    table.Column(2).Header = "b";
    for (int row = 1; row <= 4; ++row) {
      table.Column(1).Cell(row).Value = row;
      if (row != 2) table.Column(2).Cell(row).Value = 10 * row;
    }
    AddTable(std::move(table));
  }

  // The dialog opened on that table as a Lookup table: all four rows, a against b.
  static void ChooseAllOfTheLookupTable(THotWirePropDlg& dialog) {
    dialog.Source = static_cast<int>(TableKind::Lookup);
    dialog.TableNo = 1;
    dialog.FirstRow = 1;
    dialog.LastRow = 4;
    dialog.XColumn = 1;
    dialog.YColumn = 2;
  }
};

TEST_F(HotWirePropDialogTest, AllRowsOfAnArraysTableRunFromItsFirstIndex) {
  g_tables.ArraysFirstIndex = 0;
  AddTableOf(TableKind::Arrays);
  THotWirePropDlg dialog;
  dialog.Source = static_cast<int>(TableKind::Arrays);
  dialog.FirstRow = 1;
  dialog.LastRow = 2;
  dialog.XColumnName = "a";
  dialog.YColumnName = "b";
  OnDialog([&](QDialog& shown) {
    EXPECT_EQ(dialog.ListBoxY()->currentItem()->text(), "b");
    dialog.AllRowsCB()->click();
    EXPECT_EQ(dialog.SpinFirst()->value(), 0);
    EXPECT_EQ(dialog.SpinLast()->value(), 3);
    EXPECT_FALSE(dialog.SpinFirst()->isEnabled());
    ClickButton(shown, "OK");
  });
  AnswerWith("Yes");  // index 1 has no b
  ASSERT_TRUE(dialog.ShowModal());
  EXPECT_EQ(boxes_,
            std::vector<std::string>{"Missing data in row 1 for b.  Continue plotting all remaining data? "});
  EXPECT_EQ(dialog.FirstRow, 0);
  EXPECT_EQ(dialog.LastRow, 3);
  EXPECT_TRUE(dialog.CompleteRowsOnly);
  EXPECT_EQ(dialog.YColumnName, "b");
}

// An Arrays table offers only its own rows, numbered from its first index; another kind, any row from 1.
TEST_F(HotWirePropDialogTest, TheRowsOfferedFollowTheKind) {
  g_tables.ArraysFirstIndex = 0;
  AddTableOf(TableKind::Arrays);
  AddTableOf(TableKind::Lookup);
  THotWirePropDlg dialog;
  dialog.Source = static_cast<int>(TableKind::Arrays);
  dialog.XColumnName = "a";
  dialog.YColumnName = "b";
  using Range = std::pair<int, int>;
  OnDialog([&](QDialog& shown) {
    const auto range = [](QSpinBox* spin) { return Range(spin->minimum(), spin->maximum()); };
    EXPECT_EQ(range(dialog.SpinFirst()), Range(0, 3));
    EXPECT_EQ(range(dialog.SpinLast()), Range(1, 3));
    QComboBox& kinds = *dialog.WhichTableBox();
    kinds.setCurrentIndex(kinds.findData(static_cast<int>(TableKind::Lookup)));
    emit kinds.activated(kinds.currentIndex());
    EXPECT_EQ(range(dialog.SpinFirst()).first, 1);
    EXPECT_GT(range(dialog.SpinFirst()).second, 4)
        << "A first row past the table gives no point, and is allowed";
    EXPECT_EQ(range(dialog.SpinLast()).second, 4);
    shown.reject();
  });
  dialog.ShowModal();
}

// The run chosen is the one that the Integral window shows, then and afterwards.
TEST_F(HotWirePropDialogTest, ChoosingARunSwitchesTheIntegralWindow) {
  AddTableOf(TableKind::Integral);
  for (TableColumnRec& column : CurrentTable(TableKind::Integral)->Columns)
    column.RunSnapshots = {{1, 2}, {3}};
  NotifyTablesChanged(TableKind::Integral, TableChange::Layout);
  TTableForm& window = *TTableForm::Of(TableKind::Integral);
  window.SelectTab(0);
  THotWirePropDlg dialog;
  dialog.Source = static_cast<int>(TableKind::Integral);
  dialog.TableNo = 2;
  OnDialog([&](QDialog& shown) {
    EXPECT_EQ(window.CurrentTab(), 1);
    ClickButton(shown, "OK");
  });
  ASSERT_TRUE(dialog.ShowModal());
  EXPECT_EQ(dialog.TableNo, 2);
  EXPECT_EQ(window.CurrentTab(), 1);
}

TEST_F(HotWirePropDialogTest, ALookupTableNeverAsksAboutBlanksAndSeveralCurvesKeepTheirColumns) {
  AddTableOf(TableKind::Lookup);
  THotWirePropDlg dialog;
  ChooseAllOfTheLookupTable(dialog);
  OnDialog([](QDialog& shown) { ClickButton(shown, "OK"); });
  ASSERT_TRUE(dialog.ShowModal());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(dialog.YColumn, 2);
  EXPECT_EQ(dialog.YColumnName, "b");

  THotWirePropDlg several;
  several.Source = static_cast<int>(TableKind::Lookup);
  several.CurveCount = 2;
  OnDialog([&](QDialog& shown) {
    EXPECT_FALSE(several.WhichTableBox()->isEnabled());
    EXPECT_FALSE(several.ListBoxX()->isEnabled());
    several.SpinFirst()->setValue(3);
    ClickButton(shown, "OK");
  });
  ASSERT_TRUE(several.ShowModal());
  EXPECT_EQ(several.FirstRow, 3);
}

// The rows are checked from the first to the last, none when they run backwards, and a Lookup table's
// blanks are taken as they are: what the curve then reads is not the dialog's to refuse.
TEST_F(HotWirePropDialogTest, ALookupRangeWithoutAPointIsAccepted) {
  AddTableOf(TableKind::Lookup);
  struct Range {
    int first, last;
  };
  for (const Range range : {Range{3, 1}, Range{2, 2}}) {
    THotWirePropDlg dialog;
    ChooseAllOfTheLookupTable(dialog);
    OnDialog([&](QDialog& shown) {
      dialog.SpinFirst()->setValue(range.first);
      dialog.SpinLast()->setValue(range.last);
      ClickButton(shown, "OK");
      if (shown.isVisible()) shown.reject();
    });
    EXPECT_TRUE(dialog.ShowModal()) << range.first << ".." << range.last;
    EXPECT_EQ(dialog.FirstRow, range.first);
    EXPECT_EQ(dialog.LastRow, range.last);
  }
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace zor
