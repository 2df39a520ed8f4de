/*
 * Turns what the user does on a listing into gestures and leaves their meaning to the derived
 * window. The event filter picks out mouse moves, clicks, menu requests and Enter, finds the line
 * concerned and passes it to Hover or Act. Copying and searching both work on the view's text
 * cursor, so a match just found is also what Copy takes. Search offsets serve directly as document
 * positions, which holds as long as the view shows one character for each char of the listing's
 * text.
 */
#include "desktop/windows/results/listing_form.h"

#include <QBoxLayout>
#include <QKeyEvent>

#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/equations/source_text.h"

namespace zor {

TListingForm::TListingForm(ChildWindowTag tag, const QString& caption, const QString& icon,
                           int line_spacing_percent)
    : TGForm(tag, caption, icon), view_(new ListingView(line_spacing_percent)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  setFocusProxy(view_);
  // Keys reach the text view itself while mouse events reach its viewport, so the filter has to
  // sit on both.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
}

void TListingForm::Print(PrintJob& job, int) {
  constexpr int kLinesKeptWithHeading = 4;
  if (!job.HasRoomFor(kLinesKeptWithHeading)) job.NewPrintPage();
  Listing heading;
  heading.AddLine(ToEngineText(windowTitle().toUpper()), {.Bold = true});
  PrintListing(job, heading);
  PrintListing(job, Printout());
}

EditState TListingForm::StateOf(EditOperation operation) const {
  switch (operation) {
    case EditOperation::Copy:
      return {view_->textCursor().hasSelection()};
    case EditOperation::SelectAll:
    case EditOperation::Find:
      return {true};
    case EditOperation::FindNext:
      return {!g_search.FindText.empty()};
    default:
      return {};
  }
}

void TListingForm::Perform(EditOperation operation) {
  if (operation == EditOperation::Copy) view_->copy();
  if (operation == EditOperation::SelectAll) view_->selectAll();
  if (operation == EditOperation::Find) TFindDialog(*this, TFindDialog::Subject::Results).ShowModal();
  if (operation == EditOperation::FindNext) FindNext();
}

void TListingForm::MoveToTop() { view_->moveCursor(QTextCursor::Start); }

void TListingForm::FindNext() {
  std::string text;
  // One line break per line matches the one position that a block boundary takes in the document;
  // without it, matches after the first line would be selected too far left.
  for (const ListingLine& line : view_->Shown().Lines) text += line.Text() + '\n';
  QTextCursor cursor = view_->textCursor();
  // With a match selected the search starts one character past its start, so it does not find the
  // same one again: from a selection at 10 to 14 it starts at 11. With no selection it starts at
  // the cursor itself.
  const std::optional<TextRange> match =
      SearchText(text, cursor.selectionStart() + cursor.hasSelection(), g_search.FindText, g_search.Options);
  if (!match) return PlaySignal(Signal::CompletedSound);
  cursor.setPosition(match->Start);
  cursor.setPosition(match->End, QTextCursor::KeepAnchor);
  view_->setTextCursor(cursor);
  view_->setFocus();
}

void TListingForm::JumptoEqns(TextRange range) {
  ShowChild(ChildWindowTag::Equations);
  SelectAndScroll(range);
}

bool TListingForm::eventFilter(QObject* watched, QEvent* event) {
  // A calculation is changing what the lines are about.
  if (g_run.IsBusy()) return false;
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return watched == view_->viewport() && HandleMouse(static_cast<QMouseEvent&>(*event));
    case QEvent::ContextMenu: {
      const auto& request = static_cast<QContextMenuEvent&>(*event);
      if (request.reason() == QContextMenuEvent::Keyboard) {
        ActOnCurrentLine(Gesture::Menu);
      } else if (const ListingLine* line =
                     view_->LineAt(view_->viewport()->mapFromGlobal(request.globalPos()))) {
        Act(Gesture::Menu, *line, request.globalPos());
      }
      // Taken even where there is no line or Act declined, so that the text view's own menu does
      // not open.
      return true;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent&>(*event).key();
      return (key == Qt::Key_Return || key == Qt::Key_Enter) && ActOnCurrentLine(Gesture::Enter);
    }
    default:
      return false;
  }
}

bool TListingForm::HandleMouse(const QMouseEvent& event) {
  const QPoint point = event.position().toPoint();
  const ListingLine* line = view_->LineAt(point);
  // A move carries no button, so the next test ends its handling after Hover, and the view still
  // sees it.
  if (event.type() == QEvent::MouseMove) Hover(line, point);
  if (!line || event.button() != Qt::LeftButton) return false;
  const QPoint on_screen = event.globalPosition().toPoint();
  if (event.type() == QEvent::MouseButtonDblClick) return Act(Gesture::DoubleClick, *line, on_screen);
  // The end of a drag over some text is no click.
  if (!view_->textCursor().hasSelection()) Act(Gesture::Click, *line, on_screen);
  // The view needs the release to end its own selecting, so the result of a click is not passed
  // on.
  return false;
}

bool TListingForm::ActOnCurrentLine(Gesture gesture) {
  const ListingLine* line = view_->CurrentLine();
  return line && Act(gesture, *line, view_->viewport()->mapToGlobal(view_->cursorRect().bottomLeft()));
}

}  // namespace zor
