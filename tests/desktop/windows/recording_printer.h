#pragma once

#include <QPaintEngine>
#include <QPainter>
#include <string>
#include <vector>

#include "desktop/toolkit/line_printer.h"

namespace zor {

// Keeps the texts that are printed on it.
class RecordingPrinter : public LinePrinter {
 public:
  explicit RecordingPrinter(qreal width) : width_(width) {}

  const std::vector<std::string>& Texts() const { return device_.Engine.Texts; }

  QPainter& Painter() override { return painter_; }
  qreal Width() const override { return width_; }
  qreal AdvancePrintLine(qreal) override { return 0; }
  bool Aborted() const override { return false; }

 private:
  struct TextEngine : QPaintEngine {
    TextEngine() : QPaintEngine(AllFeatures) {}
    Type type() const override { return User; }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    using QPaintEngine::drawPolygon;
    void drawPath(const QPainterPath&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override {
      Texts.push_back(item.text().toStdString());
    }

    std::vector<std::string> Texts;
  };

  struct Device : QImage {
    Device() : QImage(1, 1, Format_RGB32) {}
    QPaintEngine* paintEngine() const override { return &Engine; }

    mutable TextEngine Engine;
  };

  qreal width_;
  Device device_;
  QPainter painter_{&device_};
};

}  // namespace zor
