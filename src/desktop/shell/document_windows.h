#pragma once

namespace zor {

// Makes, hidden, the document windows that live as long as the main window.
void CreateDocumentWindows();

// Connects the engine and the macros to the windows and their dialogs, which may not exist yet: a batch run
// calls this before its macro, and makes the windows when a line first needs them.
void InstallWindowHooks();

}  // namespace zor
