/*
 * Keeps one window in step with the plot records of g_plots: tabs, drawing, tool bar, 3-D panel
 * and caption. Plot numbers count from 1 and tab indexes from 0, and g_plots.ShownPlot alone says
 * which plot is shown, with 0 for none. Reload rebuilds the display from the records.
 * PlotTabControlChange first stores what the window holds for the plot it leaves, then moves
 * ShownPlot and reloads. Table changes arrive through an observer and a timer without delay, so
 * that a burst of them costs one check of the tied curves.
 */
#include "desktop/plot/plot_form.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>

#include "desktop/plot/plot_animation_panel.h"
#include "desktop/plot/plot_canvas.h"
#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_painter.h"
#include "desktop/plot/plot_save_dialog.h"
#include "desktop/plot/plot_toolbar.h"
#include "desktop/plot/plot_view.h"
#include "desktop/plot/surface_panel.h"
#include "desktop/tables/tab_info_dialog.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/tab_colors.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/diagram/plot_buttons.h"
#include "engine/platform/text.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot_animation.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "engine/plot/surface_grid.h"
#include "engine/plot/surface_scene.h"

namespace zor {
namespace {

// TabHint cuts twice: the y name with " vs. " keeps 35 chars, then the whole keeps 65. A y name of
// 40 chars thus loses its last 5 and the " vs. " too, and up to 30 chars of the x name follow it
// directly.
constexpr int kLongestHintColumn = 35;
constexpr int kLongestHint = 65;
// Narrower than this, the track bars of the 3-D panel shrink to nothing.
constexpr int kSurfaceWindowWidth = 640;

// Set by the constructor. A QPointer turns null by itself when the window is destroyed, so the
// observer and the free functions below test it before use.
QPointer<TPlotForm> g_window;

class PlotTablesObserver : public TableObserver {
 public:
  void TablesChanged(TableKind, TableChange) override {
    // Changes made during a calculation are passed over here; Notify checks the tables once at
    // CalculationEnded instead.
    if (g_window && !g_run.Calculating) g_window->CheckHotWireSoon();
  }
};

PlotTablesObserver g_tables_observer;

// What the engine places new titles and legends by: the axis labels' font of the options, with the room
// that its labels take below the frame, so that a title set one line below them stays clear of them.
void MeasureStandardFont() {
  const OptionsRec& options = g_settings.Options;
  const QFontMetricsF metrics(PlotFont(options.PlotTextFont[kBottomX], options.PlotTextSize[kBottomX],
                                       options.PlotTextStyle[kBottomX], 1));
  // The width is at least 1 even when the average rounds to 0. The height is 1.2 line heights
  // rounded up: a line of 14.5 pixels gives 17.4, so 18.
  g_standard_font = {std::max(1, qRound(metrics.averageCharWidth())), qCeil(1.2 * metrics.height())};
}

// A number above 0 ties an axis limit or a text to a variable. Notify asks this to avoid a reload
// after a run that cannot have moved such a limit or text.
bool FollowsVariables(const MPRRec& plot) {
  const auto bound = [](const AxisSettings& axis) {
    return std::ranges::any_of(axis.AxisLimitVars, [](int number) { return number > 0; });
  };
  return std::ranges::any_of(plot.Settings.Axes, bound) ||
         std::ranges::any_of(plot.Texts, [](const PlotTextRec& text) { return text.VariableNo > 0; });
}

// "y vs. x" when the plot has no description of its own.
QString TabHint(const MPRRec& plot) {
  std::string text(Trim(plot.Settings.Description));
  // Only the first curve is looked at, and both of its columns need a name. A surface in first
  // place, or a plot without curves, leaves the hint empty.
  if (text.empty() && !plot.Curves.empty() && plot.Curves.front().Kind != PlotKind::Surface) {
    const PlotRec& curve = plot.Curves.front();
    if (!curve.X.ColumnName.empty() && !curve.Y.ColumnName.empty())
      text = (curve.Y.ColumnName + " vs. ")
                 .substr(0, kLongestHintColumn)
                 .append(curve.X.ColumnName)
                 .substr(0, kLongestHint);
  }
  return ToQString(text);
}

}  // namespace

// One shared set, made at the first call. Whoever installs a function and whoever calls it must
// both go through this reference and not through a copy.
PlotWindowDialogs& PlotDialogs() {
  static PlotWindowDialogs dialogs;
  return dialogs;
}

class TPlotForm::TabStrip : public DocumentTabStrip {
 public:
  explicit TabStrip(TPlotForm& form) : DocumentTabStrip(true), form_(form) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    // tabAt gives -1 for a point beside the tabs, and no dialog opens there.
    if (const int index = tabAt(event->pos()); index >= 0) form_.ShowTabMenu(index);
  }

