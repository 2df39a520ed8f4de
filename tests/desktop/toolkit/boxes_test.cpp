/*
 * Checks the program's modal boxes: message boxes, link questions, text prompts, the warnings list
 * and the save dialog. A modal call returns only when its box is closed, so a test sets up the
 * reply first, with AnswerWith for a plain button or OnDialog for a callback that inspects the
 * shown dialog and closes it. Then it makes the call and checks what comes back. The texts of
 * message boxes are read afterwards from boxes_, in the order in which the boxes appeared.
 */
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>

#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/links.h"
#include "desktop/toolkit/plain_text_labels.h"
#include "engine/core/notify.h"
#include "engine/core/warnings.h"
#include "engine/equations/equation.h"
#include "engine/equations/source_text.h"
#include "engine/platform/encoding.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using BoxesTest = DesktopTest;

TEST_F(BoxesTest, EachButtonGivesItsAnswer) {
  const std::tuple<MessageKind, const char*, Answer> kCases[] = {
      {MessageKind::WarningOkCancel, "OK", Answer::Ok},
      {MessageKind::WarningOkCancel, "Cancel", Answer::Cancel},
      {MessageKind::ErrorYesNo, "No", Answer::No},
      {MessageKind::InformationYesNoAll, "All", Answer::All},
      {MessageKind::InformationYesNoCancel, "Yes", Answer::Yes},
  };
  for (const auto& [kind, button, answer] : kCases) {
    AnswerWith(button);
    EXPECT_EQ(ShowMessageBox("Well?", kind), answer) << button;
  }
}

TEST_F(BoxesTest, AYesNoAllQuestionOffersItsButtonsInThatOrder) {
  OnDialog([](QDialog& dialog) {
    QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    // findChildren follows the object tree, which need not match the layout, so the buttons are
    // put in order of their place on the screen before the captions are compared.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (const QPushButton* button : buttons) captions << button->text();
    EXPECT_EQ(captions, QStringList({"&Yes", "&No", "&All"}));
    // The box has no Cancel button, and Escape is expected to count as No.
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(ShowMessageBox("Well?", MessageKind::InformationYesNoAll), Answer::No);
}

TEST_F(BoxesTest, LabelsAndToolTipsShowMarkupAsWritten) {
  QLabel label("<b>bold</b><!-- hidden -->");
  // ensurePolished sends the polish event that would otherwise wait until the label is shown. By
  // then a label with no format of its own must have become plain text, while one set to rich text
  // keeps its setting.
  label.ensurePolished();
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  QLabel rich;
  rich.setTextFormat(Qt::RichText);  // the program's own markup
  rich.ensurePolished();
  EXPECT_EQ(rich.textFormat(), Qt::RichText);

  // The tip is loaded as HTML and read back: markup must be escaped so well that even the comment
  // comes out as letters. Text that holds no markup is returned unchanged.
  QTextDocument tip;
  tip.setHtml(PlainToolTip("<b>bold</b><!-- hidden -->"));
  EXPECT_EQ(tip.toPlainText(), "<b>bold</b><!-- hidden -->");
  EXPECT_EQ(PlainToolTip("x = 2 [m]"), "x = 2 [m]");
}

// Its Yes lets a document's code run: a careless Enter must not give it.
TEST_F(BoxesTest, ACautiousQuestionDeclinesOnEnter) {
  OnDialog([](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    // The two calls return different pointer types, so one is cast to the common base for the
    // comparison.
    EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::No));
    Screenshot(dialog, "cautious_question");
    ClickButton(dialog, "No");
  });
  EXPECT_EQ(AskCautiously(MessageText(Msg::LibraryQuestion, "/home/me/Downloads/evil.dlf")), Answer::No);
}

// The desktop would start whatever program it has for such a file or address.
TEST_F(BoxesTest, ALinkToAnythingButAPageOrAHelpDocumentIsAskedAboutFirst) {
  const Path script = WriteFile("run.sh", "#!/bin/sh\n");
  AnswerWith("No");
  // The address is relative, but the question must name the full path of the script. Each link
  // asks once, so each gets its own AnswerWith, and the help browser must ask just as OpenLink
  // does.
  OpenLink("file:run.sh");
  AnswerWith("No");
  HelpWindow help;
  help.Browser().setSource(QUrl("smb://server/share/tool"));
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_THAT(boxes_[0], testing::HasSubstr("Open " + script.string() + " with the program"));
  EXPECT_THAT(boxes_[1], testing::HasSubstr("Open smb://server/share/tool with the program"));
}

