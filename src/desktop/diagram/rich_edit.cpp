/*
 * Moves a formatted text between the RTF in its diagram object and a text control. CopytoLines
 * loads the stored text and marks it stale, CopyfromLines stores an edit, and ProcessLines
 * replaces the control's text by the rendered codes without touching the object. The document's
 * modified flag decides whether anything is written back.
 */
#include "desktop/diagram/rich_edit.h"

#include "desktop/toolkit/rich_text_document.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/problem.h"
#include "engine/reports/report_codes.h"

namespace zor {

TmyRichEdit::TmyRichEdit(DiagramItemId owner, QWidget* parent) : QTextEdit(parent), owner_(owner) {
  setLineWrapMode(QTextEdit::WidgetWidth);
  setFrameShape(QFrame::Box);
  CopytoLines();
}

// Looked up by id on each call and not kept, so that a deleted object gives null.
DiagramObject* TmyRichEdit::OwnerObject() const { return FindObject(g_diagram, owner_); }

const std::string& TmyRichEdit::StoredText() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  const DiagramObject* object = OwnerObject();
  return object ? object->RichText : kNone;
}

void TmyRichEdit::CopyfromLines() {
  DiagramObject* object = OwnerObject();
  if (!object || !document()->isModified()) return;
  object->RichText = WriteRichText(RichTextOf(*document()));
  document()->setModified(false);
}

void TmyRichEdit::CopytoLines() {
  const DiagramObject* object = OwnerObject();
  SetRichText(*document(), object ? ReadRichText(object->RichText) : std::vector<TextRun>{});
  // Loading is no edit: with the flag left on, CopyfromLines would write the text back.
  document()->setModified(false);
  document()->clearUndoRedoStacks();
  stale_ = true;
  if (parentWidget()) parentWidget()->update();
}

void TmyRichEdit::ProcessLines() {
  const DiagramObject* object = OwnerObject();
  if (!object || object->RichText.empty()) return;
  if (!stale_ && rendered_solved_ == g_problem.SolutionValid) return;
  // The replacements go in as runs, so that a "\" or a brace in a value or units stays text.
  const RenderedText rendered = RenderCodes(ReadRichText(object->RichText), kDiagramCodeNameLength);
  has_codes_ = rendered.HasCodes;
  // Leaving here keeps the stale mark, so the next call renders again.
  if (!rendered.Replaced) return;
  ShowRuns(*document(), rendered.Runs);
  document()->clearUndoRedoStacks();  // the values are no edit of the user's
  stale_ = false;
  rendered_solved_ = g_problem.SolutionValid;
  if (parentWidget()) parentWidget()->update();
}

}  // namespace zor
