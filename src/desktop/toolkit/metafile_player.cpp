#include "desktop/toolkit/metafile_player.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

#include "desktop/toolkit/metafile_svg.h"

namespace zor {
namespace {

// Enough for every picture of a large diagram and the plots that it shows, with their pixels.
constexpr size_t kKeptContents = 256;
// Larger drawings are not kept as pixels, which would take too much memory.
constexpr qint64 kLargestKeptPixels = 4'000'000;

struct ContentKey {
  size_t Hash = 0;
  size_t Size = 0;

  bool operator==(const ContentKey&) const = default;
};

struct ContentKeyHash {
  size_t operator()(const ContentKey& key) const { return key.Hash ^ (key.Size * 0x9E3779B97F4A7C15ULL); }
};

struct Converted {
  std::unique_ptr<QSvgRenderer> Renderer;  // null for a content that could not be converted
  QImage Drawn;                            // at the size at which the screen last showed it
};

// A content that cannot be converted is remembered too, so that it is not tried at every paint.
class ConvertedMetafiles {
 public:
  Converted* Find(std::string_view bytes) {
    const ContentKey key{std::hash<std::string_view>{}(bytes), bytes.size()};
    if (const auto found = index_.find(key); found != index_.end()) {
      order_.splice(order_.begin(), order_, found->second);
      return &found->second->Picture;
    }
    std::unique_ptr<QSvgRenderer> renderer;
    if (const std::string svg = MetafileToSvg(bytes); !svg.empty()) {
      renderer = std::make_unique<QSvgRenderer>(QByteArray::fromStdString(svg));
      if (!renderer->isValid()) renderer.reset();
    }
    order_.push_front({key, {std::move(renderer), {}}});
    index_[key] = order_.begin();
    if (order_.size() > kKeptContents) {
      index_.erase(order_.back().Key);
      order_.pop_back();
    }
    return &order_.front().Picture;
  }

  int Count() const { return static_cast<int>(order_.size()); }

 private:
  struct Entry {
    ContentKey Key;
    Converted Picture;
  };
  std::list<Entry> order_;  // the latest drawn first
  std::unordered_map<ContentKey, std::list<Entry>::iterator, ContentKeyHash> index_;
};

ConvertedMetafiles& AllConverted() {
  static ConvertedMetafiles converted;
  return converted;
}

// On the screen, unscaled and unturned, a picture is drawn from the pixels of its last drawing at that size;
// a printer, a metafile or a zoomed painter gets the drawing itself.
bool DrawsPixels(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const int type = device ? device->devType() : 0;
  const bool raster = type == QInternal::Widget || type == QInternal::Image || type == QInternal::Pixmap;
  return raster && painter.transform().type() <= QTransform::TxTranslate;
}

}  // namespace

bool PlayMetafile(QPainter& painter, std::string_view bytes, const QRectF& target) {
  Converted* picture = AllConverted().Find(bytes);
  if (!picture->Renderer) return false;
  QSvgRenderer& renderer = *picture->Renderer;
  renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
  const QRectF place = target.normalized();
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
  const QSize size = (place.size() * ratio).toSize();
  if (!DrawsPixels(painter) || qint64(size.width()) * size.height() > kLargestKeptPixels) {
    renderer.render(&painter, place);
    return true;
  }
  if (size.isEmpty()) return true;
  if (picture->Drawn.size() != size) {
    picture->Drawn = QImage(size, QImage::Format_ARGB32_Premultiplied);
    picture->Drawn.fill(Qt::transparent);
    QPainter drawing(&picture->Drawn);
    renderer.render(&drawing, QRectF(QPointF(), size));
    picture->Drawn.setDevicePixelRatio(ratio);
  }
  painter.drawImage(place.topLeft(), picture->Drawn);
  return true;
}

QSize MetafileSize(std::string_view bytes) {
  const std::optional<MetafileExtent> extent = NaturalExtentOfMetafile(bytes);
  return extent ? QSize(extent->Width, extent->Height) : QSize();
}

int ConvertedMetafileCount() { return AllConverted().Count(); }

}  // namespace zor
