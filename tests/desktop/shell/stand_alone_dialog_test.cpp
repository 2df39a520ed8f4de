// Describing a distributable program in its setup dialog, keeping the setup in a .MDI file, and building.

#include "desktop/shell/distributable/stand_alone_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "engine/core/run_state.h"
#include "engine/documents/archive.h"
#include "engine/documents/distributable/setup_file.h"
#include "engine/documents/document.h"
#include "engine/equations/source_text.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using Page = TStandAloneDlg::Page;

class StandAloneDialogTest : public DesktopTest {
 protected:
  StandAloneDialogTest() {
    // Any bytes will do as the program, since a build copies them unchanged to the start of its
    // output.
    program_ = WriteFile("zor", std::string(9'001, '\x7f') + "program");
    for (const char* name : {"a.zor", "b.zor", "c.zor", "d.zor"}) {
      // The file name goes into an equation comment, so the four documents differ in content.
      g_source.Text = std::string("x = 2\r\ny = x^3 + 1 {") + name + "}";
      EXPECT_TRUE(SaveDocument(folder_ / name));
    }
    // Set after the saves, so that the dialog starts from a.zor and not from the document saved
    // last.
    g_document.Path = folder_ / "a.zor";
  }

  // As the File menu opens it.
  std::unique_ptr<TStandAloneDlg> Open() {
    auto dialog = std::make_unique<TStandAloneDlg>(program_);
    // Called by hand, because the dialog is never run here; the tests find its first fields
    // already filled in.
    dialog->FormActivate();
    return dialog;
  }

  // The name must be the object name of an existing line edit, as the pointer found is
  // dereferenced at once.
  static QLineEdit& Field(TStandAloneDlg& dialog, const char* name) {
    return *dialog.findChild<QLineEdit*>(name);
  }
  static void SetField(TStandAloneDlg& dialog, const char* name, const QString& text) {
    Field(dialog, name).setText(text);
  }
  // Sends the event directly, so it works without an active window. Browse depends on which field
  // was entered last.
  static void Focus(QWidget& control) {
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(&control, &focus);
  }
  // An edit with no text and no selection compares equal too, so empty text has to be ruled out
  // first.
  static bool IsSelected(QLineEdit& edit) {
    return !edit.text().isEmpty() && edit.selectedText() == edit.text();
  }

  // OK with the Notice! dialog confirmed, as it is for every build that gets that far.
  bool Build(TStandAloneDlg& dialog) {
    // Queued for the Notice! dialog, so this helper suits only builds expected to reach it. Tests
    // of a refusal call accept() directly and leave no handler behind.
    OnDialog([](QDialog& notice) { notice.accept(); });
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
  }

  fs::path program_;
};

TEST_F(StandAloneDialogTest, BuildsAProgramOfTheCurrentDocument) {
  std::unique_ptr<TStandAloneDlg> dialog = Open();
  // The program is named after the document without its extension, and slot 1, the first, is
  // filled from it.
  EXPECT_EQ(Field(*dialog, "ProgramName").text(), PathToQString(folder_ / "a"));
  EXPECT_EQ(Field(*dialog, "MenuName").text(), "Distributable Files");
  const DocumentSlot& first = dialog->WorkingRecord().Slot(1);
  EXPECT_EQ(first.DocumentName, TextFromPath(folder_ / "a.zor"));
  EXPECT_EQ(first.MenuText, "a");
  EXPECT_EQ(first.Flags, DocumentSlot::DefaultFlags());
  Screenshot(*dialog, "stand_alone_startup");
  // The zip library comes with the system, and only then is a zip offered.
  const QCheckBox* zip = nullptr;
  for (const QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
    if (box->text() == "Create zip file") zip = box;
  }
  ASSERT_NE(zip, nullptr);
  // The dialog itself is not on screen, so isVisible() would be false in either case;
  // isVisibleTo() asks whether the box would show along with the dialog.
  EXPECT_EQ(zip->isVisibleTo(dialog.get()), ZipAvailable());

  // OK on another page only shows the program's settings first.
  dialog->ShowPage(Page::FileInformation);
  // No Notice! handler is queued, since this accept() must stop before building.
  dialog->accept();
  EXPECT_EQ(dialog->CurrentPage(), Page::Startup);
  EXPECT_FALSE(fs::exists(folder_ / "a"));

  ASSERT_TRUE(Build(*dialog));
  const FileBytes built = ReadFileBytes(folder_ / "a");
  ASSERT_TRUE(built);
  // The build is the whole program file with the documents' data after it, closed by four fixed
  // bytes.
  EXPECT_TRUE(built.Bytes.starts_with(ReadFileBytes(program_).Bytes));
  EXPECT_TRUE(built.Bytes.ends_with("\x15\xcd\x5b\x07"));
}

TEST_F(StandAloneDialogTest, RefusesWhatCannotBeBuiltAndKeepsTheEarlierProgram) {
  // Leaves a finished program at the default path, against which every refused build is compared.
  ASSERT_TRUE(Build(*Open()));
  const std::string earlier = ReadFileBytes(folder_ / "a").Bytes;

  const struct {
    const char* Field;
    QString Text;
    // Null where the refusal leaves no field selected to check.
    const char* Refused;  // the field selected
    std::string Box;
  } kCases[] = {
      {"ProgramName", PathToQString(folder_ / "pump.txt"), nullptr,
       "Distributable file name must have no extension or a .EXE extension."},
      {"ProgramName", PathToQString(folder_ / ".EXE"), "ProgramName", {}},
      {"PictureName", "logo.gif", "PictureName", {}},
      {"Password", "A b", "Password", "The password can not contain a space or the } character."},
      {"MenuName", QString::fromUtf8("Pumps \u6c34"), "MenuName", {}},
  };
  // A new dialog for each row, so that one bad value cannot cause the refusal of the next.
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.Text.toStdString());
    std::unique_ptr<TStandAloneDlg> dialog = Open();
    // The picture and the password count only when their choice is on, so it is switched on before
    // the field is filled.
    if (row.Field == std::string("PictureName"))
      ClickButton(*dialog, "Display figure in file  (click Browse to select file)");
    if (row.Field == std::string("Password")) ClickButton(*dialog, "Passwd:");
    SetField(*dialog, row.Field, row.Text);
    // Drops the messages of earlier rows, so the comparison sees only what this attempt reports.
    boxes_.clear();
    dialog->accept();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // A row with an empty Box expects silence: the selected field is the only sign of what was
    // refused.
    EXPECT_EQ(boxes_, row.Box.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.Box});
    if (row.Refused) {
      EXPECT_TRUE(IsSelected(Field(*dialog, row.Refused)));
    }
    EXPECT_EQ(ReadFileBytes(folder_ / "a").Bytes, earlier);
  }

  // Without any document the page of the documents is shown.
  std::unique_ptr<TStandAloneDlg> dialog = Open();
  dialog->ShowPage(Page::FileInformation);
  SetField(*dialog, "FileName", "");
  // Back to the first page before accept(), because accept() on another page would merely return
  // here and check nothing.
  dialog->ShowPage(Page::Startup);
  dialog->accept();
  EXPECT_EQ(dialog->CurrentPage(), Page::FileInformation);
}

