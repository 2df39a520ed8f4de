/*
 * Plays a user at the table windows: the tests send mouse, keyboard, clipboard and menu input and
 * then compare the grid's text, selection, tabs, files and recorded macro lines with what is
 * expected. Fixture helpers build a table in the engine, fill it by a paste and bring its window
 * to the front, after which clicks and reads go to the window of the kind held in kind_. Dialogs
 * are answered by handlers that must be set up before the command that opens them, since the
 * command does not return while a modal dialog is open. Print tests replace the printer by an
 * image on which pages lie next to one another. Engine state such as the equation text, the
 * settings and the recording flag is shared with the code under test, so the order of setup steps
 * matters.
 */
#include "desktop/tables/table_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

#include "desktop/macros/interpreter.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/tables/file_error_dialog.h"
#include "desktop/tables/save_table_dialog.h"
#include "desktop/tables/table_chooser.h"
#include "desktop/tables/table_headers.h"
#include "desktop/tables/table_look.h"
#include "desktop/tables/table_print.h"
#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/typeset.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/results/listing.h"
#include "engine/results/solution_page.h"
#include "engine/tables/cells.h"
#include "engine/tables/column_format.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Rows and columns given to the helpers count from 1, with 0 for the headers, while the Qt model
// beneath counts from 0. Click(3, 1) therefore lands on model row 2, column 0.
class TableWindowTest : public DesktopTest {
 protected:
  // Cells are clipboard text, with blanks or tabs between columns and line feeds between rows. The
  // new table's window is in front on return, so a test can type at once.
  TableRec& Lookup(std::string name, int rows, int columns, std::string_view cells = {}) {
    return Fill(AddTable(MakeTable(TableKind::Lookup, std::move(name), rows, columns)), cells);
  }

  // The equations are set and checked before the names are looked up, because FindVariable
  // searches the variables of the main module. Each name must therefore occur in the equations.
  TableRec& Parametric(std::string_view equations, std::vector<std::string> names, int rows,
                       std::string_view cells) {
    SetEquationText(equations);
    CheckEquations(false);
    std::vector<int> variables;
    for (const std::string& name : names) variables.push_back(FindVariable(MainModule(), name));
    return Fill(AddTable(MakeParametricTable("Table 1", rows, variables)), cells);
  }

  // Goes through the same Paste as a user's, which replaces whatever the clipboard held. The undo
  // copy is then dropped, so that a test's first Undo acts on the test's own edit and not on this
  // filling.
  TableRec& Fill(TableRec& table, std::string_view cells) {
    PutTextOnClipboard(cells);
    Paste(table, 1, 1);
    DisposeUndo(table.Kind);
    Show(table.Kind);
    return table;
  }

  // The first moments after a window's activation do not count.
  void Show(TableKind kind) {
    // Set before Window() is called, because Window() finds its form by this field.
    kind_ = kind;
    Window().BringToFront();
    QTest::qWait(120);
  }

  // Looks the form up at each call, so a change of kind_ redirects Grid, Shown, Place and the
  // clicks together.
  TTableForm& Window() const { return *TTableForm::Of(kind_); }
  TableGrid& Grid() const { return Window().Grid(); }

  // As the grid has it: "1|2/3|4/".
  std::string Shown() const {
    Settle();
    const QAbstractItemModel& model = *Grid().model();
    std::string text;
    for (int row = 0; row < model.rowCount(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column) {
        // A bar stands between cells and a slash ends each row, so two empty rows of one column
        // read "//". A sum row, where shown, comes as one more row at the end.
        text += ToEngineText(model.index(row, column).data().toString()) +
                (column + 1 < model.columnCount() ? "|" : "/");
      }
    }
    return text;
  }

  // Row 0 and column 0 are the headers.
  std::pair<QWidget*, QPoint> Place(int row, int column) const {
    // A header has no cell of its own, so its 0 is raised to 1 and the first cell's rectangle
    // supplies the other coordinate. Place(0, 3) measures cell (1, 3), keeps its x and takes a
    // fixed y inside the header.
    const QPoint middle =
        Grid().visualRect(Grid().model()->index(std::max(row, 1) - 1, std::max(column, 1) - 1)).center();
    // The corner is a separate child widget of the grid, found by a point near the top left. The
    // second point is in that child's own coordinates.
    if (row == 0 && column == 0) return {Grid().childAt(5, 5), {20, 20}};
    if (row == 0) return {Grid().horizontalHeader()->viewport(), {middle.x(), 25}};
    if (column == 0) return {Grid().verticalHeader()->viewport(), {20, middle.y()}};
    return {Grid().viewport(), middle};
  }

  void Click(int row, int column, Qt::KeyboardModifiers keys = {}) const {
    const auto [widget, point] = Place(row, column);
    QTest::mouseClick(widget, Qt::LeftButton, keys, point);
    Settle();
  }

  void Drag(int row, int column, int to_row, int to_column) const {
    const auto [widget, from] = Place(row, column);
    // Only the point of the end place is used, and it is read in the coordinates of the start's
    // widget. Both ends must lie in the same part: two cells, two row headers or two column
    // headers.
    const QPoint to = Place(to_row, to_column).second;
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    // Built by hand so that the event says the left button is held while no button caused it,
    // which is how a move in the middle of a drag looks to a widget.
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    Settle();
  }

  static void RightClick(std::pair<QWidget*, QPoint> place) {
    // The event is sent directly, with no press of the right button before it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, place.second, place.first->mapToGlobal(place.second));
    QApplication::sendEvent(place.first, &event);
    Settle();
  }

  void ChooseFromMenu(int row, int column, const QString& caption) const {
    RightClick(Place(row, column));
    // The menu must still be open when RightClick returns, because it is found as the active
    // popup.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The two digits tell where the menu was opened: 10 for a row header, 01 for a column header,
    // 11 for a cell. Menus from the same part share one picture name.
    Screenshot(*menu, QString("menu_%1%2").arg(row > 0).arg(column > 0));
    // The search goes down through child menus too, so a caption inside a submenu of this menu is
    // found as well. The text has to match exactly.
    const QList<QAction*> items = menu->findChildren<QAction*>();
    const auto item =
        std::find_if(items.begin(), items.end(), [&](QAction* it) { return it->text() == caption; });
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(item != items.end() && (*item)->isEnabled()) << caption.toStdString();
    // Hidden before the action runs, since the action may open a dialog, which should not find a
    // popup still in front of it.
    menu->hide();
    (*item)->trigger();
    Settle();
  }

  // Takes the next dialog's picture, lets `fill` change it, and presses the button.
  void OnDialogPress(
      const QString& button, const QString& picture, std::function<void(QDialog&)> fill = [](QDialog&) {}) {
    // Captures by value, because the handler runs when the dialog opens, long after this call has
    // returned and its parameters are gone.
    OnDialog([=](QDialog& dialog) {
      QApplication::processEvents();  // the dialog gets the keyboard
      fill(dialog);
      // Lets the changes made by fill reach the widgets before the picture is taken and the button
      // is pressed.
      QApplication::processEvents();
      Screenshot(dialog, picture);
      ClickButton(dialog, button);
    });
  }

