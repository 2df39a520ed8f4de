/*
 * Drives the function browser through its real controls and checks the example call that it
 * composes for the chosen function, fluid, material or library entry. Each test hands its steps to
 * Browse, which registers them before the command opens the dialog. The steps look controls up by
 * object name with Find, pick list rows with Choose and mostly compare what Example reads. Two
 * derived fixtures write property tables or picture libraries into the test folder from their
 * constructors, so the files are there before the browser first opens. Separators and units are
 * globals, so a test that changes them puts them back at its end.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

#include "desktop/shell/function_info_dialog.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/equation_editor.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/documents/libraries/library_files.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/folders.h"
#include "tests/support/material_tables.h"

namespace zor {
namespace {

// Throws with the name in the message, so callers use the reference without a null check. The
// class counts as well as the name: a control called `name` but of another class is reported as
// missing.
template <class Control>
Control& Find(QDialog& dialog, const char* name) {
  auto* control = dialog.findChild<Control*>(name);
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *control;
}

// The item of that text, else the first that begins with it.
void Choose(QListWidget& list, const QString& starting) {
  // The exact search goes first because one name can begin another: "Air" also begins "AirH2O".
  // The prefix search serves items that carry a unit after the name, and Qt makes it without
  // regard to case.
  QList<QListWidgetItem*> found = list.findItems(starting, Qt::MatchExactly);
  if (found.isEmpty()) found = list.findItems(starting, Qt::MatchStartsWith);
  // A failed ASSERT returns from this function alone; the calling test goes on with the selection
  // it had.
  ASSERT_FALSE(found.isEmpty()) << starting.toStdString();
  list.setCurrentItem(found.front());
}

QString Example(QDialog& dialog) { return Find<QLineEdit>(dialog, "Example").text(); }

// Fixtures that need files derive from this one. Their constructors run after the base's, so they
// can already write into the test folder.
class FunctionInfoTest : public DesktopTest {
 protected:
  // Opens the browser, lets `use` work in it, and closes it with Done.
  void Browse(const std::function<void(QDialog&)>& use) {
    // Registered before Run, because the dialog is open during Run and steps given afterwards
    // would come too late. `use` is copied into the closure.
    OnDialog([use](QDialog& dialog) {
      use(dialog);
      // A step may have closed the dialog already, as Paste does, and then there is no Done to
      // click.
      if (dialog.isVisible()) ClickButton(dialog, "Done");
    });
    Run(Command::FunctionInfo);
  }
};

TEST_F(FunctionInfoTest, MathExampleIsPastedAtTheCaret) {
  // The text goes in with CR LF, but the editor's document counts a line break as one position:
  // "a", "=", "1" and the break take 0 to 3, so 4 is just before "b".
  SetEquationText("a=1\r\nb=2");
  Settle();
  TOwnerDrawMemo& editor = FindChild<TEquationForm>()->MainEditor();
  QTextCursor caret = editor.textCursor();
  caret.setPosition(4);  // the start of the second line
  // textCursor() gives a copy, so the move has no effect on the editor until the cursor is set
  // back.
  editor.setTextCursor(caret);
  Browse([](QDialog& dialog) {
    Find<QRadioButton>(dialog, "Mathfunctions").click();
    Choose(Find<QListWidget>(dialog, "ListBox1"), "ABS");
    EXPECT_EQ(Example(dialog), "x=abs(Value)");
    ClickButton(dialog, "Paste");
    EXPECT_FALSE(dialog.isVisible());
  });
  // Paste adds no line break of its own, so the old "b=2" follows directly on the pasted call.
  EXPECT_EQ(editor.toPlainText(), "a=1\nx=abs(Value)b=2");
}

TEST_F(FunctionInfoTest, FluidExamplesFollowFluidFunctionBoxesAndIndex) {
  Browse([](QDialog& dialog) {
    Find<QRadioButton>(dialog, "ThermoFunctions").click();
    QListWidget& functions = Find<QListWidget>(dialog, "ListBox1");
    QListWidget& fluids = Find<QListWidget>(dialog, "ListBox2");
    Choose(fluids, "Water");
    // With its trailing blank this matches no item exactly, so the prefix search finds it, and the
    // blank ends the match at the full name, before the unit.
    Choose(functions, "Enthalpy ");
    EXPECT_EQ(functions.currentItem()->text(), "Enthalpy [kJ/kg]");
    EXPECT_EQ(Example(dialog), "h[1]=Enthalpy(Water,T=T[1],P=P[1])");
    // The index text is attached as it stands to the variable names and not to the property
    // letters: "1" turns T=T[1] into T=T1. The brackets are put back because the later checks
    // expect them.
    Find<QLineEdit>(dialog, "IndexEdit").setText("1");
    EXPECT_EQ(Example(dialog), "h1=Enthalpy(Water,T=T1,P=P1)");
    Find<QLineEdit>(dialog, "IndexEdit").setText("[1]");

    // The same property in both boxes: the other moves on, whichever box was changed.
    QComboBox& first = Find<QComboBox>(dialog, "IPBox1");
    QComboBox& second = Find<QComboBox>(dialog, "IPBox2");
    // The boxes start at Temperature and Pressure. Setting the second to Temperature makes them
    // equal, so the first steps on to Pressure and the arguments change places in the example.
    second.setCurrentIndex(first.currentIndex());
    EXPECT_EQ(second.currentText(), "Temperature [C]") << "the box just set keeps its choice";
    EXPECT_EQ(first.currentText(), "Pressure [kPa]");
    EXPECT_EQ(Example(dialog), "h[1]=Enthalpy(Water,P=P[1],T=T[1])");
    first.setCurrentIndex(second.currentIndex());
    EXPECT_EQ(second.currentIndex(), first.currentIndex() + 1);
    EXPECT_EQ(Example(dialog), "h[1]=Enthalpy(Water,T=T[1],P=P[1])");
    // With both boxes on the last item, the one not just set has no next item to move to and must
    // wrap to index 0.
    first.setCurrentIndex(first.count() - 1);
    second.setCurrentIndex(first.currentIndex());
    EXPECT_EQ(first.currentIndex(), 0) << "from the last item it goes round to the first";

    Choose(fluids, "AirH2O");
    Choose(functions, "HumRat");
    // Humid air takes a third argument, and the variable after D= is DP[1]. The last one is
    // expected as P1, although the index box still holds "[1]".
    EXPECT_EQ(Example(dialog), "omega[1]=HumRat(AirH2O,T=T[1],D=DP[1],P=P1)");
    // Here the exact match matters, since "AirH2O" begins with "Air" too. Enthalpy of Air needs
    // the temperature alone, so the second property box is hidden.
    Choose(fluids, "Air");
    Choose(functions, "Enthalpy");
    EXPECT_EQ(Example(dialog), "h[1]=Enthalpy(Air,T=T[1])");
    EXPECT_FALSE(second.isVisibleTo(&dialog));
  });
}

TEST_F(FunctionInfoTest, ReopensWhereItWasLeftAndUsesTheArgumentSeparator) {
  Browse([](QDialog& dialog) {
    Find<QRadioButton>(dialog, "ThermoFunctions").click();
    Choose(Find<QListWidget>(dialog, "ListBox2"), "R134a");
    Choose(Find<QListWidget>(dialog, "ListBox1"), "Quality");
    EXPECT_EQ(Example(dialog), "x[1]=Quality(R134a,T=T[1],h=h[1])");
  });
  // Changed between the two openings, so the example has to be composed anew with ";" between the
  // arguments; a line kept as text would still show commas.
  g_separators = kDecimalComma;
  Browse([](QDialog& dialog) {
    EXPECT_TRUE(Find<QRadioButton>(dialog, "ThermoFunctions").isChecked());
    EXPECT_EQ(Example(dialog), "x[1]=Quality(R134a;T=T[1];h=h[1])");
  });
  // The separators are global and would otherwise carry over into later tests in the same process.
  g_separators = kDecimalPoint;
}

TEST_F(FunctionInfoTest, FluidInfoOfAUserPropertyFileShowsItsDescription) {
  // The first line of the file holds the name and the description, parted by "|". The fluid is
  // listed under the first, and the button shows the second in a message box, which boxes_
  // records.
  ASSERT_TRUE(LoadPropertyFile(WriteFile("mygas.idg", "MyGas|A test gas\r\n1.0\r\n")));
  Browse([](QDialog& dialog) {
    Find<QRadioButton>(dialog, "ThermoFunctions").click();
    Choose(Find<QListWidget>(dialog, "ListBox2"), "MyGas");
    ClickButton(dialog, "Fluid Info");
  });
  EXPECT_THAT(boxes_, testing::ElementsAre("A test gas"));
}

// Reached when what the category lists has gone since it was enabled.
TEST_F(FunctionInfoTest, ACategoryWithNothingToChooseSaysSo) {
  Browse([](QDialog& dialog) {
    auto& libraries = Find<QRadioButton>(dialog, "Userlibrary");
    EXPECT_FALSE(libraries.isEnabled()) << "none is loaded";
    // click() does nothing on a disabled button, so the category is enabled by hand to reach the
    // empty list.
    libraries.setEnabled(true);
    libraries.click();
    EXPECT_EQ(Example(dialog), "There are no ZOR library files.");
  });
}

TEST_F(FunctionInfoTest, HelpOpensTheFunctionsLine) {
  SetHelpFile(BuiltProgramFolder());
  Browse([](QDialog& dialog) {
    Find<QRadioButton>(dialog, "Mathfunctions").click();
    Choose(Find<QListWidget>(dialog, "ListBox1"), "SQRT");
    ClickButton(dialog, "Function Info");
    ASSERT_NE(HelpWindowIfOpen(), nullptr);
    EXPECT_EQ(HelpWindowIfOpen()->LineShown(), "SQRT");
    HelpWindowIfOpen()->close();
  });
}

// Sets up two materials for two properties. Aluminum has columns for k and c, Pyrex for k alone,
// so k_ lists two materials and c_ lists one.
class SolidLiquidInfoTest : public FunctionInfoTest {
 protected:
  SolidLiquidInfoTest() {
    g_folders.StartFolder = g_folders.ProgramFolder = folder_;
    const Path props = "USERLIB/ZOR_SYSTEM/SOLID-LIQUID_PROPS";
    // Each line gives a property with its SI unit and then its English unit; the browser shows the
    // one that suits the unit setting.
    WriteFile(props / "SOLID-LIQUID_PROPS.TXT", "k_ [W/m-K] [Btu/hr-ft-R]\r\nc_ [kJ/kg-K] [Btu/lbm-R]\r\n");
    WriteFile(props / "Metals.TXT", "Aluminum\r\n");
    WriteFile(props / "Aluminum.LKT", MaterialTable({"T\r[K]", "k\r[W/m-K]", "c\r[kJ/kg-K]"}));
    // Lies in a subfolder and is named in no group file, yet it must be listed under k_ with the
    // rest.
    WriteFile(props / "glass/Pyrex.LKT", MaterialTable({"T\r[K]", "k\r[W/m-K]"}));
  }
};

TEST_F(SolidLiquidInfoTest, MaterialsOfThePropertyAndTheirCall) {
  g_settings.Units.EnglishUnits = true;
  Browse([](QDialog& dialog) {
    ASSERT_TRUE(Find<QRadioButton>(dialog, "SolidLiquidRB").isEnabled());
    Find<QRadioButton>(dialog, "SolidLiquidRB").click();
    auto& properties = Find<QListWidget>(dialog, "ListBox1");
    auto& materials = Find<QListWidget>(dialog, "ListBox2");
    ASSERT_EQ(properties.count(), 2);
    EXPECT_EQ(properties.item(0)->text(), "k_ [Btu/hr-ft-R]");
    EXPECT_EQ(materials.count(), 2);
    Choose(materials, "Pyrex");
    EXPECT_EQ(Example(dialog), "k=k_('Pyrex', Temperature)");
    EXPECT_EQ(Find<QPushButton>(dialog, "FluidInfo").text(), "Property Info");

    // Pyrex has no c column, so it drops out of the list and the example passes to Aluminum
    // without a new choice.
    Choose(properties, "c_");
    EXPECT_EQ(materials.count(), 1);
    EXPECT_EQ(Example(dialog), "c=c_('Aluminum', Temperature)");
    Choose(properties, "k_");
    auto& groups = Find<QComboBox>(dialog, "SolidLiqIndex");
    ASSERT_TRUE(groups.isVisible());
    // The group comes from Metals.TXT, which names Aluminum alone, so one of the two k_ materials
    // remains.
    groups.setCurrentText("Metals");
    EXPECT_EQ(materials.count(), 1);
  });
  g_separators = kDecimalComma;
  Browse([](QDialog& dialog) {
    EXPECT_TRUE(Find<QRadioButton>(dialog, "SolidLiquidRB").isChecked());
    // The first browser ended with the list narrowed to Metals, yet reopening is expected to give
    // Pyrex, the material picked by hand.
    EXPECT_EQ(Example(dialog), "k=k_('Pyrex'; Temperature)");
  });
  g_separators = kDecimalPoint;
  g_settings.Units.EnglishUnits = false;
}

TEST_F(SolidLiquidInfoTest, AMissingIndexIsReportedAndTheCategoryIsOffUntilTheNextStart) {
  Browse([](QDialog& dialog) { Find<QRadioButton>(dialog, "Mathfunctions").click(); });
  // Removed between two openings, so that the category is still offered the second time and the
  // loss is noticed only when it is clicked.
  std::filesystem::remove(folder_ / "USERLIB/ZOR_SYSTEM/SOLID-LIQUID_PROPS/SOLID-LIQUID_PROPS.TXT");
  Browse([](QDialog& dialog) {
    Find<QRadioButton>(dialog, "SolidLiquidRB").click();
    EXPECT_TRUE(Find<QRadioButton>(dialog, "ThermoFunctions").isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dialog, "SolidLiquidRB").isEnabled());
  });
  // ASSERT, so that boxes_[0] is not read from an empty list.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_[0], testing::HasSubstr("SOLID-LIQUID_PROPS.TXT was not found."));
}

// Writes one library shown by pictures and one shown as a table. PumpWork is the one routine
// loaded, so the entries Head and Fan have a picture and a heading but no routine behind them.
class PictureLibraryInfoTest : public FunctionInfoTest {
 protected:
  PictureLibraryInfoTest() {
    g_folders.StartFolder = g_folders.ProgramFolder = folder_;
    // After the header lines, a line that begins with ">" starts a group, and ">-" is a separator.
    // The other lines hold an entry's name, library, help page, picture and call, parted by "|".
    WriteFile("USERLIB/pumps/pumps.TOC",
              "Pumps\r\n-1\r\nPumps and fans\r\nby the lab\r\n\r\nno address\r\n"
              ">Work\r\n"
              "Work|pumps.lib|pumps.chm@3|wide.png|W=PumpWork(m,dP)\r\n"
              "Head|pumps.lib|pumps.chm@4|tall.png|CALL PumpHead(n:H)\r\n"
              ">-\r\n"
              ">Fans\r\n"
              "Fan|pumps.lib|pumps.chm@5|tall.png|CALL Fan(n:p)\r\n");
    // One picture is four times as wide as high and the other the reverse, so that each side in
    // turn limits the scaling.
    QImage(400, 100, QImage::Format_RGB32).save(PathToQString(folder_ / "USERLIB/pumps/wide.png"));
    QImage(100, 400, QImage::Format_RGB32).save(PathToQString(folder_ / "USERLIB/pumps/tall.png"));
    pumps_ = WriteFile("USERLIB/pumps/pumps.lib", "FUNCTION PumpWork(m,dP)\r\nPumpWork=m*dP\r\nEND\r\n");
    WriteFile("USERLIB/walls/R_value.TOC",
              "R_value\r\n2\r\n\r\n\r\n\r\n\r\nresistance.txt\r\n1\r\n2\r\n3\r\n");
    WriteFile("USERLIB/walls/resistance.txt",
              "-1 -3\nS Material\nF2 R[m^2-K/W]\nF0 t[mm]\n'Brick'\t0.8\t100\n'Foam'\t3\t50\n");
    // EXPECT, because a fatal ASSERT cannot be used in a constructor.
    EXPECT_TRUE(ReadLibraryFile(pumps_, Reload::Force));
  }

  Path pumps_;
};

TEST_F(PictureLibraryInfoTest, APictureLibraryShowsEachEntryWithItsPictureAndCall) {
  Browse([](QDialog& dialog) {
    auto& libraries = Find<QComboBox>(dialog, "PicLibBox");
    ASSERT_EQ(libraries.count(), 2);
    EXPECT_EQ(libraries.itemText(0), "pumps");
    Find<QRadioButton>(dialog, "PicLibRB").click();
    EXPECT_EQ(Example(dialog), "W=PumpWork(m,dP)");
    EXPECT_EQ(Find<QGroupBox>(dialog, "PicGroup").title(), "Work");
    // The picture is fitted into 213 by 160 at (8, 19) and centred. Width limits this one: 213 *
    // 100 / 400 gives 53 high, and the top is 19 + (160 - 53) / 2 = 72.
    EXPECT_EQ(Find<QLabel>(dialog, "PicLibImage").geometry(), QRect(8, 72, 213, 53));
    EXPECT_EQ(Find<QLabel>(dialog, "ID2").text(), "by the lab");
    EXPECT_EQ(Find<QLabel>(dialog, "ID4").text(), "");
    Screenshot(dialog, "function-info-pictures");

    Find<QScrollBar>(dialog, "PicLibScroll").setValue(1);
    EXPECT_EQ(Example(dialog), "****  This function has not been loaded. ****");
    // Height limits the tall picture: 160 * 100 / 400 gives 40 wide, and the left edge is 8 + (213
    // - 40) / 2 = 94.
    EXPECT_EQ(Find<QLabel>(dialog, "PicLibImage").geometry(), QRect(94, 19, 40, 160));

    auto& headings = Find<QComboBox>(dialog, "PicLibSubMenuBox");
    headings.setCurrentIndex(1);  // the separator: the group after it is shown
    EXPECT_EQ(headings.currentText(), "Fans");
    EXPECT_EQ(Find<QGroupBox>(dialog, "PicGroup").title(), "Fan");
  });
}

TEST_F(PictureLibraryInfoTest, ATableLibraryShowsItsRowsAndTheCallOfTheOneClicked) {
  g_settings.Units.EnglishUnits = true;
  Browse([](QDialog& dialog) {
    Find<QRadioButton>(dialog, "PicLibRB").click();
    Find<QComboBox>(dialog, "PicLibBox").setCurrentIndex(1);
    auto& grid = Find<QTableWidget>(dialog, "GridList");
    // Row 0 holds the units, row 1 Brick and row 2 Foam.
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(0, 1)->text(), "[ft^2-F-hr/Btu]");
    // Brick's 0.8 m^2-K/W times about 5.678 gives 4.542 in the English unit.
    EXPECT_EQ(grid.item(1, 1)->text(), "4.542");
    EXPECT_EQ(Find<QGroupBox>(dialog, "GridGroup").title(), "R_value");
    grid.setCurrentCell(2, 0);
    EXPECT_EQ(Example(dialog), "R=R_value('Foam')");
    Screenshot(dialog, "function-info-table");
  });
  g_settings.Units.EnglishUnits = false;
}

}  // namespace
}  // namespace zor
