#pragma once

// The Line and the Object dialogs of plots and diagrams: what they show of a drawn object, and how OK
// writes it back. Every entry is checked before anything is written, so a refusal leaves the objects as
// they were. In a diagram a named object binds its place, colours and visibility to variables of the main
// program whose names are the name followed by a suffix.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/plot/plot_object.h"

namespace zor {

// The longest names whose suffixed variables ("Pipe.Color", "Tank.lineColor") fit a variable's 30 characters.
inline constexpr size_t kLongestLineName = 24;
inline constexpr size_t kLongestBoxName = 20;

inline constexpr std::array<std::string_view, 6> kLineSuffixes = {".X1", ".Y1",    ".X2",
                                                                  ".Y2", ".Color", ".Hide"};
inline constexpr std::array<std::string_view, 8> kBoxSuffixes = {
    ".left", ".top", ".width", ".height", ".angle", ".fillColor", ".lineColor", ".hide"};

// The "Time Sequence Display" group: the frame in its spin box and whether ">=" rather than " =" is chosen.
struct FrameChoice {
  int Frame = 0;
  bool FromFrameOn = true;

  bool operator==(const FrameChoice&) const = default;
};
FrameChoice ToFrameChoice(int animation_frame);
int ToAnimationFrame(FrameChoice choice);

// The name that an object of a diagram was given: its first position variable's name before the suffix
// (".X1" of a line, ".left" of a box), compared without case. Empty when it has none.
std::string BoundObjectName(const PlotObjectRec& object, std::string_view first_suffix);

// The size of the screen, which limits where a line may lie.
struct ScreenExtent {
  int Width = 1920;
  int Height = 1080;
};

// The boxes of the Line dialog. Groups that the dialog hides are empty.
struct LineForm {
  ArrowHead ArrowKind = ArrowHead::None;
  int ArrowSize = kDefaultArrowSize;
  bool DoubleArrow = false;
  int LineStyle = 1;
  ColorRef PenColor = kBlack;
  std::array<std::string, 4> Ends;  // X1, Y1, X2, Y2
  bool EndsEnabled = true;          // only while one object is selected
  bool Locked = false;
  std::optional<bool> Hidden;
  std::optional<FrameChoice> Frame;
  std::optional<std::string> Name;
};

enum class LineField { None, X1, Y1, X2, Y2, Name };

LineForm LineFormOf(const PlotObjectRec& line);

// Writes the form into `line` and the style into the other selected objects (arrows only into lines).
// Returns the first refused entry, and then changes nothing.
LineField ApplyLineForm(const LineForm& form, PlotObjectRec& line, std::span<PlotObjectRec* const> others,
                        ScreenExtent screen);

// The boxes of the Object dialog (rectangles, ellipses, pictures and a diagram's embedded controls).
struct BoxForm {
  int CornerRadius = 2;
  int LineStyle = 1;  // 1 normal, 2 thick, 3 dotted, 4 none
  ColorRef PenColor = kBlack;
  FillPatternKind FillPattern = FillPatternKind::None;
  ColorRef FillColor = kWhite;
  bool Transparent = false;
  std::string Left, Top, Width, Height;
  std::optional<std::string> Angle;  // a diagram's, while one object is selected
  std::optional<std::string> Name;   // likewise
  bool Locked = false;
  std::optional<bool> Hidden;
  std::optional<bool> PictureTransparent;
  std::optional<bool> FillWindow;
  std::optional<FrameChoice> Frame;
};

enum class BoxField { None, Left, Top, Width, Height, Angle, Name };

// Puts the object's corners in order and drops position bindings that name no variable, as opening does.
void TidyBoxObject(PlotObjectRec& object);
BoxForm BoxFormOf(const PlotObjectRec& object);

// As ApplyLineForm, for a box. Lines among the others keep their arrows.
BoxField ApplyBoxForm(const BoxForm& form, PlotObjectRec& object, std::span<PlotObjectRec* const> others);

// "Fix aspect ratio": the other size for a new one, from the two remembered when editing began. None when a
// text is not a whole number or the remembered size is 0.
std::optional<int> KeepAspect(std::string_view changed, std::string_view remembered_changed,
                              std::string_view remembered_other);

// The entry of a size or a place: a whole number of pixels, blanks around it allowed.
std::optional<int> ReadPixelEntry(std::string_view text);

}  // namespace zor
