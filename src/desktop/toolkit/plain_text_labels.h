#pragma once

// Text from a document, a file or a peer reaches a widget as plain text, never as rich text: a label shows
// "<b>" as it is written, so a question cannot hide a part of what it asks about.

#include <QString>

class QApplication;

namespace zor {

// Every QLabel of the application that has not been given a text format of its own (message boxes, dialogs
// and the labels of Qt's own dialogs among them) shows plain text. A label with rich text of the program's
// own sets Qt::RichText.
void ShowLabelsAsPlainText(QApplication& application);

// A tool tip shows what it is given as rich text when it looks like markup; this one shows it as written.
QString PlainToolTip(const QString& text);

}  // namespace zor
