#pragma once

// Draws the drawn objects of the diagram: lines with their heads, boxes, ellipses, pictures, groups and
// formatted text, on the screen, a printer, a bitmap or a metafile.

#include <QRect>
#include <functional>
#include <string>

#include "desktop/diagram/text_painter.h"
#include "engine/diagram/diagram.h"

class QPainter;
class QTextDocument;

namespace zor {

struct ObjectPainting {
  DrawTarget Target;
  bool ShowSelection = true;  // the handles of selected objects; never on paper or the clipboard
  bool Metafile = false;      // inverting pens cannot be recorded, so they draw plainly
  // In run mode, what a formatted text shows with its codes replaced; without it, or when it gives nothing,
  // the author's text is drawn.
  std::function<const QTextDocument*(DiagramItemId)> RunModeText;
};

// Draws one object and gives the rectangle that it took, empty when it was not drawn.
QRect DrawDiagramObject(QPainter& painter, const DiagramObject& item, const ObjectPainting& painting);

// The rectangle that repaints an object with its handles and arrow heads.
QRect ObjectRepaintRect(const PlotObjectRec& object);

// The picture of a group: its members, the texts over the objects, with the group's corner at the origin.
std::string RenderGroupPicture(const DiagramObject& group);

}  // namespace zor