TEST_F(StandAloneDialogTest, ASetupFileGivesBackEveryField) {
  std::unique_ptr<TStandAloneDlg> saved = Open();
  saved->ShowPage(Page::FileInformation);
  // Slot 5 leaves slots 2 to 4 empty, so the file must keep gaps and positions as well as
  // contents.
  saved->ShowSlot(5);
  SetField(*saved, "FileName", PathToQString(folder_ / "b.zor"));
  SetField(*saved, "MenuText", "Pump b");
  SetField(*saved, "HelpFile", "help/b.txt");
  // Each click flips a flag from its default: access to the Plot menu goes off, and fitting the
  // diagrams goes on.
  ClickButton(*saved, "Allow access to Plot menu");
  ClickButton(*saved, "Maximize windows");
  ClickButton(*saved, "Adjust Diagram Windows to Fit Screen");
  saved->ShowPage(Page::Startup);
  ClickButton(*saved, "Show following message");
  saved->findChild<QPlainTextEdit*>("Message")->setPlainText("Welcome");
  ClickButton(*saved, "Passwd:");
  SetField(*saved, "Password", "Ab1");
  ClickButton(*saved, "Create zip file");
  SetField(*saved, "MenuName", "Pumps");

  const fs::path file = folder_ / "setup.MDI";
  ChooseFile(file);
  saved->SaveMDIFileClick();
  const std::string bytes = ReadFileBytes(file).Bytes;
  ASSERT_FALSE(bytes.empty());
  // The password must not appear in the file as typed.
  EXPECT_EQ(bytes.find("Ab1"), std::string::npos);
  // The record holds the help path with backslashes and a leading "..", not as it was entered.
  EXPECT_EQ(saved->WorkingRecord().Slot(5).HelpFile, "..\\help\\b.txt");

  std::unique_ptr<TStandAloneDlg> loaded = Open();
  ChooseFile(file);
  loaded->OpenVarInfoFileClick();
  EXPECT_EQ(Field(*loaded, "ProgramName").text(), PathToQString(folder_ / "a"));
  EXPECT_EQ(Field(*loaded, "MenuName").text(), "Pumps");
  EXPECT_EQ(loaded->findChild<QPlainTextEdit*>("Message")->toPlainText(), "Welcome");
  // The file tells that there is a password but not what it is, so the field is shown and stays
  // empty.
  EXPECT_TRUE(Field(*loaded, "Password").isVisibleTo(loaded.get()));
  EXPECT_TRUE(Field(*loaded, "Password").text().isEmpty());
  // Reads the same bytes without the dialog, to compare all slots at once; the two flags changed
  // above are then checked by themselves.
  const std::optional<SetupFile> setup = ReadSetupFile(bytes);
  ASSERT_TRUE(setup);
  EXPECT_EQ(loaded->WorkingRecord().Slots, setup->Record.Slots);
  EXPECT_EQ(loaded->WorkingRecord().Slot(5).MenuText, "Pump b");
  EXPECT_FALSE(loaded->WorkingRecord().Slot(5).Has(SlotFlag::PlotMenu));
  EXPECT_TRUE(loaded->WorkingRecord().Slot(5).Has(SlotFlag::FitDiagrams));

  // Saved again untouched, the password keeps its hash, and nothing else changes either.
  ChooseFile(folder_ / "again.MDI");
  loaded->SaveMDIFileClick();
  EXPECT_EQ(ReadFileBytes(folder_ / "again.MDI").Bytes, bytes);

  // A damaged file changes nothing.
  WriteFile("cut.MDI", bytes.substr(0, bytes.size() / 2));
  std::unique_ptr<TStandAloneDlg> fresh = Open();
  // A copy, not a reference, so that it still holds the old values after the failed load.
  const DistributableRec before = fresh->WorkingRecord();
  ChooseFile(folder_ / "cut.MDI");
  boxes_.clear();
  fresh->OpenVarInfoFileClick();
  EXPECT_EQ(boxes_, std::vector<std::string>{
                        "Unexpected error while opening the file - read file operations aborted."});
  EXPECT_EQ(fresh->WorkingRecord(), before);
}

