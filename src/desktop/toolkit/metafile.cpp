// Writes what a QPainter draws as an enhanced metafile, whose records are published as [MS-EMF].

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/path_paint_engine.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/picture_device.h"
#include "engine/platform/bytes.h"

namespace zor {
namespace {

// clang-format off
enum class Record {
  Header = 1, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6, SetWindowExtent = 9, SetViewportExtent = 11, End = 14,
  SetMapMode = 17, Comment = 70, SetBackgroundMode = 18, SetFillMode = 19, SetTextAlign = 22, SetTextColor = 24, MoveTo = 27,
  SaveState = 33, RestoreState = 34, SelectObject = 37, CreateBrush = 39, DeleteObject = 40, BeginPath = 59,
  EndPath = 60, CloseFigure = 61, FillPath = 62, StrokePath = 64, SelectClipPath = 67, StretchBitmap = 81,
  CreateFont = 82, TextOut = 84, CreatePen = 95,
};
// clang-format on

// Coordinates are whole numbers, so they count fractions of a unit: the picture is made for a device this
// much finer than the screen, and needs no mapping, which many readers leave out of the widths of lines.
constexpr int kSubdivision = 16;

constexpr int kHatchSpacing = 8;  // along either axis, as on the screen

constexpr int kSignature = 0x464D4520;
constexpr int kVersion = 0x10000;
constexpr int kHeaderSize = 88;
constexpr int kTransparentBackground = 1;
constexpr int kAlignLeftOnBaseLine = 24;
constexpr int kFillAlternate = 1;
constexpr int kFillWinding = 2;
constexpr int kReplaceClip = 5;
constexpr int kCopySource = 0x00CC0020;

// One object exists at a time, and a stock object takes its place before it is deleted.
constexpr int kObject = 1;
// The high bit marks a stock object that a reader supplies itself, so these numbers never collide
// with kObject, the one slot of the file's own table.
constexpr uint32_t kNullBrush = 0x80000005;
constexpr uint32_t kNullPen = 0x80000008;
constexpr uint32_t kSystemFont = 0x8000000D;

constexpr int kSolidBrush = 0;
constexpr int kGeometricPen = 0x10000;
constexpr int kFaceNameLength = 32;

using Words = std::vector<int64_t>;  // each is stored in 32 bits

// Colours in the records have no alpha, so a translucent one is mixed with white here, as
// drawImage does for pixels.
int64_t OpaqueColor(const QColor& color) { return ToColorRef(Blend(Qt::white, color, color.alphaF())); }

// Flat caps and miter joins are what remains when no other case fits. A square cap with a bevel
// join gives 0x10000 | 0x100 | 0x1000 = 0x11100.
int PenStyle(const QPen& pen) {
  const int cap = pen.capStyle() == Qt::RoundCap ? 0 : pen.capStyle() == Qt::SquareCap ? 0x100 : 0x200;
  const int join = pen.joinStyle() == Qt::RoundJoin ? 0 : pen.joinStyle() == Qt::BevelJoin ? 0x1000 : 0x2000;
  return kGeometricPen | cap | join;
}

// The directions of a pattern's lines, in degrees clockwise; none when it is no hatching.
std::vector<int> HatchAngles(Qt::BrushStyle style) {
  // A crossed pattern gives two angles, which Fill draws one after the other. Whatever falls to
  // the default, such as a solid brush or a gradient, is filled with one colour.
  switch (style) {
    case Qt::HorPattern:
      return {0};
    case Qt::VerPattern:
      return {90};
    case Qt::CrossPattern:
      return {0, 90};
    case Qt::BDiagPattern:
      return {-45};
    case Qt::FDiagPattern:
      return {45};
    case Qt::DiagCrossPattern:
      return {-45, 45};
    default:
      return {};
  }
}

// The parts of a hatching's lines that lie within the shape, in the file's coordinates.
QPainterPath HatchLines(const QPainterPath& shape, int angle) {
  // Lines of a slanted hatching are 128 * 0.707 = 90.5 apart when measured across them, which
  // makes 128, or 8 pixels, along either axis.
  const qreal spacing = kHatchSpacing * kSubdivision * (angle % 90 == 0 ? 1 : std::sqrt(0.5));
  // The shape is turned back by the angle, so that the lines can be laid as level bars and cut
  // there; the result is turned forward again.
  const QPainterPath level = QTransform().rotate(-angle).map(shape);
  const QRectF area = level.boundingRect().adjusted(-1, 0, 1, 0);
  QPainterPath lines;
  for (int line = qFloor(area.top() / spacing); line * spacing < area.bottom(); ++line) {
    lines.addRect(area.left(), line * spacing, area.width(), kSubdivision);
  }
  return QTransform().rotate(angle).map(lines.intersected(level));
}

// The control points that follow a curve's first element need no test, since that element has
// already given the answer. An empty path counts as polygonal.
bool IsPolygonal(const QPainterPath& path) {
  for (int at = 0; at < path.elementCount(); ++at) {
    if (path.elementAt(at).isCurveTo()) return false;
  }
  return true;
}

// Packs two UTF-16 units into each word, the first in the low half, and fills an odd length up
// with a zero: "ABC" becomes 0x00420041 and 0x00000043.
void AppendText(Words& words, QString text) {
  if (text.size() % 2 != 0) text += QChar();
  for (qsizetype at = 0; at < text.size(); at += 2) {
    words.push_back(text[at].unicode() | int64_t{text[at + 1].unicode()} << 16);
  }
}

// Records gather in records_ while the painter works, from begin to end. The header holds their
// count and total size, so Bytes writes it last and must be called after end. A pen, brush or font
// is created, used and dropped within one drawing call, which is why a single object slot is
// enough.
class MetafileEngine : public PathPaintEngine {
 public:
  explicit MetafileEngine(const zor::Picture& picture) : picture_(picture) {}

