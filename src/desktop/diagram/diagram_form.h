#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "desktop/diagram/text_painter.h"
#include "desktop/toolkit/document_window.h"
#include "engine/diagram/input_commit.h"
#include "engine/platform/files.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTextDocument;
class QToolBar;

namespace zor {

struct Picture;

class DiagramCanvas;
class TDiagramForm;
class TDropDown;
class TmyRichEdit;

// What the drawn objects and the editing tools add to a window. The window draws its text items, takes what
// is typed into its inputs, and passes everything else on to its layer. Positions are document pixels.
class DiagramLayer {
 public:
  virtual ~DiagramLayer() = default;

  // The drawn objects, which lie under the text items; gives the rectangle that they took, for the scroll
  // range.
  virtual QRect PaintObjects(QPainter&, const DrawTarget&) { return {}; }
  // What edit mode shows over everything: the frames of selected objects, a rubber band.
  virtual void PaintOverlay(QPainter&) {}

  // True when the layer took the event.
  virtual bool MousePress(QMouseEvent&, QPoint) { return false; }
  virtual bool MouseMove(QMouseEvent&, QPoint) { return false; }
  virtual bool MouseRelease(QMouseEvent&, QPoint) { return false; }
  virtual bool MouseDoubleClick(QMouseEvent&, QPoint) { return false; }
  virtual bool KeyPress(QKeyEvent&) { return false; }
  virtual bool ContextMenu(QPoint) { return false; }

  virtual EditState StateOf(EditOperation) const { return {}; }
  virtual bool Perform(EditOperation) { return false; }

  // The window has changed between edit and run mode, or the lists have been replaced.
  virtual void ModeChanged() {}
  virtual void DiagramReplaced() {}
  // Scales the drawing so that it fills the window.
  virtual void ZoomToFit() {}
};

// The buttons, check boxes and radio groups of one window as widgets. This one keeps the records and shows
// nothing, until run mode's controls take its place.
class DiagramControls {
 public:
  virtual ~DiagramControls() = default;

  // The records have changed: make, mend or remove the widgets.
  virtual void Sync() {}
  // Shows and places the widgets for the mode, and gives the rectangles that they take.
  virtual std::vector<QRect> Place(bool /*run_mode*/) { return {}; }
  // Frames the selected controls in edit mode.
  virtual void PaintSelection(QPainter&) {}
  // The widgets in the order in which Tab visits them.
  virtual std::vector<QWidget*> TabOrder() const { return {}; }
};

// Those who build the layers and controls register here; each window asks once, when it is made.
void SetDiagramLayerFactory(std::function<std::unique_ptr<DiagramLayer>(TDiagramForm&)> factory);
void SetDiagramControlsFactory(std::function<std::unique_ptr<DiagramControls>(TDiagramForm&)> factory);

// The Diagram window. The main one shows window 0; the child windows that hot areas open derive from it.
// Every item of every window lives in g_diagram and names the window that it lies in.
class TDiagramForm : public TGForm {
 public:
  static constexpr ChildWindowTag kTag = ChildWindowTag::Diagram;

  TDiagramForm();
  ~TDiagramForm() override;

  int WindowNo() const { return window_no_; }
  DiagramWindowRec& Record() const;
  bool IsMain() const { return window_no_ == 0; }
  // Edit mode is while the tool bar shows.
  bool IsEditMode() const;
  bool IsRunMode() const { return !IsEditMode(); }

  QWidget* Canvas() const;
  QToolBar* Tools() const { return tools_; }
  QPoint ScrollOffset() const;
  void ScrollToOrigin();
  QSize ClientSize() const;
  // Where the window's background picture stands; empty without one.
  QRect BackgroundRect() const;
  // Plays the background picture at its place; false when there is none or it cannot be played.
  bool DrawBackground(QPainter& painter) const;
  DiagramLayer* Layer() const { return layer_.get(); }
  DiagramControls& Controls() const { return *controls_; }
  DrawTarget ScreenTarget() const;