 private:
  TPlotForm& form_;
};

// Members are initialised in the order in which the class declares them, so scroller_ must stay
// declared before animation_, which receives the pointer at once. The lambda may name view_
// freely, as it reads the member only when called. The layout and the scroll area take ownership
// of the widgets added to them.
TPlotForm::TPlotForm()
    : TGForm(kTag, "Plot Window", "plot"),
      tabs_(new TabStrip(*this)),
      scroller_(new QScrollArea),
      view_(new PlotView(*this)),
      animation_(new PlotAnimationPanel(scroller_, [this] { view_->repaint(); })),
      toolbar_(new PlotToolBar(*this)),
      panel3d_(new SurfacePanel(*this)),
      status_(new QStatusBar),
      return_button_(new QPushButton("Return to Diagram", this)) {
  g_window = this;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(scroller_, 1);
  layout->addWidget(panel3d_);
  layout->addWidget(status_);
  panel3d_->hide();
  scroller_->setWidget(view_);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(false);
  setFocusProxy(view_);
  status_->setSizeGripEnabled(false);
  status_->hide();
  toolbar_->hide();
  // The diagram's buttons that show a plot bring it back.
  return_button_->setObjectName("ReturntoDiagramBtn");
  return_button_->hide();
  connect(return_button_, &QPushButton::clicked, this, &TPlotForm::ReturntoDiagramBtnClick);

  hot_wire_timer_.setSingleShot(true);
  connect(&hot_wire_timer_, &QTimer::timeout, this, [this] {
    if (IsShown()) CheckHotWire();
  });
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    // The strip counts from 0 and the plots from 1. The comparison keeps a signal for the plot
    // already shown from loading it a second time.
    if (index >= 0 && index + 1 != g_plots.ShownPlot) PlotTabControlChange(index + 1);
  });
  // The diagram's buttons follow a dragged tab as they follow the tab dialog's move.
  connect(tabs_, &QTabBar::tabMoved, this, [this](int from, int to) {
    // The strip has already moved its own tab when this signal arrives. MovePlotTab brings the
    // list into the same order, and Reload then takes captions, hints and colours from it.
    MovePlotTab(from + 1, to + 1);
    MarkDocumentChanged();
    Reload();
  });
  AddTableObserver(&g_tables_observer);
  MeasureStandardFont();
}

TPlotForm::~TPlotForm() = default;

// Null when ShownPlot is 0 or beyond the end of the list, so callers test the result. It points at
// an element of PlotList: fetch it again after plots were added, moved or deleted.
MPRRec* TPlotForm::Shown() const {
  const int shown = g_plots.ShownPlot;
  return shown >= 1 && shown <= std::ssize(g_plots.PlotList) ? &g_plots.PlotList[shown - 1] : nullptr;
}

bool TPlotForm::HasContent() const { return !g_plots.PlotList.empty(); }

void TPlotForm::Reload() {
  // ShownPlot is put right before anything below calls Shown: a number out of range falls back to
  // plot 1, and an empty list gives 0.
  if (!g_plots.PlotList.empty() && !Shown()) g_plots.ShownPlot = 1;
  if (!HasContent()) g_plots.ShownPlot = 0;
  RefreshTabs();
  if (MPRRec* plot = Shown()) {
    PreparePlot(*plot);
    if (!coordinates_shown_) SetCaption();
  }
  // A running drag is drawn over the stored picture, so the picture stays until the drag has
  // ended.
  if (mouse_.Mode == Drag::None) view_->DropPicture();
  // A 3-D plot takes the room that its window gives it; no scroll bars.
  const Qt::ScrollBarPolicy bars = ShowsSurface() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  scroller_->setHorizontalScrollBarPolicy(bars);
  scroller_->setVerticalScrollBarPolicy(bars);
  setMinimumWidth(ShowsSurface() ? kSurfaceWindowWidth : 0);
  PlaceToolBar();
  if (ShowsSurface()) {
    scroller_->horizontalScrollBar()->setValue(0);
    scroller_->verticalScrollBar()->setValue(0);
    panel3d_->Load(*Shown());
    // Loading the panel can change the room left above it. Activating the layout now lets
    // FitSurfaceView measure the new room and not that of the last layout pass.
    layout()->activate();
    FitSurfaceView();
  }
  view_->Measure();
  MoveToolBarOffThePlot();
  animation_->FollowPlot();
  if (!HasContent()) Hide();
}

