/*
 * Works the unit and constant dialogs as a user would and checks what they leave in the shared
 * tables, the clipboard and the files. OnDialog and ChooseFile queue what to do with a dialog
 * before the command or ShowModal that opens it, because that call returns only once the dialog
 * has closed. The queue follows the order in which dialogs appear, so a script whose click opens a
 * second dialog comes before the script for that one. Message texts gather in boxes_.
 */
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/units/unit_list_dialog.h"
#include "engine/core/settings.h"
#include "engine/units/constants.h"
#include "engine/units/unit_table.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

using UnitDialogsTest = DesktopTest;

// Gives null when no item has exactly this text; group names such as "Power " end in a blank that
// must be included.
QListWidgetItem* Item(QListWidget* list, const QString& text) {
  return list->findItems(text, Qt::MatchExactly).value(0);
}

// The two result lines.
QStringList Factors(const QDialog& dialog) {
  // The labels are found by object name, so renaming one in the dialog makes findChild return null
  // here.
  return {dialog.findChild<QLabel*>("ConvValue")->text(), dialog.findChild<QLabel*>("ConInvValue")->text()};
}

// As the user clicks: each click toggles one unit.
void Click(QListWidget* list, const QString& text) {
  QListWidgetItem* item = Item(list, text);
  // A failed assertion leaves this helper but not the test that called it.
  ASSERT_NE(item, nullptr) << text.toStdString();
  // An item scrolled out of view has its rectangle outside the viewport, and the click would miss
  // it.
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The texts come in the order of the rows, not in the order of the clicks.
QStringList Chosen(const QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->isSelected()) texts.append(list->item(row)->text());
  }
  return texts;
}

// setText raises textChanged but not textEdited, so the dialog sees a change made by the program
// and not by typing.
void Enter(QDialog& dialog, const char* edit, const QString& text) {
  dialog.findChild<QLineEdit*>(edit)->setText(text);
}

TEST_F(UnitDialogsTest, ConversionInfoShowsTheLastTwoUnitsChosen) {
  OnDialog([](QDialog& dialog) {
    // The two lists are told apart by their order among the dialog's children: groups first, then
    // units.
    QListWidget* groups = dialog.findChildren<QListWidget*>()[0];
    QListWidget* units = dialog.findChildren<QListWidget*>()[1];
    EXPECT_TRUE(Factors(dialog)[0].startsWith("Select 2 items") && Factors(dialog)[1].isEmpty());
    groups->setCurrentItem(Item(groups, "Power "));
    // The third click would make three chosen units, so hp, the first one clicked, is let go. kW
    // stands above Btu/s in the list and therefore leads the result lines, although it was clicked
    // last.
    for (const char* unit : {"hp", "Btu/s", "kW"}) Click(units, unit);
    EXPECT_THAT(Chosen(units), ElementsAre("kW", "Btu/s"));
    EXPECT_THAT(Factors(dialog), ElementsAre("1 kW = 0.947816988 Btu/s", "1 Btu/s = 1.055056 kW"));
    Screenshot(dialog, "convert_info");
    Click(units, "kW");
    EXPECT_THAT(Factors(dialog), ElementsAre("", "")) << "one unit chosen";

    // A click on a chosen unit counts: the unit let go three clicks later is then none of those chosen.
    groups->setCurrentItem(Item(groups, "Area "));
    // The second click on m^2 turns it off. At km^2 the unit due to be let go is m^2, which is off
    // already, so three units stay chosen and both lines are empty until km^2 is clicked again.
    for (const char* unit : {"ft^2", "m^2", "m^2", "in^2", "km^2"}) Click(units, unit);
    EXPECT_THAT(Chosen(units), ElementsAre("ft^2", "in^2", "km^2"));
    EXPECT_THAT(Factors(dialog), ElementsAre("", ""));
    Click(units, "km^2");
    EXPECT_THAT(Factors(dialog), ElementsAre("1 ft^2 = 144 in^2", "1 in^2 = 0.006944444 ft^2"));

    groups->setCurrentItem(Item(groups, "Cost "));
    Click(units, "$");
    EXPECT_THAT(Factors(dialog), ElementsAre("", ""));
    dialog.accept();
  });
  Run(Command::UnitConversionInfo);

  // The group that was current when the dialog closed is current again at the next opening.
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QListWidget*>()->currentItem()->text(), "Cost ");
    dialog.accept();
  });
  Run(Command::UnitConversionInfo);

  // With an empty table the command ends in a message instead of the dialog, so no script is
  // queued for it.
  g_unit_table = {};
  Run(Command::UnitConversionInfo);
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("A UNITS.TXT file was not found.")));
}

