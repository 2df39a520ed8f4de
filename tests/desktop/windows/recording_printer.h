/*
 * A line printer for tests that puts nothing on paper: the code under test draws through Painter()
 * on a one-pixel image, whose paint engine stores each text item with its place and ignores shapes
 * and pictures. Texts() and Places() grow together, so an index found in one holds for the other.
 */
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
  // Where each of them stands (left end and width on its base line), in the same order.
  const std::vector<QRectF>& Places() const { return device_.Engine.Places; }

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
    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
      Texts.push_back(item.text().toStdString());
      // The transform turns the item's own origin into a place on the page, so items drawn under
      // different translations can be compared.
      Places.push_back({painter()->combinedTransform().map(origin), QSizeF(item.width(), 0)});
    }

    std::vector<std::string> Texts;
    std::vector<QRectF> Places;
  };

  struct Device : QImage {
    Device() : QImage(1, 1, Format_RGB32) {}
    QPaintEngine* paintEngine() const override { return &Engine; }

    mutable TextEngine Engine;
  };

  qreal width_;
  Device device_;
  // Declared after device_, so the painter begins on a finished device and is destroyed before it.
  QPainter painter_{&device_};
};

}  // namespace zor