  // Starts as Lookup, so a test that makes its table by a menu command can read the Lookup window
  // without calling Show.
  TableKind kind_ = TableKind::Lookup;
};

// Entries go down with Enter and right with Tab: 1000 lands in row 1, 2.5 in row 2, and "abc" in
// row 2, column 2, where it is refused.
TEST_F(TableWindowTest, TypingFillsCellsAndABadNumberHoldsTheEditor) {
  Lookup("Data", 3, 2);
  Click(1, 1);
  Type("1 000\n2.5");
  Press(Qt::Key_Tab);
  Type("abc\n");
  Click(3, 1);
  Run(Command::NewLookupTable);  // would fail the test with its dialog
  // Neither the click on row 3 nor the command could leave the cell, so the selection is still
  // column 2, row 2.
  EXPECT_EQ(Grid().Selection(), (CellRange{2, 2, 2, 2}));
  Screenshot(*Window().Frame(), "editing");
  // Takes the place of the refused text, and the next click stores it. The 8 typed after that is
  // dropped by Escape, which leaves row 3 empty.
  Type("7");
  Click(3, 1);
  Type("8");
  Press(Qt::Key_Escape);
  EXPECT_EQ(Shown(), "1000|/2.5|7/|/");
  Click(1, 1);
  Press(Qt::Key_Delete);
  EXPECT_EQ(Shown(), "|/2.5|7/|/");
}

TEST_F(TableWindowTest, AHalfTypedEntryIsStoredOnLeavingTheWindow) {
  Lookup("Data", 1, 1);
  // Not a number, so the window refuses to give way to the Equations window and stays active. The
  // 5 typed next replaces it and lets the switch happen.
  Type("x");
  ShowChild(ChildWindowTag::Equations);
  Settle();
  EXPECT_EQ(ActiveChild(), &Window());
  Type("5");
  ShowChild(ChildWindowTag::Equations);
  EXPECT_EQ(Shown(), "5/");
}

TEST_F(TableWindowTest, TheCornerSolvesTheRunsAndAnEditBlanksOnlyItsOwn) {
  const TableRec& table = Parametric("y=x^2", {"x", "y"}, 6, "0\n2\n4\n6\n8\n10");
  ChooseFromMenu(1, 0, "Show Sum");
  Drag(2, 0, 3, 0);
  // With Shift only the selected runs 2 and 3 are solved, giving 4 and 16. The sum row adds what
  // is there: 30 for x and 4 + 16 = 20 for y.
  Click(0, 0, Qt::ShiftModifier);
  EXPECT_EQ(Shown(), "0|/2|4/4|16/6|/8|/10|/30|20/");
  // LastRun is the last of the table's six runs, although only runs 2 and 3 were solved.
  EXPECT_EQ(table.LastRun, 6);
  Show(TableKind::Parametric);
  // Without Shift the whole table is solved, and y sums to 0 + 4 + 16 + 36 + 64 + 100 = 220.
  Click(0, 0);
  EXPECT_EQ(Shown(), "0|0/2|4/4|16/6|36/8|64/10|100/30|220/");
  Show(TableKind::Parametric);
  Click(2, 1);
  // Changing x in run 2 from 2 to 3 blanks the y of that run and the sum of y, while the other
  // runs keep their results. The sum of x follows at once, from 30 to 31.
  Type("3\n");
  EXPECT_EQ(Shown(), "0|0/3|/4|16/6|36/8|64/10|100/31|/");
}

// A macro recorded while the user solves from the table's corner must solve the table again when played.
TEST_F(TableWindowTest, TheCornerRecordsTheSolveOfItsRuns) {
  Parametric("y=x^2", {"x", "y"}, 3, "1\n2\n3");
  SetHost(&host_);
  // Recording starts after the table has been built and filled, so MacroLines holds the solve and
  // nothing of the setup.
  g_mode.MacroRecording = true;
  Show(TableKind::Parametric);
  Click(0, 0);
  g_mode.MacroRecording = false;
  EXPECT_EQ(Shown(), "1|1/2|4/3|9/");
  EXPECT_THAT(host_.MacroLines, ElementsAre("SolveTable 'Table 1' Rows=1..3"));
}

TEST_F(TableWindowTest, APasteThatAddsARowIsUndoneAndRedone) {
  Lookup("Data", 2, 1);
  PutTextOnClipboard("1\n2\n3\n");
  // The answer is set up before the paste, which asks whether to enlarge the table from two rows
  // to three.
  AnswerWith("Yes");
  Press(QKeySequence::Paste);
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("number of rows")));
  EXPECT_EQ(Shown(), "1/2/3/");
  // Takes back the added row together with the values, leaving two empty rows. A second Undo
  // reverses the first, so the same key serves as redo.
  Press(QKeySequence::Undo);
  EXPECT_EQ(Shown(), "//");
  Press(QKeySequence::Undo);
  EXPECT_EQ(Shown(), "1/2/3/");
}

TEST_F(TableWindowTest, HeadersSelectMoveAndDelete) {
  TableRec& table = Lookup("Data", 3, 3, "1 2 3\n4 5 6\n7 8 9");
  // Selecting column 3 first makes the next drag move it. The later drag starts on column 2, which
  // is not selected, and so stretches a selection over columns 2 and 3 instead.
  Click(0, 3);
  Drag(0, 3, 0, 1);
  EXPECT_EQ(Shown(), "3|1|2/6|4|5/9|7|8/");
  Drag(0, 2, 0, 3);
  Press(QKeySequence("Ctrl+Shift+C"));
  // Names come first, then a line of units, here empty, then the data. The names went with their
  // columns, so the second and third columns are still Column1 and Column2.
  EXPECT_EQ(ClipboardText(), "Column1\tColumn2\r\n\t\r\n1\t2\r\n4\t5\r\n7\t8\r\n");
  Click(2, 0);
  // With a whole row selected Delete removes the row, not just its contents, so 6|4|5 is gone
  // before the column is deleted.
  Press(Qt::Key_Delete);
  ChooseFromMenu(0, 2, "Delete column");
  EXPECT_EQ(Shown(), "3|2/9|8/");
  Drag(1, 2, 2, 2);
  // Cut on a part of the table empties the cells and leaves the rows and columns standing.
  ChooseFromMenu(1, 2, "Cut");
  EXPECT_EQ(Shown(), "3|/9|/");
  Grid().setColumnWidth(0, 140);
  EXPECT_EQ(table.Column(1).Width, 140);

  // With everything selected Delete takes the table itself, after a confirmation, and the window
  // is no longer shown once its last table is gone.
  Press(QKeySequence::SelectAll);
  AnswerWith("OK");
  Press(Qt::Key_Delete);
  EXPECT_FALSE(Window().IsShown());
}

