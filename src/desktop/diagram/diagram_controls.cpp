/*
 * Keeps push buttons, check boxes and radio groups of a diagram window as live Qt widgets that
 * follow the records in g_diagram. ControlSet::Sync makes, reloads and drops widgets after a list
 * has changed; Place then shows, hides and positions them for edit or run mode. In edit mode the
 * event filter takes the mouse events for selecting, dragging and editing; in run mode they pass
 * to the widgets, whose signals change the records or perform actions. The tool bar's commands run
 * a dialog, append a record and call Sync. The last part paints the same records without widgets,
 * under the same rules of visibility and run-mode place.
 */
#include "desktop/diagram/diagram_controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cmath>

#include "desktop/diagram/animation_bar.h"
#include "desktop/diagram/button_actions.h"
#include "desktop/diagram/control_dialogs.h"
#include "desktop/diagram/media_player.h"
#include "desktop/diagram/movie_dialog.h"
#include "desktop/plot/plot_export.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/text.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/diagram/arrange.h"
#include "engine/diagram/selection.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/plot/plot.h"

namespace zor {
namespace {

constexpr int kSelectionInset = 2;
// The distance in pixels, to either side of a radio group's lower right corner, within which a
// press resizes the group. The press and the cursor shape both test against it, so the two must
// keep the same limit.
constexpr int kCornerGrip = 4;
constexpr int kButtonHeight = 25;
constexpr int kStandardButtonWidth = 75;
constexpr int kButtonStep = 10;
// Compared for equality after rounding: a check box or radio group whose hide variable rounds to
// anything else, a negative number included, is hidden.
constexpr int kHiddenBelow = 0;
constexpr Real kShownUpTo = 0.001;

// QRect's constructor takes width and height, and its right() is left + width - 1. Code that needs
// the stored lower right corner therefore reads Bounds.Right and Bounds.Bottom, not the converted
// rectangle.
QRect ToQRect(const SmallRectRec& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }

// Called at the end of each widget's paintEvent, because what is painted later lies on top; before
// the base class painted, the frame would be covered.
void PaintSelectionFrame(QWidget& widget, bool selected) {
  if (!selected) return;
  QPainter painter(&widget);
  painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  // The further 1 is taken off because a one-pixel outline is drawn one pixel beyond the width
  // given. In a widget 100 wide the rectangle starts at 2 and is 95 wide, so its right line falls
  // on 97 and leaves two pixels free on both sides.
  painter.drawRect(
      widget.rect().adjusted(kSelectionInset, kSelectionInset, -kSelectionInset - 1, -kSelectionInset - 1));
}

// The font for both the live widget and its painted picture. A stored size of 12 points gives 12 *
// 96 / 72 = 16 pixels; the lower limit of 1 is there because Qt refuses a pixel size of zero or
// less.
QFont ControlFont(const ChoiceControl& control) {
  QFont font("Arial");
  // In pixels of the 96-to-the-inch layout, so that paper and pictures, which scale the painter, agree.
  font.setPixelSize(std::max(static_cast<int>(std::lround(control.FontSize * 96.0 / 72)), 1));
  // The two bits are those that CaptionFont::Take writes, so a style of 3 is bold and italic.
  font.setBold(control.FontStyle & 1);
  font.setItalic(control.FontStyle & 2);
  return font;
}

// An empty result means that there is no value to go by, and the callers then fall back on what
// the record stores. The test has to come before the index into Variables, since an unbound item
// carries a number that stands for no variable.
std::optional<Real> MainValue(int var_no) {
  if (!HasMainValue(var_no)) return std::nullopt;
  return MainModule().Variables[var_no].Value;
}

// Run mode places a control by its variables where they have values.
QRect RunPlace(const SmallRectRec& stored, const std::array<int, 4>& bindings, bool run_mode) {
  // Edit mode ends here with the stored place, because dragging changes the stored Bounds and the
  // widget must follow them.
  QRect rect = ToQRect(stored);
  if (!run_mode) return rect;
  // Left and top fall back on the stored place separately, so an item may have just one of them
  // bound. Only the position moves; the size stays the stored one.
  rect.moveTo(BoundCoordinate(bindings[0]).value_or(stored.Left),
              BoundCoordinate(bindings[1]).value_or(stored.Top));
  return rect;
}

// An audio-visual button of a movie whose frame size is known shows the movie's picture; a sound, and a
// movie of no known size, the standard one.
bool ShowsMoviePicture(const PlotButtonRec& button) {
  // Both dimensions must be positive. The answer decides three things together: no icon in
  // TPlotButton::Load, the frame drawn in paintEvent, and the key that tells Load when to choose
  // the icon again.
  return button.Action == ButtonAction::AudioVisual && button.Media.MovieWidth > 0 &&
         button.Media.MovieHeight > 0;
}

// A picture stored with a folder that has gone is looked for by its bare name; it is stretched to the
// button, not cropped. Null when it cannot be found or read.
QImage ButtonPicture(const PlotButtonRec& button) {
  const Path stored = PathFromText(button.PictureFile);
  // The path as stored comes first; the search by bare name starts only when nothing stands there.
  const std::optional<Path> file =
      FileExists(stored) ? std::optional(stored) : LocateFile(TextFromPath(stored.filename()));
  QImage image = file ? QImage(ToQString(TextFromPath(*file))) : QImage();
  const QSize size(button.Bounds.Width(), button.Bounds.Height());
  // A picture that already has the button's size is left alone, so it keeps its pixels unsmoothed.
  // A null image is returned as it is, and the callers test for it.
  if (!image.isNull() && image.size() != size)
    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

// In edit mode a hidden button must still be seen, or it could not be selected and edited. In run
// mode a value of the hide variable outranks the stored flag, which this function leaves
// unchanged.
bool ButtonShown(const PlotButtonRec& button, bool run_mode) {
  if (!run_mode) return true;
  // A value of -0.0005 shows the button and 0.01 hides it. A value that is not a number fails the
  // comparison and so hides it too.
  if (const std::optional<Real> hide = MainValue(button.HideVar)) return std::abs(*hide) <= kShownUpTo;
  return !button.Hidden;
}

// Unlike ButtonShown, this writes the variable's verdict into the record, which is why the control
// is not const. If the variable later has no value, the control stays as that value last left it.
bool ChoiceShown(ChoiceControl& control, bool run_mode) {
  if (!run_mode) return true;
  // Rounding comes first: 0.4 gives 0 and shows the control, 0.6 gives 1 and hides it, and -1
  // hides it as well.
  if (const std::optional<Real> hide = MainValue(control.HideVar))
    control.Hidden = std::nearbyint(*hide) != kHiddenBelow;
  return !control.Hidden;
}

// The text begins with a blank because ShowStatus puts the item's name directly after it. An empty
// string is the answer for an action or link kind that has no text.
QString StatusOf(const PlotButtonRec& button) {
  switch (button.Action) {
    case ButtonAction::ShowPlot:
      return QString(" Show plot %1").arg(button.Tag);
    case ButtonAction::Link:
      switch (static_cast<LinkKind>(button.ActionOption)) {
        case LinkKind::Program:
          return " Run " + ToQString(button.Target);
        case LinkKind::Document:
          return " Run ZOR file " + ToQString(button.Target);
        case LinkKind::EmbeddedModel:
          return " Run distributable file " + ToQString(button.Target);
        case LinkKind::ChildWindow:
          return " Open child window " + ToQString(button.Target);
        case LinkKind::Macro:
          return " Play macro " + ToQString(button.Target);
        case LinkKind::LookupFile:
          return " Open Lookup file " + ToQString(button.Target);
        case LinkKind::None:
          return {};
      }
      // Reached when the stored ActionOption matches none of the kinds above, which a cast from an
      // integer allows.
      return {};
    case ButtonAction::Print:
      return " Print ";
    case ButtonAction::AudioVisual:
      return " Audio-visual: " + ToQString(button.Target);
    case ButtonAction::Calculate: {
      const char* const names[] = {
          " Solve ",           " Solve table ", "Min/Max ", "Min/Max table ", "Uncertainty calculation ",
          "Uncertainty table "};
      // The tag comes from the record, so it is held to the six names before it is used as an
      // index.
      const int tag = std::clamp(button.Tag, 0, 5);
      // The odd tags are the actions on a table and add its number: tag 1 with table 2 reads
      // "Solve table 2", while tag 0 reads just "Solve".
      return names[tag] + (tag % 2 == 1 ? QString::number(button.TableNo) : QString());
    }
    case ButtonAction::Help:
      return " Open help file " + ToQString(button.Target);
    case ButtonAction::SaveInputs:
      return " Save ";
    case ButtonAction::LoadInputs:
      return " Load ";
  }
  return {};
}

// The selection rules of a press on a control in edit mode.
template <typename Item>
void PressControl(TDiagramForm& window, Item& item, Qt::KeyboardModifiers keys) {
  // Ctrl toggles the pressed item alone. Shift changes no selection. A plain press on an item that
  // is already selected also changes nothing, so that a group of selected items can be dragged by
  // one of its members.
  if (keys & Qt::ControlModifier) {
    item.Selected = !item.Selected;
  } else if (!(keys & Qt::ShiftModifier) && !item.Selected) {
    DiagramSelection none;
    UnselectAll(g_diagram, none, window.WindowNo());
    window.UnselectAll();
    // Set after both clearing calls, so that neither of them can take the new selection away.
    item.Selected = true;
  }
  // With more than one item selected the keyboard focus goes to the canvas, so that key presses
  // reach it and not the one widget under the mouse.
  const SelectionCounts counts = CountSelected(g_diagram, window.WindowNo());
  if (counts.Items() + counts.Buttons + counts.CheckBoxes + counts.RadioGroups > 1)
    window.Canvas()->setFocus();
}

// The widgets of one window; edit mode's gestures reach them through the event filter.
class ControlSet : public QObject, public DiagramControls {
 public:
  explicit ControlSet(TDiagramForm& form) : form_(form) {
    AddTools();
    // The animation bar and the media player live on the main window only.
    if (form.IsMain()) {
      // bar_ stays null in the other windows, so Sync tests it before loading.
      bar_ = new TAnimationBar(form);
      SetMediaPlayer(new TMediaPlayer(form.Canvas()));
    }
  }

  void Sync() override;
  std::vector<QRect> Place(bool run_mode) override;
  std::vector<QWidget*> TabOrder() const override;

  // The caption and place of the window's last print button, kept for the next one after it is deleted.
  struct KeptPrintButton {
    std::string Caption;
    // Zero in either coordinate stands for no kept place: MakePrintButtonClick uses the pair only
    // when both are at least 1.
    int Left = 0;
    int Top = 0;
  };
  KeptPrintButton kept_print;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddTools();
  void Watch(QWidget* widget);
  DiagramItemId IdOf(QObject* watched) const;
  bool EditGesture(DiagramItemId id, QWidget& widget, QMouseEvent& event);
  void Select(DiagramItemId id, Qt::KeyboardModifiers keys);
  void ShowStatus(DiagramItemId id, QPoint point);
  void Drag(DiagramItemId id, QPoint global);
  void CheckBoxClicked(DiagramItemId id, bool checked);
  void RadioClicked(DiagramItemId id, int index);

  TDiagramForm& form_;
  // Widgets are found by item id, not by a pointer to the record, since appending to or erasing
  // from the lists moves the records in memory. A QPointer turns null when Qt destroys the widget
  // along with its parent, so the code tests it before use.
  std::map<DiagramItemId, QPointer<TPlotButton>> buttons_;
  std::map<DiagramItemId, QPointer<TmyCheckBox>> boxes_;
  std::map<DiagramItemId, QPointer<TmyRadioGroup>> groups_;
  QPointer<TAnimationBar> bar_;
  // The item under a left press, or 0 when no drag is under way. A move acts only for this id, and
  // a release marks the document changed only when it is not 0.
  DiagramItemId dragging_ = 0;
  bool resizing_ = false;
  // Kept in global coordinates, because the widget moves under the mouse during a drag and a
  // position relative to it would shift with each step.
  QPoint last_mouse_;
};

void ControlSet::AddTools() {
  QToolBar* tools = form_.Tools();
  tools->addSeparator();
  // Through this reference the menu's functions capture the window itself and not the control set.
  // The window must live as long as its tool bar can fire them.
  TDiagramForm& form = form_;
  // The six kinds of push button share one tool, so that the bar fits a new window.
  auto* kinds = new QMenu(tools);
  kinds->addAction(Icon("plot"), "Add plot access button", [&form] { PlotButtonClick(form); });
  kinds->addAction(Icon("solve"), "Add Calculate Button", [&form] { MakeCalcButtonClick(form); });
  kinds->addAction(Icon("print"), "Add Print Button", [&form] { MakePrintButtonClick(form); });
  kinds->addAction(Icon("help"), "Add Help button", [&form] { AddHelpBtnClick(form); });
  kinds->addAction(Icon("save"), "Add Save Inputs Button", [&form] { MakeSaveButtonClick(form); });
  kinds->addAction(Icon("open"), "Add Load Inputs Button", [&form] { MakeLoadButtonClick(form); });
  kinds->addAction(Icon("diagram_link"), "Add file link button", [&form] { ZORLinkClick(form); });
  kinds->addAction(Icon("diagram_movie"), "Play audio-visual file", [&form] { MovieButtonClick(form); });
  auto* add_button = new QToolButton(tools);
  add_button->setIcon(Icon("diagram_button"));
  add_button->setToolTip("Add button");
  add_button->setMenu(kinds);
  // A click opens the menu at once, as the button has no command of its own.
  add_button->setPopupMode(QToolButton::InstantPopup);
  tools->addWidget(add_button);
  tools->addAction(Icon("diagram_checkbox"), "Add Checkbox", [&form] { AddCheckBoxClick(form); });
  tools->addAction(Icon("diagram_radio"), "Add Radio Group", [&form] { AddRadioGroupClick(form); });
}

// Mouse tracking makes Qt send move events while no button is held; without it the status bar and
// the resize cursor would follow only during a drag.
void ControlSet::Watch(QWidget* widget) {
  widget->installEventFilter(this);
  widget->setMouseTracking(true);
}

// Climbs from the object to its parents, since the event may have come to a radio button inside a
// group: the answer is then the group's id. 0 means that the object belongs to no control.
DiagramItemId ControlSet::IdOf(QObject* watched) const {
  for (QObject* object = watched; object; object = object->parent()) {
    if (auto* button = dynamic_cast<TPlotButton*>(object)) return button->Id();
    if (auto* box = dynamic_cast<TmyCheckBox*>(object)) return box->Id();
    if (auto* group = dynamic_cast<TmyRadioGroup*>(object)) return group->Id();
  }
  return 0;
}

// Brings the widgets of one kind into step with their list in two passes: first the ones without a
// valid record go, then the records of this window get a widget if they lack one and are loaded.
// Existing widgets are kept, and with them their focus and signal connections. `make` creates and
// connects a widget for a record; Load must be able to run repeatedly on the same widget.
template <typename Item, typename Widget, typename Make>
void SyncList(std::vector<Item>& list, std::map<DiagramItemId, QPointer<Widget>>& widgets, int window_no,
              Make make) {
  std::erase_if(widgets, [&](const auto& entry) {
    const Item* item = FindItem(list, entry.first);
    // The entry stays only if its record exists, belongs to this window and the widget is alive.
    // Otherwise both go; deleting a null pointer does nothing, so a widget already destroyed needs
    // no test of its own.
    if (item && item->WindowNo == window_no && entry.second) return false;
    delete entry.second.data();
    return true;
  });
  for (Item& item : list) {
    if (item.WindowNo != window_no) continue;
    // The index creates an empty entry for an id seen for the first time, which the next line
    // fills.
    QPointer<Widget>& widget = widgets[item.Id];
    if (!widget) widget = make(item);
    widget->Load(item);
  }
}

// Must be called after a change to the control lists or their records, as the commands and Drag
// do. It loads contents but sets no geometry and no visibility; those belong to Place.
void ControlSet::Sync() {
  QWidget* canvas = form_.Canvas();
  // New movie buttons are collected here and shown their first picture after the lists have been
  // loaded, when their widgets already stand in the map.
  std::vector<QPointer<TPlotButton>> new_movies;
  SyncList(g_diagram.ButtonList, buttons_, form_.WindowNo(), [&](const PlotButtonRec& record) {
    auto* button = new TPlotButton(record.Id, canvas);
    Watch(button);
    // The handlers capture the id by value and look the record up at the click. A reference to the
    // record would dangle once the list grew or shrank.
    const DiagramItemId id = record.Id;
    connect(button, &QPushButton::clicked, this, [this, id] {
      // The test for run mode is needed although edit mode swallows mouse clicks: the event filter
      // lets keys through, and the space bar also clicks a focused button.
      if (form_.IsRunMode()) PerformButtonAction(form_, id);
    });
    if (record.Action == ButtonAction::AudioVisual) {
      // A movie acts on the press; it shows its first picture from the start.
      connect(button, &QPushButton::pressed, this, [this, button] {
        if (form_.IsRunMode()) PressMovieButton(*button);
      });
      new_movies.push_back(button);
    }
    return button;
  });
  SyncList(g_diagram.CheckBoxList, boxes_, form_.WindowNo(), [&](const CheckBoxRec& record) {
    auto* box = new TmyCheckBox(record.Id, canvas);
    Watch(box);
    const DiagramItemId id = record.Id;
    // The clicked signal comes from the user's action and not from setChecked, so the setChecked
    // in Load cannot come back here as a change. The same holds for idClicked of the radio groups
    // below.
    connect(box, &QCheckBox::clicked, this, [this, id](bool checked) { CheckBoxClicked(id, checked); });
    return box;
  });
  SyncList(g_diagram.RadioGroupList, groups_, form_.WindowNo(), [&](const RadioGroupRec& record) {
    auto* group = new TmyRadioGroup(record.Id, canvas);
    Watch(group);
    const DiagramItemId id = record.Id;
    connect(&group->Buttons(), &QButtonGroup::idClicked, this,
            [this, id](int index) { RadioClicked(id, index); });
    return group;
  });
  // Load rebuilds a group's radio buttons when captions or columns change, and the new ones have
  // no filter yet. They are therefore watched after each load; for one that is already watched, Qt
  // moves the filter instead of adding a second.
  for (const auto& [id, group] : groups_) {
    for (QAbstractButton* button : group->Buttons().buttons()) Watch(button);
  }
  // The selection frame is painted from the record. A change of Selected alone alters no property
  // of the button, so a repaint has to be asked for.
  for (const auto& [id, button] : buttons_) button->update();
  for (const QPointer<TPlotButton>& button : new_movies) {
    if (button) StepMovie(*button);
  }
  if (bar_) bar_->Load();
}

// Applies visibility, position, enabling and group colour for the given mode to the widgets that
// Sync has made. The returned rectangles differ by kind: a button gives its stored bounds even
// while hidden, a check box or radio group gives the place it really takes, and only while shown.
std::vector<QRect> ControlSet::Place(bool run_mode) {
  std::vector<QRect> rects;
  const bool results = g_problem.SolutionValid;
  for (const auto& [id, widget] : buttons_) {
    const PlotButtonRec* button = FindItem(g_diagram.ButtonList, id);
    if (!button || !widget) continue;
    const bool shown = button->Visible && ButtonShown(*button, run_mode);
    const QRect rect = RunPlace(button->Bounds, button->PositionVar, run_mode);
    if (widget->geometry() != rect) widget->setGeometry(rect);
    widget->setVisible(shown);
    // In run mode saving needs both a valid solution and an input in the diagram, while loading
    // needs just the input. In edit mode both buttons stay enabled.
    if (button->Action == ButtonAction::SaveInputs)
      widget->setEnabled(!run_mode || (results && HasInput(g_diagram)));
    if (button->Action == ButtonAction::LoadInputs) widget->setEnabled(!run_mode || HasInput(g_diagram));
    rects.push_back(ToQRect(button->Bounds));
  }
  ShowMediaPlayerFor(form_, run_mode);
  // One function serves both lists. It takes the list as non-const because ChoiceShown may write
  // Hidden into the record; a control that turns out hidden keeps its former geometry.
  const auto place_choice = [&](auto& list, const auto& widgets) {
    for (const auto& [id, widget] : widgets) {
      auto* control = FindItem(list, id);
      if (!control || !widget) continue;
      const bool shown = ChoiceShown(*control, run_mode);
      widget->setVisible(shown);
      if (!shown) continue;
      const QRect rect = RunPlace(control->Bounds, control->PositionVar, run_mode);
      if (widget->geometry() != rect) widget->setGeometry(rect);
      rects.push_back(rect);
    }
  };
  place_choice(g_diagram.CheckBoxList, boxes_);
  place_choice(g_diagram.RadioGroupList, groups_);
  // The background is set here and not in TmyRadioGroup::Load, because in run mode it can depend
  // on a variable.
  for (const auto& [id, widget] : groups_) {
    const RadioGroupRec* group = FindItem(g_diagram.RadioGroupList, id);
    if (!group || !widget) continue;
    ColorRef back = group->BackColor;
    if (run_mode) {
      // The value is rounded and held to 24 bits: 255.4 becomes 255 and -5 becomes 0. The test for
      // a finite value is needed as well, since clamping lets a value that is not a number pass
      // and its conversion to an integer is undefined.
      if (const std::optional<Real> color = MainValue(group->ColorVar); color && std::isfinite(*color))
        back = static_cast<ColorRef>(std::clamp<Real>(std::nearbyint(*color), 0, 0xFFFFFF));
    }
    QPalette palette = widget->palette();
    // Setting a palette makes Qt repaint the group and its children, so it is done only when the
    // colour differs.
    if (palette.color(QPalette::Window) != ToQColor(back)) {
      palette.setColor(QPalette::Window, ToQColor(back));
      widget->setPalette(palette);
    }
  }
  return rects;
}

// Push buttons come in the order of their list, then check boxes and radio groups in the order of
// their ids, since those loops run over the maps. Only widgets visible at the moment are included,
// so the result holds until the next Place.
std::vector<QWidget*> ControlSet::TabOrder() const {
  std::vector<QWidget*> order;
  for (const PlotButtonRec& button : g_diagram.ButtonList) {
    const auto found = buttons_.find(button.Id);
    if (found != buttons_.end() && found->second && found->second->isVisible())
      order.push_back(found->second);
  }
  for (const auto& [id, box] : boxes_) {
    if (box && box->isVisible()) order.push_back(box);
  }
  for (const auto& [id, group] : groups_) {
    // A group takes one stop: its checked button, or the first one when none is checked. A group
    // without buttons is left out, as there would be nothing to focus.
    if (group && group->isVisible() && !group->Buttons().buttons().isEmpty())
      order.push_back(group->Buttons().checkedButton() ? group->Buttons().checkedButton()
                                                       : group->Buttons().buttons().front());
  }
  return order;
}

// Returning false lets the event go on to the widget. That is the case for everything but mouse
// events, and in run mode for those too, so that the controls then work as ordinary Qt widgets.
bool ControlSet::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonDblClick)
    return false;
  const DiagramItemId id = IdOf(watched);
  auto* widget = qobject_cast<QWidget*>(watched);
  // The cast in the next line relies on the test of the event type above, which leaves only types
  // that Qt sends as QMouseEvent.
  if (id == 0 || !widget || form_.IsRunMode()) return false;
  return EditGesture(id, *widget, *static_cast<QMouseEvent*>(event));
}

// Handled events return true and so never reach the widget: in edit mode a mouse press neither
// ticks a box nor pushes a button.
bool ControlSet::EditGesture(DiagramItemId id, QWidget& widget, QMouseEvent& event) {
  // The position is brought into canvas coordinates, the ones that Bounds uses. The widget may be
  // a radio button inside its group, so its own coordinates would not compare with the group's
  // corner.
  const QPoint point = widget.mapTo(form_.Canvas(), event.position().toPoint());
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      if (event.button() == Qt::RightButton) {
        // Cleared before the dialog opens, because the modal dialog may receive the release that
        // would otherwise end the drag.
        dragging_ = 0;
        EditControl(form_, id);
        return true;
      }
      if (event.button() != Qt::LeftButton) return true;
      // A movie under way is stopped before its button can be moved or selected.
      if (id == CurrentMovieButton()) StopMovie();
      Select(id, event.modifiers());
      dragging_ = id;
      last_mouse_ = event.globalPosition().toPoint();
      // Only radio groups can be resized with the mouse. With the corner at (200, 150), a press at
      // (197, 154) is 3 and 4 pixels off and resizes; one at (195, 150) is 5 off and moves the
      // group. The choice is made at the press and holds until the release.
      if (const RadioGroupRec* group = FindItem(g_diagram.RadioGroupList, id)) {
        const QPoint corner(group->Bounds.Right, group->Bounds.Bottom);
        resizing_ = std::abs(point.x() - corner.x()) <= kCornerGrip &&
                    std::abs(point.y() - corner.y()) <= kCornerGrip;
      } else {
        resizing_ = false;
      }
      form_.Canvas()->update();
      return true;
    case QEvent::MouseMove:
      ShowStatus(id, point);
      // The held button is tested as well as the id, so that a release that never arrived here
      // does not leave the item following the mouse.
      if (dragging_ == id && (event.buttons() & Qt::LeftButton)) Drag(id, event.globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      if (dragging_ != 0) MarkDocumentChanged();
      dragging_ = 0;
      resizing_ = false;
      return true;
    case QEvent::MouseButtonDblClick:
      dragging_ = 0;
      EditControl(form_, id);
      return true;
    default:
      return false;
  }
}

// An id is looked for in the three lists in turn, and the matching record goes to the one template
// that holds the selection rules.
void ControlSet::Select(DiagramItemId id, Qt::KeyboardModifiers keys) {
  if (PlotButtonRec* button = FindItem(g_diagram.ButtonList, id)) return PressControl(form_, *button, keys);
  if (CheckBoxRec* box = FindItem(g_diagram.CheckBoxList, id)) return PressControl(form_, *box, keys);
  if (RadioGroupRec* group = FindItem(g_diagram.RadioGroupList, id)) PressControl(form_, *group, keys);
}

void ControlSet::ShowStatus(DiagramItemId id, QPoint point) {
  QString detail;
  int left_var = 0;
  if (const PlotButtonRec* button = FindItem(g_diagram.ButtonList, id)) {
    detail = StatusOf(*button);
    left_var = button->PositionVar[0];
  } else if (const CheckBoxRec* box = FindItem(g_diagram.CheckBoxList, id)) {
    detail = " Check box ";
    left_var = box->PositionVar[0];
  } else if (const RadioGroupRec* group = FindItem(g_diagram.RadioGroupList, id)) {
    detail = " Radio button group ";
    left_var = group->PositionVar[0];
    const QPoint corner(group->Bounds.Right, group->Bounds.Bottom);
    // The same test as at the press, so the cursor shows beforehand what a press would do.
    const bool grip =
        std::abs(point.x() - corner.x()) <= kCornerGrip && std::abs(point.y() - corner.y()) <= kCornerGrip;
    // While resizing is under way the resize cursor stays, even when the mouse is no longer near
    // the corner, for example after the group has reached its smallest size.
    if (QWidget* widget = groups_[id])
      widget->setCursor(grip || resizing_ ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
  }
  form_.ShowStatus(QString(" Cursor: %1, %2").arg(point.x()).arg(point.y()),
                   detail + ItemNameOf(left_var).toUpper());
}

// Works with the step since the last event and not with the distance from the press, so
// last_mouse_ must be brought up to date on each call.
void ControlSet::Drag(DiagramItemId id, QPoint global) {
  const QPoint step = global - last_mouse_;
  last_mouse_ = global;
  if (step.isNull()) return;
  // A resize changes the pressed group alone. Otherwise MoveSelected shifts the selection of this
  // window, not just the item under the mouse.
  if (RadioGroupRec* group = FindItem(g_diagram.RadioGroupList, id); group && resizing_) {
    // The group keeps at least 20 pixels in both directions, which also keeps right from passing
    // left. With Left 100 and Right 130, a step of -25 would give 105, and 120 is stored instead.
    group->Bounds.Right = std::max(group->Bounds.Left + 20, group->Bounds.Right + step.x());
    group->Bounds.Bottom = std::max(group->Bounds.Top + 20, group->Bounds.Bottom + step.y());
  } else {
    MoveSelected(g_diagram, form_.WindowNo(), step.x(), step.y());
  }
  MarkDocumentChanged();
  Sync();
  form_.Canvas()->update();
}

void ControlSet::CheckBoxClicked(DiagramItemId id, bool checked) {
  CheckBoxRec* box = FindItem(g_diagram.CheckBoxList, id);
  if (!box) return;
  // Qt has toggled the box before the signal comes, for instance by the space bar, so edit mode
  // has to put the stored state back.
  if (form_.IsEditMode()) return boxes_[id]->setChecked(box->Checked);
  box->Checked = checked;
  // The record is changed before the hook runs, so that the update works with the new state. The
  // hook may be unset.
  if (g_diagram_hooks.DoDiagramUpdate) g_diagram_hooks.DoDiagramUpdate();
  TDiagramForm::InvalidateAllWindows();
}

// Follows the same course as CheckBoxClicked: edit mode restores the stored choice, run mode
// stores the new one before it calls the hooks. The index is the button's position in the group,
// as FillRadioGroup numbers them.
void ControlSet::RadioClicked(DiagramItemId id, int index) {
  RadioGroupRec* group = FindItem(g_diagram.RadioGroupList, id);
  if (!group) return;
  if (form_.IsEditMode()) return groups_[id]->ShowChoice(group->ChosenIndex);
  group->ChosenIndex = index;
  if (g_diagram_hooks.DoDiagramUpdate) g_diagram_hooks.DoDiagramUpdate();
  TDiagramForm::InvalidateAllWindows();
  if (g_diagram_hooks.CheckShowWindow) g_diagram_hooks.CheckShowWindow(nullptr);
}

// --- Making controls ---------------------------------------------------------------------------------------

int Width(const QString& caption, const QFont& font = QApplication::font()) {
  // The 16 pixels are room around the text. The default font is asked for at each call, so a
  // change of the application's font counts at once.
  return QFontMetrics(font).horizontalAdvance(caption) + 16;
}

// The window number must be set before Sync, which passes over records of other windows.
// Afterwards the widget exists and can be found by the record's id; pointers to other buttons in
// the list may no longer hold, since the append can move them.
void AddButton(TDiagramForm& window, PlotButtonRec button) {
  button.WindowNo = window.WindowNo();
  TrustButton(button);
  g_diagram.ButtonList.push_back(std::move(button));
  DisposeBackup(g_diagram);
  MarkDocumentChanged();
  window.Controls().Sync();
  window.Canvas()->update();
}

// The width that the caption needs, or the larger one asked for.
int WidenForCaption(const PlotButtonRec& button) {
  // A caption that measures 90 pixels needs 106: a button 75 wide becomes 106, and one 120 wide
  // stays as it is.
  return std::max(button.Bounds.Width(), Width(ToQString(button.Caption)));
}

void SetWidth(PlotButtonRec& button, int width) { button.Bounds.Right = button.Bounds.Left + width; }

// A dialog's result for a new help, save or load button: the caption widens it.
bool MakeWithDialog(TDiagramForm& window, ButtonDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return false;
  PlotButtonRec button = dialog.Result;
  SetWidth(button, WidenForCaption(button));
  AddButton(window, std::move(button));
  return true;
}

}  // namespace

// --- The widgets -------------------------------------------------------------------------------------------

TPlotButton::TPlotButton(DiagramItemId id, QWidget* parent) : QPushButton(parent), id_(id) {
  // Set explicitly so that Tab as well as a click gives the button focus, whatever the style's
  // default; TabOrder counts on it.
  setFocusPolicy(Qt::StrongFocus);
}

// Link buttons store the index into this table as IconIndex, so the order of the names must stay:
// inserting one in the middle would give existing links another picture. Index 2 is the link
// picture that ZORLinkClick starts with, and StandardGlyph uses 30 and 31 for loading and saving.
QIcon DiagramImage(int index) {
  static constexpr std::array<const char*, kDiagramImageCount> kImages = {"diagram",       "zor",
                                                                          "diagram_link",  "equations",
                                                                          "solution",      "parametric",
                                                                          "lookup",        "arrays",
                                                                          "integral",      "plot",
                                                                          "new_plot",      "property_plot",
                                                                          "report",        "formatted",
                                                                          "residuals",     "variable_info",
                                                                          "function_info", "macro",
                                                                          "calculator",    "solve",
                                                                          "solve_table",   "min_max",
                                                                          "help",          "find",
                                                                          "print",         "new",
                                                                          "copy",          "paste",
                                                                          "debug",         "units_si",
                                                                          "open",          "save",
                                                                          "diagram_movie", "animation_start",
                                                                          "rewind",        "step"};
  // The index may come from a stored record; outside the table the icon is empty.
  if (index < 0 || index >= kDiagramImageCount) return {};
  return Icon(kImages[index]);
}

QIcon StandardGlyph(const PlotButtonRec& button) {
  switch (button.Action) {
    case ButtonAction::ShowPlot:
      return Icon("plot");
    case ButtonAction::Link:
      return DiagramImage(button.IconIndex);
    case ButtonAction::Print:
      return Icon("print");
    case ButtonAction::AudioVisual:
      return Icon("diagram_movie");
    case ButtonAction::Calculate: {
      // Indexed by the same six tags as the names in StatusOf. Minimizing and uncertainty each use
      // one icon for both the plain and the table action.
      const char* const icons[] = {"solve", "solve_table", "min_max", "min_max", "calculator", "calculator"};
      return Icon(icons[std::clamp(button.Tag, 0, 5)]);
    }
    case ButtonAction::Help:
      return Icon("help");
    case ButtonAction::SaveInputs:
      return DiagramImage(31);
    case ButtonAction::LoadInputs:
      return DiagramImage(30);
  }
  return {};
}

// Sync loads each button again, during a drag even at every mouse move, so the icon is rebuilt
// only when what it depends on has changed. That state is kept as one string in glyph_source_.
void TPlotButton::Load(const PlotButtonRec& button) {
  const bool picture = !button.PictureFile.empty();
  // For a picture the key is file and size: "a.png" on a button 100 by 50 gives "a.png100x50", so
  // a change of size scales the picture anew. Without a picture it is glyph style, tag and icon
  // index, such as "1/0/2".
  const std::string source =
      picture ? button.PictureFile + std::to_string(button.Bounds.Width()) + "x" +
                    std::to_string(button.Bounds.Height())
              : std::to_string(static_cast<int>(button.GlyphStyle)) + "/" + std::to_string(button.Tag) + "/" +
                    std::to_string(button.IconIndex) + (ShowsMoviePicture(button) ? "/movie" : "");
  // Set before the early return below, because the key of a picture button does not contain the
  // glyph style.
  setFlat(button.GlyphStyle == ButtonGlyph::Transparent);
  // The caption is not part of the key and so is set on this path too; beside a picture it stays
  // empty.
  if (source == glyph_source_) return setText(picture ? QString() : ToQString(button.Caption));
  glyph_source_ = source;
  if (picture) {
    const QImage image = ButtonPicture(button);
    setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    setIconSize(QSize(button.Bounds.Width(), button.Bounds.Height()));
    setText({});
    return;
  }
  setText(ToQString(button.Caption));
  // A button that shows its movie's picture gets no icon, since paintEvent draws the frame over
  // its face.
  setIcon(button.GlyphStyle == ButtonGlyph::StandardIcon && !ShowsMoviePicture(button) ? StandardGlyph(button)
                                                                                       : QIcon());
  setIconSize(QSize(16, 16));
}

// Keeps the frame and asks for a repaint; it is seen only while the record passes
// ShowsMoviePicture.
void TPlotButton::SetMovieGlyph(const QImage& frame) {
  movie_glyph_ = frame;
  update();
}

void TPlotButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  // The record is looked up by id at each paint. It may already have been deleted while the widget
  // waits for the next Sync, and then neither the frame nor the selection is drawn.
  const PlotButtonRec* button = FindItem(g_diagram.ButtonList, id_);
  if (button && ShowsMoviePicture(*button) && !movie_glyph_.isNull()) {
    QPainter painter(this);
    painter.drawImage(rect(), movie_glyph_);
  }
  PaintSelectionFrame(*this, button && button->Selected);
}

