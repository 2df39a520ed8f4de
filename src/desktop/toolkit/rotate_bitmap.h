#pragma once

#include <QImage>

namespace zor {

// The picture turned by `degrees` about its centre, on a white bitmap just large enough to hold it; pixels
// are taken, not blended, so that the colours stay exact.
QImage RotateBitmap(const QImage& source, double degrees);

}  // namespace zor
