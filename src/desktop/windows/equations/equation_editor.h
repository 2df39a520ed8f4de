#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <optional>

#include "desktop/toolkit/document_window.h"
#include "desktop/windows/equations/equation_document.h"
#include "engine/equations/editing/undo_ring.h"

namespace zor {

// One pane of the Equations window. The panes share the document and the undo history.
// The text is locked by its password, or the author of a distributable program keeps it from being edited.
bool EquationTextLocked();

class TOwnerDrawMemo : public QPlainTextEdit {
 public:
  TOwnerDrawMemo(EquationDocument& document, UndoRing& undo);

  std::function<void(const QString& link)> OnURLClick;
  std::function<void(int line, int column)> OnPointed;  // by the mouse or the caret; both count from 1
  std::function<void(const QKeyEvent&)> OnKey;          // after it has been handled
  std::function<void(EditOperation)> OnEditKey;         // a key that the platform binds to an Edit command
  std::function<void(QPoint global)> OnPopup;

  // These speak in the engine's positions.
  TextRange Selection() const { return document_.RangeOf(textCursor()); }
  void Select(TextRange range);
  void SelectAndScroll(TextRange range);  // its line becomes the first visible one

  QRect SelectionOnScreen() const;  // from its first to its last character

  EditorPlace Place() const;
  void GoTo(const EditorPlace& place);
  void TakeSnapshot();

  // Applies the options for font, wrapping and tabs, and the look of the lock.
  void SetFontInfo();
  void SetMarginColors();

  // Replaces the selection, as typing would. The user is told of what cannot be stored.
  void InsertChecked(QString text);

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void insertFromMimeData(const QMimeData* data) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  bool CollapseLoneLineEnd();
  bool MoveByWord(const QKeyEvent& key);
  void TypeKey(QKeyEvent* key);
  bool IsSnapshotDue(const QKeyEvent& key) const;
  bool HasRoomFor(qsizetype length) const;
  std::optional<int> CharacterAt(QPoint point) const;
  void PointTo(const QTextCursor& cursor) const;
  void PaintMargin(const Paper& paper);

  EquationDocument& document_;
  UndoRing& undo_;
  int last_key_ = 0;
  int last_snapshot_position_ = 0;
};

}  // namespace zor
