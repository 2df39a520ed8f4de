/*
 * Draws the column header, the row header and the corner cell of a TableGrid and answers the mouse
 * there. They keep no table data: they read it from the grid, and turn presses into selections on
 * it or into calls of its GridCommands. Before a press acts on the table, BeginsPress has to
 * finish any open entry. Between press and release, a nonzero `anchor_` means that a selection is
 * being dragged, while `drag_column_` and `drop_column_` mean that a column is being moved; the
 * release sets them back to 0.
 */
#include "desktop/tables/table_headers.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "desktop/tables/table_grid.h"
#include "desktop/tables/table_look.h"
#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/colors.h"
#include "engine/core/run_state.h"

namespace zor {
namespace {

// QColor ignores the alpha part of a QRgb, so these values without one still give opaque colours.
constexpr QRgb kGreen = 0x008000;
constexpr QRgb kRunMarker = 0x2EA04F;
constexpr int kButtonSide = 16;
constexpr int kLabelIndent = 10;

// Mixed from the palette's own colours, so the header stands out a little from the cells in light
// and dark palettes alike. The highlight is added on top of that shade.
Paper HeaderPaper(const QPalette& palette, bool selected = false) {
  Paper paper = Paper::Of(palette);
  paper.Background = Blend(paper.Background, paper.Text, 0.045F);
  if (selected)
    paper.Background = Blend(paper.Background, palette.color(QPalette::Active, QPalette::Highlight), 0.16F);
  return paper;
}

// Lines are drawn only at the right and the bottom, so that neighbouring cells share one line.
void DrawHeaderCell(QPainter& painter, const QRect& rect, const Paper& paper) {
  const QColor line = Blend(paper.Background, paper.Text, 0.17F);
  painter.fillRect(rect, paper.Background);
  painter.fillRect(rect.right(), rect.top(), 1, rect.height(), line);
  painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, line);
}

QFont SmallFont(const FontSet& fonts) {
  QFont font = fonts.Font();
  font.setPixelSize(qRound(fonts.Size() * 0.8));
  return font;
}

void FillTriangle(QPainter& painter, const QPolygonF& corners, const QColor& color) {
  // The caller's pen, brush and render hints come back afterwards.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(color);
  painter.drawPolygon(corners);
  painter.restore();
}

void DrawAlterButton(QPainter& painter, const QRect& rect, const Paper& paper, bool hot) {
  if (hot) painter.fillRect(rect, Blend(paper.Background, paper.Text, 0.12F));
  const QPointF middle = QRectF(rect).center();
  FillTriangle(painter, QPolygonF({{-3.5, -2}, {3.5, -2}, {0, 2}}).translated(middle),
               Blend(paper.Background, paper.Text, hot ? 0.9F : 0.5F));
}

// Beyond the last section the header has the colour of the empty grid.
void FillBeyondSections(QHeaderView& header) {
  // With sections 300 long, not scrolled, in a viewport 400 wide, the pixels from 300 on are
  // filled. When the sections reach the edge, the rest is not a valid rectangle and nothing is
  // painted.
  const int end = header.length() - header.offset();
  const QRect all = header.viewport()->rect();
  const QRect rest =
      header.orientation() == Qt::Horizontal ? all.adjusted(end, 0, 0, 0) : all.adjusted(0, end, 0, 0);
  if (rest.isValid()) QPainter(header.viewport()).fillRect(rest, header.palette().base());
}

// Tests whether the press counts at all before it touches an open entry. The focus moves to the
// grid only once the entry is accepted, as a refused one needs it in the editor.
bool BeginsPress(TableGrid& grid, const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton || !grid.Table() || !grid.Commands().AcceptsPress()) return false;
  if (!grid.RegisterEdit()) return false;
  grid.setFocus();
  return true;
}

bool HasShift(const QMouseEvent& event) { return event.modifiers().testFlag(Qt::ShiftModifier); }

}  // namespace

ColumnHeader::ColumnHeader(TableGrid& grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid) {}

