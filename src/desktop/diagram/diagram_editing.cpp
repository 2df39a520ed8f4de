/*
 * Turns the mouse, key, menu and tool bar input of a diagram window in edit mode into changes of
 * the shared g_diagram, and paints the window's objects and gesture outlines. A press chooses a
 * gesture, mouse moves advance it and the release completes it; the layer keeps that gesture, the
 * selection and the in-place editor of formatted texts between events. Edits such as
 * DeleteSelection keep an order: backup first, then the change, then syncing the control widgets
 * and refreshing the tool bar. UpdateToolbarButtons also opens and closes the text editor, so a
 * change of selection has to be followed by it. The selection and the editor name objects by id,
 * since positions in ObjectList shift when objects come and go.
 */
#include "desktop/diagram/diagram_editing.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolBar>
#include <cmath>
#include <functional>
#include <optional>

#include "desktop/diagram/diagram_controls.h"
#include "desktop/diagram/diagram_dialogs.h"
#include "desktop/diagram/formatted_text_editor.h"
#include "desktop/diagram/hot_area_dialog.h"
#include "desktop/diagram/object_painter.h"
#include "desktop/plot/plot_object_dialogs.h"
#include "desktop/toolkit/alignment_dialog.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/drawing.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/metafile_player.h"
#include "desktop/toolkit/paste_special_dialog.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/rich_text_document.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/diagram/copied_items.h"
#include "engine/diagram/drawing_tools.h"
#include "engine/diagram/grouping.h"
#include "engine/diagram/undo.h"
#include "engine/documents/drawing/diagram_clipboard.h"
#include "engine/equations/problem.h"
#include "engine/equations/variable.h"
#include "engine/platform/clock.h"

