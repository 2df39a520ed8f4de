#pragma once

// Addresses and files that a text names.

#include <QRegularExpression>
#include <QString>

namespace zor {

QRegularExpressionMatchIterator FindLinks(const QString& line);

// Hands an address, or the file behind "file:", to the desktop.
void OpenLink(const QString& link);

}  // namespace zor
