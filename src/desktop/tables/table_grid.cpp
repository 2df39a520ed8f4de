/*
 * Shows the cells of one table in a Qt view and writes entries, column widths, selection and
 * scroll position back to that table. Reload fits the view to the model's contents, with
 * `loading_` set so that its own resizing and scrolling are not stored as the user's. At most one
 * entry is being typed, in `editor_`; keys, clicks and wheel steps that would leave it go through
 * RegisterEdit first and stop if it refuses. Rows and columns count from 1 here but from 0 in Qt's
 * indexes, hence the many steps of one.
 */
#include "desktop/tables/table_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "desktop/tables/table_headers.h"
#include "desktop/tables/table_look.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/platform/scoped_value.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

constexpr int kCellPadding = 8;
constexpr int kHeaderPadding = 20;  // room for the column's number and its button
constexpr int kNarrowestColumn = 20;
constexpr int kDefaultColumnWidth = 90;
constexpr int kWidestFittedColumn = 240;
constexpr int kMeasuredRows = 100;
constexpr float kSelectionTint = 0.18F;

int RowHeight(const FontSet& fonts) { return fonts.LineHeight() + 3; }

// A row's colour wins over its column's, and white counts as no colour. RowInfo is read only up to
// `table.Rows`; rows shown below that can still take the column's colour, or else get a faint tint
// that sets them apart from the runs.
Paper PaperOfCell(const TableRec& table, int row, int column, const QPalette& palette) {
  Paper paper = Paper::Of(palette);
  const int row_color = row <= table.Rows ? table.RowInfo[row - 1].RowColor : kNoRowColor;
  const int color = IsTableColor(row_color) ? row_color : table.Column(column).ColumnColor;
  if (IsTableColor(color) && TableColor(color) != Qt::white) return {.Background = TableColor(color)};
  if (row > table.Rows) paper.Background = Blend(paper.Background, paper.Text, 0.04F);
  return paper;
}

// Of the settings for entered and calculated cells.
FontKind FontOfStyle(int style) {
  return style == 1 ? FontKind::Italic : style == 2 ? FontKind::Bold : FontKind::Normal;
}

// Keys that end an entry and then move on. Left and Right are not among them, as they move the
// cursor within the text.
bool LeavesCell(int key) {
  constexpr std::array kKeys = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab,    Qt::Key_Backtab,
                                Qt::Key_Up,     Qt::Key_Down,  Qt::Key_PageUp, Qt::Key_PageDown};
  return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

}  // namespace

class TableGrid::CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(TableGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& cell) const override {
    const TableRec* table = grid_.model_->TableWith(cell);
    if (!table) return;
    const int row = cell.row() + 1;
    const int column = cell.column() + 1;
    const QRect rect = option.rect;
    const QColor accent = option.palette.color(QPalette::Active, QPalette::Highlight);

    const Paper paper = PaperOfCell(*table, row, column, option.palette);
    // A single selected cell is marked by its frame alone; the tint is for larger selections.
    const bool tinted = option.state.testFlag(QStyle::State_Selected) && !grid_.Selection().IsOneCell();
    painter->fillRect(rect, tinted ? Blend(paper.Background, accent, kSelectionTint) : paper.Background);
    DrawValue(*painter, rect, *table, row, column, paper);

    if (cell == grid_.currentIndex()) {
      const QColor frame = grid_.hasFocus() ? accent : Blend(accent, paper.Background, 0.55F);
      painter->setPen(QPen(frame, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      // The pen is 2 wide and centred on its path, so the path lies 1 inside the cell to keep the
      // whole frame within it.
      painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& cell) const override {
    return {qCeil(grid_.fonts_.Width(cell.data().toString())) + 2 * kCellPadding, RowHeight(grid_.fonts_)};
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& cell) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFont(grid_.fonts_.Font());
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor->setMaxLength(255);
    editor->setStyleSheet(QString("QLineEdit { border: 2px solid %1; padding-right: 3px }")
                              .arg(option.palette.color(QPalette::Active, QPalette::Highlight).name()));
    // The grid has to know the open editor and its cell to store or close the entry later. Both
    // are kept in forms that become null or invalid by themselves if Qt deletes the editor or the
    // cell goes away.
    grid_.editor_ = editor;
    grid_.edited_cell_ = cell;
    return editor;
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }

 protected:
  // The usual filter closes the editor whether or not its text is accepted. Keys go on to the grid instead.
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (editor == grid_.editor_ && event->type() == QEvent::FocusOut) {
      grid_.EditorLostFocus(static_cast<QFocusEvent*>(event)->reason());
    }
    return false;
  }

