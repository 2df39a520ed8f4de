#pragma once

// The boundary between the engine's text and paths and Qt's.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/errors.h"

namespace zor {

QString ToQString(std::string_view text);
// A character that the engine cannot store becomes "?": check what a user typed with UnstorableCharacters.
std::string ToEngineText(const QString& text);
// The characters, each once, that ToEngineText would lose.
QString UnstorableCharacters(const QString& text);

QString PathToQString(const std::filesystem::path& path);
std::filesystem::path ToPath(const QString& text);
// For a message or macro line: as ToQString, but a path that it quotes keeps its letters (see TextFromPath).
QString ToQStringWithPaths(std::string_view text);

// A numbered text, with its arguments filled in.
template <typename... Args>
QString Caption(Msg message, const Args&... args) {
  return ToQStringWithPaths(MessageText(message, args...));
}

// A name that goes into a menu or button as it is, without its "&" marking a shortcut letter.
QString EscapeMnemonics(QString text);

}  // namespace zor
