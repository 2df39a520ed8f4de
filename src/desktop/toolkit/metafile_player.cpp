#include "desktop/toolkit/metafile_player.h"

#include <QPainter>
#include <QSvgRenderer>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

#include "desktop/toolkit/metafile_svg.h"

namespace zor {
namespace {

// Enough for every picture of a large diagram and the plots that it shows.
constexpr size_t kKeptContents = 256;

struct ContentKey {
  size_t Hash = 0;
  size_t Size = 0;

  bool operator==(const ContentKey&) const = default;
};

struct ContentKeyHash {
  size_t operator()(const ContentKey& key) const { return key.Hash ^ (key.Size * 0x9E3779B97F4A7C15ULL); }
};

// The renderer is null for a content that could not be converted, so that it is not tried at every paint.
class ConvertedMetafiles {
 public:
  QSvgRenderer* Find(std::string_view bytes) {
    const ContentKey key{std::hash<std::string_view>{}(bytes), bytes.size()};
    if (const auto found = index_.find(key); found != index_.end()) {
      order_.splice(order_.begin(), order_, found->second);
      return found->second->Renderer.get();
    }
    std::unique_ptr<QSvgRenderer> renderer;
    if (const std::string svg = MetafileToSvg(bytes); !svg.empty()) {
      renderer = std::make_unique<QSvgRenderer>(QByteArray::fromStdString(svg));
      if (!renderer->isValid()) renderer.reset();
    }
    order_.push_front({key, std::move(renderer)});
    index_[key] = order_.begin();
    if (order_.size() > kKeptContents) {
      index_.erase(order_.back().Key);
      order_.pop_back();
    }
    return order_.front().Renderer.get();
  }

  int Count() const { return static_cast<int>(order_.size()); }

 private:
  struct Entry {
    ContentKey Key;
    std::unique_ptr<QSvgRenderer> Renderer;
  };
  std::list<Entry> order_;  // the latest drawn first
  std::unordered_map<ContentKey, std::list<Entry>::iterator, ContentKeyHash> index_;
};

ConvertedMetafiles& Converted() {
  static ConvertedMetafiles converted;
  return converted;
}

}  // namespace

bool PlayMetafile(QPainter& painter, std::string_view bytes, const QRectF& target) {
  QSvgRenderer* renderer = Converted().Find(bytes);
  if (!renderer) return false;
  renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
  renderer->render(&painter, target.normalized());
  return true;
}

QSize MetafileSize(std::string_view bytes) {
  const std::optional<MetafileExtent> extent = NaturalExtentOfMetafile(bytes);
  return extent ? QSize(extent->Width, extent->Height) : QSize();
}

int ConvertedMetafileCount() { return Converted().Count(); }

}  // namespace zor