namespace zor {
namespace {

// A press shorter than this never moves what it pressed, however far the mouse went.
constexpr int64_t kLeastDragMilliseconds = 250;
// Holding Ctrl+Shift with an arrow keeps moving the hot area found first.
constexpr int64_t kNudgeRepeatMilliseconds = 100;
constexpr int kTextRepaintMargin = 4;
constexpr int kWholeWindowMargin = 20;
constexpr int kPastedPictureCorner = 20;
// A pasted picture is shrunk as soon as 1.05 times its size exceeds the client area, so that it
// ends up a little smaller than the window. A picture of 1000 by 500 in a client area of 800 by
// 600 gives 1.05 * 1.25 = 1.3125 and becomes 762 by 381.
constexpr double kPictureFitMargin = 1.05;
constexpr int kFormattedTextInset = 5;

QRect ToRect(const SmallRectRec& rect) { return SmallRectToRect(Normalized(rect)); }
DiagramPoint ToPoint(QPoint point) { return {point.x(), point.y()}; }

// Names the open document among every document that any running copy of the program has had open.
QByteArray DocumentTag() {
  // The process id tells running copies apart and the generation tells apart the documents of one
  // copy: process 4120 with generation 3 gives "4120:3". CopytoClip stores the tag with the items,
  // and PasteOwnFormats compares it to learn whether they come from this document.
  return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
         QByteArray::number(g_problem.Generation);
}

// One edge with the marker value is enough to make a text unmeasured. Callers that unite or
// repaint rectangles skip such a text, because the marker is not a coordinate and would distort
// the result.
bool IsMeasured(const DiagramTextRec& text) {
  return text.Bounds.Right != kUnmeasuredDiagramText && text.Bounds.Bottom != kUnmeasuredDiagramText;
}

PressKeys KeysOf(Qt::KeyboardModifiers modifiers) {
  return {.Shift = modifiers.testFlag(Qt::ShiftModifier), .Ctrl = modifiers.testFlag(Qt::ControlModifier)};
}

bool CtrlAndShift(Qt::KeyboardModifiers modifiers) {
  return modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::ShiftModifier);
}

// Asks for the keyboard's state at the moment of the call. Copy, paste and zoom arrive through
// menus and actions, which bring no mouse or key event to read the modifiers from.
bool CtrlHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

// What moves with a drag step, to repaint where it was and where it went.
std::vector<QRect> SelectedRects(int window_no) {
  std::vector<QRect> rects;
  for (const DiagramObject& item : g_diagram.ObjectList) {
    if (item.Object.Selected && item.Object.DiagramWindow == window_no)
      rects.push_back(ObjectRepaintRect(item.Object));
  }
  for (const DiagramTextRec& text : g_diagram.TextList) {
    if (!text.Selected || text.WindowNo != window_no || !IsMeasured(text)) continue;
    rects.push_back(
        ToRect(text.Bounds)
            .adjusted(-kTextRepaintMargin, -kTextRepaintMargin, kTextRepaintMargin, kTextRepaintMargin));
  }
  return rects;
}

// Opposite corners share a diagonal arrow because they stretch along the same line. A code that
// names no handle gets the cursor for moving the whole object.
Qt::CursorShape CursorOf(HitCode code) {
  switch (code) {
    case HitCode::LineStart:
    case HitCode::LineEnd:
      return Qt::SizeAllCursor;
    case HitCode::TopLeft:
    case HitCode::BottomRight:
      return Qt::SizeFDiagCursor;
    case HitCode::TopMiddle:
    case HitCode::BottomMiddle:
      return Qt::SizeVerCursor;
    case HitCode::TopRight:
    case HitCode::BottomLeft:
      return Qt::SizeBDiagCursor;
    case HitCode::RightMiddle:
    case HitCode::LeftMiddle:
      return Qt::SizeHorCursor;
    default:
      return Qt::DragMoveCursor;
  }
}

// Objects first and texts over them, as the window shows them, without selection marks.
void DrawItems(QPainter& painter, int window_no, bool with_texts, const std::function<bool(bool)>& wanted) {
  // The predicate is asked with each item's Selected flag, so the same routine draws the whole
  // window when it answers true and just the selection when it returns the flag.
  const ObjectPainting painting{.ShowSelection = false, .Metafile = true};
  for (const DiagramObject& item : g_diagram.ObjectList) {
    if (item.Object.DiagramWindow == window_no && wanted(item.Object.Selected))
      DrawDiagramObject(painter, item, painting);
  }
  if (!with_texts) return;
  const DrawTarget target;
  for (const DiagramTextRec& text : g_diagram.TextList) {
    if (text.WindowNo != window_no || !wanted(text.Selected)) continue;
    // Objects lose their marks through ShowSelection, but a text carries the flag in its record. A
    // copy is changed, so that drawing a picture leaves the selection in the diagram as it is.
    DiagramTextRec shown = text;
    shown.Selected = false;
    DrawTextLayout(painter, shown, LayOutText(shown, target), target);
  }
}

// The check boxes and radio groups of a window that a picture of it shows.
std::vector<const ChoiceControl*> VisibleChoiceControls(int window_no) {
  // The pointers lead into the lists of g_diagram, so they are good only until a control is added
  // or removed there; use them at once.
  std::vector<const ChoiceControl*> controls;
  for (const CheckBoxRec& box : g_diagram.CheckBoxList)
    if (box.WindowNo == window_no && !box.Hidden) controls.push_back(&box);
  for (const RadioGroupRec& group : g_diagram.RadioGroupList)
    if (group.WindowNo == window_no && !group.Hidden) controls.push_back(&group);
  return controls;
}

void DrawChoiceCaption(QPainter& painter, const ChoiceControl& control, const QRect& rect, int flags) {
  // Points become pixels at 72 points to the inch: with 96 pixels per inch, 9 points would be 12
  // pixels. Multiplying before dividing keeps a whole-number division from losing more than a
  // fraction of a pixel.
  painter.setFont(IndexFont(0, control.FontSize * kDrawingPixelsPerInch / 72, control.FontStyle));
  painter.setPen(ToQColor(control.FontColor));
  painter.drawText(rect, flags, ToQString(control.Caption));
}

// Check boxes and radio groups as pictures, for a copy of the whole window: widgets do not go into metafiles.
void DrawChoiceControls(QPainter& painter, int window_no) {
  // Font, pen and brush change many times below; the matching restore hands the painter back as it
  // came.
  painter.save();
  for (const CheckBoxRec& box : g_diagram.CheckBoxList) {
    if (box.WindowNo != window_no || box.Hidden) continue;
    const QRect rect = ToRect(box.Bounds);
    painter.fillRect(rect, ToQColor(box.BackColor));
    // The square spans 12 pixels from the left edge, so the caption, which starts 16 pixels in,
    // stays clear of it.
    const QRect square(rect.left(), rect.top() + 2, 12, 12);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(square);
    if (box.Checked) {
      painter.drawLine(square.topLeft(), square.bottomRight());
      painter.drawLine(square.topRight(), square.bottomLeft());
    }
    DrawChoiceCaption(painter, box, rect.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop);
  }
  for (const RadioGroupRec& group : g_diagram.RadioGroupList) {
    if (group.WindowNo != window_no || group.Hidden) continue;
    const QRect rect = ToRect(group.Bounds);
    painter.fillRect(rect, ToQColor(group.BackColor));
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    // The frame starts 6 pixels down so that its top line runs behind the caption and not above
    // it. The right and bottom are drawn in by 1 because drawRect puts its outline one pixel
    // beyond the rectangle there.
    painter.drawRect(rect.adjusted(0, 6, -1, -1));
    // The caption interrupts the frame.
    painter.setFont(IndexFont(0, group.FontSize * kDrawingPixelsPerInch / 72, group.FontStyle));
    const QRect caption = painter.boundingRect(rect.adjusted(8, -2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                                               ToQString(group.Caption));
    painter.fillRect(caption.adjusted(-2, 0, 2, 0), ToQColor(group.BackColor));
    DrawChoiceCaption(painter, group, rect.adjusted(8, -2, 0, 0), Qt::AlignLeft | Qt::AlignTop);
    const int count = static_cast<int>(group.Buttons.size());
    const int columns = std::max(group.Columns, 1);
    // Buttons fill one column downwards before the next begins. Five buttons in 2 columns give (5
    // + 1) / 2 = 3 rows, so the fourth button opens the second column. The lower bound of 1
    // matters for one button in 3 columns, where 2 / 3 is 0 and the divisions by rows below would
    // fail.
    const int rows = std::max(1, columns == 1 ? count : (count + 1) / columns);
    for (int k = 1; k <= count; ++k) {
      const int column = (k - 1) / rows;
      const int x = rect.left() + 5 + column * rect.width() / columns;
      // The height is split into one part more than there are rows, which leaves room above the
      // first row and below the last. Three rows in a height of 100 start 22, 47 and 72 pixels
      // below the top.
      const int y = rect.top() + ((k - 1) % rows + 1) * rect.height() / (rows + 1) - 3;
      painter.setPen(Qt::black);
      painter.setBrush(Qt::white);
      painter.drawEllipse(QRect(x, y, 11, 11));
      if (k - 1 == group.ChosenIndex) {
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRect(x + 3, y + 3, 5, 5));
      }
      // Copies just the ChoiceControl part of the group, so that each entry takes over the group's
      // font and colour and only the caption is replaced.
      ChoiceControl entry = group;
      entry.Caption = group.Buttons[k - 1].Caption;
      DrawChoiceCaption(painter, entry, QRect(x + 15, y - 2, rect.width() / columns - 20, 16),
                        Qt::AlignLeft | Qt::AlignVCenter);
    }
  }
  painter.restore();
}

std::string ToStdBytes(const QByteArray& bytes) { return std::string(bytes.constData(), bytes.size()); }

// Gives the first match in list order, or null. The pointer leads into ObjectList and must not be
// kept over anything that adds or removes objects.
DiagramObject* SelectedFormattedText(int window_no) {
  for (DiagramObject& item : g_diagram.ObjectList) {
    const PlotObjectRec& object = item.Object;
    if (object.Selected && object.DiagramWindow == window_no && object.Kind == ObjectKind::FormattedText)
      return &item;
  }
  return nullptr;
}

// Tells when the right mouse button goes down and up on a widget.
class RightButtonWatcher : public QObject {
 public:
  RightButtonWatcher(QObject* parent, std::function<void(bool)> changed)
      : QObject(parent), changed_(std::move(changed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      changed_(press);
      // The press and the release of the right button end here, so the watched button doesn't
      // react to them; other events take the usual way.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(bool)> changed_;
};

// Shows the key presses that reach a widget, which still receives them.
class KeyWatcher : public QObject {
 public:
  KeyWatcher(QObject* parent, std::function<void(const QKeyEvent&)> pressed)
      : QObject(parent), pressed_(std::move(pressed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The callback runs before the widget itself handles the key, so it sees the state from before
    // the key's effect.
    if (event->type() == QEvent::KeyPress) pressed_(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(const QKeyEvent&)> pressed_;
};

// The step that an arrow key moves by; none for another key.
std::optional<QPoint> ArrowStep(int key) {
  switch (key) {
    case Qt::Key_Left:
      return QPoint(-1, 0);
    case Qt::Key_Right:
      return QPoint(1, 0);
    case Qt::Key_Up:
      return QPoint(0, -1);
    case Qt::Key_Down:
      return QPoint(0, 1);
    default:
      return std::nullopt;
  }
}

// Lets the author drag the tool bar by its empty parts, anywhere in the window; the window keeps its place.
class ToolBarDragger : public QObject {
 public:
  ToolBarDragger(QWidget* panel, TDiagramForm& form) : QObject(panel), panel_(panel), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
        event->type() != QEvent::MouseButtonRelease) {
      return QObject::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The panel moves under the cursor during the drag, which shifts its local coordinates as
    // well. Steps are therefore measured in global coordinates.
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton) return false;
        last_ = global;
        dragging_ = true;
        panel_->setCursor(Qt::DragMoveCursor);
        return true;
      case QEvent::MouseMove:
        if (!dragging_) return false;
        {
          const QPoint moved = panel_->pos() + global - last_;
          // Only the left and the top are limited: from x = 3 a step of -10 ends at 0 and not at
          // -7. The last cursor position is still brought up to date afterwards, so the panel
          // follows again as soon as the mouse turns back.
          panel_->move(std::max(moved.x(), 0), std::max(moved.y(), 0));
          const QPoint at = form_.Canvas()->mapFromGlobal(global);
          form_.ShowStatus(QString(" Cursor: %1, %2").arg(at.x()).arg(at.y()), " Moving Toolbar");
        }
        last_ = global;
        return true;
      default:
        // Ends the drag and tells in the same step whether there was one. A release without a drag
        // is passed on and neither stores a position nor marks the document as changed.
        if (!std::exchange(dragging_, false)) return false;
        panel_->unsetCursor();
        // Only the corner is recorded; right and bottom repeat it, so the stored rectangle has no
        // extent.
        form_.Record().ToolBar = {panel_->x(), panel_->y(), panel_->x(), panel_->y()};
        MarkDocumentChanged();
        return true;
    }
  }

 private:
  QWidget* panel_;
  TDiagramForm& form_;
  QPoint last_;
  bool dragging_ = false;
};

// The name that binds an item to its variables: what stands before ".LEFT" in its left variable's name.
QString ItemName(int left_var) {
  // The mark is looked for in the upper-case name, so its spelling doesn't matter, while the
  // result is cut from the name as written: "Pump1.Left" gives "Pump1". A number without a
  // variable or a name without the mark gives an empty string, which the descriptions below take
  // as unnamed.
  const VariableRec* variable = MainModule().Variables.Find(left_var);
  if (!variable) return {};
  const size_t mark = variable->UpperName.find(".LEFT");
  return mark == std::string::npos ? QString() : ToQString(variable->Name.substr(0, mark));
}

QString DescribeText(const DiagramTextRec& text) {
  const VariableRec* variable = MainModule().Variables.Find(text.VarNo);
  const QString variable_name = variable ? ToQString(variable->Name) : "????";
  const QString name = ItemName(text.LeftVar);
  switch (text.Kind) {
    case TextItemKind::Input:
      return " Text input for variable " + variable_name + (name.isEmpty() ? "" : "   Name: " + name);
    case TextItemKind::Output:
      return " Text output for variable " + variable_name + (name.isEmpty() ? "" : "   Name: " + name);
    case TextItemKind::Static:
      break;
  }
  return " Static text item" + (name.isEmpty() ? QString() : " name: " + name);
}

QString DescribeObject(const DiagramObject& item) {
  QString kind;
  switch (item.Object.Kind) {
    case ObjectKind::Line:
      kind = " Line";
      break;
    case ObjectKind::Rectangle:
      kind = " Rectangle";
      break;
    case ObjectKind::Ellipse:
      kind = " Circle";
      break;
    case ObjectKind::Picture:
      // Groups share the object kind of pictures, since they are shown by a picture rendered from
      // their members; the flag alone tells them apart.
      kind = item.IsGroup ? " Group" : " Picture (metafile)";
      break;
    case ObjectKind::FormattedText:
      kind = " Paragraph";
      break;
    default:
      break;
  }
  const QString name = ItemName(item.Object.PositionVar[0]);
  return kind + (name.isEmpty() ? QString() : " name: " + name);
}

}  // namespace

void InstallDiagramEditing() {
  SetDiagramLayerFactory([](TDiagramForm& form) { return std::make_unique<DiagramEditingLayer>(form); });
}

// Null when the form has no layer or a layer of another class, so the result has to be tested.
DiagramEditingLayer* EditingLayerOf(TDiagramForm& form) {
  return dynamic_cast<DiagramEditingLayer*>(form.Layer());
}

// The callback given to the editor uses editor_ only when it is called, by which time the member
// is set. It looks the object up by id, as it may be gone, and passes the centre of its bounds so
// that Properties finds it like a double click there. UpdateToolbarButtons comes last because it
// needs every action that is made in this constructor.
DiagramEditingLayer::DiagramEditingLayer(TDiagramForm& form)
    : form_(form), editor_(new FormattedTextEditor(form.Canvas(), [this] {
        if (const DiagramObject* item = FindObject(g_diagram, editor_->Object()))
          Properties(ToRect(item->Object.Bounds).center(), {});
      })) {
  editor_->installEventFilter(
      new KeyWatcher(editor_, [this](const QKeyEvent& event) { EditorKeyPress(event); }));
  QToolBar* tools = form_.Tools();
  tools->addSeparator();
  line_action_ = tools->addAction(Icon("diagram_line"), "Add line", [this] { StartLineTool(); });
  rectangle_action_ = tools->addAction(Icon("diagram_rectangle"), "Add rectangle",
                                       [this] { StartBoxTool(ObjectKind::Rectangle); });
  ellipse_action_ =
      tools->addAction(Icon("diagram_ellipse"), "Add ellipse", [this] { StartBoxTool(ObjectKind::Ellipse); });
  // A click on a checkable action toggles it before its handler runs, so a second click on an
  // active tool would release it. StartLineTool and StartBoxTool set the check themselves for that
  // reason.
  for (QAction* tool : {line_action_, rectangle_action_, ellipse_action_}) tool->setCheckable(true);
  // The right mouse button on the line tool draws one line after another for as long as it is held.
  if (QWidget* button = tools->widgetForAction(line_action_)) {
    button->installEventFilter(new RightButtonWatcher(button, [this](bool held) {
      // Letting go only ends the repetition. A line tool that is armed at that moment still draws
      // one more line before FinishTool drops it.
      repeat_lines_ = held;
      if (held && gesture_ != Gesture::LineTool) StartLineTool();
    }));
  }
  tools->addSeparator();
  align_action_ = tools->addAction(Icon("diagram_align"), "Align", [this] { Align(); });
  // Held down while its dialog runs.
  align_action_->setCheckable(true);
  group_action_ = tools->addAction(Icon("diagram_group"), "Group", [this] { Group(); });
  ungroup_action_ = tools->addAction(Icon("diagram_ungroup"), "Ungroup", [this] { Ungroup(); });
  grid_action_ = tools->addAction(Icon("diagram_grid"), "Grid");
  grid_action_->setCheckable(true);
  // The triggered signal comes from the user's click and not from setChecked. UpdateToolbarButtons
  // can therefore show the state of the grid without opening its dialog.
  QObject::connect(grid_action_, &QAction::triggered, &form_, [this](bool shown) { ChooseGrid(shown); });
  tools->addAction(Icon("diagram_clear"), "Clear", [this] {
    // The reset that follows drops the editor's object, the selection and the search results,
    // which could still name items from before the clearing.
    form_.Clear();
    DiagramReplaced();
  });
  if (QWidget* panel = tools->parentWidget()) {
    auto* dragger = new ToolBarDragger(panel, form_);
    panel->installEventFilter(dragger);
    tools->installEventFilter(dragger);
  }
  UpdateToolbarButtons();
}

// Call this before the change, as it records the diagram as it stands. The client size goes along
// because Undo resizes the form when the size that comes back differs.
void DiagramEditingLayer::TakeBackup() {
  MakeBackup(g_diagram, WindowNo(), form_.ClientSize().width(), form_.ClientSize().height());
}

// --- Painting
// --------------------------------------------------------------------------------------------------

QRect DiagramEditingLayer::PaintObjects(QPainter& painter, const DrawTarget& target) {
  // True from the first drag step until the release, while the selection handles are left out.
  // DragStep repaints the canvas once at its start so that the old handles disappear.
  const bool moving = gesture_ == Gesture::Items && backup_taken_;
  const ObjectPainting painting{
      .Target = target,
      .ShowSelection = !target.Printing && form_.IsEditMode() && !moving,
      .RunModeText = [this](DiagramItemId object) { return form_.RunModeText(object); }};
  // The editor shows the formatted text that it edits.
  const DiagramItemId edited = !target.Printing && editor_->isVisible() ? editor_->Object() : 0;
  // In edit mode objects stand where they are stored, so those outside a drag step's repaint are passed over.
  const bool clipped = painter.hasClipping() && !target.RunMode && !target.Printing;
  const QRect clip = clipped ? painter.clipBoundingRect().toAlignedRect() : QRect();
  // Unites the rectangles of all the window's objects, drawn or not. An object outside the clip
  // adds its stored bounds, so a partial repaint doesn't report a smaller extent than a full one.
  QRect extent;
  for (const DiagramObject& item : g_diagram.ObjectList) {
    if (item.Object.DiagramWindow != WindowNo()) continue;
    if (clipped && !ObjectRepaintRect(item.Object).intersects(clip)) {
      extent |= SmallRectToRect(Normalized(item.Object.Bounds));
      continue;
    }
    // With the editor lying over it, this object is drawn just for the sake of its handles. It is
    // left out altogether when handles are off, as during a drag.
    if (item.Id == edited) {
      if (painting.ShowSelection) DrawDiagramObject(painter, item, {.Target = target, .ShowSelection = true});
      extent |= SmallRectToRect(Normalized(item.Object.Bounds));
      continue;
    }
    extent |= DrawDiagramObject(painter, item, painting);
  }
  return extent;
}

void DiagramEditingLayer::PaintOverlay(QPainter& painter) {
  // An armed tool has nothing to show before the canvas is pressed. The down time is 0 from arming
  // until that press and so serves as the mark for it.
  const bool tool = gesture_ == Gesture::LineTool || gesture_ == Gesture::BoxTool;
  if (!(gesture_ == Gesture::Band || gesture_ == Gesture::HotArea || gesture_ == Gesture::Picture ||
        (tool && down_time_ != 0)))
    return;
  painter.save();
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  if (gesture_ == Gesture::Picture) {
    painter.drawRect(picture_rect_);
  } else if (gesture_ == Gesture::LineTool) {
    painter.drawLine(down_point_, last_point_);
  } else if (gesture_ == Gesture::BoxTool && tool_kind_ == ObjectKind::Ellipse) {
    painter.drawEllipse(GestureRect());
  } else {
    painter.drawRect(GestureRect());
  }
  painter.restore();
}

// From the press to the cursor, the cursor's own pixel left out as in the stored rectangles.
QRect DiagramEditingLayer::GestureRect() const {
  // The smaller coordinate and the absolute distance allow a drag in any direction. A press at 30,
  // 25 with the cursor at 10, 10 gives a rectangle at 10, 10 of 20 by 15, whose last pixel is 29,
  // 24.
  return QRect(std::min(down_point_.x(), last_point_.x()), std::min(down_point_.y(), last_point_.y()),
               std::abs(last_point_.x() - down_point_.x()), std::abs(last_point_.y() - down_point_.y()));
}

void DiagramEditingLayer::Repaint(const QRect& rect) { form_.myInvalidate(rect); }
void DiagramEditingLayer::RepaintAll() { form_.Canvas()->update(); }

void DiagramEditingLayer::Unselect() {
  UnselectAll(g_diagram, selection_, WindowNo());
  form_.UnselectAll();
  RepaintAll();
}

// --- The mouse
// -------------------------------------------------------------------------------------------------

bool DiagramEditingLayer::MousePress(QMouseEvent& event, QPoint point) {
  if (form_.IsRunMode()) return false;
  const bool left = event.button() == Qt::LeftButton;
  if (gesture_ == Gesture::LineTool || gesture_ == Gesture::BoxTool) {
    if (!left) return CancelGesture(), true;
    down_point_ = last_point_ = point;
    down_time_ = TickCount();
    return true;
  }
  if (!left) {
    CancelGesture();
    return true;
  }
  if (!form_.UnloadHide()) return true;
  // Properties sets this flag when it opens a dialog. The next left press is then swallowed and
  // clears the flag, so that it neither changes the selection nor starts a drag.
  if (std::exchange(ignore_next_click_, false)) return true;
  form_.Canvas()->setFocus();

  down_point_ = last_point_ = point;
  down_time_ = TickCount();
  gesture_ = Gesture::None;
  backup_taken_ = false;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const DiagramPoint at = ToPoint(point);

  // The tests run by priority, and the first that matches decides: a text, then Ctrl+Shift for
  // drawing a new hot area, then an existing hot area, then an object, and last the empty ground.
  // Changing the order changes what a press takes where items overlap.
  if (const int text = HitText(g_diagram, WindowNo(), at, false); text >= 0) {
    PressText(g_diagram, selection_, WindowNo(), text, KeysOf(modifiers));
    form_.SetCurrentText(selection_.CurrentText);
    gesture_ = Gesture::Items;
    form_.Canvas()->setCursor(Qt::DragMoveCursor);
  } else if (CtrlAndShift(modifiers)) {
    gesture_ = Gesture::HotArea;
  } else if (const int area = HitHotArea(g_diagram, WindowNo(), at, false); area > 0) {
    // HitHotArea counts from 1 and gives 0 for none, hence the index one lower. The gesture stays
    // None, so a press on a hot area doesn't drag anything.
    if (TDiagramForm* child = DiagramWindow(g_diagram.HotAreaList[area - 1].ChildWindowNo))
      child->BringToFront();
  } else if (const ObjectHit hit = HitObject(g_diagram, WindowNo(), at); hit) {
    if (hit.NearVerticalLine) PlaySignal(Signal::WarningSound);
    // When PressObject returns false no gesture starts, and moving the mouse then drags nothing.
    if (PressObject(g_diagram, selection_, WindowNo(), hit, KeysOf(modifiers))) {
      hit_code_ = hit.Code;
      gesture_ = Gesture::Items;
      form_.Canvas()->setCursor(CursorOf(hit.Code));
    }
  } else {
    if (hit.NearVerticalLine) PlaySignal(Signal::WarningSound);
    Unselect();
    // A press on the background picture moves it, and without Ctrl everything else of the window with it.
    picture_rect_ = form_.BackgroundRect();
    // Shift on the background picture starts a selection band instead of moving the picture, which
    // makes it possible to band items that lie on it.
    const bool on_picture = !modifiers.testFlag(Qt::ShiftModifier) && picture_rect_.contains(point);
    gesture_ = on_picture ? Gesture::Picture : Gesture::Band;
  }
  UpdateCurrentItems(g_diagram, selection_, WindowNo());
  RepaintAll();
  UpdateToolbarButtons();
  return true;
}

bool DiagramEditingLayer::MouseMove(QMouseEvent& event, QPoint point) {
  if (form_.IsRunMode()) return false;
  switch (gesture_) {
    case Gesture::None:
      ShowHoverCursor(point);
      return false;
    case Gesture::Items:
      // With a press at tick 1000, a move at 1250 is still ignored and one at 1251 makes the first
      // step. The last point is still that of the press then, so the step covers the whole
      // distance and the items catch up with the cursor.
      if ((event.buttons() & Qt::LeftButton) && TickCount() - down_time_ > kLeastDragMilliseconds) {
        form_.ShowStatus(QString(" Cursor: %1, %2").arg(point.x()).arg(point.y()), " Moving selected items");
        DragStep(point, event.modifiers());
      }
      return true;
    case Gesture::Picture: {
      form_.ShowStatus(QString(" Cursor: %1, %2").arg(point.x()).arg(point.y()), " Moving object");
      const QRect before = picture_rect_;
      // Only the outline follows the mouse. The diagram stays untouched until MouseRelease moves
      // the picture once by the full distance.
      picture_rect_.translate(point - last_point_);
      last_point_ = point;
      form_.Canvas()->setCursor(event.modifiers().testFlag(Qt::ControlModifier) ? Qt::DragCopyCursor
                                                                                : Qt::DragMoveCursor);
      Repaint(before.adjusted(-2, -2, 2, 2));
      Repaint(picture_rect_.adjusted(-2, -2, 2, 2));
      return true;
    }
    case Gesture::LineTool:
    case Gesture::BoxTool:
      if (down_time_ == 0) return true;
      [[fallthrough]];
    case Gesture::Band:
    case Gesture::HotArea: {
      if (gesture_ == Gesture::HotArea)
        form_.ShowStatus(QString(" Cursor: %1, %2").arg(point.x()).arg(point.y()),
                         " Creating new child Diagram window");
      const QRect before = GestureRect();
      last_point_ = point;
      if (gesture_ == Gesture::LineTool && event.modifiers().testFlag(Qt::ShiftModifier)) {
        // The constrained end replaces the cursor position so that the outline shows the line that
        // will be stored. FinishTool constrains again from the point of the release.
        const DiagramPoint end = ConstrainedLineEnd(ToPoint(down_point_), ToPoint(point));
        last_point_ = {end.X, end.Y};
      }
      Repaint(before.adjusted(-2, -2, 2, 2));
      Repaint(GestureRect().adjusted(-2, -2, 2, 2));
      return true;
    }
  }
  return true;
}

void DiagramEditingLayer::DragStep(QPoint point, Qt::KeyboardModifiers keys) {
  // Waiting for the first step means that a mere click takes no backup. It has to come before the
  // move to hold the old positions, and the flag keeps later steps of the same drag from replacing
  // it.
  if (!backup_taken_) {
    TakeBackup();
    backup_taken_ = true;
    RepaintAll();  // the handles go while the items move
  }
  const int dx = point.x() - last_point_.x();
  const int dy = point.y() - last_point_.y();
  if (dx == 0 && dy == 0) return;
  std::vector<QRect> rects = SelectedRects(WindowNo());

  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  DiagramObject* anchor =
      selection_.Anchor.Kind == AnchorKind::Object ? FindObject(g_diagram, selection_.Anchor.Id) : nullptr;
  // Several selected objects, or a drag that began on something other than a selected object, move
  // as a whole. A single object that was pressed goes the other way, where the part that was taken
  // hold of decides between moving and reshaping it.
  if (counts.Objects > 1 || !anchor || !anchor->Object.Selected) {
    MoveSelected(g_diagram, WindowNo(), dx, dy);
  } else {
    if (!anchor->Object.Locked) {
      const PlotObjectRec& object = anchor->Object;
      // For a picture that shows a plot, this flag means that the aspect is kept, as if Shift were
      // held all the time.
      const bool plot_keeps_ratio =
          object.Kind == ObjectKind::Picture && object.ShownPlotNo > 0 && object.OneArrow;
      DragObjectPart(*anchor, hit_code_, ToPoint(point), dx, dy,
                     keys.testFlag(Qt::ShiftModifier) || plot_keeps_ratio);
    }
    // The pressed object was dealt with above, or stays because it is locked. Only the other
    // selected items move here; including objects would shift it a second time.
    MoveSelected(g_diagram, WindowNo(), dx, dy, /*objects=*/false);
  }
  for (const QRect& rect : SelectedRects(WindowNo())) rects.push_back(rect);
  for (const QRect& rect : rects) Repaint(rect);
  // The editor is a widget over the canvas, so repainting doesn't move it and it has to be placed
  // at the new bounds.
  if (const DiagramObject* edited = FindObject(g_diagram, editor_->Object()))
    editor_->Place(edited->Object.Bounds);
  last_point_ = point;
  form_.Controls().Sync();
  MarkDocumentChanged();
}

bool DiagramEditingLayer::MouseRelease(QMouseEvent& event, QPoint point) {
  if (form_.IsRunMode()) return false;
  if (event.button() != Qt::LeftButton) return true;
  switch (gesture_) {
    case Gesture::None:
      return false;
    case Gesture::Items:
      // Dragging a handle can change an object's shape. The stored ratios are taken anew once at
      // the end, and not at all when nothing was dragged.
      if (backup_taken_) UpdateAspectRatios(g_diagram, WindowNo());
      break;
    case Gesture::Band:
      SelectInBand(g_diagram, selection_, WindowNo(), RectToSmallRect(GestureRect()));
      SetFirstSelectedText(g_diagram, selection_, WindowNo());
      UpdateCurrentItems(g_diagram, selection_, WindowNo());
      break;
    case Gesture::HotArea:
      // The gesture and its outline are gone before MakeHotArea is called, so events that arrive
      // while it runs find no drag in progress.
      gesture_ = Gesture::None;
      RepaintAll();
      MakeHotArea(form_, GestureRect());
      break;
    case Gesture::Picture:
      // Releasing on the point of the press leaves the diagram and its backup alone. Otherwise the
      // whole distance is applied in one move, and it is Ctrl at the release, not at the press,
      // that decides whether the other items stay.
      if (point != down_point_) {
        TakeBackup();
        const QPoint moved = point - down_point_;
        MoveWindowPicture(g_diagram, WindowNo(), moved.x(), moved.y(),
                          !event.modifiers().testFlag(Qt::ControlModifier));
        form_.Controls().Sync();
        MarkDocumentChanged();
      }
      break;
    case Gesture::LineTool:
    case Gesture::BoxTool:
      // A release without a press on the canvas leaves the tool armed. FinishTool clears the
      // gesture itself and may arm the line tool again, so the common ending below must not run
      // after it.
      if (down_time_ != 0) FinishTool(point, event.modifiers());
      return true;
  }
  gesture_ = Gesture::None;
  backup_taken_ = false;
  form_.Canvas()->unsetCursor();
  RepaintAll();
  UpdateToolbarButtons();
  return true;
}

// Nothing is taken back here: items that DragStep has moved stay where they are, and the backup
// from the start of the drag is what Undo returns to.
void DiagramEditingLayer::CancelGesture() {
  if (gesture_ == Gesture::None) return;
  gesture_ = Gesture::None;
  down_time_ = 0;
  for (QAction* tool : {line_action_, rectangle_action_, ellipse_action_}) tool->setChecked(false);
  form_.Canvas()->unsetCursor();
  RepaintAll();
}

void DiagramEditingLayer::ShowHoverCursor(QPoint point) {
  // Remembered so that Cut and Delete can rebuild the status line for the same place without
  // waiting for a mouse move.
  hover_point_ = point;
  const DiagramPoint at = ToPoint(point);
  const QString cursor = QString(" Cursor: %1, %2").arg(point.x()).arg(point.y());
  if (const int area = HitHotArea(g_diagram, WindowNo(), at, false); area > 0) {
    form_.Canvas()->setCursor(Qt::PointingHandCursor);
    form_.ShowStatus(cursor, " Active area for child " + ToQString(g_diagram.HotAreaList[area - 1].Name));
    return;
  }
  form_.Canvas()->unsetCursor();
  QString detail;
  for (const DiagramTextRec& text : g_diagram.TextList) {
    if (text.WindowNo != WindowNo() || !Contains(text.Bounds, at)) continue;
    detail = DescribeText(text);
    break;
  }
  // An object is described only where no text was found, in keeping with presses, which also try
  // texts first.
  if (const ObjectHit hit = HitObject(g_diagram, WindowNo(), at); detail.isEmpty() && hit)
    detail = DescribeObject(g_diagram.ObjectList[hit.Index]);
  form_.ShowStatus(cursor, detail);
}

bool DiagramEditingLayer::MouseDoubleClick(QMouseEvent& event, QPoint point) {
  if (form_.IsRunMode() || event.button() != Qt::LeftButton) return false;
  Properties(point, event.modifiers());
  return true;
}

// Looks for what to edit, the most specific first, and stops at the first match: a hot area with
// Ctrl+Shift, otherwise a text or an object under the point, then a selected text anywhere in the
// window, and finally the window itself.
void DiagramEditingLayer::Properties(QPoint point, Qt::KeyboardModifiers keys) {
  const DiagramPoint at = ToPoint(point);
  // With Ctrl and Shift the window shows its hot areas, and a double click edits the one under it.
  if (const int area = CtrlAndShift(keys) ? HitHotArea(g_diagram, WindowNo(), at, true) : 0; area > 0) {
    ignore_next_click_ = true;
    return EditHotArea(form_, area - 1);
  }
  if (!CtrlAndShift(keys)) {
    for (const DiagramTextRec& text : g_diagram.TextList) {
      if (text.WindowNo != WindowNo() || !Contains(text.Bounds, at)) continue;
      ignore_next_click_ = true;
      form_.EditText(text.Id);
      RepaintAll();
      return;
    }
    const ObjectHit topmost = HitObject(g_diagram, WindowNo(), at);
    // Objects are painted in list order, so this runs from the back to the front. A selected
    // object that lies under the topmost one is reached first and is preferred; one that is
    // neither selected nor topmost is passed over.
    for (int index = 0; index < std::ssize(g_diagram.ObjectList); ++index) {
      PlotObjectRec& object = g_diagram.ObjectList[index].Object;
      if (object.DiagramWindow != WindowNo()) continue;
      SmallRectRec rect = Normalized(object.Bounds);
      // A horizontal line has bounds without height, so it is widened by a pixel up and down to be
      // found.
      if (rect.Height() == 0) rect = Inflated(rect, 0, 1);
      if (!Contains(rect, at) || !(object.Selected || topmost.Index == index)) continue;
      object.Selected = true;
      selection_.CurrentObject = g_diagram.ObjectList[index].Id;
      Repaint(ObjectRepaintRect(object));
      UpdateToolbarButtons();
      if (object.Kind == ObjectKind::Picture && object.ShownPlotNo > 0) {
        // The dialog can delete the object, so the reference to it must not be used after this
        // call. The search results are cleared for the same reason, as they may name it.
        EditPlotPicture(form_, g_diagram.ObjectList[index].Id);
        found_.clear();
        Unselect();
        ignore_next_click_ = true;
        return;
      }
      if (object.Kind == ObjectKind::Line || object.Kind == ObjectKind::Rectangle ||
          object.Kind == ObjectKind::Ellipse || object.Kind == ObjectKind::Picture ||
          object.Kind == ObjectKind::FormattedText)
        EditObjects(object.Kind);
      return;
    }
  }
  if (CountSelected(g_diagram, WindowNo()).Texts > 0 && selection_.FirstSelectedText != 0)
    return form_.EditText(selection_.FirstSelectedText);
  // The main window is not opened by a hot area and has no properties of that kind, so it goes
  // straight to the scale dialog without a menu.
  if (form_.IsMain()) return Resizewindow();
  // The menu is gone before its choice runs: the Properties dialog may release this window and its canvas.
  bool properties = false;
  bool resize = false;
  {
    QMenu menu(form_.Canvas());
    const QAction* properties_item = menu.addAction("Properties");
    const QAction* resize_item = menu.addAction("Resize window");
    const QAction* chosen = menu.exec(form_.Canvas()->mapToGlobal(point));
    // The actions belong to the menu, so the choice is read into flags while it still exists.
    // Closing the menu without a choice gives null, and neither flag is set.
    properties = chosen && chosen == properties_item;
    resize = chosen && chosen == resize_item;
  }
  if (properties) return Properties2Click();
  if (resize) Resizewindow();
}

// A child window's properties are those of the hot area that opens it.
void DiagramEditingLayer::Properties2Click() {
  const auto& areas = g_diagram.HotAreaList;
  const auto area = std::find_if(areas.begin(), areas.end(),
                                 [&](const HotAreaRec& hot) { return hot.ChildWindowNo == WindowNo(); });
  if (area == areas.end()) return;
  // The dialog may release this window; nothing of it is touched afterwards.
  ignore_next_click_ = true;
  EditHotArea(form_, static_cast<int>(area - areas.begin()));
}

// The objects of one diagram window, as the Line and the Object dialogs edit them.
class DiagramEditingLayer::ObjectsOwner : public ObjectDialogOwner {
 public:
  explicit ObjectsOwner(DiagramEditingLayer& layer) : layer_(layer) {}

