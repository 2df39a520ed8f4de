#pragma once

// What the Plot window does to a plot's text items, drawn objects and frame under the mouse and the keys:
// hit tests and selection, drags of items and of their handles, alignment and order, the frame's moves and
// resizes with what keeps the items in place, the limits set by dragging an edge, zoom, and undo.
// Coordinates are pixels of the unscrolled window, as the records hold them.

#include <cstdint>

#include "engine/plot/plot.h"

namespace zor {

struct PixelPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// Edges included.
bool IsInside(const SmallRectRec& rect, PixelPoint point);

// What a press on an object took hold of.
enum class GrabMode : uint8_t {
  LineBody = 0,
  LineStart = 1,
  LineEnd = 2,
  BoxBody = 3,
  TopLeft = 4,
  Top = 5,
  TopRight = 6,
  Right = 7,
  BottomRight = 8,
  Bottom = 9,
  BottomLeft = 10,
  Left = 11,
  EllipseBody = 12,
  PictureBody = 13,
};
bool IsBody(GrabMode mode);
GrabMode BodyModeOf(ObjectKind kind);

// Where a text is hit: its rectangle in order; one drawn upwards lies a font size lower.
SmallRectRec TextHitRect(const PlotTextRec& text);

// ---- Selection

// The hit test of a press on the texts: each item under the point toggles with Shift, or else becomes the
// only one selected. Returns the last item hit, or -1.
int InTextRect(MPRRec& plot, PixelPoint point, bool shift);
// The first text under the point, in list order; -1 for none. Selects nothing.
int TextAt(const MPRRec& plot, PixelPoint point);

struct PlotObjectHit {
  int Index = -1;
  GrabMode Mode = GrabMode::LineBody;
  bool Beep = false;  // the point just missed a steep line: the user is told
};
// The object under the point, topmost first, handles before bodies. Selects nothing.
PlotObjectHit ObjectAt(const MPRRec& plot, PixelPoint point);
// The hit test of a press on the objects: selects the hit object (toggles it with Shift); a handle, or the
// body of an object not yet selected, unselects everything else first.
PlotObjectHit OnObject(MPRRec& plot, PixelPoint point, bool shift);
// Whether the point lies on the line's body; `beep` is set for a near miss beside a steep line.
bool OnLineBody(const PlotObjectRec& line, PixelPoint point, bool* beep = nullptr);

void UnselectAll(MPRRec& plot);
void SelectAllText(MPRRec& plot);
int NTextItemsSelected(const MPRRec& plot);
int NObjectItemsSelected(const MPRRec& plot);

// The least area of a rubber band that counts: a smaller one is a slip of the hand.
inline constexpr int kLeastBandArea = 400;
bool BandCounts(const SmallRectRec& band);

// The first item found by a selection, which alignment lines the others up with.
struct SelectedItem {
  enum Kind : uint8_t { kNone = 0, kText = 1, kObject = 2 };
  Kind Of = kNone;
  int Index = -1;
};
// Selects every text and object that lies wholly inside the band.
SelectedItem SelectInBand(MPRRec& plot, const SmallRectRec& band);

// ---- Dragging

// A step of a drag of all that is selected: texts (pinned ones through their pin offset) and, unless
// `objects` is false, unlocked objects; none of them left of or above the window.
void MoveSelection(MPRRec& plot, int dx, int dy, bool objects = true);

// A step of a drag of one part of one object. `pointer` is where the pointer now is; `constrain` (Shift)
// snaps a line's dragged end and keeps a picture's aspect ratio.
void DragObjectPart(PlotObjectRec& object, GrabMode mode, int dx, int dy, PixelPoint pointer, bool constrain);

// The end of a line from `from`, snapped by Shift. A dragged end (ratio 3) goes level within 1:3, upright
// within 3:1, else to a slope of 1/2, 1 or 2; the line tool (ratio 2) goes level, upright or at 45 degrees.
PixelPoint SnapLineEnd(PixelPoint from, PixelPoint to, int ratio);
// The box tool with Shift: a square of the smaller extent, on the pointer's side of the start.
PixelPoint SquareCorner(PixelPoint from, PixelPoint to);

// The arrow keys: every selected text and object, both corners; a text not pinned to a point loses its pin
// offset.
void NudgeSelection(MPRRec& plot, int dx, int dy);

// ---- Alignment and order

// Codes of the Alignment dialog along one axis.
enum AlignCode {
  kNoChange = 0,
  kLeadingSides = 1,
  kTrailingSides = 2,
  kCenters = 3,
  kSpaceEqually = 4,
  kAxisCenter = 5
};
// Lines the selected texts and unlocked objects up with the reference item, or spaces them equally
// (three or more, locked objects too), or centres them on the frame.
void DoAlign(MPRRec& plot, int horizontal, int vertical, SelectedItem reference);

enum class OrderMove { Forward, ToFront, Backward, ToBack };
// The one selected object, or else the one selected text, moves in the drawing order. False when there is
// not exactly one, or it cannot move that way.
bool MoveInOrder(MPRRec& plot, OrderMove move);

// ---- The frame

// A frame is never smaller than this, so that items keep a place to be mapped to.
inline constexpr int kLeastFrameSide = 50;
// The frame's left never goes further left than this when it is moved.
inline constexpr int kLeastFrameLeft = 50;

// After the frame was `old_frame`: each text keeps its corner's relative place, and its size grows with the
// square root of the ratio of the areas, unless `keep_font_sizes`; the axis labels grow too.
void MapPlotText(MPRRec& plot, const SmallRectRec& old_frame, bool keep_font_sizes);
// Each unlocked line, box and picture keeps its corners' relative places; arrow heads follow the area.
void MapObjects(MPRRec& plot, const SmallRectRec& old_frame);

// The frame becomes `new_frame`, at least kLeastFrameSide on each side, as a drag of its grip leaves it:
// items mapped, symbols sized with the frame within 4..18, and all moved right when a text would stand
// left of the window. Returns the frame it took.
SmallRectRec ResizeFrame(MPRRec& plot, SmallRectRec new_frame, bool keep_font_sizes);

enum class FrameEdge : uint8_t { None = 0, Left = 1, Right = 2, Bottom = 3, Top = 4 };
// The edge of the frame within a pixel of the point.
FrameEdge EdgeAt(const SmallRectRec& frame, PixelPoint point);
// Every curve's limit on that side becomes its value at `pixel`; the items inside keep their data values.
void DragEdgeTo(MPRRec& plot, FrameEdge edge, int pixel);

// Plot `plot_no` is copied as "... (zoom)" to show what the band covers: its limits those under the band,
// its steps halved until four fit, its objects clipped to the frame, its texts outside the frame gone.
// Returns the copy's number.
int ZoomPlot(int plot_no, const SmallRectRec& band);

// ---- Undo

// Takes the parts (PlotUndo::Part bits) as they are now, each replacing what was taken of it before.
void MakeUndo(MPRRec& plot, uint8_t parts);
// Exchanges the taken parts with the plot's; everything is unselected.
void doUndo(MPRRec& plot);
void ClearUndo(MPRRec& plot);

}  // namespace zor
