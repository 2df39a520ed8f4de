// Writes what a QPainter draws as a placeable Windows metafile, whose records are published as [MS-WMF].
// Coordinates are 16-bit, so the picture is subdivided only as finely as they allow.

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <array>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/path_paint_engine.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/picture_device.h"
#include "desktop/toolkit/text.h"
#include "engine/platform/bytes.h"

namespace zor {
namespace {

// clang-format off
enum class Record : uint16_t {
  End = 0x0000, SaveState = 0x001E, SetBackgroundMode = 0x0102, SetMapMode = 0x0103, SetFillMode = 0x0106,
  RestoreState = 0x0127, SelectObject = 0x012D, SetTextAlign = 0x012E, DeleteObject = 0x01F0,
  SetTextColor = 0x0209, SetWindowOrigin = 0x020B, SetWindowExtent = 0x020C, CreatePen = 0x02FA,
  CreateFont = 0x02FB, CreateBrush = 0x02FC, Polygon = 0x0324, Polyline = 0x0325, IntersectClip = 0x0416,
  PolyPolygon = 0x0538, TextOut = 0x0A32,
};
// clang-format on

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kLargestCoordinate = 32000;
constexpr int kFinestSubdivision = 16;
constexpr int kAnisotropicMapping = 8;
constexpr int kTransparentBackground = 1;
constexpr int kAlignLeftOnBaseLine = 24;
constexpr int kFillAlternate = 1;
constexpr int kFillWinding = 2;
constexpr int kSolidPen = 0;
constexpr int kNullPen = 5;
constexpr int kFlatRoundPen = 0x0200;
constexpr int kSolidBrush = 0;
constexpr int kNullBrush = 1;
constexpr int kHatchedBrush = 2;
constexpr int kFaceNameLength = 32;

enum Slot { kPen, kBrush, kFont, kSlotKinds };

using Words = std::vector<int>;  // each is stored in 16 bits

// The file has no transparency, so a translucent colour is mixed with white according to its
// alpha.
uint32_t OpaqueColor(const QColor& color) { return ToColorRef(Blend(Qt::white, color, color.alphaF())); }

// The hatch of a brush, or -1 when it is none.
int HatchOf(Qt::BrushStyle style) {
  switch (style) {
    case Qt::HorPattern:
      return 0;
    case Qt::VerPattern:
      return 1;
    case Qt::FDiagPattern:
      return 2;
    case Qt::BDiagPattern:
      return 3;
    case Qt::CrossPattern:
      return 4;
    case Qt::DiagCrossPattern:
      return 5;
    default:
      return -1;
  }
}

// Gathers the records while a QPainter draws; Bytes then puts the headers in front, because they
// hold totals known only at the end. Fill, Stroke and drawTextItem each bring the clip up to date
// first, then create the objects they draw with.
class WindowsMetafileEngine : public PathPaintEngine {
 public:
  // A picture 1000 wide would allow 32 units per pixel and gets the limit of 16; one 4000 wide
  // gets 8. Past 32000 the division gives 0 and the clamp 1. The 1 inside max prevents a division
  // by zero.
  explicit WindowsMetafileEngine(const zor::Picture& picture)
      : picture_(picture),
        subdivision_(
            std::clamp(kLargestCoordinate / std::max({picture.Size.width(), picture.Size.height(), 1}), 1,
                       kFinestSubdivision)) {}

  bool begin(QPaintDevice*) override {
    Emit(Record::SetMapMode, {kAnisotropicMapping});
    Emit(Record::SetWindowOrigin, {0, 0});
    // Such records take their parameters in reverse, so y and heights go before x and widths.
    Emit(Record::SetWindowExtent, {Extent().height(), Extent().width()});
    Emit(Record::SetBackgroundMode, {kTransparentBackground});
    Emit(Record::SetTextAlign, {kAlignLeftOnBaseLine});
    return true;
  }

  bool end() override {
    if (clipped_) Emit(Record::RestoreState, {-1});
    Emit(Record::End);
    return true;
  }

  void drawTextItem(const QPointF& origin, const QTextItem& item) override;
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

  std::string Bytes() const;

 private:
  QSize Extent() const { return picture_.Size * subdivision_; }
  QTransform ToFile() const {
    return painter()->combinedTransform() * QTransform::fromScale(subdivision_, subdivision_);
  }
  // The root of the area factor: a painter scaled by 2 with a subdivision of 16 gives 32. abs()
  // allows for mirroring.
  qreal Scale() const { return std::sqrt(std::abs(ToFile().determinant())); }

  void Emit(Record record, const Words& words = {}, std::string_view bytes = {});
  // An object takes the lowest free place of the reader's table; the one it replaces is deleted after.
  void Replace(Slot slot, Record record, const Words& words, std::string_view bytes = {});
  void FollowClip();
  void Fill(const QPainterPath& path, const QBrush& brush) override;
  void Stroke(const QPainterPath& path) override;