  // Commits what is typed into the edit box; false when the entry was refused.
  bool UnloadHide();
  // Opens the edit box on the current item.
  void LoadShow();
  void RespondtoTabKey();
  // The variables' values go into the items, as after a document was read.
  void UpdateInputs();
  // After a calculation every window shows the new values.
  static void InvalidateAllWindows();
  // Scales the drawing so that it fills the window, as a distributable program's author may ask.
  void ZoomToFit() {
    if (layer_) layer_->ZoomToFit();
  }

  void HideorShowToolBar();
  // Frees the child windows, which are made again, with their new numbers, when they are next opened.
  static void ReleaseChildWindows();
  // Edit or run mode for every window at once.
  static void doToolBars(bool show);
  // Asks, and then empties the window: its texts, objects and picture; the main window also its hot areas.
  void Clear();

  // The text item under a point of the window, the topmost first; 0 when none.
  DiagramItemId TextAt(QPoint point) const;
  // Opens the text dialog on an item, or on a new one with 0.
  void EditText(DiagramItemId item);
  void UnselectAll();
  // What edit mode's status bar shows beside the window's name: where the cursor is (" Cursor: x, y") and
  // what lies under it.
  void ShowStatus(const QString& cursor, const QString& detail);
  // Repaints that part of the window, one pixel more on each side.
  void myInvalidate(QRect rect);

  // The control of a formatted-text object of this window; null when there is no such object.
  TmyRichEdit* RichEditOf(DiagramItemId object);
  // What a formatted text of this window shows in run mode, its codes replaced by what they stand for.
  const QTextDocument* RunModeText(DiagramItemId object);

  DiagramItemId EditItem() const { return edit_item_; }
  DiagramItemId CurrentText() const { return current_text_; }
  void SetCurrentText(DiagramItemId item) { current_text_ = item; }

  bool HasContent() const override;
  void Notify(ProblemEvent event) override;
  bool FinishEditing() override { return UnloadHide(); }
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;
  QStringList TabCaptions() const override;
  void SelectTab(int index) override;

  // The paint of the canvas; also for a printer or a picture, with their own target.
  void Paint(QPainter& painter, const QRect& clip, const DrawTarget& target);
  // The window, main or child, as a run-mode picture of what it shows, for a report.
  QImage ReportImage(int tab) override;
  // The same picture on the clipboard, as a metafile and a bitmap.
  void CopytoClip();
  // The main window of a diagram that holds no item yet, which shows how to begin.
  bool ShowsNothing() const;

  // What the window holds, measured by a paint that shows nothing, its controls included.
  QRect MeasureContent();
  // The window onto paper or a picture: its texts, objects and the pictures of its controls.
  void PaintPicture(QPainter& painter, const QRect& extent, bool with_buttons);
  bool CanPrint() const override;
  // "Main Diagram Window", then each child window once, by the name of the first hot area that opens it.
  QStringList PrintCaptions() const;
  // Prints the window of that tab (the main one, or a child by its name) from the current print line.
  void Print(PrintJob& job, int tab) override;
  void PrintWindow(PrintJob& job);
  // A picture three times the window's size: a bitmap for ".BMP", else a JPEG of that quality.
  bool MakeJPG(const Path& file, int quality);
  // "Save Diagram Window".
  void SaveasJPG();

 protected:
  // A child window.
  TDiagramForm(int window_no, const QString& caption);

  void FormActivate() override;
  QRect DefaultPlacement(const QSize& workspace) const override;
  void hideEvent(QHideEvent* event) override;
  // Tab in the edit box goes on to the next input.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // In run mode Tab takes its own way round the buttons and inputs, from whatever holds the focus.
  bool focusNextPrevChild(bool next) override;
  // Edit mode: a press drags a navigation button to its place, a right press gives it a caption.
  bool NavigationGesture(QPushButton& button, const QMouseEvent& event);
  void FillWindowWithTexts();

