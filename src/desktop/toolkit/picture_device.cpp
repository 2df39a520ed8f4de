/*
 * Gives a paint engine a device of the picture's size and runs the picture's Draw on it. QPainter
 * and the font code ask metric for the resolution, so text is measured at the density the picture
 * is laid out in.
 */
#include "desktop/toolkit/picture_device.h"

#include <QPainter>
#include <QtMath>

#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/picture.h"

namespace zor {

int PictureDevice::metric(PaintDeviceMetric wanted) const {
  switch (wanted) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      // Rounded to whole millimetres: 960 pixels give 254, 100 give 26.
      return qRound(size_.width() * 25.4 / kDrawingPixelsPerInch);
    case PdmHeightMM:
      return qRound(size_.height() * 25.4 / kDrawingPixelsPerInch);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return kDrawingPixelsPerInch;
    case PdmNumColors:
      return 1 << 24;
    case PdmDepth:
      return 24;
    case PdmDevicePixelRatioScaled:
      return qRound(devicePixelRatioFScale());
    default:
      return 1;
  }
}

void DrawThrough(QPaintEngine& engine, const Picture& picture) {
  PictureDevice device(engine, picture.Size);
  QPainter painter(&device);
  picture.Draw(painter);
  painter.end();
}

}  // namespace zor
