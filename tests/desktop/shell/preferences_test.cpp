/*
 * Edits the preferences, unit system, stop criteria and default information dialogs through their
 * controls, and checks the settings, windows, printout, preference files and macro lines that
 * result. Most tests go through Change, which queues an edit, runs the command that opens the
 * dialog and accepts it with OK. The results are then read from the global settings and from the
 * windows. Answers to dialogs and file choosers are queued before the command runs, in the order
 * in which they will be asked for. Several tests wipe the settings in between, so that only a file
 * or a replayed macro can bring them back.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include "desktop/macros/interpreter.h"
#include "desktop/macros/macro_window.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/preferences/preferences_dialog.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/windows/equations/equation_editor.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/unit_system.h"
#include "engine/core/warnings.h"
#include "engine/documents/life_cycle.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/encoding.h"
#include "engine/tables/table.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Page = TPreferencesDlg::Page;

// Sets a control as a user would: a check box to "on" or "off", a list to one of its entries.
void Set(QWidget& dialog, const char* name, const QString& text) {
  auto* control = dialog.findChild<QWidget*>(name);
  ASSERT_NE(control, nullptr) << name;
  // The four control classes do not derive from one another, so one branch at most applies.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
  if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->setValue(text.toInt());
  // findText gives -1 for a text that is not in the list, and that index leaves the list with no
  // entry chosen.
  if (auto* list = qobject_cast<QComboBox*>(control)) list->setCurrentIndex(list->findText(text));
  if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(text == "on");
}

// FindVariable looks the name up anew at each call, so the record is the current one even after
// the equations were compiled again.
const VariableRec& Variable(std::string_view name) {
  return MainModule().Variables[FindVariable(MainModule(), name)];
}

class PreferencesDialogTest : public DesktopTest {
 protected:
  // The edit runs inside the open dialog, followed by OK. If OK leaves the dialog open, an entry
  // was refused: the test fails, and the dialog is rejected so that Run can return.
  void Change(Command command, const std::function<void(QDialog&)>& edit) {
    OnDialog([edit](QDialog& dialog) {
      edit(dialog);
      ClickButton(dialog, "OK");
      if (dialog.isVisible()) ADD_FAILURE() << "An entry was refused.", dialog.reject();
    });
    Run(command);
  }

  // Opens a macro window; the commands that follow write their lines into its text, which Recorded
  // reads back.
  void Record() { CreateMacroWindow(folder_ / "job.emf"); }
  static QString Recorded() { return FindChild<TMacroWindow>()->MacroMemo()->toPlainText(); }
};

TEST_F(PreferencesDialogTest, OkWithoutAnEditChangesNoSetting) {
  OptionsRec& options = g_settings.Options;
  // Lengths in centimetres and a tolerance with seven digits would show any rounding on the way
  // through the text fields and back.
  options.TabStopUnits = options.PlotSizeUnits = LengthUnits::Centimetres;
  g_settings.Integral.VaryInterval = 3;
  g_settings.StopCriteria.RelResidualTol = 1.234567e-7L;
  const Settings before = g_settings;
  Change(Command::Preferences, [](QDialog& dialog) {
    auto* pages = dialog.findChild<QListWidget*>();
    EXPECT_EQ(pages->currentItem()->text(), "Options");
    for (int page = 0; page < pages->count(); ++page) {
      // Each page is visited, so that one filled in only when it is shown takes part in the OK as
      // well.
      pages->setCurrentRow(page);
      Screenshot(dialog, QString("preferences_%1").arg(page, 2, 10, QChar('0')));
    }
  });
  EXPECT_EQ(g_settings.Options, before.Options);
  EXPECT_EQ(g_settings.Units, before.Units);
  EXPECT_EQ(g_settings.StopCriteria, before.StopCriteria);
  EXPECT_EQ(g_settings.Integral, before.Integral);
}

TEST_F(PreferencesDialogTest, ARefusedEntryIsShownAndNotStoredWhileTheOtherPagesApply) {
  // Each row holds a control, an entry that is refused and one that is accepted. Some pairs lie on
  // either side of a limit, as 32761 and 32760 for Iters. Others test the form: 1.5 is no whole
  // number, "1 x2" no list of numbers, while an empty list and ".5,2" are both valid tab stops.
  const std::tuple<const char*, const char*, const char*> kCases[] = {
      {"RelResid", "0", "1"},    {"ChgVars", "2", "1e-12"},    {"Iters", "32761", "32760"},
      {"Iters", "1.5", "1"},     {"Elapsed", "0", "1"},        {"DoubleEdit", "0.01", "0.001"},
      {"HalveEdit", "x", "0.1"}, {"TabStopsEdit", "1 x2", ""}, {"TabStopsEdit", "-1", ".5,2"},
      {"PWidth", "0.25", "10"},  {"PHeight", "900", "800"},
  };
  const Path file = folder_ / "refused.prf";
  for (const auto& [name, refused, accepted] : kCases) {
    SCOPED_TRACE(name);
    NewProblem();
    TPreferencesDlg dialog(Page::Options);
    dialog.show();
    // This valid edit sits beside the bad one and shows below that a refusal does not hold back
    // the rest.
    Set(dialog, "TableSumRowB", "on");
    Set(dialog, name, refused);
    // The file is asked for first; the refusal then keeps it from being written.
    ChooseFile(file);
    ClickButton(dialog, "Store");
    EXPECT_FALSE(std::filesystem::exists(file));
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    // The dialog was opened on the Options page, so a visible field means that it has turned to
    // the page with the bad entry. The whole entry is selected, ready to be typed over.
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(name)->isVisible());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(name)->selectedText(), refused);
    EXPECT_TRUE(g_settings.Options.TableSumRow);

    // With the entry put right, the same dialog closes, which shows that nothing of the refusal
    // lingers.
    Set(dialog, name, accepted);
    ClickButton(dialog, "OK");
    EXPECT_FALSE(dialog.isVisible());
  }
}

TEST_F(PreferencesDialogTest, EachPageHasItsHelpAndTheFileChoosersTheirKinds) {
  TPreferencesDlg dialog(Page::StopCriteria);
  // The page given to the constructor decides the topic: 38 belongs to the second page, as the
  // list below confirms.
  EXPECT_EQ(HelpTopicOf(dialog), 38);
  auto* pages = dialog.findChild<QListWidget*>();
  std::vector<int> topics;
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentRow(page);
    topics.push_back(HelpTopicOf(dialog));
  }
  EXPECT_THAT(topics, ElementsAre(37, 38, 430, 210, 211, 212, 213, 214, 215, 233, 41));

  dialog.show();
  std::vector<std::string> kinds;
  // One handler for each of the two buttons, queued before the clicks. A dialog that is no file
  // chooser is noted as such and does not stop the test.
  for (int chooser = 0; chooser < 2; ++chooser) {
    OnDialog([&kinds](QDialog& chooser) {
      const auto* files = qobject_cast<QFileDialog*>(&chooser);
      kinds.push_back(files ? files->nameFilters().join(";;").toStdString() : "no file chooser");
      chooser.reject();
    });
  }
  for (const char* button : {"Store", "Load"}) ClickButton(dialog, button);
  // The two captions differ in the case of "Files", so they are compared separately.
  EXPECT_THAT(kinds, ElementsAre(testing::StartsWith("ZOR Preference Files (*.prf)"),
                                 testing::StartsWith("ZOR Preference files (*.prf)")));
}

TEST_F(PreferencesDialogTest, StepCountsAndLengthsAreConverted) {
  Change(Command::Preferences, [](QDialog& dialog) {
    // The fields count steps, but the settings keep fractions of the interval. The lowest count
    // therefore gives the largest fraction: 20 steps make 1/20, and 400 steps make 1/400.
    Set(dialog, "MinEdit", "20");
    Set(dialog, "MaxEdit", "400");
    dialog.findChild<QToolButton*>("TabUnits")->click();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TabStopsEdit")->text(), " 0.20 3.00");
    Set(dialog, "TabStopsEdit", "1 2 3 4 5 6 7");
    // 12.7 centimetres are 5 inches, which are kept as 5 times the pixels of an inch.
    Set(dialog, "PWidth", "12.7");
    Set(dialog, "PlotFontSize", "30");
    ClickButton(dialog, "Italic");
  });
  const int inch = TheHost().PixelsPerInch();
  EXPECT_EQ(g_settings.Integral.MaxStepFraction, 1 / 20.0L);
  EXPECT_EQ(g_settings.Integral.MinStepFraction, 1 / 400.0L);
  // Tab stops are kept in hundredths of a pixel: the seventh, at 7 inches, becomes 700 times the
  // pixels of an inch.
  EXPECT_EQ(g_settings.Options.TabStops[6], 700 * inch);
  EXPECT_EQ(g_settings.Options.PlotWidth, 5 * inch);
  // One size and one style in the dialog are spread over all kinds of plot text; 2 stands for
  // italic.
  EXPECT_THAT(g_settings.Options.PlotTextSize, testing::Each(30));
  EXPECT_THAT(g_settings.Options.PlotTextStyle, testing::Each(2));

  // With a decimal comma, "1,5" is one number and gives a single stop at 1.5 inches, or 150 times
  // the pixels of an inch. The other nine places become 0, which clears the stops set before.
  g_separators = kDecimalComma;
  Change(Command::Preferences, [](QDialog& dialog) {
    Set(dialog, "TabStopsEdit", "1,5");
    // Not a number, yet OK accepts it, because the fixed step chosen next leaves this field
    // unread.
    Set(dialog, "DoubleEdit", "only read for automatic steps");
    ClickButton(dialog, "Use fixed step size with");
    Set(dialog, "FixedEdit", "80");
  });
  EXPECT_THAT(g_settings.Options.TabStops, ElementsAre(150 * inch, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(g_settings.Integral.StepFraction, 1 / 80.0L);
}

TEST_F(PreferencesDialogTest, StoreSurvivesARestartAndCancelUndoesALoad) {
  OnDialog([&](QDialog& dialog) {
    ClickButton(dialog, "Kelvin");
    Set(dialog, "Iters", "77");
    Set(dialog, "MinEdit", "20");
    Set(dialog, "WarningsB", "off");
    Set(dialog, "TabStopsEdit", "1 2 3 4 5 6 7 8 9 10");
    Set(dialog, "InfoSoundBox", "beep");
    Set(dialog, "MacroFolderEdit", "/macros");
    ClickButton(dialog, "Store");
  });
  // Queued after the dialog's handler, as Store asks for the file only when it is clicked in
  // there.
  ChooseFile(folder_ / "ZOR.PRF");
  Run(Command::Preferences);
  const Settings stored = g_settings;

  // Wipes what the first dialog changed, so that the values seen from here on must come from the
  // file.
  g_settings = {}, g_stored = {}, g_preferences.FolderList[kMacroFolder].clear();
  OnDialog([&](QDialog& dialog) {
    ClickButton(dialog, "Load");
    // Load has filled the open dialog with the stored values, which gives Cancel something to
    // undo.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("Iters")->text(), "77");
    ClickButton(dialog, "Cancel");
  });
  ChooseFile(folder_ / "ZOR.PRF");
  Run(Command::Preferences);
  EXPECT_EQ(g_stored.Options, OptionsRec());
  EXPECT_EQ(g_settings.Units, UnitSystemRec());
  EXPECT_EQ(g_settings.StopCriteria, StopCriteriaRec());
  // Cancel puts back only the options, the units, the stop criteria and the default information.
  EXPECT_EQ(g_settings.Integral.MaxStepFraction, 1 / 20.0L);
  EXPECT_EQ(g_preferences.FolderList[kMacroFolder], "/macros");

  // Cancel has just put back the default options and stop criteria, so the stored ones can return
  // only through this load and the new problem.
  LoadStartupPreferences();
  NewProblem();
  EXPECT_EQ(g_settings.Options, stored.Options);
  EXPECT_TRUE(g_settings.Units.UsesAbsoluteTemperature());
  EXPECT_EQ(g_settings.StopCriteria.MaxIterations, 77);
  EXPECT_EQ(g_settings.Integral.MaxStepFraction, 1 / 20.0L);
  // The tenth stop is the last place in the list, and it must come through the file too.
  EXPECT_NE(g_settings.Options.TabStops[9], 0);
  EXPECT_EQ(g_settings.Options.InfoSound, 1);
  EXPECT_FALSE(g_warnings.AlwaysShowWarnings);
  EXPECT_EQ(g_preferences.FolderList[kMacroFolder], "/macros");
}

TEST_F(PreferencesDialogTest, OptionsTakeEffectInTheWindows) {
  // In degrees a[1] is 0.5, so b and c are both 0.25. The names are written in mixed case on
  // purpose for the option that makes them uniform.
  SetEquationText("a[1]=Sin(30); A[2]=2; b+c=a[1]; B-c=0");
  Run(Command::Solve);
  ASSERT_TRUE(CurrentTable(TableKind::Arrays));
  // A reference to the live editor, so the font and wrapping read below are those after the
  // change.
  const TOwnerDrawMemo& editor = FindChild<TEquationForm>()->MainEditor();
  Change(Command::Preferences, [&](QDialog& dialog) {
    // The solution must not be hidden by the changes that follow, for its window is expected to be
    // still shown.
    Set(dialog, "HideSolutionB", "off");
    Set(dialog, "UseArrayWindowB", "off");
    Set(dialog, "SpeedbarCB", "off");
    Set(dialog, "SizeSBox", "18");
    Set(dialog, "WordwrapB", "off");
    Set(dialog, "FuncNamesBox", "in upper case");
    Set(dialog, "UniformcaseB", "on");
    // Writing a file into "work" creates that folder, so the entry names one that exists.
    Set(dialog, "DefaultFileDirEdit", PathToQString(WriteFile("work/x", "").parent_path()));
  });
  EXPECT_FALSE(CurrentTable(TableKind::Arrays));
  EXPECT_TRUE(MainWindow().findChild<QToolBar*>()->isHidden());
  // 18 points are 24 pixels at 96 pixels to the inch: 18 * 96 / 72.
  EXPECT_EQ(editor.font().pixelSize(), 24);
  EXPECT_EQ(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
  // Function names are in upper case, and B has taken the spelling b of its first appearance.
  EXPECT_THAT(g_source.Text, testing::AllOf(HasSubstr("SIN(30)"), HasSubstr("b-c")));
  EXPECT_EQ(g_folders.ProgramFolder, folder_ / "work");
  EXPECT_TRUE(FindChild(ChildWindowTag::Solution)->IsShown());
  EXPECT_NEAR(Variable("b").Value, 0.25, 1e-6);
  Screenshot(MainWindow(), "after_preferences");

  OnDialog([](QDialog& dialog) {
    Set(dialog, "doComplexBox", "on");
    Set(dialog, "DefaultFileDirEdit", "");
    ClickButton(dialog, "OK");
  });
  // OK brings up a question on the way to complex numbers, so its answer is queued behind the
  // dialog's handler.
  AnswerWith("Yes");
  Run(Command::Preferences);
  // Complex numbers come with angles in radians, an angle factor of 1. The equations are compiled
  // again with imaginary parts such as b_i, and the earlier solution no longer counts.
  EXPECT_EQ(g_settings.Units.AngleFactor, 1);
  EXPECT_NE(FindVariable(MainModule(), "b_i"), 0);
  EXPECT_FALSE(g_problem.SolutionValid);
  // An empty entry puts the folder back to the one in use before "work" was chosen.
  EXPECT_EQ(g_folders.ProgramFolder, folder_);
}

TEST_F(PreferencesDialogTest, EveryOptionOfAppearanceChangesItsWindowOrThePrintout) {
  using Tag = ChildWindowTag;
  constexpr Tag kPaper = Tag::None;
  std::string terms;
  // The 90 terms add 450 characters and 900 to the value. They make the equation wrap, without
  // which the marks and the indent of continued lines would have nothing to show on.
  for (int term = 0; term < 90; ++term) terms += " + 10";
  SetEquationText("{one}\n\"!two\"\n\talpha_1=12345*x" + terms + "\n$ifnot ParametricTable\nx=2\n$endif");
  // Otherwise the edits could hide the Solution window that is to be photographed.
  g_settings.Options.HideSolutionAfterChange = false;
  // The table runs x from 1 to 3. The last Solve works outside the table, where the directive
  // supplies x=2, so that alpha_1 is 12345 * 2 + 900 = 25590, large enough for a thousands
  // separator.
  ASSERT_EQ(ExecuteMacroLine(
                "NewTable 'T' Runs=3 x alpha_1\nAlterValues 'T' x First=1 Last=3\nSolveTable 'T'\nSolve"),
            MacroResult::Completed);
  const int key = FindVariable(MainModule(), "x");
  // Marks x as a key variable with a comment, which gives tab 1 of the Solution window something
  // to draw. The comments are filled up to key so that its index exists.
  MainModule().Variables[key].DisplayPosition = 1;
  g_problem.VariableComments.assign(key + 1, "The input");
  NotifyWindows(ProblemEvent::SettingsChanged);

  // Gives the look of a window's tab, or for kPaper that of the printed page. The print goes to a
  // PDF file, which pdftoppm turns into a picture.
  const auto picture_of = [&](Tag tag, int tab) {
    if (tag != kPaper) {
      FindChild(tag)->SelectTab(tab);
      ShowChild(tag);
      Settle();
      return FindChild(tag)->grab().toImage();
    }
    ExecuteMacroLine("PRINT Equations Parametric FILE='" + TextFromPath(folder_ / "out.pdf") + "'");
    // Without the header, which tells the time.
    QProcess::execute("pdftoppm", {"-r", "50", "-y", "48", "-singlefile", PathToQString(folder_ / "out.pdf"),
                                   PathToQString(folder_ / "out")});
    // With -singlefile only the first page is converted, and its name carries no page number.
    return QImage(PathToQString(folder_ / "out.ppm"));
  };
  // Each row is one control, the entry to choose and the place where the change must show. Tab 1
  // is given only for key variables.
  const struct {
    const char* Control;
    const char* Choice;
    Tag Window;
    int Tab = 0;
  } kCases[] = {
      {"SFontBox", "Courier New", Tag::Parametric},
      {"CalculatedTableColorBox", "3", Tag::Parametric},
      {"CalculatedTableStyleBox", "bold", Tag::Parametric},
      {"EnteredTableColorBox", "4", Tag::Parametric},
      {"EnteredTableStyleBox", "italic", Tag::Parametric},
      {"TableSumRowB", "on", Tag::Parametric},
      {"ThousandsSeparatorB", "on", Tag::Parametric},
      {"subscriptsB", "off", Tag::Parametric},
      {"KeyVarColorBox", "13", Tag::Solution, 1},
      {"KeyVarStyleBox", "bold", Tag::Solution, 1},
      {"ShowLineBreakB", "off", Tag::Equations},
      {"CommentColorBox1", "3", Tag::Equations},
      {"CommentStyleBox1", "underline", Tag::Equations},
      {"CommentColorBox2", "12", Tag::Equations},
      {"CommentStyleBox2", "bold", Tag::Equations},
      {"TabStopsEdit", "3", Tag::Equations},
      {"PFontBox", "Times New Roman", kPaper},
      {"SizePBox", "14", kPaper},
      {"PSpacingBox", "1.5", kPaper},
      {"PCommentsBox1", "bold", kPaper},
      {"PCommentsBox2", "underline", kPaper},
      {"PCalcHiliteTableBox", "bold", kPaper},
      {"PEnteredHiliteTableBox", "bold", kPaper},
      {"PrintIndentEqnsCB", "on", kPaper},
  };
  // A blinking cursor would make two pictures of the same window differ.
  QApplication::setCursorFlashTime(0);
  Change(Command::Preferences, [](QDialog& dialog) {
    // A colour is chosen by its index, shown beside its swatch.
    for (const char* name : {"CalculatedTableColorBox", "CommentColorBox2", "GridColorBox"}) {
      const auto* list = dialog.findChild<QComboBox*>(name);
      ASSERT_NE(list, nullptr) << name;
      ASSERT_EQ(list->count(), 16) << name;
      for (int index = 0; index < list->count(); ++index)
        EXPECT_EQ(list->itemText(index), QString::number(index)) << name;
    }
  });
  // The choices add up from row to row. The picture before is taken anew each time, so a
  // difference comes from this row's choice alone.
  for (const auto& row : kCases) {
    const QImage before = picture_of(row.Window, row.Tab);
    Change(Command::Preferences, [&](QDialog& dialog) { Set(dialog, row.Control, row.Choice); });
    EXPECT_TRUE(picture_of(row.Window, row.Tab) != before) << row.Control;
  }
  // The counterpart of the loop above: OK without an edit leaves each picture as it was, so the
  // differences found there are not caused by the mere redrawing.
  for (const Tag tag : {Tag::Equations, Tag::Parametric, Tag::Solution, kPaper}) {
    const QImage before = picture_of(tag, 0);
    Change(Command::Preferences, [](QDialog&) {});
    EXPECT_TRUE(picture_of(tag, 0) == before) << "Any OK changes window " << static_cast<int>(tag);
  }
  ShowChild(Tag::Parametric);
  Screenshot(MainWindow(), "all_options");
}

TEST_F(PreferencesDialogTest, ASolutionIsKeptOnlyUnderTheUnitsInWhichItWasFound) {
  struct Case {
    Command Opener;
    const char* Directive;
    const char* Button;
    bool Kept;
  };
  // Degrees are the default, so choosing them changes nothing. Radians void the solution, unless a
  // directive in the text fixes degrees and so overrules the dialog. With the stop criteria, OK
  // discards the solution even though the units stay the same.
  const Case cases[] = {
      {Command::UnitSystem, "", "Degrees", true},
      {Command::UnitSystem, "", "Radians", false},
      {Command::UnitSystem, "$UnitSystem DEG\n", "Radians", true},
      {Command::Preferences, "", "English", false},
      {Command::StopCriteria, "", "Degrees", false},
  };
  // With hiding on, the Solution window could vanish for a reason other than the units.
  g_settings.Options.HideSolutionAfterChange = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    // Each case starts from the default units, whatever the case before it chose.
    g_settings.Units = {};
    // In degrees the second equation is x-y=1, so x=2 and y=1.
    SetEquationText(std::string(c.Directive) + "x+y=3; x-y=2*sin(30)");
    Run(Command::Solve);
    Change(c.Opener, [&](QDialog& dialog) { ClickButton(dialog, c.Button); });
    // A discarded solution does not discard the compiled equations.
    EXPECT_TRUE(g_problem.EquationsCompiled);
    EXPECT_EQ(IsEnabled(Command::SolutionWindow), c.Kept);
    EXPECT_EQ(FindChild(ChildWindowTag::Solution)->IsShown(), c.Kept);
    EXPECT_FALSE(IsEnabled(Command::ResidualsWindow));  // the new equations have not been evaluated
    if (c.Opener == Command::StopCriteria) continue;
    // The value of x outlives the solution: it is still 2 where the Solution window has been
    // closed.
    EXPECT_NEAR(Variable("x").Value, 2, 1e-6);
  }
}

TEST_F(PreferencesDialogTest, EnglishUnitsTakeTheNearerPressureUnit) {
  for (const auto& [button, unit] : {std::pair{"Pa", PressureUnits::Psia}, {"MPa", PressureUnits::Atm}}) {
    Change(Command::UnitSystem, [pressure = button](QDialog& dialog) {
      // SI comes first because the second round starts from the English units left by the first.
      // The metric unit is then picked, and English converts it: Pa to psia, and the far larger
      // MPa to atm.
      for (const char* caption : {"SI", pressure, "English"}) ClickButton(dialog, caption);
    });
    EXPECT_EQ(g_settings.Units.PressureUnit, unit);
  }
}

// A metric code under English units (left by $UNITSYSTEM MPA ENG) is psia to the engine and to the page, and
// stays as it is until a pressure unit is picked: the macro line names no pressure, so that its replay keeps
// the code too.
TEST_F(PreferencesDialogTest, TheUnitsPageAndLineShowPressureAsTheEngineReadsIt) {
  g_settings.Units = {.EnglishUnits = true, .PressureUnit = PressureUnits::MPa};
  Record();
  Change(Command::UnitSystem, [](QDialog& dialog) {
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
      // Of the two English pressure buttons exactly psia must be checked, though the setting still
      // holds MPa.
      if (button->text() == "psia" || button->text() == "atm") {
        EXPECT_EQ(button->isChecked(), button->text() == "psia");
      }
    }
    // Picks a temperature only, so the OK has no new pressure to store.
    ClickButton(dialog, "Rankine");
  });
  EXPECT_EQ(g_settings.Units.PressureUnit, PressureUnits::MPa);
  EXPECT_EQ(GetPropertyUnits(PropertyKind::Pressure), "psia");
  EXPECT_EQ(Recorded().trimmed(), "UNITS R MASS DEG");
  // Taken away so that the replay has to bring it back: R is a temperature of the English system
  // and implies it.
  g_settings.Units.EnglishUnits = false;
  ASSERT_EQ(ExecuteMacroLine(ToEngineText(Recorded())), MacroResult::Completed);
  EXPECT_TRUE(g_settings.Units.EnglishUnits);
  EXPECT_TRUE(g_settings.Units.UsesAbsoluteTemperature());
  EXPECT_EQ(g_settings.Units.PressureUnit, PressureUnits::MPa);

  // The same from plain metric units: F alone switches to English and leaves the pressure code
  // untouched.
  g_settings.Units = {.PressureUnit = PressureUnits::MPa};
  ASSERT_EQ(ExecuteMacroLine("UNITS F"), MacroResult::Completed);
  EXPECT_TRUE(g_settings.Units.EnglishUnits);
  EXPECT_EQ(g_settings.Units.PressureUnit, PressureUnits::MPa);
}

TEST_F(PreferencesDialogTest, RecordedLinesReplayTheSettings) {
  Record();
  // Two separate dialogs, because each OK records one UNITS line.
  Change(Command::UnitSystem, [](QDialog& dialog) { ClickButton(dialog, "Pa"); });
  Change(Command::UnitSystem, [](QDialog& dialog) {
    for (const char* button : {"English", "Rankine", "Molar (lbmol)", "Radians"}) ClickButton(dialog, button);
  });
  Change(Command::StopCriteria, [](QDialog& dialog) { Set(dialog, "RelResid", "2.5e-11"); });
  Change(Command::DefaultInfo, [](QDialog& dialog) {
    auto* grid = dialog.findChild<QTableWidget*>();
    // Rows are letters counted from A, so T is row 19 and P row 15. Column 0 holds the guess, 1
    // the lower limit, 3 the display style and 5 the units.
    grid->item('T' - 'A', 5)->setText("kJ/kg K");
    grid->item('P' - 'A', 0)->setText("1250");
    grid->item('P' - 'A', 1)->setText("0");
    grid->setCurrentCell('P' - 'A', 3);
    // An x is none of the style letters and means fixed decimals, recorded as F with the 4 digits
    // already set.
    QTest::keyClick(grid, 'x');
  });
  // The stop criteria are written in full though one was edited, while a DEFVARINFO line lists
  // only what changed. P comes before T because the rows are recorded in order, not in the order
  // of editing.
  EXPECT_EQ(Recorded().trimmed(),
            "UNITS C Pa MASS DEG KJ \nUNITS R psia MOLAR RAD \n"
            "StopCrit  It=250  Time=3600  Res=2.5E-0011  Var=1.0E-0009\n"
            "DEFVARINFO P  GUESS=1250  LOWER=0   DISPLAY=F4\nDEFVARINFO T  UNITS='kJ/kg K'");

  // Takes the settings out and leaves defaults behind, so the comparison below holds only if the
  // replay restores them.
  const Settings recorded = std::exchange(g_settings, {});
  ASSERT_EQ(ExecuteMacroLine(ToEngineText(Recorded())), MacroResult::Completed);
  EXPECT_EQ(g_settings.Units, recorded.Units);
  EXPECT_EQ(g_settings.StopCriteria, recorded.StopCriteria);
  EXPECT_EQ(g_settings.DefaultVarInfo, recorded.DefaultVarInfo);

  // A line fails as a whole. "StopCrit It=5 Res=2" and "GUESS=7 DISPLAY=Q1" begin with a valid
  // part, which must not be stored when the rest is refused. "UNITS K psia" mixes the two unit
  // systems.
  for (const char* line : {"UNITS K psia", "UNITS K furlong", "StopCrit It=5 Res=2", "StopCrit It=0",
                           "StopCrit Foo=1", "DEFVARINFO 1 GUESS=2", "DEFVARINFO P GUESS=7 DISPLAY=Q1"}) {
    EXPECT_EQ(ExecuteMacroLine(line), MacroResult::Failed) << line;
  }
  EXPECT_EQ(g_settings.Units, recorded.Units);
  EXPECT_EQ(g_settings.StopCriteria, recorded.StopCriteria);
  EXPECT_EQ(g_settings.DefaultVarInfo, recorded.DefaultVarInfo);
}

TEST_F(PreferencesDialogTest, ALettersNewDefaultsReachItsVariables) {
  // Each square has two roots, and the guess decides which one is found. a and A2 share the
  // defaults of the letter A, while b has its own.
  SetEquationText("a^2=4; A2^2=9; b^2=16; a$='text'");
  Run(Command::Solve);
  // A limit of the variable's own, which must survive because the default limit is not edited.
  MainModule().Variables[FindVariable(MainModule(), "a")].UpperLimit = 50;
  Change(Command::DefaultInfo, [](QDialog& dialog) {
    auto* grid = dialog.findChild<QTableWidget*>();
    dialog.activateWindow();
    Settle();
    // Typed into the current cell, the guess for A. It is no number, so OK keeps the dialog open,
    // and the next text typed replaces it.
    Type("oops");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    Screenshot(dialog, "default_info");
    Type("-1");
    Press(Qt::Key_Tab);
    // A click on the display style opens a menu, in which the letter e picks the exponential
    // style.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 3)).center());
    auto* menu = dialog.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, 'e');
  });
  Run(Command::Solve);
  // The guess of -1 leads to the negative roots for both variables of the letter A; b keeps its
  // positive one.
  EXPECT_NEAR(Variable("a").Value, -2, 1e-5);
  EXPECT_NEAR(Variable("A2").Value, -3, 1e-5);
  EXPECT_NEAR(Variable("b").Value, 4, 1e-5);
  EXPECT_EQ(Variable("a").UpperLimit, 50);
  EXPECT_EQ(Variable("a").Format.Style, NumberStyle::Exponential);
  // The new style for A does not reach a string variable, whose style is tied to its type.
  EXPECT_EQ(Variable("a$").Format.Style, NumberStyle::String);
}

// Only A, E and N choose a style by their letter; any other key means fixed decimals. Store applies the
// edits before it asks for the file.
TEST_F(PreferencesDialogTest, ALetterTypedAsADisplayStyleChoosesOnlyAutoExponentialOrHidden) {
  const struct {
    char Key;
    NumberStyle Style;
  } kCases[] = {{'a', NumberStyle::Auto},  {'E', NumberStyle::Exponential}, {'n', NumberStyle::Hidden},
                {'h', NumberStyle::Fixed}, {'x', NumberStyle::Fixed},       {'F', NumberStyle::Fixed}};
  // Every letter starts as exponential, so only the row where E is typed may still have that style
  // at the end.
  for (DefaultVarInfoRec& info : g_settings.DefaultVarInfo) info.Format.Style = NumberStyle::Exponential;
  OnDialog([&kCases](QDialog& dialog) {
    auto* grid = dialog.findChild<QTableWidget*>();
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "Display");
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "Display");
    for (int row = 0; row < std::ssize(kCases); ++row) {
      // Row n of the grid is the nth letter from A, and the same number indexes DefaultVarInfo.
      grid->setCurrentCell(row, 3);
      QTest::keyClick(grid, kCases[row].Key);
    }
    ClickButton(dialog, "Store");
    // Read between Store and OK: the edit is in the settings already, even though the file chooser
    // was cancelled.
    EXPECT_EQ(g_settings.DefaultVarInfo[0].Format.Style, NumberStyle::Auto);
    ClickButton(dialog, "OK");
  });
  CancelDialog();
  Run(Command::DefaultInfo);
  for (int row = 0; row < std::ssize(kCases); ++row)
    EXPECT_EQ(g_settings.DefaultVarInfo[row].Format.Style, kCases[row].Style) << kCases[row].Key;
}

TEST_F(PreferencesDialogTest, DefaultsAreStoredAndLoaded) {
  g_settings.Units.EnglishUnits = true;
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QTableWidget*>()->item(0, 0)->setText("7");
    ClickButton(dialog, "Store");
    EXPECT_TRUE(dialog.isVisible());
    // The two clicks on Store take the two queued file names in turn, mine.prf and then mine.dvi.
    ClickButton(dialog, "Store");
  });
  ChooseFile(folder_ / "mine.prf");
  ChooseFile(folder_ / "mine.dvi");
  Run(Command::DefaultInfo);
  EXPECT_TRUE(g_settings.Units.EnglishUnits);

  g_settings.DefaultVarInfo = {};
  // Cancel goes first, while the guess is still the default of 1; after OK it would be 7 already
  // and prove nothing.
  for (const QString button : {"Cancel", "OK"}) {
    OnDialog([=](QDialog& dialog) {
      ClickButton(dialog, "Load");
      ClickButton(dialog, button);
    });
    ChooseFile(folder_ / "mine.dvi");
    Run(Command::DefaultInfo);
    // Loading alone changes only the dialog's contents for good once OK is clicked; Cancel returns
    // the guess to 1.
    EXPECT_EQ(g_settings.DefaultVarInfo[0].Guess, button == "OK" ? 7 : 1);
  }
}

}  // namespace
}  // namespace zor
