/*
 * Runs a calculation as an animation and steers it from a small bar on the diagram canvas.
 * StartAnimation solves on the thread that also serves the windows, so the calculation calls back
 * into the bar after a row or step, and WaitUntil and the pause loop process events to let clicks
 * through. Those clicks change button states, paused_ and the global error, which the waiting
 * loops test. The settings live in the diagram's record, and g_run.Animating tells whether a run
 * is on the stack. Two dialogs edit the record and choose where movie frames go.
 */
#include "desktop/diagram/animation_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>

#include "desktop/diagram/button_actions.h"
#include "desktop/diagram/control_dialogs.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/plot/plot_form.h"
#include "desktop/tables/table_window.h"
#include "desktop/toolkit/dialog.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/diagram/diagram.h"
#include "engine/equations/problem.h"
#include "engine/language/attachments.h"
#include "engine/language/reading_inputs.h"
#include "engine/platform/clock.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/solver_hooks.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr int kFastestInterval = 12;
constexpr int kUnhinderedInterval = 8;
constexpr int kPauseTick = 10;  // ms
constexpr int kMaxFrameInterval = 999;

TAnimationBar* g_bar = nullptr;

DiagramAnimation& Record() { return g_diagram.Animation; }

// Keeps an interval from 1 to 12 and turns anything else into 8: 12 stays 12, while 0 and 13 both
// become 8. It leaves the record alone, so the caller decides whether to store the result.
int ValidInterval(int interval) {
  return interval >= 1 && interval <= kFastestInterval ? interval : kUnhinderedInterval;
}

// Lets the windows work for a moment without spinning the processor.
constexpr int kEventsMilliseconds = 5;  // the longest that one look at the events may take
constexpr int64_t kSleepAbove = 2;      // ms left to wait

// A click served here may run one of the bar's handlers before the call returns, so a caller has
// to test its condition again afterwards.
void LetWindowsWork() {
  QApplication::processEvents(QEventLoop::AllEvents, kEventsMilliseconds);
  QThread::msleep(1);
}

// "Animation Bar Characteristics": the action, its table and the bar's place.
class TAnimButtonDlg : public TDlgForm {
 public:
  TAnimButtonDlg() : TDlgForm("Animation Bar Characteristics"), tables_(new QComboBox) {
    tables_->setObjectName("TableIDBox");
    auto* action = new QGroupBox("Action");
    auto* grid = new QGridLayout(action);
    solve_ = new QRadioButton("Solve");
    solve_table_ = new QRadioButton("Solve Table");
    grid->addWidget(solve_, 0, 0);
    grid->addWidget(solve_table_, 1, 0);
    grid->addWidget(tables_, 1, 1);
    Body()->addWidget(action);
    auto* location = new QGroupBox("Location");
    auto* place = new QFormLayout(location);
    left_ = new QLineEdit(QString::number(Record().BarLeft));
    top_ = new QLineEdit(QString::number(Record().BarTop));
    left_->setObjectName("LeftE");
    top_->setObjectName("TopE");
    place->addRow("Left", left_);
    place->addRow("Top", top_);
    Body()->addWidget(location);
    QPushButton* remove = Buttons()->addButton("Delete", QDialogButtonBox::DestructiveRole);
    // Closes the dialog with a result of its own and without Apply, so edited fields are dropped.
    // Properties recognises the deletion by this result.
    connect(remove, &QPushButton::clicked, this, [this] { done(kDeleteItem); });

    // 1 stands for Solve Table and 0 for Solve, the codes that Apply writes and StartAnimation
    // tests.
    const bool table_action = Record().AnimationAction == 1;
    FillParametricTableChoices(*tables_, Record().AnimationTable, table_action);
    (table_action ? solve_table_ : solve_)->setChecked(true);
    // The signal is connected after the initial setChecked, hence the direct call of follow below
    // to set the first visibility.
    const auto follow = [this] { tables_->setVisible(solve_table_->isChecked()); };
    connect(solve_table_, &QRadioButton::toggled, this, follow);
    follow();
  }