TmyCheckBox::TmyCheckBox(DiagramItemId id, QWidget* parent) : QCheckBox(parent), id_(id) {}

void TmyCheckBox::Load(const CheckBoxRec& box) {
  setText(ToQString(box.Caption));
  setFont(ControlFont(box));
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, ToQColor(box.FontColor));
  colours.setColor(QPalette::Window, ToQColor(box.BackColor));
  setPalette(colours);
  // On the white of the diagram a white box shows nothing of its own.
  setAutoFillBackground(box.BackColor != kWhite);
  setChecked(box.Checked);
}

void TmyCheckBox::paintEvent(QPaintEvent* event) {
  QCheckBox::paintEvent(event);
  const CheckBoxRec* box = FindItem(g_diagram.CheckBoxList, id_);
  PaintSelectionFrame(*this, box && box->Selected);
}

TmyRadioGroup::TmyRadioGroup(DiagramItemId id, QWidget* parent)
    : QGroupBox(parent), id_(id), buttons_(new QButtonGroup(this)) {
  // Without this the group box would not fill its area, and the background colour that
  // ControlSet::Place puts into the palette would not show.
  setAutoFillBackground(true);
}

void TmyRadioGroup::Load(const RadioGroupRec& group) {
  setTitle(ToQString(group.Caption));
  setFont(ControlFont(group));
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, ToQColor(group.FontColor));
  setPalette(colours);
  std::vector<std::string> captions;
  for (const RadioButtonRec& button : group.Buttons) captions.push_back(button.Caption);
  // FillRadioGroup replaces the buttons, and with them focus and event filters, so it runs only
  // when the captions or the number of columns differ from those last shown.
  if (captions != captions_ || group.Columns != columns_) {
    captions_ = captions;
    columns_ = group.Columns;
    std::vector<QString> shown;
    for (const std::string& caption : captions) shown.push_back(ToQString(caption));
    FillRadioGroup(*this, *buttons_, shown, group.Columns);
  }
  // Comes after the rebuild, since new buttons start unchecked.
  ShowChoice(group.ChosenIndex);
}

