#pragma once

// Plays the metafiles of pictures, groups and backgrounds. Each content is converted once, when it is first
// drawn, and kept while it goes on being drawn.

#include <QRectF>
#include <QSize>
#include <string_view>

class QPainter;

namespace zor {

// Stretches the picture into `target`. False, and nothing drawn, when it is no metafile that can be read.
bool PlayMetafile(QPainter& painter, std::string_view bytes, const QRectF& target);

// The picture's own size in pixels; empty when it is no metafile.
QSize MetafileSize(std::string_view bytes);

// How many contents are converted and kept: for the tests of the cache.
int ConvertedMetafileCount();

}  // namespace zor
