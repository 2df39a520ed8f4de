// The Plot window under the mouse and the keys: selecting, dragging and drawing items, moving and
// resizing the frame, dragging an axis edge, zooming, and the crosshair readout.

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>

#include "desktop/plot/plot_animation_panel.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_toolbar.h"
#include "desktop/plot/plot_view.h"
#include "desktop/plot/surface_panel.h"
#include "desktop/toolkit/alignment_dialog.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/surface_grid.h"
#include "engine/plotsetup/property_readout.h"

namespace zor {
namespace {

// Half the side, so the square spans 20 pixels each way. With the frame's far corner at (500, 400)
// it takes x from 490 to 509 and y from 390 to 409, as InBand leaves out the right and bottom
// limits.
constexpr int kGripHalfSize = 10;     // the square at the frame's far corner that resizes it
constexpr int kLeastFrameTop = 15;    // below the tab strip, for a moved frame
constexpr int kSlowKeyMoveMs = 3000;  // arrow presses further apart move a pixel at a time
constexpr int kFastKeyStep = 5;
constexpr double kSurfaceZoomStep = 1.05;  // of the focal length, for each Up or Down
constexpr int kAxisBandDepth = 25;         // below and above the frame, where a double click edits an axis
constexpr int kAxisBandWidth = 40;         // left and right of it

// Normalized first, because a rectangle dragged up or to the left has Right below Left or Bottom
// below Top. The QRect built from two points includes both corners, so its width() is one more
// than the difference of the x values.
QRect ToQRect(const SmallRectRec& r) {
  const SmallRectRec n = Normalized(r);
  return {QPoint(n.Left, n.Top), QPoint(n.Right, n.Bottom)};
}

// The left and top limits belong to the band, the right and bottom ones do not. Bands that share a
// limit therefore do not overlap: y == Frame.Bottom falls in the band below the frame and not in
// the one beside it.
bool InBand(int left, int top, int right, int bottom, PixelPoint p) {
  return p.X >= left && p.X < right && p.Y >= top && p.Y < bottom;
}

// Each corner or side that can be pulled gets a cursor along its direction of travel; any other
// mode, such as moving the whole object, gets the closed hand.
Qt::CursorShape CursorOf(GrabMode mode) {
  switch (mode) {
    case GrabMode::LineStart:
    case GrabMode::LineEnd:
      return Qt::SizeAllCursor;
    case GrabMode::TopLeft:
    case GrabMode::BottomRight:
      return Qt::SizeFDiagCursor;
    case GrabMode::Top:
    case GrabMode::Bottom:
      return Qt::SizeVerCursor;
    case GrabMode::TopRight:
    case GrabMode::BottomLeft:
      return Qt::SizeBDiagCursor;
    case GrabMode::Left:
    case GrabMode::Right:
      return Qt::SizeHorCursor;
    default:
      return Qt::ClosedHandCursor;
  }
}

// Each new line starts as the last line drawn, each new box as the last box of its kind.
PlotObjectRec NewObjectLike(const MPRRec& plot, ObjectKind kind) {
  // Searched from the back, since new objects are appended and the last match is thus the latest
  // of that kind in the list. The copy still has the old Bounds; FormMouseDown overwrites them
  // with the press point.
  for (auto it = plot.Objects.rbegin(); it != plot.Objects.rend(); ++it) {
    if (it->Kind != kind) continue;
    PlotObjectRec copy = *it;
    copy.ClipToFrame = false;
    // A copy that stayed locked would be skipped by DragObjectPart and by the outlines, and one
    // that stayed selected would join a selection the user did not make.
    copy.Selected = copy.Locked = false;
    return copy;
  }
  // The first object of its kind has no model to follow, so it takes these defaults. For boxes
  // ArrowSize also serves as the corner rounding, so 0 gives square corners.
  PlotObjectRec object{.Kind = kind, .LineStyle = 1, .PenColor = kBlack, .OneArrow = true};
  if (kind == ObjectKind::Line) {
    object.FillColor = kBlack;
    object.ArrowSize = kDefaultArrowSize;
  } else {
    object.FillColor = kWhite;
    object.ArrowSize = 0;
  }
  return object;
}

}  // namespace

// The view begins below the tab strip, while the records count y from above it. Each mouse
// position has to pass through here before it is compared with a frame, text or object; skipping
// it would miss by kPlotTabHeight.
PixelPoint TPlotForm::PlotPoint(QPoint view_point) {
  return {view_point.x(), view_point.y() + kPlotTabHeight};
}

QWidget* TPlotForm::PlotArea() const { return view_; }

QString TPlotForm::Readout() const { return readout_; }

// A 3-D plot's tools are on its panel.
bool TPlotForm::ToolBarShown() const {
  // isVisibleTo ignores whether the form itself is on screen, so the answer holds while the window
  // is hidden or not yet shown. Much of the mouse handling turns on this: with the tools hidden,
  // texts and objects cannot be picked.
  return ShowsSurface() ? panel3d_->isVisibleTo(this) : toolbar_->isVisibleTo(this);
}

bool TPlotForm::IsInResizeGrip(const MPRRec& plot, PixelPoint p) const {
  const SmallRectRec& f = plot.Settings.Frame;
  return InBand(f.Right - kGripHalfSize, f.Bottom - kGripHalfSize, f.Right + kGripHalfSize,
                f.Bottom + kGripHalfSize, p);
}

void TPlotForm::UnselectAll() {
  // The zor:: prefix is needed here and in the methods below: inside the class the bare name finds
  // the member function, which hides the free function of the same name that works on the record.
  if (MPRRec* plot = Shown()) zor::UnselectAll(*plot);
  // The numbers of the selected items go with the selection, but current_object_ and
  // selected_kind_ stay as they were. FormDblClick checks them against the click point before it
  // relies on them.
  first_selected_ = {};
  current_text_ = -1;
  toolbar_->AlignButton->setEnabled(false);
  view_->unsetCursor();
  view_->update();
}

void TPlotForm::SelectAllText() {
  MPRRec* plot = Shown();
  if (!plot) return;
  zor::SelectAllText(*plot);
  // Alignment lines the others up with the last.
  if (first_selected_.Of == SelectedItem::kNone && !plot->Texts.empty())
    first_selected_ = {SelectedItem::kText, static_cast<int>(plot->Texts.size()) - 1};
  toolbar_->AlignButton->setEnabled(!plot->Texts.empty());
  view_->update();
}

int TPlotForm::NTextItemsSelected() const {
  const MPRRec* plot = Shown();
  return plot ? zor::NTextItemsSelected(*plot) : 0;
}

int TPlotForm::NObjectItemsSelected() const {
  const MPRRec* plot = Shown();
  return plot ? zor::NObjectItemsSelected(*plot) : 0;
}

// The parts are PlotUndo flags joined with |, and name what the undo copy covers. Callers take the
// copy before they change the plot, and name kSettings too when the frame may change, as it lives
// in the settings.
void TPlotForm::MakeUndo(uint8_t parts) {
  if (MPRRec* plot = Shown()) zor::MakeUndo(*plot, parts);
}

void TPlotForm::doUndo() {
  MPRRec* plot = Shown();
  if (!plot || !plot->Undo.Parts) return;
  zor::doUndo(*plot);
  // The lists that come back may be shorter or ordered differently, so the remembered item numbers
  // are dropped before anything can index with them.
  first_selected_ = {};
  current_text_ = current_object_ = -1;
  MarkDocumentChanged();
  Replot();
}

void TPlotForm::ClearUndo() {
  if (MPRRec* plot = Shown()) zor::ClearUndo(*plot);
  // Ending the run makes the next arrow press take a fresh undo copy. Without this, FormKeyDown
  // would believe that the copy just cleared still covers its moves.
  key_run_ = false;
}

void TPlotForm::Replot() {
  // The picture may have been held by a gesture or the crosshairs. It is dropped before the reload
  // so that the old picture does not stand in for the changed plot.
  view_->DropPicture();
  Reload();
}

// ---- Press, move, release

void TPlotForm::FormMouseDown(QMouseEvent* event) {
  MPRRec* plot = Shown();
  if (!plot) return;
  const PixelPoint point = PlotPoint(event->position().toPoint());
  view_->setFocus();
  // A click between arrow presses starts a new run, so the moves before it and after it are not
  // undone together.
  key_run_ = false;
  // A press on the plot ends a time sequence.
  animation_->StopPlay();
  if (mouse_.ToolArmed) {
    // The test for Drag::None keeps a second left press from appending another object while one is
    // being drawn. AddLine or AddBox has already taken the undo copy, before the object enters the
    // list, so undo removes the object.
    if (event->button() == Qt::LeftButton && mouse_.Mode == Drag::None) {
      PlotObjectRec object = NewObjectLike(*plot, mouse_.ToolKind);
      object.Bounds = {point.X, point.Y, point.X, point.Y};
      plot->Objects.push_back(object);
      mouse_.NewObject = static_cast<int>(plot->Objects.size()) - 1;
      mouse_.Mode = mouse_.ToolKind == ObjectKind::Line ? Drag::Line : Drag::Box;
      mouse_.Press = mouse_.LastPointer = point;
      view_->HoldPicture();
    } else if (event->button() == Qt::RightButton) {
      // With the tool armed but nothing begun, NewObject is -1 and nothing is erased; with a
      // drawing under way, the unfinished object is taken out again.
      FinishDrawing(*plot, false);
    }
    return;
  }
  if (cross_hairs_) {
    // CrossHairsButtonClick reads its state from the button, and setChecked does not emit clicked,
    // so the button is released first and the handler is then called by hand. The same pair of
    // steps in this order recurs wherever a tool ends the crosshairs.
    toolbar_->CrossHairsButton->setChecked(false);
    CrossHairsButtonClick();
  }
  if (event->button() == Qt::RightButton) {
    // FormDblClick works from click_point_ and gets no event, so the point must be stored before
    // the call. A right click thus opens the same editors and menus as a double click; both flags
    // are cleared afterwards so that the next left press is taken.
    click_point_ = point;
    right_click_ = true;
    FormDblClick();
    right_click_ = double_click_active_ = false;
    return;
  }
  if (event->button() != Qt::LeftButton || double_click_active_) return;
  // On a 3-D plot a press that takes no text or object turns the surface.
  if (ShowsSurface() && (!ToolBarShown() || (TextAt(*plot, point) < 0 && ObjectAt(*plot, point).Index < 0))) {
    if (!ToolBarShown()) UnselectAll();
    // Turning the surface returns before PressLeft, so it takes no undo copy, holds no picture and
    // leaves click_point_ alone. FormMouseUp has correspondingly little to do for this mode.
    mouse_.Mode = Drag::Rotate;
    skip_next_rotate_ = true;
    mouse3d_ = event->position().toPoint();
    view_->grabMouse();
    return;
  }
  PressLeft(*plot, point, event->modifiers());
}

// Keeps `first_selected_` naming an item that is still selected.
static void ForgetUnselected(const MPRRec& plot, SelectedItem& first) {
  // An item counts as valid when its number is in range and its record is still marked selected.
  // The range is tested first, since the lists may have shrunk. std::ssize is signed, so comparing
  // it with an int index brings no unsigned conversion.
  const bool valid =
      first.Of == SelectedItem::kText
          ? first.Index >= 0 && first.Index < std::ssize(plot.Texts) && plot.Texts[first.Index].Selected
      : first.Of == SelectedItem::kObject
          ? first.Index >= 0 && first.Index < std::ssize(plot.Objects) && plot.Objects[first.Index].Selected
          : false;
  if (!valid) first = {};
}

// Decides what a left press starts. The resize grip wins over all else, then come texts, objects,
// frame edges and moving the whole frame; a press that starts none of these begins a band. Only
// the state in mouse_ is set up here: FormMouseMove follows the pointer with it, and FormMouseUp
// finishes the gesture.
void TPlotForm::PressLeft(MPRRec& plot, PixelPoint point, Qt::KeyboardModifiers keys) {
  const bool shift = keys & Qt::ShiftModifier;
  click_point_ = mouse_.Press = mouse_.LastPointer = point;
  // The outline starts equal to the frame, so a release without any movement yields a shift of (0,
  // 0) for a plot drag and the old corner for a resize.
  mouse_.DragRect = plot.Settings.Frame;
  current_text_ = -1;
  if (ToolBarShown()) {
    current_text_ = InTextRect(plot, point, shift);
  } else {
    UnselectAll();
  }
  // This has to come before first_choice, which takes any remaining first_selected_ as a sign that
  // a selection is in progress and then makes no undo copy.
  ForgetUnselected(plot, first_selected_);
  // A new selection keeps the texts and objects as they were, for Undo of what is done to it.
  const auto first_choice = [&](SelectedItem item) {
    // Adding a further item to a selection keeps both the first item, which alignment uses as its
    // reference, and the undo copy taken when the selection began.
    if (first_selected_.Of != SelectedItem::kNone) return;
    first_selected_ = item;
    ClearUndo();
    MakeUndo(PlotUndo::kTexts | PlotUndo::kObjects);
  };

  if (IsInResizeGrip(plot, point)) {
    UnselectAll();
    // PressFrame stays fixed through the drag and gives the proportions that Shift keeps. DragRect
    // is the outline that follows the pointer; the frame itself changes on release.
    mouse_.PressFrame = mouse_.DragRect = plot.Settings.Frame;
    mouse_.Mode = Drag::Resize;
    ClearUndo();
    MakeUndo(PlotUndo::kTexts | PlotUndo::kObjects | PlotUndo::kSettings);
    view_->setCursor(Qt::SizeFDiagCursor);
  } else if (current_text_ < 0) {
    const PlotObjectHit hit = ToolBarShown() ? OnObject(plot, point, shift) : PlotObjectHit{};
    if (hit.Beep) PlaySignal(g_settings.Options.ErrorSound);
    if (hit.Index >= 0) {
      current_object_ = hit.Index;
      // Checked again because OnObject ran after the first check and may have changed which
      // objects are selected.
      ForgetUnselected(plot, first_selected_);
      first_choice({SelectedItem::kObject, hit.Index});
      mouse_.ObjectDragMode = hit.Mode;
      mouse_.Mode = Drag::Objects;
      selected_kind_ = SelectedItem::kObject;
      view_->setCursor(CursorOf(hit.Mode));
    } else if (const FrameEdge edge = EdgeAt(plot.Settings.Frame, point); edge != FrameEdge::None) {
      const SmallRectRec& f = plot.Settings.Frame;
      // During an edge drag just one coordinate moves, the x of a vertical edge or the y of a
      // horizontal one. The axis is not touched until FormMouseUp hands the last position to
      // DragEdgeTo.
      mouse_.Mode = Drag::Edge;
      mouse_.Edge = edge;
      mouse_.EdgePosition = edge == FrameEdge::Left    ? f.Left
                            : edge == FrameEdge::Right ? f.Right
                            : edge == FrameEdge::Top   ? f.Top
                                                       : f.Bottom;
      view_->setCursor(edge == FrameEdge::Left || edge == FrameEdge::Right ? Qt::SizeHorCursor
                                                                           : Qt::SizeVerCursor);
    } else if (IsInside(plot.Settings.Frame, point) &&
               ((keys & Qt::ControlModifier) || toolbar_->MovePlotButton->isChecked())) {
      // Moving the frame works on the plot as a whole, so the selection goes first. The undo copy
      // covers texts and objects as well as the settings that hold the frame.
      UnselectAll();
      ClearUndo();
      MakeUndo(PlotUndo::kTexts | PlotUndo::kObjects | PlotUndo::kSettings);
      mouse_.Mode = Drag::Plot;
      view_->setCursor(Qt::SizeAllCursor);
    } else {
      UnselectAll();
    }
  } else {
    first_choice({SelectedItem::kText, current_text_});
    // current_text_ can name a text while no text is selected. No text drag starts then, and the
    // press falls through to the band below.
    if (zor::NTextItemsSelected(plot) > 0) {
      selected_kind_ = SelectedItem::kText;
      mouse_.Mode = Drag::Texts;
      view_->setCursor(Qt::ClosedHandCursor);
    }
  }
  toolbar_->AlignButton->setEnabled(zor::NTextItemsSelected(plot) + zor::NObjectItemsSelected(plot) > 0);

  if (mouse_.Mode == Drag::None) {
    mouse_.Mode = Drag::Band;
    mouse_.Band = {point.X, point.Y, point.X, point.Y};
  }
  // The picture is held while the outlines are drawn over it by PaintOverlay. The grab keeps moves
  // and the release coming to the view when the pointer leaves it; FormMouseUp gives the mouse
  // back.
  view_->HoldPicture();
  view_->grabMouse();
  view_->update();
}

void TPlotForm::HoverCursor(const MPRRec& plot, PixelPoint point) {
  // The grip is tested before the edges, as its square also covers the ends of the right and
  // bottom edges. PressLeft uses the same precedence, so the cursor announces what a press would
  // do.
  if (IsInResizeGrip(plot, point)) {
    view_->setCursor(Qt::SizeFDiagCursor);
    return;
  }
  switch (EdgeAt(plot.Settings.Frame, point)) {
    case FrameEdge::Left:
    case FrameEdge::Right:
      view_->setCursor(Qt::SizeHorCursor);
      break;
    case FrameEdge::Top:
    case FrameEdge::Bottom:
      view_->setCursor(Qt::SizeVerCursor);
      break;
    default:
      view_->unsetCursor();
      break;
  }
}

void TPlotForm::FormMouseMove(QMouseEvent* event) {
  MPRRec* plot = Shown();
  if (!plot) return;
  const PixelPoint point = PlotPoint(event->position().toPoint());
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  if (toolbar_->MovePlotButton->isChecked() && cross_hairs_) {
    toolbar_->CrossHairsButton->setChecked(false);
    CrossHairsButtonClick();
  }
  if (cross_hairs_ || keyboard_cross_) UpdateReadout(point);
  // The step since the last event, which suits the modes that change the records as they go:
  // objects and texts. The plot drag works from the press point instead, and the other modes from
  // the pointer's own position.
  const int dx = point.X - mouse_.LastPointer.X;
  const int dy = point.Y - mouse_.LastPointer.Y;
  const SmallRectRec& frame = plot->Settings.Frame;
  // The items a drag holds by number are gone when something else changed the plot meanwhile.
  const bool object_gone = current_object_ < 0 || current_object_ >= std::ssize(plot->Objects);
  const bool drawing_gone = mouse_.NewObject < 0 || mouse_.NewObject >= std::ssize(plot->Objects);
  if ((mouse_.Mode == Drag::Objects && object_gone) ||
      ((mouse_.Mode == Drag::Line || mouse_.Mode == Drag::Box) && drawing_gone))
    mouse_.Mode = Drag::None;
  switch (mouse_.Mode) {
    case Drag::Rotate:
      if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) &&
          (event->buttons() & Qt::LeftButton))
        RotateSurface(event->position().toPoint());
      mouse_.LastPointer = point;
      return;
    case Drag::Objects: {
      // With several objects selected, or a text chosen first, the whole selection travels
      // together and the grabbed handle does not matter. A single object goes to DragObjectPart,
      // which gets the handle, so that one end or side can be pulled on its own.
      const bool group = zor::NObjectItemsSelected(*plot) > 1 || first_selected_.Of == SelectedItem::kText;
      PlotObjectRec& object = plot->Objects[current_object_];
      if (group) {
        MoveSelection(*plot, dx, dy);
      } else if (!object.Locked) {
        DragObjectPart(object, mouse_.ObjectDragMode, dx, dy, point, shift);
        MoveSelection(*plot, dx, dy, false);
      }
      break;
    }
    case Drag::Texts:
      MoveSelection(*plot, dx, dy);
      break;
    case Drag::Edge:
      mouse_.EdgePosition =
          mouse_.Edge == FrameEdge::Left || mouse_.Edge == FrameEdge::Right ? point.X : point.Y;
      break;
    case Drag::Plot: {
      SmallRectRec& r = mouse_.DragRect;
      // Computed anew from the unmoved frame and the press point at each event, so the limits
      // below leave no lasting offset. A frame at Left 100, pressed at x 300 and dragged to 340,
      // is outlined at 140.
      r = frame;
      r = Offset(r, point.X - mouse_.Press.X, point.Y - mouse_.Press.Y);
      // Pushes the outline back by exactly what it lacks: a Top 8 pixels above the limit moves
      // down 8, and one below the limit moves by max(0, negative) = 0. There is no limit to the
      // right or downwards.
      r = Offset(r, std::max(0, kLeastFrameLeft - r.Left),
                 std::max(0, kPlotTabHeight + kLeastFrameTop - r.Top));
      break;
    }
    case Drag::Resize: {
      SmallRectRec& r = mouse_.DragRect;
      r.Right = point.X;
      r.Bottom = point.Y;
      const SmallRectRec& from = mouse_.PressFrame;
      // Shift keeps the proportions the frame had at the press. From 400 by 300, a drag to a width
      // of 600 gives a height of 600 * 300 / 400 = 450. The test for a zero width guards the
      // division.
      if (shift && from.Width() != 0)
        r.Bottom = r.Top + static_cast<int>(
                               std::lround(static_cast<double>(r.Width()) * from.Height() / from.Width()));
      break;
    }
    case Drag::Band: {
      SmallRectRec& b = mouse_.Band;
      b.Right = point.X;
      b.Bottom = point.Y;
      if (shift && frame.Width() != 0) {
        // Shift gives the band the frame's proportions, following the horizontal extent. With a
        // 400 by 300 frame, a band from (100, 200) to x 20 is 80 wide and 60 high; a pointer above
        // the start puts Bottom at 140, one below it at 260.
        const int height = static_cast<int>(
            std::lround(std::abs(b.Right - b.Left) * static_cast<double>(frame.Height()) / frame.Width()));
        b.Bottom = b.Top + (point.Y < b.Top ? -height : height);
      }
      break;
    }
    case Drag::Line: {
      SmallRectRec& b = plot->Objects[mouse_.NewObject].Bounds;
      // Left and Top hold the starting point and stay put, while Right and Bottom follow the
      // pointer even when they become the smaller values. The bounds thus keep the direction of
      // the line from start to end.
      const PixelPoint end = shift ? SnapLineEnd({b.Left, b.Top}, point, 2) : point;
      b.Right = end.X;
      b.Bottom = end.Y;
      break;
    }
    case Drag::Box: {
      SmallRectRec& b = plot->Objects[mouse_.NewObject].Bounds;
      const PixelPoint end = shift ? SquareCorner({b.Left, b.Top}, point) : point;
      b.Right = end.X;
      b.Bottom = end.Y;
      break;
    }
    default:
      // An armed tool keeps its cross cursor until it has drawn or been given up.
      if (!mouse_.ToolArmed) HoverCursor(*plot, point);
      break;
  }
  // Stored after the switch so that the next event measures its step from here. FormMouseUp also
  // reads it as the end of the gesture.
  mouse_.LastPointer = point;
  if (mouse_.Mode != Drag::None || cross_hairs_ || keyboard_cross_) view_->update();
}

