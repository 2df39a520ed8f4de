/*
 * Shows the program's messages and turns the button pressed into an Answer. Standard messages and
 * the question about unsaved changes both go through Ask, which builds a modal box, adds the extra
 * buttons and waits. Errors that may offer a traceback have a dialog of their own, whose text can
 * be scrolled and which reports the traceback through its result code.
 */
#include "desktop/toolkit/message_boxes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/platform/encoding.h"

namespace zor {
namespace {

// "A||B" becomes two lines, and a CR LF pair leaves just the line feed.
QString WithLineBreaks(QString message) { return message.replace("||", "\n").remove('\r'); }

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoAll:  // All is added after No
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

// The help of a message leaves the box open, as F1 does: the message says what to look up.
void AddHelpButton(QMessageBox& box, int help_topic) {
  if (help_topic <= 0) return;
  SetHelpTopic(box, help_topic, HelpButton::None);
  QPushButton* help = box.addButton(QMessageBox::Help);
  UseHelpIcon(*help);
  // Qt's own connection would close the box on a click. It has to go before the next line
  // connects, since this call removes every receiver of the signal.
  QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
  QObject::connect(help, &QAbstractButton::clicked, &box, [help_topic] { ShowHelpTopic(help_topic); });
}

Answer Ask(QMessageBox::Icon icon, const QString& title, const QString& text, MessageButtons buttons,
           int help_topic = 0, bool default_no = false) {
  QMessageBox box(icon, title, WithLineBreaks(text), ButtonsOf(buttons), DialogParent());
  if (default_no) box.setDefaultButton(QMessageBox::No);
  box.setTextFormat(Qt::PlainText);  // messages quote what the user typed
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The box would put a yes-to-all before No; the question reads Yes, No, All.
  QPushButton* all =
      buttons == MessageButtons::YesNoAll ? box.addButton("&All", QMessageBox::NoRole) : nullptr;
  // Qt finds the Esc button by itself only if a single button has the No role; with All there are
  // two, so No must be named.
  if (all) box.setEscapeButton(QMessageBox::No);
  AddHelpButton(box, help_topic);
  const int answer = box.exec();
  // The result of exec() identifies standard buttons only, so an added button has to be recognised
  // by its pointer.
  if (all && box.clickedButton() == all) return Answer::All;
  switch (answer) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

}  // namespace

Answer ShowStandardBox(const MessageRequest& request) {
  const QString text = ToQStringWithPaths(request.Text);
  switch (request.Type) {
    case MessageType::Warning:
      return Ask(QMessageBox::Warning, "Warning", text, request.Buttons, request.HelpTopic,
                 request.DefaultNo);
    case MessageType::Information:
      return Ask(QMessageBox::Information, "Information", text, request.Buttons, request.HelpTopic);
    default:
      return Ask(QMessageBox::Critical, "Error", text, request.Buttons, request.HelpTopic);
  }
}

Answer AskToSaveChanges(const Path& file) {
  // An untitled document has an empty path and gets its own wording; a long path is cut to its
  // first kMaxPathInMessage characters.
  const QString text =
      file.empty() ? Caption(Msg::SaveUntitledQuestion)
                   : Caption(Msg::SaveChangesQuestion, TextFromPath(file).substr(0, kMaxPathInMessage));
  return Ask(QMessageBox::Question, Caption(Msg::FileChanged), text, MessageButtons::YesNoCancel);
}

TAlert2::TAlert2(const QString& message, bool mention_warnings, bool can_trace_back, int help_topic)
    : TDlgForm("Error", QDialogButtonBox::Ok) {
  auto* icon = new QLabel;
  icon->setPixmap(style()
                      ->standardIcon(QStyle::SP_MessageBoxCritical)
                      .pixmap(style()->pixelMetric(QStyle::PM_MessageBoxIconSize)));
  const QString text = WithLineBreaks(message);
  auto* memo = new QPlainTextEdit(text);
  memo->setReadOnly(true);
  // Tab passes the text by, but a click still lets the user select and copy from it.
  memo->setFocusPolicy(Qt::ClickFocus);
  const QFontMetrics metrics = fontMetrics();
  // The text is measured wrapped at 60 average characters, and the memo grows to at most 8 lines
  // plus 2 of margin. A message of 3 lines gets room for about 5; one of 20 gets 10 and scrolls.
  const QRect most(0, 0, metrics.averageCharWidth() * 60, metrics.lineSpacing() * 8);
  const int needed = metrics.boundingRect(most, Qt::TextWordWrap, text).height();
  memo->setMinimumWidth(most.width() + 2 * metrics.height());
  memo->setMaximumHeight(std::min(needed, most.height()) + 2 * metrics.lineSpacing());
  // A message without line breaks loses frame and background, so that it reads like a label.
  if (!text.contains('\n')) {
    memo->setFrameShape(QFrame::NoFrame);
    memo->viewport()->setAutoFillBackground(false);
  }
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(memo, 1);
  Body()->addLayout(row);

  if (mention_warnings) {
    auto* note = new QLabel(
        "Warnings occurred that may have contributed to this error.  Select Warnings from the Window menu to "
        "review them.");
    note->setWordWrap(true);
    Body()->addWidget(note);
  }
  QPushButton* traceback = Buttons()->addButton("Traceback", QDialogButtonBox::ActionRole);
  traceback->setEnabled(can_trace_back);
  // Closes the dialog with a code of its own, by which the caller can tell a traceback from OK.
  connect(traceback, &QPushButton::clicked, this, [this] { done(kTracebackResult); });
  if (help_topic > 0) SetHelpTopic(*this, help_topic);
  // Focus goes to OK at the end, so that the keyboard dismisses the message at once.
  Buttons()->button(QDialogButtonBox::Ok)->setFocus();
}

}  // namespace zor