TEST_F(TableWindowTest, TheWheelStepsThroughTheRows) {
  Lookup("Data", 200, 2);
  const auto turn = [&](int notches, Qt::KeyboardModifiers keys) {
    // A positive count turns the wheel towards the user: each notch is a delta of -120 and moves
    // down one row.
    QWheelEvent event({9, 9}, {}, {}, {0, -120 * notches}, {}, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid().viewport(), &event);
  };
  turn(99, {});
  turn(2, Qt::ShiftModifier);
  // From row 1, 99 notches lead to row 100, and two more with Shift stretch the selection to row
  // 102. A CellRange lists column, row, column, row.
  EXPECT_EQ(Grid().Selection(), (CellRange{1, 100, 2, 102}));
  // The row at the top edge shows that the view scrolled along and that not only the selection
  // moved.
  EXPECT_GT(Grid().rowAt(0), 50);
}

TEST_F(TableWindowTest, TheColumnMenuFormatsSortsAndInserts) {
  const TableRec& table = Lookup("Data", 3, 2, "3 30\n1 10\n2 20");
  OnDialogPress("OK", "format", [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Format Lookup Table Column 1");
    Type("T");
    Press(Qt::Key_Tab);
    Type("C");
    dialog.findChildren<QComboBox*>()[0]->setCurrentText("Fixed decimal");
    dialog.findChildren<QComboBox*>()[1]->setCurrentText("1");
    // This box holds the column's place. Setting it to 2 moves the column, so the new header is
    // looked for in column 2 and the later sort and insertion aim there too.
    dialog.findChildren<QSpinBox*>()[1]->setValue(2);
  });
  ChooseFromMenu(0, 1, "Properties");
  // The name and the units are kept in one string, with a carriage return between them and the
  // units in brackets.
  EXPECT_EQ(table.Column(2).Header, "T\r[C]");
  OnDialogPress("OK", "sort", [](QDialog& dialog) { ClickButton(dialog, "Descending"); });
  ChooseFromMenu(0, 2, "Sort");
  ChooseFromMenu(0, 2, "Insert Column to the Left");
  // Sorted downwards by the second column, which shows one decimal, and with the empty column
  // inserted before it.
  EXPECT_EQ(Shown(), "30||3.0/20||2.0/10||1.0/");

  // Set up before the click, because the button inside the header opens a dialog at once.
  CancelDialog();
  auto& header = *static_cast<ColumnHeader*>(Grid().horizontalHeader());
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, header.AlterButton(2).center());
}

// For the Time style the digits read "M" or "S" in their box and what they mean in its list.
TEST_F(TableWindowTest, TimeDigitsShowAsMinutesOrSeconds) {
  Lookup("Data", 1, 1, "3600");
  OnDialogPress("Cancel", "format_time", [](QDialog& dialog) {
    dialog.findChild<QComboBox*>("Stylebox")->setCurrentText("Time");
    auto* digits = dialog.findChild<QComboBox*>("DigitBox");
    ASSERT_EQ(digits->count(), 2);
    EXPECT_EQ(digits->itemText(1), "Hr:Min:Sec");
    for (const auto& [index, shown] : {std::pair{0, "M"}, std::pair{1, "S"}}) {
      digits->setCurrentIndex(index);
      // A box of the same size whose one entry is the bare letter serves as the reference. Equal
      // pictures show that the closed box paints the letter, although its list entry reads
      // otherwise.
      QComboBox plain(digits->parentWidget());
      plain.addItem(shown);
      plain.resize(digits->size());
      EXPECT_EQ(digits->grab().toImage(), plain.grab().toImage()) << shown;
    }
  });
  ChooseFromMenu(0, 1, "Properties");
}

TEST_F(TableWindowTest, RowsAreInsertedInSeveralTablesAndDeletedFromTheMenu) {
  const TableRec& other = Lookup("Other", 1, 1);
  Lookup("Data", 4, 1, "1\n2\n3\n4");
  OnDialogPress("OK", "insert_rows", [](QDialog& dialog) {
    // This choice covers both tables, not just the one in front: Other grows from 1 row to 3, and
    // Data from 4 to 6.
    static_cast<TableChooser*>(dialog.findChild<QComboBox*>())->Choose(0);
    Type("2");
    ClickButton(dialog, "At bottom");
  });
  Run(Command::InsertDeleteLookupRows);
  EXPECT_EQ(other.Rows, 3);
  Drag(2, 0, 3, 0);
  AnswerWith("OK");
  ChooseFromMenu(2, 0, "Delete Rows");
  // Of the six rows, runs of the selection 2 and 3 are gone, leaving 1, 4 and the two empty rows
  // added at the bottom.
  EXPECT_EQ(Shown(), "1/4///");

  OnDialogPress("OK", "insert_columns", [](QDialog& dialog) { ClickButton(dialog, "Delete Columns"); });
  // Data has a single column, so deleting it would leave nothing of the table. The program asks
  // first and then deletes the table, and Other remains.
  AnswerWith("OK");
  Run(Command::InsertDeleteLookupCols);
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("will delete the table")));
  EXPECT_EQ(Window().TabCaptions(), QStringList{"Other"});
}

// The dialog's own changes cannot be undone, so it leaves no undo copy behind, even when cancelled.
TEST_F(TableWindowTest, TheInsertRowsDialogLeavesNothingToUndo) {
  Lookup("Data", 2, 1, "1\n2");
  Click(1, 1);
  Press(QKeySequence::Cut);
  ASSERT_EQ(Shown(), "/2/");
  OnDialogPress("Cancel", "insert_rows_cancelled");
  Run(Command::InsertDeleteLookupRows);
  // The cut had left a copy to undo, but opening the dialog discarded it, so the 1 does not come
  // back even though the dialog was cancelled.
  Press(QKeySequence::Undo);
  EXPECT_EQ(Shown(), "/2/");
}

TEST_F(TableWindowTest, TabsKeepTheirPlacesAndAreRenamedMovedAndDeleted) {
  Lookup("First", 3, 2, "1");
  Click(3, 2);
  Lookup("Second", 1, 1, "2");
  auto& tabs = *Window().findChild<QTabBar*>();
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
  EXPECT_EQ(Shown(), "1|/|/|/");
  // Each table keeps its own selection: the click on row 3, column 2 is found again after Second
  // was in front.
  EXPECT_EQ(Grid().Selection(), (CellRange{2, 3, 2, 3}));

  // A right click on a tab opens a dialog that can rename, move, duplicate or delete its table.
  // Here Second becomes Front and goes to place 1, ahead of First.
  OnDialogPress("OK", "tab_info", [](QDialog& dialog) {
    Type("Front");
    dialog.findChild<QSpinBox*>()->setValue(1);
  });
  RightClick({&tabs, tabs.tabRect(1).center()});
  // The right click that follows aims at tab 0, which is now Front, and the copy is added at the
  // end.
  AnswerWith("Duplicate");
  RightClick({&tabs, tabs.tabRect(0).center()});
  EXPECT_EQ(Window().TabCaptions(), (QStringList{"Front", "First", "Front (copy)"}));
  EXPECT_EQ(Shown(), "2/");

  // The list opens with the copy already selected. Selecting item 0 as well marks Front too, so
  // two of the three tables are deleted and First is left.
  OnDialogPress("Delete", "delete_tables",
                [](QDialog& dialog) { dialog.findChild<QListWidget*>()->item(0)->setSelected(true); });
  Run(Command::DeleteLookupTable);
  EXPECT_EQ(tabs.count(), 1);
  EXPECT_EQ(Shown(), "1|/|/|/");
}