void TmyRadioGroup::ShowChoice(int index) {
  // An index without a button, such as -1, gives null here and leads to the branch that unchecks
  // them all.
  QAbstractButton* chosen = buttons_->button(index);
  if (chosen) return chosen->setChecked(true);
  // No choice: the group lets no button stay checked.
  buttons_->setExclusive(false);
  // An exclusive group refuses to uncheck its checked button, so exclusiveness is lifted for the
  // loop and then restored.
  for (QAbstractButton* button : buttons_->buttons()) button->setChecked(false);
  buttons_->setExclusive(true);
}

void TmyRadioGroup::paintEvent(QPaintEvent* event) {
  QGroupBox::paintEvent(event);
  const RadioGroupRec* group = FindItem(g_diagram.RadioGroupList, id_);
  PaintSelectionFrame(*this, group && group->Selected);
}

// --- The tool bar's commands ------------------------------------------------------------------------------

void InstallDiagramControls() {
  // The window code works through the DiagramControls interface; ControlSet itself stays in the
  // unnamed namespace, and each form gets a set of its own.
  SetDiagramControlsFactory([](TDiagramForm& form) { return std::make_unique<ControlSet>(form); });
}

void AddCheckBoxClick(TDiagramForm& window) {
  // The null pointer tells the dialog that there is no record yet to fill it from.
  TCheckBoxDlg dialog(nullptr);
  if (dialog.exec() != QDialog::Accepted) return;
  CheckBoxRec box = dialog.Result;
  box.WindowNo = window.WindowNo();
  box.Checked = false;
  g_diagram.CheckBoxList.push_back(std::move(box));
  MarkDocumentChanged();
  window.Controls().Sync();
  window.Canvas()->update();
}

