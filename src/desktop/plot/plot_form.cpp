#include "desktop/plot/plot_form.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include "desktop/plot/plot_animation_panel.h"
#include "desktop/plot/plot_canvas.h"
#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_painter.h"
#include "desktop/plot/plot_save_dialog.h"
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

namespace zor {
namespace {

// Room beyond the far corner of what is drawn, so that the scroll range covers all of it.
constexpr QSize kDrawnCornerRoom(4, 16);
constexpr int kLongestHintColumn = 35;
constexpr int kLongestHint = 65;

QPointer<TPlotForm> g_window;

class PlotTablesObserver : public TableObserver {
 public:
  void TablesChanged(TableKind, TableChange) override {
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
  g_standard_font = {std::max(1, qRound(metrics.averageCharWidth())), qCeil(1.2 * metrics.height())};
}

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

class TPlotForm::TabStrip : public QTabBar {
 public:
  explicit TabStrip(TPlotForm& form) : form_(form) {
    setDocumentMode(true);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::NoFocus);
    setMovable(true);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QTabBar::paintEvent(event);
    PaintTabColors(*this);
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (const int index = tabAt(event->pos()); index >= 0) form_.ShowTabMenu(index);
  }

 private:
  TPlotForm& form_;
};

// The shown plot, drawn in the coordinates of its records, whose origin lies above the tabs.
class TPlotForm::PlotView : public QWidget {
 public:
  explicit PlotView(TPlotForm& form) : form_(form) { setAttribute(Qt::WA_OpaquePaintEvent); }

  // Takes in the shown plot: what it covers when drawn, labels and all.
  void Measure() {
    drawn_ = {};
    if (const MPRRec* plot = form_.Shown()) {
      QImage probe(1, 1, QImage::Format_RGB32);
      QPainter painter(&probe);
      drawn_ = Draw(painter, *plot) | PlotBoundingBox(*plot);
    }
    FitToPlot();
  }

  // The room that the drawing takes, from the top of the view.
  QSize Needed() const {
    return drawn_.isEmpty() ? QSize()
                            : QSize(drawn_.right(), drawn_.bottom() - kPlotTabHeight) + kDrawnCornerRoom;
  }

  // As large as the drawing, and at least as large as the room that the scroll bars leave.
  void FitToPlot() {
    const QSize needed = Needed();
    QSize room = form_.scroller_->maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (needed.width() > room.width()) room.rheight() -= bar;
    if (needed.height() > room.height()) room.rwidth() -= bar;
    const QSize size = needed.expandedTo(room);
    if (size != this->size()) resize(size);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const MPRRec* plot = form_.Shown();
    painter.fillRect(rect(),
                     plot && plot->Settings.WhiteBackground ? QColor(Qt::white) : palette().window().color());
    if (!plot || plot->Curves.empty() || plot->Curves.front().Kind == PlotKind::Unfinished) return;
    const QRect drawn = Draw(painter, *plot);
    form_.animation_->PaintMarks(painter, *form_.Shown());
    if (!drawn_.contains(drawn)) {
      drawn_ |= drawn;
      QMetaObject::invokeMethod(
          this, [this] { FitToPlot(); }, Qt::QueuedConnection);
    }
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (!form_.Shown()) return;
    QMenu menu;
    menu.addAction("&Copy Plot", [this] { form_.CopyToClip(); });
    menu.addAction("&Save Plot as...", [this] { form_.SaveShownPlotAs(); });
    menu.exec(event->globalPos());
  }

 private:
  // Painting may run while a calculation waits for the user; it must not leave an error behind.
  static QRect Draw(QPainter& painter, const MPRRec& plot) {
    const ErrorState pending = g_error;
    const bool stop = g_run.StopRequested;
    painter.translate(0, -kPlotTabHeight);
    const QRect drawn = DisplayPlot(PlotCanvas{painter}, plot, PlotGeometry::Of(plot));
    g_error = pending;
    g_run.StopRequested = stop;
    return drawn;
  }

  TPlotForm& form_;
  QRect drawn_;
};

TPlotForm::TPlotForm()
    : TGForm(kTag, "Plot Window", "plot"),
      tabs_(new TabStrip(*this)),
      scroller_(new QScrollArea),
      view_(new PlotView(*this)),
      animation_(new PlotAnimationPanel(scroller_, [this] { view_->repaint(); })) {
  g_window = this;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(scroller_, 1);
  scroller_->setWidget(view_);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(false);
  setFocusProxy(scroller_);

  hot_wire_timer_.setSingleShot(true);
  connect(&hot_wire_timer_, &QTimer::timeout, this, [this] {
    if (IsShown()) CheckHotWire();
  });
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0 && index + 1 != g_plots.ShownPlot) PlotTabControlChange(index + 1);
  });
  // The diagram's buttons follow a dragged tab as they follow the tab dialog's move.
  connect(tabs_, &QTabBar::tabMoved, this, [this](int from, int to) {
    MovePlotTab(from + 1, to + 1);
    MarkDocumentChanged();
    Reload();
  });
  AddTableObserver(&g_tables_observer);
  MeasureStandardFont();
}

TPlotForm::~TPlotForm() = default;

MPRRec* TPlotForm::Shown() const {
  const int shown = g_plots.ShownPlot;
  return shown >= 1 && shown <= std::ssize(g_plots.PlotList) ? &g_plots.PlotList[shown - 1] : nullptr;
}