  // The pointers lead into ObjectList, so they have to be fetched again after RemoveSelected.
  std::vector<PlotObjectRec*> SelectedObjects() override {
    std::vector<PlotObjectRec*> selected;
    for (DiagramObject& item : g_diagram.ObjectList)
      if (item.Object.DiagramWindow == layer_.WindowNo() && item.Object.Selected)
        selected.push_back(&item.Object);
    return selected;
  }
  void RemoveSelected(const std::function<bool(const PlotObjectRec&)>& which) override {
    std::erase_if(g_diagram.ObjectList, [&](const DiagramObject& item) {
      return item.Object.DiagramWindow == layer_.WindowNo() && item.Object.Selected && which(item.Object);
    });
    // The current object may have been among those removed; 0 stands for none. Search results go
    // too, since they could name removed objects.
    if (!FindObject(g_diagram, layer_.selection_.CurrentObject)) layer_.selection_.CurrentObject = 0;
    layer_.found_.clear();
  }
  void UnselectAll() override { layer_.Unselect(); }
  void Repaint() override { layer_.RepaintAll(); }
  bool IsDiagram() const override { return true; }
  void MakeBackup() override { layer_.TakeBackup(); }
  // The qualification is needed: inside this class the plain name means the member, which would
  // call itself.
  void DisposeBackup() override { zor::DisposeBackup(g_diagram); }
  int ClientWidth() const override { return layer_.form_.ClientSize().width(); }

