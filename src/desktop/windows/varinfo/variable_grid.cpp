/*
 * Handles the display, the keys and the mouse of the variable table. Text cells are edited through
 * CellDelegate and the model, whereas menus, key marks and fills change the sheet directly and
 * then need a Refresh of the model to show. Nothing is selected: the current cell is the one that
 * counts, and paintEvent frames it. A fill drag runs from mouse press through moves and timer
 * ticks to release, and fill_target_ holds its end row, below zero when no drag is on.
 */
#include "desktop/windows/varinfo/variable_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "desktop/windows/varinfo/equation_units.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

// In widths of a digit. The last column also takes what is left.
constexpr int kColumnWidths[] = {18, 12, 13, 13, 3, 3, 3, 13, 5, 9};
constexpr int kHandleSide = 7;
constexpr int kScrollIntervalMs = 40;

// Relies on the order of the enumeration, in which these columns lie side by side and Units
// follows them.
bool IsDisplayColumn(SheetColumn column) {
  return column >= SheetColumn::Style && column <= SheetColumn::Hilite;
}

bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

// One heading spans the three display columns.
class GridHeader : public QHeaderView {
 public:
  GridHeader() : QHeaderView(Qt::Horizontal) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override {
    if (!IsDisplayColumn(static_cast<SheetColumn>(section)))
      return QHeaderView::paintSection(painter, rect, section);
    // Whichever of the three sections is repainted, the whole heading is drawn, from the left edge
    // of Style to the left edge of Units. With the usual widths that is 3 + 3 + 3 = 9 digits.
    const int first = static_cast<int>(SheetColumn::Style);
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(static_cast<int>(SheetColumn::Units));
    QHeaderView::paintSection(painter, {left, rect.top(), right - left, rect.height()}, first);
  }
};

class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // A number that was only looked at keeps the digits that its format does not show.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* edit = static_cast<QLineEdit*>(editor);
    if (!edit->isModified()) return;
    // The same editor can be committed more than once, for example when it also loses the focus.
    // Clearing the mark keeps the second time from writing again.
    edit->setModified(false);
    model->setData(index, edit->text());
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The grid draws its own frame around the current cell, so the style's focus and hover looks
    // are taken away.
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  }

  // Enter and F2 both store the text. Enter passes SubmitModelCache, which closeEditor of the grid
  // turns into a step down, while F2 stays in the cell. The key is swallowed, so Enter doesn't go
  // on to the default button of the dialog.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if (!key || (!IsEnter(*key) && key->key() != Qt::Key_F2))
      return QStyledItemDelegate::eventFilter(watched, event);
    auto* editor = static_cast<QWidget*>(watched);
    emit commitData(editor);
    emit closeEditor(editor, IsEnter(*key) ? SubmitModelCache : NoHint);
    return true;
  }
};

}  // namespace

VariableGrid::VariableGrid(VariableModel* model, QWidget* guess_heading)
    : model_(model), guess_heading_(guess_heading) {
  setHorizontalHeader(new GridHeader);
  // The box sits inside the header, over the Guess column. The header doesn't know of it, so
  // updateGeometries has to place it after each resize or scroll.
  guess_heading->setParent(horizontalHeader());
  setModel(model);
  setItemDelegate(new CellDelegate(this));
  setSelectionMode(NoSelection);  // the current cell is framed instead, so its colour stays visible
  setEditTriggers(AnyKeyPressed | EditKeyPressed | DoubleClicked);
  setWordWrap(false);
  setMouseTracking(true);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // The display columns are just 3 digits wide, which may be less than the minimum of the style.
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setMinimumHeight(guess_heading->sizeHint().height());
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &VariableGrid::updateGeometries);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &VariableGrid::updateGeometries);
  // Must follow setModel, which creates the selection model. The whole viewport is redrawn because
  // the fill handle reaches past its cell.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, viewport(), qOverload<>(&QWidget::update));
  scroll_timer_.setInterval(kScrollIntervalMs);
  // A mouse held still outside the table sends no moves, so the timer scrolls one step every 40 ms
  // and extends the fill from the last known drag_y_. Inside the table the direction is 0.
  connect(&scroll_timer_, &QTimer::timeout, this, [this] {
    const int direction = drag_y_ < 0 ? -1 : drag_y_ >= viewport()->height() ? 1 : 0;
    verticalScrollBar()->setValue(verticalScrollBar()->value() + direction);
    FollowFillDrag();
  });
}

void VariableGrid::SetColumnWidths() {
  const int digit = fontMetrics().horizontalAdvance('0');
  // The model may have fewer columns than there are widths, but not more. With a digit of 8 pixels
  // the first column gets 18 * 8 = 144.
  for (int column = 0; column < model_->columnCount(); ++column)
    setColumnWidth(column, kColumnWidths[column] * digit);
}

