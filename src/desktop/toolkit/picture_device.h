#pragma once

// The device under a paint engine that writes a picture file: 96 dots per inch, as fonts.h measures.

#include <QPaintDevice>
#include <QPaintEngine>

namespace zor {

class PictureDevice : public QPaintDevice {
 public:
  PictureDevice(QPaintEngine& engine, QSize size) : engine_(engine), size_(size) {}

  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric wanted) const override;

 private:
  QPaintEngine& engine_;
  QSize size_;
};

}  // namespace zor