  // Held by reference: the picture must outlive the engine.
  const zor::Picture& picture_;
  const int subdivision_;
  ByteWriter records_;
  size_t largest_record_ = 0;
  // It never shrinks, so its size is the largest number of objects alive at once, as the header
  // wants.
  std::vector<bool> table_;  // the reader's object table: which places are taken
  std::array<int, kSlotKinds> selected_ = {-1, -1, -1};
  // True while a SaveState waits for its RestoreState.
  bool clipped_ = false;
};

void WindowsMetafileEngine::Emit(Record record, const Words& words, std::string_view bytes) {
  // In 16-bit words: two for the size itself, one for the record type, then the data. Two words
  // and 5 bytes make 3 + 2 + 3 = 8, the odd byte being padded below.
  const size_t size = 3 + words.size() + (bytes.size() + 1) / 2;
  largest_record_ = std::max(largest_record_, size);
  records_.Int32(size);
  records_.UInt16(static_cast<uint16_t>(record));
  for (const int word : words) records_.Int16(word);
  records_.Raw(bytes);
  if (bytes.size() % 2 != 0) records_.Byte(0);
}

// Starting empty, a brush gets place 0 and a pen 1. The next brush finds neither free and gets 2,
// which frees 0 for the next pen.
void WindowsMetafileEngine::Replace(Slot slot, Record record, const Words& words, std::string_view bytes) {
  Emit(record, words, bytes);
  const auto free = std::ranges::find(table_, false);
  const int place = static_cast<int>(free - table_.begin());
  if (free == table_.end()) {
    table_.push_back(true);
  } else {
    *free = true;
  }
  // Selected before the old one is deleted, as an object in use must not be.
  Emit(Record::SelectObject, {place});
  if (const int old = std::exchange(selected_[slot], place); old >= 0) {
    Emit(Record::DeleteObject, {old});
    table_[old] = false;
  }
}

// IntersectClip can only shrink the clip, so a changed one starts again from the unclipped state
// that was saved. Callers create their objects after this, because RestoreState also brings back
// the earlier selection.
void WindowsMetafileEngine::FollowClip() {
  if (!TakeClipChange()) return;
  if (clipped_) Emit(Record::RestoreState, {-1});
  clipped_ = painter()->hasClipping();
  if (!clipped_) return;
  Emit(Record::SaveState);
  // Any other shape of clip is reduced to its bounding box.
  const QRect box = ToFile().map(painter()->clipPath()).boundingRect().toRect();
  // QRect::bottom() and right() lie inside the box: top 10 and height 20 give 29, and the file
  // wants 30.
  Emit(Record::IntersectClip, {box.bottom() + 1, box.right() + 1, box.top(), box.left()});
}

void WindowsMetafileEngine::Fill(const QPainterPath& path, const QBrush& brush) {
  if (brush.style() == Qt::NoBrush || path.isEmpty()) return;
  // A gradient is reduced to the colour of its first stop.
  const QColor color = brush.gradient() ? brush.gradient()->stops().front().second : brush.color();
  if (color.alpha() == 0) return;
  FollowClip();
  const uint32_t rgb = OpaqueColor(color);
  const int hatch = HatchOf(brush.style());
  Replace(kBrush, Record::CreateBrush,
          {hatch < 0 ? kSolidBrush : kHatchedBrush, static_cast<int>(rgb & 0xFFFF),
           static_cast<int>(rgb >> 16), std::max(hatch, 0)});
  Replace(kPen, Record::CreatePen, {kNullPen, 0, 0, 0, 0});
  Emit(Record::SetFillMode, {path.fillRule() == Qt::WindingFill ? kFillWinding : kFillAlternate});
  // Flattened after mapping, so that curves are split at the finer scale of the file.
  const QList<QPolygonF> polygons = ToFile().map(path).toSubpathPolygons();
  Words words;
  Words points;
  for (const QPolygonF& polygon : polygons) {
    words.push_back(static_cast<int>(polygon.size()));
    for (const QPointF& point : polygon) points.insert(points.end(), {qRound(point.x()), qRound(point.y())});
  }
  // A single polygon as such, which every reader knows.
  if (polygons.size() == 1) {
    points.insert(points.begin(), words.front());
    return Emit(Record::Polygon, points);
  }
  // The count of polygons, their sizes, then the points: sizes of 5 and 4 give 2, 5, 4 and then
  // nine pairs.
  words.insert(words.begin(), static_cast<int>(words.size()));
  words.insert(words.end(), points.begin(), points.end());
  Emit(Record::PolyPolygon, words);
}

void WindowsMetafileEngine::Stroke(const QPainterPath& path) {
  const QPen pen = painter()->pen();
  if (pen.style() == Qt::NoPen || pen.color().alpha() == 0) return;
  const qreal width = pen.isCosmetic() ? std::max(pen.widthF(), 1.0) * subdivision_ : pen.widthF() * Scale();
  if (pen.style() != Qt::SolidLine) {
    QPainterPathStroker stroker(pen);
    // Fill maps the outline to the file, so the width is first taken back to painter units: 16 at
    // a scale of 32 becomes 0.5.
    stroker.setWidth(width / Scale());
    QPainterPath outline = stroker.createStroke(path);
    // With the alternate rule, overlapping parts of the outline would cancel out.
    outline.setFillRule(Qt::WindingFill);
    return Fill(outline, pen.color());
  }
  FollowClip();
  const uint32_t rgb = OpaqueColor(pen.color());
  const int style = kSolidPen | (pen.capStyle() == Qt::FlatCap ? kFlatRoundPen : 0);
  Replace(
      kPen, Record::CreatePen,
      {style, std::max(1, qRound(width)), 0, static_cast<int>(rgb & 0xFFFF), static_cast<int>(rgb >> 16)});
  // Some readers fill what a line encloses with the brush.
  Replace(kBrush, Record::CreateBrush, {kNullBrush, 0, 0, 0});
  for (const QPolygonF& polygon : ToFile().map(path).toSubpathPolygons()) {
    Words words = {static_cast<int>(polygon.size())};
    for (const QPointF& point : polygon) words.insert(words.end(), {qRound(point.x()), qRound(point.y())});
    Emit(Record::Polyline, words);
  }
}

void WindowsMetafileEngine::drawTextItem(const QPointF& origin, const QTextItem& item) {
  const QString text = item.text();
  if (text.isEmpty()) return QPaintEngine::drawTextItem(origin, item);
  FollowClip();
  const QFont& font = item.font();
  const qreal height =
      font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDrawingPixelsPerInch / 72;
  // QLineF::angle() counts anticlockwise, as the file does: text turned to run upwards gives 900.
  const int tenths_of_degrees = qRound(10 * ToFile().map(QLineF(0, 0, 1, 0)).angle());
  const QString face = font.families().empty() ? font.family() : font.families().back();
  // Cut to 31 so that the field of 32 bytes ends in a zero.
  std::string name = ToEngineText(face.left(kFaceNameLength - 1));
  name.resize(kFaceNameLength, '\0');
  constexpr int kDefaultCharacterSet = 1;
  // A negative height is that of the characters without internal leading. Two byte fields share a
  // word, low byte first: italic and underlined gives 0x0101.
  Replace(kFont, Record::CreateFont,
          {-qRound(height * Scale()), 0, tenths_of_degrees, tenths_of_degrees, font.weight(),
           font.italic() | font.underline() << 8, font.strikeOut() | kDefaultCharacterSet << 8, 0, 0},
          name);
  const uint32_t rgb = OpaqueColor(painter()->pen().color());
  Emit(Record::SetTextColor, {static_cast<int>(rgb & 0xFFFF), static_cast<int>(rgb >> 16)});

  const std::string bytes = ToEngineText(text);
  const QPoint start = ToFile().map(origin).toPoint();
  const QFontMetricsF metrics(font);
  std::string advances;
  ByteWriter widths;
  qreal end = 0;
  for (const QChar c : text) {
    // Rounding the running end keeps errors from adding up: advances of 10.4 end at 10.4, 20.8 and
    // 31.2 and are written as 10, 11 and 10.
    const qreal previous = std::exchange(end, end + metrics.horizontalAdvance(c) * Scale());
    widths.Int16(qRound(end) - qRound(previous));
  }
  std::string padded = bytes;
  // Keeps the widths on a word boundary; the count in the record leaves the padding out.
  if (padded.size() % 2 != 0) padded += '\0';
  Emit(Record::TextOut, {start.y(), start.x(), static_cast<int>(bytes.size()), 0}, padded + widths.Bytes());
}

std::string WindowsMetafileEngine::Bytes() const {
  constexpr int kHeaderWords = 9;
  constexpr int kMemoryMetafile = 1;
  constexpr int kVersion = 0x0300;
  ByteWriter file;
  // The units per inch grow with the subdivision, so the picture keeps its real size.
  Words placeable = {0, 0, 0, Extent().width(), Extent().height(), kDrawingPixelsPerInch * subdivision_,
                     0, 0};
  int checksum = static_cast<int>(kPlaceableKey & 0xFFFF) ^ static_cast<int>(kPlaceableKey >> 16);
  for (const int word : placeable) checksum ^= word & 0xFFFF;
  file.Int32(kPlaceableKey);
  for (const int word : placeable) file.Int16(word);
  file.UInt16(checksum);
  file.UInt16(kMemoryMetafile);
  file.UInt16(kHeaderWords);
  file.UInt16(kVersion);
  // In words, and without the placeable header in front.
  file.Int32(kHeaderWords + records_.Bytes().size() / 2);
  file.UInt16(table_.size());
  file.Int32(largest_record_);
  file.UInt16(0);
  file.Raw(records_.Bytes());
  return file.TakeBytes();
}

}  // namespace

std::string RenderWindowsMetafile(const Picture& picture) {
  WindowsMetafileEngine engine(picture);
  DrawThrough(engine, picture);
  return engine.Bytes();
}

}  // namespace zor
