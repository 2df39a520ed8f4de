/*
 * Shows the diagram document in a main window, numbered 0, and in child windows that open from hot
 * areas. All windows read and change the shared g_diagram, so an action in one often ends in
 * InvalidateAllWindows. The canvas offers input to the optional editing layer first, and the
 * window handles what the layer declines. A value is typed into one box that LoadShow lays over
 * the item and UnloadHide commits; a false result means the value was refused and the caller must
 * stop. Painting collects the occupied area in extent_, from which SetScrolls later sizes the
 * canvas. The layer and controls factories must be set before a window is built, since Build calls
 * them once.
 */
#include "desktop/diagram/diagram_form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include "desktop/diagram/button_actions.h"
#include "desktop/diagram/diagram_controls.h"
#include "desktop/diagram/drop_down.h"
#include "desktop/diagram/formatted_text_editor.h"
#include "desktop/diagram/rich_edit.h"
#include "desktop/diagram/text_dialog.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/message_boxes.h"
#include "desktop/toolkit/metafile_player.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/diagram/diagram.h"
#include "engine/diagram/drop_downs.h"
#include "engine/diagram/selection.h"
#include "engine/equations/problem.h"
#include "engine/platform/clock.h"

namespace zor {
namespace {

// What the hint label shows when it shows nothing; the release of Alt puts it back.
const QString kBlankHint = "    ";

// The canvas starts with this minimum size, and a window without stored bounds derives its first
// size from it.
constexpr QSize kClientSize(kNewDiagramClientWidth, kNewDiagramClientHeight);
constexpr int kHelpLineStep = 20;
constexpr int kMinimumHotArea = 50;  // square pixels
constexpr Qt::PenStyle kSelectionStyle = Qt::DotLine;
constexpr char kHomeCaption[] = "Home";
constexpr char kUpaLevelCaption[] = "Up a Level";

// Both stay empty until they are set. Build asks them once for each window, so a factory installed
// later does not reach the windows that already exist.
std::function<std::unique_ptr<DiagramLayer>(TDiagramForm&)> g_layer_factory;
std::function<std::unique_ptr<DiagramControls>(TDiagramForm&)> g_controls_factory;

TDiagramForm* g_main_diagram = nullptr;
// Child windows by window number, entered by DiagramWindow when one is first asked for. The
// destructor takes its own entry out again, which is why loops that release children run over a
// copy of the map.
std::map<int, THotAreaForm*> g_child_windows;

bool IsInput(const DiagramTextRec& item) { return item.Kind == TextItemKind::Input; }

// The window in which the hot area that opens this one lies.
int ParentWindowOf(int window_no) {
  // The first hot area that leads to the window decides. 0 is the answer both for a parent that is
  // the main window and for a window to which no hot area leads.
  for (const HotAreaRec& area : g_diagram.HotAreaList) {
    if (area.ChildWindowNo == window_no) return area.WindowNo;
  }
  return 0;
}

// The document's rectangles exclude their right and bottom edges, while a QRect built from two
// points includes them. Left 10 and Right 30 become the pixels 10 to 29, a width of 20 in both
// forms.
QRect ToQRect(const SmallRectRec& rect) {
  return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
}

void MarkChanged() { MarkDocumentChanged(); }

// Looks at the whole document, child windows included. Hot areas and background pictures do not
// count as items here.
bool AnyItem() {
  return !g_diagram.TextList.empty() || !g_diagram.ObjectList.empty() || !g_diagram.CheckBoxList.empty() ||
         !g_diagram.RadioGroupList.empty() || !g_diagram.ButtonList.empty();
}

}  // namespace

// The surface on which a window draws, as large as what it shows.
class DiagramCanvas : public QWidget {
 public:
  explicit DiagramCanvas(TDiagramForm& form) : form_(form) {
    // Qt then does not erase the widget before a paint, so paintEvent has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is down, and the layer could not
    // follow a cursor that merely hovers.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    form_.Paint(painter, event->rect(), form_.ScreenTarget());
  }

  void mousePressEvent(QMouseEvent* event) override {
    // The layer's true means that it has used the event. Without a layer, or when it declines, the
    // press goes to the window, which opens hot areas and inputs.
    if (!Layer() || !Layer()->MousePress(*event, event->pos())) form_.MousePress(*event, event->pos());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (Layer()) Layer()->MouseMove(*event, event->pos());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (Layer()) Layer()->MouseRelease(*event, event->pos());
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (!Layer() || !Layer()->MouseDoubleClick(*event, event->pos()))
      form_.MouseDoubleClick(*event, event->pos());
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Comes before the layer sees the key, because a key that the layer consumes would otherwise
    // leave the Ctrl+Shift state out of date.
    form_.WatchCtrlShift(*event);
    if (Layer() && Layer()->KeyPress(*event)) return;
    if (!form_.KeyPress(*event)) QWidget::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    form_.WatchCtrlShift(*event);
    QWidget::keyReleaseEvent(event);
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (!Layer() || !Layer()->ContextMenu(event->pos()))
      form_.FormattedTextMenu(event->pos(), event->globalPos());
  }

 private:
  DiagramLayer* Layer() const { return form_.Layer(); }