 protected:
  bool Apply() override {
    // Both numbers are parsed before the record is touched, so a bad Top does not leave a new Left
    // behind.
    const std::optional<int> left = StrToIntGrouped(ToEngineText(left_->text()));
    if (!left) return RejectEditValue(left_), false;
    const std::optional<int> top = StrToIntGrouped(ToEngineText(top_->text()));
    if (!top) return RejectEditValue(top_), false;
    Record().BarLeft = *left;
    Record().BarTop = *top;
    Record().AnimationAction = solve_table_->isChecked() ? 1 : 0;
    // The list index doubles as the table number in RunAllChosenTables, where 0 runs every table
    // and 2 the second one.
    Record().AnimationTable = tables_->currentIndex();
    MarkDocumentChanged();
    return true;
  }

 private:
  QComboBox* tables_;
  QRadioButton* solve_;
  QRadioButton* solve_table_;
  QLineEdit* left_;
  QLineEdit* top_;
};

// "Save Animation in Frame_XX.emf files": the folder and every how many pictures a frame is written.
class TSaveMovieDlg : public TDlgForm {
 public:
  TSaveMovieDlg(const std::filesystem::path& folder, int interval)
      : TDlgForm("Save Animation in Frame_XX.emf files"), directory_(new QLineEdit), frames_(new QSpinBox) {
    directory_->setObjectName("DirectoryName");
    frames_->setObjectName("NFrames");
    const std::string name = TextFromPath(folder);
    directory_->setText(name.size() < 2 ? QString("Enter Directory Name") : ToQString(name));
    // The range has to come first: a spin box clamps its value to the current range, which ends at
    // 99 by default, so an interval of 250 would be cut.
    frames_->setRange(1, kMaxFrameInterval);
    frames_->setValue(std::max(interval, 1));
    auto* row = new QHBoxLayout;
    row->addWidget(directory_, 1);
    auto* browse = new QPushButton("Browse");
    row->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow("Directory", row);
    form->addRow("Save every n-th picture", frames_);
    Body()->addLayout(form);
    connect(browse, &QPushButton::clicked, this, [this] {
      const QString chosen = QFileDialog::getExistingDirectory(this, "Directory", directory_->text());
      if (!chosen.isEmpty()) directory_->setText(chosen);
    });
  }

  // Results for the caller, filled in when Apply succeeds; until then the folder is empty and the
  // interval 1.
  std::filesystem::path Folder;
  int Interval = 1;

 protected:
  bool Apply() override {
    std::string name(Trim(ToEngineText(directory_->text())));
    // One closing separator is dropped, so "movies/" becomes "movies"; a lone "/" becomes empty
    // and is refused below.
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    if (name.empty()) {
      ShowMessageBox("Enter the directory name", MessageKind::Error);
      return false;
    }
    const Path folder = PathFromText(name);
    if (!FolderExists(folder)) {
      if (ShowMessageBox("Directory " + name + " does not exist.  Create it?",
                         MessageKind::InformationYesNo) != Answer::Yes)
        return false;
      std::error_code failed;
      std::filesystem::create_directories(folder, failed);
      if (failed) return false;
    }
    Folder = folder;
    Interval = frames_->value();
    return true;
  }

 private:
  QLineEdit* directory_;
  QSpinBox* frames_;
};

}  // namespace

TAnimationBar* AnimationBar() { return g_bar; }

// The two radio buttons share a parent, so Qt makes them exclusive and the state of the second is
// the whole answer.
std::optional<bool> ChooseAnimationBar() {
  TDlgForm chooser("Select Type");
  auto* button = new QRadioButton("Calculation Button");
  auto* bar = new QRadioButton("Animation Control Bar");
  button->setChecked(true);
  chooser.findChild<QVBoxLayout*>()->insertWidget(0, button);
  chooser.findChild<QVBoxLayout*>()->insertWidget(1, bar);
  if (!chooser.ShowModal()) return std::nullopt;
  return bar->isChecked();
}