  // Qt gives a text's origin on its base line, so this alignment lets drawTextItem write that
  // point unchanged.
  bool begin(QPaintDevice*) override {
    Emit(Record::SetBackgroundMode, {kTransparentBackground});
    Emit(Record::SetTextAlign, {kAlignLeftOnBaseLine});
    return true;
  }

  bool end() override {
    // A clip leaves a saved state open, which has to be closed before the file ends.
    if (clipped_) Emit(Record::RestoreState, {-1});
    if (!picture_.Comment.empty()) EmitComment(picture_.Comment);
    Emit(Record::End, {0, 16, 20});  // no palette: its count, its offset, and this record's size
    return true;
  }

  void drawTextItem(const QPointF& origin, const QTextItem& item) override;

  void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
  }
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags) override;

  std::string Bytes() const;

 private:
  QTransform ToFile() const {
    // Qt applies the left factor first: the painter's own transformation, then the subdivision.
    // Without a transformation the point (10, 5) becomes (160, 80).
    return painter()->combinedTransform() * QTransform::fromScale(kSubdivision, kSubdivision);
  }
  // One factor for widths and font sizes, the geometric mean of both axes: 16 for an untransformed
  // painter, 32 for one that stretches a single axis fourfold. The absolute value keeps it real
  // for a mirrored picture.
  qreal Scale() const { return std::sqrt(std::abs(ToFile().determinant())); }
  // A record that draws begins with its bounds, for which those of the whole picture will do.
  Words Bounded(const Words& rest = {}) const {
    // Bounds include their last unit: a picture of 100 by 50 pixels gives 0, 0, 1599, 799.
    Words words = {0, 0, picture_.Size.width() * kSubdivision - 1, picture_.Size.height() * kSubdivision - 1};
    words.insert(words.end(), rest.begin(), rest.end());
    return words;
  }

  static void Write(ByteWriter& file, Record record, const Words& words);
  void Emit(Record record, const Words& words = {});
  void EmitComment(const std::string& text);
  void EmitPath(const QPainterPath& path);
  void FollowClip();
  void Fill(const QPainterPath& path, const QBrush& brush) override;
  void Stroke(const QPainterPath& path) override;
  void SelectFont(const QFont& font);
  void DropObject(uint32_t stock_object);

  const zor::Picture& picture_;
  ByteWriter records_;
  // Without the header, which Bytes adds to the count.
  int record_count_ = 0;
  // True while a SaveState waits for its RestoreState.
  bool clipped_ = false;
};

// The size covers the type and the size field themselves, 8 bytes, and then the words. It is
// static because the header goes to a writer of its own.
void MetafileEngine::Write(ByteWriter& file, Record record, const Words& words) {
  file.Int32(record);
  file.Int32(8 + 4 * words.size());
  for (const int64_t word : words) file.Int32(word);
}

// Everything but the header must pass through here, or the header's record count would be wrong.
void MetafileEngine::Emit(Record record, const Words& words) {
  Write(records_, record, words);
  ++record_count_;
}