void TPlotForm::FormMouseUp(QMouseEvent* event) {
  MPRRec* plot = Shown();
  // The mode is copied and then cleared, so the gesture is already over for anything called from
  // the switch. A release with no gesture behind it, such as one after a tool was armed but not
  // used, is ignored.
  const Drag mode = mouse_.Mode;
  if (!plot || mode == Drag::None) return;
  view_->releaseMouse();
  mouse_.Mode = Drag::None;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // A copy and not a reference, since the calls below change the frame in the record.
  const SmallRectRec frame = plot->Settings.Frame;
  switch (mode) {
    case Drag::Edge:
      DragEdgeTo(*plot, mouse_.Edge, mouse_.EdgePosition);
      MarkDocumentChanged();
      break;
    case Drag::Plot: {
      // Taken from the outline and not from the pointer, so the limits applied during the drag
      // hold for the real move as well.
      const int dx = mouse_.DragRect.Left - frame.Left;
      const int dy = mouse_.DragRect.Top - frame.Top;
      if (std::abs(dx) >= 1 || std::abs(dy) > 1) MovePlot(dx, dy);
      break;
    }
    case Drag::Resize:
      // The near corner stays where the frame has it; only the far corner comes from the drag,
      // including any height that Shift imposed.
      ResizeFrame(*plot, {frame.Left, frame.Top, mouse_.DragRect.Right, mouse_.DragRect.Bottom}, ctrl);
      MarkDocumentChanged();
      break;
    case Drag::Objects:
    case Drag::Texts:
      // A plain click selects but moves nothing, and so does not mark the document as changed.
      if (mouse_.LastPointer != mouse_.Press) MarkDocumentChanged();
      break;
    case Drag::Band:
      // Right is refreshed from the pointer, but Bottom is left alone, as Shift may have set it
      // from the frame's proportions.
      mouse_.Band.Right = mouse_.LastPointer.X;
      FinishBand(*plot, event->modifiers());
      // FinishBand and FinishDrawing call EndEditing themselves, so these cases return and do not
      // run it a second time below.
      return;
    case Drag::Rotate:
      view_->unsetCursor();
      return;
    case Drag::Line:
    case Drag::Box:
      FinishDrawing(*plot, true);
      return;
    default:
      break;
  }
  EndEditing();
}

