/*
 * Checks that enhanced and placeable Windows metafiles are recognised, measured and played, and
 * that damaged ones are refused. Sample files come from the program's own renderers or are put
 * together word by word in BlueHalfWmf. Played paints one onto a white image of a given size, and
 * the tests then look at single pixels chosen so that a likely mistake would change their colour.
 */
#include "desktop/toolkit/metafile_player.h"

#include <QPainter>

#include "desktop/toolkit/metafile_svg.h"
#include "desktop/toolkit/picture.h"
#include "engine/platform/bytes.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/sample_drawings.h"

namespace zor {
namespace {

using MetafilePlayerTest = DesktopTest;

// A placeable Windows metafile of an inch by half an inch that fills its left half with solid blue.
std::string BlueHalfWmf() {
  constexpr int kUnitsPerInch = 1000;
  ByteWriter file;
  int checksum = 0;
  for (const int word : {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 500, kUnitsPerInch, 0, 0}) {
    file.UInt16(word);
    // The eleventh word of a placeable header is the exclusive or of the ten before it, so it can
    // only be written after the loop.
    checksum ^= word;
  }
  file.UInt16(checksum);
  return file.TakeBytes() + BlueLeftHalf(500, 1000);
}

QImage Played(std::string_view bytes, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // A new QImage has undefined contents. The white ground is also what the tests expect wherever
  // the metafile paints nothing.
  image.fill(Qt::white);
  QPainter painter(&image);
  EXPECT_TRUE(PlayMetafile(painter, bytes, QRectF(QPointF(), size)));
  return image;
}

TEST_F(MetafilePlayerTest, PlaysEnhancedMetafilesStretchedIntoTheirPlace) {
  const std::string emf =
      RenderMetafile({{100, 50}, {}, [](QPainter& painter) { painter.fillRect(0, 0, 50, 50, Qt::red); }});
  EXPECT_EQ(KindOfMetafile(emf), MetafileKind::Enhanced);
  EXPECT_EQ(MetafileSize(emf), QSize(100, 50));
  const QImage image = Played(emf, {200, 100});
  // Drawn at its own size, the red would end above y = 50, so this point shows the stretching. The
  // red half now reaches x = 100, which leaves 160 white.
  EXPECT_EQ(image.pixelColor(40, 50), Qt::red);
  EXPECT_EQ(image.pixelColor(160, 50), Qt::white) << "The picture is stretched, not cut";
}

TEST_F(MetafilePlayerTest, PensKeepTheirWidthThroughTheMapping) {
  const std::string emf = RenderMetafile({{60, 60}, {}, [](QPainter& painter) {
                                            painter.setPen(QPen(Qt::black, 1));
                                            painter.drawLine(10, 30, 50, 30);
                                          }});
  const QImage image = Played(emf, {60, 60});
  // Coordinates are stored in sixteenths of a pixel. If the pen's width escaped the mapping, the
  // line would cover about 8 pixels on either side of y = 30 and so darken y = 34.
  EXPECT_LT(image.pixelColor(30, 30).lightness(), 128);
  EXPECT_EQ(image.pixelColor(30, 34), Qt::white) << "One pixel wide, not sixteen";
}

TEST_F(MetafilePlayerTest, PlaysPlaceableWindowsMetafiles) {
  const std::string wmf = BlueHalfWmf();
  EXPECT_EQ(KindOfMetafile(wmf), MetafileKind::Placeable);
  // The frame is 1000 by 500 units at 1000 to the inch, which at 96 pixels to the inch gives 96 by
  // 48.
  EXPECT_EQ(MetafileSize(wmf), QSize(96, 48));
  const QImage image = Played(wmf, {96, 48});
  EXPECT_EQ(image.pixelColor(20, 24), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(80, 24), Qt::white);
}

TEST_F(MetafilePlayerTest, PlaysOurOwnWindowsMetafilesAsTheyWereDrawn) {
  const std::string wmf = RenderWindowsMetafile(
      {{100, 50}, {}, [](QPainter& painter) {
         painter.fillRect(10, 10, 30, 20, QColor(0, 0, 255));
         painter.setPen(QPen(Qt::red, 1));
         painter.drawPolyline(QPolygon({QPoint(50, 10), QPoint(90, 40), QPoint(90, 10)}));
       }});
  const QImage image = Played(wmf, {100, 50});
  EXPECT_EQ(image.pixelColor(5, 5), Qt::white) << "The drawing keeps its place in the frame";
  EXPECT_EQ(image.pixelColor(38, 28), QColor(0, 0, 255)) << "Filled as solid as it was drawn";
  EXPECT_EQ(image.pixelColor(45, 25), Qt::white);
  // If the line were closed and filled, its triangle would reach from y = 10 down to about 36 at x
  // = 85, and this point would be inside it.
  EXPECT_EQ(image.pixelColor(85, 15), Qt::white) << "An open line encloses nothing";
  const QColor line = image.pixelColor(90, 25);
  // Comparing red with green leaves room for a line blended with the white ground by antialiasing,
  // where an exact colour would fail.
  EXPECT_GT(line.red() - line.green(), 100) << "The line itself is drawn";
}

TEST_F(MetafilePlayerTest, ConvertsEachContentOnce) {
  const std::string emf =
      RenderMetafile({{30, 30}, {}, [](QPainter& painter) { painter.fillRect(0, 0, 7, 7, Qt::green); }});
  Played(emf, {30, 30});
  const int count = ConvertedMetafileCount();
  // The bytes are a fresh copy at another address and the target has another size, so only a
  // lookup by content can leave the count unchanged. The first playing has to come before the
  // count is read.
  Played(std::string(emf), {60, 60});
  EXPECT_EQ(ConvertedMetafileCount(), count);
}

TEST_F(MetafilePlayerTest, RefusesWhatIsNoWholeMetafile) {
  const std::string emf =
      RenderMetafile({{30, 30}, {}, [](QPainter& painter) { painter.drawLine(0, 0, 9, 9); }});
  const std::string wmf = BlueHalfWmf();
  // The word at byte 4 is the size of the first record and so the offset of the second. The last
  // case overwrites the size of that second record with 0x7F7F7F7F, far past the end of the file;
  // the two before it merely lose their last bytes.
  const size_t second_record = ByteReader(emf.substr(4)).ReadInt32();
  const std::string cases[] = {
      "",
      "not a picture",
      emf.substr(0, emf.size() - 8),
      wmf.substr(0, wmf.size() - 6),
      emf.substr(0, second_record + 4) + std::string(4, '\x7F') + emf.substr(second_record + 8),
  };
  // A record that claims no size once kept the reading in one place for ever.
  const char kSizelessRecord[] =
      "\xd7\xcd\xc6\x9a\x00\x00\x28\x00\x00\x00\xff\xff\x31\xff\x00\x01\x02\x00\x00\x00\x9a\x00\x02\x00"
      "\x09\x00\x29\x65\x32\xc7\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\xc6\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\xc6\x00\x00\x00\x9a\x00\xff\xff\x31\xff\x00"
      "\x01\x02\x00\x00\x00\x9a\x00\x02\x00\x00\x00\x2b\x9a\x00\x2f\x00\xd7\x00\x00";
  // The test here is that the call returns at all, so its result is not used. The length is given
  // explicitly because the bytes contain zeros, and one is subtracted for the literal's
  // terminator.
  MetafileToSvg({kSizelessRecord, sizeof kSizelessRecord - 1});
  for (const std::string& bytes : cases) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    // Playing and converting must agree: the one answers false and the other gives an empty
    // result.
    EXPECT_FALSE(PlayMetafile(painter, bytes, {0, 0, 10, 10})) << bytes.size();
    EXPECT_TRUE(MetafileToSvg(bytes).empty());
  }
}

}  // namespace
}  // namespace zor