bool TPlotForm::HasContent() const { return !g_plots.PlotList.empty(); }

void TPlotForm::Reload() {
  if (!g_plots.PlotList.empty() && !Shown()) g_plots.ShownPlot = 1;
  if (!HasContent()) g_plots.ShownPlot = 0;
  RefreshTabs();
  if (MPRRec* plot = Shown()) {
    PreparePlot(*plot);
    setWindowTitle(plot->Title.empty() ? QString("Plot Window %1").arg(g_plots.ShownPlot)
                                       : ToQString(plot->Title));
  }
  view_->Measure();
  animation_->FollowPlot();
  if (!HasContent()) Hide();
}

void TPlotForm::RefreshTabs() {
  const QSignalBlocker quiet(tabs_);
  const QStringList captions = TabCaptions();
  while (tabs_->count() > captions.size()) tabs_->removeTab(tabs_->count() - 1);
  for (int index = 0; index < captions.size(); ++index) {
    const QString caption = EscapeMnemonics(captions[index]);
    if (index == tabs_->count()) tabs_->addTab(caption);
    if (tabs_->tabText(index) != caption) tabs_->setTabText(index, caption);
    const MPRRec& plot = g_plots.PlotList[index];
    tabs_->setTabToolTip(index, g_mode.DistributableMode ? QString() : TabHint(plot));
    const ColorRef color = plot.Settings.TabColor;
    tabs_->setTabData(index, color == kButtonFaceColor ? QColor() : ToQColor(color));
  }
  tabs_->setCurrentIndex(CurrentTab());
  tabs_->setHidden(captions.empty());
  tabs_->updateGeometry();
  tabs_->update();
}

void TPlotForm::PlotTabControlChange(int plot_no) {
  if (plot_no < 1 || plot_no > std::ssize(g_plots.PlotList)) return;
  MPRFreshen(g_plots.ShownPlot);
  g_plots.ShownPlot = plot_no;
  Reload();
  TakeSizeOfPlot();
  CheckHotWire();
}

void TPlotForm::MPRFreshen(int plot_no) {
  if (plot_no < 1 || plot_no > std::ssize(g_plots.PlotList) || !isVisible() || Frame()->isMaximized() ||
      Frame()->isMinimized())
    return;
  PlotSettingsRec& settings = g_plots.PlotList[plot_no - 1].Settings;
  settings.WindowWidth = width();
  settings.WindowHeight = height();
}

void TPlotForm::TakeSizeOfPlot() {
  const MPRRec* plot = Shown();
  if (!plot || !isVisible() || Frame()->isMaximized() || Frame()->isMinimized() || IsFloating()) return;
  const QSize room = Workspace::Instance().viewport()->size();
  // A plot that has grown, by a scale on the right say, widens its window.
  const QSize drawing = view_->Needed() + QSize(0, tabs_->sizeHint().height());
  const QSize wanted = QSize(plot->Settings.WindowWidth, plot->Settings.WindowHeight)
                           .expandedTo(drawing)
                           .grownBy(Frame()->contentsMargins());
  Frame()->resize(wanted.boundedTo(room));
}

void TPlotForm::CheckHotWire() {
  if (zor::CheckHotWire()) Reload();
}

void TPlotForm::CheckHotWireSoon() {
  if (!hot_wire_timer_.isActive()) hot_wire_timer_.start(0);
}

void TPlotForm::FormActivate() {
  animation_->StopPlay();
  CheckHotWire();
}

void TPlotForm::UpdateAnimate(int row) {
  if (!IsShown()) return;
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
    place.setSize(QSize(plot->Settings.WindowWidth, plot->Settings.WindowHeight)
                      .expandedTo(view_->Needed() + QSize(0, tabs_->sizeHint().height()))
                      .grownBy(Frame()->contentsMargins())
                      .boundedTo(workspace));
  }
  return place;
}

// Each plot remembers the size of its window, for when it is shown again and for the document.
void TPlotForm::resizeEvent(QResizeEvent*) {
  if (!size_from_plot_) MPRFreshen(g_plots.ShownPlot);
  view_->FitToPlot();
}

// Once the document's layout has placed the window.
void TPlotForm::showEvent(QShowEvent*) {
  if (!size_from_plot_) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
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

EditState TPlotForm::StateOf(EditOperation operation) const {
  if (operation == EditOperation::Copy) return {HasContent(), "&Copy Plot"};
  return {};
}

void TPlotForm::Perform(EditOperation operation) {
  if (operation == EditOperation::Copy) CopyToClip();
}

void TPlotForm::CopyToClip() {
  MPRRec* plot = Shown();
  if (!plot) return;
  CopyPlotToClipboard(*plot);
  if (g_mode.MacroRecording)
    TheHost().RecordMacroLine("Copy PlotWindow " + std::to_string(g_plots.ShownPlot));
}

void TPlotForm::SaveShownPlotAs() {
  MPRRec* plot = Shown();
  if (!plot) return;
  TPlotSaveDialog dialog(*plot);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().empty()) return;
  if (plot->Settings.AnimationMode == PlotAnimation::Off) {
    SaveChosenPicture(*plot, dialog);
  } else {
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
  g_window->Reload();
  g_window->PlotTabControlChange(plot_no);
  if (g_window->HasContent()) g_window->BringToFront();
}

void RefreshPlotWindow() {
  if (g_window) g_window->Reload();
}

}  // namespace zor