  TDiagramForm& form_;
};

void SetDiagramLayerFactory(std::function<std::unique_ptr<DiagramLayer>(TDiagramForm&)> factory) {
  g_layer_factory = std::move(factory);
}

void SetDiagramControlsFactory(std::function<std::unique_ptr<DiagramControls>(TDiagramForm&)> factory) {
  g_controls_factory = std::move(factory);
}

// The delegated constructor runs Build to its end before this body is entered, so the layer and
// controls factories are called for the main window while MainDiagram() does not yet return it.
TDiagramForm::TDiagramForm() : TDiagramForm(0, "Diagram Window") { g_main_diagram = this; }

TDiagramForm::TDiagramForm(int window_no, const QString& caption)
    : TGForm(window_no == 0 ? kTag : ChildWindowTag::ChildDiagram, caption, "diagram"),
      window_no_(window_no),
      scroll_(new QScrollArea),
      canvas_(new DiagramCanvas(*this)),
      tool_panel_(new QWidget),
      tools_(new QToolBar),
      status_(new QWidget),
      the_edit_(new QLineEdit(canvas_)),
      hint_label_(new QLabel(kBlankHint, canvas_)),
      committer_(TickCount) {
  Build();
}

TDiagramForm::~TDiagramForm() {
  // Both registrations are plain pointers, so they have to go with the window or MainDiagram and
  // DiagramWindows would hand out a dead one.
  if (g_main_diagram == this) g_main_diagram = nullptr;
  std::erase_if(g_child_windows, [this](const auto& entry) { return entry.second == this; });
}

void TDiagramForm::Build() {
  scroll_->setWidget(canvas_);
  // The scroll area stretches the canvas to the viewport but not below its minimum size. That
  // minimum, which SetScrolls changes, therefore decides whether there is anything to scroll.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  canvas_->setMinimumSize(kClientSize);
  // The status bar's panels: where the cursor is, which window this is, and what lies under the cursor.
  auto* panels = new QHBoxLayout(status_);
  panels->setContentsMargins({});
  panels->setSpacing(2);
  for (int i = 0; i < kStatusPanels; ++i) {
    status_panels_[i] = new QLabel;
    status_panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    status_panels_[i]->setFrameShape(QFrame::StyledPanel);
    panels->addWidget(status_panels_[i], i == kStatusPanels - 1 ? 1 : 0);
  }
  status_panels_[0]->setMinimumWidth(
      QFontMetrics(status_panels_[0]->font()).horizontalAdvance(" Cursor: 0000, 0000 "));
  ShowStatus({}, {});

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins({});
  column->setSpacing(0);
  column->addWidget(scroll_, 1);
  column->addWidget(status_);
  setFocusProxy(canvas_);

  hint_label_->setObjectName("HintLabel");
  // The label lies on the canvas; this lets a click on it reach the diagram underneath.
  hint_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  the_edit_->hide();
  the_edit_->setEnabled(false);
  the_edit_->installEventFilter(this);
  connect(the_edit_, &QLineEdit::returnPressed, this, [this] { UnloadHide(); });
  // Only what the user types: the window's own setText emits no textEdited.
  connect(the_edit_, &QLineEdit::textEdited, this, [this] {
    MarkChanged();
    if (g_problem.SolutionValid) {
      g_problem.SolutionValid = false;  // the outputs no longer answer what the inputs show
      InvalidateAllWindows();
    }
    // The box grows with what is typed, a letter ahead of it.
    const QFontMetrics metrics(the_edit_->font());
    const int needed = metrics.horizontalAdvance(the_edit_->text()) + metrics.horizontalAdvance('G');
    // The test and the new width differ by a small reserve, so the box does not grow at each
    // letter. If the text and the extra letter need 40, a box 44 wide is below 45 and becomes 50
    // wide, which lasts until they need more than 45.
    if (the_edit_->width() < needed + 5) the_edit_->resize(needed + 10, the_edit_->height());
  });
  connect(the_edit_, &QLineEdit::editingFinished, this, [this] {
    // Qt also emits this signal for Enter, which the returnPressed handler has dealt with. A box
    // that still has the focus, as after a refusal, or that is already hidden is left alone, so
    // this handles the loss of focus.
    if (!the_edit_->hasFocus() && the_edit_->isVisible()) {
      if (g_run.Animating) Fail(Msg::Cancelled);
      UnloadHide();
    }
  });

  BuildToolBar();
  if (!IsMain()) {
    // Both take the user elsewhere and close this window behind them.
    goto_main_ = new QPushButton(kHomeCaption, canvas_);
    connect(goto_main_, &QPushButton::clicked, this, [this] {
      if (MainDiagram()) MainDiagram()->BringToFront();
      Hide();
    });
    up_a_level_ = new QPushButton(kUpaLevelCaption, canvas_);
    connect(up_a_level_, &QPushButton::clicked, this, [this] {
      TDiagramForm* parent = DiagramWindow(ParentWindowOf(window_no_));
      if (!parent) parent = MainDiagram();
      if (parent) parent->BringToFront();
      Hide();
    });
    goto_main_->installEventFilter(this);
    up_a_level_->installEventFilter(this);
  }
  scroll_->viewport()->installEventFilter(this);
  // Made after the tool bar, because a layer may add its own tools to it, and before
  // SetModeWidgets, which measures and places that bar. layer_ may stay null and is tested
  // wherever it is used; without a factory a plain DiagramControls stands in, so controls_ is
  // called without a test.
  layer_ = g_layer_factory ? g_layer_factory(*this) : nullptr;
  controls_ = g_controls_factory ? g_controls_factory(*this) : std::make_unique<DiagramControls>();
  SetModeWidgets();
}

void TDiagramForm::BuildToolBar() {
  tool_panel_->setParent(scroll_->viewport());
  tool_panel_->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(tool_panel_);
  row->setContentsMargins(2, 2, 2, 2);
  // The panel floats over the diagram, in no layout of the window's, so it takes the size that its tool bar
  // asks for each time that changes: the tools are added while the window is still hidden, and a child
  // window that opens in edit mode would otherwise keep the size of its first two, the rest folded away.
  row->setSizeConstraint(QLayout::SetFixedSize);
  tools_->setOrientation(Qt::Horizontal);
  tools_->setIconSize(QSize(20, 20));
  row->addWidget(tools_);
  tools_->addAction(Icon("close"), Caption(Msg::MenuHideDiagramToolBar).remove(u'&'), this,
                    [this] { HideorShowToolBar(); });
  QAction* add_text = tools_->addAction(Icon("diagram_text"), "Add text");
  // Held down while its dialog runs.
  add_text->setCheckable(true);
  // Through the main window, which compiles first so that the variables can be listed.
  connect(add_text, &QAction::triggered, this, [this, add_text] {
    // A click toggles a checkable action, so a second click could have switched it off; setting it
    // keeps the button down while the command runs.
    add_text->setChecked(true);
    // Run is not told which window asked, so this one is brought to the front before the command
    // starts.
    BringToFront();
    Commands().Run(Command::AddDiagramText);
    add_text->setChecked(false);
  });
  tool_panel_->setVisible(Record().ToolBarVisible);
  tool_panel_->installEventFilter(this);
}

void TDiagramForm::ShowStatus(const QString& cursor, const QString& detail) {
  status_panels_[0]->setText(cursor);
  status_panels_[1]->setText(IsMain() ? " Main" : QString(" Child %1").arg(window_no_));
  status_panels_[2]->setText(detail);
}

// Returns a reference into the document, not a copy. HideorShowToolBar and Clear write through it.
DiagramWindowRec& TDiagramForm::Record() const {
  if (IsMain()) return g_diagram.Main;
  return g_diagram.Children[window_no_];
}

// The stored flag for a visible tool bar doubles as the window's mode, so each window has its own
// mode and keeps it in the document. Distributable mode overrules a flag that is set.
bool TDiagramForm::IsEditMode() const { return !g_mode.DistributableMode && Record().ToolBarVisible; }

QWidget* TDiagramForm::Canvas() const { return canvas_; }

QPoint TDiagramForm::ScrollOffset() const {
  return {scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value()};
}

void TDiagramForm::ScrollToOrigin() {
  scroll_->horizontalScrollBar()->setValue(0);
  scroll_->verticalScrollBar()->setValue(0);
}

QSize TDiagramForm::ClientSize() const { return scroll_->viewport()->size(); }

// Outputs count as current only while the solution is valid. Any accepted input clears that flag,
// so the next paint treats the results as out of date.
DrawTarget TDiagramForm::ScreenTarget() const {
  return {.RunMode = IsRunMode(), .ResultsCurrent = g_problem.SolutionValid};
}

// Returns a null image for any tab but the first and for an empty diagram. The device pixel ratio
// keeps the drawing in window units: a canvas of 600 by 400 gives 1200 by 800 pixels, yet the
// painter still works in 600 by 400.
QImage TDiagramForm::ReportImage(int tab) {
  constexpr qreal kScale = 2;  // sharp on paper
  // Whatever the diagram holds is pictured, as it is printed, inputs and outputs or not.
  if (tab != 0 || g_diagram.IsEmpty()) return {};
  const Picture picture = RunModePicture();
  QImage image(picture.Size * kScale, QImage::Format_RGB32);
  image.setDevicePixelRatio(kScale);
  image.fill(Qt::white);
  QPainter painter(&image);
  picture.Draw(painter);
  return image;
}

void TDiagramForm::CopytoClip() { PutPictureOnClipboard(RunModePicture()); }

bool TDiagramForm::ShowsNothing() const { return IsMain() && g_diagram.EmptyDiagram && !AnyItem(); }

// The picture holds a function that draws on demand, not finished pixels. It captures this window,
// so the picture must not be drawn after the window is gone, and it shows the diagram as it stands
// at the time of drawing.
Picture TDiagramForm::RunModePicture() {
  const QSize size = canvas_->size().boundedTo(canvas_->size().expandedTo(ClientSize()));
  return {size, "Diagram", [this, size](QPainter& painter) {
            DrawTarget target = ScreenTarget();
            target.RunMode = true;
            Paint(painter, QRect(QPoint(), size), target);
          }};
}

QRect TDiagramForm::DefaultPlacement(const QSize& workspace) const {
  // A child window goes back where the document last had it.
  if (!IsMain()) {
    const SmallRectRec& stored = g_diagram.Children[window_no_].Bounds;
    // Bounds without a width or height mean that nothing usable was stored; the ordinary placement
    // below then applies.
    if (stored.Width() > 0 && stored.Height() > 0)
      return QRect(stored.Left, stored.Top, stored.Width(), stored.Height());
  }
  QRect rect = TGForm::DefaultPlacement(workspace);
  rect.setSize(kClientSize + QSize(8, 60));
  return rect;
}

// Gives pointers into the document's own list, in list order, so they must not be kept across a
// change to that list. PaintTexts draws in this order and TextAt searches it backwards.
std::vector<DiagramTextRec*> TDiagramForm::WindowTexts() const {
  std::vector<DiagramTextRec*> texts;
  for (DiagramTextRec& item : g_diagram.TextList) {
    if (item.WindowNo == window_no_) texts.push_back(&item);
  }
  return texts;
}

// --- What is typed into an input -------------------------------------------------------------------------

bool TDiagramForm::UnloadHide() {
  // Takes over the value being edited. True means that it was accepted or that nothing was
  // pending; false means that it was refused and that the caller should not move on to another
  // item.
  DiagramTextRec* item = FindText(g_diagram, edit_item_);
  // A drop-down has no visible text box, so it passes this test by its kind. CommitDropDown relies
  // on that when it sets edit_item_ and calls here.
  if (!item || (!the_edit_->isVisible() && !item->DropDown)) return true;
  last_edit_item_ = edit_item_;
  if (!IsInput(*item)) return true;

  // Read before the commit, so that the area of the old value is repainted as well as that of the
  // new one, which may be wider or narrower.
  const QRect old_rect = ToQRect(item->Bounds);
  const CommitOutcome outcome = committer_.Commit(*item, ToEngineText(the_edit_->text()));
  if (outcome.Result == CommitResult::Refused) {
    ShowRefusal(outcome.Message);
    return false;
  }
  // Here the box stays as it is and no message appears, but the caller still learns that the value
  // was not taken.
  if (outcome.Result == CommitResult::RefusedQuietly) return false;
  myInvalidate(old_rect);
  if (!item->DropDown) {
    const DrawTarget target = ScreenTarget();
    const TextLayout layout = LayOutText(*item, target);
    myInvalidate(layout.Rect.adjusted(-4, -3, 4, 3));
  }
  if (error_pending_) {
    PlaySignal(Signal::ErrorSound);
  }
  error_pending_ = false;
  // Cleared before the box is hidden, because hiding it can end the editing once more through its
  // signal. A nested call then has no item to commit. The old number is kept for ShowRefusal.
  last_edit_item_ = std::exchange(edit_item_, 0);
  the_edit_->hide();
  canvas_->setFocus();
  MarkChanged();
  g_problem.SolutionValid = false;
  InvalidateAllWindows();
  return true;
}

void TDiagramForm::ShowRefusal(const std::string& message) {
  ShowMessageBox(std::string(GetMessagePrefix(MessageType::Error)) + message, MessageKind::Error);
  BringToFront();
  // By the time of a refusal the current item may already have been cleared; the remembered one
  // puts the box back on the item whose value was rejected.
  if (edit_item_ == 0) edit_item_ = last_edit_item_;
  the_edit_->show();
  the_edit_->selectAll();
  the_edit_->setFocus();
  error_pending_ = true;
}

// Opens the item in current_text_, which the caller must set first. A drop-down just gets the
// focus. For other items the box takes the font and place that the layout gives the value, and it
// is shown in run mode only.
void TDiagramForm::LoadShow() {
  edit_item_ = current_text_;
  DiagramTextRec* item = FindText(g_diagram, edit_item_);
  if (!item) return;
  if (item->DropDown) {
    if (QComboBox* box = drop_downs_[edit_item_]) box->setFocus();
    return;
  }
  const DrawTarget target = ScreenTarget();
  const TextLayout layout = LayOutText(*item, target);
  const QFontMetrics metrics(layout.Font);
  const int text_width = metrics.horizontalAdvance(ToQString(item->Text));
  the_edit_->setFont(layout.Font);
  {
    const QSignalBlocker quiet(the_edit_);
    the_edit_->setText(ToQString(item->Text));
  }
  // Just over the value, so that the units beside it stay in sight.
  QRect place(layout.Rect.left() + item->NameWidth, layout.Rect.top(), text_width + 5, metrics.height());
  // With a layout at 100, a name 30 wide and a value 40 wide, the box first covers 45 pixels from
  // 130. If a space is 4 wide, it then runs from 127 and is 53 wide.
  place.adjust(-3, -3, 3 + metrics.horizontalAdvance(' ') / 2, 3);
  the_edit_->setGeometry(place);
  the_edit_->setEnabled(IsRunMode());
  if (IsRunMode()) {
    the_edit_->show();
    the_edit_->selectAll();
    the_edit_->setFocus();
  }
}

void TDiagramForm::RespondtoTabKey() {
  if (!IsRunMode()) return;
  // Buttons first, then the inputs, then the buttons again.
  const std::vector<QWidget*> controls = controls_->TabOrder();
  // A control that has a successor passes the focus straight on. The last one falls through to the
  // inputs below, so with controls A and B and inputs x and y the round is A, B, x, y, A.
  const auto on_control =
      std::find_if(controls.begin(), controls.end(), [](QWidget* widget) { return widget->hasFocus(); });
  if (on_control != controls.end() && on_control + 1 != controls.end())
    return (*(on_control + 1))->setFocus();
  std::vector<DiagramTextRec*> shown;
  for (DiagramTextRec* item : WindowTexts()) {
    if (IsInput(*item) && IsShownInRunMode(*item)) shown.push_back(item);
  }
  // Without inputs to visit, the round consists of the controls alone.
  if (shown.empty()) {
    if (!controls.empty()) controls.front()->setFocus();
    return;
  }
  if (on_control != controls.end()) {
    current_text_ = shown.front()->Id;
    return LoadShow();
  }
  // A drop-down is recognised by its real focus, the text box by current_text_, since one text box
  // serves all the other inputs.
  const auto focused = std::find_if(shown.begin(), shown.end(), [this](const DiagramTextRec* item) {
    const auto box = drop_downs_.find(item->Id);
    if (box != drop_downs_.end() && box->second && box->second->hasFocus()) return true;
    return DiagramItemId(item->Id) == current_text_;
  });
  // A refused value keeps the user in its box. A drop-down needs no commit here because its choice
  // was committed when it was made.
  if (focused != shown.end() && !(*focused)->DropDown && !UnloadHide()) return;
  const bool last = focused != shown.end() && focused + 1 == shown.end();
  if (last && !controls.empty()) {
    the_edit_->hide();
    return controls.front()->setFocus();
  }
  // Starts at the first input when none was current, and also after the last one in a window
  // without controls.
  const auto next = focused == shown.end() || last ? shown.begin() : focused + 1;
  current_text_ = (*next)->Id;
  LoadShow();
}

// A value still in the box is committed before the inputs are brought up to date. The zor:: prefix
// is needed because inside the class the bare name means this method.
void TDiagramForm::UpdateInputs() {
  UnloadHide();
  zor::UpdateInputs(g_diagram);
  SyncDropDowns();
  InvalidateAllWindows();
}

// Repaints all existing diagram windows, since a changed input or result may show in any of them.
// The texts are marked stale before SyncRichEdits, which processes their lines again in run mode.
void TDiagramForm::InvalidateAllWindows() {
  for (TDiagramForm* window : DiagramWindows()) {
    for (const auto& [id, edit] : window->rich_edits_) {
      if (edit) edit->MarkStale();
    }
    window->SyncDropDowns();
    window->SyncRichEdits();
    window->canvas_->update();
  }
}

// --- Drop-downs, shown as plain lists until run mode's own take their place ------------------------------

void TDiagramForm::SyncDropDowns() {
  // Boxes whose text has gone or is no longer a drop-down are deleted with their entry. The entry
  // holds a QPointer, so a box that Qt has already destroyed reads as null, and deleting null does
  // nothing.
  std::erase_if(drop_downs_, [](const auto& entry) {
    if (FindText(g_diagram, entry.first) && FindText(g_diagram, entry.first)->DropDown) return false;
    delete entry.second.data();
    return true;
  });
  for (DiagramTextRec* item : WindowTexts()) {
    if (!item->DropDown || !IsInput(*item)) continue;
    QPointer<QComboBox>& box = drop_downs_[item->Id];
    if (!box) {
      // A box is made once and then reloaded at each call, which keeps its focus. The event filter
      // brings its mouse events to DropDownEditGesture in edit mode.
      box = new TDropDown(item->Id, canvas_);
      box->installEventFilter(this);
      const DiagramItemId id = item->Id;
      // activated comes from the user's choice and not from a change made by the program, so
      // loading the box does not commit anything. The handler keeps the id and looks the item up
      // again, as a pointer could outlive the item.
      connect(box, &QComboBox::activated, this, [this, id] { CommitDropDown(id); });
    }
    static_cast<TDropDown*>(box.data())->Load(*item);
    box->setEnabled(IsRunMode());
  }
}

void TDiagramForm::CommitDropDown(DiagramItemId id) {
  DiagramTextRec* item = FindText(g_diagram, id);
  const QComboBox* box = drop_downs_[id];
  if (!item || !item->DropDown || !box) return;
  // Copied now, because the commit below replaces the text while the old entry's directives still
  // have to be withdrawn.
  const std::string previous = item->Text;
  DropDownRec& list = *item->DropDown;
  list.DropIndex = box->currentIndex();
  // A box without a choice reports index -1; that, or an index past the list, counts as an empty
  // entry.
  const std::string chosen =
      list.DropIndex >= 0 && list.DropIndex < std::ssize(list.Entries) ? list.Entries[list.DropIndex] : "";
  // Makes this the item that UnloadHide commits.
  edit_item_ = id;
  g_problem.SolutionValid = false;
  // The old entry's directives go before the new one's come, so that an item named by both stays an input.
  const bool directives = ApplyEntryDirectives(g_diagram, window_no_, previous, false) |
                          ApplyEntryDirectives(g_diagram, window_no_, chosen, true);
  UnloadHide();
  MarkChanged();
  // The two calls above are joined by | and not ||, so the new entry's directives are applied
  // whatever the first call returned. Without directives it is enough to give the variable the
  // chosen name; with them the installed update hooks run.
  if (!directives) {
    if (VariableRec* variable = MainModule().Variables.Find(item->VarNo))
      variable->Value = FindOrAddName(item->Text);
  } else {
    if (g_diagram_hooks.DoDiagramUpdate) g_diagram_hooks.DoDiagramUpdate();
    if (g_diagram_hooks.CheckShowWindow) g_diagram_hooks.CheckShowWindow(nullptr);
  }
  InvalidateAllWindows();
}

// --- Formatted texts ---------------------------------------------------------------------------------------

void TDiagramForm::SyncRichEdits() {
  // Keeps one control for each formatted text of this window. Controls whose object has left the
  // document are deleted, missing ones are created, and the rest are moved to the object's present
  // bounds.
  std::erase_if(rich_edits_, [](const auto& entry) {
    if (FindObject(g_diagram, entry.first)) return false;
    delete entry.second.data();
    return true;
  });
  for (DiagramObject& object : g_diagram.ObjectList) {
    if (object.Object.Kind != ObjectKind::FormattedText || object.Object.DiagramWindow != window_no_)
      continue;
    QPointer<TmyRichEdit>& edit = rich_edits_[object.Id];
    if (!edit) edit = new TmyRichEdit(object.Id, canvas_);
    const SmallRectRec& rect = object.Object.Bounds;
    // The control lies 5 inside the object on all sides: Left 10 and Right 110 give a control over
    // the pixels 15 to 104.
    edit->setGeometry(
        QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)).adjusted(5, 5, -5, -5));
    // The window draws what the control holds; the author edits a formatted text in place in edit mode.
    edit->hide();
    if (IsRunMode()) edit->ProcessLines();
  }
}