// A macro records a Lookup table's deletion where the user deleted tables as such, and not where the table
// went with its last column.
TEST_F(TableWindowTest, OnlyTheDeleteDialogsRecordTheDeletionOfALookupTable) {
  Lookup("Tabbed", 1, 1, "1");
  Lookup("Listed", 1, 1, "2");
  Lookup("Emptied", 1, 1, "3");
  SetHost(&host_);
  g_mode.MacroRecording = true;
  // Acts on Emptied, the table made last and so in front. Its only column goes, and the table with
  // it, without a line in the macro.
  OnDialogPress("OK", "delete_all_columns", [](QDialog& dialog) { ClickButton(dialog, "Delete Columns"); });
  Run(Command::InsertDeleteLookupCols);
  // With host_ installed the question arrives in host_.Messages, not in boxes_.
  ASSERT_THAT(host_.Messages, ElementsAre(HasSubstr("will delete the table")));
  EXPECT_EQ(Window().TabCaptions(), (QStringList{"Tabbed", "Listed"}));

  OnDialogPress("Delete", "delete_tables", [](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    // Clears the entry that is selected when the list opens; otherwise a second table would be
    // deleted along with Listed.
    list->clearSelection();
    list->item(1)->setSelected(true);
  });
  Run(Command::DeleteLookupTable);
  EXPECT_EQ(Window().TabCaptions(), QStringList{"Tabbed"});
  AnswerWith("Delete");
  auto& tabs = *Window().findChild<QTabBar*>();
  RightClick({&tabs, tabs.tabRect(0).center()});
  EXPECT_EQ(TablesOf(TableKind::Lookup).Tables.Count(), 0);
  EXPECT_THAT(host_.MacroLines, ElementsAre("DELETELOOKUP 'Listed'", "DELETELOOKUP 'Tabbed'"));
}

TEST_F(TableWindowTest, ADraggedTabTakesItsTableAlongAndADocumentKeepsTheWindow) {
  Lookup("First", 1, 1, "1");
  Lookup("Second", 1, 1, "2");
  auto& tabs = *Window().findChild<QTabBar*>();
  const QPoint from = tabs.tabRect(0).center();
  QTest::mousePress(&tabs, Qt::LeftButton, {}, from);
  // Moves in steps of 5 pixels, because a tab bar begins a drag only after a minimum distance and
  // swaps tabs as the dragged one passes its neighbour.
  for (QPoint at = from; at.x() < tabs.tabRect(1).right(); at.rx() += 5) {
    QMouseEvent move(QEvent::MouseMove, at, tabs.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&tabs, &move);
    Settle();
  }
  QTest::mouseRelease(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
  EXPECT_EQ(Window().TabCaptions(), (QStringList{"Second", "First"}));
  // The dragged tab stays the current one at its new place, and the grid still shows its table.
  EXPECT_EQ(tabs.tabText(tabs.currentIndex()), "First");
  EXPECT_EQ(Shown(), "1/");

  FindChild(ChildWindowTag::Equations)
      ->Frame()
      ->resize(400, 300);  // windows that exceed the screen are cascaded
  const QRect place(40, 50, 520, 310);
  // Set before saving, since the document carries the window's place and whether it was shown. A
  // new document hides the window, and opening the saved one must bring both back.
  Window().Frame()->setGeometry(place);
  ASSERT_TRUE(SaveDocumentAs(folder_ / "tabs.zor"));
  StartNewDocument();
  Settle();
  EXPECT_FALSE(Window().IsShown());
  ASSERT_TRUE(OpenFileName(folder_ / "tabs.zor"));
  Settle();
  EXPECT_TRUE(Window().IsShown());
  EXPECT_EQ(Window().Frame()->geometry(), place);
}

// At start-up the window is laid out before the document that it first shows is opened.
TEST_F(TableWindowTest, AnOpenedDocumentsTablesHaveTheirTabs) {
  SetEquationText("y = x^2");
  ASSERT_EQ(RunMacroText("NewTable 'Table 10' Runs=3 x y\nNewTable 'Table 1' Runs=3 x y\n", folder_, {}),
            MacroResult::Completed);
  // Closed before saving, so that the document opens with this window hidden, as is asserted below
  // before Show.
  FindChild(ChildWindowTag::Parametric)->Frame()->close();
  ASSERT_TRUE(SaveDocumentAs(folder_ / "three.zor"));
  StartNewDocument();
  Settle();
  // Set without Show, because bringing the window to the front here would spoil the hidden state
  // that the test needs.
  kind_ = TableKind::Parametric;
  auto& tabs = *Window().findChild<QTabBar*>();
  // As the window is made: a strip with no tabs, not hidden, already laid out.
  tabs.setHidden(false);
  Window().layout()->activate();
  ASSERT_TRUE(OpenFileName(folder_ / "three.zor"));
  Settle();
  ASSERT_FALSE(Window().IsShown());
  Show(TableKind::Parametric);
  EXPECT_TRUE(tabs.isVisible());
  EXPECT_GT(tabs.height(), 0);
  EXPECT_EQ(tabs.count(), 2);
}

TEST_F(TableWindowTest, TablesAreMadeSavedAndOpenedThroughTheMenu) {
  // The first spin box is the number of rows. One row and the two columns offered by default give
  // "4|/" later.
  OnDialogPress("OK", "new_lookup", [](QDialog& dialog) { dialog.findChild<QSpinBox*>()->setValue(1); });
  Run(Command::NewLookupTable);
  Type("4\n");
  // Saving opens two dialogs in turn, and the handlers answer them in the order in which they were
  // set up.
  OnDialogPress("Save", "save_table");
  OnDialog([](QDialog& chooser) {
    EXPECT_EQ(chooser.windowTitle(), "Save Lookup Table:Lookup 1");
    Screenshot(chooser, "save_chooser");
    chooser.accept();
  });
  Run(Command::SaveTable);
  // Clears the table from memory, so that what is shown next can only come from the file.
  DisposeTables(TableKind::Lookup);
  ChooseFile(folder_ / "Lookup 1.lkt");
  Run(Command::OpenLookupTable);
  EXPECT_EQ(Shown(), "4|/");
  const TMyOpenLookupDialog chooser;
  const QList<QCheckBox*> boxes = chooser.findChildren<QCheckBox*>();
  EXPECT_TRUE(std::ranges::any_of(boxes, [](const QCheckBox* box) {
    return box->text().remove('&') == "Read with format Specification";
  }));

  ChooseFile(WriteFile("pump.csv", "flow,head\n1,30\n2,25\n"));
  // The line "flow,head" is not numeric, which brings up the correction dialog. Reading it as
  // column headers leaves two rows of data.
  OnDialogPress("OK", "file_error", [](QDialog& dialog) { ClickButton(dialog, "Read column headers"); });
  Run(Command::OpenLookupTable);
  EXPECT_EQ(Shown(), "1|30/2|25/");

  Show(TableKind::Lookup);
  PutTextOnClipboard("Q\tH\nL/s\tm\n5\t6");
  OnDialogPress("OK", "paste_special",
                [](QDialog& dialog) { ClickButton(dialog, "Paste column names, units, and data"); });
  // On a Lookup table the corner opens the special paste. Names and units go to the headers and
  // the data to row 1, while row 2 keeps 2|25.
  Click(0, 0);
  EXPECT_EQ(Grid().model()->headerData(1, Qt::Horizontal).toString(), "H [m]");
  EXPECT_EQ(Shown(), "5|6/2|25/");
}

TEST_F(TableWindowTest, ANewLookupTableChangesTheDocumentOnlyWhenMade) {
  ASSERT_TRUE(g_document.DocumentUnchanged);
  CancelDialog();
  Run(Command::NewLookupTable);
  EXPECT_TRUE(g_document.DocumentUnchanged);
  OnDialogPress("OK", "new_lookup");
  Run(Command::NewLookupTable);
  EXPECT_FALSE(g_document.DocumentUnchanged);
}

// As the user picks a file type: the chooser's list, from its first kind down.
void ChooseKind(QDialog& chooser, int kind) {
  auto* kinds = chooser.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(kinds, nullptr);
  kinds->setFocus();
  // Home makes the count start from the first entry, whatever type the chooser remembered. Keys
  // are used because setting the index from code does not emit the signal that a user's choice
  // does.
  QTest::keyClick(kinds, Qt::Key_Home);
  for (int down = 0; down < kind; ++down) QTest::keyClick(kinds, Qt::Key_Down);
  QApplication::processEvents();
}

// Records a failure and returns null when no caption matches, so a caller has to check the result
// before using it.
QCheckBox* BoxOf(QDialog& dialog, const QString& caption) {
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
    if (box->text() == caption) return box;
  }
  ADD_FAILURE() << "No check box " << caption.toStdString();
  return nullptr;
}