// The common end of a gesture: the plot as the records now are, and the tools at rest.
void TPlotForm::EndEditing() {
  mouse_.Mode = Drag::None;
  view_->unsetCursor();
  double_click_active_ = false;
  // Move Plot serves one gesture: the button comes up after whatever gesture ends here, whether or
  // not the frame was moved. The selection is left as it is.
  toolbar_->MovePlotButton->setChecked(false);
  MPRFreshen(g_plots.ShownPlot);
  Replot();
}

void TPlotForm::FinishBand(MPRRec& plot, Qt::KeyboardModifiers) {
  const SmallRectRec band = Normalized(mouse_.Band);
  // A band too small to count is treated as a plain click: nothing is zoomed or selected.
  if (!BandCounts(band)) {
    EndEditing();
    return;
  }
  // With the tools hidden there is nothing to select, so a band zooms; with them shown it zooms
  // only when the Zoom button is down, and selects otherwise.
  if (!ToolBarShown() || toolbar_->ZoomBtn->isChecked()) {
    toolbar_->ZoomBtn->setChecked(false);
    // ZoomPlot returns the number of the plot to show. The gesture is ended first and the tab is
    // changed last, and `plot` is not used after this call.
    const int zoomed = ZoomPlot(g_plots.ShownPlot, band);
    MarkDocumentChanged();
    EndEditing();
    PlotTabControlChange(zoomed);
    return;
  }
  const SelectedItem first = SelectInBand(plot, band);
  // A band that adds to an existing selection leaves the earlier first item in place as the
  // reference for alignment.
  if (first_selected_.Of == SelectedItem::kNone) first_selected_ = first;
  toolbar_->AlignButton->setEnabled(first.Of != SelectedItem::kNone);
  EndEditing();
}

