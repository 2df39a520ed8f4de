#pragma once

namespace zor {

// Makes, hidden, the document windows that live as long as the main window.
void CreateDocumentWindows();

}  // namespace zor