// Empty for column 0 and for tables that cannot be edited. An empty rectangle contains no point,
// so callers need no test of their own. In a column that ends at 200, the button covers 181 to
// 196.
QRect ColumnHeader::AlterButton(int column) const {
  if (!IsEditable(grid_.Kind()) || column < 1) return {};
  const int right = sectionViewportPosition(column - 1) + sectionSize(column - 1);
  return {right - kButtonSide - 3, 1, kButtonSide, kButtonSide};
}

// At an edge, the points one grip to the left and to the right fall in different sections. Left of
// the first column there is no section, which does not count; right of the last one there is none
// either, so its outer edge can still be dragged.
bool ColumnHeader::IsAtEdge(QPoint point) const {
  const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
  const int left = logicalIndexAt(point.x() - grip);
  return left >= 0 && left != logicalIndexAt(point.x() + grip);
}

void ColumnHeader::paintSection(QPainter* painter, const QRect& rect, int section) const {
  const int column = section + 1;
  const Paper paper = HeaderPaper(palette(), grid_.Selection().HasColumn(column));
  DrawHeaderCell(*painter, rect, paper);
  const TableRec* table = grid_.Table();
  if (!table || !table->HasColumn(column)) return;

  const FontSet& fonts = grid_.Fonts();
  const ColumnHeaderInfo header = ShownHeader(*table, column);
  painter->save();
  // Keeps a long name from painting over the line at the right.
  painter->setClipRect(rect.adjusted(0, 0, -1, 0));
  painter->setFont(SmallFont(fonts));
  painter->setPen(paper.Ink(QColor(kGreen)));
  painter->drawText(rect.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(column));

  const qreal line = fonts.LineHeight();
  // Depends on whether any column has units, not just this one, so that all names stand at the
  // same height.
  const qreal top = rect.top() + (grid_.HasUnits() ? 4 : (rect.height() - line) / 2);
  painter->setPen(paper.Text);
  DrawHeaderName(*painter, fonts, QRectF(rect.left(), top, rect.width(), line), header.Name);
  painter->setPen(paper.Ink(UnitsColor(header)));
  DrawHeaderUnits(*painter, fonts, QRectF(rect.left(), top + line, rect.width(), line), header.Units);

  if (IsEditable(table->Kind)) DrawAlterButton(*painter, AlterButton(column), paper, column == hot_button_);
  if (column == drop_column_ && column != drag_column_) {
    // The mark shows the side on which the column will land: moving 5 to 2 marks the left of 2,
    // moving 2 to 5 the right of 5.
    const int x = column < drag_column_ ? rect.left() : rect.right() - 3;
    painter->fillRect(x, rect.top(), 3, rect.height(),
                      palette().color(QPalette::Active, QPalette::Highlight));
  }
  painter->restore();
}

void ColumnHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  FillBeyondSections(*this);
}

void ColumnHeader::mousePressEvent(QMouseEvent* event) {
  // Comes first, so that a press at an edge resizes the column through Qt and neither selects nor
  // moves it.
  if (IsAtEdge(event->pos())) return QHeaderView::mousePressEvent(event);
  const int column = ColumnAt(event->pos());
  if (column < 1 || !BeginsPress(grid_, *event)) return;
  if (AlterButton(column).contains(event->pos())) return grid_.Commands().AlterValues(column);

  const CellRange selected = grid_.Selection();
  if (HasShift(*event)) {
    // The end of the selection away from the click stays fixed. With columns 3 to 5 selected,
    // Shift and a click on 2 selects 2 to 5, and on 7 selects 3 to 7.
    anchor_ = column < selected.Left ? selected.Right : selected.Left;
  } else if (selected.Width() == 1 && selected.Left == column && selected.IsWholeColumns(*grid_.Table())) {
    // Only a column that is already selected by itself can be moved, so it takes one press to
    // select it and another to drag it.
    drag_column_ = drop_column_ = column;
    return;
  } else {
    anchor_ = column;
  }
  grid_.SelectColumns(anchor_, column);
}

