#pragma once

// The Edit commands for a window whose content is one plain text editor.

#include "desktop/toolkit/document_window.h"

class QPlainTextEdit;

namespace zor {

EditState PlainTextEditState(const QPlainTextEdit& editor, EditOperation operation);
// False for an operation that a plain text has not, such as Find, which is then left to the caller.
bool PerformOnPlainText(QPlainTextEdit& editor, EditOperation operation);

}  // namespace zor
