#pragma once

// New, Open, Save and Exit. Whatever returns false has told the user why, or was cancelled by the user.

#include <QString>

#include "engine/documents/document.h"
#include "engine/platform/files.h"

namespace zor {

void New1Click();
void Open1Click();
void OpenFileItem(const Path& recent_file);
bool Save1Click();
bool SaveAs1Click();
void Exit1Click();

// Whether the document may be discarded: it is unchanged, the user has saved it, or does not want it.
bool CanClear();

// Whether the user may log out: nothing is running, and neither the document nor the macro would be lost.
bool CanEndSession();

// These ask nothing about the document that they replace.
void StartNewDocument();
// Reads the file and checks its equations. After a failure the problem is empty and untitled.
bool OpenFileName(const Path& file);
// The same, but the problem is untitled, so that Save does not overwrite the file.
void OpenAsUntitled(const Path& file);

// Checks the equations and writes the document, which takes the file's name only when that succeeds.
bool SaveDocumentAs(const Path& file, const DocumentOptions& options = {});

// Writes the autosave copy beside the document. It is deleted when the document is closed.
void SaveBackup();

// The main-program variables that are in no equation and no column of the Parametric table.
int CountUnusedVariables();

// The document's file name without a final ".ZOR".
QString ProblemName();

// Makes the file's folder the current one, and one in which other files are looked for.
void UseFolderOf(const Path& file);

}  // namespace zor