void TPlotForm::SetCaption() {
  const MPRRec* plot = Shown();
  if (!plot) return;
  setWindowTitle(plot->Title.empty() ? QString("Plot Window %1").arg(g_plots.ShownPlot)
                                     : ToQString(plot->Title));
}

bool TPlotForm::ShowsSurface() const {
  const MPRRec* plot = Shown();
  return plot && IsSurfacePlot(*plot);
}

void TPlotForm::FitSurfaceView() {
  MPRRec* plot = Shown();
  if (!plot || !IsSurfacePlot(*plot)) return;
  // This is the room without scroll bars, whether or not some still show. The records count the
  // tab strip in, so the frame starts at kPlotTabHeight: a room of 600 by 400 gives a right edge
  // of 600 and a bottom of kPlotTabHeight + 400.
  const QSize room = scroller_->maximumViewportSize();
  SmallRectRec& frame = plot->Settings.Frame;
  const SmallRectRec fitted = {0, kPlotTabHeight, room.width(), kPlotTabHeight + room.height()};
  // Without room the stored frame stays as it was and does not collapse to nothing.
  if (room.isEmpty()) return;
  // The scene keeps its size against the viewer by itself.
  frame = fitted;
}

void TPlotForm::SurfaceChanged() {
  if (!ShowsSurface()) return;
  if (coordinates_shown_) ShowSurfaceCoordinates();
  view_->DropPicture();
  view_->update();
}

void TPlotForm::RotateSurface(QPoint pointer) {
  PlotRec* surface = Shown() ? SurfaceCurveOf(*Shown()) : nullptr;
  if (!surface) return;
  // The first move of a turn only records the pointer; otherwise the view would jump by the
  // distance from where the last turn ended. Later moves turn by the step since the one before:
  // from (100, 50) to (90, 53) passes -3 for y and 10 for x.
  if (!skip_next_rotate_) {
    SurfaceViewEntries view = ReadSurfaceView(*surface);
    const Vec3 from{static_cast<double>(view.Camera[0]), static_cast<double>(view.Camera[1]),
                    static_cast<double>(view.Camera[2])};
    const Vec3 to = MoveAroundTarget(from, mouse3d_.y() - pointer.y(), mouse3d_.x() - pointer.x());
    view.Camera = {to.X, to.Y, to.Z};
    WriteSurfaceView(*surface, view);
    view_->update();
  }
  mouse3d_ = pointer;
  skip_next_rotate_ = false;
}

void TPlotForm::ZoomSurface(double factor) {
  MPRRec* plot = Shown();
  if (!plot || !IsSurfacePlot(*plot)) return;
  // The factor applies to the focal length that the scene works out, not to the stored one.
  // PlotTabControlChange sets the stored one to 0, and 0 times a factor would stay 0.
  plot->Settings.Surface.FocalLength = SceneOf(*plot).FocalLength * factor;
  view_->update();
}

void TPlotForm::ShowSurfaceCoordinates() {
  const MPRRec* plot = Shown();
  const PlotRec* surface = plot ? SurfaceCurveOf(*plot) : nullptr;
  const std::optional<SurfaceGridView> grid = surface ? ReadSurfaceGrid(*surface) : std::nullopt;
  if (!grid) return;
  const SurfaceView& state = plot->Settings.Surface;
  if (const auto text = SurfaceReadout(*surface, *grid, state.GridPos[0], state.GridPos[1]))
    setWindowTitle(ToQString(*text));
}

