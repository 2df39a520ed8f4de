/*
 * Supplies the entries of the plot dialogs' drop-down lists: fixed name lists, small icons drawn
 * in memory, and two helpers that work on a combo box. The line and symbol icons go through the
 * plot's own drawing routines, so a sample follows any change in how plots are drawn. Each name
 * list is built on the first call and then shared by reference. A box has to be filled before its
 * list is fitted, because the fitting measures the entries present.
 */
#include "desktop/plotsetup/plot_dialog_lists.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "desktop/plot/plot_canvas.h"
#include "desktop/plot/plot_style.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/plot/colors.h"
#include "engine/plot/plot_commit.h"

namespace zor {
namespace {

// In pixels. Symbol and color icons are 16 by 16; a line sample is three times as wide, 48 by 16,
// so that a dash pattern has room to repeat.
constexpr int kSwatchSize = 16;

}  // namespace

const QStringList& LineStyleNames() {
  static const QStringList names = {"None",         "Solid",        "Dotted",   "Thick",         "Dashed",
                                    "Thick dotted", "Thick dashed", "Dash-dot", "Thick dash-dot"};
  return names;
}

const QStringList& SymbolNames() {
  static const QStringList names = {"None",
                                    "Open circle",
                                    "Open square",
                                    "Open triangle",
                                    "Open butterfly",
                                    "Open triangle (down)",
                                    "Open butterfly (vertical)",
                                    "Open diamond",
                                    "Filled circle",
                                    "Filled square",
                                    "Filled triangle",
                                    "Filled butterfly",
                                    "Filled triangle (down)",
                                    "Filled butterfly (vertical)",
                                    "Filled diamond",
                                    "X"};
  return names;
}

const QStringList& BarNames() {
  static const QStringList names = {"Filled bar",        "Crosshatched bar",     "Diagonal bar (NE)",
                                    "Diagonal bar (NW)", "Rectangular fill bar", "Open bar"};
  return names;
}

QIcon LineSample(int style) {
  QPixmap pixmap(3 * kSwatchSize, kSwatchSize);
  pixmap.fill(Qt::transparent);
  // The blank icon keeps the full sample size, so "no line" takes the same room as the other
  // styles.
  if (style == kNoLine) return QIcon(pixmap);
  QPainter painter(&pixmap);
  const PlotCanvas canvas{painter};
  const DashPattern pattern = SetPlotLineStyle(canvas, style, 0);
  const QPointF from(2, kSwatchSize / 2.0);
  const QPointF to(pixmap.width() - 2, kSwatchSize / 2.0);
  if (pattern == DashPattern::Solid) {
    painter.drawLine(from, to);
  } else {
    // The painter's pen alone draws only the solid pattern; every other pattern is stepped out
    // along the line by DashedLine.
    DashedLine(pattern, canvas.DrawScale).Draw(painter, from, to);
  }
  return QIcon(pixmap);
}

// The marks of the symbol list, drawn as the plot draws them, at screen size.
QIcon SymbolSample(int symbol) {
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QRect frame = pixmap.rect().adjusted(2, 2, -2, -2);
  DrawPlotSymbol(PlotCanvas{painter}, frame.center(), symbol, 0, 6, 0, frame, frame.bottom());
  return QIcon(pixmap);
}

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
  // The fill covers pixels 1 to 14 each way, leaving a white rim. drawRect with a one-pixel pen
  // reaches one pixel past the rectangle's width and height, so the outline below is inset by 2 at
  // the right and bottom to end on pixel 14 too.
  painter.fillRect(pixmap.rect().adjusted(1, 1, -1, -1), GetRGBOfIndex(color_index));
  painter.setPen(Qt::darkGray);
  painter.drawRect(pixmap.rect().adjusted(1, 1, -2, -2));
  return QIcon(pixmap);
}

// Appends without clearing, so a second call would double the entries. The color index is also
// stored as item data.
void FillColorBox(QComboBox* box) {
  for (int color = 0; color < kPlotColors; ++color)
    box->addItem(ColorSwatch(color), ToQString(ColorName(color)), color);
}

// With a widest text of 100, icons 16 wide and an average character of 6, the room is 100 + 32 +
// 24 = 156 pixels, before frame and scroll bar. An empty box gets just the padding.
void FitListToEntries(QComboBox* box) {
  QAbstractItemView* list = box->view();
  const QFontMetrics metrics(list->font());
  int widest = 0;
  for (int row = 0; row < box->count(); ++row)
    widest = std::max(widest, metrics.horizontalAdvance(box->itemText(row)));
  // The drop-down list of some styles puts a check mark's column before the icon.
  const int room = widest + 2 * box->iconSize().width() + 4 * metrics.averageCharWidth();
  list->setTextElideMode(Qt::ElideNone);
  list->setMinimumWidth(room + 2 * list->frameWidth() +
                        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

}  // namespace zor
