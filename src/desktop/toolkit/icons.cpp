/*
 * Draws the program's SVG pictures in the palette's text colour. An icon holds just its file name;
 * each paint reads the file anew, while pixmaps are cached by size, mode and palette.
 */
#include "desktop/toolkit/icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace zor {
namespace {

constexpr qreal kDisabledOpacity = 0.3;

class PaletteIconEngine : public QIconEngine {
 public:
  explicit PaletteIconEngine(QString file) : file_(std::move(file)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly)) return;
    // The colour as #rrggbb, #000000 for black, takes the place of every currentColor in the SVG's
    // text before it is parsed.
    const QByteArray ink = QApplication::palette().windowText().color().name().toLatin1();
    painter->save();
    if (mode == QIcon::Disabled) painter->setOpacity(kDisabledOpacity);
    QSvgRenderer(file.readAll().replace("currentColor", ink)).render(painter, rect);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // After a change of palette the lookup misses, so the picture is drawn again in the new
    // colour. State is not in the key because paint ignores it. An empty size gives a null pixmap.
    QPixmap& picture = cache_[{size.width(), size.height(), mode, QApplication::palette().cacheKey()}];
    if (picture.isNull() && !size.isEmpty()) {
      picture = QPixmap(size);
      picture.fill(Qt::transparent);
      QPainter painter(&picture);
      paint(&painter, picture.rect(), mode, state);
    }
    return picture;
  }

  // A window manager is only given the sizes that are listed here.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{16, 16}, {32, 32}, {128, 128}}; }
  QIconEngine* clone() const override { return new PaletteIconEngine(file_); }

 private:
  QString file_;
  std::map<std::tuple<int, int, QIcon::Mode, qint64>, QPixmap> cache_;
};

}  // namespace

QIcon Icon(const QString& name) { return QIcon(new PaletteIconEngine(":/icons/" + name + ".svg")); }

}  // namespace zor
