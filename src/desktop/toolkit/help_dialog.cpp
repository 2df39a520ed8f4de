#include "desktop/toolkit/help_dialog.h"

#include <cerrno>

#include <QBoxLayout>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>

#include "desktop/toolkit/links.h"
#include "desktop/toolkit/text.h"
#include "engine/core/desktop_open.h"
#include "engine/core/notify.h"
#include "engine/core/warnings.h"
#include "engine/equations/source_text.h"
#include "engine/platform/encoding.h"
#include "engine/platform/process.h"

namespace zor {
namespace {

constexpr QColor kOldWarningColor(192, 192, 192);
constexpr qreal kParagraphSpacing = 5;
constexpr char kContextViewer[] = "xchm";

void AppendParagraph(QTextCursor& cursor, std::string_view text, const QBrush& color) {
  if (!cursor.atStart()) cursor.insertBlock();
  QTextCharFormat format;
  format.setForeground(color);
  // One paragraph for each warning, so that its number tells which one the mouse is over.
  cursor.insertText(ToQStringWithPaths(text).remove('\r').replace('\n', QChar::LineSeparator), format);
}

// The desktop's opener cannot be told a page, so a viewer that can is tried first.
void OpenOutside(const HelpPage& page) {
  const std::string file = page.OutsideFile.string();
  const bool at_context = page.Context > 0 && HasExtension(page.OutsideFile, ".CHM");
  if (at_context && StartProcess({kContextViewer, {"-c", std::to_string(page.Context), file}}).Started())
    return;
  if (const ProcessResult opened = OpenWithDesktopAsked(file);
      !opened.Started() && opened.SystemError != ECANCELED) {
    ShowMessageBox(MessageText(Msg::CannotStartProgram, opened.SystemError, TextFromPath(page.OutsideFile)));
  }
}

}  // namespace

TAddHelpDlg::TAddHelpDlg()
    : TDlgForm("Help", QDialogButtonBox::Ok),
      viewer_(new QTextBrowser),
      always_show_(new QCheckBox("Always display warnings")),
      scroll_to_line_(new QCheckBox("Scroll to line in Equations window")) {
  viewer_->setOpenLinks(false);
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
  cursor.setBlockFormat(spacing);
  bool any_old = false;
  for (const WarningLine& line : g_warnings.Lines) {
    const bool old = g_warnings.AlwaysShowWarnings && line.IsOld();
    AppendParagraph(cursor, line.Text, old ? kOldWarningColor : palette().text());
    any_old |= old;
  }
  if (any_old) AppendParagraph(cursor, kOldWarningsNotice, palette().link());
  MarkLinks();
  viewer_->moveCursor(QTextCursor::Start);
}

void TAddHelpDlg::SetupWindow(const HelpPage& page, std::string_view sought) {
  setWindowTitle(ToQStringWithPaths(page.Caption));
  always_show_->hide();
  scroll_to_line_->hide();
  viewer_->setPlainText(ToQStringWithPaths(page.Text));
  MarkLinks();
  viewer_->find(ToQString(sought));
}

void TAddHelpDlg::MarkLinks() {
  QTextCharFormat format;
  format.setAnchor(true);
  format.setForeground(palette().link());
  format.setFontUnderline(true);
  QTextCursor cursor(viewer_->document());
  for (const QRegularExpressionMatch& link : FindLinks(viewer_->toPlainText())) {
    format.setAnchorHref(link.captured());
    cursor.setPosition(link.capturedStart());
    cursor.setPosition(link.capturedEnd(), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
  }
  connect(viewer_, &QTextBrowser::anchorClicked, this, [](const QUrl& link) { OpenLink(link.toString()); });
}

bool TAddHelpDlg::Apply() {
  if (!scroll_to_line_->isHidden()) g_warnings.ScrollToWarningLine = scroll_to_line_->isChecked();
  return true;
}

bool TAddHelpDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove && scroll_to_line_->isChecked()) {
    ShowSourceOfLine(viewer_->cursorForPosition(static_cast<QMouseEvent*>(event)->pos()).blockNumber());
  }
  return TDlgForm::eventFilter(watched, event);
}

void TAddHelpDlg::ShowSourceOfLine(int line) {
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

void ShowHelp(const HelpRequest& request) {
  const std::optional<HelpPage> page = ReadHelpPage(request);
  if (!page) return;
  if (!page->OutsideFile.empty()) return OpenOutside(*page);
  TAddHelpDlg dialog;
  dialog.SetupWindow(*page, request.Listing ? request.Topic : "");
  dialog.ShowModal();
}

}  // namespace zor
