/*
 * Turns a picture by going over the pixels of the result and fetching for each the source pixel
 * that the rotation leads back to, so that no holes appear. What falls outside the source stays
 * white.
 */
#include "desktop/toolkit/rotate_bitmap.h"

#include <cmath>
#include <cstring>

namespace zor {

QImage RotateBitmap(const QImage& source, double degrees) {
  // Slightly above pi, and the offsets below depend on it: at 90 degrees c, and at 180 degrees sn,
  // comes out just below zero and not just above.
  constexpr double kPi = 3.14159265359;
  constexpr int kPixelBytes = 3;
  const QImage from = source.convertToFormat(QImage::Format_RGB888);
  degrees = std::fmod(degrees, 360);
  if (degrees < 0) degrees += 360;
  const double theta = degrees * kPi / 180;
  const double c = std::cos(theta);
  const double sn = std::sin(theta);
  const int w = from.width();
  const int h = from.height();
  const auto round = [](double x) { return static_cast<int>(std::nearbyint(x)); };
  // A picture of 100 by 50 turned by 90 degrees gives 50 by 100.
  const int width = sn * c >= 0 ? std::abs(round(c * w + sn * h)) : std::abs(round(c * w - sn * h));
  const int height = sn * c >= 0 ? std::abs(round(sn * w + c * h)) : std::abs(round(sn * w - c * h));
  QImage result(std::max(width, 1), std::max(height, 1), QImage::Format_RGB888);
  result.fill(Qt::white);
  // An even width has one more pixel left of the centre than right of it, which a reversed axis
  // must make up for. At 180 degrees and a width of 4, dx runs from -2 to 1: from u0 = 1 the
  // columns read are 3 to 0, but from 2 they would be 4 to 1, losing one.
  const int u0 = w / 2 - (c < 0 ? 1 : 0);
  const int v0 = h / 2 - (sn < 0 ? 1 : 0);
  for (int y = 0; y < result.height(); ++y) {
    uchar* row = result.scanLine(y);
    const int dy = y - result.height() / 2;
    for (int x = 0; x < result.width(); ++x) {
      const int dx = x - result.width() / 2;
      const int u = u0 + round(dx * c - dy * sn);
      const int v = v0 + round(dx * sn + dy * c);
      if (u < 0 || u >= w || v < 0 || v >= h) continue;
      std::memcpy(row + x * kPixelBytes, from.constScanLine(v) + u * kPixelBytes, kPixelBytes);
    }
  }
  return result;
}

}  // namespace zor
