#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

#include "desktop/toolkit/document_window.h"
#include "engine/plot/crosshair_readout.h"
#include "engine/plot/plot.h"
#include "engine/plot/plot_editing.h"

class QMouseEvent;
class QKeyEvent;
class QScrollArea;
class QStatusBar;
class QPushButton;

namespace zor {

class PlotAnimationPanel;
class PlotToolBar;
class SurfacePanel;

// The dialogs that the Plot window opens on a double click, from folders that come after it. Each gives
// whether the user changed something; one not installed leaves its gesture doing nothing.
struct PlotWindowDialogs {
  std::function<bool(PlotAxis)> ModifyAxis;
  std::function<bool()> ModifyPlot;
  // The line, rectangle, ellipse or picture dialog for object `index` of the shown plot.
  std::function<bool(int index)> EditObject;
  // The Format Text Item dialog for text `index` of the shown plot, or for a new item at -1.
  std::function<bool(int index)> EditText;
  // The minimum and maximum dialog, filled with a pair of values; the typed pair after OK. An empty caption
  // keeps the dialog's own.
  std::function<std::optional<std::pair<Real, Real>>(const QString& caption, Real min, Real max)> Limits;
};
PlotWindowDialogs& PlotDialogs();

// The Plot window: a tab for each plot of g_plots, and the shown one drawn below them. It edits the shown
// plot in place, and hides when the last plot goes.
class TPlotForm : public TGForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Plot;

  TPlotForm();
  ~TPlotForm() override;

  // Takes in g_plots as it now is: the tabs, the shown plot and its drawing.
  void Reload();
  // Shows plot `plot_no`, loaded afresh: the tab change of a user or a command.
  void PlotTabControlChange(int plot_no);
  // Writes into the plot what only the window holds: its size.
  void MPRFreshen(int plot_no);
  // The table-tied curves of the shown plot read their tables again; repaints when they changed.
  void CheckHotWire();
  // The same once the program falls idle, after the tables have changed.
  void CheckHotWireSoon();

  // After a table run solved row `row` of an animated run: the tied curves read their tables again and
  // the point that the row gave is marked on each.
  void UpdateAnimate(int row);
  // The time sequence of the shown plot: its panel and its play.
  PlotAnimationPanel& Animation() const { return *animation_; }

  // The selected items to the clipboard in the window's own forms when the tool bar is shown; else the
  // shown plot as an enhanced metafile and a bitmap, as the options ask.
  void CopyToClip();
  // The selected items move to the clipboard.
  void CuttoClip();
  void PasteText();
  // A metafile from the clipboard as a picture, or else the drawn objects of the window's own form.
  void PasteObject();
  int NTextItemsSelected() const;
  int NObjectItemsSelected() const;

  // The window's one level of undo, kept with each plot: PlotUndo parts of the shown plot.
  void MakeUndo(uint8_t parts);
  void doUndo();
  void ClearUndo();

  void UnselectAll();
  void SelectAllText();

  // The drawing tool bar, which the shown plot keeps its place and visibility in.
  bool ToolBarShown() const;
  // Shown or hidden; a shown one is kept inside the window.
  void ShowToolBar(bool shown);

  // The frame as if the user had dragged its grip there; the items keep their places in it.
  void doaResize(SmallRectRec frame);
  // The frame moves, with every text and object.
  void MovePlot(int dx, int dy);

  // The drawing tools: the next press and drag on the plot draws a line, or a box of the kind.
  void AddLine();
  void AddBox(ObjectKind kind);
  void AlignButtonClick();
  void DoAlign(int horizontal, int vertical);
  void ZoomBtnClick();
  void CrossHairsButtonClick();
  void MovePlotButtonClick();
  // What the tool bar's Add text does: a new item through the Format Text Item dialog.
  void AddTextClick();

  // The context menu's order commands, for the one selected object or text.
  void MoveInOrder(OrderMove move);
  // The context menu's Properties: the dialog of the selected text or of the object last pressed.
  void Properties1Click();

  // A diagram's button that shows a plot offers the way back to `form`, in the window's corner.
  void OfferReturnTo(TGForm* form);
  void ReturntoDiagramBtnClick();

  // For the tests: where the pointer is read, and what the status bar says.
  QWidget* PlotArea() const;
  QString Readout() const;
  PlotToolBar* ToolBar() const { return toolbar_; }
  SurfacePanel* Panel3D() const { return panel3d_; }

  // A 3-D plot's view or panel changed its records: the picture follows.
  void SurfaceChanged();

  bool HasContent() const override;
  void Notify(ProblemEvent event) override;
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;
  bool CanPrint() const override { return HasContent(); }
  void Print(PrintJob& job, int tab) override;
  QImage ReportImage(int tab) override;
  QStringList TabCaptions() const override;
  int CurrentTab() const override;
  void SelectTab(int index) override;

 protected:
  void FormActivate() override;
  QRect DefaultPlacement(const QSize& workspace) const override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class TabStrip;
  class PlotView;
  friend class PlotView;
  friend class PlotToolBar;
  friend class SurfacePanel;

