/*
 * Maps Edit operations onto a QPlainTextEdit, one function telling whether an operation is
 * available and the other carrying it out. Both switch over the same operations, so one that is
 * added has to go into both.
 */
#include "desktop/toolkit/plain_text_commands.h"

#include <QPlainTextEdit>

#include "desktop/toolkit/clipboard.h"

namespace zor {

EditState PlainTextEditState(const QPlainTextEdit& editor, EditOperation operation) {
  switch (operation) {
    case EditOperation::Undo:
      return {editor.document()->isUndoAvailable()};
    case EditOperation::Redo:
      return {editor.document()->isRedoAvailable()};
    case EditOperation::Paste:
      return {ClipboardHasText()};
    case EditOperation::Cut:
    case EditOperation::Copy:
    case EditOperation::Delete:
    case EditOperation::SelectAll:
      // These are offered without a selection too; cutting, copying or deleting then changes
      // nothing.
      return {true};
    default:
      return {};
  }
}

bool PerformOnPlainText(QPlainTextEdit& editor, EditOperation operation) {
  switch (operation) {
    case EditOperation::Undo:
      editor.undo();
      return true;
    case EditOperation::Redo:
      editor.redo();
      return true;
    case EditOperation::Cut:
      editor.cut();
      return true;
    case EditOperation::Copy:
      editor.copy();
      return true;
    case EditOperation::Paste:
      editor.paste();
      return true;
    case EditOperation::Delete:
      // textCursor returns a copy, but the removal acts on the document, so the cursor need not be
      // set back.
      editor.textCursor().removeSelectedText();
      return true;
    case EditOperation::SelectAll:
      editor.selectAll();
      return true;
    default:
      return false;
  }
}

}  // namespace zor
