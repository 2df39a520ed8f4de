/*
 * Carries drawn lines and boxes to and from the texts and choices of their dialogs. One function
 * fills the form from the object; its partner checks all entries first and names the first refused
 * field, so that a refusal leaves the object as it was. Once accepted, the form is written to the
 * object, its name is bound to variables of the main program, and the shared look is copied to the
 * other selected objects. Pixel entries are read by one strict reader, on which the angle and the
 * aspect ratio also rest.
 */
#include "engine/plotsetup/drawn_object_form.h"

#include <cmath>
#include <vector>

#include "engine/core/errors.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/names.h"
#include "engine/platform/text.h"

namespace zor {

namespace {

// The numbers of the variables that a name binds, in the order of its suffixes; empty for no name.
using Bindings = std::vector<int>;

// Whether a name may be given: none at all, or a variable name without "." that leaves room for the
// longest suffix. The error of a refused name is not the user's concern here: the dialog only beeps.
bool IsAcceptableName(std::string_view name, size_t longest) {
  if (name.empty()) return true;
  if (name.size() > longest || name.find('.') != std::string_view::npos) return false;
  // CheckVariableName may leave an error behind, so the pending one is put back afterwards.
  const ErrorState pending = g_error;
  const std::optional<std::string> checked = CheckVariableName(name);
  g_error = pending;
  // A name that the check would give back in another form is refused too.
  return checked && *checked == name;
}

// Finds or makes the main program's variables of the name with each suffix.
template <size_t N>
Bindings BindName(std::string_view name, const std::array<std::string_view, N>& suffixes) {
  // The main program is made current for the lookup, and the module that was current comes back
  // afterwards. Callers pick the numbers by position, so the order of the suffixes matters.
  ModuleRec* const current = g_problem.CurrentModule;
  g_problem.CurrentModule = &MainModule();
  Bindings numbers;
  for (std::string_view suffix : suffixes)
    numbers.push_back(FindOrAddVariable(std::string(name) + std::string(suffix)));
  g_problem.CurrentModule = current;
  return numbers;
}

// A number without a variable is passed over.
void SetValue(int number, Real value) {
  if (VariableRec* variable = MainModule().Variables.Find(number)) variable->Value = value;
}

// An empty entry means 0, and one that starts with neither a digit nor a minus keeps the current
// angle. Only an entry that starts well and then fails, such as "12a" or a lone "-", gives nothing
// and is refused.
std::optional<int> ReadAngle(std::string_view text, int current) {
  text = Trim(text);
  if (text.empty()) return 0;
  if (text.front() != '-' && !IsDigit(text.front())) return current;
  const bool negative = text.front() == '-';
  const std::optional<int> magnitude = ReadPixelEntry(negative ? text.substr(1) : text);
  if (!magnitude) return std::nullopt;
  // The loop takes whole turns off angles above 360: 725 becomes 5, while 360 and negative angles
  // stay as typed.
  int angle = negative ? -*magnitude : *magnitude;
  while (angle > 360) angle -= 360;
  return angle;
}

bool IsBox(const PlotObjectRec& object) { return object.Kind != ObjectKind::Line; }

}  // namespace

// The sign holds the choice: 3 is frame 3 alone, -3 is frame 3 and those after it. Zero has no
// sign and reads as from frame 0 on.
FrameChoice ToFrameChoice(int animation_frame) {
  return {.Frame = std::abs(animation_frame), .FromFrameOn = animation_frame <= 0};
}

int ToAnimationFrame(FrameChoice choice) {
  return choice.FromFrameOn ? -std::abs(choice.Frame) : std::abs(choice.Frame);
}

// Undoes the binding: the text before the suffix in the first position variable's name is the
// object's name. Empty when there is no such variable or its name lacks the suffix.
std::string BoundObjectName(const PlotObjectRec& object, std::string_view first_suffix) {
  const VariableRec* variable = MainModule().Variables.Find(object.PositionVar[0]);
  if (!variable) return {};
  const size_t at = FindNoCase(variable->Name, first_suffix);
  return at == std::string::npos ? std::string() : variable->Name.substr(0, at);
}

std::optional<int> ReadPixelEntry(std::string_view text) {
  text = Trim(text);
  // Nine digits at most, so that the value cannot overflow a 32-bit int. Signs, decimals and inner
  // blanks are refused below.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<int> KeepAspect(std::string_view changed, std::string_view remembered_changed,
                              std::string_view remembered_other) {
  const std::optional<int> now = ReadPixelEntry(changed);
  const std::optional<int> before = ReadPixelEntry(remembered_changed);
  const std::optional<int> other = ReadPixelEntry(remembered_other);
  // Nothing is proposed while an entry is unreadable, and a remembered 0 would divide by zero.
  if (!now || !before || !other || *before == 0) return std::nullopt;
  // A width changed from 100 to 150 takes a height of 40 to 60.
  return static_cast<int>(std::nearbyint(static_cast<double>(*now) / *before * *other));
}

LineForm LineFormOf(const PlotObjectRec& line) {
  LineForm form;
  form.ArrowKind = line.ArrowKind;
  // Sizes and styles below 1 are raised for the form only; the line itself changes when the form
  // is applied.
  form.ArrowSize = std::max(line.ArrowSize, 1);
  form.DoubleArrow = !line.OneArrow;
  form.LineStyle = line.LineStyle < 1 ? 1 : line.LineStyle;
  form.PenColor = line.PenColor;
  form.Ends = {std::to_string(line.Bounds.Left), std::to_string(line.Bounds.Top),
               std::to_string(line.Bounds.Right), std::to_string(line.Bounds.Bottom)};
  form.Locked = line.Locked;
  return form;
}

LineField ApplyLineForm(const LineForm& form, PlotObjectRec& line, std::span<PlotObjectRec* const> others,
                        ScreenExtent screen) {
  // Worked on as a copy, since a later field may still be refused. With the ends disabled the old
  // ones go through unchanged.
  SmallRectRec ends = line.Bounds;
  if (form.EndsEnabled) {
    constexpr LineField kFields[] = {LineField::X1, LineField::Y1, LineField::X2, LineField::Y2};
    // The first end stops 10 pixels short of the right and bottom edges, the second at the edges:
    // on a screen 1280 wide, 1400 becomes 1270 for X1 and 1280 for X2. The ends are not sorted, as
    // their order gives the line its direction.
    const int limits[] = {screen.Width - 10, screen.Height - 10, screen.Width, screen.Height};
    int* const into[] = {&ends.Left, &ends.Top, &ends.Right, &ends.Bottom};
    for (int i = 0; i < 4; ++i) {
      const std::optional<int> value = ReadPixelEntry(form.Ends[i]);
      if (!value) return kFields[i];
      *into[i] = std::min(*value, limits[i]);
    }
  }
  const std::string name = form.Name ? std::string(Trim(*form.Name)) : std::string();
  if (!IsAcceptableName(name, kLongestLineName)) return LineField::Name;

  // All entries have passed; from here on the line is changed.
  line.ArrowKind = form.ArrowKind;
  line.PenColor = form.PenColor;
  line.ArrowSize = form.ArrowSize;
  line.OneArrow = !form.DoubleArrow;
  line.LineStyle = form.LineStyle;
  line.Locked = form.Locked;
  if (form.Hidden) line.Hidden = *form.Hidden;
  line.Bounds = ends;
  if (form.Frame) line.AnimationFrame = ToAnimationFrame(*form.Frame);

  // An absent name leaves the bindings alone, an empty one clears the position and colour
  // variables, and any other binds anew.
  if (form.Name && name.empty()) {
    line.PositionVar = {};
    line.LineColorVar = 0;
  } else if (form.Name) {
    const Bindings bound = BindName(name, kLineSuffixes);
    // In the order of kLineSuffixes: the four ends, the colour and the hide flag. A suffix added
    // there needs a value here, as the loop below runs over all that were bound.
    const Real values[] = {static_cast<Real>(ends.Left),     static_cast<Real>(ends.Top),
                           static_cast<Real>(ends.Right),    static_cast<Real>(ends.Bottom),
                           static_cast<Real>(line.PenColor), 0};
    for (int i = 0; i < 4; ++i) line.PositionVar[i] = bound[i];
    line.LineColorVar = bound[4];
    line.HideVar = bound[5];
    for (size_t i = 0; i < bound.size(); ++i) SetValue(bound[i], values[i]);
  }

  // The others take the look but keep their own place and name.
  for (PlotObjectRec* other : others) {
    other->LineStyle = line.LineStyle;
    other->PenColor = line.PenColor;
    other->Locked = line.Locked;
    // A rectangle keeps the rounding of its corners, which shares the field of the arrow's size.
    if (other->Kind == ObjectKind::Line) {
      other->ArrowKind = line.ArrowKind;
      other->ArrowSize = line.ArrowSize;
    }
    if (form.Frame) other->AnimationFrame = line.AnimationFrame;
  }
  return LineField::None;
}

// Puts the corners in order, since ReadPixelEntry takes no minus sign for a width or height.
// Position variables whose number lies outside 0 to the variable count are set to 0, which stands
// for none.
void TidyBoxObject(PlotObjectRec& object) {
  SmallRectRec& r = object.Bounds;
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  const int count = MainModule().Variables.Count();
  for (int& number : object.PositionVar)
    if (number < 0 || number > count) number = 0;
}

BoxForm BoxFormOf(const PlotObjectRec& object) {
  BoxForm form;
  // ArrowSize holds the corner radius of a rectangle and means nothing for the other boxes.
  form.CornerRadius = object.Kind == ObjectKind::Rectangle ? object.ArrowSize : 0;
  form.LineStyle = object.LineStyle < 1 || object.LineStyle > 4 ? 1 : object.LineStyle;
  form.PenColor = object.PenColor;
  form.FillPattern = object.FillPattern;
  form.FillColor = object.FillColor;
  form.Transparent = object.InvertPen;
  form.Left = std::to_string(object.Bounds.Left);
  form.Top = std::to_string(object.Bounds.Top);
  form.Width = std::to_string(object.Bounds.Width());
  form.Height = std::to_string(object.Bounds.Height());
  form.Locked = object.Locked;
  return form;
}

BoxField ApplyBoxForm(const BoxForm& form, PlotObjectRec& object, std::span<PlotObjectRec* const> others) {
  // Fields, texts and places run in parallel, so the index of an unreadable text also names its
  // box.
  constexpr BoxField kFields[] = {BoxField::Left, BoxField::Top, BoxField::Width, BoxField::Height};
  const std::string* const texts[] = {&form.Left, &form.Top, &form.Width, &form.Height};
  std::array<int, 4> place = {};
  for (int i = 0; i < 4; ++i) {
    const std::optional<int> value = ReadPixelEntry(*texts[i]);
    if (!value) return kFields[i];
    place[i] = *value;
  }
  std::optional<int> angle;
  // No angle in the form leaves the object's as it is; an angle that cannot be read refuses the
  // form.
  if (form.Angle) {
    angle = ReadAngle(*form.Angle, object.Angle);
    if (!angle) return BoxField::Angle;
  }
  const std::string name = form.Name ? std::string(Trim(*form.Name)) : std::string();
  if (!IsAcceptableName(name, kLongestBoxName)) return BoxField::Name;

  object.ArrowKind = ArrowHead::None;
  object.PenColor = form.PenColor;
  object.LineStyle = form.LineStyle;
  object.Locked = form.Locked;
  if (form.Hidden) object.Hidden = *form.Hidden;
  object.FillColor = form.FillColor;
  object.FillPattern = form.FillPattern;
  // The picture's own choice, where the form has one, goes before the general one.
  object.InvertPen = form.PictureTransparent.value_or(form.Transparent);
  object.ArrowSize = object.Kind == ObjectKind::Rectangle ? form.CornerRadius : 0;
  // The form gives a size but the object keeps corners: left 20 and width 100 make right 120.
  // Unlike a line's ends, these are not held to the screen.
  object.Bounds = {place[0], place[1], place[0] + place[2], place[1] + place[3]};
  if (form.FillWindow) object.FillWindow = *form.FillWindow;
  if (angle) object.Angle = *angle;
  if (form.Frame) object.AnimationFrame = ToAnimationFrame(*form.Frame);

  if (form.Name && name.empty()) {
    object.PositionVar = {};
    object.AngleVar = object.FillColorVar = object.LineColorVar = 0;
  } else if (form.Name) {
    // The indices below follow kBoxSuffixes: four for the place, then angle, fill colour, line
    // colour and hide flag.
    const Bindings bound = BindName(name, kBoxSuffixes);
    for (int i = 0; i < 4; ++i) object.PositionVar[i] = bound[i];
    object.AngleVar = bound[4];
    object.FillColorVar = bound[5];
    object.LineColorVar = bound[6];
    object.HideVar = bound[7];
    SetValue(object.HideVar, 0);
  }

  for (PlotObjectRec* other : others) {
    other->LineStyle = object.LineStyle;
    other->PenColor = object.PenColor;
    other->FillColor = object.FillColor;
    other->FillPattern = object.FillPattern;
    // On a line these fields are its arrow, so only boxes take them.
    if (IsBox(*other)) {
      other->ArrowSize = object.ArrowSize;
      other->ArrowKind = ArrowHead::None;
    }
    other->Locked = object.Locked;
    if (!form.Hidden) other->Hidden = object.Hidden;  // a plot's objects; a diagram's keep their own
    if (form.Frame) other->AnimationFrame = object.AnimationFrame;
  }
  return BoxField::None;
}

}  // namespace zor