void TPlotForm::RefreshTabs() {
  // Filling the strip can emit currentChanged, which would re-enter PlotTabControlChange in the
  // middle of a reload.
  const QSignalBlocker quiet(tabs_);
  const QStringList captions = TabCaptions();
  ShowTabCaptions(*tabs_, captions);
  for (int index = 0; index < captions.size(); ++index) {
    const MPRRec& plot = g_plots.PlotList[index];
    tabs_->setTabToolTip(index, g_mode.DistributableMode ? QString() : TabHint(plot));
    const ColorRef color = plot.Settings.TabColor;
    // The plain button colour means that the plot has no tab colour of its own, and is passed to
    // the strip as an invalid QColor.
    tabs_->setTabData(index, color == kButtonFaceColor ? QColor() : ToQColor(color));
  }
  tabs_->setCurrentIndex(CurrentTab());
  tabs_->setHidden(captions.empty());
  tabs_->updateGeometry();
  tabs_->update();
}

// The order matters. Crosshairs, drags and the selection end, and MPRFreshen stores the window's
// size, while ShownPlot still names the plot being left. Only then does ShownPlot change, Reload
// show the new plot and TakeSizeOfPlot fit the window to it. The number of the plot already shown
// runs the same course and loads it afresh; a number out of range does nothing.
void TPlotForm::PlotTabControlChange(int plot_no) {
  if (plot_no < 1 || plot_no > std::ssize(g_plots.PlotList)) return;
  if (cross_hairs_) {
    toolbar_->CrossHairsButton->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand.
    CrossHairsButtonClick();
  }
  // A drag or a drawing tool belongs to the plot it began on.
  if (mouse_.Mode != Drag::None || mouse_.ToolArmed) {
    MPRRec* leaving = Shown();
    // The index of an object still being drawn, or -1. Such an object is unfinished and is taken
    // out of the plot before the mouse state that knows its index is reset.
    const int drawn = mouse_.NewObject;
    if (leaving && drawn >= 0 && drawn < std::ssize(leaving->Objects))
      leaving->Objects.erase(leaving->Objects.begin() + drawn);
    view_->releaseMouse();
    mouse_ = {};
    ReleaseToolButtons();
  }
  MPRFreshen(g_plots.ShownPlot);
  if (MPRRec* leaving = Shown()) zor::UnselectAll(*leaving);
  first_selected_ = {};
  // These are indexes into the plot being left and would name unrelated items in the next one.
  current_text_ = current_object_ = -1;
  key_run_ = false;
  g_plots.ShownPlot = plot_no;
  // A 3-D plot comes back with the camera's focal length of its bar.
  if (MPRRec* shown = Shown(); shown && IsSurfacePlot(*shown)) shown->Settings.Surface.FocalLength = 0;
  Reload();
  TakeSizeOfPlot();
  CheckHotWire();
}

void TPlotForm::MPRFreshen(int plot_no) {
  if (plot_no < 1 || plot_no > std::ssize(g_plots.PlotList) || !isVisible()) return;
  PlotSettingsRec& settings = g_plots.PlotList[plot_no - 1].Settings;
  // The tool bar's state is read from the window, so it can be stored only for the plot that the
  // window shows.
  if (plot_no == g_plots.ShownPlot) {
    settings.ToolbarVisible = ToolBarShown();
    StoreToolBarPlace(settings);
  }
  // A maximized or minimized window does not have the size that the plot should come back with, so
  // the stored size is kept.
  if (Frame()->isMaximized() || Frame()->isMinimized()) return;
  // The status bar of the crosshairs is not part of the plot's window.
  settings.WindowWidth = width();
  settings.WindowHeight = height() - (status_->isVisibleTo(this) ? status_->height() : 0);
}

void TPlotForm::TakeSizeOfPlot() {
  const MPRRec* plot = Shown();
  if (!plot || !isVisible() || Frame()->isMaximized() || Frame()->isMinimized() || IsFloating()) return;
  // A plot that has grown, by a scale on the right say, widens its window.
  QSize drawing = view_->Needed() + QSize(0, tabs_->sizeHint().height());
  if (toolbar_->isVisibleTo(this))
    drawing = drawing.expandedTo(QSize(toolbar_->geometry().right() + kToolbarGap, 0));
  // The larger value wins in each direction: a stored 500 by 400 and a drawing of 620 by 350 give
  // 620 by 400, to which the frame's margins are added.
  const QSize wanted = QSize(plot->Settings.WindowWidth, plot->Settings.WindowHeight)
                           .expandedTo(drawing)
                           .grownBy(Frame()->contentsMargins());
  ResizeWithinWorkspace(wanted);
}