// The order counts: the layout and the group exist before AddButton uses them, the event filter
// goes on after the last child is made, and the globals are set before Load.
TAnimationBar::TAnimationBar(TDiagramForm& main)
    : QFrame(main.Canvas()),
      main_(main),
      group_(new QButtonGroup(this)),
      loop_edit_(new QLineEdit("#")),
      interval_(new QSlider(Qt::Horizontal)),
      run_edit_(new QLineEdit) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  play_ = AddButton("solve", "Play", true);
  pause_ = AddButton("pause", "Pause", true);
  stop_ = AddButton("stop", "Stop", true);
  step_ = AddButton("step", "Step", true);
  loop_ = AddButton("loop", "Loop", false);
  loop_edit_->setReadOnly(true);
  loop_edit_->setFixedWidth(40);
  run_edit_->setReadOnly(true);
  run_edit_->setFixedWidth(70);
  interval_->setRange(1, kFastestInterval);
  interval_->setPageStep(1);
  interval_->setFixedWidth(90);
  interval_->setToolTip("Speed");
  row->addWidget(loop_edit_);
  row->addWidget(interval_);
  row->addWidget(run_edit_);
  save_movie_ = AddButton("save", "Save Movie", false);
  group_->setExclusive(true);
  stop_->setChecked(true);

  // These react to clicked, which setChecked does not emit, so the code can move the buttons
  // during a run without starting their handlers. Loop and the slider report changes made in code
  // too, unless their signals are blocked.
  connect(play_, &QToolButton::clicked, this, [this] { AnimationStartBClick(); });
  connect(pause_, &QToolButton::clicked, this, [this] { PauseAnimationBClick(); });
  connect(stop_, &QToolButton::clicked, this, [this] { StopAnimationBClick(); });
  connect(step_, &QToolButton::clicked, this, [this] { AnimationStepBClick(); });
  connect(loop_, &QToolButton::toggled, this, [](bool down) { Record().AnimationLoop = down; });
  connect(interval_, &QSlider::valueChanged, this, [](int value) { Record().AnimationInterval = value; });
  connect(save_movie_, &QToolButton::clicked, this, [this] { SaveMovieBClick(); });
  installEventFilter(this);
  // Mouse events go to the child under the pointer, so the children need the filter as well for
  // the bar to be dragged by its buttons.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  g_bar = this;
  g_attachments.Animation = this;
  // With a stride of 4, rows 4 and 8 are drawn and rows 5 to 7 return at once. The start is taken
  // before drawing, so drawing counts towards the delay: of 100 ms, 30 ms of drawing leave 70 to
  // wait.
  g_solver_hooks.IntegralRowStored = [this](int row, std::string_view point) {
    if (!g_run.Animating) return;
    const int64_t start = PreciseTickCount();
    const AnimationPace pace = PaceOfAnimation(AnimationInterval());
    if (row % pace.Stride != 0) return;
    if (g_error.ErrorNumber <= Msg::None) run_edit_->setText(ToQString(point));
    AnimateInvalidate();
    if (!Failed()) WaitUntil(start + pace.Delay);
  };
  Load();
}

TAnimationBar::~TAnimationBar() {
  // A bar that is no longer the registered one leaves the globals alone. Otherwise they are
  // cleared, since the hook holds a pointer to this object.
  if (g_bar != this) return;
  g_bar = nullptr;
  g_attachments.Animation = nullptr;
  g_solver_hooks.IntegralRowStored = nullptr;
}

// The buttons stand in the order of these calls. The hint is also the key by which Button finds
// one, so a changed tooltip changes that lookup.
QToolButton* TAnimationBar::AddButton(const QString& icon, const QString& hint, bool in_group) {
  auto* button = new QToolButton(this);
  button->setIcon(Icon(icon));
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  button->setCheckable(true);
  button->setAutoRaise(true);
  if (in_group) group_->addButton(button);
  layout()->addWidget(button);
  return button;
}

QToolButton* TAnimationBar::Button(const QString& hint) const {
  for (QToolButton* button : findChildren<QToolButton*>()) {
    if (button->toolTip() == hint) return button;
  }
  return nullptr;
}

QString TAnimationBar::RunText() const { return run_edit_->text(); }
QString TAnimationBar::LoopText() const { return loop_edit_->text(); }

