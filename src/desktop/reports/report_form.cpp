/*
 * Shows the report held in g_report.RichText in one editor and in two ways: with its codes while
 * the user edits, or read-only with the codes replaced by values. SetEditing switches between
 * them, storing pending edits before it reloads the editor. Load sets SuppressChange, so that
 * filling the editor does not count as the user's typing. Edits reach the shared record through
 * StoreEdits, which also runs on saving, on printing and when editing is finished.
 */
#include "desktop/reports/report_form.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolBar>

#include "desktop/diagram/insert_variable_dialog.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/paste_special_dialog.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/rich_text_document.h"
#include "desktop/toolkit/tabs_dialog.h"
#include "desktop/toolkit/text.h"
#include "engine/core/run_state.h"
#include "engine/documents/report.h"
#include "engine/equations/problem.h"
#include "engine/reports/report_codes.h"

namespace zor {
namespace {

// The record can hold plain text instead of rich text; it then becomes one run with default
// formatting, so callers need not tell the two apart.
std::vector<TextRun> StoredRuns() {
  if (g_report.RichText.empty()) return {};
  if (IsRichText(g_report.RichText)) return ReadRichText(g_report.RichText);
  return {{g_report.RichText, {}}};
}

bool HasFormattedText(const QMimeData& data) {
  return data.hasFormat("text/rtf") || data.hasHtml() || data.hasImage();
}

// Kept in the text as PNG, at the size at which it was copied.
void InsertImage(QTextCursor cursor, const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) return;
  // At a ratio of 2, a picture 400 pixels wide takes up 200 on the screen, and it is that width
  // that is stored. Without the division a copy from a high-density screen would come out twice as
  // large.
  const qreal ratio = image.devicePixelRatio();
  InsertPicture(cursor, {png.toStdString(), qRound(image.width() / ratio * kTwipsPerPixel),
                         qRound(image.height() / ratio * kTwipsPerPixel)});
}

}  // namespace

TReportEdit::TReportEdit() { setAcceptRichText(true); }

// Qt asks this before it takes a drop, so RTF and pictures must be let through here to reach
// insertFromMimeData.
bool TReportEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() || HasFormattedText(*source);
}

// The order decides when several formats come together: a picture counts only without text, RTF
// goes before plain text, and HTML is left to Qt only when no text came with it.
void TReportEdit::insertFromMimeData(const QMimeData* source) {
  if (source->hasImage() && !source->hasText()) {
    InsertImage(textCursor(), qvariant_cast<QImage>(source->imageData()));
  } else if (source->hasFormat("text/rtf")) {
    // SetRichText fills a whole document, so the RTF is built in a separate one and then goes in
    // at the cursor as a fragment.
    QTextDocument fragment;
    SetRichText(fragment, ReadRichText(source->data("text/rtf").toStdString()));
    textCursor().insertFragment(QTextDocumentFragment(&fragment));
  } else if (source->hasText()) {
    textCursor().insertText(source->text());
  } else {
    QTextEdit::insertFromMimeData(source);
  }
}

TReportForm::TReportForm()
    : TGForm(kTag, "Report", "report"), editor_(new TReportEdit), edit_action_(new QAction("Edit", this)) {
  auto* tools = new QToolBar;
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  edit_action_->setCheckable(true);
  edit_action_->setToolTip("Show the codes of the variables, to edit the report");
  connect(edit_action_, &QAction::toggled, this, &TReportForm::SetEditing);
  tools->addAction(edit_action_);
  tools->addSeparator();

  struct FormatButton {
    const char* Caption;
    const char* Tip;
  };
  // Positions 0 to 4 of format_actions_ are used by number in ToggleFormat and in the cursor's
  // handler below, so a new button must not go between these.
  for (const FormatButton button :
       {FormatButton{"B", "Bold"}, FormatButton{"I", "Italic"}, FormatButton{"U", "Underline"},
        FormatButton{"x\u2082", "Subscript"}, FormatButton{"x\u00B2", "Superscript"}}) {
    QAction* action = tools->addAction(QString::fromUtf8(button.Caption));
    action->setToolTip(button.Tip);
    action->setCheckable(true);
    // Unlike toggled, triggered is not sent by setChecked(), so the buttons can follow the cursor
    // without formatting the text.
    connect(action, &QAction::triggered, this, [this, action] { ToggleFormat(action); });
    format_actions_.push_back(action);
  }
  QFont bold = tools->font();
  bold.setBold(true);
  format_actions_[0]->setFont(bold);
  QFont italic = tools->font();
  italic.setItalic(true);
  format_actions_[1]->setFont(italic);
  tools->addSeparator();
  QAction* insert = tools->addAction("Insert Variable...", this, &TReportForm::InsertVariable);
  QAction* tabs = tools->addAction("Tab Stops...", this, [this] {
    if (TSetTabsDlg(editor_).ShowModal()) MarkDocumentChanged();
  });
  insert->setToolTip("Insert the code of a variable's name, value or units");
  // In the list only to be enabled and disabled with the formats. Insert Variable stays out, since
  // it turns the editing on by itself.
  format_actions_.push_back(tabs);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(editor_);
  setFocusProxy(editor_);

  connect(editor_, &QTextEdit::textChanged, this, [this] {
    // Without this test a mere reload would mark the document as changed, and StoreEdits could
    // then write the rendered values over the codes.
    if (editor_->SuppressChange || !editing_) return;
    edited_ = true;
    MarkDocumentChanged();
  });
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& format) {
    format_actions_[0]->setChecked(format.fontWeight() >= QFont::Bold);
    format_actions_[1]->setChecked(format.fontItalic());
    format_actions_[2]->setChecked(format.fontUnderline());
    format_actions_[3]->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    format_actions_[4]->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
  });
  // Comes last, since it needs the complete list of actions and the editor.
  SetEditing(false);
}

