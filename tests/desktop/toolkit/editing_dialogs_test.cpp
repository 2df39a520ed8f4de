/*
 * Checks the alignment and tab stop dialogs and the conversion between styled text runs and a
 * QTextDocument. The dialogs are driven through their own widgets and accepted without being run
 * modally, and then their result is read. The tab stop test relies on the conversion in both
 * directions: SetRichText fills the editor and RichTextOf shows what the dialog changed.
 */
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "desktop/toolkit/alignment_dialog.h"
#include "desktop/toolkit/rich_text_document.h"
#include "desktop/toolkit/tabs_dialog.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using EditingDialogsTest = DesktopTest;

// Compares captions with the mnemonic ampersand removed, so a test can name a choice as the user
// reads it. A caption that is not found is reported as a failure and gives null.
QRadioButton* Choice(QWidget& dialog, const QString& caption) {
  for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
    if (button->text().remove('&') == caption) return button;
  }
  ADD_FAILURE() << caption.toStdString();
  return nullptr;
}

TEST_F(EditingDialogsTest, AlignmentOffersWhatTheSelectionAllows) {
  // Aligning sides takes at least two items and equal spacing at least three, while centring on an
  // axis works even for one.
  const struct {
    int Count;
    bool Aligns;
    bool Spaces;
  } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
  for (const auto& c : cases) {
    TAllignDlg dialog({.Count = c.Count});
    EXPECT_TRUE(Choice(dialog, "No change")->isChecked());
    for (const char* caption : {"Left sides", "Right sides", "Tops", "Bottoms"})
      EXPECT_EQ(Choice(dialog, caption)->isEnabled(), c.Aligns) << caption << c.Count;
    EXPECT_EQ(Choice(dialog, "Space Equally")->isEnabled(), c.Spaces) << c.Count;
    EXPECT_TRUE(Choice(dialog, "Center wrt X-axis")->isEnabled());
  }
  TAllignDlg on_axis({.Count = 1, .AlongYAxis = true});
  EXPECT_TRUE(Choice(on_axis, "Center wrt Y-axis")->isChecked());

  TAllignDlg dialog({.Count = 3});
  Screenshot(dialog, "alignment_dialog");
  // The two directions are separate choices, so the second click must not undo the first. Right
  // sides count as trailing and tops as leading.
  Choice(dialog, "Right sides")->click();
  Choice(dialog, "Tops")->click();
  dialog.accept();
  EXPECT_EQ(dialog.HorizontalAlignment(), Alignment::TrailingSides);
  EXPECT_EQ(dialog.VerticalAlignment(), Alignment::LeadingSides);
}

TEST_F(EditingDialogsTest, TabStopsGoToTheSelectedParagraphs) {
  QTextEdit editor;
  SetRichText(*editor.document(), {{"a\tb\r\nc\td\r\ne", {.TabStops = {1440}}}});
  QTextCursor cursor(editor.document());
  cursor.setPosition(1);
  // The line break counts as one position: a, tab and b are 0 to 2, the break is 3, and c and its
  // tab are 4 and 5. Position 6 is therefore just before d, and the selection covers only parts of
  // both paragraphs.
  cursor.setPosition(6, QTextCursor::KeepAnchor);  // into the second paragraph
  editor.setTextCursor(cursor);

  TSetTabsDlg dialog(&editor);
  auto* position = dialog.findChild<QLineEdit*>("Position");
  EXPECT_EQ(dialog.TabStops(), QList<double>{1.0});
  position->setText("0.5");
  ClickButton(dialog, "Set");
  position->setText("1");
  ClickButton(dialog, "Clear");
  // This position is typed but never set with the button; accepting the dialog must still take it
  // in.
  position->setText("2.25");
  Screenshot(dialog, "tabs_dialog");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  const std::vector<TextRun> runs = RichTextOf(*editor.document());
  ASSERT_EQ(runs.size(), 2U);
  EXPECT_EQ(runs[0].Text, "a\tb\r\nc\td\r\n");
  // Tab stops are stored in 1440ths of an inch, so 0.5 gives 720 and 2.25 gives 3240. The first
  // two paragraphs now share one style and come back as a single run.
  EXPECT_EQ(runs[0].Style.TabStops, (std::vector<int>{720, 3240}));
  EXPECT_EQ(runs[1].Style.TabStops, (std::vector<int>{1440})) << "The third paragraph keeps its own";
}

TEST_F(EditingDialogsTest, RichTextKeepsItsStylesInADocument) {
  // The first two runs form one paragraph, so they carry the same alignment; the break at the end
  // of the second starts the next block.
  const std::vector<TextRun> runs = {
      {"T = ", {.FontName = "Arial", .HalfPoints = 24, .Bold = true, .Alignment = TextAlignment::Center}},
      {"1\r\n",
       {.FontName = "Arial",
        .HalfPoints = 24,
        .Script = TextScript::Subscript,
        .Alignment = TextAlignment::Center,
        .Color = 0x0000FF}},
      {"x", {.Italic = true, .Underline = true, .Background = 0xFFFF00}},
  };
  QTextDocument document;
  SetRichText(document, runs);
  EXPECT_EQ(document.blockCount(), 2);
  EXPECT_EQ(RichTextOf(document), runs);
}

}  // namespace
}  // namespace zor
