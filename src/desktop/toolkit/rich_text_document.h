#pragma once

// Rich text between its stored form and a QTextDocument, in which the windows show and edit it.

#include <vector>

#include "engine/documents/rich_text.h"

class QTextDocument;

namespace zor {

// Twips to the pixel of the 96-to-the-inch layout that documents use.
inline constexpr double kTwipsPerPixel = 15;

void SetRichText(QTextDocument& document, const std::vector<TextRun>& runs);
std::vector<TextRun> RichTextOf(const QTextDocument& document);

}  // namespace zor