void TPlotForm::CheckHotWire() {
  // The zor:: is needed: without it the call would find this method and recurse without end. When
  // the function reports no change, the undo and the drawing stay as they are.
  if (!zor::CheckHotWire()) return;
  // What the undo would bring back no longer matches the tables.
  ClearUndo();
  Reload();
}

void TPlotForm::CheckHotWireSoon() {
  // A timer already running covers this change too, so many changes in a row lead to one check.
  // With a delay of 0 it fires once control is back in the event loop.
  if (!hot_wire_timer_.isActive()) hot_wire_timer_.start(0);
}

void TPlotForm::FormActivate() {
  animation_->StopPlay();
  CheckHotWire();
}

void TPlotForm::UpdateAnimate(int row) {
  if (!IsShown()) return;
  // The curves are read again before the row is marked, because the mark belongs to the point that
  // the row has just given. repaint then draws at once, without waiting for the event loop.
  CheckHotWire();
  animation_->MarkRow(row);
  view_->repaint();
}

void UpdateAnimate(int row) {
  if (g_window) g_window->UpdateAnimate(row);
}

QRect TPlotForm::DefaultPlacement(const QSize& workspace) const {
  QRect place = TGForm::DefaultPlacement(workspace);
  if (const MPRRec* plot = Shown()) {
    // The bound to the workspace comes last, so it wins even over the room that the drawing needs.
    place.setSize(QSize(plot->Settings.WindowWidth, plot->Settings.WindowHeight)
                      .expandedTo(view_->Needed() + QSize(0, tabs_->sizeHint().height()))
                      .grownBy(Frame()->contentsMargins())
                      .boundedTo(workspace));
  }
  return place;
}

// Each plot remembers the size of its window, for when it is shown again and for the document.
void TPlotForm::resizeEvent(QResizeEvent*) {
  // While a new document is being shown, resizes come from its layout and must not overwrite the
  // sizes that its plots brought along.
  if (!size_from_plot_) MPRFreshen(g_plots.ShownPlot);
  FitSurfaceView();
  view_->FitToPlot();
  return_button_->move(width() - return_button_->width(), height() - return_button_->height());
}

// Once the document's layout has placed the window.
void TPlotForm::showEvent(QShowEvent*) {
  if (!size_from_plot_) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the size is taken, so that the resize which follows is stored with the
        // plot again.
        size_from_plot_ = false;
        TakeSizeOfPlot();
      },
      Qt::QueuedConnection);
}

void TPlotForm::Notify(ProblemEvent event) {
  switch (event) {
    case ProblemEvent::Replaced:
      // The document's own layout places the window next; the size is the shown plot's.
      size_from_plot_ = true;
      Reload();
      break;
    case ProblemEvent::Saving:
      MPRFreshen(g_plots.ShownPlot);
      // Frames hide items in their stored fields, which must not reach the file.
      animation_->EndPlay();
      for (MPRRec& plot : g_plots.PlotList) ShowWholePlot(plot);
      break;
    case ProblemEvent::CalculationEnded:
      // CheckHotWire reloads only when tied curves have changed. A plot that follows variables
      // needs the second test, since its limits and texts can change while its tables do not.
      if (!IsShown() || Failed()) break;
      CheckHotWire();
      // Axis limits and texts that variables give take their new values.
      if (const MPRRec* plot = Shown(); plot && FollowsVariables(*plot)) Reload();
      break;
    case ProblemEvent::SettingsChanged:
      MeasureStandardFont();
      view_->update();
      break;
    default:
      break;
  }
}

void TPlotForm::OfferReturnTo(TGForm* form) {
  return_to_ = form;
  return_button_->setVisible(form != nullptr);
  return_button_->adjustSize();
  // The button lies outside the layout, so it is placed in the corner by hand, here and in
  // resizeEvent, and raised above the widgets that the layout manages.
  return_button_->move(width() - return_button_->width(), height() - return_button_->height());
  return_button_->raise();
}

void TPlotForm::ReturntoDiagramBtnClick() {
  // A form destroyed in the meantime reads as null through the QPointer, and the click then does
  // nothing.
  if (!return_to_) return;
  return_button_->hide();
  Hide();
  return_to_->Show();
  return_to_->BringToFront();
  return_to_ = nullptr;
}

