#pragma once

#include <QStringList>
#include <QTabBar>

namespace zor {

// The tab strip of a window that holds several documents of a kind (plots, tables): along the window's top,
// as wide as its captions, never taking the focus, and tinted with each tab's colour.
class DocumentTabStrip : public QTabBar {
 public:
  explicit DocumentTabStrip(bool movable);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Makes the strip show `captions`, their ampersands as written, adding and removing tabs as needed.
void ShowTabCaptions(QTabBar& tabs, const QStringList& captions);

// Tints each tab whose data is a valid QColor, with a bar of the full colour at its foot. Called after the
// tab bar has painted itself.
void PaintTabColors(QTabBar& tabs);

}  // namespace zor