void TDiagramForm::FormattedTextMenu(QPoint point, QPoint screen_point) {
  if (!IsRunMode()) return;
  // The topmost rule is HitObject's: a hit on another kind of object shows no menu.
  const ObjectHit hit = HitObject(g_diagram, window_no_, {point.x(), point.y()});
  if (!hit || g_diagram.ObjectList[hit.Index].Object.Kind != ObjectKind::FormattedText) return;
  // Its Properties belong to edit mode.
  if (TmyRichEdit* edit = RichEditOf(g_diagram.ObjectList[hit.Index].Id))
    PopUpFormattedTextMenu(*edit, screen_point, {});
}

TmyRichEdit* TDiagramForm::RichEditOf(DiagramItemId object) {
  // Brings the controls up to date first, so an object added a moment ago already has one. An
  // object of another window, or of another kind, gives null.
  SyncRichEdits();
  const auto found = rich_edits_.find(object);
  return found == rich_edits_.end() ? nullptr : found->second.data();
}

const QTextDocument* TDiagramForm::RunModeText(DiagramItemId object) {
  const auto found = rich_edits_.find(object);
  // Uses an existing control directly and syncs only when there is none, which spares painting a
  // pass over all objects. The returned document belongs to the control and must not outlive it.
  TmyRichEdit* edit = found != rich_edits_.end() && found->second ? found->second.data() : RichEditOf(object);
  if (!edit) return nullptr;
  edit->ProcessLines();
  return edit->document();
}

