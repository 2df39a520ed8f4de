#pragma once

#include <QtGlobal>

class QPainter;

namespace zor {

// What a window that prints line by line needs of a print job. Lengths are in the units of fonts.h, and x is
// 0 at the left margin.
class LinePrinter {
 public:
  virtual ~LinePrinter() = default;

  // Ask again after each advance: a new page may have a new painter.
  virtual QPainter& Painter() = 0;
  virtual qreal Width() const = 0;  // between the margins
  // Makes room for a line of at least that height, on a new page if need be, and gives its top.
  virtual qreal AdvancePrintLine(qreal height) = 0;
  // Begins a page unless that many lines still fit, so that a heading is not left alone at the bottom.
  virtual void KeepTogether(int /*lines*/) {}
  virtual bool Aborted() const = 0;
};

}  // namespace zor