void TAnimationBar::Load() {
  const DiagramAnimation& record = Record();
  {
    // Silenced so that showing a substitute does not store it: a recorded 0 shows as 8 but stays
    // 0, and AddToDiagram can still recognise a bar that was not set up.
    const QSignalBlocker quiet(interval_);
    interval_->setValue(ValidInterval(record.AnimationInterval));
  }
  loop_->setChecked(record.AnimationLoop);
  adjustSize();
  move(std::max(record.BarLeft, 0), std::max(record.BarTop, 0));
  setVisible(!record.BarHidden);
  raise();
}

void TAnimationBar::AddToDiagram() {
  DiagramAnimation& record = Record();
  // A negative coordinate counts as not yet placed and becomes 10; a bar that is added again keeps
  // its old place.
  if (record.BarLeft < 0) record.BarLeft = 10;
  if (record.BarTop < 0) record.BarTop = 10;
  // A bar that was never set up starts at the slowest speed, where its slider stands.
  if (ValidInterval(record.AnimationInterval) != record.AnimationInterval) record.AnimationInterval = 1;
  record.BarHidden = false;
  MarkDocumentChanged();
  Load();
  PutStopDown();
}

void TAnimationBar::PutStopDown() { stop_->setChecked(true); }

// Unlike Load, this stores the substitute, so the record, the slider and the pace agree from here
// on: an interval of 0 becomes 8 in all three.
int TAnimationBar::AnimationInterval() {
  const int interval = ValidInterval(Record().AnimationInterval);
  if (interval != Record().AnimationInterval) {
    Record().AnimationInterval = interval;
    const QSignalBlocker quiet(interval_);
    interval_->setValue(interval);
  }
  return interval;
}

void TAnimationBar::AnimationStartBClick() {
  frame_step_ = -1;
  if (main_.IsEditMode()) return PutStopDown();
  // The paused run is still on the stack inside the pause loop. The click has already raised Pause
  // through the exclusive group, which ends that loop, so nothing needs to be started.
  if (paused_) {
    paused_ = false;
    return;
  }
  // A second run inside the first would unwind both at its end.
  if (g_run.Animating) return;
  // Without a Parametric window there is no table to run, so the action falls back to Solve.
  if (!FindChild(ChildWindowTag::Parametric)) Record().AnimationAction = 0;
  StartAnimation();
}

void TAnimationBar::AnimationStepBClick() {
  frame_step_ = -1;
  if (main_.IsEditMode()) return PutStopDown();
  // With a run under way the press itself is enough: it raises Pause, the run goes on, and
  // AnimateInvalidate pauses it again after the next picture because Step is down.
  if (!g_run.Animating) StartAnimation();
}

void TAnimationBar::PauseAnimationBClick() {
  if (main_.IsEditMode() || !g_run.Animating) return PutStopDown();
  // Pressed again while paused: the loop below already holds the run.
  if (paused_) return;
  paused_ = pause_->isChecked();
  for (const ChildWindowTag tag :
       {ChildWindowTag::Arrays, ChildWindowTag::Integral, ChildWindowTag::Solution}) {
    if (TGForm* window = FindChild(tag); window && window->IsShown()) window->update();
  }
  // Holds the run by not returning: the calculation waits further down the stack while events are
  // served. Play, Step or Stop raises Pause through the group and ends the loop, and so does an
  // error.
  while (pause_->isChecked() && !Failed()) {
    const int64_t until = TickCount() + kPauseTick;
    while (TickCount() < until) LetWindowsWork();
  }
  paused_ = false;
}

void TAnimationBar::StopAnimationBClick() {
  // Idle, a stop would be left over for the next calculation.
  if (g_run.Animating) Fail(Msg::Cancelled);
  paused_ = false;
  // -1 in these counters means that no movie is being written.
  frame_file_number_ = -1;
  frame_step_ = -1;
  save_movie_->setChecked(false);
  PutStopDown();
}

// Returns when the whole run is over, which SaveMovieBClick relies on to tidy up. Old errors are
// cleared first, because a leftover one would end the waits and could keep the first table from
// starting.
void TAnimationBar::StartAnimation() {
  g_run.LoopCounter = 1;
  paused_ = false;
  {
    const QSignalBlocker quiet(interval_);
    interval_->setValue(AnimationInterval());
  }
  ClearError();
  const ScopedValue skipping(g_run.SkipConfirmations, true);
  if (Record().AnimationAction == 0) {
    g_run.Animating = true;
    if (g_diagram_hooks.Solve) g_diagram_hooks.Solve();
    g_run.Animating = false;
  } else if (Record().AnimationAction == 1 && FindChild(ChildWindowTag::Parametric)) {
    RunAllChosenTables();
  }
  g_run.Animating = false;
  PutStopDown();
}

