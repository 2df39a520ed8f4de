#pragma once

// The colours that settings, plots and formats name by number.

#include <QColor>
#include <QPalette>

#include "engine/plot/colors.h"

namespace zor {

// A system colour becomes the palette's button colour.
QColor ToQColor(ColorRef color);
ColorRef ToColorRef(const QColor& color);

inline QColor GetRGBOfIndex(int index) { return ToQColor(GetColorOfIndex(index)); }
QColor GetGrayOfColor(const QColor& color);

// The two tables of DisplayFormat.
QColor ForeColorValue(int index);
QColor BackColorValue(int index);

// What text is drawn on. The stored colours were chosen for white paper, which this is by default.
struct Paper {
  QColor Text = Qt::black;
  QColor Background = Qt::white;
  bool UseColour = true;

  static Paper Of(const QPalette& palette) {
    return {palette.color(QPalette::Text), palette.color(QPalette::Base)};
  }

  bool IsDark() const { return Background.lightness() < Text.lightness(); }
  // The colour in which to write: black stands for Text, and on a dark theme the others are lightened.
  QColor Ink(const QColor& color) const;
};

// The colour that lies `share` of the way from one to the other.
QColor Blend(const QColor& from, const QColor& to, float share);

}  // namespace zor