void AddRadioGroupClick(TDiagramForm& window) {
  TRadioDlg dialog(nullptr);
  if (dialog.exec() != QDialog::Accepted) return;
  RadioGroupRec group = dialog.Result;
  group.WindowNo = window.WindowNo();
  g_diagram.RadioGroupList.push_back(std::move(group));
  MarkDocumentChanged();
  window.Controls().Sync();
  window.Canvas()->update();
}

// Adds either a button that opens a plot or a picture of the plot, as the dialog decides. Without
// a plot there is nothing to choose, and the command ends at once.
void PlotButtonClick(TDiagramForm& window) {
  if (g_plots.PlotList.empty()) return;
  DiagramSelection none;
  UnselectAll(g_diagram, none, window.WindowNo());
  // The bounds make a button 75 wide and 25 high. The last argument marks the item as new, which
  // leaves the choice between button and picture open.
  TDiagPlotButtonDlg dialog({.Action = ButtonAction::ShowPlot, .Bounds = {10, 10, 85, 35}}, true);
  if (dialog.exec() != QDialog::Accepted) return;
  const PlotButtonRec& chosen = dialog.Result;
  if (dialog.AsButton()) {
    PlotButtonRec button = chosen;
    SetWidth(button, WidenForCaption(button));
    return AddButton(window, std::move(button));
  }
  // A picture of the plot, drawn among the diagram's objects.
  DiagramObject picture{.Object = {.Kind = ObjectKind::Picture,
                                   .Bounds = chosen.Bounds,
                                   .SavedBounds = chosen.Bounds,
                                   .DiagramWindow = window.WindowNo(),
                                   .OneArrow = dialog.MaintainAspect(),
                                   .ShownPlotNo = chosen.Tag}};
  // Plots are numbered from 1 in the records, so plot 1 is the first element of the list. The
  // index relies on the dialog having accepted an existing plot.
  picture.Object.Picture = RenderPlotMetafile(g_plots.PlotList[chosen.Tag - 1]);
  g_diagram.ObjectList.push_back(std::move(picture));
  g_diagram.EmptyDiagram = false;
  DisposeBackup(g_diagram);
  MarkDocumentChanged();
  window.Canvas()->update();
}

