#pragma once

#include <QTableView>
#include <QTimer>

#include "desktop/windows/varinfo/variable_model.h"

namespace zor {

// The grid of the Variable Information dialog. The cursor visits only the cells that take text; the display
// and key columns are worked by clicks and menus.
class VariableGrid : public QTableView {
 public:
  // `guess_heading` stands in the place of the second column's heading.
  VariableGrid(VariableModel* model, QWidget* guess_heading);

  void SetColumnWidths();
  // Stores what is being typed.
  void EndEditing();

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;

 private:
  bool TakesText(const QModelIndex& cell) const { return cell.flags().testFlag(Qt::ItemIsEditable); }
  QModelIndex NextTextCell(int row_step, int column_step, bool wrap) const;
  void MakeRowCurrent(int row);
  QRect FillHandle() const;
  void FollowFillDrag();
  void PickUnitsOfRow(int row);
  // Null where the row has no choice to make.
  QMenu* DisplayMenu(int row, SheetColumn column);
  void ShowRowMenu(int row);

  VariableModel* model_;
  QWidget* guess_heading_;
  int fill_target_ = -1;  // the row under the mouse while the fill handle is dragged
  int drag_y_ = 0;
  QTimer scroll_timer_;
};

}  // namespace zor
