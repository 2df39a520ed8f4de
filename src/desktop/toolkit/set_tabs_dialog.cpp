/*
 * Edits the tab stops of the selected paragraphs as a line of numbers in inches. The constructor
 * fills the line from the paragraph at the cursor, and Apply() reads the whole line before it
 * touches the document, so a bad number changes nothing. The same stops then go to each paragraph
 * of the selection.
 */
#include "desktop/toolkit/set_tabs_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/text.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"

namespace zor {
namespace {

// Tab positions are in the document's pixels, 96 to the inch.
constexpr qreal kPixelsPerInch = kDrawingPixelsPerInch;

}  // namespace

TSetTabsDlg::TSetTabsDlg(QTextEdit& editor)
    : TDlgForm("Set Tab Stops"), editor_(editor), stops_(new QLineEdit) {
  QStringList positions;
  for (const QTextOption::Tab& tab : editor.textCursor().blockFormat().tabPositions()) {
    positions << ToQString(FormatNumber(tab.position / kPixelsPerInch, 4));
  }
  stops_->setText(positions.join(' '));
  stops_->setMinimumWidth(260);
  auto* label = new QLabel("Tab stops, in inches from the left margin, separated by blanks:");
  label->setBuddy(stops_);
  Body()->addWidget(label);
  Body()->addWidget(stops_);
}

bool TSetTabsDlg::Apply() {
  QList<QTextOption::Tab> tabs;
  // An empty line is valid: it gives an empty list, which removes the paragraphs' own stops.
  for (const QString& word : stops_->text().split(' ', Qt::SkipEmptyParts)) {
    const std::optional<Real> inches = TryParseNumber(ToEngineText(word));
    if (!inches || *inches < 0) {
      RejectEditValue(stops_);
      return false;
    }
    tabs.append(QTextOption::Tab(static_cast<qreal>(*inches) * kPixelsPerInch, QTextOption::LeftTab));
  }
  // The numbers may be typed in any order.
  std::ranges::sort(
      tabs, [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });

  QTextCursor cursor = editor_.textCursor();
  const int end = cursor.selectionEnd();
  QTextCursor paragraph(editor_.document());
  paragraph.setPosition(cursor.selectionStart());
  // Makes the changes to all the paragraphs a single step for undo.
  paragraph.beginEditBlock();
  // The end is included, so that a bare cursor at the start of a paragraph, where both ends equal
  // its position, still reaches that paragraph.
  for (QTextBlock block = paragraph.block(); block.isValid() && block.position() <= end;
       block = block.next()) {
    QTextCursor at(block);
    // Starts from the paragraph's present format, because setBlockFormat() replaces all of it,
    // alignment and margins included.
    QTextBlockFormat format = block.blockFormat();
    format.setTabPositions(tabs);
    at.setBlockFormat(format);
  }
  paragraph.endEditBlock();
  return true;
}

}  // namespace zor