// Returns whether the object still exists afterwards: false when the id is unknown or the user
// chose Delete. With no plots the dialog stays closed and the object is left as it is.
bool EditPlotPicture(TDiagramForm& window, DiagramItemId id) {
  DiagramObject* item = FindObject(g_diagram, id);
  if (!item || g_plots.PlotList.empty()) return item != nullptr;
  PlotObjectRec& object = item->Object;
  // The dialog works on button records, so the object's fields are carried over into a temporary
  // one and taken back after OK. Its bounds are normalized for this.
  const PlotButtonRec shown{.Action = ButtonAction::ShowPlot,
                            .Bounds = Normalized(object.Bounds),
                            .Tag = object.ShownPlotNo,
                            .Hidden = object.Hidden,
                            .HideVar = object.HideVar,
                            .PositionVar = object.PositionVar};
  // For a plot picture the OneArrow flag holds the choice to maintain the aspect ratio; it is
  // passed in here and stored back from MaintainAspect.
  TDiagPlotButtonDlg dialog(shown, false, true, object.OneArrow);
  const int result = dialog.exec();
  if (result == kDeleteItem) {
    // After this `item` and `object` no longer point to the record, so the rest of the function
    // uses only `result` and the window.
    std::erase_if(g_diagram.ObjectList,
                  [id](const DiagramObject& each) { return DiagramItemId(each.Id) == id; });
    MarkDocumentChanged();
  } else if (result == QDialog::Accepted) {
    const PlotButtonRec& chosen = dialog.Result;
    object.Bounds = object.SavedBounds = chosen.Bounds;
    // The scale is height over width: 200 wide and 150 high gives 0.75. With a width of zero the
    // former scale stays, which avoids the division.
    if (chosen.Bounds.Width() != 0)
      object.PictureScale =
          static_cast<float>(chosen.Bounds.Height()) / static_cast<float>(chosen.Bounds.Width());
    object.ShownPlotNo = chosen.Tag;
    object.OneArrow = dialog.MaintainAspect();
    object.Hidden = chosen.Hidden;
    object.HideVar = chosen.HideVar;
    object.PositionVar = chosen.PositionVar;
    // Draws the plot pictures again, because the object may now show another plot.
    UpdateDiagPlots();
    MarkDocumentChanged();
  }
  window.Canvas()->update();
  return result != kDeleteItem;
}

