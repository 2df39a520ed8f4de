/*
 * Finds addresses and file names in a line of text and opens the one chosen, looking up a "file:"
 * name on disk first and doing nothing if it is not found.
 */
#include "desktop/toolkit/links.h"

#include "desktop/toolkit/text.h"
#include "engine/core/desktop_open.h"
#include "engine/core/file_search.h"

namespace zor {
namespace {

constexpr QStringView kFilePrefix = u"FILE:";

}  // namespace

QRegularExpressionMatchIterator FindLinks(const QString& line) {
  // The last character may not be punctuation, so "file:notes.txt." at the end of a sentence
  // matches without its full stop.
  static const QRegularExpression kLink(
      R"((?:\b(?:https?://|ftp://|file:|mailto:|www\.)|\\\\)[^\s"'{}]*[^\s"'{}.,;:)])",
      QRegularExpression::CaseInsensitiveOption);
  return kLink.globalMatch(line);
}

void OpenLink(const QString& link) {
  if (!link.startsWith(kFilePrefix, Qt::CaseInsensitive)) {
    OpenWithDesktopAsked(
        ((link.startsWith("www.", Qt::CaseInsensitive) ? "http://" : "") + link).toStdString());
  } else if (const auto file = LocateFile(ToEngineText(link.mid(kFilePrefix.size())))) {
    OpenWithDesktopAsked(file->string());
  }
}

}  // namespace zor