TEST_F(TableWindowTest, TheSaveChooserOffersWhatTheFileTypeLeavesOpen) {
  Lookup("pump", 2, 2, "1\t30\n2\t25");
  struct Offered {
    int kind;
    bool header, lookup_format, transpose;
  };
  // Plain text offers all three boxes, the second type only transposing, and the third none of
  // them.
  const Offered kOffered[] = {{0, true, true, true}, {1, false, false, true}, {2, false, false, false}};
  OnDialogPress("Save", "save_table");
  OnDialog([&](QDialog& chooser) {
    QCheckBox* header = BoxOf(chooser, "Include column header information");
    QCheckBox* lookup_format = BoxOf(chooser, "Use ZOR Lookup file text format");
    QCheckBox* transpose = BoxOf(chooser, "Transpose rows and columns");
    ASSERT_TRUE(header && lookup_format && transpose);
    for (const Offered& offered : kOffered) {
      ChooseKind(chooser, offered.kind);
      EXPECT_EQ(header->isVisible(), offered.header) << offered.kind;
      EXPECT_EQ(lookup_format->isVisible(), offered.lookup_format) << offered.kind;
      EXPECT_EQ(transpose->isVisible(), offered.transpose) << offered.kind;
    }
    ChooseKind(chooser, 0);
    lookup_format->click();
    EXPECT_FALSE(transpose->isVisible()) << "The lookup text format is never transposed";
    // Turned off again, so the file is written as ordinary text with a header line of quoted names
    // before the data.
    lookup_format->click();
    header->click();
    Screenshot(chooser, "save_chooser_text");
    chooser.findChild<QLineEdit*>("fileNameEdit")->setText(PathToQString(folder_ / "pump.txt"));
    chooser.accept();
  });
  Run(Command::SaveTable);
  EXPECT_THAT(SplitLines(ReadFile("pump.txt")), ElementsAre("'Column1'\t'Column2'", "1\t30", "2\t25"));
}

// The tab's dialog offers the choices as file types, and the type chosen last comes back.
TEST_F(TableWindowTest, SavingATabWritesWhatItsFileTypeSays) {
  const TableRec& table = Lookup("pump", 2, 2, "1\t30\n2\t25");
  OnDialog([&](QDialog& chooser) {
    // The second type writes the column names above the data without a check box being touched.
    ChooseKind(chooser, 1);
    chooser.findChild<QLineEdit*>("fileNameEdit")->setText(PathToQString(folder_ / "named.txt"));
    chooser.accept();
  });
  SaveTabAs(table, "pump");
  EXPECT_THAT(SplitLines(ReadFile("named.txt")), ElementsAre("'Column1'\t'Column2'", "1\t30", "2\t25"));
  OnDialog([&](QDialog& chooser) {
    EXPECT_EQ(static_cast<QFileDialog&>(chooser).selectedNameFilter(), "Column names and data (*.txt)");
    // Rejected, so this second call only reads back the remembered type and writes nothing.
    chooser.reject();
  });
  SaveTabAs(table, "pump");
}

// The Open chooser comes back on the file type chosen last, even after a cancel.
TEST_F(TableWindowTest, OpenLookupTableRemembersTheFileType) {
  OnDialog([](QDialog& chooser) {
    ChooseKind(chooser, 2);
    chooser.reject();
  });
  Run(Command::OpenLookupTable);
  OnDialog([](QDialog& chooser) {
    EXPECT_EQ(static_cast<QFileDialog&>(chooser).selectedNameFilter(), "CSV data files (*.CSV)");
    ChooseKind(chooser, 0);  // as the other tests expect it
    chooser.reject();
  });
  Run(Command::OpenLookupTable);
}

TEST_F(TableWindowTest, ResultsCannotBeEditedButArraysCanBeSortedAndHidden) {
  SetEquationText(
      "DUPLICATE i=0,1\n z[i]=i+1\n END\n a[0]=5 [m^2]; F=INTEGRAL(t,t,0,1,0.5)\n$INTEGRALTABLE t:0.5, F");
  Run(Command::Solve);
  Show(TableKind::Integral);
  // Has no effect, because the table holds results. F is the integral of t: 0.5 * 0.5 / 2 = 0.125
  // at t = 0.5 and 0.5 at t = 1.
  Type("9\n");
  EXPECT_EQ(Shown(), "0|0/0.5|0.125/1|0.5/");
  // Gives each column the values of two runs, one of one row and one of two. The first tab must
  // then show the single row of 7s.
  for (TableColumnRec& column : CurrentTable(kind_)->Columns) column.RunSnapshots = {{7}, {8, 9}};
  // The columns were changed directly, so the window has to be told before it can rebuild its tabs
  // and rows.
  NotifyTablesChanged(kind_, TableChange::Layout);
  Window().SelectTab(0);
  EXPECT_EQ(Shown(), "7|7/");
  Screenshot(*Window().Frame(), "integral");

  Show(TableKind::Arrays);
  EXPECT_FALSE(IsEnabled(Command::Cut));
  // Puts z[i] ahead of a, so that the click on the corner has an order to restore. Afterwards a,
  // with 5 in its only row, is first again.
  Reorder(*CurrentTable(kind_), FindColumn(*CurrentTable(kind_), "z[i]"), 1);
  Click(0, 0);
  EXPECT_EQ(Shown(), "5|1/|2/");
  // Rows are labelled with the array index, which starts at 0 here, and not with a count from 1.
  EXPECT_EQ(Grid().model()->headerData(0, Qt::Vertical).toString(), "[0]");
  Screenshot(*Window().Frame(), "arrays");
  OnDialogPress("OK", "hide_column",
                [](QDialog& dialog) { dialog.findChild<QComboBox*>()->setCurrentText("Hidden"); });
  RightClick(Place(0, 1));
  EXPECT_EQ(Shown(), "1/2/");
}

