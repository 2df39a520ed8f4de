#pragma once

#include <QPointer>
#include <QTableView>

#include "desktop/tables/table_model.h"
#include "desktop/toolkit/fonts.h"
#include "engine/tables/edits.h"

class QLineEdit;

namespace zor {

// What the user asks of the window by way of its grid. Rows and columns count from 1, and 0 is the header.
class GridCommands {
 public:
  virtual ~GridCommands() = default;
  // False for the click that has just made the window the active one.
  virtual bool AcceptsPress() const = 0;
  virtual void PressCorner() = 0;
  virtual void AlterValues(int column) = 0;
  virtual void MoveColumn(int column, int new_position) = 0;
  virtual void DeleteSelection() = 0;
  virtual void ShowMenu(int row, int column, QPoint screen_position) = 0;
  // An entry was refused as the focus left it.
  virtual void ReturnToEditor() = 0;
};

// The cells and headers of the current table of one kind. It keeps the table's View and its columns' widths
// up to date as the user moves about.
class TableGrid : public QTableView {
 public:
  TableGrid(TableKind kind, GridCommands& commands);

  TableKind Kind() const { return kind_; }
  TableRec* Table() const { return model_->Table(); }
  const FontSet& Fonts() const { return fonts_; }
  bool HasUnits() const { return has_units_; }  // in any column
  GridCommands& Commands() const { return commands_; }

  void Reload();
  void Repaint();
  // Brings a row into sight, with the row before it above when it has to scroll; gives the top row before.
  int ShowRow(int row);
  void ScrollToTopRow(int row);
  void SetFont();
  // Wide and high enough for every cell.
  QSize FullSize() const;

  CellRange Selection() const;
  // Its top-left cell becomes the current one.
  void Select(CellRange range);
  void SelectRows(int from, int to);
  void SelectColumns(int from, int to);
  void ShrinkSelection();
  void selectAll() override;

  // The runs that the top-left cell would solve: while Shift is held, the selected ones.
  std::pair<int, int> ShownRunRange() const;
  void SetShiftHeld(bool held);

  // Stores what is being typed. A bad number is refused with a sound, and stays in the editor.
  bool RegisterEdit();
  void CancelEdit();
  void FocusEditor();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;

 private:
  class CellDelegate;

  void SetColumnWidths(const TableRec& table);
  int WidestCell(const TableRec& table, int column) const;
  void RestoreView(const TableView& view);
  void StoreWidth(int column, int width);
  void StepRows(int steps, bool extend);
  void EditorLostFocus(Qt::FocusReason reason);

  const TableKind kind_;
  GridCommands& commands_;
  TableModel* model_;
  QWidget* corner_ = nullptr;
  FontSet fonts_;
  QPointer<QLineEdit> editor_;
  QPersistentModelIndex edited_cell_;
  bool has_units_ = false;
  bool loading_ = false;
  bool shift_held_ = false;
  int wheel_angle_ = 0;  // not yet enough for a step
  int shown_row_ = 0;    // by ShowRow
};

}  // namespace zor