 private:
  void DrawValue(QPainter& painter, const QRect& rect, const TableRec& table, int row, int column,
                 const Paper& paper) const {
    QString text = ToQString(CellText(table, row, column));
    if (text.isEmpty()) return;
    const FontSet& fonts = grid_.fonts_;
    const OptionsRec& options = g_settings.Options;
    // Index into both TableStyle and TableColour: 0 for entered cells, 1 for calculated ones.
    const int setting = IsEnteredCell(table, row, column) ? 0 : 1;
    const FontKind kind = FontOfStyle(options.TableStyle[setting]);

    // A number that is merely cut off would pass for another.
    const qreal room = rect.width() - kCellPadding - 1;
    if (fonts.Width(text, kind) > room) text = fonts.Metrics(kind).elidedText(text, Qt::ElideRight, room);
    painter.setFont(fonts.Font(kind));
    painter.setPen(row > table.Rows ? paper.Text : paper.Ink(GetRGBOfIndex(options.TableColour[setting])));
    // Right-aligned with kCellPadding left free. In a cell 90 wide `room` is 81, so a text 30 wide
    // starts 52 from the left edge and ends at 82.
    painter.drawText(QPointF(rect.left() + 1 + room - fonts.Width(text, kind), BaseLineIn(fonts, rect)),
                     text);
  }

  TableGrid& grid_;
};

TableGrid::TableGrid(TableKind kind, GridCommands& commands)
    : kind_(kind), commands_(commands), model_(new TableModel(kind, this)), fonts_(CreateDisplayFonts()) {
  corner_ = new CornerCell(*this);
  setHorizontalHeader(new ColumnHeader(*this));
  setVerticalHeader(new RowHeader(*this));
  setModel(model_);
  setItemDelegate(new CellDelegate(*this));
  // CornerCell lies over Qt's own corner button, which must not react as well.
  setCornerButtonEnabled(false);

  setFrameShape(QFrame::NoFrame);
  setSelectionMode(ContiguousSelection);
  setEditTriggers(DoubleClicked | AnyKeyPressed | EditKeyPressed);
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  viewport()->setCursor(Qt::IBeamCursor);
  const Paper paper = Paper::Of(palette());
  setStyleSheet("QTableView { gridline-color: " + Blend(paper.Background, paper.Text, 0.12F).name() + " }");

  horizontalHeader()->setMinimumSectionSize(kNarrowestColumn);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int width) { StoreWidth(section + 1, width); });
  SetFont();
}

// Column widths and the width of the row header depend on the font too, but are worked out only in
// Reload.
void TableGrid::SetFont() {
  const ScopedValue loading(loading_, true);
  fonts_ = CreateDisplayFonts();
  // Lowered first, so that the style's own minimum height cannot make rows taller than RowHeight.
  // With a line height of 16, rows are 19 high and the column header, which holds a name and a
  // units line, is 40.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(RowHeight(fonts_));
  horizontalHeader()->setFixedHeight(2 * fonts_.LineHeight() + 8);
}

void TableGrid::Reload() {
  const ScopedValue loading(loading_, true);
  const bool afresh = model_->Reload();
  // The editor is let go without RegisterEdit, so a half-typed entry is not stored into the
  // reloaded table.
  if (afresh) editor_ = nullptr;
  if (const TableRec* table = Table()) {
    // Measured in bold, since the row header draws the animated run's label that way. The lower
    // limit of nine characters keeps room for the corner cell above.
    const qreal label = fonts_.Width(RowLabel(*table, table->Rows), FontKind::Bold) + 3 * kCellPadding;
    verticalHeader()->setFixedWidth(qCeil(std::max(label, 9 * fonts_.CharWidth())));
    SetColumnWidths(*table);
    has_units_ = false;
    for (int column = 1; column <= table->ColumnCount() && !has_units_; ++column)
      has_units_ = !ShownHeader(*table, column).Units.empty();
    // The scroll bars must have their new ranges before RestoreView sets them, or they would cut
    // its values to the old ones.
    updateGeometries();
    if (afresh) RestoreView(table->View);
  }
  Repaint();
}

void TableGrid::Repaint() {
  viewport()->update();
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
  corner_->update();
}

