#include "desktop/plotsetup/plot_dialog_lists.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/plot/plot_commit.h"

namespace zor {
namespace {

constexpr int kSwatchSize = 16;

}  // namespace

const QStringList& PlotFontNames() {
  static const QStringList names = {"Default",           "Arial",        "Times New Roman",
                                    "Courier New",       "Symbol",       "Century SchoolBk",
                                    "Bookman Old Style", "MS Sans Serif"};
  return names;
}

QIcon ColorSwatch(int color_index) {
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.fillRect(pixmap.rect().adjusted(1, 1, -1, -1), GetRGBOfIndex(color_index));
  painter.setPen(Qt::darkGray);
  painter.drawRect(pixmap.rect().adjusted(1, 1, -2, -2));
  return QIcon(pixmap);
}

void FillColorBox(QComboBox* box) {
  for (int color = 0; color < kPlotColors; ++color)
    box->addItem(ColorSwatch(color), ToQString(ColorName(color)), color);
}

}  // namespace zor