// The data's length, then the data padded to whole words.
void MetafileEngine::EmitComment(const std::string& text) {
  // The length is that of the text without its padding: 5 bytes give the words 5, four bytes, and
  // one byte with three zeros, in a record of 20 bytes.
  Words words = {static_cast<int64_t>(text.size())};
  for (size_t at = 0; at < text.size(); at += 4) {
    uint32_t word = 0;
    for (size_t byte = 0; byte < 4 && at + byte < text.size(); ++byte)
      word |= uint32_t{static_cast<unsigned char>(text[at + byte])} << (8 * byte);
    words.push_back(word);
  }
  Emit(Record::Comment, words);
}

// Writes the path in file coordinates as a bracket of path records; the caller then fills it,
// strokes it or makes it the clip. It takes logical coordinates, so a path that is already mapped
// would be scaled twice.
void MetafileEngine::EmitPath(const QPainterPath& path) {
  const QPainterPath mapped = ToFile().map(path);
  const auto point = [&](int index) { return QPointF(mapped.elementAt(index)).toPoint(); };
  const auto is_line = [&](int index) { return mapped.elementAt(index).isLineTo(); };
  // The end of the path counts as the start of a figure, and is tested first because no element
  // exists there.
  const auto begins_figure = [&](int index) {
    return index == mapped.elementCount() || mapped.elementAt(index).isMoveTo();
  };

  Emit(Record::SetFillMode, {path.fillRule() == Qt::WindingFill ? kFillWinding : kFillAlternate});
  Emit(Record::BeginPath);
  QPoint start;
  for (int at = 0; at < mapped.elementCount();) {
    if (begins_figure(at)) {
      start = point(at++);
      Emit(Record::MoveTo, {start.x(), start.y()});
      continue;
    }
    // Neighbouring elements of one kind share a record. A curve's three points all count as not
    // being lines, so a run of curves holds a multiple of three points.
    const bool lines = is_line(at);
    // The first word counts the points and grows with the loop.
    Words points = {0};
    for (; !begins_figure(at) && is_line(at) == lines; ++at, ++points.front()) {
      points.insert(points.end(), {point(at).x(), point(at).y()});
    }
    Emit(lines ? Record::PolylineTo : Record::PolyBezierTo, Bounded(points));
    // A figure whose last point, once rounded, meets its start is closed explicitly, so that a
    // stroke joins there instead of ending in two caps. A rectangle becomes MoveTo, PolylineTo
    // with four points, CloseFigure.
    if (begins_figure(at) && point(at - 1) == start) Emit(Record::CloseFigure);
  }
  Emit(Record::EndPath);
}

// Brings the file's clip up to date. The old clip is undone by restoring the state saved before
// it, and the new one is set inside a fresh save, so at most one save is open. Drawing methods
// call this before they select an object, because RestoreState also brings back the earlier
// selections.
void MetafileEngine::FollowClip() {
  if (!TakeClipChange()) return;
  if (clipped_) Emit(Record::RestoreState, {-1});
  clipped_ = painter()->hasClipping();
  if (!clipped_) return;
  Emit(Record::SaveState);
  EmitPath(painter()->clipPath());
  Emit(Record::SelectClipPath, {kReplaceClip});
}

void MetafileEngine::Fill(const QPainterPath& path, const QBrush& brush) {
  if (brush.style() == Qt::NoBrush || path.isEmpty()) return;
  // A gradient is reduced to the colour of its first stop; Qt supplies stops even where none were
  // set.
  const QColor color = brush.gradient() ? brush.gradient()->stops().front().second : brush.color();
  if (color.alpha() == 0) return;
  if (const std::vector<int> angles = HatchAngles(brush.style()); !angles.empty()) {
    // As outlines, because many readers fill solidly where they meet a hatched brush.
    QPainterPath visible;
    // Only the part within the picture is hatched, so a shape that reaches far outside adds no
    // lines there.
    visible.addRect(QRectF(QPointF(), picture_.Size * kSubdivision));
    const QPainterPath shape = ToFile().map(path).intersected(visible);
    // The lines are in file coordinates and are mapped back, since the inner Fill maps them again.
    // It gets a plain colour, hence a solid brush, and so recurses only once.
    for (const int angle : angles) Fill(ToFile().inverted().map(HatchLines(shape, angle)), color);
    return;
  }
  FollowClip();
  Emit(Record::CreateBrush, {kObject, kSolidBrush, OpaqueColor(color), 0});
  Emit(Record::SelectObject, {kObject});
  EmitPath(path);
  Emit(Record::FillPath, Bounded());
  DropObject(kNullBrush);
}

