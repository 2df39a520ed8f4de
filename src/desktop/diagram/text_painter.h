#pragma once

// Draws the text items of the diagram on a screen, a printer, a bitmap or a metafile, and measures them.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

#include "engine/diagram/text_item.h"

class QPainter;

namespace zor {

// What a drawing is for. The screen draws at scale 1; a printer or a picture draws larger and then prints
// the value that is not current as stars.
struct DrawTarget {
  qreal Scale = 1;
  bool Printing = false;
  bool InColor = true;
  bool RunMode = false;
  bool ResultsCurrent = false;
};

// One piece of an item's text, placed relative to the item's top left corner.
struct PlacedRun {
  QString Text;
  QFont Font;
  QPointF Origin;  // of the base line
  QColor Color;
  Accent Mark = Accent::None;  // over the character before, when Text is empty
};

// An item worked out for drawing. Rect is where it stands in document pixels.
struct TextLayout {
  QRect Rect;
  std::vector<PlacedRun> Runs;
  int NameWidth = 0;
  int UnitsWidth = 0;
  QRect ValueFrame;       // the box around an input's value; empty when there is none
  QRect DropDownPlace;    // where an input's drop-down goes
  QFont Font;             // the item's own font, for the edit box and the drop-down
  qreal Rotation = 0;     // degrees, counter-clockwise about the top left corner
  bool Measured = false;  // Bounds had been measured before
};

// `drop_down_size` is the size of the item's drop-down control when it has one.
TextLayout LayOutText(const DiagramTextRec& item, const DrawTarget& target, QSize drop_down_size = {});

// Writes what drawing found back into the item: its right and bottom edges and the widths of its parts.
void StoreMeasurements(DiagramTextRec& item, const TextLayout& layout, const DrawTarget& target);

void DrawTextLayout(QPainter& painter, const DiagramTextRec& item, const TextLayout& layout,
                    const DrawTarget& target);

// The font of an item at a scale, with the face, size and style that it names.
QFont ItemFont(const DiagramTextRec& item, qreal scale = 1);

}  // namespace zor
