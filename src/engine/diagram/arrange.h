#pragma once

// Changes of place and size that the diagram's editing commands make to the selected items of one window.

#include "engine/diagram/selection.h"

namespace zor {

// The choices of the Alignment dialog, along one axis. Centring on an axis is the Plot window's; a diagram
// keeps its items where they are.
enum class Alignment {
  NoChange = 0,
  LeadingSides = 1,
  TrailingSides = 2,
  Centers = 3,
  SpaceEqually = 4,
  AxisCenter = 5
};

// Aligns the selected texts and unlocked objects to the anchor, which becomes a selected item of the other
// kind when it names none of the selection's. Spacing moves locked objects too. Returns whether anything
// was aligned.
bool AlignSelection(DiagramRec& diagram, DiagramSelection& selection, int window_no, Alignment horizontal,
                    Alignment vertical);

// Moves what is selected by a pixel: controls, texts and, unless `objects` is false, unlocked objects.
void NudgeSelection(DiagramRec& diagram, int window_no, int dx, int dy, bool objects = true);

// The factor that fits the extent into the client area, less a margin; none when the extent is empty.
std::optional<Real> FitFactor(const SmallRectRec& extent, int client_width, int client_height);

struct ZoomRequest {
  Real Factor = 1;
  SmallRectRec Extent;   // of everything drawn in the window, before the zoom
  bool ItemsToo = true;  // false with Ctrl held: only the background and the extent
};

// Scales the window's items about the origin so that the extent starts there. Places and sizes stay inside
// what a document stores. Returns the new extent.
SmallRectRec ZoomWindowItems(DiagramRec& diagram, int window_no, const ZoomRequest& request);

enum class ZOrderMove { Forward, ToFront, Backward, ToBack };

// Moves the one selected object, or else the one selected text, in its list: the drawing order, and for
// input items the tab order. Returns whether anything moved.
bool MoveInZOrder(DiagramRec& diagram, const DiagramSelection& selection, int window_no, ZOrderMove move);

// A drag step: moves the selected unlocked objects, with the members of groups, the selected texts and the
// selected controls, keeping texts and controls out of negative coordinates.
void MoveSelected(DiagramRec& diagram, int window_no, int dx, int dy, bool objects = true);

// A drag step on one part of one object: an end of a line, a handle of a box, or its body. `constrain`
// keeps lines level, upright or at 45 degrees, and boxes at their aspect ratio.
void DragObjectPart(DiagramObject& item, HitCode code, DiagramPoint point, int dx, int dy, bool constrain);

// Moves an object with its group's members.
void MoveObject(DiagramObject& item, int dx, int dy);
// Moves the window's background picture and, `with_items`, its texts, objects, hot areas and buttons with it.
// Check boxes and radio groups keep their places.
void MoveWindowPicture(DiagramRec& diagram, int window_no, int dx, int dy, bool with_items);

// The window loses its texts, objects and background; the main window also every child window with its
// hot areas, and the controls that lay in them. Its own controls stay.
void ClearWindow(DiagramRec& diagram, int window_no);

}  // namespace zor