TEST_F(TableWindowTest, TheTablesThatASolveOpensShowAllOfAShortTable) {
  SetEquationText("DUPLICATE i=1,4\n h[i]=i [kJ/kg]; P[i]=2*i [kPa]\n END");
  Run(Command::Solve);
  Show(TableKind::Arrays);
  Settle();
  Screenshot(*Window().Frame(), "arrays_fitted");
  // A header's length is the total of its sections, so a viewport at least that large shows each
  // row and column without scrolling.
  EXPECT_GE(Grid().viewport()->height(), Grid().verticalHeader()->length());
  EXPECT_GE(Grid().viewport()->width(), Grid().horizontalHeader()->length());
}

TEST_F(TableWindowTest, PaintsWhileTheEngineIsAheadOfIt) {
  TableRec& table = Parametric(
      "T_in=20 [C]; Q_dot=m_dot*c_p*(T_out-T_in); c_p=4.18 [kJ/kg-K]; eta_II=1-T_in/T_out; T_out=T_in+4 "
      "[C-kg/s]/m_dot",
      {"m_dot", "T_out", "Q_dot", "eta_II"}, 8, "0.1\n0.2\n0.3\n0.4\n0.5\n0.6\n0.7\n0.8");
  SetColumnHeader(table, 1, {}, "kg/s");
  SetColumnHeader(table, 2, {}, "C");
  SetShowSumRow(true);
  DuplicateTable(table).TabColor = 0x00A5FF;
  SelectTable(kind_, 1);
  ToggleBorder(table, 8, 8);
  Settle();
  ChooseFromMenu(6, 0, "Buff");
  Click(0, 0);
  Drag(2, 2, 4, 3);
  Screenshot(MainWindow(), "parametric");

  SetRowCount(table, 1);
  // Cuts the columns down directly, without a notification. The grab that follows paints at once,
  // before Settle, so painting must cope with a table smaller than the grid last knew.
  table.Columns.resize(1);
  Window().grab();
  // The same with no table left at all: the window is painted once more before it learns that it
  // should hide.
  DisposeTables(kind_);
  Window().grab();
  Settle();
  EXPECT_FALSE(Window().IsShown());
}

// Pages of 300 by 200, side by side.
class Sheets : public LinePrinter {
 public:
  Sheets() {
    Picture.fill(Qt::white);
    // The image is filled and ready before painting begins on it. Picture is declared ahead of
    // painter_, so the painter is destroyed first, while its image still exists.
    painter_.begin(&Picture);
  }
  QPainter& Painter() override { return painter_; }
  qreal Width() const override { return 300; }
  bool Aborted() const override { return false; }
  // Returns the top of the line just reserved and moves on by its height. With 190 used, a line of
  // 20 would reach 210, so it starts a new page and gets 0; a line that ends at exactly 200 still
  // fits.
  qreal AdvancePrintLine(qreal height) override {
    if (top_ + height > 200) {
      top_ = 0;
      // The shift adds up from page to page: 300 for the page and 20 as a gap. The picture's width
      // of 1280 holds four such pages.
      painter_.translate(320, 0);
      ++Pages;
    }
    return std::exchange(top_, top_ + height);
  }

  // Counts the current page only, so it measures a whole printout just when that fits on one page.
  qreal Used() const { return top_; }

  QImage Picture{1280, 200, QImage::Format_RGB32};
  int Pages = 1;

 private:
  QPainter painter_;
  qreal top_ = 0;
};

TEST_F(TableWindowTest, PrintsWideTablesInBlocksWithTheHeadersOnEveryPage) {
  TableRec& table = Lookup("Data", 12, 2, "1.5 20\n2 30");
  SetColumnHeader(table, 1, "rho_liquid", "kg/m3");
  Sheets narrow;
  PrintTable(narrow, table);
  EXPECT_EQ(narrow.Pages, 2);
  // The first area lies at the top of page 2, which starts at 320, and the second on the blank
  // space of page 4. If they differ, the headers were printed on page 2 as well.
  EXPECT_FALSE(narrow.Picture.copy(400, 20, 200, 40) == narrow.Picture.copy(1000, 20, 200, 40));

  // Makes the second column too wide to stand beside the first. Two blocks of columns on two pages
  // each give four pages.
  table.Column(2).Header = std::string(60, 'w');
  Sheets wide;
  PrintTable(wide, table);
  EXPECT_EQ(wide.Pages, 4);
  QLabel picture;
  picture.setPixmap(QPixmap::fromImage(wide.Picture));
  Screenshot(picture, "printed");

  ChooseFile(folder_ / "cell.pdf");
  // ChooseFile has already named the output, so the selected cell is printed to a PDF file, known
  // by its first characters.
  ChooseFromMenu(1, 1, "Print Selection");
  EXPECT_THAT(ReadFile("cell.pdf"), testing::StartsWith("%PDF"));
}

// A printed description is followed by a blank line before the column headers.
TEST_F(TableWindowTest, APrintedDescriptionIsSetOffFromTheHeaders) {
  const auto used = [](const TableRec& table) {
    Sheets sheets;
    PrintTable(sheets, table);
    return sheets.Used();
  };
  TableRec& table = Lookup("Data", 1, 1, "1");
  const qreal plain = used(table);
  // One more row is the only difference between the two tables, so the difference in height is the
  // height of a line.
  const qreal line = used(Lookup("Two rows", 2, 1, "1\n2")) - plain;
  table.PrintDescription = true;
  EXPECT_EQ(used(table), plain);  // no description, no line for it
  table.Description = "Pump test";
  // One line for the description and one for the blank line after it.
  EXPECT_EQ(used(table), plain + 2 * line);
}

TEST_F(TableWindowTest, HeaderUnitsShowTheirExponentsWithoutGreekSymbols) {
  g_settings.Options.ShowGreekSymbols = false;
  const FontSet fonts(MakeFont("Arial", 20));
  // A number after a letter, with or without a minus sign, is an exponent, as in m2 and s-1. The
  // hyphen in kg-K stands before a letter and stays, and units already written with a caret are
  // unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"[m2]", "[m^2]"}, {"[s-1]", "[s^-1]"}, {"[kJ/kg-K]", "[kJ/kg-K]"}, {"[W/m^2]", "[W/m^2]"}};
  for (const auto& [units, shown] : cases)
    EXPECT_DOUBLE_EQ(HeaderWidth(fonts, {.Units = units}), TypesetText(fonts).Add(shown).Width()) << units;
}

