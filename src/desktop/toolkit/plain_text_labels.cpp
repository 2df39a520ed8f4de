#include "desktop/toolkit/plain_text_labels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTextDocument>

namespace zor {
namespace {

// A label is polished before it is first shown or measured, and its format then outlasts every later setText.
class PlainTextLabels : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText) {
        label->setTextFormat(Qt::PlainText);
      }
    }
    return false;
  }
};

}  // namespace

void ShowLabelsAsPlainText(QApplication& application) {
  application.installEventFilter(new PlainTextLabels(&application));
}

QString PlainToolTip(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

}  // namespace zor