// --- Modes -------------------------------------------------------------------------------------------------

void TDiagramForm::SetModeWidgets() {
  // Brings all widgets into line with the window's mode. The tool bar is shown and placed before
  // the navigation buttons, because those move out of its way.
  const bool edit = IsEditMode();
  tool_panel_->setVisible(edit);
  status_->setVisible(edit);
  the_edit_->setEnabled(!edit);
  if (edit) {
    the_edit_->hide();
    PlaceToolBar();
  }
  if (goto_main_) PlaceNavigationButtons();
  SyncDropDowns();
  SyncRichEdits();
}

// A child's buttons back to the main window and up a level. Where the author has not put them, Home keeps to
// the lower right corner of what the window shows and Up a Level stands left of it; they follow the window's
// size and stay out of the scroll range, which they would otherwise hold at the size of the window.
void TDiagramForm::PlaceNavigationButtons() {
  constexpr int kGap = 5;
  const ChildDiagramRec& child = g_diagram.Children[window_no_];
  const QPoint corner = ScrollOffset() + QPoint(ClientSize().width(), ClientSize().height());
  // Takes the point where the button's right and bottom edges should end, since the width is known
  // only after the caption is set. A placed button ignores that point and counts towards the
  // scroll range.
  const auto place = [this](QPushButton* button, const NavigationButton& record, QPoint right_bottom) {
    if (!record.Caption.empty()) button->setText(ToQString(record.Caption));
    button->adjustSize();
    if (IsPlaced(record)) {
      button->move(record.Bounds.Left, record.Bounds.Top);
      extent_ |= button->geometry();
    } else {
      button->move(right_bottom - QPoint(button->width(), button->height()));
    }
  };
  place(goto_main_, child.GotoDBtn, corner - QPoint(kGap, kGap));
  // Home must be placed first, as this position is measured from it. In an unscrolled view of 600
  // by 400 with Home 60 by 24, Home lands at 535, 371, and Up a Level ends at 530 across and at
  // the same height.
  place(up_a_level_, child.UpaLevelBtn, {goto_main_->x() - kGap, goto_main_->geometry().bottom() + 1});
  // In edit mode the tool bar may stand in that corner; the buttons then stand above it, within reach.
  if (!tool_panel_->isHidden()) {
    // The tool bar is a child of the viewport and the buttons are children of the canvas, so the
    // scroll offset is added before the two are compared.
    const QRect tools(tool_panel_->pos() + ScrollOffset(), tool_panel_->size());
    for (const auto& [button, record] :
         {std::pair{goto_main_, &child.GotoDBtn}, std::pair{up_a_level_, &child.UpaLevelBtn}}) {
      if (!IsPlaced(*record) && button->geometry().intersects(tools))
        button->move(button->x(), tools.top() - kGap - button->height());
    }
  }
  goto_main_->setVisible(!child.GotoDBtnHidden);
  // Up a Level goes with the navigation choice, in a window reached from another child window only.
  up_a_level_->setVisible(!child.GotoDBtnHidden && ParentWindowOf(window_no_) != 0);
}

