/*
 * Renders a Picture as a white-backed bitmap and packs it, with metafile bytes and optional text,
 * as clipboard data. The two clipboard functions fill a QMimeData completely before passing it to
 * the clipboard, one from a Picture and the other from forms already rendered. Forms that are
 * empty or not asked for are left out, so a pasting program isn't offered them.
 */
#include "desktop/toolkit/picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/text.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr qreal kInchesPerMetre = 1 / 0.0254;

}  // namespace

QImage RenderBitmap(const Picture& picture, qreal scale) {
  QImage image(picture.Size * scale, QImage::Format_RGB32);
  // An empty size or a failed allocation gives a null image, on which no painter could begin.
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  picture.Draw(painter);
  painter.end();
  // The resolution grows with the scale, so a pasted bitmap keeps its size: at scale 2, 192 dots
  // per inch become 7559 per metre.
  const int dots_per_metre = qRound(kDrawingPixelsPerInch * scale * kInchesPerMetre);
  image.setDotsPerMeterX(dots_per_metre);
  image.setDotsPerMeterY(dots_per_metre);
  return image;
}

std::unique_ptr<QMimeData> PictureMimeData(const Picture& picture, PictureKind kind, std::string_view text,
                                           qreal bitmap_scale) {
  auto data = std::make_unique<QMimeData>();
  if (!text.empty()) data->setText(ToQString(NormalizeLineEnds(text, "\n")));
  if (kind != PictureKind::Bitmap) {
    const QByteArray metafile = QByteArray::fromStdString(RenderMetafile(picture));
    for (const char* type : kMetafileMimeTypes) data->setData(type, metafile);
  }
  if (kind != PictureKind::Picture) data->setImageData(RenderBitmap(picture, bitmap_scale));
  return data;
}

void PutPictureOnClipboard(const Picture& picture, PictureKind kind, std::string_view text,
                           qreal bitmap_scale) {
  // The clipboard takes ownership, hence the release.
  QGuiApplication::clipboard()->setMimeData(PictureMimeData(picture, kind, text, bitmap_scale).release());
}

void PutPicturesOnClipboard(const std::string& metafile, const QImage& bitmap) {
  auto data = std::make_unique<QMimeData>();
  if (!metafile.empty()) {
    const QByteArray bytes = QByteArray::fromStdString(metafile);
    for (const char* type : kMetafileMimeTypes) data->setData(type, bytes);
  }
  if (!bitmap.isNull()) data->setImageData(bitmap);
  QGuiApplication::clipboard()->setMimeData(data.release());
}

}  // namespace zor