// Ends a drawing tool in either way: `keep` leaves the new object in the list, otherwise it is
// erased. It also serves a tool that was armed but never pressed, where the index is -1 and the
// list is left alone.
void TPlotForm::FinishDrawing(MPRRec& plot, bool keep) {
  const int index = mouse_.NewObject;
  // The upper limit is checked too, because the list may have changed since the object was
  // appended.
  if (!keep && index >= 0 && index < std::ssize(plot.Objects))
    plot.Objects.erase(plot.Objects.begin() + index);
  if (keep && index >= 0) MarkDocumentChanged();
  mouse_.NewObject = -1;
  // One arming draws one object; the user picks the tool again for the next.
  mouse_.ToolArmed = false;
  // AddLine and AddBox grab the mouse when the tool is armed. Escape and the right button come
  // here without passing through FormMouseUp, so the grab has to be released here.
  view_->releaseMouse();
  ReleaseToolButtons();
  EndEditing();
}

void TPlotForm::ReleaseToolButtons() {
  // The buttons of the tool bar and of the 3-D panel are released together, whichever of the two
  // is showing, so callers need not ask for the kind of plot.
  for (QToolButton* button : {toolbar_->LineButton, toolbar_->BoxButton, toolbar_->CircleButton,
                              panel3d_->Line3DBtn, panel3d_->Box3DBtn, panel3d_->Circle3DBtn})
    button->setChecked(false);
}

