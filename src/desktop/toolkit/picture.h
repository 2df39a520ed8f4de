#pragma once

// A drawing that leaves the program, as a metafile or a bitmap.

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/settings.h"

class QMimeData;
class QPainter;

namespace zor {

inline constexpr char kMetafileMimeType[] = "image/x-emf";
// Office programs look for a metafile only under a name of their own.
inline constexpr const char* kMetafileMimeTypes[] = {
    kMetafileMimeType, "application/x-openoffice-emf;windows_formatname=\"Image EMF\""};

struct Picture {
  QSize Size;  // in 1/96 inch
  QString Description;
  std::function<void(QPainter&)> Draw;
  std::string Comment;  // a metafile carries it as a comment record, which readers skip
};

// The bytes of an enhanced metafile. Text stays text. The format has no transparency, so what is translucent
// is mixed with white, and a gradient is filled with one colour.
std::string RenderMetafile(const Picture& picture);

// The same as a placeable Windows metafile, the older form that some programs still want, whose
// coordinates are 16-bit ([MS-WMF]).
std::string RenderWindowsMetafile(const Picture& picture);

// On white, with `scale` pixels to the unit.
QImage RenderBitmap(const Picture& picture, qreal scale = 1);

// The picture's forms and the text, for a clipboard that takes more forms of its own.
std::unique_ptr<QMimeData> PictureMimeData(const Picture& picture, PictureKind kind = PictureKind::Both,
                                           std::string_view text = {}, qreal bitmap_scale = 2);

// Replaces what the clipboard holds. A program that pastes chooses among the picture's forms and the text.
void PutPictureOnClipboard(const Picture& picture, PictureKind kind = PictureKind::Both,
                           std::string_view text = {}, qreal bitmap_scale = 2);

// Either, or both, of a metafile's bytes and a bitmap, in place of what the clipboard holds.
void PutPicturesOnClipboard(const std::string& metafile, const QImage& bitmap);

}  // namespace zor