  enum class Drag { None, Texts, Objects, Plot, Resize, Edge, Band, Line, Box, ToolBar, Rotate };

  // What the mouse is doing, from a press to its release.
  struct MouseState {
    Drag Mode = Drag::None;
    PixelPoint Press;
    PixelPoint LastPointer;
    SmallRectRec PressFrame;
    SmallRectRec DragRect;
    SmallRectRec Band;
    FrameEdge Edge = FrameEdge::None;
    int EdgePosition = 0;
    GrabMode ObjectDragMode = GrabMode::LineBody;
    ObjectKind ToolKind = ObjectKind::Line;  // of the drawing tool armed
    bool ToolArmed = false;
    int NewObject = -1;  // the object that the drawing tool is drawing
  };

  // The plot's place of a point of the view: the records count the tab strip in.
  static PixelPoint PlotPoint(QPoint view_point);
  void FormMouseDown(QMouseEvent* event);
  void FormMouseMove(QMouseEvent* event);
  void FormMouseUp(QMouseEvent* event);
  void FormDblClick();
  bool FormKeyDown(QKeyEvent* event);
  bool FormKeyUp(QKeyEvent* event);
  void StartKeyboardCrossHair();
  void PressLeft(MPRRec& plot, PixelPoint point, Qt::KeyboardModifiers keys);
  void FinishBand(MPRRec& plot, Qt::KeyboardModifiers keys);
  void FinishDrawing(MPRRec& plot, bool keep);
  void HoverCursor(const MPRRec& plot, PixelPoint point);
  void ShowObjectMenu(QPoint global);
  void ShowStatusBar(bool shown);
  void UpdateReadout(PixelPoint point);
  void SetupCrossHairs();
  bool IsInResizeGrip(const MPRRec& plot, PixelPoint point) const;
  void EndEditing();
  // Repaints from the records, and lets go of the picture that drags draw over.
  void Replot();
  // What a drag draws over the picture of the plot, in the plot's coordinates.
  void PaintOverlay(QPainter& painter) const;
  void ReleaseToolButtons();
  void PlaceToolBar();
  void MoveToolBarOffThePlot();
  // Into the plot's settings, unless it stands where MoveToolBarOffThePlot put it.
  void StoreToolBarPlace(PlotSettingsRec& settings) const;
  // The window's caption: the shown plot's title.
  void SetCaption();

  // A 3-D plot fills the room under its tabs, over its panel.
  bool ShowsSurface() const;
  void FitSurfaceView();
  void RotateSurface(QPoint pointer);
  void ZoomSurface(double factor);
  void ShowSurfaceCoordinates();

  MPRRec* Shown() const;
  void RefreshTabs();
  void TakeSizeOfPlot();
  void ShowTabMenu(int index);
  void SaveShownPlotAs();

  TabStrip* tabs_;
  QScrollArea* scroller_;
  PlotView* view_;
  PlotAnimationPanel* animation_;
  PlotToolBar* toolbar_;
  std::optional<QPoint> toolbar_moved_off_;  // where the tool bar stands off the plot, away from its place
  SurfacePanel* panel3d_;
  QStatusBar* status_;
  QPushButton* return_button_;
  QPointer<TGForm> return_to_;
  QTimer hot_wire_timer_;
  MouseState mouse_;
  int current_text_ = -1;        // the text of the last press
  int current_object_ = -1;      // the object of the last press
  SelectedItem first_selected_;  // what alignment lines the others up with
  PixelPoint click_point_;
  bool double_click_active_ = false;
  bool right_click_ = false;
  QElapsedTimer since_key_move_;
  bool cross_hairs_ = false;     // the Crosshairs button is down
  bool keyboard_cross_ = false;  // Shift and Ctrl are held for a readout
  PixelPoint cross_hair_ = {-9999, 0};
  QString readout_;
  QString saved_caption_;
  CrossHairReadout readout_slots_;
  ReadoutLabels readout_labels_;
  SelectedItem::Kind selected_kind_ = SelectedItem::kNone;  // of the item last pressed
  bool key_run_ = false;            // arrow keys are moving the selection: Undo takes the whole run back
  bool size_from_plot_ = false;     // a new document is being shown: sizes are not the user's until then
  QPoint mouse3d_;                  // where the pointer last turned the surface
  bool skip_next_rotate_ = false;   // the first move of a turn only takes the pointer's place
  bool coordinates_shown_ = false;  // Shift and Ctrl show the point under the grid planes in the caption
};

// The Plot window's UpdateAnimate, while it is shown; nothing otherwise.
void UpdateAnimate(int row);

// Shows plot `plot_no` of g_plots in the Plot window, after a dialog or a command has made or changed it.
void ShowPlot(int plot_no);
// The Plots menu's Show Tool Bar: hides the shown plot's drawing tool bar, or shows it inside the window,
// and brings the window to the front.
void ShowToolBar1Click();
bool PlotToolBarShown();

// The plots have changed in some other way: takes them in, and hides the window when none is left.
void RefreshPlotWindow();

}  // namespace zor
