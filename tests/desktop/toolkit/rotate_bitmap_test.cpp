/*
 * Checks the size and the pixels of what RotateBitmap returns: right-angle turns move pixels
 * unchanged, while a slanted turn enlarges the picture and leaves white in the corners.
 */
#include "desktop/toolkit/rotate_bitmap.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(RotateBitmapTest, AQuarterTurnSwapsTheSidesAndAFullTurnKeepsThePicture) {
  QImage source(40, 20, QImage::Format_RGB888);
  source.fill(Qt::blue);
  source.setPixelColor(0, 0, Qt::red);
  const QImage quarter = RotateBitmap(source, 90);
  EXPECT_EQ(quarter.size(), QSize(20, 40));
  int red = 0;
  for (int y = 0; y < quarter.height(); ++y) {
    for (int x = 0; x < quarter.width(); ++x) red += quarter.pixelColor(x, y) == QColor(Qt::red);
  }
  EXPECT_EQ(red, 1) << "pixels are moved, not blended";

  const QImage full = RotateBitmap(source, 360);
  EXPECT_EQ(full.size(), source.size());
  // Turning by -270 ends where 90 does, since the two differ by a full 360, so 40 by 20 becomes 20
  // by 40 again.
  EXPECT_EQ(RotateBitmap(source, -270).size(), QSize(20, 40));
}

TEST(RotateBitmapTest, WhatTheTurnUncoversIsWhite) {
  QImage source(10, 10, QImage::Format_RGB888);
  source.fill(Qt::black);
  const QImage turned = RotateBitmap(source, 45);
  EXPECT_GT(turned.width(), 10);
  EXPECT_EQ(turned.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(turned.pixelColor(turned.width() / 2, turned.height() / 2), QColor(Qt::black));
}

}  // namespace
}  // namespace zor