// A row that is not wholly in sight is brought up as the second one: for row 40, row 39 goes to
// the top. A row already in sight does not scroll.
int TableGrid::ShowRow(int row) {
  // Taken before any scrolling, as the caller gets the former top row. In an empty grid rowAt
  // gives -1, and the result is 1.
  const int top = std::max(rowAt(0), 0) + 1;
  const int y = rowViewportPosition(row - 1);
  if (y < 0 || y + rowHeight(row - 1) > viewport()->height()) ScrollToTopRow(std::max(row - 1, 1));
  // Only what changes: the header of the row shown before, and the row itself.
  const auto update = [this](QWidget& area, int at_row) {
    if (at_row >= 1) area.update(0, rowViewportPosition(at_row - 1), area.width(), rowHeight(at_row - 1));
  };
  // The exchange hands over the row shown last and remembers the new one. On the first call that
  // is 0, which the lambda skips.
  update(*verticalHeader()->viewport(), std::exchange(shown_row_, row));
  update(*verticalHeader()->viewport(), row);
  update(*viewport(), row);
  return top;
}

// Positions are in pixels because the grid scrolls per pixel. Near the end of the table the scroll
// bar's maximum can keep the row from reaching the top.
void TableGrid::ScrollToTopRow(int row) {
  const int rows = model_->rowCount();
  if (rows > 0)
    verticalScrollBar()->setValue(verticalHeader()->sectionPosition(std::clamp(row, 1, rows) - 1));
}

// A stored width above 0 is used as it stands; otherwise the width is fitted. With a usual width
// of 90, a header that needs 120 gives 160 with its padding, and one that needs 300 would give 340
// but is held to 240.
void TableGrid::SetColumnWidths(const TableRec& table) {
  const int usual = std::max(kDefaultColumnWidth, qCeil(13 * fonts_.CharWidth()));
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    const TableColumnRec& cells = table.Column(column);
    int width = cells.Width;
    if (width <= 0) {
      width = std::max(usual, qCeil(HeaderWidth(fonts_, ShownHeader(table, column))) + 2 * kHeaderPadding);
      if (cells.IsString) width = std::max(width, WidestCell(table, column));
      width = std::min(width, std::max(usual, kWidestFittedColumn));
    }
    // Comes after the limit and applies to stored widths as well, so such a column can grow past
    // both.
    if (cells.HasUncertainties) width = std::max(width, WidestCell(table, column));
    setColumnWidth(column - 1, width);
  }
}

// Measures the last shown row and at most the first 100, so that a long table stays quick to load.
// A longer text further down can thus be cut short when drawn. Bold is used for every cell,
// whichever style it will be drawn in.
int TableGrid::WidestCell(const TableRec& table, int column) const {
  const auto width_of = [&](int row) {
    return fonts_.Width(ToQString(CellText(table, row, column)), FontKind::Bold);
  };
  qreal widest = width_of(ShownRows(table));
  for (int row = 1; row <= std::min(table.Rows, kMeasuredRows); ++row)
    widest = std::max(widest, width_of(row));
  return qCeil(widest) + 2 * kCellPadding;
}

// Also called for each width that SetColumnWidths sets. The `loading_` test keeps fitted widths
// out of the table, where they would count as chosen by the user, and keeps a mere reload from
// marking the document as changed.
void TableGrid::StoreWidth(int column, int width) {
  TableRec* table = Table();
  if (loading_ || !table || !table->HasColumn(column)) return;
  table->Column(column).Width = width;
  MarkDocumentChanged();
}

// `view` is the table's own View, which selectionChanged and scrollContentsBy overwrite unless
// `loading_` is set. Without that, selecting and scrolling here would change LeftCol and TopRow
// before they are read.
void TableGrid::RestoreView(const TableView& view) {
  const int rows = model_->rowCount();
  const int columns = model_->columnCount();
  if (rows == 0 || columns == 0) return;
  const auto [left, top, right, bottom] = view.Selection;
  // The saved cells may lie outside a table that has shrunk, so all are clamped. A range whose
  // right end lies before its left shrinks to one column: 5 to 2 becomes 5 to 5.
  Select({std::clamp(left, 1, columns), std::clamp(top, 1, rows),
          std::clamp(std::max(left, right), 1, columns), std::clamp(std::max(top, bottom), 1, rows)});
  horizontalScrollBar()->setValue(
      horizontalHeader()->sectionPosition(std::clamp(view.LeftCol, 1, columns) - 1));
  ScrollToTopRow(view.TopRow);
}

QSize TableGrid::FullSize() const {
  // The headers have fixed sizes, so their minimum is their true size even before the grid has
  // been laid out.
  return {verticalHeader()->minimumWidth() + horizontalHeader()->length(),
          horizontalHeader()->minimumHeight() + verticalHeader()->length()};
}

CellRange TableGrid::Selection() const {
  const QItemSelection ranges = selectionModel()->selection();
  if (ranges.empty()) return {};
  // The selection mode allows one block only, so the first range is the whole selection. With
  // nothing selected the result is an empty range.
  const QItemSelectionRange& range = ranges.front();
  return {range.left() + 1, range.top() + 1, range.right() + 1, range.bottom() + 1};
}