void TAnimationBar::RunAllChosenTables() {
  const int choice = Record().AnimationTable;
  const int count = TablesOf(TableKind::Parametric).Tables.Count();
  for (int number = 1; number <= count; ++number) {
    // Tested before the next table, because RunDiagramTable clears the error on entry and the
    // failure would be lost.
    if (Failed() && g_error.ErrorNumber > Msg::None) break;
    if (choice != 0 && choice != number) continue;
    SelectTable(TableKind::Parametric, number);
    const ScopedValue inputs(g_reading_inputs.UseDiagramInputs, true);
    // Set again for each table, since RunDiagramTable clears it once a table has been calculated.
    g_run.Animating = true;
    RunDiagramTable(this);
    if (!FindChild(ChildWindowTag::Parametric)) break;
  }
}

// Every run is marked where it is solved, in the table and on the plots, also at the faster speeds that
// leave the diagram on the last run drawn.
void TAnimationBar::MarkRun(int run) {
  if (TTableForm* table = TTableForm::Of(TableKind::Parametric); table && table->IsShown())
    table->ShowRun(run);
  if (TGForm* solution = FindChild(ChildWindowTag::Solution); solution && solution->IsShown())
    solution->update();
  UpdateAnimate(run);
}

// The run box names the row that the diagram shows.
void TAnimationBar::DrawRun(int run) {
  if (g_error.ErrorNumber <= Msg::None) run_edit_->setText(QString("Run %1").arg(run));
  AnimateInvalidate();
}

// Draws the new state, lets Step hold the run, then counts the picture for a movie. repaint draws
// at once, whereas update would wait for an event loop to which the running calculation has not
// yet returned.
void TAnimationBar::AnimateInvalidate() {
  for (TDiagramForm* window : DiagramWindows()) {
    if (window != &main_ && window->IsShown()) window->Canvas()->repaint();
  }
  TDiagramForm::InvalidateAllWindows();
  if (main_.IsShown()) main_.Canvas()->repaint();
  // Step turns into Pause after one picture. The pause call returns when the user lets the run go
  // on or an error occurs.
  if (step_->isChecked()) {
    pause_->setChecked(true);
    PauseAnimationBClick();
  } else if (!Failed()) {
    play_->setChecked(true);
  }
  if (frame_step_ < 0) return;
  ++frame_step_;
  // With an interval of 3, pictures 1 and 2 return here, picture 3 is written as Frame_1.emf and
  // picture 6 as Frame_2.emf.
  if (frame_step_ - last_saved_step_ < frame_interval_ && last_saved_step_ >= 0) return;
  ++frame_file_number_;
  last_saved_step_ = frame_step_;
  WriteAnimationFrame(movie_folder_ / ("Frame_" + std::to_string(frame_file_number_) + ".emf"));
}

void TAnimationBar::WaitUntil(int64_t tick) {
  // An error or a press of Step ends the wait early, and a tick already past returns at once. With
  // 6 ms left the loop sleeps, with 2 ms it yields.
  while (PreciseTickCount() < tick && !Failed() && !step_->isChecked()) {
    QApplication::processEvents(QEventLoop::AllEvents, kEventsMilliseconds);
    // A sleep may oversleep by more than a short wait lasts: the last milliseconds only yield.
    const int64_t left = tick - PreciseTickCount();
    if (left > kSleepAbove) {
      QThread::msleep(1);
    } else if (left > 0) {
      QThread::yieldCurrentThread();
    }
  }
}

void TAnimationBar::ShowLoopCounter(int counter) { loop_edit_->setText(QString("#%1").arg(counter)); }

bool TAnimationBar::IsLooping() { return loop_->isChecked() && !Failed(); }

void TAnimationBar::StopLooping() { PutStopDown(); }

