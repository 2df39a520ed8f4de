#pragma once

#include <QIcon>

namespace zor {

// The picture icons/<name>.svg. Its outlines take the palette's text colour, so it suits dark themes.
QIcon Icon(const QString& name);

}  // namespace zor
