#include "desktop/toolkit/tab_colors.h"

#include <QPainter>
#include <QTabBar>

namespace zor {

void PaintTabColors(QTabBar& tabs) {
  QPainter painter(&tabs);
  for (int index = 0; index < tabs.count(); ++index) {
    QColor color = tabs.tabData(index).value<QColor>();
    if (!color.isValid()) continue;
    const QRect tab = tabs.tabRect(index).adjusted(1, index == tabs.currentIndex() ? 1 : 3, -1, -1);
    painter.fillRect(tab.left(), tab.bottom() - 2, tab.width(), 3, color);
    color.setAlphaF(0.3F);
    painter.fillRect(tab, color);
  }
}

}  // namespace zor