void TPlotForm::doaResize(SmallRectRec frame) {
  MPRRec* plot = Shown();
  if (!plot) return;
  // There is no mouse event to ask, so the state of Ctrl is read from the keyboard. It has the
  // same meaning as Ctrl at the end of a resize drag.
  ResizeFrame(*plot, frame, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
  MarkDocumentChanged();
  EndEditing();
}

void TPlotForm::MovePlot(int dx, int dy) {
  MPRRec* plot = Shown();
  if (!plot) return;
  zor::MovePlot(*plot, dx, dy);
  MarkDocumentChanged();
  Replot();
}

// ---- Double click and the right button

void TPlotForm::FormDblClick() {
  MPRRec* plot = Shown();
  if (!plot) return;
  // Left presses are ignored while this is set. EndEditing, ShowObjectMenu and the right-button
  // branch of FormMouseDown clear it.
  double_click_active_ = true;
  const PixelPoint at = click_point_;
  // These two tests drop a remembered text or object that is not what lies under the click, so
  // that an item chosen earlier somewhere else is not edited by mistake. With no kind left, the
  // whole selection is cleared next.
  if (selected_kind_ == SelectedItem::kText && current_text_ >= 0 && TextAt(*plot, at) != current_text_) {
    current_text_ = -1;
    selected_kind_ = SelectedItem::kNone;
  }
  if (selected_kind_ != SelectedItem::kNone && ObjectAt(*plot, at).Index != current_object_) {
    current_object_ = -1;
    selected_kind_ = SelectedItem::kNone;
  }
  if (selected_kind_ == SelectedItem::kNone) UnselectAll();
  // A selection of both texts and objects has no single editor or menu to open, so it is left
  // untouched.
  if (zor::NTextItemsSelected(*plot) > 0 && zor::NObjectItemsSelected(*plot) > 0) return;

  if (ToolBarShown()) {
    // Texts are looked up before objects, as in PressLeft, so a text lying over a box is the one
    // that opens.
    if (const int text = TextAt(*plot, at); text >= 0) {
      if (selected_kind_ != SelectedItem::kText) zor::UnselectAll(*plot);
      plot->Texts[text].Selected = true;
      current_text_ = text;
      selected_kind_ = SelectedItem::kText;
      view_->update();
      ClearUndo();
      // The dialogs are optional callbacks, and an empty one must not be called; hence the test
      // before each use here.
      if (PlotDialogs().EditText) {
        MakeUndo(PlotUndo::kTexts);
        // A false result means that there is no edit to take back, so the undo copy made just
        // before is dropped.
        if (!PlotDialogs().EditText(text)) ClearUndo();
        UnselectAll();
        Replot();
      }
      return;
    }
    MakeUndo(PlotUndo::kObjects);
    const PlotObjectHit hit = ObjectAt(*plot, at);
    if (hit.Index >= 0) {
      const PlotObjectRec& object = plot->Objects[hit.Index];
      const SelectedItem::Kind kind = SelectedItem::kObject;
      if (selected_kind_ != kind) zor::UnselectAll(*plot);
      // With objects already selected, the current one is kept and the clicked one only joins
      // them.
      if (zor::NObjectItemsSelected(*plot) == 0) current_object_ = hit.Index;
      plot->Objects[hit.Index].Selected = true;
      selected_kind_ = kind;
      if (object.Kind == ObjectKind::Picture) selected_kind_ = SelectedItem::kNone;
      view_->update();
      // The menu runs until it is dismissed, and Cut or a change of order can shift the list
      // meanwhile. `object` refers into that list, so it must not be read after this call.
      ShowObjectMenu(QCursor::pos());
      return;
    }
  }

  // Outside texts and objects the place decides. With a frame from (100, 50) to (500, 350), a
  // click at (300, 360) is in the band below, y 350 to 374, and opens the bottom axis; one at (80,
  // 200) is in the band at the left, x 60 to 99. A surface has no bottom band, and the top and
  // right bands need a second scale.
  const SmallRectRec& f = plot->Settings.Frame;
  const bool surface = !plot->Curves.empty() && plot->Curves.front().Kind == PlotKind::Surface;
  std::optional<PlotAxis> axis;
  if (!surface && InBand(f.Left, f.Bottom, f.Right, f.Bottom + kAxisBandDepth, at)) {
    axis = kBottomX;
  } else if (InBand(f.Left - kAxisBandWidth, f.Top, f.Left, f.Bottom, at)) {
    axis = kLeftY;
  } else if (X2ScaleExists(*plot) && InBand(f.Left, f.Top - kAxisBandDepth, f.Right, f.Top, at)) {
    axis = kTopX;
  } else if (Y2ScaleExists(*plot) && InBand(f.Right, f.Top, f.Right + kAxisBandWidth, f.Bottom, at)) {
    axis = kRightY;
  }
  UnselectAll();
  if (axis) {
    if (PlotDialogs().ModifyAxis && PlotDialogs().ModifyAxis(*axis)) CheckHotWire();
  } else if (!surface && IsInside(f, at)) {
    if (PlotDialogs().ModifyPlot) {
      PlotDialogs().ModifyPlot();
      // The dialog may have removed the plot, so the list is tested before more is done with it.
      if (!g_plots.PlotList.empty()) CheckHotWire();
    }
  } else {
    // A click that meets no item, axis band or plot area toggles the tools. On a surface this
    // includes clicks inside the frame.
    ShowToolBar(!ToolBarShown());
  }
  // Asked anew instead of testing `plot`, which may no longer point to a plot after a dialog has
  // run.
  if (Shown()) Replot();
}

void TPlotForm::ShowObjectMenu(QPoint global) {
  const MPRRec* plot = Shown();
  if (!plot) return;
  // Changing the order needs exactly one object to move and at least one other for it to pass.
  const bool one = zor::NObjectItemsSelected(*plot) == 1 && plot->Objects.size() > 1;
  QMenu menu;
  menu.addAction("Properties", this, &TPlotForm::Properties1Click)
      ->setEnabled(PlotDialogs().EditObject != nullptr);
  menu.addAction("Cut", this, [this] { Perform(EditOperation::Cut); });
  menu.addAction("Copy", this, &TPlotForm::CopyToClip);
  const std::pair<const char*, OrderMove> moves[] = {{"Move Forward", OrderMove::Forward},
                                                     {"Move to Front", OrderMove::ToFront},
                                                     {"Move Backward", OrderMove::Backward},
                                                     {"Move to Back", OrderMove::ToBack}};
  for (const auto& [caption, move] : moves)
    menu.addAction(caption, this, [this, move] { MoveInOrder(move); })->setEnabled(one);
  menu.exec(global);
  // exec returns after the menu has closed and the chosen action has run, so left presses are
  // taken again from here on.
  double_click_active_ = false;
}

void TPlotForm::MoveInOrder(OrderMove move) {
  MPRRec* plot = Shown();
  if (!plot) return;
  if (zor::MoveInOrder(*plot, move)) MarkDocumentChanged();
  // The objects have changed places, so the old number may now mean another object.
  current_object_ = -1;
  view_->update();
}

void TPlotForm::Properties1Click() {
  MPRRec* plot = Shown();
  if (!plot) return;
  // A selected text takes precedence over an object. Both numbers are checked before use, since
  // unselecting or undoing sets them to -1 and the list of objects may have become shorter.
  if (zor::NTextItemsSelected(*plot) == 0) {
    if (current_object_ >= 0 && current_object_ < std::ssize(plot->Objects) && PlotDialogs().EditObject)
      PlotDialogs().EditObject(current_object_);
  } else if (current_text_ >= 0 && PlotDialogs().EditText) {
    if (!PlotDialogs().EditText(current_text_)) ClearUndo();
  }
  UnselectAll();
  Replot();
}

// ---- The tool bar

void TPlotForm::ShowToolBar(bool shown) {
  MPRRec* plot = Shown();
  if (ShowsSurface()) {
    panel3d_->setVisible(shown);
    if (!shown) UnselectAll();
    plot->Settings.ToolbarVisible = shown;
    // Qt would otherwise lay the form out later, from the event loop, and the surface would be
    // fitted to the room it had before the panel appeared or went.
    layout()->activate();
    FitSurfaceView();
    view_->FitToPlot();
    return;
  }
  if (shown) {
    toolbar_->show();
    toolbar_->MoveInside(toolbar_->pos());
    toolbar_->raise();
  } else {
    toolbar_->hide();
    UnselectAll();
  }
  if (plot) {
    plot->Settings.ToolbarVisible = shown;
    StoreToolBarPlace(plot->Settings);
  }
}

void TPlotForm::PlaceToolBar() {
  const MPRRec* plot = Shown();
  if (!plot) {
    toolbar_->hide();
    panel3d_->hide();
    return;
  }
  const bool surface = ShowsSurface();
  // At most one of the two shows: the panel for a surface, the tool bar for any other plot, and
  // neither when the plot's own setting hides its tools.
  panel3d_->setVisible(surface && plot->Settings.ToolbarVisible);
  toolbar_->move(plot->Settings.ToolbarLeft, plot->Settings.ToolbarTop);
  toolbar_->setVisible(!surface && plot->Settings.ToolbarVisible);
  toolbar_->raise();
}

// The tool bar's first place is beside the frame, where a scale on the right draws its numbers and title. A
// tool bar that still has that place stands past what the plot draws there instead, and the window widens to
// hold it; the place itself is kept, so that the tool bar follows the scale as curves come and go. A place
// over the frame, which a frame grown since it was taken leaves behind, is treated the same way: the tool bar
// opens beside the plot, not on it.
void TPlotForm::MoveToolBarOffThePlot() {
  const MPRRec* plot = Shown();
  if (!plot || ShowsSurface()) return;
  const PlotSettingsRec& settings = plot->Settings;
  // Only its left edge counts: a frame set up again may have moved up or down without it.
  const bool at_first_place = settings.ToolbarLeft == settings.Frame.Right + kToolbarGap;
  const QRect frame(QPoint(settings.Frame.Left, settings.Frame.Top),
                    QPoint(settings.Frame.Right, settings.Frame.Bottom));
  const QRect inked = view_->Inked();
  // The size hint is used because the tool bar may not have been shown yet, and its actual size
  // would then mean little.
  const QRect bar(QPoint(settings.ToolbarLeft, settings.ToolbarTop), toolbar_->sizeHint());
  // Cleared before the early return below, so that a place given for an earlier plot or layout
  // does not keep StoreToolBarPlace from recording this one.
  toolbar_moved_off_.reset();
  // Both parts must hold: the place is the first one or lies over the frame, and the tool bar
  // would cover something drawn. With ink reaching to x 560, it goes to 560 + kToolbarGap; a place
  // chosen elsewhere is left alone.
  if (!(at_first_place || bar.intersects(frame)) || !bar.intersects(inked)) return;
  toolbar_->move(inked.right() + kToolbarGap, settings.Frame.Top);
  toolbar_moved_off_ = toolbar_->pos();
}

void TPlotForm::StoreToolBarPlace(PlotSettingsRec& settings) const {
  // A tool bar still where the form moved it keeps its recorded place. Once the user drags it, the
  // two positions differ and the new one is stored.
  if (toolbar_moved_off_ == toolbar_->pos()) return;
  settings.ToolbarLeft = toolbar_->x();
  settings.ToolbarTop = toolbar_->y();
}

// What every tool does first: the selection and the crosshairs go.
static void QuietTools(TPlotForm& form, PlotToolBar& toolbar) {
  if (form.NTextItemsSelected() + form.NObjectItemsSelected() > 0) form.UnselectAll();
  if (toolbar.CrossHairsButton->isChecked()) {
    toolbar.CrossHairsButton->setChecked(false);
    form.CrossHairsButtonClick();
  }
}

void TPlotForm::AddTextClick() {
  QuietTools(*this, *toolbar_);
  if (!PlotDialogs().EditText) return;
  // The copy is taken before the dialog runs, so it holds the texts without the new one. The -1
  // passed below is no index: it asks for a new text and not for an existing one.
  MakeUndo(PlotUndo::kTexts);
  PlotDialogs().EditText(-1);
  Replot();
}

void TPlotForm::AddLine() {
  QuietTools(*this, *toolbar_);
  ClearUndo();
  MakeUndo(PlotUndo::kObjects);
  ReleaseToolButtons();
  (ShowsSurface() ? panel3d_->Line3DBtn : toolbar_->LineButton)->setChecked(true);
  // This only arms the tool; FormMouseDown creates the object at the next left press. QuietTools
  // has to run earlier, as its UnselectAll resets the cursor that is set below.
  mouse_.ToolArmed = true;
  mouse_.ToolKind = ObjectKind::Line;
  view_->setCursor(Qt::CrossCursor);
  // The view holds the mouse from now until FinishDrawing, so the next press comes to it wherever
  // the pointer is.
  view_->grabMouse(Qt::CrossCursor);
}

void TPlotForm::AddBox(ObjectKind kind) {
  QuietTools(*this, *toolbar_);
  ClearUndo();
  MakeUndo(PlotUndo::kObjects);
  ReleaseToolButtons();
  if (ShowsSurface()) {
    (kind == ObjectKind::Ellipse ? panel3d_->Circle3DBtn : panel3d_->Box3DBtn)->setChecked(true);
  } else {
    (kind == ObjectKind::Ellipse ? toolbar_->CircleButton : toolbar_->BoxButton)->setChecked(true);
  }
  mouse_.ToolArmed = true;
  mouse_.ToolKind = kind;
  view_->setCursor(Qt::CrossCursor);
  view_->grabMouse(Qt::CrossCursor);
}

void TPlotForm::AlignButtonClick() {
  MPRRec* plot = Shown();
  if (!plot) return;
  ForgetUnselected(*plot, first_selected_);
  if (first_selected_.Of == SelectedItem::kNone) {
    toolbar_->AlignButton->setChecked(false);
    return;
  }
  ClearUndo();
  MakeUndo(PlotUndo::kTexts | PlotUndo::kObjects);
  toolbar_->AlignButton->setChecked(true);
  TAllignDlg::Selection selection{zor::NTextItemsSelected(*plot) + zor::NObjectItemsSelected(*plot)};
  // With a single text there is nothing else to line it up with, so its orientation tells the
  // dialog which axis it runs along. For all other selections both flags keep their defaults.
  if (selection.Count == 1 && first_selected_.Of == SelectedItem::kText) {
    const TextOrientation orientation = plot->Texts[first_selected_.Index].Orientation;
    selection.AlongXAxis = orientation == TextOrientation::Horizontal;
    selection.AlongYAxis = orientation == TextOrientation::Vertical;
  }
  TAllignDlg dialog(selection);
  if (dialog.exec() == QDialog::Accepted)
    DoAlign(static_cast<int>(dialog.HorizontalAlignment()), static_cast<int>(dialog.VerticalAlignment()));
  toolbar_->AlignButton->setChecked(false);
  // Done after DoAlign, which needs first_selected_ as the reference that the other items are
  // aligned to.
  UnselectAll();
  Replot();
}

void TPlotForm::DoAlign(int horizontal, int vertical) {
  MPRRec* plot = Shown();
  if (!plot) return;
  zor::DoAlign(*plot, horizontal, vertical, first_selected_);
  MarkDocumentChanged();
}

void TPlotForm::ZoomBtnClick() {
  // The state of the Zoom button itself is not handled here: FinishBand reads it when a band ends.
  if (cross_hairs_) {
    toolbar_->CrossHairsButton->setChecked(false);
    CrossHairsButtonClick();
  }
}

void TPlotForm::MovePlotButtonClick() {
  if (cross_hairs_) {
    toolbar_->CrossHairsButton->setChecked(false);
    CrossHairsButtonClick();
  }
}

// ---- Crosshairs

void TPlotForm::CrossHairsButtonClick() {
  toolbar_->MovePlotButton->setChecked(false);
  // The button is the source of the state, so callers must set it before calling this.
  cross_hairs_ = toolbar_->CrossHairsButton->isChecked();
  // -9999 stands for no position yet: PaintOverlay draws no cross until UpdateReadout has stored a
  // real point.
  cross_hair_.X = -9999;
  if (cross_hairs_) {
    saved_caption_ = windowTitle();
    SetupCrossHairs();
    ShowStatusBar(true);
    view_->HoldPicture();
  } else {
    ShowStatusBar(false);
    if (!saved_caption_.isEmpty()) setWindowTitle(saved_caption_);
    view_->DropPicture();
  }
}

void TPlotForm::SetupCrossHairs() {
  const MPRRec* plot = Shown();
  if (!plot) return;
  // Prepared once when a crosshair starts and used by UpdateReadout at each pointer move, so this
  // must run before the first readout.
  readout_slots_ = zor::SetupCrossHairs(*plot);
  readout_labels_ = PropertyAxisLabels(*plot);
}

void TPlotForm::StartKeyboardCrossHair() {
  const MPRRec* plot = Shown();
  if (!plot || plot->Curves.empty()) return;
  keyboard_cross_ = true;
  cross_hair_.X = -9999;
  saved_caption_ = windowTitle();
  SetupCrossHairs();
  ShowStatusBar(true);
  view_->HoldPicture();
  // The cross takes the place of the pointer. The readout is filled straight away from the current
  // pointer position, since no mouse event need follow the key press; FormKeyUp undoes all of
  // this.
  view_->setCursor(Qt::BlankCursor);
  UpdateReadout(PlotPoint(view_->mapFromGlobal(QCursor::pos())));
  view_->update();
}

void TPlotForm::ShowStatusBar(bool shown) {
  // Without this return a repeated call would resize the window again. A bar 20 pixels high turns
  // a window height of 600 into 620, and hiding it gives 600 back. Maximized, minimized and
  // floating windows keep their size.
  if (shown == status_->isVisibleTo(this)) return;
  const int height = status_->sizeHint().height();
  status_->setVisible(shown);
  if (!shown) readout_.clear();
  // The plot keeps its room: the window grows by the bar, and gives it back.
  if (isVisible() && !Frame()->isMaximized() && !Frame()->isMinimized() && !IsFloating())
    Frame()->resize(Frame()->size() + QSize(0, shown ? height : -height));
}

void TPlotForm::UpdateReadout(PixelPoint point) {
  const MPRRec* plot = Shown();
  if (!plot) return;
  const SmallRectRec& f = plot->Settings.Frame;
  // The cross stops at the frame when the pointer leaves it: with Right at 500, a pointer at x 530
  // reads the values at 500. std::clamp requires Left <= Right and Top <= Bottom.
  point.X = std::clamp(point.X, f.Left, f.Right);
  point.Y = std::clamp(point.Y, f.Top, f.Bottom);
  cross_hair_ = point;
  std::string text = CoordInfo(readout_slots_, *plot, point.X, point.Y, readout_labels_);
  // For a property plot whose first curve has a negative Source, the ordinary readout is handed on
  // with the values at the point, and PropertyStateReadout returns the text that is shown.
  if (plot->Settings.PropertyFluid > 0 && !plot->Curves.empty() && plot->Curves.front().Source < 0) {
    const auto [x, y] = PrimaryValuesAt(readout_slots_, *plot, point.X, point.Y);
    text = PropertyStateReadout(*plot, x, y, std::move(text));
  }
  readout_ = ToQString(text);
  status_->showMessage(readout_.isEmpty() ? QString() : " " + readout_);
}

// ---- Keys

bool TPlotForm::FormKeyDown(QKeyEvent* event) {
  MPRRec* plot = Shown();
  if (!plot) return false;
  // While the cross is held by Shift and Ctrl, all keys count as handled, including the repeats of
  // those two, so nothing can move items or change tabs under it.
  if (keyboard_cross_) return true;
  const auto keys = event->modifiers();
  const bool ctrl = keys & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Escape:
      animation_->EndPlay();
      // Escape gives up an armed tool together with its unfinished object, or a band in progress.
      // Other drags are not ended by it.
      if (mouse_.ToolArmed) {
        FinishDrawing(*plot, false);
      } else if (mouse_.Mode == Drag::Band) {
        view_->releaseMouse();
        EndEditing();
      }
      // During a calculation the error and the stop request belong to that run, so Escape leaves
      // them alone here.
      if (!g_run.Calculating) {
        ClearError();
        g_run.StopRequested = false;
      }
      return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
      const int key = event->key();
      // The 3-D view zooms; its focal length is kept unrounded, so that every step counts.
      if (ShowsSurface()) {
        // Down divides by the same factor that Up multiplies by, so one of each leads back: 100 to
        // 105 to 100.
        if (key == Qt::Key_Up) ZoomSurface(kSurfaceZoomStep);
        if (key == Qt::Key_Down) ZoomSurface(1 / kSurfaceZoomStep);
        return true;
      }
      const bool left_right = key == Qt::Key_Left || key == Qt::Key_Right;
      if (zor::NTextItemsSelected(*plot) + zor::NObjectItemsSelected(*plot) == 0) {
        // With nothing selected, Ctrl and an arrow shift the labels of the second scale lying in
        // that direction. Where that scale does not exist, the key falls through to changing tabs,
        // which Up and Down do not do.
        if (ctrl && !left_right && X2ScaleExists(*plot)) {
          plot->Settings.X2LabelOffset += key == Qt::Key_Up ? -1 : 1;
        } else if (ctrl && left_right && Y2ScaleExists(*plot)) {
          plot->Settings.Y2LabelOffset += key == Qt::Key_Left ? -1 : 1;
        } else {
          // Plots are numbered from 1, so the first and last tabs stop the arrows and do not wrap
          // around. The return follows at once, as `plot` is no longer the one shown.
          if (key == Qt::Key_Left && g_plots.ShownPlot > 1) PlotTabControlChange(g_plots.ShownPlot - 1);
          if (key == Qt::Key_Right && g_plots.ShownPlot < PlotCount())
            PlotTabControlChange(g_plots.ShownPlot + 1);
          return true;
        }
        MarkDocumentChanged();
        MPRFreshen(g_plots.ShownPlot);
        view_->update();
        return true;
      }
      MarkDocumentChanged();
      // A run of arrow moves is undone at once.
      if (!key_run_) {
        ClearUndo();
        MakeUndo(PlotUndo::kTexts | PlotUndo::kObjects);
        // Must follow ClearUndo, which resets this flag. The later presses of the run then leave
        // the undo copy alone.
        key_run_ = true;
      }
      // The first press moves 1 pixel and each one within 3 seconds of the last moves 5, so two
      // quick presses move 6 in all. Ctrl holds every step at 1 for fine placing.
      const bool slow = !since_key_move_.isValid() || since_key_move_.elapsed() >= kSlowKeyMoveMs || ctrl;
      const int step = slow ? 1 : kFastKeyStep;
      NudgeSelection(*plot,
                     key == Qt::Key_Left    ? -step
                     : key == Qt::Key_Right ? step
                                            : 0,
                     key == Qt::Key_Up     ? -step
                     : key == Qt::Key_Down ? step
                                           : 0);
      since_key_move_.start();
      view_->update();
      return true;
    }
    case Qt::Key_Delete:
      Perform(EditOperation::Cut);
      return true;
    default:
      break;
  }
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  // The press of Shift or Ctrl itself may come with the modifiers as they were before it.
  Qt::KeyboardModifiers held = keys;
  // If Ctrl is down and Shift follows, the event for Shift may report Ctrl alone. Adding the key
  // just pressed makes the pair complete in either order.
  if (event->key() == Qt::Key_Shift) held |= Qt::ShiftModifier;
  if (event->key() == Qt::Key_Control) held |= Qt::ControlModifier;
  // The mask includes Alt, so Shift and Ctrl count only without it. The crosshair of the tool bar
  // button takes precedence, since both would share the saved caption and the readout.
  if ((held & (both | Qt::AltModifier)) == both && !cross_hairs_) {
    if (!ShowsSurface()) {
      StartKeyboardCrossHair();
    } else if (plot->Settings.Surface.GridShown[0] && plot->Settings.Surface.GridShown[1]) {
      coordinates_shown_ = true;
      ShowSurfaceCoordinates();
    }
    return true;
  }
  return false;
}

