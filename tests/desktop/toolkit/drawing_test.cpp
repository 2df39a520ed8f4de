/*
 * Checks the drawing helpers: colour and font lookup, the substitution of installed font families,
 * typeset widths, metafile output and the Paste Special list. The metafile tests draw through an
 * ordinary QPainter callback, take the resulting bytes and split them with RecordsOf, so that they
 * can compare single words of a record. FilledArea goes a step further and rebuilds a painter path
 * from those records, which lets the hatching test ask whether a point is covered.
 */
#include "desktop/toolkit/drawing.h"

#include <QComboBox>
#include <QFontInfo>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/paste_special_dialog.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/typeset.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using DrawingTest = DesktopTest;

// Each as its 32-bit words, beginning with type and size.
std::vector<std::vector<int>> RecordsOf(std::string_view file, int type) {
  std::vector<std::vector<int>> records;
  while (!file.empty()) {
    // The second word of a record is its size in bytes, counting type and size themselves, so a
    // record of 24 bytes gives 6 words. The loop advances by this size and needs it to be a
    // multiple of four, above zero and within the file.
    std::vector<int> words(qFromLittleEndian<int>(file.data() + 4) / 4);
    qFromLittleEndian<int>(file.data(), std::ssize(words), words.data());
    file.remove_prefix(4 * words.size());
    // Type 0 stands for every record.
    if (type == 0 || words[0] == type) records.push_back(words);
  }
  return records;
}

TEST_F(DrawingTest, IndexesNameColoursAndFonts) {
  EXPECT_EQ(GetRGBOfIndex(15), QColor(255, 128, 64));
  EXPECT_EQ(GetRGBOfIndex(17), Qt::black);
  // Pure green becomes 0.6 of full brightness: 0.6 × 255 = 153.
  EXPECT_EQ(GetGrayOfColor(Qt::green), QColor(153, 153, 153));
  // Italic and underline pack to 6. Style 7 contains the same bits, so the font made from it is
  // underlined too.
  EXPECT_EQ(PackFontStyle({.Italic = true, .Underline = true}), 6);
  EXPECT_TRUE(IndexFont(2, 12, 7).underline());
  EXPECT_FALSE(IndexFont(2, 12, kSymbolStyle).bold());
  EXPECT_EQ(SymbolToUnicode("aDqW \xA5\xB6\xD0"), "αΔθΩ ∞∂∠");
  // For a line ending at (10, 0), this corner of the head lies 3 back from the tip and 1 to the
  // side.
  EXPECT_EQ(ComputeArrowHead({0, 0}, {10, 0}, 0).Left, QPointF(7, -1));
}

TEST_F(DrawingTest, StoredFacesAreDrawnByInstalledFamiliesOfTheirWidths) {
  const struct {
    const char* Face;
    const char* Portable;
    QStringList Families;  // the face itself, where it is installed
  } kCases[] = {
      {"Arial", "Arial", {"Arial", "Liberation Sans"}},
      {"MS Sans Serif", "Arial", {"Arial", "Liberation Sans"}},
      {"Times New Roman", "Times New Roman", {"Times New Roman", "Liberation Serif"}},
      {"Courier New", "Courier New", {"Courier New", "Liberation Mono"}},
      {"Symbol", "Times New Roman", {"Times New Roman", "Liberation Serif"}},
  };
  for (const auto& entry : kCases) {
    const QFont font = MakeFont(entry.Face, 20);
    // The portable name comes last in the font's list of families, as the fallback. What Qt
    // finally picks must agree with InstalledFamily, and the list of accepted families allows for
    // machines with and without the original faces.
    EXPECT_EQ(font.families().back(), entry.Portable) << entry.Face;
    EXPECT_TRUE(entry.Families.contains(InstalledFamily(entry.Face)))
        << InstalledFamily(entry.Face).toStdString();
    EXPECT_EQ(QFontInfo(font).family(), InstalledFamily(entry.Face)) << entry.Face;
  }

  QComboBox faces;
  faces.addItems({"Default", "Courier New", "MS Sans Serif"});
  ShowInstalledFamilies(faces);
  // The item keeps the stored face name as its text, and only the tool tip and the font reveal the
  // family that really draws it.
  EXPECT_EQ(faces.itemText(2), "MS Sans Serif");
  EXPECT_EQ(faces.itemData(2, Qt::ToolTipRole).toString(), "Drawn with " + InstalledFamily("Arial"));
  EXPECT_EQ(QFontInfo(faces.itemData(1, Qt::FontRole).value<QFont>()).family(),
            InstalledFamily("Courier New"));
}

TEST_F(DrawingTest, ScriptsStandOneAboveTheOther) {
  const FontSet fonts(MakeFont("Arial", 20));
  const auto width = [&](const char* name) { return TypesetText(fonts).AddName(name).Width(); };
  // A superscript above a subscript adds no width when it is the narrower of the two, and neither
  // does a dot above its letter. A plain name is as wide as Qt measures the whole word, not the
  // sum of its letters.
  EXPECT_EQ(width("h_form|o"), width("h_form"));
  EXPECT_EQ(width("Q_dot"), width("Q"));
  EXPECT_NEAR(width("Wave"), fonts.Metrics().horizontalAdvance("Wave"), 0.1);
}

