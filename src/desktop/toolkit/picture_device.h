#pragma once

// The device under a paint engine that writes a picture file: 96 dots per inch, as fonts.h measures.

#include <QPaintDevice>
#include <QPaintEngine>

namespace zor {

struct Picture;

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

// Draws the picture, at its own size, through the engine that writes its file.
void DrawThrough(QPaintEngine& engine, const Picture& picture);

}  // namespace zor
