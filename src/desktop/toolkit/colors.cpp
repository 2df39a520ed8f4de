/*
 * Converts between the engine's packed colors and Qt's, looks up the format colors by index, and
 * adapts colors to the paper they are drawn on.
 */
#include "desktop/toolkit/colors.h"

#include <QGuiApplication>

#include "engine/equations/display_code.h"

namespace zor {
namespace {

using FormatColors = std::array<ColorRef, kFormatColorCount>;

// Black, blue, red, green, purple, navy, grey, silver, fuchsia, maroon.
constexpr FormatColors kForeColors = {0x000000, 0xFF0000, 0x0000FF, 0x008000, 0x800080,
                                      0x800000, 0x808080, 0xC0C0C0, 0xFF00FF, 0x000080};
// White, yellow, silver, teal, aqua, fuchsia, red, green, light yellow, navy.
constexpr FormatColors kBackColors = {0xFFFFFF, 0x00FFFF, 0xC0C0C0, 0x808000, 0xFFFF00,
                                      0xFF00FF, 0x0000FF, 0x008000, 0xCEFFFF, 0x800000};

constexpr ColorRef kSystemColorBit = 0x80000000;

// An index outside the table gives entry 0: black for text, white for background.
QColor EntryOrFirst(const FormatColors& colors, int index) {
  return ToQColor(colors[index >= 0 && index < kFormatColorCount ? index : 0]);
}

}  // namespace

QColor ToQColor(ColorRef color) {
  // Any value with this bit set becomes the palette's button color, whatever its other bits.
  if (color & kSystemColorBit) return QGuiApplication::palette().color(QPalette::Button);
  // Red sits in the lowest byte, so 0xFF0000 is blue.
  return QColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

ColorRef ToColorRef(const QColor& color) { return color.red() | color.green() << 8 | color.blue() << 16; }

QColor GetGrayOfColor(const QColor& color) {
  // The weights add up to 1, so white stays 255; pure green gives 153.
  const int level = qRound(0.3 * color.red() + 0.6 * color.green() + 0.1 * color.blue());
  return {level, level, level};
}

QColor ForeColorValue(int index) { return EntryOrFirst(kForeColors, index); }

QColor BackColorValue(int index) { return EntryOrFirst(kBackColors, index); }

QColor Paper::Ink(const QColor& color) const {
  if (!UseColour || color == Qt::black) return Text;
  if (!IsDark()) return color;
  // A grey keeps its distance from the paper.
  if (color.saturation() == 0) return Blend(Text, Background, color.lightnessF() * 0.8F);
  // Fixed lightness keeps dark hues such as navy readable on dark paper.
  return QColor::fromHslF(color.hslHueF(), color.hslSaturationF() * 0.75F, 0.75F);
}

QColor Blend(const QColor& from, const QColor& to, float share) {
  return QColor::fromRgbF(std::lerp(from.redF(), to.redF(), share),
                          std::lerp(from.greenF(), to.greenF(), share),
                          std::lerp(from.blueF(), to.blueF(), share));
}

}  // namespace zor
