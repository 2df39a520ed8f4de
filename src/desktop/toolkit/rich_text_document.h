#pragma once

// Rich text between its stored form and a QTextDocument, in which the windows show and edit it.

#include <optional>
#include <vector>

#include "engine/documents/rich_text.h"

class QTextCursor;
class QTextDocument;
class QTextImageFormat;

namespace zor {

// Twips to the pixel of the 96-to-the-inch layout that documents use.
inline constexpr double kTwipsPerPixel = 15;

void SetRichText(QTextDocument& document, const std::vector<TextRun>& runs);
std::vector<TextRun> RichTextOf(const QTextDocument& document);
// For reading only: the Greek letters of the Symbol font become their Unicode letters.
void ShowRuns(QTextDocument& document, const std::vector<TextRun>& runs);

// A picture in the document is an image resource of its own, at the size that the text gives it.
void InsertPicture(QTextCursor& cursor, const TextPicture& picture);
std::optional<TextPicture> PictureOf(const QTextDocument& document, const QTextImageFormat& format);

}  // namespace zor