void VariableGrid::updateGeometries() {
  QTableView::updateGeometries();
  const int guess = static_cast<int>(SheetColumn::Guess);
  // The position takes horizontal scrolling into account. One pixel of the column is left free on
  // the right.
  guess_heading_->setGeometry(columnViewportPosition(guess), 0, columnWidth(guess) - 1,
                              horizontalHeader()->height());
}

void VariableGrid::EndEditing() {
  // Without an open editor nothing happens. Otherwise the text is committed first, because closing
  // alone would drop it.
  if (QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void VariableGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The base class would open an editor in the next cell for some hints, so it is given none. The
  // steps below just move the cursor.
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  if (hint == QAbstractItemDelegate::SubmitModelCache) setCurrentIndex(moveCursor(MoveDown, {}));
  if (hint == QAbstractItemDelegate::EditNextItem) setCurrentIndex(moveCursor(MoveNext, {}));
  if (hint == QAbstractItemDelegate::EditPreviousItem) setCurrentIndex(moveCursor(MovePrevious, {}));
}

// The present cell when there is none in that direction.
QModelIndex VariableGrid::NextTextCell(int row_step, int column_step, bool wrap) const {
  const int columns = model_->columnCount();
  for (int row = currentIndex().row(), column = currentIndex().column();;) {
    row += row_step;
    column += column_step;
    // With 10 columns, a step right from column 9 gives 10, which becomes column 0 of the next
    // row. A step left from column 0 gives -1, which becomes column 9 of the row above. Without
    // wrapping, the index outside the table is invalid and ends the search.
    if (wrap && (column < 0 || column >= columns)) {
      row += column_step;
      column = (column + columns) % columns;
    }
    const QModelIndex cell = model_->index(row, column);
    if (!cell.isValid()) return currentIndex();
    if (TakesText(cell)) return cell;
  }
}

// Left and right stay in their row, while the steps of Tab and Shift+Tab wrap to the next or
// previous one. Both skip cells that take no text. Other moves are left to the base class.
QModelIndex VariableGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (!currentIndex().isValid()) return QTableView::moveCursor(action, modifiers);
  switch (action) {
    case MoveLeft:
    case MovePrevious:
      return NextTextCell(0, -1, action == MovePrevious);
    case MoveRight:
    case MoveNext:
      return NextTextCell(0, 1, action == MoveNext);
    default:
      return QTableView::moveCursor(action, modifiers);
  }
}

void VariableGrid::keyPressEvent(QKeyEvent* event) {
  const QModelIndex cell = currentIndex();
  if (!cell.isValid()) return QTableView::keyPressEvent(event);
  if (IsEnter(*event)) {
    setCurrentIndex(moveCursor(MoveDown, {}));
  } else if (event->key() == Qt::Key_Escape && TakesText(cell)) {
    edit(cell);
  } else if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(cell.data(Qt::EditRole).toString());
  } else if (event->matches(QKeySequence::Paste)) {
    // Takes the first field of the first line: a copied block of "kPa", tab, "bar" pastes "kPa".
    model_->setData(cell,
                    QApplication::clipboard()->text().section('\n', 0, 0).section('\t', 0, 0).trimmed());
  } else {
    QTableView::keyPressEvent(event);
  }
}

// Keeps the column of the cursor, or takes Units if there is no current cell.
void VariableGrid::MakeRowCurrent(int row) {
  setCurrentIndex(model_->index(
      row, currentIndex().isValid() ? currentIndex().column() : static_cast<int>(SheetColumn::Units)));
}

void VariableGrid::mousePressEvent(QMouseEvent* event) {
  // Comes first, because storing the open text may produce the bad link that is looked for next.
  EndEditing();
  const QPoint point = event->position().toPoint();
  const QModelIndex cell = indexAt(point);
  // A click elsewhere is used up: the cursor returns to the bad cell, a sound is played and the
  // link is forgotten, so the next click works as usual. A click on the bad cell itself leaves the
  // link in place.
  if (const QModelIndex bad = model_->BadLink(); bad.isValid()) {
    setCurrentIndex(bad);
    if (cell == bad) return;
    PlaySignal(Signal::ErrorSound);
    return model_->ForgetBadLink();
  }
  // Tested before the cells, since the handle lies over text cells and a press there would
  // otherwise move the cursor or begin an edit. A target of zero or more marks the drag as
  // running.
  if (event->button() == Qt::LeftButton && FillHandle().contains(point)) {
    fill_target_ = currentIndex().row();
    drag_y_ = point.y();
    return scroll_timer_.start();
  }
  if (!cell.isValid()) {
    // Below the last row, or in an empty table, the click is answered by a sound.
    if (model_->rowCount() == 0 || point.y() >= rowViewportPosition(model_->rowCount() - 1) + rowHeight(0))
      PlaySignal(Signal::UnexpectedSound);
    return;
  }
  if (TakesText(cell)) return QTableView::mousePressEvent(event);
  // The row changes but the column stays, so the cursor doesn't land on a cell without text.
  MakeRowCurrent(cell.row());
  if (ColumnOf(cell) == SheetColumn::Key) {
    model_->Sheet().ToggleKey(cell.row());
    model_->Refresh();
  } else if (QMenu* menu = DisplayMenu(cell.row(), ColumnOf(cell))) {
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(visualRect(cell).bottomLeft()));
  }
}

void VariableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (TakesText(indexAt(event->position().toPoint()))) return QTableView::mouseDoubleClickEvent(event);
  // Outside text cells the second click counts as another press, so two quick clicks on a key mark
  // toggle it twice.
  mousePressEvent(event);
}

QRect VariableGrid::FillHandle() const {
  const QModelIndex cell = currentIndex();
  // Names and comments can't be filled into other rows. The empty rectangle contains no point and
  // paints nothing.
  if (!TakesText(cell) || ColumnOf(cell) == SheetColumn::Name || ColumnOf(cell) == SheetColumn::Comment)
    return {};
  // For a cell whose bottom right pixel is (100, 20), the square covers 95 to 101 and 15 to 21,
  // one pixel past the cell each way.
  return {visualRect(cell).bottomRight() - QPoint(kHandleSide - 2, kHandleSide - 2),
          QSize(kHandleSide, kHandleSide)};
}

void VariableGrid::mouseMoveEvent(QMouseEvent* event) {
  drag_y_ = event->position().toPoint().y();
  if (fill_target_ >= 0) return FollowFillDrag();
  // Moves arrive here without a pressed button because mouse tracking is on.
  viewport()->setCursor(FillHandle().contains(event->position().toPoint()) ? Qt::SizeVerCursor
                                                                           : Qt::ArrowCursor);
}

void VariableGrid::FollowFillDrag() {
  // Outside the viewport the nearest visible row counts: in a height of 300, a drag_y_ of 340 asks
  // for the row at 299. If no row is there, the table has ended and its last row is taken.
  const int row = rowAt(std::clamp(drag_y_, 0, viewport()->height() - 1));
  fill_target_ = row < 0 ? model_->rowCount() - 1 : row;
  viewport()->update();
}

void VariableGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (fill_target_ < 0) return QTableView::mouseReleaseEvent(event);
  scroll_timer_.stop();
  drag_y_ = event->position().toPoint().y();
  FollowFillDrag();
  // Letting go below the table means all remaining rows, not just the visible ones. With the
  // cursor on row 2 of 50, the fill runs to row 49.
  if (drag_y_ >= viewport()->height()) fill_target_ = model_->rowCount() - 1;
  // The exchange hands over the end row and ends the drag in one step, so the next painting shows
  // a solid frame again.
  model_->Sheet().Fill(currentIndex().row(), ColumnOf(currentIndex()), std::exchange(fill_target_, -1));
  model_->Refresh();
}

void VariableGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!currentIndex().isValid()) return;
  QRect frame = visualRect(currentIndex());
  // During a drag the frame spans from the current cell to the target row, whether that lies above
  // or below.
  if (fill_target_ >= 0) frame |= visualRect(currentIndex().siblingAtRow(fill_target_));
  QPainter painter(viewport());
  const QColor color = palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid);
  painter.setPen(
      QPen(color, 2, fill_target_ >= 0 ? Qt::DotLine : Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  // Moved in by one pixel, so that the pen of width 2 stays inside the cell.
  painter.drawRect(frame.adjusted(1, 1, -1, -1));
  painter.fillRect(FillHandle(), color);
}

void VariableGrid::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // The menu key works on the row of the cursor. The mouse, in the next branch, uses the row
    // under it and answers in the Units column alone.
    if (currentIndex().isValid()) ShowRowMenu(currentIndex().row());
  } else if (const QModelIndex cell = indexAt(event->pos()); ColumnOf(cell) == SheetColumn::Units) {
    PickUnitsOfRow(cell.row());
  }
}

void VariableGrid::PickUnitsOfRow(int row) {
  // If the list doesn't fit beside the window, the width of the Units column moves it further
  // left. A cancelled list leaves the text as it was.
  if (const auto units = PickUnits(*window(), columnWidth(static_cast<int>(SheetColumn::Units))))
    model_->Sheet().SetText(row, SheetColumn::Units, *units);
  model_->Refresh();
}