 private:
  friend class DiagramCanvas;

  // What the window shows in run mode, the size of its drawing or at least of its client area.
  Picture RunModePicture();
  void Build();
  void BuildToolBar();
  void SetModeWidgets();
  void PaintHelpLines(QPainter& painter);
  void PaintBackground(QPainter& painter);
  void PaintTexts(QPainter& painter, const DrawTarget& target);
  void PaintGrid(QPainter& painter, const QRect& clip);
  void PaintHotAreas(QPainter& painter);
  void SetScrolls();
  void ShowRefusal(const std::string& message);
  void SyncDropDowns();
  void SyncRichEdits();
  void CommitDropDown(DiagramItemId item);
  void PlaceToolBar();
  void PlaceNavigationButtons();
  static bool IsPlaced(const NavigationButton& record);

  void MousePress(QMouseEvent& event, QPoint point);
  void MouseDoubleClick(QMouseEvent& event, QPoint point);
  // Run mode: a right click on a formatted text opens its menu over the text that shows the values.
  void FormattedTextMenu(QPoint point, QPoint screen_point);
  bool KeyPress(QKeyEvent& event);
  // Edit mode's gestures on a drop-down: a right press or double click opens its item's dialog, and with
  // Ctrl a press, move and release act as the window's own. True when the gesture was taken.
  bool DropDownEditGesture(TDropDown& box, QMouseEvent& event);
  // Ctrl and Shift together show the hot areas, in either mode, for as long as they are held; the release
  // of Alt blanks the hint label.
  void WatchCtrlShift(const QKeyEvent& event);

  std::vector<DiagramTextRec*> WindowTexts() const;

  int window_no_;
  QScrollArea* scroll_;
  DiagramCanvas* canvas_;
  QWidget* tool_panel_;
  QToolBar* tools_;
  static constexpr int kStatusPanels = 3;
  QWidget* status_;
  std::array<QLabel*, kStatusPanels> status_panels_ = {};
  QLineEdit* the_edit_;
  QLabel* hint_label_;
  QPushButton* goto_main_ = nullptr;
  QPushButton* up_a_level_ = nullptr;
  QPoint navigation_grip_;  // where a press took hold of a navigation button
  std::map<DiagramItemId, QPointer<QComboBox>> drop_downs_;
  std::map<DiagramItemId, QPointer<TmyRichEdit>> rich_edits_;
  std::unique_ptr<DiagramLayer> layer_;
  std::unique_ptr<DiagramControls> controls_;

  InputCommitter committer_;
  DiagramItemId edit_item_ = 0;
  DiagramItemId last_edit_item_ = 0;
  DiagramItemId current_text_ = 0;
  bool error_pending_ = false;
  bool ctrl_shift_held_ = false;
  bool dragging_drop_down_ = false;
  QRect extent_;
};

// A window that a hot area opens. It holds nothing of its own.
class THotAreaForm : public TDiagramForm {
 public:
  THotAreaForm(int window_no, const QString& caption);

  // The window whose hot area opens this one.
  int ParentWindowNo() const;
};

// The main Diagram window, which start-up makes.
TDiagramForm* MainDiagram();
// The window that shows `window_no`; a child window is made when it is first needed. Null for a number that
// names no window.
TDiagramForm* DiagramWindow(int window_no);
// The diagram window that is active, if one is.
TDiagramForm* ActiveDiagram();
// Every diagram window that exists, the main one first.
std::vector<TDiagramForm*> DiagramWindows();

// Makes the main window, hidden.
void CreateDiagramWindow();

// The hot area that a Ctrl+Shift drag marked becomes a child window of the name that the author gives.
// Returns the child's number, 0 when none was made.
int MakeHotArea(TDiagramForm& window, const QRect& area);

}  // namespace zor