TEST_F(BoxesTest, ATextBoxShowsItsWholeCaptionAndTellsCancelFromAnEmptyAnswer) {
  const QString caption = "Lookup Table name for the plot data";
  OnDialog([&](QDialog& dialog) {
    Screenshot(dialog, "ask_for_text");
    // The width must leave more than 100 pixels beyond the caption's own text, since the title bar
    // holds more than the caption.
    EXPECT_GT(dialog.width(), dialog.fontMetrics().horizontalAdvance(caption) + 100);
    EXPECT_EQ(dynamic_cast<QInputDialog&>(dialog).textValue(), "R,  H");
    dynamic_cast<QInputDialog&>(dialog).setTextValue("Range");
    ClickButton(dialog, "OK");
  });
  EXPECT_EQ(AskForText(nullptr, caption, "Name:", "R,  H"), "Range");

  OnDialog([](QDialog& dialog) {
    dynamic_cast<QInputDialog&>(dialog).setTextValue({});
    ClickButton(dialog, "OK");
  });
  // OK on an empty field gives an empty string and Cancel gives no value at all. Callers can tell
  // the two apart only by testing the optional, not the text.
  EXPECT_EQ(AskForText(nullptr, caption, {}), QString());
  OnDialog([](QDialog& dialog) { ClickButton(dialog, "Cancel"); });
  EXPECT_EQ(AskForText(nullptr, caption, {}), std::nullopt);
}

TEST_F(BoxesTest, ADialogIsWideEnoughForItsWholeCaption) {
  const QString caption = "Modify Hot Area Information";
  TDlgForm dialog(caption);
  OnDialog([&](QDialog& shown) {
    EXPECT_GT(shown.width(), shown.fontMetrics().horizontalAdvance(caption) + 100);
    shown.reject();
  });
  EXPECT_FALSE(dialog.ShowModal());
}

TEST_F(BoxesTest, AMessageKeepsItsLettersAndLineBreaks) {
  // The literal is split after \xB0 because a hexadecimal escape takes in every hex digit that
  // follows, and the C would become part of it. The single byte must be shown as the degree sign,
  // and the two bars as a line break.
  ShowMessageBox(
      "20 \xB0"
      "C||is cold");
  ShowMessageBox(MessageText(Msg::NoLongerExists, TextFromPath("/дом/a.zor")));
  EXPECT_THAT(boxes_, testing::ElementsAre("20 °C\nis cold", "/дом/a.zor no longer exists"));
}

TEST_F(BoxesTest, WarningsThatDidNotRecurAreGrayAndEachLeadsToItsEquation) {
  SetEquationText("a=1\nb=2");
  // Positions count from 1 and the end is one past the last character: a=1 takes 1 to 3, the line
  // break is 4, and b=2 takes 5 to 7, which gives the range 5 to 8.
  EquationRec first, second;
  second.TextStart = 5;
  second.TextEnd = 8;
  EXPECT_FALSE(IsEnabled(Command::Warnings));
  for (EquationRec* equation : {&first, &second}) {
    g_warnings.WarningSource = equation;
    AddWarning("The temperature is out of range.");
  }
  // The first equation is counted as evaluated once more after its warning was added, without
  // warning again. That makes its line the gray one, while the second equation's count still
  // matches its warning.
  ++first.EvaluationCount;

  OnDialog([](QDialog& dialog) {
    Screenshot(dialog, "warnings");
    auto* viewer = dialog.findChild<QTextBrowser*>();
    const auto line = [viewer](int number) {
      return QTextCursor(viewer->document()->findBlockByNumber(number));
    };
    EXPECT_EQ(line(0).charFormat().foreground().color(), QColor(192, 192, 192));
    EXPECT_NE(line(1).charFormat().foreground().color(), QColor(192, 192, 192));
    EXPECT_EQ(line(2).block().text(), ToQString(kOldWarningsNotice));
    // Merely pointing at the second warning must select its equation, as the check of
    // g_source.Selection shows later. The cursor rectangle is in viewport coordinates, so its
    // centre is mapped to the dialog, whose window receives the event.
    QTest::mouseMove(dialog.windowHandle(),
                     viewer->viewport()->mapTo(&dialog, viewer->cursorRect(line(1)).center()));
    ClickButton(dialog, "Always display warnings");
    ClickButton(dialog, "OK");
  });
  Run(Command::Warnings);
  EXPECT_EQ(g_source.Selection, (TextRange{5, 8}));
  EXPECT_FALSE(g_warnings.AlwaysShowWarnings);
}

TEST_F(BoxesTest, TheSaveDialogGivesTheNameTheExtensionOfTheChosenKind) {
  // The .txt name picks the text filter at first. One step down in the list of kinds changes the
  // kind, and accepting then replaces the extension, so pump.txt becomes pump.ZOQ. The count 101
  // appears in the caption of the purge box.
  TMySaveDialog dialog(folder_ / "pump.txt", 101);
  EXPECT_EQ(dialog.selectedNameFilter(), "Text files (*.TXT)");
  OnDialog([](QDialog& shown) {
    ClickButton(shown, "Purge 101 unused variables");
    auto* kinds = shown.findChild<QComboBox*>("fileTypeCombo");
    QTest::keyClick(kinds, Qt::Key_Down);
    Screenshot(shown, "save_as");
    shown.accept();
  });
  dialog.exec();
  EXPECT_EQ(dialog.File(), folder_ / "pump.ZOQ");
  EXPECT_TRUE(dialog.Purge());
  EXPECT_FALSE(dialog.OlderFormat());
}

}  // namespace
}  // namespace zor