// The keyboard's way to all that the mouse reaches in a row.
void VariableGrid::ShowRowMenu(int row) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const SheetColumn column : {SheetColumn::Style, SheetColumn::Digits, SheetColumn::Hilite}) {
    QMenu* choices = DisplayMenu(row, column);
    // A column that has no choices for this row's format gives no menu and is left out.
    if (!choices) continue;
    // Setting a parent without flags would make the menu an ordinary child widget. The new parent
    // also deletes it along with itself.
    choices->setParent(menu, choices->windowFlags());
    menu->addMenu(choices);
  }
  menu->addAction("&Units List", [this, row] { PickUnitsOfRow(row); });
  if (model_->Sheet().CanBeKey(row)) {
    QAction* key = menu->addAction("&Key Variable", [this, row] {
      model_->Sheet().ToggleKey(row);
      model_->Refresh();
    });
    key->setCheckable(true);
    key->setChecked(!model_->Sheet().Text(row, SheetColumn::Key).empty());
  }
  menu->popup(viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft()));
}

// Gives null where there is nothing to choose: outside the display columns, for the style of a
// string, and for the digits of the Auto and String styles. The caller has to arrange the deletion
// of the menu, which otherwise lives as long as the grid.
QMenu* VariableGrid::DisplayMenu(int row, SheetColumn column) {
  // A pointer, because the menu items copy it and run long after this method has returned.
  VariableSheet* sheet = &model_->Sheet();
  const NumberFormatRec format = sheet->Format(row);
  const bool has_digits = format.Style != NumberStyle::Auto && format.Style != NumberStyle::String;
  if (!IsDisplayColumn(column) || (column == SheetColumn::Style && format.Style == NumberStyle::String) ||
      (column == SheetColumn::Digits && !has_digits)) {
    return nullptr;
  }
  auto* menu = new QMenu(this);
  // The items change just the sheet, and this one connection brings the grid up to date for all of
  // them.
  connect(menu, &QMenu::triggered, model_, &VariableModel::Refresh);
  // The parameter set is a member function of the sheet, called with the row and the value. With
  // may_check false the item stays unmarked even if its value is the present one.
  const auto add = [&](const QString& caption, auto value, auto present, auto set, bool may_check = true) {
    QAction* item = menu->addAction(caption, [=] { (sheet->*set)(row, value); });
    item->setCheckable(true);
    item->setChecked(may_check && value == present);
  };
  // Only the first three styles and the plain digit counts are marked when the menu opens.
  const auto add_style = [&](const char* caption, NumberStyle style) {
    const bool marked =
        style == NumberStyle::Auto || style == NumberStyle::Fixed || style == NumberStyle::Exponential;
    add(caption, style, format.Style, &VariableSheet::SetStyle, marked);
  };
  const auto add_digits = [&](const QString& caption, int digits) {
    add(caption, digits, format.Digits, &VariableSheet::SetDigits, format.Style != NumberStyle::Time);
  };
  const auto add_hilite = [&](const char* caption, HiliteStyle hilite) {
    add(caption, hilite, sheet->Hilite(row), &VariableSheet::SetHilite);
  };

  if (column == SheetColumn::Style) {
    menu->setTitle("&Style");
    add_style("&Auto", NumberStyle::Auto);
    add_style("&Fixed decimal", NumberStyle::Fixed);
    add_style("&Exponential", NumberStyle::Exponential);
    add_style("En&gineering", NumberStyle::Engineering);
    add_style("&Time", NumberStyle::Time);
  } else if (column == SheetColumn::Hilite) {
    menu->setTitle("&Highlight");
    add_hilite("Normal", HiliteStyle::Normal);
    add_hilite("Underline", HiliteStyle::Underline);
    add_hilite("Bold", HiliteStyle::Bold);
    add_hilite("Boxed", HiliteStyle::Box);
    add_hilite("Hidden", HiliteStyle::Hidden);
  } else if (format.Style == NumberStyle::Time) {
    // For times the number of digits picks one of two forms rather than a count of decimals.
    menu->setTitle("&Digits");
    add_digits("Hr:Min", 1);
    add_digits("Hr:Min:Sec", 2);
  } else {
    menu->setTitle("&Digits");
    for (int digits = 0; digits <= 9; ++digits) add_digits(QString::number(digits), digits);
  }
  menu->addSeparator();
  // Uses the same Fill as the drag of the handle, from this row to the last one.
  menu->addAction("Copy to rows below", [=] { sheet->Fill(row, column, sheet->RowCount() - 1); });
  return menu;
}

}  // namespace zor