TEST_F(DrawingTest, AMetafileHoldsShapesTextAndBitmaps) {
  const std::string file =
      RenderMetafile({{96, 48}, "Test", [](QPainter& painter) {
                        // The shift moves the origin to (10, 20), so the records below show
                        // whether the painter's transformation reached the file. In sixteenths of
                        // a pixel the corner is 160, 320.
                        painter.translate(10, 20);
                        painter.fillRect(0, 0, 5, 5, Qt::red);
                        painter.setClipRect(0, -20, 50, 40);
                        painter.setPen(LineStylePen(3, Qt::blue));
                        painter.drawLine(0, 0, 30, 0);
                        painter.drawImage(0, 0, RenderBitmap({{2, 1}, {}, [](QPainter&) {}}));
                        painter.rotate(-90);
                        painter.setFont(MakeFont("Arial", 13));
                        painter.drawText(QPointF(), "αβ");
                      }});
  const std::vector<int> header = RecordsOf(file, 1).at(0);
  EXPECT_EQ(file.substr(40, 4), " EMF");
  // 96 pixels are one inch, or 25.4 mm. The header also states the file's length and its number of
  // records, both of which must match what was really written.
  EXPECT_EQ(header[8], 2540) << "An inch wide, in hundredths of a millimetre";
  EXPECT_EQ(header[12], std::ssize(file));
  EXPECT_EQ(header[13], std::ssize(RecordsOf(file, 0)));
  EXPECT_EQ(RecordsOf(file, 0).back()[0], 14);

  EXPECT_THAT(RecordsOf(file, 39).at(0), ElementsAre(39, 24, 1, 0, 0x0000FF, 0)) << "The brush";
  EXPECT_THAT(RecordsOf(file, 27).at(0), ElementsAre(27, 16, 160, 320)) << "In sixteenths";
  const std::vector<int> pen = RecordsOf(file, 95).at(0);
  // These words start at the pen's width: 32 sixteenths are 2 pixels. Colours have red in the
  // lowest byte, so this blue is 0xFF0000 while the red brush above is 0x0000FF.
  EXPECT_THAT(std::vector(pen.begin() + 8, pen.end()), ElementsAre(32, 0, 0xFF0000, 0, 0));
  EXPECT_EQ(RecordsOf(file, 67).size(), 1U) << "The clip";
  EXPECT_EQ(RecordsOf(file, 81).at(0).back(), 0xFFFFFF) << "The bitmap's last pixel";

  const std::vector<int> font = RecordsOf(file, 82).at(0);
  EXPECT_EQ(font[1], 332);
  // The height is negative because it measures the characters rather than the line cell, and it is
  // scaled by 16 like the coordinates. The turn is in tenths of a degree, so the painter's -90
  // becomes 900 counterclockwise.
  EXPECT_EQ(font[3], -13 * 16);
  EXPECT_EQ(font[5], 900);
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(&font[10])), "Arial");
  // Two UTF-16 letters share one 32-bit word, with the first in the lower half.
  EXPECT_EQ(RecordsOf(file, 84).at(0)[19], u'α' | u'β' << 16);
}

// What the metafile fills, from its straight figures.
QPainterPath FilledArea(std::string_view file) {
  QPainterPath area;
  // With the winding rule, overlapping figures of the same direction add up instead of cancelling
  // each other out.
  area.setFillRule(Qt::WindingFill);
  for (const std::vector<int>& record : RecordsOf(file, 0)) {
    if (record[0] == 27) area.moveTo(record[2] / 16.0, record[3] / 16.0);
    // In a record of type 6 the points start at word 7, as pairs of x and y in sixteenths. For
    // other types the condition fails at once and the loop does nothing.
    for (size_t at = 7; record[0] == 6 && at < record.size(); at += 2)
      area.lineTo(record[at] / 16.0, record[at + 1] / 16.0);
  }
  return area;
}

TEST_F(DrawingTest, AMetafileHatchesWithLinesOfItsOwn) {
  const auto hatched = [](Qt::BrushStyle style) {
    return FilledArea(RenderMetafile({{96, 96}, {}, [=](QPainter& painter) {
                                        painter.translate(4, 4);
                                        painter.setPen(Qt::NoPen);
                                        painter.setBrush(QBrush(Qt::red, style));
                                        painter.drawEllipse(0, 0, 80, 80);
                                      }}));
  };
  // The circle has its centre at (44, 44) and a radius of 40. Lines are 8 pixels apart, so 40.5
  // lies on one and 44 halfway to the next. The point (10, 8.5) is level with a line but about 49
  // from the centre, so it must stay empty.
  const QPainterPath level = hatched(Qt::HorPattern);
  EXPECT_TRUE(level.contains(QPointF(20, 40.5)));
  EXPECT_FALSE(level.contains(QPointF(20, 44))) << "Between two lines";
  EXPECT_FALSE(level.contains(QPointF(10, 8.5))) << "Beside the shape";

  const QPainterPath falling = hatched(Qt::FDiagPattern);
  // Along a falling line y - x is constant. The two points have 0.7 and 8.7, one spacing of 8
  // apart, while (30, 34) has 4 and falls between the lines.
  EXPECT_TRUE(falling.contains(QPointF(30, 30.7)) && falling.contains(QPointF(43, 51.7)));
  EXPECT_FALSE(falling.contains(QPointF(30, 34)));
}

TEST_F(DrawingTest, PasteSpecialListsWhatTheClipboardOffers) {
  PutPictureOnClipboard({{4, 4}, {}, [](QPainter&) {}}, PictureKind::Both, "x");
  TPasteSpecialDlg all;
  Screenshot(all, "paste_special");
  // Two kinds of picture and the text make three entries, with the text chosen at first. Without
  // the metafile two are left.
  EXPECT_EQ(all.findChild<QListWidget*>()->count(), 3);
  EXPECT_EQ(all.ChosenFormat(), "text/plain");
  EXPECT_EQ(TPasteSpecialDlg(/*offer_metafile=*/false).findChild<QListWidget*>()->count(), 2);
}

}  // namespace
}  // namespace zor
