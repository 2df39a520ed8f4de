/*
 * Keeps a strip of document tabs in step with its captions and paints a colour over each tab that
 * carries one. The colour is read from the tab's data at every painting, so it has to be stored
 * there by the strip's owner.
 */
#include "desktop/toolkit/tab_colors.h"

#include <QPainter>
#include <QStringList>

#include "desktop/toolkit/text.h"

namespace zor {

DocumentTabStrip::DocumentTabStrip(bool movable) {
  setDocumentMode(true);
  setExpanding(false);
  setElideMode(Qt::ElideNone);
  setFocusPolicy(Qt::NoFocus);
  setMovable(movable);
}

void DocumentTabStrip::paintEvent(QPaintEvent* event) {
  QTabBar::paintEvent(event);
  PaintTabColors(*this);
}

void ShowTabCaptions(QTabBar& tabs, const QStringList& captions) {
  while (tabs.count() > captions.size()) tabs.removeTab(tabs.count() - 1);
  for (int index = 0; index < captions.size(); ++index) {
    const QString caption = EscapeMnemonics(captions[index]);
    if (index == tabs.count()) tabs.addTab(caption);
    // Tabs that stay are renamed in place, so they keep their data and with it their colour.
    if (tabs.tabText(index) != caption) tabs.setTabText(index, caption);
  }
}

void PaintTabColors(QTabBar& tabs) {
  QPainter painter(&tabs);
  for (int index = 0; index < tabs.count(); ++index) {
    QColor color = tabs.tabData(index).value<QColor>();
    if (!color.isValid()) continue;
    // The current tab is tinted two pixels higher than the others.
    const QRect tab = tabs.tabRect(index).adjusted(1, index == tabs.currentIndex() ? 1 : 3, -1, -1);
    // The last three rows of the area, as bottom() is itself the last row. The tint that follows
    // also covers the bar, but in the same colour.
    painter.fillRect(tab.left(), tab.bottom() - 2, tab.width(), 3, color);
    color.setAlphaF(0.3F);
    painter.fillRect(tab, color);
  }
}

}  // namespace zor