// A formatted text set to fill the window takes the window's width, as its dialog gives it; its control lies
// 5 inside it at either side.
void TDiagramForm::FillWindowWithTexts() {
  const int width = ClientSize().width();
  bool widened = false;
  for (DiagramObject& object : g_diagram.ObjectList) {
    SmallRectRec& bounds = object.Object.Bounds;
    if (object.Object.Kind != ObjectKind::FormattedText || object.Object.DiagramWindow != window_no_ ||
        !object.Object.FillWindow || bounds.Width() == width || width <= 0)
      continue;
    bounds.Right = bounds.Left + width;
    widened = true;
  }
  // Texts that already have the right width were skipped, so a resize that changes nothing causes
  // no further repaint.
  if (!widened) return;
  SyncRichEdits();
  canvas_->update();
}

// A left and top of zero mean that the author has given no place. The width and height are not
// consulted.
bool TDiagramForm::IsPlaced(const NavigationButton& record) {
  return record.Bounds.Left != 0 || record.Bounds.Top != 0;
}

void TDiagramForm::PlaceToolBar() {
  tool_panel_->adjustSize();
  const SmallRectRec& place = Record().ToolBar;
  const QSize room = ClientSize();
  // The inner max keeps the upper limit from falling below 0 when the bar is wider than the room;
  // std::clamp needs its limits in order.
  const int left = std::clamp(place.Left, 0, std::max(0, room.width() - tool_panel_->width()));
  const int lowest = std::max(0, room.height() - tool_panel_->height());
  // A window too narrow for the tool bar's place would push it over the top of the diagram, where its first
  // items stand; it goes to the bottom edge instead, and back to its place once the window is wide enough.
  const int top = left < place.Left ? lowest : std::clamp(place.Top, 0, lowest);
  // The stored place is left alone. With a place at 300 and a bar 250 wide, a room of 400 gives
  // 150 and the bottom edge, while a room of 600 gives 300 and the stored height again.
  tool_panel_->move(left, top);
  tool_panel_->raise();
}

void TDiagramForm::HideorShowToolBar() {
  ClearError();
  DiagramWindowRec& record = Record();
  // The flag still holds the old mode here and until it is flipped further down. True in this test
  // and in the loop over the formatted texts therefore means that edit mode is being left.
  if (record.ToolBarVisible) {
    UnloadHide();
    // The undo backup does not survive the change to run mode.
    DisposeBackup(g_diagram);
    // A transparent button is a click area over the picture, never a button to be seen.
    for (PlotButtonRec& button : g_diagram.ButtonList) {
      if (button.WindowNo == window_no_ && button.GlyphStyle == ButtonGlyph::Transparent)
        button.Hidden = true;
    }
  } else if (g_run.Animating) {
    Fail(Msg::Cancelled);
  }
  // Run mode shows what the codes of a formatted text stand for, edit mode the codes.
  for (const auto& [id, edit] : rich_edits_) {
    if (!edit) continue;
    if (record.ToolBarVisible) {
      edit->CopyfromLines();
    } else {
      edit->CopytoLines();
    }
  }
  // Kept apart from the flag, because in distributable mode the flag may change while the
  // effective mode stays run mode; the window must then not be resized.
  const bool was_edit = IsEditMode();
  record.ToolBarVisible = !record.ToolBarVisible && !g_mode.DistributableMode;
  SetModeWidgets();
  // The status bar comes and goes with edit mode; the window grows and shrinks by it so that the diagram
  // keeps the room it had. A maximised window keeps filling the workspace.
  if (Frame() && !Frame()->isMaximized() && was_edit != IsEditMode()) {
    // With a status bar 20 high, a window of 400 grows to 420 on entering edit mode and returns to
    // 400 on leaving it.
    const int status_height = status_->sizeHint().height();
    Frame()->resize(Frame()->width(), Frame()->height() + (IsEditMode() ? status_height : -status_height));
  }
  UnselectAll();
  if (layer_) layer_->ModeChanged();
  canvas_->update();
  MarkChanged();
}

void TDiagramForm::ReleaseChildWindows() {
  // Runs over a copy, since the destructor of a child erases its entry and would disturb a loop
  // over the map itself.
  for (const auto& [number, child] : std::map(g_child_windows)) child->Release();
  g_child_windows.clear();
}

void TDiagramForm::doToolBars(bool show) {
  if (!ActiveChild()) return;
  for (TDiagramForm* window : DiagramWindows()) {
    // HideorShowToolBar is a toggle, so windows that already are as asked must be left out or they
    // would change the wrong way.
    if (window->Record().ToolBarVisible != (show && !g_mode.DistributableMode)) window->HideorShowToolBar();
  }
}

// --- Activation, notifications
// ------------------------------------------------------------------------------

void TDiagramForm::FormActivate() {
  status_->setVisible(IsEditMode());
  UpdateDiagPlots();
  UnselectAll();
  current_text_ = 0;
  if (RefreshWindowInputs(g_diagram, window_no_)) canvas_->update();
  the_edit_->setEnabled(IsRunMode());
  SyncDropDowns();
  controls_->Sync();
}

void TDiagramForm::hideEvent(QHideEvent* event) {
  TGForm::hideEvent(event);
  // A spontaneous hide comes from the window system, for instance when the program is minimised,
  // and must not close or activate anything.
  if (event->spontaneous()) return;
  if (!IsMain()) {
    // Closing the child that was in use goes back to the main window.
    if (ActiveChild() == this && MainDiagram() && MainDiagram()->IsShown()) MainDiagram()->BringToFront();
    return;
  }
  // Once the workspace has settled after this window: hiding the children within its hide would reactivate
  // them.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The call was queued, so the window may have been shown again in the meantime; the
        // children then stay open.
        if (IsShown()) return;
        for (const auto& [number, child] : g_child_windows) child->Hide();
      },
      Qt::QueuedConnection);
}

bool TDiagramForm::HasContent() const { return HasInputOrOutput(g_diagram); }

// The main window answers for its children, which may be the first of their tag to be told.
void TDiagramForm::Notify(ProblemEvent event) {
  if (!IsMain()) return;
  switch (event) {
    case ProblemEvent::CalculationStarting:
      // A value still being typed is committed first, so that the calculation uses what the user
      // sees.
      if (TDiagramForm* active = ActiveDiagram()) active->UnloadHide();
      break;
    case ProblemEvent::CalculationEnded:
    case ProblemEvent::Compiled:
    case ProblemEvent::SettingsChanged:
      InvalidateAllWindows();
      break;
    case ProblemEvent::Saving:
      for (const auto& [number, child] : g_child_windows) {
        const QRect frame = child->Frame()->geometry();
        // Qt sets this attribute once a widget has been given an explicit size. A child without
        // one would overwrite the stored bounds with a size that nobody chose.
        if (child->Frame()->testAttribute(Qt::WA_Resized))
          g_diagram.Children[number].Bounds = {frame.left(), frame.top(), frame.right() + 1,
                                               frame.bottom() + 1};
      }
      for (TDiagramForm* window : DiagramWindows()) {
        // In edit mode the formatted texts are written back from their controls before the
        // document is saved; in run mode the controls show processed text, which must not replace
        // the codes.
        if (!window->IsEditMode()) continue;
        for (const auto& [id, edit] : window->rich_edits_) {
          if (edit) edit->CopyfromLines();
        }
      }
      break;
    case ProblemEvent::Replaced: {
      for (const auto& [id, edit] : rich_edits_) delete edit.data();
      rich_edits_.clear();
      // The numbers belong to the old document and could name other items in the new one, so they
      // are dropped before anything is synced or committed. The controls of the formatted texts
      // went first for the same reason.
      edit_item_ = last_edit_item_ = current_text_ = 0;
      the_edit_->hide();
      for (const auto& [number, child] : std::map(g_child_windows)) child->Release();
      g_child_windows.clear();
      SetModeWidgets();
      // The layer is told after the child windows have gone and the widgets fit the new document.
      if (layer_) layer_->DiagramReplaced();
      FormActivate();
      zor::UpdateInputs(g_diagram);
      InvalidateAllWindows();
      break;
    }
    default:
      break;
  }
}