TEST_F(UnitDialogsTest, TheConstantsCommandNeedsMoreThanOneConstantAndRealNumbers) {
  const std::vector<ConstantRec> all = g_constants.ConstantList;
  // The cases below cut the first two constants from this list, and the full list has to be a case
  // different from that one.
  ASSERT_GT(all.size(), 2u);
  // The full list fails only through complex mode, and the counts 2 and 1 lie on either side of
  // the least number that enables the command.
  const struct {
    size_t Count;
    bool ComplexMode;
    bool Enabled;
  } kCases[] = {{all.size(), false, true},
                {all.size(), true, false},
                {2, false, true},
                {1, false, false},
                {0, false, false}};
  for (const auto& row : kCases) {
    g_constants.ConstantList.assign(all.begin(), all.begin() + static_cast<ptrdiff_t>(row.Count));
    g_settings.Options.ComplexMode = row.ComplexMode;
    EXPECT_EQ(IsEnabled(Command::Constants), row.Enabled) << row.Count << " complex " << row.ComplexMode;
  }
  g_settings.Options.ComplexMode = false;
  g_constants.ConstantList = all;
}

TEST_F(UnitDialogsTest, ConstantsKeepTheirNewOrderOnlyAfterPaste) {
  const std::vector<ConstantRec> before = g_constants.ConstantList;
  const auto sort_and_click = [](const char* button) {
    // The script runs later, when the dialog opens, so it keeps its own copy of the pointer to the
    // button's caption.
    return [button](QDialog& dialog) {
      Screenshot(dialog, "constants");
      QHeaderView* header = dialog.findChild<QTreeWidget*>()->header();
      // Two clicks on the same column leave NA# at the top, which the checks after Paste rely on.
      // The signal is raised directly, so no header section has to be hit with the mouse.
      for (int click = 0; click < 2; ++click)
        emit header->sectionClicked(static_cast<int>(ConstantColumn::Value));
      ClickButton(dialog, button);
    };
  };
  OnDialog(sort_and_click("Done"));
  Run(Command::Constants);
  EXPECT_TRUE(g_constants.ConstantList == before);

  OnDialog(sort_and_click("Paste"));
  Run(Command::Constants);
  EXPECT_EQ(g_constants.ConstantList.front().Name, "NA#");
  EXPECT_EQ(ClipboardText(), "NA#");
}

// The program's folder of a shared install cannot be written; the constant goes to the user's own file.
TEST_F(UnitDialogsTest, AddedConstantIsCheckedConvertedAndStored) {
  g_folders.ProgramFolder = g_folders.StartFolder = folder_;
  g_folders.ProgramFolderWritable = false;
  OnDialog([](QDialog& dialog) {
    // Captions carry an ampersand for the shortcut key, which is removed before comparing. A
    // missing button counts as not shown, just like a hidden one.
    const auto shown = [&dialog](const char* caption) {
      for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().remove('&') == caption) return button->isVisible();
      return false;
    };
    EXPECT_TRUE(shown("Paste") && !shown("Store"));
    ClickButton(dialog, "Add");
    EXPECT_TRUE(!shown("Paste") && shown("Store"));
    ClickButton(dialog, "Store");
  });
  // Runs nested in the script above, for the dialog that opens from the list of constants.
  OnDialog([](QDialog& dialog) {
    Enter(dialog, "Name", "G#");
    Enter(dialog, "SIValue", "1.62");
    Enter(dialog, "SIUnits", "m/s^2");
    ClickButton(dialog, "OK");
    // G# was refused and the dialog stayed open, so the same script goes on with a free name.
    Enter(dialog, "Name", "g_moon#");
    ClickButton(dialog, "Convert");
    Enter(dialog, "EngUnits", "ft/s^2");
    ClickButton(dialog, "Convert");
    Screenshot(dialog, "new_constant");
    ClickButton(dialog, "OK");
  });
  Run(Command::Constants);

  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("already in use"), HasSubstr("Please enter the English units.")));
  EXPECT_EQ(FindConstant("g_moon#").Value, 1.62L);
  // Convert has worked out the English value: 1.62 / 0.3048 = 5.314961. The SI value is stored as
  // it was typed.
  EXPECT_THAT(ReadFile(".config/zor/Constants.txt"),
              HasSubstr("g_moon#\t\t1.62\tm/s^2\t5.314961E+00\tft/s^2\r\n"));
  // The program folder is the test's own folder, so a file written there despite the flag would be
  // found here.
  EXPECT_FALSE(FileExists("Constants.txt"));
}

