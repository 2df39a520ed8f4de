#pragma once

// Between the rich text that documents store and the QTextDocument that an editor shows.

#include <vector>

#include "engine/documents/rich_text.h"

class QTextDocument;

namespace zor {

// Replaces the document's contents.
void LoadRuns(QTextDocument& document, const std::vector<TextRun>& runs);
// Each paragraph but the last ends in CR LF.
std::vector<TextRun> RunsOf(const QTextDocument& document);

}  // namespace zor