bool TPlotForm::FormKeyUp(QKeyEvent* event) {
  // Letting Ctrl go gives the caption back even when it showed no readout.
  if (ShowsSurface() &&
      ((event->key() == Qt::Key_Shift && coordinates_shown_) || event->key() == Qt::Key_Control)) {
    coordinates_shown_ = false;
    SetCaption();
    return true;
  }
  if (!keyboard_cross_) return false;
  // Either of the two keys ends the cross. The release of any other key is taken but changes
  // nothing.
  if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control) return true;
  keyboard_cross_ = false;
  cross_hair_.X = -9999;
  view_->unsetCursor();
  ShowStatusBar(false);
  if (!saved_caption_.isEmpty()) setWindowTitle(saved_caption_);
  view_->DropPicture();
  return true;
}

// ---- Outlines

void TPlotForm::PaintOverlay(QPainter& painter) const {
  const MPRRec* plot = Shown();
  if (!plot) return;
  // The overlay draws from the records and mouse_ without changing them. The painter's pen and
  // brush are put back at the end, so the caller can go on with its own.
  painter.save();
  painter.setBrush(Qt::NoBrush);
  // The selected texts.
  QPen dotted(Qt::red, 1, Qt::DotLine);
  painter.setPen(dotted);
  for (const PlotTextRec& text : plot->Texts) {
    if (!text.Selected) continue;
    QRect r = ToQRect(TextHitRect(text));
    // A very thin text would have an outline too narrow to see: a width of 2 becomes 2 + 3 + 3 =
    // 8, with the text still in the middle.
    if (r.width() < 4) r.adjust(-3, 0, 3, 0);
    if (r.height() < 5) r.adjust(0, -3, 0, 3);
    painter.drawRect(r);
  }
  // The selected objects on their way.
  if (mouse_.Mode == Drag::Objects || mouse_.Mode == Drag::Texts) {
    for (const PlotObjectRec& object : plot->Objects) {
      if (!object.Selected || object.Locked) continue;
      painter.setPen(QPen(ToQColor(object.PenColor), 1, Qt::DashLine));
      const SmallRectRec& b = object.Bounds;
      const QRect box = ToQRect(b);
      switch (object.Kind) {
        case ObjectKind::Line:
          // Lines use the raw bounds and not the normalized box. A line from (10, 50) to (60, 20)
          // would otherwise come out as (10, 20) to (60, 50), the other diagonal.
          painter.drawLine(b.Left, b.Top, b.Right, b.Bottom);
          break;
        case ObjectKind::Rectangle:
          // ArrowSize is the diameter of the corner rounding for a rectangle, so an ArrowSize of
          // 12 gives a radius of 6.
          painter.drawRoundedRect(box, object.ArrowSize / 2.0, object.ArrowSize / 2.0);
          break;
        case ObjectKind::Ellipse:
          painter.drawEllipse(box);
          break;
        default:
          painter.drawRect(box);
          break;
      }
    }
  }
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  const SmallRectRec& f = plot->Settings.Frame;
  switch (mouse_.Mode) {
    case Drag::Plot:
    case Drag::Resize:
      painter.drawRect(ToQRect(mouse_.DragRect));
      break;
    case Drag::Band:
      painter.drawRect(ToQRect(mouse_.Band));
      break;
    case Drag::Edge:
      painter.setPen(QPen(Qt::red, 1));
      if (mouse_.Edge == FrameEdge::Left || mouse_.Edge == FrameEdge::Right) {
        painter.drawLine(mouse_.EdgePosition, f.Top, mouse_.EdgePosition, f.Bottom);
      } else {
        painter.drawLine(f.Left, mouse_.EdgePosition, f.Right, mouse_.EdgePosition);
      }
      break;
    case Drag::Line:
    case Drag::Box: {
      // A repaint can come after the list has changed and before the next mouse move resets the
      // mode, so the number is checked here as well.
      if (mouse_.NewObject < 0 || mouse_.NewObject >= std::ssize(plot->Objects)) break;
      const PlotObjectRec& object = plot->Objects[mouse_.NewObject];
      const SmallRectRec& b = object.Bounds;
      if (object.Kind == ObjectKind::Line) {
        painter.setPen(QPen(ToQColor(object.PenColor), 1));
        painter.drawLine(b.Left, b.Top, b.Right, b.Bottom);
      } else {
        painter.setPen(QPen(Qt::black, 1));
        if (object.Kind == ObjectKind::Ellipse) {
          painter.drawEllipse(ToQRect(b));
        } else {
          painter.drawRoundedRect(ToQRect(b), object.ArrowSize / 2.0, object.ArrowSize / 2.0);
        }
      }
      break;
    }
    default:
      break;
  }
  if ((cross_hairs_ || keyboard_cross_) && cross_hair_.X != -9999) {
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(f.Left, cross_hair_.Y, f.Right, cross_hair_.Y);
    painter.drawLine(cross_hair_.X, f.Bottom, cross_hair_.X, f.Top);
  }
  // The grip at the far corner, while the plot is being edited.
  if (ToolBarShown() && mouse_.Mode == Drag::None) {
    painter.setPen(QPen(palette().mid().color(), 1));
    // Three slanted strokes, each starting on the bottom edge and ending 2 pixels right of the
    // frame. For d = 3 the stroke runs from (Right - 1, Bottom) to (Right + 2, Bottom - 3), for d
    // = 9 from (Right - 7, Bottom) to (Right + 2, Bottom - 9).
    for (int d = 3; d <= 9; d += 3) painter.drawLine(f.Right + 2 - d, f.Bottom, f.Right + 2, f.Bottom - d);
  }
  painter.restore();
}

}  // namespace zor