void TPlotForm::SaveShownPlotAs() {
  MPRRec* plot = Shown();
  if (!plot) return;
  TPlotSaveDialog dialog(*plot);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().empty()) return;
  if (plot->Settings.AnimationMode == PlotAnimation::Off) {
    SaveChosenPicture(*plot, dialog);
  } else {
    // An animated plot is written by the panel's play, which is handed over as the writer for the
    // chosen file.
    SaveChosenPicture(*plot, dialog,
                      [this](MPRRec&, const Path& file) { return animation_->Animate(true, file); });
  }
}

void TPlotForm::Print(PrintJob& job, int tab) {
  if (tab < 0 || tab >= std::ssize(g_plots.PlotList)) return;
  // A plot that is not shown may lag behind its tables.
  zor::CheckHotWire(tab + 1);
  PrintPlot(job, g_plots.PlotList[tab]);
}

QImage TPlotForm::ReportImage(int tab) {
  if (tab < 0 || tab >= std::ssize(g_plots.PlotList)) return {};
  return RenderPlotBitmap(g_plots.PlotList[tab]);
}

QStringList TPlotForm::TabCaptions() const {
  QStringList captions;
  for (const MPRRec& plot : g_plots.PlotList) captions << ToQString(plot.Title);
  return captions;
}

int TPlotForm::CurrentTab() const { return g_plots.ShownPlot - 1; }

void TPlotForm::SelectTab(int index) {
  PlotTabControlChange(index + 1);
  BringToFront();
}

void TPlotForm::ShowTabMenu(int index) {
  PlotTabControlChange(index + 1);
  // The reference goes into the list. The branches below do not use it again once they have
  // duplicated, deleted or moved a plot, and that must stay so.
  MPRRec& plot = g_plots.PlotList[index];
  TTabInfoDlg dialog(QString("Information for Plot %1").arg(index + 1), "plot",
                     {plot.Title, plot.Settings.Description, plot.Settings.PrintDescription,
                      plot.Settings.TabColor, index + 1},
                     static_cast<int>(g_plots.PlotList.size()));
  dialog.ForPlot(plot);
  switch (dialog.exec()) {
    case QDialog::Accepted: {
      const TabInfo info = dialog.Info();
      StorePlotAnimation(plot, info);
      plot.Title = info.Title.substr(0, kMaxPlotTitleLength);
      plot.Settings.Description = info.Description;
      plot.Settings.PrintDescription = info.PrintDescription;
      plot.Settings.TabColor = info.Color;
      MarkDocumentChanged();
      // Position counts from 1 like plot numbers. The move comes after the fields are stored, as
      // it changes which plot stands at this place.
      if (info.Position != index + 1) MovePlotTab(index + 1, info.Position);
      Reload();
      break;
    }
    case TTabInfoDlg::Duplicate:
      PlotTabControlChange(MakeDuplicate(index + 1, false));
      break;
    case TTabInfoDlg::Delete: {
      DeletePlotWithButtons(index + 1);
      MarkDocumentChanged();
      // The tab after the deleted one, or the last.
      const int count = static_cast<int>(g_plots.PlotList.size());
      if (count > 0) PlotTabControlChange(std::min(index + 2, count));
      Reload();
      break;
    }
    case TTabInfoDlg::Save:
      SaveShownPlotAs();
      break;
    default:
      // Templates tried and taken back.
      Reload();
      break;
  }
}

void ShowPlot(int plot_no) {
  if (!g_window) return;
  // A plot just added has no tab yet; Reload makes one, so that the change below can select it.
  g_window->Reload();
  g_window->PlotTabControlChange(plot_no);
  if (g_window->HasContent()) g_window->BringToFront();
}

void ShowToolBar1Click() {
  if (!g_window || !g_window->HasContent()) return;
  MarkDocumentChanged();
  g_window->Show();
  g_window->ShowToolBar(!g_window->ToolBarShown());
  g_window->BringToFront();
}

bool PlotToolBarShown() { return g_window && g_window->ToolBarShown(); }

void RefreshPlotWindow() {
  if (g_window) g_window->Reload();
}

}  // namespace zor
