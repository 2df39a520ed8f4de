#include "engine/diagram/selection.h"

#include <cmath>
#include <cstdlib>

#include "engine/diagram/text_item.h"

namespace zor {
namespace {

constexpr int kHandleReach = 3;      // a handle is the 6 by 6 square round its point
constexpr int kLineSlack = 2;        // beside a vertical line, or round a thin or flat one
constexpr int kSlopedLineReach = 4;  // above or below a sloped line
constexpr int kThinnestLineBox = 4;

bool OnHandle(int x, int y, DiagramPoint point) {
  return point.X >= x - kHandleReach && point.X < x + kHandleReach && point.Y >= y - kHandleReach &&
         point.Y < y + kHandleReach;
}

bool InEllipse(const SmallRectRec& box, DiagramPoint point) {
  const double rx = box.Width() / 2.0;
  const double ry = box.Height() / 2.0;
  if (rx <= 0 || ry <= 0) return false;
  const double dx = (point.X + 0.5 - (box.Left + rx)) / rx;
  const double dy = (point.Y + 0.5 - (box.Top + ry)) / ry;
  return dx * dx + dy * dy <= 1;
}

// Inside the rectangle less the corners that an ellipse of `corner` across cuts off.
bool InRoundedRect(const SmallRectRec& rect, int corner, DiagramPoint point) {
  if (!Contains(rect, point)) return false;
  const int radius = std::min({corner, rect.Width(), rect.Height()}) / 2;
  if (radius <= 0) return true;
  const bool left = point.X < rect.Left + radius;
  const bool top = point.Y < rect.Top + radius;
  const bool in_corner_column = left || point.X >= rect.Right - radius;
  const bool in_corner_row = top || point.Y >= rect.Bottom - radius;
  if (!in_corner_column || !in_corner_row) return true;
  const int x = left ? rect.Left : rect.Right - 2 * radius;
  const int y = top ? rect.Top : rect.Bottom - 2 * radius;
  return InEllipse({x, y, x + 2 * radius, y + 2 * radius}, point);
}

ObjectHit HitLine(const SmallRectRec& line, DiagramPoint point) {
  if (OnHandle(line.Left, line.Top, point)) return {0, HitCode::LineStart};
  if (OnHandle(line.Right, line.Bottom, point)) return {0, HitCode::LineEnd};
  SmallRectRec box = Normalized(line);
  if (box.Width() < kThinnestLineBox) box = Inflated(box, kLineSlack, 0);
  if (box.Height() == 0) box = Inflated(box, 0, kLineSlack);
  if (!Contains(box, point)) return {};
  const int run = line.Right - line.Left;
  if (std::abs(run) <= kLineSlack) {
    if (std::abs(point.X - line.Left) <= kLineSlack) return {0, HitCode::LineBody};
    return {.NearVerticalLine = true};
  }
  const int line_y = (point.X - line.Left) * (line.Bottom - line.Top) / run + line.Top;
  if (std::abs(line_y - point.Y) <= kSlopedLineReach) return {0, HitCode::LineBody};
  return {};
}

ObjectHit HitShape(const PlotObjectRec& object, DiagramPoint point) {
  const SmallRectRec& r = object.Bounds;
  const int middle_x = (r.Left + r.Right) / 2;
  const int middle_y = (r.Top + r.Bottom) / 2;
  const struct {
    int X, Y;
    HitCode Code;
  } handles[] = {
      {r.Left, r.Top, HitCode::TopLeft},         {middle_x, r.Top, HitCode::TopMiddle},
      {r.Right, r.Top, HitCode::TopRight},       {r.Right, middle_y, HitCode::RightMiddle},
      {r.Right, r.Bottom, HitCode::BottomRight}, {middle_x, r.Bottom, HitCode::BottomMiddle},
      {r.Left, r.Bottom, HitCode::BottomLeft},   {r.Left, middle_y, HitCode::LeftMiddle},
  };
  for (const auto& handle : handles) {
    if (OnHandle(handle.X, handle.Y, point)) return {0, handle.Code};
  }

  SmallRectRec body = Normalized(r);
  body.Left = std::max(body.Left, 0);
  body.Top = std::max(body.Top, 0);
  switch (object.Kind) {
    case ObjectKind::Rectangle:
      if (InRoundedRect(body, object.ArrowSize, point)) return {0, HitCode::RectangleBody};
      break;
    case ObjectKind::Ellipse:
      if (Contains(body, point) && InEllipse(body, point)) return {0, HitCode::EllipseBody};
      break;
    case ObjectKind::Picture:
      if (Contains(r, point)) return {0, HitCode::PictureBody};
      break;
    case ObjectKind::FormattedText:
      if (Contains(r, point)) return {0, HitCode::FormattedTextBody};
      break;
    default:
      break;
  }
  return {};
}

bool& SelectedOf(DiagramObject& item) { return item.Object.Selected; }
bool& SelectedOf(DiagramTextRec& item) { return item.Selected; }
bool& SelectedOf(PlotButtonRec& item) { return item.Selected; }
bool& SelectedOf(ChoiceControl& item) { return item.Selected; }

}  // namespace

bool IsHandle(HitCode code) {
  return code == HitCode::LineStart || code == HitCode::LineEnd ||
         (code >= HitCode::TopLeft && code <= HitCode::LeftMiddle);
}

ObjectHit HitObject(const DiagramRec& diagram, int window_no, DiagramPoint point) {
  ObjectHit near_miss;
  for (int index = static_cast<int>(diagram.ObjectList.size()) - 1; index >= 0; --index) {
    const PlotObjectRec& object = diagram.ObjectList[index].Object;
    if (object.DiagramWindow != window_no) continue;
    ObjectHit hit;
    switch (object.Kind) {
      case ObjectKind::Line:
        hit = HitLine(object.Bounds, point);
        break;
      case ObjectKind::Rectangle:
      case ObjectKind::Ellipse:
      case ObjectKind::Picture:
      case ObjectKind::FormattedText:
        hit = HitShape(object, point);
        break;
      default:
        continue;
    }
    if (hit) return {index, hit.Code, near_miss.NearVerticalLine};
    near_miss.NearVerticalLine |= hit.NearVerticalLine;
  }
  return near_miss;
}

int HitText(const DiagramRec& diagram, int window_no, DiagramPoint point, bool run_mode) {
  for (int index = static_cast<int>(diagram.TextList.size()) - 1; index >= 0; --index) {
    const DiagramTextRec& text = diagram.TextList[index];
    if (text.WindowNo != window_no) continue;
    SmallRectRec rect = text.Bounds;
    if (run_mode) {
      const bool measured = rect.Right != kUnmeasuredDiagramText && rect.Bottom != kUnmeasuredDiagramText;
      if (!measured || text.Kind != TextItemKind::Input || !IsShownInRunMode(text)) continue;
      const TextPlacement place = PlaceText(text, true);
      rect = Offset(rect, place.Left - rect.Left, place.Top - rect.Top);
    }
    if (Contains(rect, point)) return index;
  }
  return -1;
}

int HitHotArea(const DiagramRec& diagram, int window_no, DiagramPoint point, bool ctrl_and_shift) {
  for (int index = 0; index < std::ssize(diagram.HotAreaList); ++index) {
    const HotAreaRec& area = diagram.HotAreaList[index];
    if (area.WindowNo != window_no || !(area.Enabled || ctrl_and_shift)) continue;
    if (Contains(HotAreaRect(area), point)) return index + 1;
  }
  return -1;
}

SelectionCounts CountSelected(const DiagramRec& diagram, int window_no) {
  SelectionCounts counts;
  const DiagramRec& list = diagram;
  ForWindow(list.TextList, window_no, [&](const DiagramTextRec& text) {
    if (!text.Selected) return;
    ++counts.Texts;
    counts.InputOrOutput |= text.Kind != TextItemKind::Static;
  });
  ForWindow(list.ObjectList, window_no,
            [&](const DiagramObject& item) { counts.Objects += item.Object.Selected; });
  ForWindow(list.ButtonList, window_no,
            [&](const PlotButtonRec& button) { counts.Buttons += button.Selected; });
  ForWindow(list.CheckBoxList, window_no, [&](const CheckBoxRec& box) { counts.CheckBoxes += box.Selected; });
  ForWindow(list.RadioGroupList, window_no,
            [&](const RadioGroupRec& group) { counts.RadioGroups += group.Selected; });
  return counts;
}

void UnselectAll(DiagramRec& diagram, DiagramSelection& selection, int window_no) {
  for (DiagramObject& item : diagram.ObjectList) item.Object.Selected = false;
  const auto clear = [](auto& item) { SelectedOf(item) = false; };
  ForWindow(diagram.TextList, window_no, clear);
  ForWindow(diagram.ButtonList, window_no, clear);
  ForWindow(diagram.CheckBoxList, window_no, clear);
  ForWindow(diagram.RadioGroupList, window_no, clear);
  selection.FirstSelectedText = 0;
  selection.Anchor = {};
}

void SelectAll(DiagramRec& diagram, int window_no) {
  const auto select = [](auto& item) { SelectedOf(item) = true; };
  ForWindow(diagram.TextList, window_no, select);
  ForWindow(diagram.ObjectList, window_no, select);
  ForWindow(diagram.ButtonList, window_no, select);
  ForWindow(diagram.CheckBoxList, window_no, select);
  ForWindow(diagram.RadioGroupList, window_no, select);
}

void UpdateCurrentItems(DiagramRec& diagram, DiagramSelection& selection, int window_no) {
  const DiagramTextRec* single_text = nullptr;
  int texts = 0;
  ForWindow(diagram.TextList, window_no, [&](const DiagramTextRec& text) {
    if (text.Selected && ++texts == 1) single_text = &text;
  });
  if (texts == 1) selection.CurrentText = single_text->Id;

  const DiagramObject* last = nullptr;
  int objects = 0;
  bool current_selected = false;
  ForWindow(diagram.ObjectList, window_no, [&](const DiagramObject& item) {
    if (!item.Object.Selected) return;
    ++objects;
    last = &item;
    current_selected |= item.Id == selection.CurrentObject;
  });
  if (objects == 0) {
    selection.CurrentObject = 0;
  } else if (objects == 1 || !current_selected) {
    selection.CurrentObject = last->Id;
  }
}

void SetFirstSelectedText(DiagramRec& diagram, DiagramSelection& selection, int window_no) {
  const DiagramTextRec* first = FindText(diagram, selection.FirstSelectedText);
  if (CountSelected(diagram, window_no).Texts <= 1 || !first || !first->Selected) {
    selection.FirstSelectedText = 0;
    if (selection.Anchor.Kind == AnchorKind::Text) selection.Anchor = {};
  }
  if (selection.FirstSelectedText != 0) return;
  for (auto text = diagram.TextList.rbegin(); text != diagram.TextList.rend(); ++text) {
    if (text->WindowNo != window_no || !text->Selected) continue;
    selection.FirstSelectedText = text->Id;
    selection.Anchor = {AnchorKind::Text, text->Id};
    return;
  }
}

bool PressObject(DiagramRec& diagram, DiagramSelection& selection, int window_no, const ObjectHit& hit,
                 PressKeys keys) {
  if (!hit) return false;
  DiagramObject& item = diagram.ObjectList[hit.Index];
  if (IsHandle(hit.Code) || (!item.Object.Selected && !keys.Shift))
    UnselectAll(diagram, selection, window_no);
  selection.CurrentObject = item.Id;
  if (selection.Anchor.Kind == AnchorKind::None) selection.Anchor = {AnchorKind::Object, item.Id};
  item.Object.Selected = keys.Ctrl ? !item.Object.Selected : true;
  if (CountSelected(diagram, window_no).Objects > 0) return true;
  selection.Anchor = {};
  return false;
}

void PressText(DiagramRec& diagram, DiagramSelection& selection, int window_no, int text_index,
               PressKeys keys) {
  DiagramTextRec& text = diagram.TextList[text_index];
  if (keys.Ctrl) {
    text.Selected = !text.Selected;
  } else {
    if (!text.Selected && !keys.Shift) UnselectAll(diagram, selection, window_no);
    text.Selected = true;
  }
  if (selection.Anchor.Kind == AnchorKind::None) selection.Anchor = {AnchorKind::Text, text.Id};
  selection.CurrentText = text.Id;
  SetFirstSelectedText(diagram, selection, window_no);
}

void SelectInBand(DiagramRec& diagram, DiagramSelection& selection, int window_no, SmallRectRec band) {
  band = Normalized(band);
  const auto take = [&](auto& item, const SmallRectRec& rect, AnchorKind kind) {
    if (!LiesWithin(Normalized(rect), band)) return;
    SelectedOf(item) = true;
    if (selection.Anchor.Kind == AnchorKind::None) selection.Anchor = {kind, item.Id};
  };
  ForWindow(diagram.TextList, window_no,
            [&](DiagramTextRec& text) { take(text, text.Bounds, AnchorKind::Text); });
  ForWindow(diagram.ObjectList, window_no,
            [&](DiagramObject& item) { take(item, item.Object.Bounds, AnchorKind::Object); });
  ForWindow(diagram.ButtonList, window_no,
            [&](PlotButtonRec& button) { take(button, button.Bounds, AnchorKind::Button); });
  ForWindow(diagram.CheckBoxList, window_no,
            [&](CheckBoxRec& box) { take(box, box.Bounds, AnchorKind::CheckBox); });
  ForWindow(diagram.RadioGroupList, window_no,
            [&](RadioGroupRec& group) { take(group, group.Bounds, AnchorKind::RadioGroup); });
}

}  // namespace zor