void ColumnHeader::mouseMoveEvent(QMouseEvent* event) {
  const int column = ColumnAt(event->pos());
  const bool dragging = event->buttons().testFlag(Qt::LeftButton);
  if (dragging && anchor_ > 0) {
    if (column > 0) grid_.SelectColumns(anchor_, column);
  } else if (dragging && drag_column_ > 0) {
    // Outside the sections, the first or the last column is taken as the target, depending on the
    // side.
    drop_column_ = column > 0 ? column : event->pos().x() < 0 ? 1 : count();
    setCursor(Qt::ClosedHandCursor);
  } else {
    hot_button_ = AlterButton(column).contains(event->pos()) ? column : 0;
    // Qt's handling is needed here for resizing and its cursor, but must not interfere with the
    // two drags above.
    QHeaderView::mouseMoveEvent(event);
  }
  viewport()->update();
}

void ColumnHeader::mouseReleaseEvent(QMouseEvent* event) {
  QHeaderView::mouseReleaseEvent(event);
  anchor_ = 0;
  // Both are 0 if no column was being dragged, and equal if it was let go where it began; neither
  // asks for a move. They are cleared before MoveColumn is called, so that no drag is pending
  // while it runs.
  const int from = std::exchange(drag_column_, 0);
  const int to = std::exchange(drop_column_, 0);
  if (from > 0) unsetCursor();
  if (from != to) grid_.Commands().MoveColumn(from, to);
}

void ColumnHeader::contextMenuEvent(QContextMenuEvent* event) {
  if (const int column = ColumnAt(event->pos())) grid_.Commands().ShowMenu(0, column, event->globalPos());
}

bool ColumnHeader::viewportEvent(QEvent* event) {
  // No move event follows once the mouse has left, so the lit button is put out here.
  if (event->type() == QEvent::Leave && std::exchange(hot_button_, 0) != 0) viewport()->update();
  if (event->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QRect button = AlterButton(ColumnAt(help->pos()));
  // An empty text hides a tip that is still showing, and the rectangle makes the tip vanish when
  // the mouse leaves the button.
  QToolTip::showText(help->globalPos(), button.contains(help->pos()) ? "Alter Values" : "", viewport(),
                     button);
  return true;
}

RowHeader::RowHeader(TableGrid& grid) : QHeaderView(Qt::Vertical, &grid), grid_(grid) {
  setSectionResizeMode(Fixed);
}

void RowHeader::paintSection(QPainter* painter, const QRect& rect, int section) const {
  const int row = section + 1;
  const Paper paper = HeaderPaper(palette(), grid_.Selection().HasRow(row));
  DrawHeaderCell(*painter, rect, paper);
  const TableRec* table = grid_.Table();
  if (!table || row > ShownRows(*table)) return;

  // The run being shown by the animation is set in bold and full text colour; the others are
  // paler.
  const bool animated =
      table->Kind == TableKind::Parametric && g_run.Animating && row == g_run.TableRunNumber;
  painter->setFont(grid_.Fonts().Font(animated ? FontKind::Bold : FontKind::Normal));
  painter->setPen(animated ? paper.Text : Blend(paper.Text, paper.Background, 0.25F));
  painter->drawText(QPointF(rect.left() + kLabelIndent, BaseLineIn(grid_.Fonts(), rect)),
                    RowLabel(*table, row));
}

void RowHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  FillBeyondSections(*this);
}

void RowHeader::mousePressEvent(QMouseEvent* event) {
  const int row = logicalIndexAt(event->pos()) + 1;
  if (row < 1 || !BeginsPress(grid_, *event)) return;
  const CellRange selected = grid_.Selection();
  // As in the column header, Shift keeps the far end: with rows 4 to 6 selected, a click on 2
  // anchors at 6 and a click on 9 at 4.
  anchor_ = !HasShift(*event) ? row : row < selected.Top ? selected.Bottom : selected.Top;
  grid_.SelectRows(anchor_, row);
}