// A range that reaches past the last row or column is cut to the table. One that is empty, or
// starts outside the table, leaves the selection as it was.
void TableGrid::Select(CellRange range) {
  const QModelIndex first = model_->index(range.Top - 1, range.Left - 1);
  const QModelIndex last = model_->index(std::min(range.Bottom, model_->rowCount()) - 1,
                                         std::min(range.Right, model_->columnCount()) - 1);
  if (range.IsEmpty() || !first.isValid()) return;
  // Making a cell current would scroll to it, which would disturb a drag over the headers or a
  // view being restored. It also changes the selection, so the range is selected last.
  setAutoScroll(false);
  setCurrentIndex(first);
  setAutoScroll(true);
  selectionModel()->select({first, last}, QItemSelectionModel::ClearAndSelect);
}

// The ends may come in either order, as a drag can run upwards from its anchor. The current cell
// becomes the first one of the upper row.
void TableGrid::SelectRows(int from, int to) {
  Select({1, std::min(from, to), model_->columnCount(), std::max(from, to)});
}

void TableGrid::SelectColumns(int from, int to) {
  Select({std::min(from, to), 1, std::max(from, to), model_->rowCount()});
}

void TableGrid::ShrinkSelection() {
  const CellRange range = Selection();
  if (!range.IsEmpty()) Select({range.Left, range.Top, range.Left, range.Top});
}

void TableGrid::selectAll() { SelectRows(1, model_->rowCount()); }

std::pair<int, int> TableGrid::ShownRunRange() const {
  const TableRec* table = Table();
  if (!table) return {};
  const CellRange range = Selection().Within(*table, table->Rows);
  if (shift_held_ && !range.IsEmpty()) return {range.Top, range.Bottom};
  return {table->FirstRun, table->LastRun};
}

void TableGrid::SetShiftHeld(bool held) {
  shift_held_ = held;
  corner_->update();
}

// True means that nothing is left in the editor and the caller may go on; after false it must
// stop, as the entry still waits for correction. If the edited cell no longer belongs to the
// table, the text is dropped and the result is true.
bool TableGrid::RegisterEdit() {
  if (!editor_) return true;
  if (model_->TableWith(edited_cell_) && !model_->setData(edited_cell_, editor_->text())) {
    PlaySignal(Signal::ErrorSound);
    FocusEditor();
    return false;
  }
  // The value is stored by now, so this only closes the editor.
  CancelEdit();
  return true;
}

void TableGrid::CancelEdit() {
  // `editor_` is emptied before the editor closes. Closing takes the focus away, and the
  // delegate's filter would otherwise report that as leaving an open entry.
  if (QLineEdit* editor = std::exchange(editor_, nullptr)) closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TableGrid::FocusEditor() {
  if (!editor_) return;
  scrollTo(edited_cell_);
  editor_->selectAll();
  editor_->setFocus();
}

void TableGrid::EditorLostFocus(Qt::FocusReason reason) {
  // A menu's command, and a click in the grid, finish the edit themselves.
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || hasFocus()) return;
  // Not in the middle of the change of focus, which a refusal has to take back.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // By the time this runs, the entry may have been finished elsewhere or have the focus
        // again, so both are tested once more.
        if (editor_ && !editor_->hasFocus() && !RegisterEdit()) commands_.ReturnToEditor();
      },
      Qt::QueuedConnection);
}

// Borders go on top, as the lines of the grid would cut them.
void TableGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const TableRec* table = Table();
  if (!table) return;
  QPainter painter(viewport());
  // Where the last column ends in the viewport, so that a border does not run on into the empty
  // area beside the table.
  const int right = horizontalHeader()->length() - horizontalHeader()->offset();
  for (int row = std::max(rowAt(0), 0); row < std::min(table->Rows, model_->rowCount()); ++row) {
    const int top = rowViewportPosition(row);
    if (top > viewport()->height()) break;
    if (table->RowInfo[row].Border) painter.fillRect(0, top + rowHeight(row) - 2, right, 2, palette().text());
  }
}