EditState TDiagramForm::StateOf(EditOperation operation) const {
  // Perform makes the same choices in the same order, and the two must stay in step, or a menu
  // item would be enabled for one target and act on another. The text box with the focus comes
  // before the layer; what it does not handle goes on to the layer.
  if (operation == EditOperation::CopyAlternate && IsRunMode()) return {true, "Save Diagram"};
  if (the_edit_->hasFocus()) {
    switch (operation) {
      case EditOperation::Cut:
      case EditOperation::Copy:
      case EditOperation::Delete:
        return {the_edit_->hasSelectedText()};
      case EditOperation::Paste:
      case EditOperation::SelectAll:
        return {true};
      default:
        break;
    }
  }
  return layer_ ? layer_->StateOf(operation) : EditState{};
}

void TDiagramForm::Perform(EditOperation operation) {
  if (operation == EditOperation::CopyAlternate && IsRunMode()) return SaveasJPG();
  if (the_edit_->hasFocus()) {
    switch (operation) {
      case EditOperation::Cut:
        return the_edit_->cut();
      case EditOperation::Copy:
        return the_edit_->copy();
      case EditOperation::Paste:
        return the_edit_->paste();
      case EditOperation::Delete:
        return the_edit_->del();
      case EditOperation::SelectAll:
        return the_edit_->selectAll();
      default:
        break;
    }
  }
  if (layer_) layer_->Perform(operation);
}

QStringList TDiagramForm::TabCaptions() const {
  QStringList names;
  if (!IsMain()) return names;
  for (const HotAreaRec& area : g_diagram.HotAreaList) {
    const QString name = ToQString(area.Name);
    // Several hot areas may share a name apart from its case, and they get one tab between them.
    if (!names.contains(name, Qt::CaseInsensitive)) names << name;
  }
  return names;
}

void TDiagramForm::SelectTab(int index) {
  const QStringList names = TabCaptions();
  if (index < 0 || index >= names.size()) return;
  // The index counts the merged names, not the hot areas, so the area is found again by name and
  // the first match opens. Areas named Pump, pump and Valve give two tabs, and index 1 opens
  // Valve.
  for (const HotAreaRec& area : g_diagram.HotAreaList) {
    if (ToQString(area.Name).compare(names[index], Qt::CaseInsensitive) != 0) continue;
    if (TDiagramForm* child = DiagramWindow(area.ChildWindowNo)) child->BringToFront();
    return;
  }
}

// --- Items
// ---------------------------------------------------------------------------------------------------

DiagramItemId TDiagramForm::TextAt(QPoint point) const {
  const bool run_mode = IsRunMode();
  const std::vector<DiagramTextRec*> texts = WindowTexts();
  // Later texts are painted over earlier ones, so the search runs backwards and the one on top
  // wins.
  for (auto item = texts.rbegin(); item != texts.rend(); ++item) {
    if (!IsTextDrawn(**item, run_mode)) continue;
    const TextPlacement place = PlaceText(**item, run_mode);
    // The position is worked out for the present mode, but the size is the one stored when the
    // text was last painted.
    const QRect rect(place.Left, place.Top, (*item)->Bounds.Width(), (*item)->Bounds.Height());
    if (rect.contains(point)) return (*item)->Id;
  }
  return 0;
}

void TDiagramForm::EditText(DiagramItemId item) {
  UnloadHide();
  TDiagTextDlg dialog(*this, item);
  dialog.ShowModal();
  SyncDropDowns();
  canvas_->update();
}

void TDiagramForm::UnselectAll() {
  for (DiagramTextRec* item : WindowTexts()) item->Selected = false;
  canvas_->update();
}

// The rectangle may come from a drag in any direction, hence normalized. The extra pixel takes in
// a one-pixel outline, which Qt draws just beyond the right and bottom edges.
void TDiagramForm::myInvalidate(QRect rect) { canvas_->update(rect.normalized().adjusted(-1, -1, 1, 1)); }

void TDiagramForm::Clear() {
  if (ShowMessageBox(MessageText(Msg::ClearWindowQuestion), MessageKind::WarningYesNo) != Answer::Yes) return;
  UnloadHide();
  const auto in_window = [](int window_no) {
    return [window_no](const auto& item) { return item.WindowNo == window_no; };
  };
  // Removes the texts, the objects and the background of one window. Buttons, check boxes and
  // radio groups are not touched here, so those of the main window survive Clear.
  const auto clear_window = [&](int window_no, DiagramWindowRec& record) {
    std::erase_if(g_diagram.TextList, in_window(window_no));
    std::erase_if(g_diagram.ObjectList, [window_no](const DiagramObject& object) {
      return object.Object.DiagramWindow == window_no;
    });
    record.Background.reset();
  };
  if (IsMain()) {
    for (auto& [number, child] : g_diagram.Children) clear_window(number, child);
    clear_window(0, g_diagram.Main);
    g_diagram.TextList.clear();
    g_diagram.ObjectList.clear();
    // The controls of the child windows would be left without a window.
    const auto in_child = [](const auto& control) { return control.WindowNo != 0; };
    std::erase_if(g_diagram.ButtonList, in_child);
    std::erase_if(g_diagram.CheckBoxList, in_child);
    std::erase_if(g_diagram.RadioGroupList, in_child);
    g_diagram.HotAreaList.clear();
    g_diagram.Children.clear();
    // Without hot areas nothing leads to the child windows any more, so they are released together
    // with their records.
    for (const auto& [number, child] : std::map(g_child_windows)) child->Release();
    g_child_windows.clear();
    g_diagram.EmptyDiagram = true;
  } else {
    clear_window(window_no_, Record());
  }
  // An undo would otherwise bring back items whose windows no longer exist.
  DisposeBackup(g_diagram);
  edit_item_ = last_edit_item_ = current_text_ = 0;
  the_edit_->hide();
  MarkChanged();
  if (layer_) layer_->DiagramReplaced();
  controls_->Sync();
  InvalidateAllWindows();
}

// --- Painting
// ------------------------------------------------------------------------------------------------

void TDiagramForm::Paint(QPainter& painter, const QRect& clip, const DrawTarget& target) {
  // Nothing has to report the first new item: the next paint of the main window finds it and
  // clears the flag, which ends the help lines.
  if (IsMain() && g_diagram.EmptyDiagram && AnyItem()) g_diagram.EmptyDiagram = false;
  if (ShowsNothing() && !g_mode.DistributableMode) return PaintHelpLines(painter);

  const QRect old_extent = extent_;
  // Built anew by each paint from all that the window holds, not just from what lies in the clip.
  // A part that skips drawing must still add its rectangle, or the scroll range would shrink
  // during a partial repaint.
  extent_ = QRect();
  PaintBackground(painter);
  if (layer_) extent_ |= layer_->PaintObjects(painter, target);
  PaintTexts(painter, target);
  for (const QRect& rect : controls_->Place(target.RunMode)) extent_ |= rect;
  if (!target.Printing && IsEditMode()) controls_->PaintSelection(painter);
  if (!target.Printing &&
      QGuiApplication::queryKeyboardModifiers().testFlags(Qt::ControlModifier | Qt::ShiftModifier))
    PaintHotAreas(painter);
  if (IsEditMode() && !target.Printing) {
    PaintGrid(painter, clip);
    if (layer_) layer_->PaintOverlay(painter);
  }
  // Only the lower right corner matters, because the canvas starts at its origin. The resize is
  // queued, since changing the canvas size within its own paint event would ask for layout and
  // painting again in the middle of this one.
  if (extent_.bottomRight() != old_extent.bottomRight() && !target.Printing) {
    QMetaObject::invokeMethod(
        this, [this] { SetScrolls(); }, Qt::QueuedConnection);
  }
}

// The stored bounds supply the position; the size comes from the picture itself. Without a
// background the rectangle is null and adds nothing to the extent.
QRect TDiagramForm::BackgroundRect() const {
  const DiagramWindowRec& record = Record();
  if (!record.Background) return {};
  return {record.PictureBounds.Left, record.PictureBounds.Top, PicturePixels(record.Background->Width),
          PicturePixels(record.Background->Height)};
}

// Documents of old made a window's background a picture object; one that holds a picture still shows it.
void TDiagramForm::PaintBackground(QPainter& painter) {
  if (DrawBackground(painter)) extent_ |= BackgroundRect();
}