// Renders each plot picture from the plot's present state. An object whose number lies outside the
// list, such as 4 when there are three plots, keeps the picture it had.
void UpdateDiagPlots() {
  for (DiagramObject& item : g_diagram.ObjectList) {
    PlotObjectRec& object = item.Object;
    if (object.Kind != ObjectKind::Picture || object.ShownPlotNo < 1 ||
        object.ShownPlotNo > std::ssize(g_plots.PlotList))
      continue;
    object.Picture = RenderPlotMetafile(g_plots.PlotList[object.ShownPlotNo - 1]);
  }
}

void MakeCalcButtonClick(TDiagramForm& window) {
  // The question whether an animation bar or a button is wanted comes up only on the main window
  // and only while the bar is hidden. No answer means cancel, and nothing is added.
  if (window.IsMain() && g_diagram.Animation.BarHidden && AnimationBar()) {
    const std::optional<bool> bar = ChooseAnimationBar();
    if (!bar) return;
    if (*bar) {
      DisposeBackup(g_diagram);
      return AnimationBar()->AddToDiagram();
    }
  }
  PlotButtonRec button{.Action = ButtonAction::Calculate, .Caption = "Calculate"};
  int left = 25;
  int top = 25;
  // Each match overwrites the last, so the final Calculate button of this window in list order
  // decides. The new one goes 10 pixels right of and below it: after one at (25, 25) comes (35,
  // 35).
  for (const PlotButtonRec& other : g_diagram.ButtonList) {
    if (other.WindowNo != window.WindowNo() || other.Action != ButtonAction::Calculate) continue;
    left = other.Bounds.Left + kButtonStep;
    top = other.Bounds.Top + kButtonStep;
  }
  // Where the cascade has run below the window, the button goes to the bottom edge: with a height
  // of 300, a top of 305 becomes 275.
  if (window.ClientSize().height() < top) top = window.ClientSize().height() - kButtonHeight;
  button.Bounds = {left, top, left + Width("Calculate") + 16, top + kButtonHeight};
  AddButton(window, std::move(button));
}

void MakePrintButtonClick(TDiagramForm& window) {
  const PlotButtonRec* last = nullptr;
  for (const PlotButtonRec& other : g_diagram.ButtonList) {
    if (other.WindowNo == window.WindowNo() && other.Action == ButtonAction::Print) last = &other;
  }
  // The window hands out the interface only, and the kept caption and place belong to ControlSet.
  // If the cast gives null, the command does without them.
  auto* controls = dynamic_cast<ControlSet*>(&window.Controls());
  ControlSet::KeptPrintButton kept = controls ? controls->kept_print : ControlSet::KeptPrintButton{};
  // An existing print button supplies caption and place; when none is left, the values kept from
  // an earlier run of this command serve instead.
  if (last) kept = {last->Caption.substr(0, 30), last->Bounds.Left, last->Bounds.Top};
  if (controls) controls->kept_print = kept;
  PlotButtonRec button{.Action = ButtonAction::Print, .Caption = kept.Caption, .Tag = window.WindowNo()};
  int left = 10;
  int top = 10;
  if (kept.Left >= 1 && kept.Top >= 1) {
    // Limits the kept place to the present window, which may have become smaller: in a window 400
    // wide, left is at most 375.
    left = std::min(kept.Left, window.ClientSize().width() - 25);
    top = std::min(kept.Top, window.ClientSize().height() - 15);
  }
  button.Bounds = {left, top, left + Width(ToQString(button.Caption)) + 16, top + kButtonHeight};
  AddButton(window, std::move(button));
}