TEST_F(TableWindowTest, TheFileCorrectionDialogTurnsToStringsOnEnteringTheSeparator) {
  TFileErrDlg dialog("data.txt", "T\tP\r\n1\t2\r\n", {.Separator = '\t'});
  dialog.show();
  Screenshot(dialog, "file_error");
  const auto check_box = [&](const QString& caption) {
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
      if (box->text().remove('&') == caption) return box;
    }
    // The cast gives this return the same type as the one in the loop, which a lambda with a
    // deduced return type requires.
    return static_cast<QCheckBox*>(nullptr);
  };
  QCheckBox* strings = check_box("Convert columns with non-numeric characters to string inputs");
  ASSERT_NE(strings, nullptr);
  EXPECT_FALSE(strings->isChecked());
  QFocusEvent entering(QEvent::FocusIn);
  // Entering the box is enough: no separator is chosen, the tab stays, and yet the conversion to
  // strings is switched on.
  QApplication::sendEvent(dialog.findChild<QComboBox*>(), &entering);
  EXPECT_TRUE(strings->isChecked());
  EXPECT_EQ(dialog.Layout().Separator, '\t');

  // Shown as in older versions, but a format file is chosen where the lookup file is opened.
  ASSERT_NE(check_box("Read with format specification"), nullptr);
  EXPECT_FALSE(check_box("Read with format specification")->isEnabled());
  EXPECT_FALSE(dialog.findChild<QLineEdit*>()->isEnabled());
  const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
  const auto browse =
      std::find_if(buttons.begin(), buttons.end(), [](auto* it) { return it->text() == "Browse"; });
  ASSERT_TRUE(browse != buttons.end());
  EXPECT_FALSE((*browse)->isEnabled());
}

TEST_F(TableWindowTest, InsertArrayShowsKnownValuesAndReplacesTheirBlock) {
  SetEquationText("{Array A};  A[1]=1;  A[2]=2\n{Array A end}\n");
  ShowChild(ChildWindowTag::Equations);
  OnDialogPress("OK", "insert_array", [](QDialog& dialog) {
    // The dialog already holds the 1 and 2 found in the equations, and the third element is added
    // here.
    dialog.findChild<QSpinBox*>()->setValue(3);
    dialog.findChild<QTableView*>()->setFocus();
    // Only the 7 fits, in place of the 1. The array has one column, so the 99 beside it is
    // dropped.
    PutTextOnClipboard("7\t99");
    Press(QKeySequence::Paste);
    // Two line feeds go from the first element past the 2, which is kept, to the third.
    Type("\n\n3");
    ClickButton(dialog, "Use Array Range Notation");
  });
  Run(Command::InsertModifyArray);
  // The text between the two marker comments is replaced where it stands, and no second block is
  // added.
  EXPECT_EQ(g_source.Text, "{Array A}\r\nA[1..3]=[7,2,3]\r\n{Array A end}\r\n");
}

TEST_F(TableWindowTest, InsertArrayHoldsATypedSizeToTheLimit) {
  OnDialogPress("Cancel", "insert_array_size", [](QDialog& dialog) {
    const QList<QSpinBox*> sizes = dialog.findChildren<QSpinBox*>();
    ASSERT_EQ(sizes.size(), 2);
    // A plain QSpinBox with a maximum of 200 refuses the third digit of 250 and would keep 25.
    // Here the full number can be typed and is brought down to 200 on leaving the box.
    for (const auto& [box, typed] : {std::pair{sizes[0], "250"}, std::pair{sizes[1], "3000"}}) {
      box->setFocus();
      box->selectAll();
      Type(typed);
      Press(QKeySequence(Qt::Key_Tab));
      EXPECT_EQ(box->value(), 200) << typed;
    }
    const auto* grid = dialog.findChild<QTableView*>();
    EXPECT_EQ(grid->model()->rowCount(), 200);
    EXPECT_EQ(grid->model()->columnCount(), 200);
  });
  Run(Command::InsertModifyArray);
}

TEST_F(TableWindowTest, InsertArrayButtonsFollowTheSelectionAndTheClipboard) {
  // Emptied first, because text left by an earlier test would enable Paste from the start.
  QApplication::clipboard()->clear();
  OnDialogPress("Cancel", "insert_array_buttons", [](QDialog& dialog) {
    std::map<QString, QToolButton*> buttons;
    for (QToolButton* button : dialog.findChildren<QToolButton*>()) buttons[button->text()] = button;
    // Checked before the lookups below, since indexing a map with a missing caption would add a
    // null button.
    ASSERT_TRUE(buttons.contains("Copy") && buttons.contains("Paste"));
    EXPECT_FALSE(buttons["Copy"]->isEnabled());
    EXPECT_FALSE(buttons["Paste"]->isEnabled());
    PutTextOnClipboard("1\t2");
    EXPECT_TRUE(buttons["Paste"]->isEnabled());
    dialog.findChild<QTableView*>()->selectAll();
    EXPECT_TRUE(buttons["Copy"]->isEnabled());
  });
  Run(Command::InsertModifyArray);
}

TEST_F(TableWindowTest, RecordedLinesReplayWithNobodyToAsk) {
  // Held for this test only; the scoped value puts the former mode back when the test ends.
  const ScopedValue batch(g_mode.BatchMode, true);
  WriteFile("pump data.txt", "1.5\t30\n2\t25\n3\t15\n");
  ASSERT_EQ(RunMacroText("OpenLookup pump data.txt\n"
                         "NewLookup 'Lookup 1'  Rows=1  Cols=1\n"
                         "Copy LookupTable 'pump data' R2 C1 R3 C2\n"
                         "Paste Lookup 'Lookup 1' R1 C1\n"
                         "InsertLookupRows 'Lookup 1' 1 1\n"
                         "InsertLookupColumn 'Lookup 1' 0 'New 1'\n"
                         "SaveTable 'pump data' 'plain.csv'\n"
                         "SaveLookup 'pump data' 'kept'\n"
                         "DELETELOOKUP 'pump data'\n",
                         folder_, {}),
            MacroResult::Completed)
      << ReadFile("ZORMacro.log");
  // The copied block 2|25, 3|15 enlarges the 1 by 1 table without a question. The inserted row
  // then falls between its two rows, and the new column comes in front.
  EXPECT_EQ(Shown(), "|2|25/||/|3|15/");
  EXPECT_EQ(Window().TabCaptions(), QStringList{"Lookup 1"});
  EXPECT_EQ(SplitLines(ReadFile("plain.csv")).size(), 4);
  // The macro line names no extension, so the file gets the one for lookup tables.
  EXPECT_TRUE(FileExists("kept.LKT"));

  // Each of these must fail by its result alone: an unknown table, a column beyond the three that
  // exist, an arrays table that no solve has made, a negative size, a size too large and an
  // unclosed quote.
  for (const char* line :
       {"DELETELOOKUP 'none'", "Paste Lookup 'Lookup 1' R1 C9", "Copy ArraysTable R1 C1 R1 C1",
        "NewLookup 'x' Rows=-1 Cols=1", "NewLookup 'x' Rows=999999 Cols=1000", "InsertLookupRows '"}) {
    EXPECT_EQ(ExecuteMacroLine(line), MacroResult::Failed) << line;
  }
}