void MetafileEngine::Stroke(const QPainterPath& path) {
  const QPen pen = painter()->pen();
  if (pen.style() == Qt::NoPen || pen.color().alpha() == 0) return;
  // A cosmetic pen keeps its width in pixels, at least one: width 0 gives 16 units. Any other
  // grows with the painter: width 2 at a zoom of 3 gives 2 * 48 = 96.
  const qreal width = pen.isCosmetic() ? std::max(pen.widthF(), 1.0) * kSubdivision : pen.widthF() * Scale();
  if (pen.style() != Qt::SolidLine) {
    // As outlines, because many readers ignore a pen's own pattern of dashes.
    QPainterPathStroker stroker(pen);
    // The width returns to logical units because Fill maps the outline. Qt measures dashes in pen
    // widths, so they follow it.
    stroker.setWidth(width / Scale());
    return Fill(stroker.createStroke(path), pen.color());
  }
  FollowClip();
  // No bitmap, a solid brush, and no dashes.
  Emit(Record::CreatePen,
       {kObject, 0, 0, 0, 0, PenStyle(pen), qRound(width), 0, OpaqueColor(pen.color()), 0, 0});
  Emit(Record::SelectObject, {kObject});
  if (IsPolygonal(path)) {
    // Open lines as lines: some readers close every stroked path.
    for (const QPolygonF& polygon : ToFile().map(path).toSubpathPolygons()) {
      Words points = {std::ssize(polygon)};
      for (const QPointF& point : polygon)
        points.insert(points.end(), {qRound(point.x()), qRound(point.y())});
      Emit(Record::Polyline, Bounded(points));
    }
  } else {
    EmitPath(path);
    Emit(Record::StrokePath, Bounded());
  }
  DropObject(kNullPen);
}

void MetafileEngine::SelectFont(const QFont& font) {
  constexpr int kDefaultCharacterSet = 1;
  constexpr int kExtendedNamesWords = 57;  // full name, style and classification, all left empty
  // Qt reports a pixel size of -1 for a font that was set in points.
  const qreal height =
      font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDrawingPixelsPerInch / 72;
  // Counter-clockwise, as Qt and the record both count: a painter turned clockwise by 90 degrees
  // gives 2700.
  const int tenths_of_degrees = qRound(10 * ToFile().map(QLineF(0, 0, 1, 0)).angle());
  // Four one-byte fields in a word: an italic, underlined font gives 0x01000101.
  const int flags =
      font.italic() | font.underline() << 8 | font.strikeOut() << 16 | kDefaultCharacterSet << 24;
  // A negative height asks for the size of the characters without the extra leading of their cell;
  // the zero width after it leaves the proportions to the font.
  Words words = {
      kObject, -qRound(height * Scale()), 0, tenths_of_degrees, tenths_of_degrees, font.weight(), flags, 0};
  const QString face = font.families().empty() ? font.family() : font.families().back();
  // Cut to 31 characters and filled up with zeros to 32, so that the name always ends in a zero
  // and takes 16 words.
  AppendText(words, face.left(kFaceNameLength - 1).leftJustified(kFaceNameLength, QChar()));
  words.resize(words.size() + kExtendedNamesWords);
  Emit(Record::CreateFont, words);
  Emit(Record::SelectObject, {kObject});
}

// The stock object must be of the same kind as the one in use, or that one would still be selected
// when it is deleted.
void MetafileEngine::DropObject(uint32_t stock_object) {
  Emit(Record::SelectObject, {stock_object});
  Emit(Record::DeleteObject, {kObject});
}