TEST_F(StandAloneDialogTest, BrowsedDocumentsFillTheSlotsFromTheShownOne) {
  std::unique_ptr<TStandAloneDlg> dialog = Open();
  dialog->ShowPage(Page::FileInformation);
  dialog->ShowSlot(5);
  // Browse fills the field entered last, so the file name has to get the focus before
  // BrowseClick().
  Focus(Field(*dialog, "FileName"));
  OnDialog([this](QDialog& chooser) {
    // The cast to a reference throws if the dialog is of another type, so the handler cannot go on
    // with the wrong one.
    auto& files = dynamic_cast<QFileDialog&>(chooser);
    files.setDirectory(PathToQString(folder_));
    // Several files are chosen by quoting each name, and they are looked up in the directory set
    // above.
    files.findChild<QLineEdit*>("fileNameEdit")->setText("\"b.zor\" \"c.zor\" \"d.zor\"");
    chooser.accept();
  });
  dialog->BrowseClick();
  EXPECT_EQ(dialog->findChild<QSpinBox*>("Slot")->value(), 5);
  const DistributableRec& record = dialog->WorkingRecord();
  EXPECT_EQ(record.Slot(1).MenuText, "a");
  // Slots 2 to 4 stay empty although they come first: filling starts at the shown slot. Three
  // files take 5, 6 and 7, so 8 is empty as well.
  for (int slot : {2, 3, 4, 8}) EXPECT_TRUE(record.Slot(slot).DocumentName.empty()) << slot;
  EXPECT_EQ(record.Slot(5).MenuText, "b");
  EXPECT_EQ(record.Slot(6).MenuText, "c");
  EXPECT_EQ(record.Slot(7).DocumentName, TextFromPath(folder_ / "d.zor"));
  Screenshot(*dialog, "stand_alone_file_information");
}