// True only when a picture exists and was played, so one that fails to draw does not widen the
// scroll range.
bool TDiagramForm::DrawBackground(QPainter& painter) const {
  const DiagramWindowRec& record = Record();
  return record.Background && PlayMetafile(painter, PlaceableMetafile(*record.Background), BackgroundRect());
}

void TDiagramForm::PaintHelpLines(QPainter& painter) {
  painter.setPen(Qt::black);
  painter.setFont(font());
  const QFontMetrics metrics(painter.font());
  const Msg lines[] = {Msg::DiagramHint1, Msg::DiagramHint2, Msg::DiagramHint3};
  int top = 0;
  for (const Msg line : lines) {
    painter.drawText(5, top + metrics.ascent(), Caption(line));
    top += kHelpLineStep;
  }
}

void TDiagramForm::PaintTexts(QPainter& painter, const DrawTarget& target) {
  // In edit mode a text stands where it was last measured, so a partial repaint, as of a drag step, need not
  // lay out those that lie outside it.
  const bool clipped = painter.hasClipping() && !target.RunMode && !target.Printing;
  const QRect clip = clipped ? painter.clipBoundingRect().toAlignedRect() : QRect();
  for (DiagramTextRec* item : WindowTexts()) {
    const auto box = drop_downs_.find(item->Id);
    QComboBox* drop_down = box != drop_downs_.end() ? box->second.data() : nullptr;
    const bool drawn = IsTextDrawn(*item, target.RunMode);
    // Painting also shows or hides the list widget, because it decides here whether the item
    // appears in this mode.
    if (drop_down) drop_down->setVisible(drawn);
    if (!drawn) continue;
    const SmallRectRec& stored = item->Bounds;
    // An item that was never measured has no usable rectangle and must be laid out once. One with
    // a drop-down is laid out each time as well, since its widget has to follow the layout.
    if (clipped && !drop_down && stored.Right != kUnmeasuredDiagramText &&
        stored.Bottom != kUnmeasuredDiagramText) {
      const QRect rect =
          QRect(QPoint(stored.Left, stored.Top), QPoint(stored.Right, stored.Bottom)).normalized();
      // The margin takes in the frame of a selected item.
      if (!rect.adjusted(-3, -3, 3, 3).intersects(clip)) {
        // Left undrawn, but still part of what the window can scroll to.
        extent_ |= rect;
        continue;
      }
    }
    TextLayout layout = LayOutText(*item, target, drop_down ? drop_down->size() : QSize());
    // The box in which the value is being typed stands in for its frame, whose corners its own would show.
    if (!target.Printing && DiagramItemId(item->Id) == edit_item_ && the_edit_->isVisible())
      layout.ValueFrame = {};
    DrawTextLayout(painter, *item, layout, target);
    // The list is a widget and does not appear on paper, so its chosen entry is drawn in its
    // place.
    if (target.Printing && item->DropDown) extent_ |= DrawChosenEntry(painter, *item, layout, target.InColor);
    // TextAt and later partial repaints work from these stored measurements.
    StoreMeasurements(*item, layout, target);
    if (drop_down && drop_down->pos() != layout.DropDownPlace.topLeft())
      drop_down->move(layout.DropDownPlace.topLeft());
    extent_ |= layout.Rect;
    if (item->Selected && !target.Printing) {
      painter.save();
      painter.setPen(QPen(Qt::red, 1, kSelectionStyle));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(layout.Rect.adjusted(-2, -2, 1, 1));
      painter.restore();
    }
  }
}

void TDiagramForm::PaintGrid(QPainter& painter, const QRect& clip) {
  const DiagramWindowRec& record = Record();
  if (!record.GridShown) return;
  painter.save();
  painter.setPen(GetRGBOfIndex(record.GridColorIndex));
  if (record.GridSpacingX > 0) {
    // The first line is moved back to a multiple of the spacing, so partial repaints meet the
    // lines already drawn. With a spacing of 10 and a clip from 37, the lines start at 30. The
    // test for a positive spacing prevents a division by zero and an endless loop.
    for (int x = clip.left() - clip.left() % record.GridSpacingX; x <= clip.right(); x += record.GridSpacingX)
      painter.drawLine(x, clip.top(), x, clip.bottom());
  }
  if (record.GridSpacingY > 0) {
    for (int y = clip.top() - clip.top() % record.GridSpacingY; y <= clip.bottom(); y += record.GridSpacingY)
      painter.drawLine(clip.left(), y, clip.right(), y);
  }
  painter.restore();
}

void TDiagramForm::PaintHotAreas(QPainter& painter) {
  painter.save();
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  for (const HotAreaRec& area : g_diagram.HotAreaList) {
    if (area.WindowNo != window_no_) continue;
    const QRect rect = ToQRect(EffectiveArea(area));
    painter.drawRect(rect);
    extent_ |= rect;
  }
  painter.restore();
}

void TDiagramForm::SetScrolls() {
  // QRect's right and bottom are the last pixels covered, so an extent that ends at 799 needs 800.
  // An empty extent gives 0, which the next line raises to 1.
  const QSize wanted(std::max(extent_.right() + 1, 0), std::max(extent_.bottom() + 1, 0));
  canvas_->setMinimumSize(wanted.expandedTo(QSize(1, 1)));
}

// --- Mouse and keys that are the window's own
// ------------------------------------------------------------------

void TDiagramForm::MousePress(QMouseEvent& event, QPoint point) {
  if (event.button() != Qt::LeftButton) return;
  // A refused value ends the click here, so the box with the rejected text stays open and no other
  // item or window is chosen.
  if (!UnloadHide()) return;
  canvas_->setFocus();
  for (const HotAreaRec& area : g_diagram.HotAreaList) {
    if (area.WindowNo != window_no_ || !area.Enabled || !ToQRect(EffectiveArea(area)).contains(point))
      continue;
    // In run mode any left click on an enabled area opens its window. In edit mode Ctrl suppresses
    // that, and the click goes on to the texts below.
    if (IsRunMode() || !(event.modifiers() & Qt::ControlModifier)) {
      if (TDiagramForm* child = DiagramWindow(area.ChildWindowNo)) child->BringToFront();
      return;
    }
  }
  const DiagramItemId hit = TextAt(point);
  UnselectAll();
  current_text_ = hit;
  const DiagramTextRec* item = FindText(g_diagram, hit);
  // The item that is already being edited is not reloaded, which would overwrite what has been
  // typed.
  if (item && IsInput(*item) && hit != edit_item_) LoadShow();
}

void TDiagramForm::MouseDoubleClick(QMouseEvent& event, QPoint point) {
  if (event.button() != Qt::LeftButton || !IsEditMode()) return;
  if (const DiagramItemId hit = TextAt(point)) EditText(hit);
}

