#pragma once

// Addresses and files that a text names.

#include <QRegularExpression>
#include <QString>

namespace zor {

QRegularExpressionMatchIterator FindLinks(const QString& line);

// Hands an address, or the file behind "file:", to the desktop: at once for a web page or a document of the
// kinds that help uses, after a question for anything else (engine/core/desktop_open.h).
void OpenLink(const QString& link);

}  // namespace zor