void RowHeader::mouseMoveEvent(QMouseEvent* event) {
  const int row = logicalIndexAt(event->pos()) + 1;
  if (anchor_ == 0 || row < 1 || !event->buttons().testFlag(Qt::LeftButton)) return;
  grid_.SelectRows(anchor_, row);
  // Aims at the leftmost column in sight, so that a drag past the edge scrolls the rows but not
  // the columns.
  grid_.scrollTo(model()->index(row - 1, std::max(grid_.columnAt(0), 0)));
}

void RowHeader::mouseReleaseEvent(QMouseEvent*) { anchor_ = 0; }

void RowHeader::contextMenuEvent(QContextMenuEvent* event) {
  if (const int row = logicalIndexAt(event->pos()) + 1) grid_.Commands().ShowMenu(row, 0, event->globalPos());
}

CornerCell::CornerCell(TableGrid& grid) : QWidget(&grid), grid_(grid) {
  // Has the widget painted again as the mouse enters and leaves, since its shade depends on that.
  setAttribute(Qt::WA_Hover);
  if (grid.Kind() == TableKind::Parametric) setToolTip("Solve Table");
  if (grid.Kind() == TableKind::Lookup) {
    // Whether the corner is a button depends on the clipboard here, so each change has to be
    // painted.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { update(); });
  }
}

bool CornerCell::IsButton() const {
  if (grid_.Kind() == TableKind::Lookup) return ClipboardHasText() && !g_mode.DistributableMode;
  return grid_.Kind() != TableKind::Integral;
}

void CornerCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Paper paper = HeaderPaper(palette(), IsButton() && underMouse());
  DrawHeaderCell(painter, rect(), paper);
  // Without a button or a table the corner remains a plain header cell.
  if (!IsButton() || !grid_.Table()) return;

  const QColor green = paper.Ink(QColor(kGreen));
  painter.setFont(SmallFont(grid_.Fonts()));
  if (grid_.Kind() == TableKind::Parametric) return DrawRunRange(painter, green);

  const bool sorts = grid_.Kind() == TableKind::Arrays;
  const int margin = sorts ? height() / 4 : 6;
  // The halves put the thin frame on the centres of pixels, so that antialiasing does not blur it
  // over two.
  const QRectF frame = QRectF(rect()).adjusted(7.5, margin + 0.5, -8.5, -margin - 1.5);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Blend(paper.Background, sorts ? paper.Text : green, sorts ? 0.3F : 0.6F));
  painter.setBrush(palette().base());
  painter.drawRoundedRect(frame, 3, 3);
  if (sorts) painter.setFont(grid_.Fonts().Font());
  painter.setPen(sorts ? paper.Text : green);
  painter.drawText(frame, Qt::AlignCenter, sorts ? "Sort" : "Paste\nSpecial");
}

void CornerCell::DrawRunRange(QPainter& painter, const QColor& green) const {
  const QPointF marker(width() / 2.0, height() / 3.0);
  FillTriangle(painter, QPolygonF({{-5, -7}, {-5, 7}, {7, 0}}).translated(marker), QColor(kRunMarker));
  const auto [first, last] = grid_.ShownRunRange();
  painter.setPen(green);
  painter.drawText(rect().adjusted(0, height() / 2, 0, -2), Qt::AlignCenter,
                   QString("%1..%2").arg(first).arg(last));
}

void CornerCell::mousePressEvent(QMouseEvent* event) {
  if (!IsButton() || !BeginsPress(grid_, *event)) return;
  // Taken from the click itself, as the grid sees the Shift key only while it has the focus.
  // During PressCorner, ShownRunRange thus gives the selected runs for a click with Shift and the
  // table's own range otherwise.
  grid_.SetShiftHeld(HasShift(*event));
  grid_.Commands().PressCorner();
  grid_.SetShiftHeld(false);
}

}  // namespace zor
