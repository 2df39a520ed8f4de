/*
 * Shows the current warnings in a read-only text, and selects the source of the one under the
 * mouse when that option is on. SetupForWarnings writes them in the order of g_warnings.Lines, one
 * text block each, so a block number is also an index into that list; eventFilter and
 * ShowSourceOfLine depend on this. It is to be called once, before the dialog is shown.
 */
#include "desktop/toolkit/warnings_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>

#include "desktop/toolkit/text.h"
#include "engine/core/warnings.h"
#include "engine/equations/source_text.h"

namespace zor {
namespace {

constexpr QColor kOldWarningColor(192, 192, 192);
constexpr qreal kParagraphSpacing = 5;

void AppendParagraph(QTextCursor& cursor, std::string_view text, const QBrush& color) {
  // A new document already has one empty block, which the first warning must use, or all numbers
  // would be off by one.
  if (!cursor.atStart()) cursor.insertBlock();
  QTextCharFormat format;
  format.setForeground(color);
  // One paragraph for each warning, so that its number tells which one the mouse is over.
  cursor.insertText(ToQStringWithPaths(text).remove('\r').replace('\n', QChar::LineSeparator), format);
}

}  // namespace

TAddHelpDlg::TAddHelpDlg()
    : TDlgForm("Help", QDialogButtonBox::Ok),
      viewer_(new QTextBrowser),
      always_show_(new QCheckBox("Always display warnings")),
      scroll_to_line_(new QCheckBox("Scroll to line in Equations window")) {
  // Without tracking, moves arrive only while a button is held. The viewport, not viewer_ itself,
  // receives them, and positions are relative to it.
  viewer_->viewport()->setMouseTracking(true);
  viewer_->viewport()->installEventFilter(this);
  Body()->addWidget(viewer_, 1);
  Body()->addWidget(always_show_);
  Body()->addWidget(scroll_to_line_);

  QPushButton* copy = Buttons()->addButton("Copy", QDialogButtonBox::ActionRole);
  copy->setEnabled(false);
  connect(viewer_, &QTextBrowser::copyAvailable, copy, &QPushButton::setEnabled);
  connect(copy, &QPushButton::clicked, viewer_, &QTextBrowser::copy);
  Buttons()->button(QDialogButtonBox::Ok)->setFocus();
  resize(fontMetrics().averageCharWidth() * 90, fontMetrics().lineSpacing() * 20);
}

void TAddHelpDlg::SetupForWarnings() {
  setWindowTitle("Warnings");
  always_show_->setChecked(g_warnings.AlwaysShowWarnings);
  scroll_to_line_->setChecked(g_warnings.ScrollToWarningLine);
  connect(always_show_, &QCheckBox::toggled, this, [](bool on) { g_warnings.AlwaysShowWarnings = on; });

  QTextCursor cursor(viewer_->document());
  QTextBlockFormat spacing;
  spacing.setTopMargin(kParagraphSpacing);
  spacing.setBottomMargin(kParagraphSpacing);
  // Set before any text: insertBlock hands the format on to each new block.
  cursor.setBlockFormat(spacing);
  bool any_old = false;
  for (const WarningLine& line : g_warnings.Lines) {
    const bool old = g_warnings.AlwaysShowWarnings && line.IsOld();
    AppendParagraph(cursor, line.Text, old ? kOldWarningColor : palette().text());
    any_old |= old;
  }
  // The notice comes last, past the indices of the warnings: after three in blocks 0 to 2 it is
  // block 3, which ShowSourceOfLine ignores.
  if (any_old) AppendParagraph(cursor, kOldWarningsNotice, palette().link());
  viewer_->moveCursor(QTextCursor::Start);
}

bool TAddHelpDlg::Apply() {
  g_warnings.ScrollToWarningLine = scroll_to_line_->isChecked();
  return true;
}

bool TAddHelpDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove && scroll_to_line_->isChecked()) {
    ShowSourceOfLine(viewer_->cursorForPosition(static_cast<QMouseEvent*>(event)->pos()).blockNumber());
  }
  return TDlgForm::eventFilter(watched, event);
}

void TAddHelpDlg::ShowSourceOfLine(int line) {
  // Skips repeated moves over the same warning, which would select and scroll again each time.
  if (line == line_shown_ || line >= std::ssize(g_warnings.Lines)) return;
  const StatementRec* source = g_warnings.Lines[line].Source;
  if (!source || source->FromInclude) return;
  line_shown_ = line;
  SelectAndScroll(source->Range());
}

void ShowWarningsWindow() {
  if (!g_warnings.WarningsIssued) return;
  TAddHelpDlg dialog;
  dialog.SetupForWarnings();
  dialog.ShowModal();
}

}  // namespace zor