 private:
  DiagramEditingLayer& layer_;
};

void DiagramEditingLayer::EditObjects(ObjectKind kind) {
  // The dialog reaches the selection only through this owner. Whatever its outcome, the selection
  // is dropped afterwards, and the tool bar update then closes an open text editor.
  ObjectsOwner owner(*this);
  if (EditDrawnObjects(owner, kind)) {
    form_.Controls().Sync();
    // A formatted text's editor follows its object.
    TDiagramForm::InvalidateAllWindows();
  }
  Unselect();
  UpdateToolbarButtons();
}

bool DiagramEditingLayer::ContextMenu(QPoint point) {
  if (form_.IsRunMode()) return false;
  const DiagramPoint at = ToPoint(point);
  const int text = HitText(g_diagram, WindowNo(), at, false);
  const ObjectHit hit = text < 0 ? HitObject(g_diagram, WindowNo(), at) : ObjectHit{};
  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  // With at most one item selected, the item under the cursor becomes the selection first, so that
  // the menu acts on what was pointed at. A selection of several is kept, and its menu offers
  // Group instead of the moves in depth. A right click on empty ground with nothing selected goes
  // to Properties.
  if (counts.Items() <= 1 && (text >= 0 || hit)) {
    if (hit) {
      Unselect();
      DiagramObject& item = g_diagram.ObjectList[hit.Index];
      item.Object.Selected = true;
      selection_.CurrentObject = item.Id;
      selection_.Anchor = {AnchorKind::Object, item.Id};
    } else {
      PressText(g_diagram, selection_, WindowNo(), text, {});
    }
    UpdateToolbarButtons();
    RepaintAll();
    PopUpItemMenu(point, true);
  } else if (counts.Any()) {
    PopUpItemMenu(point, false);
  } else {
    Properties(point, {});
  }
  return true;
}

void DiagramEditingLayer::PopUpItemMenu(QPoint point, bool on_item) {
  QMenu menu(form_.Canvas());
  menu.addAction("Properties", [this] {
    // The current text is remembered by id and may no longer be selected, for instance when an
    // object is; the flag is checked so that the object gets its dialog then.
    if (const DiagramTextRec* text = FindText(g_diagram, selection_.CurrentText); text && text->Selected)
      return form_.EditText(text->Id);
    if (const DiagramObject* current = FindObject(g_diagram, selection_.CurrentObject))
      Properties(ToRect(current->Object.Bounds).center(), {});
  });
  menu.addAction("Cut", [this] { CuttoClip(); });
  menu.addAction("Copy", [this] { CopytoClip(); });
  if (on_item) {
    menu.addSeparator();
    menu.addAction("Move Forward", [this] { MoveInZOrder(ZOrderMove::Forward); });
    menu.addAction("Move to Front", [this] { MoveInZOrder(ZOrderMove::ToFront); });
    menu.addAction("Move Backward", [this] { MoveInZOrder(ZOrderMove::Backward); });
    menu.addAction("Move to Back", [this] { MoveInZOrder(ZOrderMove::ToBack); });
    // Takes over the state of the tool bar action, which ContextMenu has just brought up to date
    // for the new selection.
    menu.addAction("Ungroup", [this] { Ungroup(); })->setEnabled(ungroup_action_->isEnabled());
  } else {
    menu.addAction("Group", [this] { Group(); })->setEnabled(group_action_->isEnabled());
  }
  menu.exec(form_.Canvas()->mapToGlobal(point));
}

// --- The drawing tools
// -----------------------------------------------------------------------------------------

void DiagramEditingLayer::StartLineTool() {
  // Releases another tool that may be armed. The backup is taken now, before the first press, and
  // FinishTool takes none when it arms the tool again, so one Undo goes back to before a whole run
  // of repeated lines.
  CancelGesture();
  Unselect();
  TakeBackup();
  gesture_ = Gesture::LineTool;
  tool_kind_ = ObjectKind::Line;
  down_time_ = 0;
  line_action_->setChecked(true);
  form_.Canvas()->setCursor(Qt::CrossCursor);
}

void DiagramEditingLayer::StartBoxTool(ObjectKind kind) {
  CancelGesture();
  Unselect();
  TakeBackup();
  gesture_ = Gesture::BoxTool;
  tool_kind_ = kind;
  down_time_ = 0;
  (kind == ObjectKind::Ellipse ? ellipse_action_ : rectangle_action_)->setChecked(true);
  form_.Canvas()->setCursor(Qt::CrossCursor);
}

void DiagramEditingLayer::FinishTool(QPoint point, Qt::KeyboardModifiers keys) {
  const bool shift = keys.testFlag(Qt::ShiftModifier);
  const DiagramPoint from = ToPoint(down_point_);
  DiagramPoint to = ToPoint(point);
  PlotObjectRec object;
  if (gesture_ == Gesture::LineTool) {
    if (shift) to = ConstrainedLineEnd(from, to);
    object = NewLineTemplate(g_diagram, WindowNo());
  } else {
    if (shift) to = SquareCorner(from, to);
    object = NewBoxTemplate(g_diagram, WindowNo(), tool_kind_);
  }
  // Start and end are stored unsorted so that a line keeps its direction. Code that needs a proper
  // rectangle passes the bounds through Normalized.
  object.Bounds = {from.X, from.Y, to.X, to.Y};
  object.PictureScale = AspectRatioOf(object.Bounds);
  // Read before CancelGesture resets the gesture. That call also sets the down time to 0, so a
  // tool armed again below waits for a new press.
  const bool again = gesture_ == Gesture::LineTool && repeat_lines_;
  CancelGesture();
  // A click without a drag would make an object that can be neither seen nor taken hold of.
  if (from != to) {
    g_diagram.ObjectList.push_back({.Object = object});
    MarkDocumentChanged();
    RepaintAll();
  }
  if (again) {
    gesture_ = Gesture::LineTool;
    line_action_->setChecked(true);
    form_.Canvas()->setCursor(Qt::CrossCursor);
  }
}

// --- Keys
// ------------------------------------------------------------------------------------------------------

bool DiagramEditingLayer::NudgeHotArea(int dx, int dy, bool repeated) {
  const int64_t now = TickCount();
  // An auto-repeated key within 100 ms of the last step goes on with the same hot area, even if it
  // has moved out from under the cursor or now overlaps another. A new key press or a longer pause
  // searches again. The range check covers a list that has become shorter in the meantime.
  const bool again = repeated && nudged_area_ >= 1 && nudged_area_ <= std::ssize(g_diagram.HotAreaList) &&
                     now - nudged_at_ < kNudgeRepeatMilliseconds;
  if (!again) {
    const QPoint cursor = form_.Canvas()->mapFromGlobal(QCursor::pos());
    nudged_area_ = HitHotArea(g_diagram, WindowNo(), ToPoint(cursor), true);
  }
  nudged_at_ = now;
  if (nudged_area_ < 1) return false;
  HotAreaRec& area = g_diagram.HotAreaList[nudged_area_ - 1];
  area.Area = Offset(area.Area, dx, dy);
  MarkDocumentChanged();
  RepaintAll();
  return true;
}

bool DiagramEditingLayer::KeyPress(QKeyEvent& event) {
  if (form_.IsRunMode()) return false;
  if (event.key() == Qt::Key_Escape && gesture_ != Gesture::None) {
    CancelGesture();
    return true;
  }
  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  if (event.key() == Qt::Key_Delete) {
    if (!counts.Any()) return false;
    DeleteSelection();
    return true;
  }
  const std::optional<QPoint> step = ArrowStep(event.key());
  if (!step) return false;
  if (CtrlAndShift(event.modifiers())) {
    // The key is consumed even when no hot area is under the cursor, so that Ctrl+Shift with an
    // arrow doesn't fall through to the selected items.
    NudgeHotArea(step->x(), step->y(), event.isAutoRepeat());
    return true;
  }
  if (!counts.Any()) return false;
  NudgeItems(*step, true);
  return true;
}

void DiagramEditingLayer::NudgeItems(QPoint step, bool objects) {
  // The rectangles are collected before and after the step, so that both the old and the new
  // places are repainted.
  std::vector<QRect> rects = SelectedRects(WindowNo());
  NudgeSelection(g_diagram, WindowNo(), step.x(), step.y(), objects);
  for (const QRect& rect : SelectedRects(WindowNo())) rects.push_back(rect);
  for (const QRect& rect : rects) Repaint(rect);
  form_.Controls().Sync();
  MarkDocumentChanged();
}

// The editor of a formatted text moves its caret with an arrow key; the other selected items of the window
// move with it, the text's own object stays.
void DiagramEditingLayer::EditorKeyPress(const QKeyEvent& event) {
  const std::optional<QPoint> step = ArrowStep(event.key());
  if (!step || form_.IsRunMode() || CtrlAndShift(event.modifiers())) return;
  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  if (counts.Texts + counts.Buttons + counts.CheckBoxes + counts.RadioGroups > 0) NudgeItems(*step, false);
}

// --- Edit commands
// ---------------------------------------------------------------------------------------------

// One formatted text alone, which holds no text: there is nothing of it to copy.
bool DiagramEditingLayer::OnlyAnEmptyTextSelected(const SelectionCounts& counts) const {
  // The sum makes sure that the text stands alone: with any other item selected, there is
  // something to copy.
  if (counts.Objects != 1 || counts.Texts + counts.Buttons + counts.CheckBoxes + counts.RadioGroups > 0)
    return false;
  const DiagramObject* text = SelectedFormattedText(WindowNo());
  if (!text) return false;
  // A picture counts as content, while blanks, tabs and line ends don't: a lone run " \r\n" is
  // empty. A text without any runs is empty as well, since all_of is true for an empty range.
  return std::ranges::all_of(ReadRichText(text->RichText), [](const TextRun& run) {
    return !run.Picture && run.Text.find_first_not_of(" \r\n\t") == std::string::npos;
  });
}

// Nothing selected copies the whole window, when it holds anything; a formatted text alone is copied as text.
EditState DiagramEditingLayer::CopyState(const SelectionCounts& counts) const {
  if (!counts.Any()) {
    const int window_no = WindowNo();
    const bool holds_items =
        std::ranges::any_of(g_diagram.TextList,
                            [&](const DiagramTextRec& text) { return text.WindowNo == window_no; }) ||
        std::ranges::any_of(
            g_diagram.ObjectList,
            [&](const DiagramObject& item) { return item.Object.DiagramWindow == window_no; }) ||
        !VisibleChoiceControls(window_no).empty();
    return {holds_items, "&Copy Diagram"};
  }
  // Must stand before the next test, which an empty formatted text would pass too.
  if (OnlyAnEmptyTextSelected(counts)) return {false, "Copy"};
  if (counts.Objects == 1 && counts.Texts + counts.Buttons + counts.CheckBoxes + counts.RadioGroups == 0 &&
      SelectedFormattedText(WindowNo()))
    return {true, "Copy Text"};
  return {true, "Copy Items"};
}

EditState DiagramEditingLayer::StateOf(EditOperation operation) const {
  const bool edit = form_.IsEditMode();
  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  switch (operation) {
    case EditOperation::Undo:
      return {edit && CanUndo(g_diagram)};
    case EditOperation::Cut:
    case EditOperation::Delete:
      if (operation == EditOperation::Cut && OnlyAnEmptyTextSelected(counts)) return {false, "Cut"};
      return {edit && counts.Any(), operation == EditOperation::Cut ? "Cut" : QString()};
    case EditOperation::Copy:
      // Copying alters no item, so unlike Cut, Delete and Paste it is not tied to edit mode.
      return CopyState(counts);
    case EditOperation::Find:
    // Next with nothing found still clears the selection.
    case EditOperation::FindNext:
      return {true};
    case EditOperation::Paste: {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      // These are the formats that the two paste routines read. One that is added there has to be
      // added here as well, or the command stays disabled for it.
      const bool usable =
          data && (data->hasFormat(kDiagramObjectsMimeType) || data->hasFormat(kDiagramTextsMimeType) ||
                   data->hasFormat(kDiagramButtonsMimeType) || data->hasText() || data->hasImage() ||
                   data->hasFormat(kMetafileMimeType));
      return {edit && usable};
    }
    case EditOperation::SelectAll:
      return {edit};
    default:
      return {};
  }
}

bool DiagramEditingLayer::Perform(EditOperation operation) {
  switch (operation) {
    case EditOperation::Undo:
      Undo();
      return true;
    case EditOperation::Cut:
      CuttoClip();
      return true;
    case EditOperation::Copy:
      CopytoClip();
      return true;
    case EditOperation::Paste:
      Paste();
      return true;
    case EditOperation::Delete:
      DeleteSelection();
      return true;
    case EditOperation::SelectAll:
      SelectAll();
      return true;
    case EditOperation::Find:
    case EditOperation::FindNext: {
      // Find searches every window, and the main one keeps what it found.
      DiagramEditingLayer* main = MainDiagram() ? EditingLayerOf(*MainDiagram()) : nullptr;
      if (!main) main = this;
      if (operation == EditOperation::Find) {
        main->Find();
      } else {
        main->FindNext();
      }
      return true;
    }
    default:
      return false;
  }
}

QRect DiagramEditingLayer::ContentExtent() const {
  // A null rectangle adds nothing to a union, so a window without measured texts and objects gives
  // a null extent. Controls and the background picture are not counted; CopytoClip adds them
  // itself.
  QRect extent;
  for (const DiagramTextRec& text : g_diagram.TextList) {
    if (text.WindowNo == WindowNo() && IsMeasured(text)) extent |= ToRect(text.Bounds);
  }
  for (const DiagramObject& item : g_diagram.ObjectList) {
    if (item.Object.DiagramWindow == WindowNo()) extent |= ToRect(item.Object.Bounds);
  }
  return extent;
}

void DiagramEditingLayer::CopytoClip() {
  // CuttoClip calls this method before it deletes and takes no backup of its own, so Undo after
  // cutting items depends on this line.
  TakeBackup();
  const int window_no = WindowNo();
  if (!CountSelected(g_diagram, window_no).Any()) {
    // The whole window, from its corner, background picture included; Ctrl leaves the texts out.
    const bool texts = !CtrlHeld();
    // The single pixel at the origin keeps the extent from being null in a window that holds only
    // controls, and makes it reach the window's corner.
    QRect extent = ContentExtent() | form_.BackgroundRect() | QRect(0, 0, 1, 1);
    for (const ChoiceControl* control : VisibleChoiceControls(window_no)) extent |= ToRect(control->Bounds);
    // Measured from the origin and not from the extent's left and top, so items keep their
    // distance from the corner. An extent whose last pixel is 299, 199 makes a picture of 319 by
    // 219.
    const QSize size(extent.right() + kWholeWindowMargin, extent.bottom() + kWholeWindowMargin);
    const TDiagramForm* form = &form_;
    PutPictureOnClipboard({size, "Diagram", [=](QPainter& painter) {
                             form->DrawBackground(painter);
                             DrawItems(painter, window_no, texts, [](bool) { return true; });
                             DrawChoiceControls(painter, window_no);
                           }});
    return;
  }
  // Text marked inside the open editor goes first. Without a marked passage, the formatted text is
  // copied whole further down.
  if (FormattedTextEditor* editor = OpenTextEditor(); editor && editor->textCursor().hasSelection()) {
    editor->copy();
    return;
  }
  if (const DiagramObject* text = SelectedFormattedText(window_no)) {
    // A formatted text is copied alone, as text.
    QTextDocument document;
    SetRichText(document, ReadRichText(text->RichText));
    auto data = std::make_unique<QMimeData>();
    data->setText(document.toPlainText());
    data->setData("text/rtf", QByteArray::fromStdString(text->RichText));
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
    return;
  }

  const CopiedItems copied = SelectedItemsOf(g_diagram, window_no);
  QRect extent;
  for (const DiagramObject* item : copied.Objects) extent |= ToRect(item->Object.Bounds);
  for (const DiagramTextRec* text : copied.Texts) {
    if (IsMeasured(*text)) extent |= ToRect(text->Bounds);
  }
  // Controls are not drawn into this picture, so a selection of controls alone gets plain data
  // without one. Otherwise the painter is shifted so that the selection's corner becomes the
  // picture's: with an extent from 100, 50 an item at 120, 60 is drawn at 20, 10.
  std::unique_ptr<QMimeData> data =
      copied.Objects.empty() && copied.Texts.empty()
          ? std::make_unique<QMimeData>()
          : PictureMimeData({extent.size().expandedTo({1, 1}), "Diagram", [=](QPainter& painter) {
                               painter.translate(-extent.topLeft());
                               DrawItems(painter, window_no, true, [](bool selected) { return selected; });
                             }});
  if (!copied.Objects.empty())
    data->setData(kDiagramObjectsMimeType, QByteArray::fromStdString(WriteDiagramObjects(copied.Objects)));
  if (!copied.Texts.empty())
    data->setData(kDiagramTextsMimeType, QByteArray::fromStdString(WriteDiagramTexts(copied.Texts)));
  if (!copied.Buttons.empty())
    data->setData(kDiagramButtonsMimeType, QByteArray::fromStdString(WriteDiagramButtons(copied.Buttons)));
  data->setData(kDiagramSourceMimeType, DocumentTag());
  QGuiApplication::clipboard()->setMimeData(data.release());
}

void DiagramEditingLayer::CuttoClip() {
  if (!CountSelected(g_diagram, WindowNo()).Any()) return;
  if (FormattedTextEditor* editor = OpenTextEditor(); editor && editor->textCursor().hasSelection()) {
    editor->cut();
    return;
  }
  const DiagramObject* text = SelectedFormattedText(WindowNo());
  // The id is kept instead of the pointer because closing the editor and copying come between here
  // and the removal.
  const DiagramItemId text_id = text ? DiagramItemId(text->Id) : 0;
  if (text_id != 0) editor_->Close();
  CopytoClip();
  if (text_id != 0) {
    // Only this text goes, even if more is selected, because CopytoClip put nothing else on the
    // clipboard. The backup it took is disposed of here, while the other branch keeps it for Undo.
    std::erase_if(g_diagram.ObjectList, [&](const DiagramObject& item) { return item.Id == text_id; });
    DisposeBackup(g_diagram);
  } else {
    DeleteSelected(g_diagram, WindowNo());
  }
  Unselect();
  form_.Controls().Sync();
  MarkDocumentChanged();
  UpdateToolbarButtons();
  ShowHoverCursor(hover_point_);  // the status bar forgets what has gone
}

void DiagramEditingLayer::DeleteSelection() {
  if (!CountSelected(g_diagram, WindowNo()).Any()) return;
  TakeBackup();
  DeleteSelected(g_diagram, WindowNo());
  Unselect();
  form_.Controls().Sync();
  MarkDocumentChanged();
  UpdateToolbarButtons();
  ShowHoverCursor(hover_point_);
}

void DiagramEditingLayer::Paste() {
  if (FormattedTextEditor* editor = OpenTextEditor();
      editor && QGuiApplication::clipboard()->mimeData()->hasText()) {
    // An open editor takes clipboard text at its caret; without text, the clipboard goes on to
    // become new items of the window.
    editor->paste();
    return;
  }
  TakeBackup();
  // The program's own formats come first, since copied items also carry a picture, which would
  // otherwise be pasted as one lump. Ctrl is read here, before the paste dialog opens, so it may
  // be let go while the dialog is up.
  if (!PasteOwnFormats()) PasteFromOtherPrograms(CtrlHeld());
  form_.Controls().Sync();
  RepaintAll();
  UpdateToolbarButtons();
}

bool DiagramEditingLayer::PasteOwnFormats() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return false;
  const CopiedFrom from = data->data(kDiagramSourceMimeType) == DocumentTag() ? CopiedFrom::ThisDocument
                                                                              : CopiedFrom::AnotherDocument;
  const auto read = [&](const char* type, auto reader, auto& into) {
    // True tells that the format was present, not that it could be read. If the reader gives
    // nothing, the list stays empty, and Paste doesn't go on to offer the clipboard's other
    // formats.
    if (!data->hasFormat(type)) return false;
    if (auto items = reader(ToStdBytes(data->data(type)))) into = std::move(*items);
    return true;
  };
  const auto with_origin = [from](auto reader) {
    // Binds the origin to readers that need it, so that they take the bytes alone like the reader
    // of buttons.
    return [=](std::string_view bytes) { return reader(bytes, from); };
  };
  PastedItems items;
  bool any = read(kDiagramObjectsMimeType, with_origin(ReadDiagramObjects), items.Objects);
  // The operator evaluates its right side every time, where a logical or would stop at the first
  // format found; a mixed selection needs all three reads.
  any |= read(kDiagramTextsMimeType, with_origin(ReadDiagramTexts), items.Texts);
  any |= read(kDiagramButtonsMimeType, ReadDiagramButtons, items.Buttons);
  if (!any) return false;
  UnselectAll(g_diagram, selection_, WindowNo());
  PasteItems(g_diagram, WindowNo(), std::move(items));
  UpdateCurrentItems(g_diagram, selection_, WindowNo());
  SetFirstSelectedText(g_diagram, selection_, WindowNo());
  MarkDocumentChanged();
  return true;
}

void DiagramEditingLayer::PasteFromOtherPrograms(bool full_size) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !(data->hasText() || data->hasImage() || data->hasFormat(kMetafileMimeType))) return;
  TPasteSpecialDlg dialog;
  if (!dialog.ShowModal()) return;
  const QString format = dialog.ChosenFormat();
  const QSize client = form_.ClientSize();
  // The object is built aside and joins the list only at the end, so the early returns for an
  // unreadable image or an empty size leave the list and the selection as they were.
  DiagramObject item{.Object = {.Kind = ObjectKind::Picture, .DiagramWindow = WindowNo(), .LineStyle = 0}};
  PlotObjectRec& object = item.Object;

  if (format.startsWith("text/")) {
    object.Kind = ObjectKind::FormattedText;
    if (format == "text/plain") {
      item.RichText = WriteRichText({{ToEngineText(data->text()), {}}});
    } else {
      // A special paste that brings text ends with a blank and a new line.
      item.RichText = format == "text/rtf" ? ToStdBytes(data->data(format))
                                           : WriteRichText({{ToEngineText(data->text()), {}}});
      std::vector<TextRun> runs = ReadRichText(item.RichText);
      // A text without content gets no ending. The test also guarantees that there is a last run
      // whose style the ending can take.
      if (std::any_of(runs.begin(), runs.end(), [](const TextRun& run) { return !run.Text.empty(); })) {
        runs.push_back({" \r\n", runs.back().Style});
        item.RichText = WriteRichText(runs);
      }
    }
    // In a client area of 640 by 480 this gives the edges 5, 20, 620 and 440. If the text laid out
    // in that width is 90 high, it needs 100 with its insets, and the bottom comes up to 120.
    object.Bounds = {kFormattedTextInset, kPastedPictureCorner, client.width() - kPastedPictureCorner,
                     client.height() - 2 * kPastedPictureCorner};
    // No higher than its text needs.
    QTextDocument document;
    SetRichText(document, ReadRichText(item.RichText));
    document.setTextWidth(object.Bounds.Width() - 2 * kFormattedTextInset);
    const int needed = static_cast<int>(std::ceil(document.size().height())) + 2 * kFormattedTextInset;
    // In a very low window the available height can fall below the least height or even be
    // negative. The inner maximum keeps the upper limit from dropping under the lower one, which
    // std::clamp does not allow.
    object.Bounds.Bottom =
        object.Bounds.Top + std::clamp(needed, 2 * kFormattedTextInset,
                                       std::max(object.Bounds.Height(), 2 * kFormattedTextInset));
  } else {
    QSize size;
    if (format == kMetafileMimeType) {
      object.Picture = ToStdBytes(data->data(format));
      size = MetafileSize(object.Picture);
    } else {
      // A picture object holds a metafile, so a plain image is drawn into one at its own size.
      const QImage image = qvariant_cast<QImage>(data->imageData());
      if (image.isNull()) return;
      size = image.size();
      object.Picture =
          RenderMetafile({size, "Picture", [image](QPainter& painter) { painter.drawImage(0, 0, image); }});
    }
    if (size.isEmpty()) return;
    // A picture larger than the window is shrunk into it, unless Ctrl is held.
    const double f = kPictureFitMargin * std::max(double(size.width()) / std::max(client.width(), 1),
                                                  double(size.height()) / std::max(client.height(), 1));
    if (f > 1 && !full_size)
      size = QSize(static_cast<int>(std::lround(size.width() / f)),
                   static_cast<int>(std::lround(size.height() / f)));
    object.Bounds = {kPastedPictureCorner, kPastedPictureCorner, kPastedPictureCorner + size.width(),
                     kPastedPictureCorner + size.height()};
  }
  object.Selected = true;
  object.PictureScale = AspectRatioOf(object.Bounds);
  UnselectAll(g_diagram, selection_, WindowNo());
  g_diagram.ObjectList.push_back(std::move(item));
  // Read from the element in the list, because the local item has been moved from.
  selection_.CurrentObject = g_diagram.ObjectList.back().Id;
  MarkDocumentChanged();
}

