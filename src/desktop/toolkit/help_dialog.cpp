/*
 * Shows warnings or a page of help in one kind of modal dialog, or passes a help file on to an
 * outside program. The constructor builds what both uses share; then one of the two set-up methods
 * fills the text and marks its links, once for each dialog and before it is shown. For warnings,
 * the mouse leads back to the equations: the paragraph under it is an index into g_warnings.Lines,
 * whose statement is then selected.
 */
#include "desktop/toolkit/help_dialog.h"

#include <cerrno>

#include <QBoxLayout>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>

#include "desktop/toolkit/help_window.h"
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
constexpr int kViewerPointSize = 10;
constexpr int kTabStopsInPoints[] = {0, 20, 40, 60, 80, 100};
constexpr qreal kWarningSpacingInPoints = 4;  // before and after each warning
constexpr qreal kPointsPerInch = 72;
// The warnings belong to the Windows menu, which has the Warnings command.
constexpr int kWarningsHelpTopic = 77;
constexpr char kContextViewer[] = "xchm";

void AppendParagraph(QTextCursor& cursor, std::string_view text, const QBrush& color) {
  // An empty document already has its first block. Another one here would put every warning's
  // number off by one.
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
  // Only a failure to start the viewer leads on to the desktop's opener.
  if (at_context && StartProcess({kContextViewer, {"-c", std::to_string(page.Context), file}}).Started())
    return;
  // ECANCELED is passed over in silence; any other failure to start is reported with its system
  // error.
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
  // The browser would otherwise load a clicked link in place of the text. Clicks go to OpenLink
  // instead, as MarkLinks connects them.
  viewer_->setOpenLinks(false);
  QFont font = viewer_->font();
  font.setPointSize(kViewerPointSize);
  viewer_->setFont(font);
  QTextOption tabs = viewer_->document()->defaultTextOption();
  QList<QTextOption::Tab> stops;
  for (const int points : kTabStopsInPoints)
    stops.append(QTextOption::Tab(points * PixelsPerPoint(), QTextOption::LeftTab));
  tabs.setTabs(stops);
  viewer_->document()->setDefaultTextOption(tabs);
  // Without tracking, moves arrive only while a button is held down. They go to the viewport and
  // not to the browser around it, so the filter sits there.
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

// At 96 dots per inch a point is 1.33 pixels, so a tab stop at 60 points lies at 80 pixels.
qreal TAddHelpDlg::PixelsPerPoint() const { return logicalDpiY() / kPointsPerInch; }

void TAddHelpDlg::SetupForWarnings() {
  setWindowTitle("Warnings");
  SetHelpTopic(*this, kWarningsHelpTopic);
  // Each warning on one line; warnings that are shown only on request wrap.
  viewer_->setLineWrapMode(g_warnings.AlwaysShowWarnings ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  viewer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  always_show_->setChecked(g_warnings.AlwaysShowWarnings);
  scroll_to_line_->setChecked(g_warnings.ScrollToWarningLine);
  // Stored at once, however the dialog is closed, while the other box waits for Apply. The
  // wrapping and colours already shown stay as they are.
  connect(always_show_, &QCheckBox::toggled, this, [](bool on) { g_warnings.AlwaysShowWarnings = on; });

  QTextCursor cursor(viewer_->document());
  QTextBlockFormat spacing;
  spacing.setTopMargin(kWarningSpacingInPoints * PixelsPerPoint());
  spacing.setBottomMargin(kWarningSpacingInPoints * PixelsPerPoint());
  // Each block inserted later takes over the format of the one before it, so setting the first is
  // enough.
  cursor.setBlockFormat(spacing);
  bool any_old = false;
  for (const WarningLine& line : g_warnings.Lines) {
    const bool old = g_warnings.AlwaysShowWarnings && line.IsOld();
    AppendParagraph(cursor, line.Text, old ? kOldWarningColor : palette().text());
    any_old |= old;
  }
  // Comes after all warnings, so its number equals the size of g_warnings.Lines and
  // ShowSourceOfLine ignores it.
  if (any_old) AppendParagraph(cursor, kOldWarningsNotice, palette().link());
  MarkLinks();
  viewer_->moveCursor(QTextCursor::Start);
}

void TAddHelpDlg::SetupWindow(const HelpPage& page, std::string_view sought) {
  setWindowTitle(ToQStringWithPaths(page.Caption));
  // Hiding the boxes also tells Apply to leave the warning settings alone. The second stays
  // unchecked, so the mouse selects no source while help is shown.
  always_show_->hide();
  scroll_to_line_->hide();
  viewer_->setLineWrapMode(QTextEdit::WidgetWidth);
  viewer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewer_->setPlainText(ToQStringWithPaths(page.Text));
  MarkLinks();
  // Searches from the start, where setPlainText leaves the cursor. An empty `sought` selects
  // nothing.
  viewer_->find(ToQString(sought));
}

void TAddHelpDlg::MarkLinks() {
  QTextCharFormat format;
  format.setAnchor(true);
  format.setForeground(palette().link());
  format.setFontUnderline(true);
  QTextCursor cursor(viewer_->document());
  // The plain text has one character for each position in the document, so the offsets of a match
  // serve as cursor positions.
  for (const QRegularExpressionMatch& link : FindLinks(viewer_->toPlainText())) {
    format.setAnchorHref(link.captured());
    cursor.setPosition(link.capturedStart());
    cursor.setPosition(link.capturedEnd(), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
  }
  // Connected on each call, so a second call on the same dialog would open a clicked link twice.
  connect(viewer_, &QTextBrowser::anchorClicked, this, [](const QUrl& link) { OpenLink(link.toString()); });
}

bool TAddHelpDlg::Apply() {
  if (!scroll_to_line_->isHidden()) g_warnings.ScrollToWarningLine = scroll_to_line_->isChecked();
  return true;
}

bool TAddHelpDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove && scroll_to_line_->isChecked()) {
    // The event's position is relative to the viewport, which is what cursorForPosition expects.
    // The event is then passed on, so that text can still be selected with the mouse.
    ShowSourceOfLine(viewer_->cursorForPosition(static_cast<QMouseEvent*>(event)->pos()).blockNumber());
  }
  return TDlgForm::eventFilter(watched, event);
}

void TAddHelpDlg::ShowSourceOfLine(int line) {
  // Moving within the same warning does not select its source again, which leaves the equations
  // where the user may have scrolled them.
  if (line == line_shown_ || line >= std::ssize(g_warnings.Lines)) return;
  const StatementRec* source = g_warnings.Lines[line].Source;
  // A warning without a statement, or with one from an include, leaves the last selection and
  // `line_shown_` as they were.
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
  // Only a listing is searched for its topic; other pages open at the top with nothing selected.
  dialog.SetupWindow(*page, request.Listing ? request.Topic : "");
  dialog.ShowModal();
}

}  // namespace zor