bool TDiagramForm::DropDownEditGesture(TDropDown& box, QMouseEvent& event) {
  const QEvent::Type type = event.type();
  // Returning true keeps the event from the list, so it does not open while the author is editing
  // the item behind it.
  if ((type == QEvent::MouseButtonPress && event.button() == Qt::RightButton) ||
      type == QEvent::MouseButtonDblClick) {
    if (UnloadHide()) EditText(box.Item());
    return true;
  }
  // A press with Ctrl selects and drags the list as the window's other items are, until the release.
  if (type == QEvent::MouseButtonPress)
    dragging_drop_down_ =
        (event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == Qt::ControlModifier;
  if (!dragging_drop_down_ ||
      !(type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease))
    return false;
  // Cleared before the release is forwarded, so the canvas still receives this event while the
  // next press starts afresh.
  if (type == QEvent::MouseButtonRelease) dragging_drop_down_ = false;
  // The canvas and the layer expect canvas coordinates, while the event carries those of the list.
  const QPointF point = box.mapTo(canvas_, event.position());
  QMouseEvent forwarded(type, point, canvas_->mapToGlobal(point), event.button(), event.buttons(),
                        event.modifiers());
  QApplication::sendEvent(canvas_, &forwarded);
  return true;
}

// Watches the widgets on which Build and SyncDropDowns installed it. True stops an event there,
// which in edit mode turns clicks on buttons and lists into editing gestures.
bool TDiagramForm::eventFilter(QObject* watched, QEvent* event) {
  // A tool bar that grows may no longer fit where it stands, nor leave the navigation buttons where they are.
  if (watched == tool_panel_ && event->type() == QEvent::Resize && IsEditMode()) {
    PlaceToolBar();
    if (goto_main_) PlaceNavigationButtons();
  }
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    if (goto_main_) PlaceNavigationButtons();
    if (IsEditMode()) PlaceToolBar();
    FillWindowWithTexts();
  }
  // The first test matters because the main window has no navigation buttons, so both pointers are
  // null there.
  if (watched && (watched == goto_main_ || watched == up_a_level_) && IsEditMode() &&
      dynamic_cast<QMouseEvent*>(event))
    return NavigationGesture(*static_cast<QPushButton*>(watched), *static_cast<QMouseEvent*>(event));
  if (auto* box = dynamic_cast<TDropDown*>(watched); box && IsEditMode() && dynamic_cast<QMouseEvent*>(event))
    return DropDownEditGesture(*box, *static_cast<QMouseEvent*>(event));
  if (watched == the_edit_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    WatchCtrlShift(*static_cast<QKeyEvent*>(event));
  // Caught before the box sees it, because Qt would otherwise move the focus by its own order and
  // skip the commit and the round of inputs.
  if (watched == the_edit_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
    RespondtoTabKey();
    return true;
  }
  return TGForm::eventFilter(watched, event);
}

// Qt calls this for Tab on the window's widgets. Backward steps and edit mode keep Qt's own order.
bool TDiagramForm::focusNextPrevChild(bool next) {
  if (!next || !IsRunMode()) return TGForm::focusNextPrevChild(next);
  RespondtoTabKey();
  return true;
}

bool TDiagramForm::NavigationGesture(QPushButton& button, const QMouseEvent& event) {
  const bool home = &button == goto_main_;
  NavigationButton& record =
      home ? g_diagram.Children[window_no_].GotoDBtn : g_diagram.Children[window_no_].UpaLevelBtn;
  const auto keep_place = [&] {
    const QRect place = button.geometry();
    record.Bounds = {place.left(), place.top(), place.right() + 1, place.bottom() + 1};
    MarkChanged();
  };
  // Handled events are swallowed, so in edit mode the button does not emit clicked and does not
  // take the author to another window.
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      if (event.button() == Qt::RightButton && !g_mode.DistributableMode) {
        const std::optional<QString> answer = AskForText(
            DialogParent(), Caption(home ? Msg::EnterHomeButtonCaption : Msg::EnterUpButtonCaption),
            Caption(Msg::CaptionPrompt), button.text());
        if (!answer) return true;
        const QString& caption = *answer;
        record.Caption = ToEngineText(caption);
        button.setText(caption);
        // Widened to the new caption when it needs more room, never narrowed.
        button.resize(std::max(button.width(), button.sizeHint().width()), button.height());
        // A new caption is not a move: a button in its corner stays there.
        if (IsPlaced(record)) {
          keep_place();
        } else {
          PlaceNavigationButtons();
        }
        return true;
      }
      // Remembers where in the button it was seized. With the grip at 5, 5 and the button at 100,
      // 50, a pointer at 15, 5 within the button moves it to 110, 50, and the pointer stays over
      // the same spot.
      navigation_grip_ = event.position().toPoint();
      return true;
    case QEvent::MouseMove:
      if (event.buttons() & (Qt::LeftButton | Qt::MiddleButton))
        button.move(button.mapToParent(event.position().toPoint()) - navigation_grip_);
      return true;
    case QEvent::MouseButtonRelease:
      if (event.button() != Qt::RightButton) keep_place();
      return true;
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

void TDiagramForm::WatchCtrlShift(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Alt && event.type() == QEvent::KeyRelease) hint_label_->setText(kBlankHint);
  if (event.key() != Qt::Key_Control && event.key() != Qt::Key_Shift) return;
  // Releasing either key ends the display of the hot areas. A repaint is asked for only when the
  // combined state changes, so a key that repeats while held does not repaint the window again and
  // again.
  if (event.type() == QEvent::KeyRelease) {
    if (ctrl_shift_held_) canvas_->update();
    ctrl_shift_held_ = false;
    return;
  }
  // The press of a modifier does not always carry that modifier itself.
  const Qt::KeyboardModifiers held =
      event.modifiers() | (event.key() == Qt::Key_Control ? Qt::ControlModifier : Qt::ShiftModifier);
  if (!ctrl_shift_held_ && held.testFlags(Qt::ControlModifier | Qt::ShiftModifier)) {
    ctrl_shift_held_ = true;
    canvas_->update();
  }
}

bool TDiagramForm::KeyPress(QKeyEvent& event) {
  if (event.key() == Qt::Key_Tab) {
    RespondtoTabKey();
    return true;
  }
  return false;
}

// --- Windows
// ---------------------------------------------------------------------------------------------------

THotAreaForm::THotAreaForm(int window_no, const QString& caption) : TDiagramForm(window_no, caption) {}

int THotAreaForm::ParentWindowNo() const { return ParentWindowOf(WindowNo()); }

TDiagramForm* MainDiagram() { return g_main_diagram; }

// Gives null for a number to which no hot area leads, and for 0 while there is no main window.
// Otherwise the child is created at the first request, so a mere lookup can build a window.
TDiagramForm* DiagramWindow(int window_no) {
  if (window_no == 0) return g_main_diagram;
  const auto area =
      std::find_if(g_diagram.HotAreaList.begin(), g_diagram.HotAreaList.end(),
                   [window_no](const HotAreaRec& hot) { return hot.ChildWindowNo == window_no; });
  if (area == g_diagram.HotAreaList.end()) return nullptr;
  THotAreaForm*& child = g_child_windows[window_no];
  if (!child) child = new THotAreaForm(window_no, ToQString(area->Name));
  return child;
}

TDiagramForm* ActiveDiagram() { return dynamic_cast<TDiagramForm*>(ActiveChild()); }

// The main window comes first, followed by the children created so far; a child that has not been
// opened yet is missing.
std::vector<TDiagramForm*> DiagramWindows() {
  std::vector<TDiagramForm*> windows;
  if (g_main_diagram) windows.push_back(g_main_diagram);
  for (const auto& [number, child] : g_child_windows) windows.push_back(child);
  return windows;
}

// The pointer need not be kept here, because the constructor records the window for MainDiagram.
void CreateDiagramWindow() { new TDiagramForm; }

// Returns the number of the new child window, or 0 when the area is too small, an overlap is
// declined or no name is given. Nothing in the document has changed in those cases.
int MakeHotArea(TDiagramForm& window, const QRect& area) {
  const QRect rect = area.normalized();
  // An area of 10 by 5 just suffices, while 7 by 7 with its 49 is refused, so a slip of the mouse
  // does not ask for a name.
  if (rect.width() * rect.height() < kMinimumHotArea) return 0;
  for (const HotAreaRec& other : g_diagram.HotAreaList) {
    // Each overlapped area of the same window asks its own question, and the first No ends the
    // attempt.
    if (other.WindowNo != window.WindowNo() || !ToQRect(other.Area).intersects(rect)) continue;
    const std::string question = MessageText(Msg::AreaOverlaps, other.Name);
    if (ShowMessageBox(question, MessageKind::WarningYesNo) != Answer::Yes) return 0;
  }
  const QString name =
      AskForText(DialogParent(), Caption(Msg::EnterHotAreaName), "Name: ").value_or(QString()).trimmed();
  if (name.isEmpty()) return 0;
  DisposeBackup(g_diagram);
  HotAreaRec record{.Name = ToEngineText(name),
                    .WindowNo = window.WindowNo(),
                    .Area = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}};
  AddHotArea(g_diagram, std::move(record));
  // The number is read back from the last entry because the record was added without one; this
  // relies on AddHotArea putting the new area at the end.
  const int child = g_diagram.HotAreaList.back().ChildWindowNo;
  if (TDiagramForm* form = DiagramWindow(child)) form->setWindowTitle(name);
  MarkChanged();
  window.Canvas()->update();
  return child;
}

}  // namespace zor