// Browse serves the field last entered, and the picture while a figure is chosen; a message has none.
TEST_F(StandAloneDialogTest, BrowseFollowsTheStartupChoice) {
  std::unique_ptr<TStandAloneDlg> dialog = Open();
  QPushButton* browse = nullptr;
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == "Browse") browse = button;
  ASSERT_NE(browse, nullptr);
  // Finds a radio button by its caption. The cast on the last line is needed because both returns
  // of the lambda must have the same type.
  const auto radio = [&dialog](const QString& caption) {
    for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
      if (button->text() == caption) return button;
    return static_cast<QRadioButton*>(nullptr);
  };
  const QString kFigure = "Display figure in file  (click Browse to select file)";
  // From "None" the message, then back: each after the file name was entered on the next page.
  for (const QString& choice : {QString("Show following message"), QString("None")}) {
    dialog->ShowPage(Page::FileInformation);
    Focus(Field(*dialog, "FileName"));
    // Browse has to be enabled here, or finding it disabled after the choice would prove nothing.
    ASSERT_TRUE(browse->isEnabled());
    dialog->ShowPage(Page::Startup);
    radio(choice)->click();
    EXPECT_FALSE(browse->isEnabled()) << choice.toStdString();
  }
  radio(kFigure)->click();
  EXPECT_TRUE(browse->isEnabled());
}

TEST_F(StandAloneDialogTest, TheListOrdersTheSlots) {
  std::unique_ptr<TStandAloneDlg> dialog = Open();
  dialog->ShowPage(Page::FileInformation);
  const struct {
    int Slot;
    const char* File;
    const char* MenuText;
  } kSlots[] = {{2, "-", ""}, {3, "b.zor", "b"}, {6, "c.zor", ""}, {9, "d.zor", "d"}};
  for (const auto& row : kSlots) {
    dialog->ShowSlot(row.Slot);
    SetField(*dialog, "FileName", row.File == std::string("-") ? "-" : PathToQString(folder_ / row.File));
    // Set after the file name, so that c.zor ends up with no menu text whatever the file name may
    // have filled in.
    SetField(*dialog, "MenuText", row.MenuText);
  }
  dialog->ShowPage(Page::Reorder);
  auto* list = dialog->findChild<QListWidget*>("Documents");
  // Reads the list afresh at each call, from top to bottom.
  const auto texts = [list] {
    QStringList items;
    for (int row = 0; row < list->count(); ++row) items.append(list->item(row)->text());
    return items;
  };
  // A document without a menu text is listed by its file name, and so keeps its place.
  EXPECT_EQ(texts(), (QStringList{"a", "-", "b", PathToQString(folder_ / "c.zor"), "d"}));
  Screenshot(*dialog, "stand_alone_reorder");

  // Turns a, -, b, c, d into d, a, -, b, c, which puts the separator at row 2.
  list->insertItem(0, list->takeItem(4));  // d first
  list->setCurrentRow(2);                  // the separator
  dialog->DeleteBtnClick();
  // The record is read only after the list's page has been left.
  dialog->ShowPage(Page::Startup);
  const DistributableRec& record = dialog->WorkingRecord();
  const char* kExpected[] = {"d", "a", "b", ""};
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(record.Slot(slot).MenuText, kExpected[slot - 1]) << slot;
  // An empty slot has an empty menu text too, so only the document name shows that c.zor really is
  // in slot 4.
  EXPECT_EQ(record.Slot(4).DocumentName, TextFromPath(folder_ / "c.zor"));
  // The entries moved up without gaps, so the old places 6 and 9 must be cleared, or those
  // documents would appear twice.
  for (int slot = 5; slot <= kDocumentSlots; ++slot) EXPECT_EQ(record.Slot(slot), DocumentSlot{}) << slot;
}

}  // namespace
}  // namespace zor