namespace {

// Starts at 70 by 25 pixels; MakeWithDialog widens the button if the caption needs more.
PlotButtonRec NewInfoButton(ButtonAction action, const char* caption) {
  return {.Action = action, .Bounds = {10, 10, 80, 35}, .Caption = caption};
}

}  // namespace

void AddHelpBtnClick(TDiagramForm& window) {
  THelpButtonInfoDlg dialog(NewInfoButton(ButtonAction::Help, "Help"), true);
  MakeWithDialog(window, dialog);
}

void MakeSaveButtonClick(TDiagramForm& window) {
  TLoadSaveButtonInfoDlg dialog(NewInfoButton(ButtonAction::SaveInputs, "Save"), true);
  MakeWithDialog(window, dialog);
}

void MakeLoadButtonClick(TDiagramForm& window) {
  TLoadSaveButtonInfoDlg dialog(NewInfoButton(ButtonAction::LoadInputs, "Load"), true);
  MakeWithDialog(window, dialog);
}

void ZORLinkClick(TDiagramForm& window) {
  PlotButtonRec link{
      .Action = ButtonAction::Link, .Bounds = {10, 10, 70, 35}, .Caption = "Link", .IconIndex = 2, .Tag = -1};
  TDiagLinkButtonDlg dialog(link, true);
  if (dialog.exec() != QDialog::Accepted) return;
  PlotButtonRec button = dialog.Result;
  // The caption does not widen a link; a picture takes the width asked for, any other at least a standard
  // one.
  if (button.PictureFile.empty()) SetWidth(button, std::max(button.Bounds.Width(), kStandardButtonWidth));
  AddButton(window, std::move(button));
}

namespace {

// The button takes the dialog's file and size, shows the file's first picture and places the player's
// buttons by it; Delete first closes its movie.
bool EditMovieButton(TDiagramForm& window, PlotButtonRec& button) {
  // Copied because `button` refers into the list: after a deletion the reference no longer holds,
  // but the id can still be looked up.
  const DiagramItemId id = button.Id;
  DiagramSelection none;
  UnselectAll(g_diagram, none, window.WindowNo());
  StopMovie();
  if (TPlotButton* widget = ButtonWidget(id)) StepMovie(*widget);
  TDiagAVIDlg dialog(button, false);
  const int result = dialog.exec();
  if (result == kDeleteItem) {
    ReleaseMovieButton(id);
    MarkDocumentChanged();
    std::erase_if(g_diagram.ButtonList,
                  [id](const PlotButtonRec& item) { return DiagramItemId(item.Id) == id; });
  } else if (result == QDialog::Accepted) {
    button = dialog.Result;
    TrustButton(button);
    MarkDocumentChanged();
  }
  window.Controls().Sync();
  // The widget is looked up again because Sync may have dropped it. The new first picture and the
  // player's buttons have to wait until the widget has been loaded from the changed record.
  if (TPlotButton* widget = ButtonWidget(id); widget && result == QDialog::Accepted) {
    StepMovie(*widget);
    PositionMediaPlayerButtons(*widget);
  }
  window.Canvas()->update();
  return FindItem(g_diagram.ButtonList, id) != nullptr;
}

}  // namespace

void MovieButtonClick(TDiagramForm& window) {
  DisposeBackup(g_diagram);
  TDiagAVIDlg dialog(NewMovieButton(), true);
  if (dialog.exec() == QDialog::Accepted) {
    // The id already belongs to the record that the dialog was given, so it finds the widget once
    // AddButton has synchronized the list.
    const DiagramItemId id = dialog.Result.Id;
    AddButton(window, dialog.Result);
    if (TPlotButton* widget = ButtonWidget(id)) {
      StepMovie(*widget);
      PositionMediaPlayerButtons(*widget);
    }
  }
  DiagramSelection none;
  UnselectAll(g_diagram, none, window.WindowNo());
  window.UnselectAll();
  window.Canvas()->update();
}

// Opens the dialog that fits the item and applies its result. Returns whether the item still
// exists, so false tells the caller that it was deleted. The record is changed in place after OK,
// while Delete erases it and makes the pointer to it invalid.
bool EditControl(TDiagramForm& window, DiagramItemId id) {
  if (CheckBoxRec* box = FindItem(g_diagram.CheckBoxList, id)) {
    TCheckBoxDlg dialog(box);
    const int result = dialog.exec();
    if (result == kDeleteItem) {
      MarkDocumentChanged();
      std::erase_if(g_diagram.CheckBoxList,
                    [id](const CheckBoxRec& item) { return DiagramItemId(item.Id) == id; });
    } else if (result == QDialog::Accepted) {
      // The dialog sets how the box looks and what it runs; whether it is ticked at the moment is
      // kept across the assignment.
      const bool checked = box->Checked;
      *box = dialog.Result;
      box->Checked = checked;
    }
  } else if (RadioGroupRec* group = FindItem(g_diagram.RadioGroupList, id)) {
    TRadioDlg dialog(group);
    const int result = dialog.exec();
    if (result == kDeleteItem) {
      MarkDocumentChanged();
      std::erase_if(g_diagram.RadioGroupList,
                    [id](const RadioGroupRec& item) { return DiagramItemId(item.Id) == id; });
    } else if (result == QDialog::Accepted) {
      *group = dialog.Result;
    }
  } else if (PlotButtonRec* button = FindItem(g_diagram.ButtonList, id)) {
    // In distributable mode print and calculate buttons cannot be edited. The answer is true
    // because the item is still there.
    if (g_mode.DistributableMode &&
        (button->Action == ButtonAction::Print || button->Action == ButtonAction::Calculate))
      return true;
    // The dialogs share exec and Result through their base class, so one piece of code below
    // applies the outcome for all of them.
    std::unique_ptr<ButtonDialog> dialog;
    switch (button->Action) {
      case ButtonAction::Calculate:
        dialog = std::make_unique<TCalcButtonDlg>(*button, false);
        break;
      case ButtonAction::Print:
        dialog = std::make_unique<TPrintButtonDlg>(*button, false);
        break;
      case ButtonAction::Help:
        dialog = std::make_unique<THelpButtonInfoDlg>(*button, false);
        break;
      case ButtonAction::SaveInputs:
      case ButtonAction::LoadInputs:
        dialog = std::make_unique<TLoadSaveButtonInfoDlg>(*button, false);
        break;
      case ButtonAction::Link:
        dialog = std::make_unique<TDiagLinkButtonDlg>(*button, false);
        break;
      case ButtonAction::ShowPlot:
        if (g_plots.PlotList.empty()) return true;
        dialog = std::make_unique<TDiagPlotButtonDlg>(*button, false);
        break;
      case ButtonAction::AudioVisual:
        // Movie buttons take a path of their own, which stops the movie before the dialog and
        // returns its own answer.
        return EditMovieButton(window, *button);
    }
    DiagramSelection none;
    UnselectAll(g_diagram, none, window.WindowNo());
    const int result = dialog->exec();
    if (result == kDeleteItem) {
      MarkDocumentChanged();
      std::erase_if(g_diagram.ButtonList,
                    [id](const PlotButtonRec& item) { return DiagramItemId(item.Id) == id; });
    } else if (result == QDialog::Accepted) {
      PlotButtonRec changed = dialog->Result;
      const int caption_width = Width(ToQString(changed.Caption));
      // Calculate buttons widen to their caption unless they show a picture, links keep the width
      // chosen, and the rest are widened in either case. A help button of 70 whose caption needs
      // 96 becomes 96.
      switch (changed.Action) {
        case ButtonAction::Calculate:
          if (changed.Bounds.Width() < caption_width && changed.PictureFile.empty())
            SetWidth(changed, caption_width);
          break;
        case ButtonAction::Link:
          break;
        default:
          SetWidth(changed, std::max(changed.Bounds.Width(), caption_width));
          break;
      }
      *button = changed;
      TrustButton(*button);
    }
  }
  // Drops the widget of a deleted item or loads the changed record into the existing one.
  window.Controls().Sync();
  window.Canvas()->update();
  return FindItem(g_diagram.ButtonList, id) || FindItem(g_diagram.CheckBoxList, id) ||
         FindItem(g_diagram.RadioGroupList, id);
}

