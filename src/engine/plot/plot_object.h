#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/platform/reserved_bytes.h"
#include "engine/plot/colors.h"

// The drawn objects that plots and diagrams share. Coordinates are pixels of the unscrolled window.

namespace zor {

struct SmallRectRec {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const SmallRectRec&) const = default;
};

// The rectangle with its left before its right and its top above its bottom.
inline SmallRectRec Normalized(SmallRectRec rect) {
  if (rect.Right < rect.Left) std::swap(rect.Left, rect.Right);
  if (rect.Bottom < rect.Top) std::swap(rect.Top, rect.Bottom);
  return rect;
}

inline SmallRectRec Offset(SmallRectRec rect, int dx, int dy) {
  return {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

enum class ObjectKind : uint8_t {
  Line = 0,
  Rectangle = 1,
  Ellipse = 2,
  Picture = 3,
  GroupEnd = 4,  // only in files
  FormattedText = 5,
  EmptyPicture = 6,
  CheckBox = 7,    // only in files
  RadioGroup = 8,  // only in files
};

enum class ArrowHead : uint8_t { None, Filled, Open, Simple, Stick };
enum class FillPatternKind {
  None,
  Solid,
  BackwardDiagonal,
  ForwardDiagonal,
  Cross,
  DiagonalCross,
  Vertical,
  Horizontal
};

inline constexpr int kDefaultArrowSize = 3;

// Fields named ...Var are numbers of main-program variables that drive a property of a diagram's object.
// An AnimationFrame of 0 is every frame, n only frame n, and -n frame n and those after it.
struct PlotObjectRec {
  ObjectKind Kind = ObjectKind::Line;
  SmallRectRec Bounds;       // of a line, its start and its end
  SmallRectRec SavedBounds;  // before printing, resizing or aligning
  int Angle = 0;             // degrees
  int DiagramWindow = 0;

  int LineStyle = 1;
  ColorRef PenColor = kBlack;
  ColorRef FillColor = kWhite;
  FillPatternKind FillPattern = FillPatternKind::None;
  bool InvertPen = false;  // "Transparent"
  ArrowHead ArrowKind = ArrowHead::None;
  int ArrowSize = 0;  // of a rectangle, the rounding of its corners
  bool OneArrow = false;

  std::string Picture;  // a metafile
  float PictureScale = 1;
  int ShownPlotNo = 0;  // the plot that the picture shows
  bool FillWindow = false;
  bool ClipToFrame = false;

  bool Selected = false;
  bool Locked = false;
  bool Hidden = false;
  bool HiddenInFrame = false;
  int AnimationFrame = 0;
  int Mark = 0;  // this and the next two serve the alignment commands
  bool FlippedX = false;
  bool FlippedY = false;

  int LineColorVar = 0;
  int FillColorVar = 0;
  int AngleVar = 0;
  int HideVar = 0;
  std::array<int, 4> PositionVar = {};  // left, top, width, height; of a line x1, y1, x2, y2

  ReservedBytes Reserved;

  bool operator==(const PlotObjectRec&) const = default;
};

// Is given each stored number of a main-program variable, and may change it. It is never given 0.
using VariableNumberVisitor = std::function<void(int& number)>;

template <typename... Numbers>
void VisitBoundVariables(const VariableNumberVisitor& visit, Numbers&... numbers) {
  ((numbers > 0 ? visit(numbers) : void()), ...);
}

inline void ForEachVariableNumber(PlotObjectRec& object, const VariableNumberVisitor& visit) {
  VisitBoundVariables(visit, object.LineColorVar, object.FillColorVar, object.AngleVar, object.HideVar);
  for (int& number : object.PositionVar) VisitBoundVariables(visit, number);
}

}  // namespace zor