void MetafileEngine::drawTextItem(const QPointF& origin, const QTextItem& item) {
  constexpr int kCompatibleMode = 1;
  constexpr int kTextOffset = 76;
  const QString text = item.text();
  if (text.isEmpty()) return QPaintEngine::drawTextItem(origin, item);  // bare glyphs become outlines
  FollowClip();
  SelectFont(item.font());
  Emit(Record::SetTextColor, {OpaqueColor(painter()->pen().color())});

  const QPoint start = ToFile().map(origin).toPoint();
  // The advances follow the padded text: 5 characters take 12 bytes, so they begin at 76 + 12 =
  // 88.
  const int64_t advances_offset = kTextOffset + (text.size() + 1) / 2 * 4;
  Words words = Bounded({kCompatibleMode, 0, 0, start.x(), start.y(), text.size(), kTextOffset, 0, 0, 0, -1,
                         -1, advances_offset});
  AppendText(words, text);
  // With every advance given, the text keeps its width where its font is replaced.
  const QFontMetricsF metrics(item.font());
  // Each advance is the difference of two rounded ends, so rounding errors do not add up: three
  // widths of 10.4 give 10, 11 and 10, together 31 and not 30.
  qreal end = 0;
  for (const QChar c : text) {
    const qreal previous = std::exchange(end, end + metrics.horizontalAdvance(c) * Scale());
    words.push_back(qRound(end) - qRound(previous));
  }
  Emit(Record::TextOut, words);
  DropObject(kSystemFont);
}

void MetafileEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
  constexpr int kInfoOffset = 80;
  constexpr int kInfoSize = 40;
  constexpr int kOnePlaneOf32Bits = 1 | 32 << 16;
  const QTransform transform = ToFile();
  // The record can only stretch an upright rectangle, so a rotation is put into the pixels first;
  // the corners that it uncovers are transparent and turn white below.
  const QImage part = image.copy(source.toAlignedRect())
                          .transformed(QTransform().rotate(-transform.map(QLineF(0, 0, 1, 0)).angle()))
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (part.isNull()) return;
  const QRect place = transform.mapRect(target).toRect();
  const int width = part.width();
  const int height = part.height();
  const int64_t size = int64_t{4} * width * height;
  Words words = Bounded({place.x(), place.y(), 0, 0, width, height, kInfoOffset, kInfoSize,
                         kInfoOffset + kInfoSize, size, 0, kCopySource, place.width(), place.height()});
  words.insert(words.end(), {kInfoSize, width, height, kOnePlaneOf32Bits, 0, size, 0, 0, 0, 0});
  // A positive height in the bitmap's header means that the bottom row comes first.
  for (int y = height - 1; y >= 0; --y) {
    for (const QRgb pixel : std::span(reinterpret_cast<const QRgb*>(part.constScanLine(y)), width)) {
      // The colours are premultiplied, so adding the missing alpha as white cannot overflow a
      // channel: half transparent red, 0x800000 with an alpha of 128, becomes 0xFF7F7F.
      words.push_back((pixel & RGB_MASK) + (255 - qAlpha(pixel)) * 0x010101);  // on white
    }
  }
  FollowClip();
  Emit(Record::StretchBitmap, words);
}

std::string MetafileEngine::Bytes() const {
  constexpr int kHundredthsOfMillimetresPerInch = 2540;
  constexpr int kReferenceInches = 20;  // the side of the device that the picture is said to be made for
  // Readers derive the resolution from the device's pixels and millimetres. Twenty inches are
  // exactly 508 mm, so nothing is lost to rounding.
  constexpr int kReferencePixels = kReferenceInches * kDrawingPixelsPerInch * kSubdivision;
  constexpr int kReferenceMillimetres = kReferenceInches * kHundredthsOfMillimetresPerInch / 100;
  const QString description = "ZOR" + QString(QChar()) + picture_.Description + QString(2, QChar());
  const QSize frame = picture_.Size * (qreal{kHundredthsOfMillimetresPerInch} / kDrawingPixelsPerInch);
  // The description belongs to the header record, so its padded length counts here, while the
  // header's own field gives it in characters.
  const int64_t file_size = kHeaderSize + (description.size() + 1) / 2 * 4 + std::ssize(records_.Bytes());
  // The count of objects includes the reserved number 0, hence one more than kObject.
  Words words = Bounded({0, 0, frame.width(), frame.height(), kSignature, kVersion, file_size,
                         record_count_ + 1, kObject + 1, description.size(), kHeaderSize, 0, kReferencePixels,
                         kReferencePixels, kReferenceMillimetres, kReferenceMillimetres});
  AppendText(words, description);
  ByteWriter file;
  Write(file, Record::Header, words);
  file.Raw(records_.Bytes());
  return file.TakeBytes();
}

}  // namespace

std::string RenderMetafile(const Picture& picture) {
  MetafileEngine engine(picture);
  DrawThrough(engine, picture);
  return engine.Bytes();
}

}  // namespace zor