bool TAnimationBar::WriteAnimationFrame(const std::filesystem::path& file) {
  // The visible part is drawn: the painter is shifted back by the scroll offset, so with a
  // vertical offset of 200 an item at 250 lands at 50 in the picture.
  const QSize size = main_.ClientSize();
  const QPoint offset = main_.ScrollOffset();
  Picture picture{.Size = size, .Draw = [this, size, offset](QPainter& painter) {
                    painter.fillRect(QRect(QPoint(), size), Qt::white);
                    painter.translate(-offset);
                    DrawTarget target = main_.ScreenTarget();
                    target.RunMode = true;
                    target.Printing = true;
                    main_.Paint(painter, QRect(offset, size), target);
                  }};
  // Straight to the file: the clipboard is the user's.
  return ReplaceFile(file, RenderMetafile(picture)) == IOError::None;
}

// A step count of 0 instead of -1 is what switches saving on, and the file number is raised before
// use, so the first file is number 1.
void TAnimationBar::BeginFrames(const std::filesystem::path& folder, int interval) {
  movie_folder_ = folder;
  frame_interval_ = std::max(interval, 1);
  frame_file_number_ = 0;
  frame_step_ = 0;
  last_saved_step_ = 0;
}

void TAnimationBar::SaveMovieBClick() {
  // During a run its frames could only come from a second run inside the first.
  if (main_.IsEditMode() || g_run.Animating) return save_movie_->setChecked(false);
  TSaveMovieDlg dialog(movie_folder_, frame_interval_);
  if (!dialog.ShowModal()) {
    frame_file_number_ = -1;
    frame_step_ = -1;
    return save_movie_->setChecked(false);
  }
  BeginFrames(dialog.Folder, dialog.Interval);
  // A movie covers a single pass. The record is set directly as well, because toggled is not
  // emitted when the button was already up.
  loop_->setChecked(false);
  Record().AnimationLoop = false;
  if (!FindChild(ChildWindowTag::Parametric)) Record().AnimationAction = 0;
  StartAnimation();
  // Switches saving off for later runs; the file number stays, so FramesWritten still gives the
  // count.
  frame_step_ = -1;
  save_movie_->setChecked(false);
}

void TAnimationBar::Properties() {
  TAnimButtonDlg dialog;
  const int result = dialog.exec();
  // Deleting hides the bar and resets its action and loop. The object stays alive, which matters
  // because eventFilter calls this from within an event of the bar.
  if (result == kDeleteItem) {
    Record().AnimationAction = 0;
    g_run.Animating = false;
    Record().BarHidden = true;
    Record().AnimationLoop = false;
    MarkDocumentChanged();
  }
  Load();
}

// In edit mode the bar is moved with the mouse and its properties open on a right press.
bool TAnimationBar::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The right press has opened the bar's own dialog; its context menu is no press on the window beneath.
  if (main_.IsEditMode() && type == QEvent::ContextMenu) return true;
  // Outside edit mode the events pass on to the buttons. In edit mode presses, moves and releases
  // are swallowed, so dragging by a button does not click it.
  if (!main_.IsEditMode() ||
      (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
    return QFrame::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  // Global coordinates are needed because the bar moves along with the mouse, which would shift
  // positions measured within it.
  const QPoint global = mouse->globalPosition().toPoint();
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() == Qt::RightButton) {
      Properties();
      return true;
    }
    dragging_ = mouse->button() == Qt::LeftButton;
    drag_from_ = global;
    return true;
  }
  if (type == QEvent::MouseMove && dragging_) {
    const QPoint step = global - drag_from_;
    drag_from_ = global;
    // Clamped at the top left: a bar at 5 that is dragged 8 to the left stops at 0.
    Record().BarLeft = std::max(0, Record().BarLeft + step.x());
    Record().BarTop = std::max(0, Record().BarTop + step.y());
    move(Record().BarLeft, Record().BarTop);
    const QPoint at = main_.Canvas()->mapFromGlobal(global);
    main_.ShowStatus(QString(" Cursor: %1, %2").arg(at.x()).arg(at.y()), " Moving Animation Controls");
    return true;
  }
  if (type == QEvent::MouseButtonRelease && dragging_) {
    dragging_ = false;
    // Marked once at the end of a drag, not at each move.
    MarkDocumentChanged();
  }
  return true;
}

}  // namespace zor
