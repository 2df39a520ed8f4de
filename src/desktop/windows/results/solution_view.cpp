/*
 * Shows a laid-out page in a scrolling viewport and turns mouse and keyboard input into selecting,
 * dragging, formatting and commands. The layout has its own coordinates; Origin links them to the
 * viewport, so painting adds it and hit tests subtract it. SetPage typesets a new page, while a
 * resize only arranges the same layout again, and both then set the scroll ranges and place the
 * button. OnFormat and OnMove are called without a check, so the owner has to set them before the
 * user can act.
 */
#include "desktop/windows/results/solution_view.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "desktop/toolkit/commands.h"

namespace zor {
namespace {

constexpr QPoint kMargin(18, 12);
constexpr QSize kButtonSize(87, 25);
// After the sentence of the main program's unit check, or of a routine's or a Subprogram's.
constexpr int kButtonGap = 25;
constexpr int kLocalButtonGap = 35;
constexpr int kDragThreshold = 3;

}  // namespace

SolutionView::SolutionView() : check_units_(new QPushButton("Check Units", viewport())) {
  setFrameShape(QFrame::NoFrame);
  viewport()->setMouseTracking(true);
  // A bar that came and went would change the number of columns, and so the need for it.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  check_units_->setFocusPolicy(Qt::NoFocus);
  check_units_->setFixedSize(kButtonSize);
  QFont bold = check_units_->font();
  bold.setBold(true);
  check_units_->setFont(bold);
  connect(check_units_, &QPushButton::clicked, this, [] { Commands().Run(Command::CheckUnits); });
  // Starts with an empty page so that layout_ exists for the methods that use it unchecked. The
  // button has to be there first, because Arrange shows, hides and moves it.
  SetPage({});
}

// The selection is left alone, so it may hold variables that the new page does not list.
void SolutionView::SetPage(SolutionPage page) {
  page_ = std::move(page);
  layout_ = std::make_unique<SolutionLayout>(page_, CreateDisplayFonts());
  Arrange();
}

QRect SolutionView::RectOf(VariableRef variable) const {
  for (const SolutionLayout::Item& item : layout_->Items()) {
    if (item.Variable == variable) return item.Box.translated(Origin()).toRect();
  }
  return {};
}

void SolutionView::SelectAll() {
  for (const SolutionLayout::Item& item : layout_->Items()) selection_.insert(item.Variable);
  viewport()->update();
}

void SolutionView::Unselect() {
  selection_.clear();
  viewport()->update();
}

void SolutionView::Unselect(VariableRef variable) {
  selection_.erase(variable);
  viewport()->update();
}

void SolutionView::ResetDisplay() {
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

QPoint SolutionView::Origin() const {
  return kMargin - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void SolutionView::Arrange() {
  const QSize room = viewport()->size();
  layout_->Arrange(room.width() - 2 * kMargin.x());
  const QRectF problems = layout_->NoteTextBox(SolutionNote::Kind::UnitProblems);
  check_units_->setVisible(!problems.isEmpty());
  // The button is not part of the layout's width, so its end is worked out here to let the user
  // scroll to it.
  const qreal button_end = problems.isEmpty() ? 0 : problems.right() + ButtonGap() + check_units_->width();

  const int line = layout_->LineHeight();
  // Fifty lines of 20 and the margins make 1024, so a viewport 600 high scrolls by up to 424. When
  // everything fits, the upper end is 0 or negative and Qt keeps the bar at 0.
  verticalScrollBar()->setRange(0, layout_->LineCount() * line + 2 * kMargin.y() - room.height());
  verticalScrollBar()->setSingleStep(line);
  verticalScrollBar()->setPageStep(room.height() - line);
  horizontalScrollBar()->setRange(
      0, qRound(std::max(layout_->Width(), button_end)) + 2 * kMargin.x() - room.width());
  horizontalScrollBar()->setSingleStep(qRound(layout_->CharWidth()));
  horizontalScrollBar()->setPageStep(room.width());
  // Done after the ranges, because a smaller range can change the scroll position and with it
  // Origin.
  PlaceButton();
  viewport()->update();
}

void SolutionView::PlaceButton() {
  const QRectF note = layout_->NoteTextBox(SolutionNote::Kind::UnitProblems).translated(Origin());
  // It is taller than a line, and the blank line is the one above.
  check_units_->move(qRound(note.right()) + ButtonGap(), note.toRect().bottom() + 2 - check_units_->height());
}

int SolutionView::ButtonGap() const { return page_.OfLocals ? kLocalButtonGap : kButtonGap; }

void SolutionView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.translate(Origin());
  const SolutionLayout::Look look{
      Paper::Of(palette()), &selection_, palette().color(QPalette::Active, QPalette::Highlight),
      palette().color(QPalette::Active, QPalette::HighlightedText), underline_comments_};
  const QRect wanted = event->rect().translated(-Origin());
  const int height = layout_->LineHeight();
  const int end = std::min(layout_->LineCount(), wanted.bottom() / height + 2);
  for (int line = std::max(0, wanted.top() / height - 1); line < end; ++line) {
    layout_->DrawLine(painter, line, line * height, look);
  }
  if (drag_ && drag_->Distance != 0) {
    painter.setPen(QPen(look.SelectedBackground, 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(drag_->Item.Box.translated(0, drag_->Distance));
  }
}

void SolutionView::resizeEvent(QResizeEvent*) { Arrange(); }

void SolutionView::scrollContentsBy(int, int) {
  // The button is a child of the viewport and does not follow the painted page by itself.
  PlaceButton();
  viewport()->update();
}

void SolutionView::focusInEvent(QFocusEvent* event) {
  // Focus arrives before the press event of the same click. mousePressEvent then ignores that
  // press, so the click only activates the view.
  activating_click_ = event->reason() == Qt::MouseFocusReason;
}

void SolutionView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (const std::optional<VariableRef> target = FormatTarget()) OnFormat(*target);
      return;
    case Qt::Key_Home:
      return ResetDisplay();
    case Qt::Key_End:
      return verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    default:
      return QAbstractScrollArea::keyPressEvent(event);
  }
}

bool SolutionView::IsOnWarnings(QPoint point) const {
  return layout_->NoteBox(SolutionNote::Kind::Warnings).contains(point - Origin());
}

void SolutionView::Toggle(VariableRef variable) {
  // last_selected_ is not reset when its variable is unselected; FormatTarget checks it against
  // the selection.
  if (selection_.erase(variable) == 0) {
    selection_.insert(variable);
    last_selected_ = variable;
  }
  viewport()->update();
}

void SolutionView::mousePressEvent(QMouseEvent* event) {
  if (std::exchange(activating_click_, false) || event->button() != Qt::LeftButton) return;
  const QPoint point = event->pos() - Origin();
  if (const std::optional<SolutionLayout::Item> item = layout_->ItemAt(point)) {
    Toggle(item->Variable);
    if (page_.SingleColumn) drag_ = Drag{*item, static_cast<qreal>(point.y())};
  } else if (IsOnWarnings(event->pos())) {
    Commands().Run(Command::Warnings);
  } else {
    Unselect();
  }
}

void SolutionView::mouseMoveEvent(QMouseEvent* event) {
  viewport()->setCursor(IsOnWarnings(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (!drag_) return;
  const qreal distance = (event->pos() - Origin()).y() - drag_->StartY;
  // Up to 3 pixels still count as a click until the drag has begun. After that every distance
  // counts, and a return to exactly 0 cancels the move.
  if (drag_->Distance == 0 && std::abs(distance) <= kDragThreshold) return;
  drag_->Distance = distance;
  selection_ = {drag_->Item.Variable};
  viewport()->update();
}

void SolutionView::mouseReleaseEvent(QMouseEvent*) {
  // drag_ is emptied before Drop runs, so whatever OnMove sets off finds no drag under way.
  if (const std::optional<Drag> drag = std::exchange(drag_, std::nullopt); drag && drag->Distance != 0)
    Drop(*drag);
}

// The dragged variable takes the place of the farthest one whose middle it has reached.
void SolutionView::Drop(const Drag& drag) {
  Unselect();
  const QRectF from = drag.Item.Box;
  const QRectF swept = from.united(from.translated(0, drag.Distance));
  std::optional<VariableRef> onto;
  for (const SolutionLayout::Item& item : layout_->Items()) {
    const qreal middle = item.Box.center().y();
    if (middle > swept.top() && middle < swept.bottom() && (!onto || drag.Distance > 0)) onto = item.Variable;
  }
  if (onto && *onto != drag.Item.Variable) OnMove(drag.Item.Variable, *onto);
}

void SolutionView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FormatAt(event->pos());
}

void SolutionView::contextMenuEvent(QContextMenuEvent* event) { FormatAt(event->pos()); }

// The variable that was selected last or, failing that, the first selected one.
std::optional<VariableRef> SolutionView::FormatTarget() const {
  if (last_selected_ && selection_.contains(*last_selected_)) return last_selected_;
  for (const SolutionLayout::Item& item : layout_->Items()) {
    if (selection_.contains(item.Variable)) return item.Variable;
  }
  return std::nullopt;
}

void SolutionView::FormatAt(QPoint point) {
  // Ends a drag whose button is still down, so that its release moves nothing.
  drag_.reset();
  if (const std::optional<SolutionLayout::Item> item = layout_->ItemAt(point - Origin())) {
    // Inserted rather than toggled, as the first press of a double click may just have unselected
    // it.
    selection_.insert(item->Variable);
    viewport()->update();
    OnFormat(item->Variable);
  } else if (page_.SingleColumn) {
    ShowCommentMenu(point);
  } else if (const std::optional<VariableRef> target = FormatTarget()) {
    OnFormat(*target);
  }
}

void SolutionView::ShowCommentMenu(QPoint point) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* item = menu->addAction("Underline comments", this, [this] {
    underline_comments_ = !underline_comments_;
    viewport()->update();
  });
  item->setCheckable(true);
  // setChecked does not emit triggered, so showing the tick does not flip the setting.
  item->setChecked(underline_comments_);
  menu->popup(viewport()->mapToGlobal(point));
}

// The wheel moves the page by its own measure, one pixel for each unit of turn (120 a notch), rather than
// by a number of lines.
void SolutionView::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  // A turn of -120 moves the page on by 120 pixels; setValue keeps the result within the range.
  bar->setValue(bar->value() - event->angleDelta().y());
  event->accept();
}

}  // namespace zor
