#include "desktop/toolkit/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "desktop/toolkit/text.h"
#include "engine/platform/text.h"

namespace zor {

bool ClipboardHasText() {
  // Asking means a round trip to the program that owns the clipboard, so the answer is kept until it changes.
  static std::optional<bool> has_text;
  [[maybe_unused]] static const auto watch =
      QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { has_text.reset(); });
  if (!has_text) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    has_text = data && data->hasText();
  }
  return *has_text;
}

std::string ClipboardText() { return NormalizeLineEnds(ToEngineText(QGuiApplication::clipboard()->text())); }

void PutTextOnClipboard(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(NormalizeLineEnds(text, "\n")));
}

}  // namespace zor