void DiagramEditingLayer::Undo() {
  // The editor refers to an object of the list that is about to be replaced, so it closes first.
  editor_->Close();
  const QSize before = form_.ClientSize();
  // Goes in with the present size and comes back with the one to restore.
  ClientSize client{before.width(), before.height()};
  RestoreBackup(g_diagram, WindowNo(), client);
  const QSize after(client.Width, client.Height);
  // The form grows by the difference of the client sizes, which leaves its other parts as large as
  // they are: if the client area goes from 800 by 600 back to 900 by 600, the form becomes 100
  // wider. An empty size is ignored.
  if (!after.isEmpty() && after != before) form_.resize(form_.size() + after - before);
  selection_ = {};
  form_.Controls().Sync();
  TDiagramForm::InvalidateAllWindows();
  MarkDocumentChanged();
  UpdateToolbarButtons();
}

void DiagramEditingLayer::SelectAll() {
  // With a formatted text open, all of its own text is meant.
  if (FormattedTextEditor* editor = OpenTextEditor()) return editor->selectAll();
  zor::SelectAll(g_diagram, WindowNo());
  UpdateCurrentItems(g_diagram, selection_, WindowNo());
  SetFirstSelectedText(g_diagram, selection_, WindowNo());
  UpdateToolbarButtons();
  RepaintAll();
}

