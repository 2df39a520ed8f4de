#pragma once

// The top row, the left column and the top-left cell of a table's grid.

#include <QHeaderView>

namespace zor {

class TableGrid;

// Names and units. A click selects a column and a drag selects more; dragging a column that is selected
// alone moves it.
class ColumnHeader : public QHeaderView {
 public:
  explicit ColumnHeader(TableGrid& grid);

  // The button that opens Alter Values; empty in a table that cannot be edited.
  QRect AlterButton(int column) const;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  int ColumnAt(QPoint point) const { return logicalIndexAt(point) + 1; }
  bool IsAtEdge(QPoint point) const;

  TableGrid& grid_;
  int anchor_ = 0;       // where a selecting drag began
  int drag_column_ = 0;  // the column being moved
  int drop_column_ = 0;
  int hot_button_ = 0;  // the column whose button is under the mouse
};

// "Run 1", "Row 1" or "[1]". A click or a drag selects rows.
class RowHeader : public QHeaderView {
 public:
  explicit RowHeader(TableGrid& grid);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  TableGrid& grid_;
  int anchor_ = 0;
};

// A button that solves a Parametric table, offers Paste Special for a Lookup table, or sorts the arrays.
class CornerCell : public QWidget {
 public:
  explicit CornerCell(TableGrid& grid);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool IsButton() const;
  void DrawRunRange(QPainter& painter, const QColor& green) const;

  TableGrid& grid_;
};

}  // namespace zor