TEST_F(TableWindowTest, TheCornerAndSolveTableGiveTheSameUnits) {
  const TableRec& table = Parametric("z=3 [m]\r\ny=z+x", {"x", "y"}, 2, "1\n2");
  // Only x is given its units here. Those of y have to follow from y = z + x, with z in metres.
  MainModule().Variables[FindVariable(MainModule(), "x")].Units = "m";
  Click(0, 0);
  EXPECT_EQ(Shown(), "1|4/2|5/");
  EXPECT_EQ(ColumnUnits(table, 2), "m");

  const std::string after_corner = ColumnUnits(table, 2);
  OnDialog([](QDialog& dialog) { ClickButton(dialog, "OK"); });
  Run(Command::SolveTable);
  EXPECT_EQ(ColumnUnits(table, 2), after_corner);
}

// A run that fails still compiled the equations, whose check gives the calculated columns their units.
TEST_F(TableWindowTest, AFailedRunLeavesTheColumnsTheirUnits) {
  TableRec& table = Parametric("z=3 [m]\r\ny=z+x\r\nq=1/(x-1 [m])", {"x", "y"}, 2, "2\n3");
  MainModule().Variables[FindVariable(MainModule(), "x")].Units = "m";
  Click(0, 0);
  ASSERT_EQ(ColumnUnits(table, 2), "m");
  // Makes x - 1 zero in that run, so q divides by zero and the run fails, while y could still be
  // calculated.
  table.Columns[0].Cell(1).Value = 1;
  Click(0, 0);
  EXPECT_FALSE(boxes_.empty()) << "the run fails";
  EXPECT_EQ(ColumnUnits(table, 2), "m");
  Screenshot(*FindChild(ChildWindowTag::Parametric), "failed_run_units");
}

// The units that the program chose are not stored, as typed ones are; the check gives them back when the
// document opens, before anything is solved.
TEST_F(TableWindowTest, AReopenedTableShowsTheUnitsThatTheProgramChose) {
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed ? "after a failed run" : "after a run");
    // Begins each pass with an empty document, so the second does not see the table of the first.
    Run(Command::New);
    TableRec& table = Parametric("z=3 [m]\r\ny=z+x\r\nq=1/(x-1 [m])", {"x", "y"}, 2, "2\n3");
    MainModule().Variables[FindVariable(MainModule(), "x")].Units = "m";
    // Brings on the same division by zero as in the test above, this time before the table has
    // ever been solved.
    if (failed) table.Columns[0].Cell(2).Value = 1;
    Click(0, 0);
    ASSERT_EQ(ColumnUnits(*CurrentTable(TableKind::Parametric), 2), "m");
    const Path file = folder_ / (failed ? "failed.zor" : "runs.zor");
    ChooseFile(file);
    Run(Command::SaveAs);
    Run(Command::New);
    ChooseFile(file);
    Run(Command::Open);
    // Fetched anew, because the table made above went with its document and the reference to it
    // must not be used any more.
    ASSERT_NE(CurrentTable(TableKind::Parametric), nullptr);
    EXPECT_EQ(ColumnUnits(*CurrentTable(TableKind::Parametric), 2), "m");
    // Variable Information shows them, and leaves them to the table.
    std::vector<std::string> shown;
    OnDialog([&shown](QDialog& dialog) {
      const QAbstractItemModel& grid = *dialog.findChild<QTableView*>()->model();
      for (int row = 0; row < grid.rowCount(); ++row) {
        const std::string name = grid.index(row, 0).data().toString().toStdString();
        // Rows without a name are skipped. The units stand in the grid's column 7, counted from 0.
        if (!name.empty()) shown.push_back(name + ' ' + grid.index(row, 7).data().toString().toStdString());
      }
      dialog.reject();
    });
    Run(Command::VariableInformation);
    EXPECT_THAT(shown, testing::IsSupersetOf({"x m", "y m", "z m"}));
    EXPECT_EQ(ColumnUnits(*CurrentTable(TableKind::Parametric), 2), "m");
  }
}

// The warning after a table run names five variables whose units the program chose, a routine's locals
// first; the Solution window's note names six of the main program.
TEST_F(TableWindowTest, TheTableUnitWarningNamesFiveVariablesRoutineLocalsFirst) {
  const struct {
    std::string_view Routine;
    std::string_view Named;
  } kCases[] = {
      {"", "Check the units for: a B c T_10 T_2 "},
      {"FUNCTION f(u)\r\nv := 3 [m]\r\nf := v\r\nEND\r\n", "Check the units for: f:f a B c d "},
  };
  for (const auto& row : kCases) {
    Parametric(std::string(row.Routine) +
                   "z=3 [m]\r\ny=z+x\r\nT_10=y\r\nT_2=T_10\r\nB = T_2\r\nw=B\r\na=w\r\nc=a" +
                   (row.Routine.empty() ? "" : "\r\nd=f(1)"),
               {"x", "y"}, 2, "1\n2");
    MainModule().Variables[FindVariable(MainModule(), "x")].Units = "m";
    const ScopedValue warnings(g_tables.ShowTableUnitWarnings, true);
    OnDialog([](QDialog& dialog) { ClickButton(dialog, "OK"); });
    // Drops messages from earlier steps, so the count of one below refers to this solve alone.
    boxes_.clear();
    Run(Command::SolveTable);
    ASSERT_EQ(boxes_.size(), 1u) << row.Named;
    EXPECT_THAT(boxes_[0], testing::EndsWith(row.Named));
  }
  std::vector<std::string> notes;
  // Reads the solution left by the last case, the one with the function, which is why d is among
  // the six names.
  for (const SolutionNote& note : BuildSolutionPage(ListSolutionTabs()[0]).Footer) notes.push_back(note.Text);
  EXPECT_THAT(notes, testing::Contains(testing::HasSubstr("for a  B  c  d  T_10  T_2  .")));
}

TEST_F(TableWindowTest, AFileWhoseNameIsTakenReplacesThatTableInSight) {
  ChooseFile(WriteFile("pump.csv", "1,30\n2,25\n"));
  Run(Command::OpenLookupTable);
  Lookup("Other", 1, 1, "7");
  // Writes other contents under the same name, so opening it meets a table that is already called
  // pump.
  ChooseFile(WriteFile("pump.csv", "3,20\n"));
  Run(Command::OpenLookupTable);
  // Set directly and not by Show, which would itself bring the window to the front and so hide a
  // failure of the check that follows.
  kind_ = TableKind::Lookup;
  EXPECT_EQ(ActiveChild(), &Window());
  // The table is replaced in its old place, ahead of Other, and its tab becomes the current one.
  EXPECT_THAT(Window().TabCaptions(), ElementsAre("pump", "Other"));
  EXPECT_EQ(Window().TabCaptions().at(Window().CurrentTab()), "pump");
  EXPECT_EQ(Shown(), "3|20/");
}

}  // namespace
}  // namespace zor