// The top right corner: a workspace of 1000 by 400 gives a window of 640 by 400 at x = 360.
QRect TReportForm::DefaultPlacement(const QSize& workspace) const {
  const QSize size = QSize(640, 480).boundedTo(workspace);
  return {QPoint(workspace.width() - size.width(), 0), size};
}

void TReportForm::SetEditing(bool editing) {
  // Has to come before Load, which overwrites the editor from the record and would lose what was
  // typed.
  if (!editing) StoreEdits();
  editing_ = editing;
  {
    // The toggled signal leads back to this method, so a switch made by code, as in EditPaste,
    // would otherwise run it twice.
    const QSignalBlocker quiet(edit_action_);
    edit_action_->setChecked(editing);
  }
  for (QAction* action : format_actions_) action->setEnabled(editing);
  editor_->setReadOnly(!editing);
  Load();
}

void TReportForm::Load() {
  editor_->SuppressChange = true;
  const QTextCursor cursor = editor_->textCursor();
  if (editing_) {
    SetRichText(*editor_->document(), StoredRuns());
  } else {
    ShowRendered();
  }
  QTextCursor restored(editor_->document());
  // characterCount() includes the final paragraph separator, so the last valid position is one
  // less.
  restored.setPosition(std::min(cursor.position(), editor_->document()->characterCount() - 1));
  editor_->setTextCursor(restored);
  // Undoing past a reload would bring back the other view, such as values in place of codes.
  editor_->document()->clearUndoRedoStacks();
  editor_->SuppressChange = false;
}

void TReportForm::ShowRendered() { ShowRuns(*editor_->document(), RenderCodes(StoredRuns()).Runs); }

void TReportForm::StoreEdits() {
  if (!edited_) return;
  edited_ = false;
  g_report.RichText = WriteRichText(RichTextOf(*editor_->document()));
  CollectReportVariables();
}

// Only the property of the pressed button is set, and merging leaves the others as they are, so
// Bold keeps italics. Subscript and superscript share one property, so each replaces the other.
void TReportForm::ToggleFormat(QAction* action) {
  QTextCharFormat format;
  const bool on = action->isChecked();
  if (action == format_actions_[0]) format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  if (action == format_actions_[1]) format.setFontItalic(on);
  if (action == format_actions_[2]) format.setFontUnderline(on);
  if (action == format_actions_[3] || action == format_actions_[4]) {
    const auto script =
        action == format_actions_[3] ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignSuperScript;
    format.setVerticalAlignment(on ? script : QTextCharFormat::AlignNormal);
  }
  editor_->mergeCurrentCharFormat(format);
  editor_->setFocus();
}

void TReportForm::InsertVariable() {
  TInsertVarintoRTFDlg dialog;
  if (!dialog.ShowModal()) return;
  // Codes belong in the text that shows them, so the switch, which reloads the editor, comes
  // before the insertion.
  if (!editing_) SetEditing(true);
  const std::string& name = MainModule().Variables[dialog.VariableNumber()].Name;
  editor_->textCursor().insertText(ToQString(InsertionCode(dialog.InsertionType(), name)));
  editor_->setFocus();
}

bool TReportForm::HasContent() const { return true; }