TEST_F(UnitDialogsTest, UnitListKeepsItsEditsUnlessCancelled) {
  const DefaultUnits before = g_default_units;
  const auto file = WriteFile("mine.unt", "m\nbar\n");
  OnDialog([](QDialog& dialog) {
    Screenshot(dialog, "unit_list");
    ClickButton(dialog, "Load");
    ClickButton(dialog, "Cancel");
  });
  // Load opens the file chooser as the second dialog, so its answer is queued after the script
  // that clicks Load.
  ChooseFile(file);
  EXPECT_FALSE(TSelUnitsDlg().ShowModal());
  EXPECT_EQ(g_default_units.DefaultUnitsFile, before.DefaultUnitsFile);
  EXPECT_EQ(g_default_units.DefaultUnitsList, before.DefaultUnitsList);

  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "Load");
    ClickButton(dialog, "Add New");
    ClickButton(dialog, "Paste");
  });
  ChooseFile(file);
  OnDialog([](QDialog& dialog) {
    // The cast to a reference throws if some other dialog came up. The blanks around the unit are
    // there to be trimmed.
    dynamic_cast<QInputDialog&>(dialog).setTextValue(" kJ/kg ");
    dialog.accept();
  });
  TSelUnitsDlg picker;
  EXPECT_TRUE(picker.ShowModal());
  EXPECT_EQ(picker.SelectedUnit(), "kJ/kg");
  // The file lists m before bar; the list comes out sorted, with the new unit in its place.
  EXPECT_THAT(g_default_units.DefaultUnitsList, ElementsAre("bar", "kJ/kg", "m"));
  EXPECT_EQ(g_default_units.DefaultUnitsFile, file);
}

// The caption names the list's file, none before one is chosen; "All files (*.*)" offers a file without a
// dot.
TEST_F(UnitDialogsTest, UnitListNamesItsFileAndOffersEveryFile) {
  // The file name is left at its default, empty, which is why the caption starts out empty.
  g_default_units = {.DefaultUnitsList = {"m"}, .DefaultUnitsStandard = false};
  const auto file = WriteFile("units", "kPa\n");
  OnDialog([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "");
    EXPECT_EQ(HelpTopicOf(dialog), 429);
    QStringList captions;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) captions.append(button->text());
    EXPECT_THAT(captions, UnorderedElementsAre("Paste", "Cancel", "Help", "Load", "Save ", "Add New", "Merge",
                                               "Remove", "Clear All", "Exit"));
    ClickButton(dialog, "Load");
    EXPECT_EQ(dialog.windowTitle(), PathToQString(file));
    ClickButton(dialog, "Exit");
  });
  OnDialog([&](QDialog& dialog) {
    auto& chooser = dynamic_cast<QFileDialog&>(dialog);
    const QString every = chooser.nameFilters().back();
    EXPECT_TRUE(every.startsWith("All files (*.*)")) << every.toStdString();
    chooser.setDirectory(PathToQString(file.parent_path()));
    chooser.selectNameFilter(every);
    const auto* model = chooser.findChild<QFileSystemModel*>();
    // The model reads the folder in the background, so the rows are polled for up to five seconds.
    // A literal *.* would demand a dot and leave "units" out.
    const auto listed = [&] {
      const QModelIndex folder = model->index(PathToQString(file.parent_path()));
      for (int row = 0; row < model->rowCount(folder); ++row) {
        if (model->fileName(model->index(row, 0, folder)) == "units") return true;
      }
      return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(listed, 5000));
    chooser.findChild<QAbstractItemView*>("listView")->clearSelection();
    chooser.findChild<QLineEdit*>("fileNameEdit")->setText(PathToQString(file));
    dialog.accept();
    // A chooser that refuses the name stays open; rejecting it lets ShowModal return, so the
    // checks below fail instead of the test hanging.
    if (dialog.isVisible()) dialog.reject();
  });
  // Exit returns false as Cancel does, since no unit was pasted, yet the loaded list and its file
  // name stay.
  EXPECT_FALSE(TSelUnitsDlg().ShowModal());
  EXPECT_THAT(g_default_units.DefaultUnitsList, ElementsAre("kPa"));
  EXPECT_EQ(g_default_units.DefaultUnitsFile, file);
}

}  // namespace
}  // namespace zor