void DiagramEditingLayer::Align() {
  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  // The click has already checked the action, so leaving early has to release it again.
  if (counts.Items() < 2) return align_action_->setChecked(false);
  TakeBackup();
  align_action_->setChecked(true);
  TAllignDlg dialog({.Count = counts.Items()});
  if (dialog.ShowModal()) {
    AlignSelection(g_diagram, selection_, WindowNo(), dialog.HorizontalAlignment(),
                   dialog.VerticalAlignment());
    MarkDocumentChanged();
  }
  align_action_->setChecked(false);
  Unselect();
  UpdateToolbarButtons();
}

void DiagramEditingLayer::Group() {
  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  // A group is shown by the picture rendered below, so a selection with an input or output text is
  // refused.
  if (counts.Items() == 0 || counts.InputOrOutput) return;
  TakeBackup();
  if (DiagramObject* group = GroupSelection(g_diagram, selection_, WindowNo())) {
    group->Object.Picture = RenderGroupPicture(*group);
    group->Object.PictureScale = AspectRatioOf(group->Object.Bounds);
    MarkDocumentChanged();
  }
  UpdateToolbarButtons();
  RepaintAll();
}

void DiagramEditingLayer::Ungroup() {
  TakeBackup();
  if (UngroupSelection(g_diagram, selection_, WindowNo())) MarkDocumentChanged();
  UpdateToolbarButtons();
  RepaintAll();
}