// While an entry is open, Escape drops it and other keys go no further, except those that leave
// the cell, and these only once the entry is accepted. The editor is then closed, and the key
// moves on from the edited cell.
void TableGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Shift) SetShiftHeld(true);
  if (editor_ && key == Qt::Key_Escape) return CancelEdit();
  if (editor_ && (!LeavesCell(key) || !RegisterEdit())) return;

  const QModelIndex current = currentIndex();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Row in the count from 1: from row 5 to row 6, and on the last row it stays there.
    const int row = std::min(current.row() + 1, model_->rowCount() - 1) + 1;
    Select({current.column() + 1, row, current.column() + 1, row});
    scrollTo(currentIndex());
  } else if (key != Qt::Key_Delete) {
    QTableView::keyPressEvent(event);
  } else if (Selection().IsOneCell()) {
    model_->setData(current, QString());
  } else {
    commands_.DeleteSelection();
  }
}

void TableGrid::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift) SetShiftHeld(false);
  QTableView::keyReleaseEvent(event);
}

void TableGrid::focusOutEvent(QFocusEvent* event) {
  // If Shift is released while another widget has the focus, the grid is not told, and the corner
  // would go on showing the selected runs.
  SetShiftHeld(false);
  QTableView::focusOutEvent(event);
}

void TableGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton || event->modifiers().testFlag(Qt::ControlModifier)) return;
  // A refused entry swallows the click, so the selection stays with the cell to be corrected. So
  // does a click beyond the last cell.
  if (RegisterEdit() && indexAt(event->pos()).isValid()) QTableView::mousePressEvent(event);
}

void TableGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!editor_ && !event->modifiers().testFlag(Qt::ControlModifier)) QTableView::mouseMoveEvent(event);
}

// A notched wheel steps from row to row. A touch pad, and a wheel during a calculation, only scroll.
void TableGrid::wheelEvent(QWheelEvent* event) {
  const bool scrolls = event->phase() != Qt::NoScrollPhase || event->angleDelta().y() == 0 ||
                       event->deviceType() == QInputDevice::DeviceType::TouchPad || g_run.IsBusy();
  if (scrolls) return QTableView::wheelEvent(event);
  // Turning the wheel towards the user gives negative angles but steps down the table, hence the
  // minus. The remainder is kept for wheels that report less than a step at a time: three events
  // of -40 make one step down.
  wheel_angle_ -= event->angleDelta().y();
  const int steps = wheel_angle_ / QWheelEvent::DefaultDeltasPerStep;
  wheel_angle_ %= QWheelEvent::DefaultDeltasPerStep;
  if (steps != 0 && RegisterEdit()) StepRows(steps, event->modifiers() == Qt::ShiftModifier);
}

// Selects whole rows. From rows 3 to 5, one step down selects row 4 alone, or rows 3 to 6 when
// extending.
void TableGrid::StepRows(int steps, bool extend) {
  const CellRange range = Selection();
  if (range.IsEmpty()) return;
  const bool moves_top = !extend || (steps < 0 && range.Height() == 1);
  const int row = std::clamp((moves_top ? range.Top : range.Bottom) + steps, 1, model_->rowCount());
  SelectRows(!extend ? row : moves_top ? range.Bottom : range.Top, row);
  const int left = horizontalScrollBar()->value();
  scrollTo(model_->index(row - 1, 0));
  // scrollTo also brings the first column into sight; this undoes the sideways part.
  horizontalScrollBar()->setValue(left);
}

void TableGrid::contextMenuEvent(QContextMenuEvent* event) {
  const bool by_key = event->reason() == QContextMenuEvent::Keyboard;
  // The menu key has no meaningful mouse position, so it takes the current cell, and the menu
  // opens at its centre.
  const QModelIndex cell = by_key ? currentIndex() : indexAt(event->pos());
  if (editor_ || !cell.isValid()) return;
  commands_.ShowMenu(cell.row() + 1, cell.column() + 1,
                     by_key ? viewport()->mapToGlobal(visualRect(cell).center()) : event->globalPos());
}

void TableGrid::selectionChanged(const QItemSelection&, const QItemSelection&) {
  const CellRange range = Selection();
  if (TableRec* table = Table(); table && !loading_ && !range.IsEmpty()) {
    table->View.Selection = {range.Left, range.Top, range.Right, range.Bottom};
  }
  // Everything is painted again, as both headers highlight the selection and the corner may show
  // its runs.
  Repaint();
}

void TableGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (TableRec* table = Table(); table && !loading_) {
    // Nothing is found at 0 in an empty table; the -1 then becomes column or row 1.
    table->View.LeftCol = std::max(columnAt(0), 0) + 1;
    table->View.TopRow = std::max(rowAt(0), 0) + 1;
  }
}

void TableGrid::updateGeometries() {
  QTableView::updateGeometries();
  // Runs whenever the headers change size, which keeps the corner as wide and high as they are.
  if (corner_) corner_->setGeometry(0, 0, verticalHeader()->width(), horizontalHeader()->height());
}

}  // namespace zor
