#pragma once

// Edit mode of the diagram windows: selecting, moving and resizing items with the mouse and the keys,
// the drawing tools, the clipboard and undo, alignment, grouping, zoom, the z-order and Find.

#include <cstdint>
#include <vector>

#include "desktop/diagram/diagram_form.h"
#include "engine/diagram/arrange.h"
#include "engine/diagram/find_variable.h"
#include "engine/diagram/selection.h"

class QAction;

namespace zor {

class FormattedTextEditor;

// MIME types of the three private clipboard forms; the Plot window names its own.
inline constexpr char kDiagramObjectsMimeType[] = "application/x-zor-diagram-objects";
inline constexpr char kDiagramTextsMimeType[] = "application/x-zor-diagram-texts";
inline constexpr char kDiagramButtonsMimeType[] = "application/x-zor-diagram-buttons";
// Beside them, which program and which of its documents copied them.
inline constexpr char kDiagramSourceMimeType[] = "application/x-zor-diagram-source";

// Makes every diagram window that is created from now on editable.
void InstallDiagramEditing();

class DiagramEditingLayer : public DiagramLayer {
 public:
  explicit DiagramEditingLayer(TDiagramForm& form);

  QRect PaintObjects(QPainter& painter, const DrawTarget& target) override;
  void PaintOverlay(QPainter& painter) override;
  bool MousePress(QMouseEvent& event, QPoint point) override;
  bool MouseMove(QMouseEvent& event, QPoint point) override;
  bool MouseRelease(QMouseEvent& event, QPoint point) override;
  bool MouseDoubleClick(QMouseEvent& event, QPoint point) override;
  bool KeyPress(QKeyEvent& event) override;
  bool ContextMenu(QPoint point) override;
  EditState StateOf(EditOperation operation) const override;
  void ZoomToFit() override { ZoomWindow(-1); }
  bool Perform(EditOperation operation) override;
  void ModeChanged() override;
  void DiagramReplaced() override;

  // The commands of the tool bar and the pop-up menus.
  void CopytoClip();
  void CuttoClip();
  void DeleteSelection();
  void Paste();
  void Undo();
  void SelectAll();
  void Align();
  void Group();
  void Ungroup();
  void MoveInZOrder(ZOrderMove move);
  // A negative factor fits the content to the window.
  void ZoomWindow(Real factor);
  void Resizewindow();
  // A child window's own properties: the dialog of the hot area that opens it.
  void Properties2Click();
  void ChooseGrid(bool shown);
  void StartLineTool();
  void StartBoxTool(ObjectKind kind);
  void Find();
  void FindNext();

  const DiagramSelection& Selection() const { return selection_; }
  void UpdateToolbarButtons();
  // The editor of the selected formatted text; null while none is open.
  FormattedTextEditor* OpenTextEditor() const;

 private:
  class ObjectsOwner;
  enum class Gesture { None, Items, Band, HotArea, LineTool, BoxTool, Picture };

  int WindowNo() const { return form_.WindowNo(); }
  void TakeBackup();
  void Repaint(const QRect& rect);
  void RepaintAll();
  void Unselect();
  void DragStep(QPoint point, Qt::KeyboardModifiers keys);
  void FinishTool(QPoint point, Qt::KeyboardModifiers keys);
  void CancelGesture();
  void ShowHoverCursor(QPoint point);
  bool NudgeHotArea(int dx, int dy, bool repeated);
  // Moves the selected items of this window by a step; objects only when asked.
  void NudgeItems(QPoint step, bool objects);
  void EditorKeyPress(const QKeyEvent& event);
  QRect ContentExtent() const;
  void PopUpItemMenu(QPoint point, bool on_item);
  void Properties(QPoint point, Qt::KeyboardModifiers keys);
  // The Line or the Object dialog on the selected objects of this window.
  void EditObjects(ObjectKind kind);
  bool PasteOwnFormats();
  void PasteFromOtherPrograms(bool full_size);
  QRect GestureRect() const;
  bool OnlyAnEmptyTextSelected(const SelectionCounts& counts) const;
  EditState CopyState(const SelectionCounts& counts) const;
  void SyncTextEditor();

  TDiagramForm& form_;
  DiagramSelection selection_;
  Gesture gesture_ = Gesture::None;
  ObjectKind tool_kind_ = ObjectKind::Line;
  HitCode hit_code_ = HitCode::LineBody;
  bool backup_taken_ = false;
  bool ignore_next_click_ = false;
  QPoint down_point_;
  QPoint last_point_;
  QRect picture_rect_;     // the background picture's outline while it is dragged
  QPoint hover_point_;     // where the status bar last described what lay under the cursor
  int64_t down_time_ = 0;  // 0 while a tool waits for its first press
  int nudged_area_ = -1;
  int64_t nudged_at_ = 0;
  std::vector<FoundItem> found_;
  int found_position_ = 0;

  QAction* line_action_ = nullptr;
  QAction* rectangle_action_ = nullptr;
  QAction* ellipse_action_ = nullptr;
  QAction* align_action_ = nullptr;
  QAction* group_action_ = nullptr;
  QAction* ungroup_action_ = nullptr;
  QAction* grid_action_ = nullptr;
  FormattedTextEditor* editor_;
  bool repeat_lines_ = false;  // while the line button is held with the right mouse button
};

// The layer of a window, or null in a window that is not editable.
DiagramEditingLayer* EditingLayerOf(TDiagramForm& form);

}  // namespace zor