void DiagramEditingLayer::MoveInZOrder(ZOrderMove move) {
  // Depth is the position in ObjectList, as painting goes through the list in order and later
  // objects cover earlier ones.
  if (zor::MoveInZOrder(g_diagram, selection_, WindowNo(), move)) MarkDocumentChanged();
  RepaintAll();
}

void DiagramEditingLayer::ZoomWindow(Real factor) {
  TakeBackup();
  // The content moves to the window's corner, which is then in sight.
  form_.ScrollToOrigin();
  const SmallRectRec extent = RectToSmallRect(ContentExtent());
  // A negative factor asks for fitting, whatever its size. When FitFactor has no answer for the
  // extent, nothing is scaled.
  if (factor < 0) {
    const std::optional<Real> fit =
        FitFactor(extent, form_.ClientSize().width(), form_.ClientSize().height());
    if (!fit) return;
    factor = *fit;
  }
  // Ctrl is read at this point, after the scale dialog has closed, and holding it sets ItemsToo to
  // false.
  ZoomWindowItems(g_diagram, WindowNo(), {.Factor = factor, .Extent = extent, .ItemsToo = !CtrlHeld()});
  form_.Controls().Sync();
  MarkDocumentChanged();
  RepaintAll();
}

void DiagramEditingLayer::Resizewindow() {
  TDiagZoomDlg dialog;
  // A choice of 75 becomes 0.75, and kFitToWindow becomes -1, whose sign ZoomWindow tests.
  // Dividing by a Real keeps the fraction, which a division of integers would drop.
  if (dialog.ShowModal()) ZoomWindow(dialog.Factor() / Real(100));
}

