#pragma once

// What the metafile writers share as paint engines: every shape comes down to a path that is filled with the
// brush and stroked with the pen, and a change of clip waits to be followed until the next drawing record.

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace zor {

class PathPaintEngine : public QPaintEngine {
 public:
  PathPaintEngine() : QPaintEngine(AllFeatures) {}

  Type type() const override { return User; }

  void updateState(const QPaintEngineState& changes) override {
    if (changes.state() & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) clip_changed_ = true;
  }

  void drawPath(const QPainterPath& path) override {
    Fill(path, painter()->brush());
    Stroke(path);
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
    if (mode == PolylineMode) return Stroke(path);
    path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    drawPath(path);
  }
  using QPaintEngine::drawPolygon;

 protected:
  virtual void Fill(const QPainterPath& path, const QBrush& brush) = 0;
  virtual void Stroke(const QPainterPath& path) = 0;

  // Whether the clip has changed since this was last asked.
  bool TakeClipChange() { return std::exchange(clip_changed_, false); }

 private:
  bool clip_changed_ = false;
};

}  // namespace zor
