/*
 * Converts between the engine's 8-bit text, Qt's UTF-16 strings and file system paths, so that Qt
 * code and the engine can each keep their own form.
 */
#include "desktop/toolkit/text.h"

#include <QFile>

#include "engine/platform/encoding.h"

namespace zor {

QString ToQString(std::string_view text) {
  // Each engine byte becomes exactly one QChar, so the size is known beforehand and every place
  // gets filled.
  QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  std::transform(text.begin(), text.end(), result.begin(),
                 [](char c) { return QChar(static_cast<char16_t>(ToCodePoint(c))); });
  return result;
}

std::string ToEngineText(const QString& text) { return FromUtf8(text.toStdString()).Text; }

QString UnstorableCharacters(const QString& text) {
  return QString::fromStdString(FromUtf8(text.toStdString()).Unstorable);
}

QString PathToQString(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

std::filesystem::path ToPath(const QString& text) { return QFile::encodeName(text).toStdString(); }

QString ToQStringWithPaths(std::string_view text) { return PathToQString(PathFromText(text)); }

// "R&D" becomes "R&&D".
QString EscapeMnemonics(QString text) { return text.replace('&', "&&"); }

}  // namespace zor