// --- Pictures of the controls, for paper and picture files ---------------------------------------------

namespace {

constexpr QColor kButtonFace(192, 192, 192);
// Serves both as the radius of the button's corners and as the space to the left of its glyph.
constexpr int kButtonCorner = 5;
constexpr int kIndicatorGap = 4;

// Lets the application's style draw a check mark or radio dot without a widget. The palette is
// fixed to black on white, so that the colours of the user's desktop theme do not reach paper or
// picture files.
void DrawIndicator(QPainter& painter, QStyle::PrimitiveElement element, QRect rect, bool on) {
  QStyleOptionButton option;
  option.rect = rect;
  option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
  option.palette = QPalette(Qt::black, Qt::white);
  QApplication::style()->drawPrimitive(element, &option, &painter);
}

int IndicatorSize() { return QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth); }

void DrawButtonPicture(QPainter& painter, const PlotButtonRec& button, QRect rect) {
  painter.setPen(Qt::darkGray);
  painter.setBrush(kButtonFace);
  painter.drawRoundedRect(rect.adjusted(0, 0, -1, -1), kButtonCorner, kButtonCorner);
  QRect text_room = rect;
  const QIcon glyph = button.GlyphStyle == ButtonGlyph::StandardIcon ? StandardGlyph(button) : QIcon();
  // A button with a picture file ends here: the picture fills it and no caption is drawn. If the
  // file cannot be read, the plain grey face remains.
  if (!button.PictureFile.empty()) {
    const QImage picture = ButtonPicture(button);
    if (!picture.isNull()) painter.drawImage(rect, picture);
    return;
  }
  if (!glyph.isNull()) {
    // The glyph is centred in height, and the caption is then centred in what is left. With the
    // button's left edge at 10, the glyph covers 15 to 30 and the text room begins at 30.
    const QRect place(rect.left() + kButtonCorner, rect.center().y() - 8, 16, 16);
    painter.drawPixmap(place, glyph.pixmap(16, 16));
    text_room.setLeft(place.right());
  }
  painter.setPen(Qt::black);
  QFont font = QApplication::font();
  // The size is fixed in pixels, so that the text grows with the scaled painter and not with the
  // resolution of the printer.
  font.setPixelSize(std::max(QFontInfo(font).pixelSize(), 1));
  painter.setFont(font);
  painter.drawText(text_room, Qt::AlignCenter, ToQString(button.Caption));
}

void DrawCheckBoxPicture(QPainter& painter, const CheckBoxRec& box, QRect rect) {
  const int size = IndicatorSize();
  DrawIndicator(painter, QStyle::PE_IndicatorCheckBox,
                QRect(rect.left(), rect.center().y() - size / 2, size, size), box.Checked);
  painter.setFont(ControlFont(box));
  painter.setPen(ToQColor(box.FontColor));
  // The caption starts behind the indicator and the gap: with an indicator of 13 pixels, 17 from
  // the left edge.
  painter.drawText(rect.adjusted(size + kIndicatorGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ToQString(box.Caption));
}

// Button i stands in column i div rows, as the group itself lays them out.
void DrawRadioGroupPicture(QPainter& painter, const RadioGroupRec& group, QRect rect) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(group.BackColor));
  painter.drawRect(rect);
  const QFont font = ControlFont(group);
  const QFontMetrics metrics(font);
  painter.setFont(font);
  painter.setPen(Qt::gray);
  painter.setBrush(Qt::NoBrush);
  const int title = metrics.height();
  // The frame's upper line runs through the middle of the title's height. The caption, drawn
  // later, first paints the background over its own stretch, which leaves a gap in the line.
  painter.drawRect(rect.adjusted(1, title / 2, -2, -2));
  painter.setPen(ToQColor(group.FontColor));
  if (!group.Caption.empty()) {
    const QString caption = ToQString(group.Caption);
    const QRect place(rect.left() + 8, rect.top(), metrics.horizontalAdvance(caption) + 4, title);
    painter.fillRect(place, ToQColor(group.BackColor));
    painter.drawText(place, Qt::AlignCenter, caption);
  }
  const int count = static_cast<int>(group.Buttons.size());
  // Must come before the lines below: with no buttons, the clamp would have an upper limit under
  // its lower one and the number of rows would be divided by zero.
  if (count == 0) return;
  const int columns = std::clamp(group.Columns, 1, count);
  // Rounds up: 5 buttons in 2 columns need 3 rows. Button 4, counted from 0, then stands in column
  // 4 / 3 = 1 and row 4 % 3 = 1.
  const int rows = (count + columns - 1) / columns;
  const int column_width = rect.width() / columns;
  const int row_height = (rect.height() - title) / std::max(rows, 1);
  const int size = IndicatorSize();
  for (int i = 0; i < count; ++i) {
    const int x = rect.left() + (i / rows) * column_width + 8;
    const int y = rect.top() + title + (i % rows) * row_height + row_height / 2;
    DrawIndicator(painter, QStyle::PE_IndicatorRadioButton, QRect(x, y - size / 2, size, size),
                  i == group.ChosenIndex);
    // The 12 taken off the width is the 8 pixels before the indicator plus the gap of 4 behind it,
    // so the text ends with its column.
    painter.drawText(
        QRect(x + size + kIndicatorGap, y - row_height / 2, column_width - size - 12, row_height),
        Qt::AlignLeft | Qt::AlignVCenter, ToQString(group.Buttons[i].Caption));
  }
}

// Passes each shown control of the window to `draw` along with its place. The list is not const,
// because in run mode ChoiceShown may write Hidden into the records even though this only paints.
template <typename Item, typename Draw>
void ForShownControls(std::vector<Item>& list, int window_no, bool run_mode, Draw draw) {
  for (Item& item : list) {
    if (item.WindowNo != window_no) continue;
    bool shown = true;
    // Decided at compile time, since the two kinds of record need different functions: push
    // buttons also have Visible and a tolerance for their hide variable, check boxes and radio
    // groups do not.
    if constexpr (std::is_same_v<Item, PlotButtonRec>) {
      shown = item.Visible && ButtonShown(item, run_mode);
    } else {
      shown = ChoiceShown(item, run_mode);
    }
    if (shown) draw(item, RunPlace(item.Bounds, item.PositionVar, run_mode));
  }
}

}  // namespace

// The rectangles that PaintControlPictures fills when it paints buttons too. Unlike those from
// ControlSet::Place, they leave out hidden buttons and put the others at their run-mode position.
std::vector<QRect> ControlPictureRects(int window_no, bool run_mode) {
  std::vector<QRect> rects;
  const auto add = [&](const auto&, QRect rect) { rects.push_back(rect); };
  ForShownControls(g_diagram.ButtonList, window_no, run_mode, add);
  ForShownControls(g_diagram.CheckBoxList, window_no, run_mode, add);
  ForShownControls(g_diagram.RadioGroupList, window_no, run_mode, add);
  return rects;
}

// The drawing functions change pen, brush and font, so the painter's state is saved around them
// and the caller gets it back unchanged. Where controls overlap, radio groups cover check boxes,
// and both cover buttons.
void PaintControlPictures(QPainter& painter, int window_no, bool run_mode, bool with_buttons) {
  painter.save();
  if (with_buttons) {
    ForShownControls(g_diagram.ButtonList, window_no, run_mode, [&](const PlotButtonRec& button, QRect rect) {
      DrawButtonPicture(painter, button, rect);
    });
  }
  ForShownControls(g_diagram.CheckBoxList, window_no, run_mode,
                   [&](const CheckBoxRec& box, QRect rect) { DrawCheckBoxPicture(painter, box, rect); });
  ForShownControls(
      g_diagram.RadioGroupList, window_no, run_mode,
      [&](const RadioGroupRec& group, QRect rect) { DrawRadioGroupPicture(painter, group, rect); });
  painter.restore();
}

}  // namespace zor