void DiagramEditingLayer::ChooseGrid(bool shown) {
  DiagramWindowRec& record = form_.Record();
  // Set before the dialog, so cancelling it still leaves the grid shown, with the spacing already
  // in the record.
  record.GridShown = shown;
  if (shown) {
    TDGridDlg dialog(record);
    if (dialog.ShowModal()) dialog.StoreInto(record);
  }
  MarkDocumentChanged();
  RepaintAll();
}

void DiagramEditingLayer::UpdateToolbarButtons() {
  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  const bool several = counts.Items() > 1;
  align_action_->setEnabled(several);
  group_action_->setEnabled(several && !counts.InputOrOutput);
  bool one_group = false;
  if (!several && counts.Objects == 1) {
    for (const DiagramObject& item : g_diagram.ObjectList) {
      // Exactly one object is selected here, so a single assignment takes place and its order in
      // the list doesn't matter.
      if (item.Object.Selected && item.Object.DiagramWindow == WindowNo()) one_group = item.IsGroup;
    }
  }
  ungroup_action_->setEnabled(one_group);
  grid_action_->setChecked(form_.Record().GridShown);
  // Keeps the in-place editor in step with the selection for every caller of this method.
  SyncTextEditor();
}

FormattedTextEditor* DiagramEditingLayer::OpenTextEditor() const {
  return editor_->isVisible() && editor_->Object() != 0 ? editor_ : nullptr;
}

// A formatted text is edited in place while it is the one object selected in edit mode.
void DiagramEditingLayer::SyncTextEditor() {
  const SelectionCounts counts = CountSelected(g_diagram, WindowNo());
  DiagramObject* text = SelectedFormattedText(WindowNo());
  // Only objects are counted, so the editor stays open while texts or controls are selected along
  // with it; EditorKeyPress relies on that to move them. Open is called again on each update, also
  // for the text that is already being edited.
  if (form_.IsEditMode() && counts.Objects == 1 && text) {
    editor_->Open(*text);
  } else if (editor_->Object() != 0) {
    editor_->Close();
    RepaintAll();
  }
}

void DiagramEditingLayer::ModeChanged() {
  // Drops an armed tool or a drag, so that nothing of it goes on in the new mode. Outside edit
  // mode the update below also closes the text editor.
  CancelGesture();
  selection_ = {};
  UpdateToolbarButtons();
}

void DiagramEditingLayer::DiagramReplaced() {
  editor_->Close();
  gesture_ = Gesture::None;
  selection_ = {};
  found_.clear();
  // Counts from 1, and 0 stands before the first result, so it has to be reset together with the
  // list.
  found_position_ = 0;
  UpdateToolbarButtons();
}

// --- Find
// ------------------------------------------------------------------------------------------------------

void DiagramEditingLayer::Find() {
  const QString name =
      AskForText(DialogParent(), "Find Variables", "Enter the name of the variable that you wish to locate")
          .value_or(QString())
          .left(kMaxNameLength)
          .trimmed();
  // A cancelled dialog and an answer of blanks both end here, before the earlier results are
  // cleared, so FindNext can still go through them.
  if (name.isEmpty()) return;
  found_.clear();
  found_position_ = 0;
  const std::optional<std::vector<FoundItem>> found = FindVariableUses(g_diagram, ToEngineText(name));
  // No value plays the signal, while a value with an empty list ends without one. In both cases
  // the earlier results are already gone.
  if (!found) return PlaySignal(Signal::UnexpectedSound);
  found_ = *found;
  if (!found_.empty()) FindNext();
}

void DiagramEditingLayer::FindNext() {
  for (TDiagramForm* window : DiagramWindows()) {
    if (DiagramEditingLayer* layer = EditingLayerOf(*window))
      UnselectAll(g_diagram, layer->selection_, window->WindowNo());
  }
  // What was deleted since the search is passed over.
  for (size_t tries = 0; tries < found_.size(); ++tries) {
    // Steps through the results and starts over after the last: with three of them the position
    // runs 0, 1, 2, 3, 1. Limiting the tries to the length of the list ends the loop when none of
    // them exists any more.
    found_position_ = found_position_ % static_cast<int>(found_.size()) + 1;
    const FoundItem& item = found_[found_position_ - 1];
    const std::optional<int> window_no = WindowOfFoundItem(g_diagram, item);
    if (!window_no) continue;
    if (TDiagramForm* window = *window_no == 0 ? MainDiagram() : DiagramWindow(*window_no)) {
      window->BringToFront();
      // A child window shows the selection in edit mode; the main window stays in its mode.
      if (!window->IsMain() && window->IsRunMode()) window->HideorShowToolBar();
    }
    // Reached even if the window isn't open; the item is then selected in the diagram without a
    // window being brought forward.
    SelectFoundItem(g_diagram, item);
    break;
  }
  TDiagramForm::InvalidateAllWindows();
}

}  // namespace zor