void TReportForm::Notify(ProblemEvent event) {
  switch (event) {
    case ProblemEvent::Replaced:
      // Pending edits belong to the text that was replaced; storing them now would overwrite the
      // new record.
      edited_ = false;
      Load();
      break;
    case ProblemEvent::Saving:
      StoreEdits();
      break;
    case ProblemEvent::CalculationEnded:
      // The new values are what the user wants to see, so a calculation ends the editing.
      SetEditing(false);
      break;
    case ProblemEvent::Compiled:  // the units that the program sets come with a compile
    case ProblemEvent::SettingsChanged:
      // While editing, a reload would drop the typing that is not stored yet.
      if (!editing_) Load();
      break;
    default:
      break;
  }
}

bool TReportForm::FinishEditing() {
  StoreEdits();
  return true;
}

void TReportForm::showEvent(QShowEvent*) {
  if (!editing_) Load();
}

void TReportForm::EditCut() {
  if (editing_) editor_->cut();
}

void TReportForm::EditCopy() { editor_->copy(); }

void TReportForm::EditUndo() {
  if (editing_) editor_->undo();
}

// Text pastes at once; when the clipboard holds formatted text too, the user chooses.
void TReportForm::EditPaste() {
  // The rendered text is read-only, so editing starts first, and it stays on even if the dialog is
  // then cancelled.
  if (!editing_) SetEditing(true);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return;
  if (!HasFormattedText(*data)) {
    editor_->paste();
    return;
  }
  TPasteSpecialDlg dialog(/*offer_metafile=*/false);
  if (!dialog.ShowModal()) return;
  const QString format = dialog.ChosenFormat();
  if (format == "text/plain") {
    editor_->textCursor().insertText(data->text());
  } else if (format != "text/rtf" && data->hasImage()) {
    InsertImage(editor_->textCursor(), qvariant_cast<QImage>(data->imageData()));
  } else {
    // Also reached when another format was chosen but there is no picture; insertFromMimeData then
    // picks the format in its own order.
    editor_->paste();
  }
}

// Copy works on rendered values too, while Cut, Delete and Undo need the editing mode. Paste does
// not, because EditPaste switches to it.
EditState TReportForm::StateOf(EditOperation operation) const {
  const bool selection = editor_->textCursor().hasSelection();
  switch (operation) {
    case EditOperation::SelectAll:
      return {true};
    case EditOperation::Copy:
      return {selection};
    case EditOperation::Cut:
    case EditOperation::Delete:
      return {selection && editing_};
    case EditOperation::Paste: {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      return {data && !data->formats().isEmpty()};
    }
    case EditOperation::Undo:
      return {editing_ && editor_->document()->isUndoAvailable()};
    default:
      return {};
  }
}

void TReportForm::Perform(EditOperation operation) {
  switch (operation) {
    case EditOperation::SelectAll:
      return editor_->selectAll();
    case EditOperation::Copy:
      return EditCopy();
    case EditOperation::Cut:
      return EditCut();
    case EditOperation::Paste:
      return EditPaste();
    case EditOperation::Undo:
      return EditUndo();
    case EditOperation::Delete:
      // A read-only editor stops the user's input but not a change through a cursor, so the mode
      // is tested here.
      if (editing_) editor_->textCursor().removeSelectedText();
      return;
    default:
      return;
  }
}

// Text just typed may be in the editor but not yet in the record, so either is enough.
bool TReportForm::CanPrint() const { return !g_report.RichText.empty() || !editor_->document()->isEmpty(); }

// Paragraph by paragraph, with the codes replaced, so that a page breaks between paragraphs.
void TReportForm::Print(PrintJob& job, int /*tab*/) {
  // The pages are drawn from the record, so typing must be stored first. The separate document
  // lets them show values while the editor keeps its codes.
  StoreEdits();
  QTextDocument document;
  document.setDefaultFont(editor_->font());
  ShowRuns(document, RenderCodes(StoredRuns()).Runs);
  document.setTextWidth(job.Width());
  QAbstractTextDocumentLayout* layout = document.documentLayout();
  QPainter& painter = job.Painter();
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  for (QTextBlock block = document.begin(); block.isValid() && !job.Aborted(); block = block.next()) {
    const QRectF rect = layout->blockBoundingRect(block);
    const qreal top = job.AdvancePrintLine(rect.height());
    painter.save();
    // The layout draws in the coordinates of the whole document: a block at 300 that gets 50 on
    // the page is moved by -250. The clip then keeps its neighbours from being drawn with it.
    painter.translate(0, top - rect.top());
    context.clip = rect;
    painter.setClipRect(rect);
    layout->draw(&painter, context);
    painter.restore();
  }
}

}  // namespace zor
