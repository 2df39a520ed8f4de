/*
 * Lets the user edit the equations in a pane that shows an EquationDocument, and decides what each
 * key, click, drop or input method may do to the text. Edit keys such as Undo and Paste go out
 * through OnEditKey; other typing passes through TypeKey, which takes undo snapshots and checks
 * for length and for characters the engine cannot hold. Panes share the document and the undo ring
 * but have their own caret and scroll position. Positions are converted by the document wherever
 * the engine's text is involved. OnPointed, OnKey, OnPopup and OnURLClick tell the owner what
 * happened.
 */
#include "desktop/windows/equations/equation_editor.h"
#include "desktop/toolkit/plain_text_labels.h"

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/value_hint.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/editing/text_places.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {

// The text is locked by its own protection, or by a distributable program that marks the equations
// as read-only.
bool EquationTextLocked() {
  return g_source.Protected ||
         (g_mode.DistributableMode && g_distributable.Allows(SlotFlag::EquationsReadOnly));
}
namespace {

// Wide enough for the dots that PaintMargin draws, the last of them at 9.5.
constexpr int kMargin = 14;
constexpr int kSnapshotDistance = 8;
constexpr QColor kLockedColor(0xFF, 0xF4, 0xD9);

// These keys are taken from the widget because its own undo is switched off, and because cut, copy
// and paste have to follow the rules of the window.
std::optional<EditOperation> OperationOf(const QKeyEvent& key) {
  constexpr std::pair<QKeySequence::StandardKey, EditOperation> kKeys[] = {
      {QKeySequence::Undo, EditOperation::Undo},   {QKeySequence::Redo, EditOperation::Redo},
      {QKeySequence::Cut, EditOperation::Cut},     {QKeySequence::Copy, EditOperation::Copy},
      {QKeySequence::Paste, EditOperation::Paste},
  };
  for (const auto& [standard_key, operation] : kKeys) {
    if (key.matches(standard_key)) return operation;
  }
  return std::nullopt;
}

bool IsReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool IsErasing(int key) { return key == Qt::Key_Backspace || key == Qt::Key_Delete; }

// X11 also binds letters to erasing. Ctrl+D is a menu's shortcut, and must not erase while that is disabled.
bool IsMenuKey(const QKeyEvent& key) {
  // Matches Ctrl with a letter and no other modifier, except for Select All. keyPressEvent drops
  // these keys after OperationOf has taken its own.
  return key.modifiers() == Qt::ControlModifier && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z &&
         !key.matches(QKeySequence::SelectAll);
}

bool Types(const QKeyEvent& key) {
  // Ctrl together with Alt is how AltGr arrives on some keyboards, and it types characters, so it
  // does not count as a command.
  const bool is_command =
      key.modifiers().testFlag(Qt::ControlModifier) && !key.modifiers().testFlag(Qt::AltModifier);
  return !is_command && !key.text().isEmpty() &&
         (key.text().front().category() != QChar::Other_Control || IsReturn(key.key()) ||
          key.key() == Qt::Key_Tab);
}

QList<QTextOption::Tab> TabStops() {
  QList<QTextOption::Tab> tabs;
  // A first stop of 0 or less means that no stops are set, and the empty list leaves Qt's default
  // distance in force.
  if (g_settings.Options.TabStops.front() <= 0) return tabs;
  // Whole-number arithmetic drops fractions from the left: a stop at 10 becomes 70 / 8 = 8 before
  // it is scaled.
  for (const int position : TabPositions(g_settings.Options)) {
    // Stored stops have always been shown at seven eighths of their number, taken as points.
    const int points = position * 7 / 8 * kDrawingPixelsPerInch / TheHost().PixelsPerInch();
    tabs.push_back({points * kDrawingPixelsPerInch / 72.0, QTextOption::LeftTab});
  }
  return tabs;
}

}  // namespace

TOwnerDrawMemo::TOwnerDrawMemo(EquationDocument& document, UndoRing& undo)
    : document_(document), undo_(undo) {
  setDocument(&document);
  document.setDocumentMargin(kMargin);
  setFrameShape(QFrame::NoFrame);
  // The panes share one layout, so they must be equally wide.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without tracking, moves would be reported only while a button is down, and neither the shown
  // position nor the hand over a link would follow the pointer.
  viewport()->setMouseTracking(true);
}

void TOwnerDrawMemo::Select(TextRange range) { setTextCursor(document_.CursorFor(range)); }

void TOwnerDrawMemo::SelectAndScroll(TextRange range) {
  Select(range);
  const int start = textCursor().selectionStart();
  const QTextBlock block = document_.findBlock(start);
  const QTextLine line = block.layout()->lineForTextPosition(start - block.position());
  // The scroll bar counts lines as wrapped, not blocks. A block whose first line is 40, with the
  // selection in its third wrapped line, gives 42.
  verticalScrollBar()->setValue(block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0));
}

QRect TOwnerDrawMemo::SelectionOnScreen() const {
  QTextCursor anchor = textCursor();
  // Collapses the copy to the other end of the selection, so that the rectangle spans both ends.
  // It is returned in screen coordinates.
  anchor.setPosition(anchor.anchor());
  return cursorRect().united(cursorRect(anchor)).translated(viewport()->mapToGlobal(QPoint()));
}

EditorPlace TOwnerDrawMemo::Place() const { return {verticalScrollBar()->value(), Selection()}; }

// Selecting may scroll the caret into view, so the scroll position is set after it. The brackets
// are matched again because the text of the line may have changed.
void TOwnerDrawMemo::GoTo(const EditorPlace& place) {
  Select(place.Selection);
  verticalScrollBar()->setValue(place.FirstLine);
  document_.MatchBrackets(textCursor().block());
  viewport()->update();
}

void TOwnerDrawMemo::TakeSnapshot() {
  // IsSnapshotDue measures from here how far the typing has gone.
  last_snapshot_position_ = textCursor().position();
  undo_.TakeSnapshot(Place());
}

void TOwnerDrawMemo::SetFontInfo() {
  // Each of these lays the whole text out again, and a compile asks for all of them.
  const QFont display_font = CreateDisplayFonts().Font();
  // Only the family and the pixel size are compared, being what makes a new layout necessary.
  if (font().families() != display_font.families() || font().pixelSize() != display_font.pixelSize()) {
    setFont(display_font);
  }
  setLineWrapMode(g_settings.Options.WordWrap ? WidgetWidth : NoWrap);
  if (QTextOption option = document_.defaultTextOption(); option.tabs() != TabStops()) {
    option.setTabs(TabStops());
    document_.setDefaultTextOption(option);
  }
  SetMarginColors();
}

void TOwnerDrawMemo::SetMarginColors() {
  const bool locked = EquationTextLocked();
  // Must come before the interaction flags, since it resets them. For locked text it leaves out
  // selecting by keyboard, which the next line brings back.
  setReadOnly(locked);
  if (locked) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  // Starts from the palette of the application and not from the pane's own, so that the colours of
  // an earlier state do not linger.
  QPalette colors = QApplication::palette();
  const Paper paper = Paper::Of(colors);
  if (locked)
    colors.setColor(QPalette::Base, Blend(paper.Background, kLockedColor, paper.IsDark() ? 0.15F : 1));
  if (g_settings.Options.BlueEquationText) colors.setColor(QPalette::Text, paper.Ink(Qt::blue));
  // The statement of an error has to stand out while the message has the focus.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
  }
  setPalette(colors);
  viewport()->update();
}

bool TOwnerDrawMemo::HasRoomFor(qsizetype length) const {
  const int selected = textCursor().selectionEnd() - textCursor().selectionStart();
  // The count includes a final separator that is not part of the text, and the selection will be
  // replaced, so both are subtracted. With the text 10 below the limit and 5 characters selected,
  // 15 more fit. A refusal beeps.
  const bool fits = document_.characterCount() - 1 - selected + length <= kMaxTextLength;
  if (!fits) SignalBeep();
  return fits;
}

void TOwnerDrawMemo::InsertChecked(QString text) {
  // Makes every kind of line end one character before the length is checked.
  text.replace("\r\n", "\n").replace(QChar::LineSeparator, '\n').replace(QChar::ParagraphSeparator, '\n');
  if (isReadOnly() || !HasRoomFor(text.size())) return;
  // Converting to the engine's text and back turns characters it cannot hold into question marks
  // before they appear, so both texts stay equal. The warning is worked out from the text as it
  // was before.
  insertPlainText(ToQString(ToEngineText(text)));
  ensureCursorVisible();
  if (const QString lost = UnstorableCharacters(text); !lost.isEmpty()) {
    // Later, because a drop or an input method may still be at work.
    QMetaObject::invokeMethod(
        this,
        [lost] {
          ShowMessageBox("Equations cannot hold these characters, so each has become a question mark: " +
                             TextFromPath(ToPath(lost)),
                         MessageKind::Warning);
        },
        Qt::QueuedConnection);
  }
}

bool TOwnerDrawMemo::event(QEvent* event) {
  // The pane sets a palette of its own, which has to be built again when the application's colours
  // change.
  if (event->type() == QEvent::ApplicationPaletteChange) SetMarginColors();
  return QPlainTextEdit::event(event);
}

bool TOwnerDrawMemo::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QPlainTextEdit::viewportEvent(event);
  const auto& help = static_cast<QHelpEvent&>(*event);
  // No hint while a run is busy. Otherwise the character under the pointer is handed on in engine
  // positions.
  const std::optional<int> position = g_run.IsBusy() ? std::nullopt : CharacterAt(help.pos());
  const std::string hint = position ? ValueHint(document_.ToEnginePosition(*position)) : "";
  QToolTip::showText(help.globalPos(), PlainToolTip(ToQString(hint)), this);
  return true;
}

void TOwnerDrawMemo::paintEvent(QPaintEvent* event) {
  const Paper paper = Paper::Of(QApplication::palette());
  // Done before the base class paints, so that lines appear in their styles at once. The number of
  // lines is an upper estimate, with two added for those cut off at the edges: 500 pixels at 16 a
  // line give 31 + 2. Wrapped lines merely make fewer of them visible.
  document_.StyleLines(firstVisibleBlock(), viewport()->height() / fontMetrics().height() + 2, paper);
  QPlainTextEdit::paintEvent(event);
  if (g_settings.Options.WordWrap && g_settings.Options.ShowLineBreaks) PaintMargin(paper);
}

// An ellipsis before each line that continues a wrapped one.
void TOwnerDrawMemo::PaintMargin(const Paper& paper) {
  QPainter painter(viewport());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(paper.Ink(Qt::gray), 1.6, Qt::SolidLine, Qt::RoundCap));
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const qreal top = blockBoundingGeometry(block).top() + contentOffset().y();
    if (top > viewport()->height()) break;
    // Starts at 1, because the first line of a block continues nothing.
    for (int number = 1; number < block.layout()->lineCount(); ++number) {
      const QTextLine line = block.layout()->lineAt(number);
      for (const qreal x : {3.5, 6.5, 9.5})
        painter.drawPoint(QPointF(x, top + line.y() + line.ascent() * 0.75));
    }
  }
}

// What a dialog does to the text, such as renaming a variable, is a step of Undo apart from the typing.
void TOwnerDrawMemo::focusInEvent(QFocusEvent* event) {
  if (undo_.IsEdited()) TakeSnapshot();
  QPlainTextEdit::focusInEvent(event);
}

void TOwnerDrawMemo::focusOutEvent(QFocusEvent* event) {
  if (undo_.IsEdited()) TakeSnapshot();
  QPlainTextEdit::focusOutEvent(event);
}

void TOwnerDrawMemo::keyPressEvent(QKeyEvent* event) {
  // Edit keys go to the owner and skip all that follows, including OnKey.
  if (const std::optional<EditOperation> operation = OperationOf(*event)) return OnEditKey(*operation);
  if (IsMenuKey(*event)) return;
  if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
    setOverwriteMode(!overwriteMode());
  } else if (!MoveByWord(*event)) {
    TypeKey(event);
  }
  // Done after the key has taken effect, since a key such as Shift with an arrow can select a lone
  // line end.
  CollapseLoneLineEnd();
  PointTo(textCursor());
  OnKey(*event);
}

void TOwnerDrawMemo::TypeKey(QKeyEvent* key) {
  // What is about to be typed over must come back with Undo, and the caret to where it was.
  if (!undo_.IsEdited() || textCursor().hasSelection()) TakeSnapshot();

  // Arrows, erasing and the like carry no text to check and go straight to the widget.
  if (!Types(*key)) {
    QPlainTextEdit::keyPressEvent(key);
  } else if (IsReturn(key->key())) {
    // Return is inserted here because the widget turns Shift+Return into a separator within the
    // block, which would not be a line of its own.
    InsertChecked("\n");
  } else if (!UnstorableCharacters(key->text()).isEmpty()) {
    // InsertChecked puts in question marks and warns.
    InsertChecked(key->text());
  } else if (HasRoomFor(key->text().size())) {
    // Ordinary characters are left to the widget, which also honours overwrite mode.
    QPlainTextEdit::keyPressEvent(key);
  }

  if (key->text() == "(" || key->text() == ")" || IsErasing(key->key()))
    document_.MatchBrackets(textCursor().block());
  // Decided before last_key_ is updated, because the decision depends on whether this key repeats
  // the one before.
  if (IsSnapshotDue(*key)) TakeSnapshot();
  last_key_ = key->key();
}

// Undo goes back by words: to a blank, a line end, the start of erasing, or a few characters away.
bool TOwnerDrawMemo::IsSnapshotDue(const QKeyEvent& key) const {
  if (key.modifiers().testFlag(Qt::ControlModifier)) return false;
  const int distance = std::abs(textCursor().position() - last_snapshot_position_);
  const bool repeated = key.key() == last_key_;
  // A first blank or erasing key is due at once; when repeated, it is due from 8 characters on.
  // Other keys are due from 9, apart from a first Return.
  if (key.key() == Qt::Key_Space || key.key() == Qt::Key_Clear || IsErasing(key.key())) {
    return !repeated || distance >= kSnapshotDistance;
  }
  return (IsReturn(key.key()) && !repeated) || distance > kSnapshotDistance;
}

bool TOwnerDrawMemo::MoveByWord(const QKeyEvent& key) {
  const bool forward = key.matches(QKeySequence::MoveToNextWord) || key.matches(QKeySequence::SelectNextWord);
  const bool back =
      key.matches(QKeySequence::MoveToPreviousWord) || key.matches(QKeySequence::SelectPreviousWord);
  if (!forward && !back) return false;
  QTextCursor cursor = textCursor();
  const int from = document_.ToEnginePosition(cursor.position());
  // Word borders come from the engine's text and its own rules, not from Qt's.
  const int to = forward ? NextWordEnd(g_source.Text, from) : PreviousWordStart(g_source.Text, from);
  cursor.setPosition(document_.FromEnginePosition(to), key.modifiers().testFlag(Qt::ShiftModifier)
                                                           ? QTextCursor::KeepAnchor
                                                           : QTextCursor::MoveAnchor);
  setTextCursor(cursor);
  return true;
}

void TOwnerDrawMemo::inputMethodEvent(QInputMethodEvent* event) {
  const QString text = event->commitString();
  if (!text.isEmpty()) {
    // The base class removes the selection, so the snapshot must be taken before it is called.
    if (textCursor().hasSelection()) TakeSnapshot();
    // The commit text is taken out of the event while the range to be replaced stays in. The base
    // class then handles the composition and the removal, and the text goes in through
    // InsertChecked below.
    event->setCommitString({}, event->replacementStart(), event->replacementLength());
  }
  QPlainTextEdit::inputMethodEvent(event);
  if (!text.isEmpty()) InsertChecked(text);
}

// The character under the point, as opposed to the nearest place between two.
std::optional<int> TOwnerDrawMemo::CharacterAt(QPoint point) const {
  const QTextCursor cursor = cursorForPosition(point);
  const QRect gap = cursorRect(cursor);
  // The cursor is the nearest gap between two characters, so the character lies before it or after
  // it depending on the side. With gap 7 at x = 50, a point at 47 gives 6 and one at 52 gives 7.
  // Left of a line's start or right of its end there is no character.
  const bool before = point.x() < gap.left();
  if (point.y() < gap.top() || point.y() > gap.bottom() ||
      (before ? cursor.atBlockStart() : cursor.atBlockEnd())) {
    return std::nullopt;
  }
  return cursor.position() - before;
}

void TOwnerDrawMemo::PointTo(const QTextCursor& cursor) const {
  // Line and column are reported counting from 1.
  OnPointed(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
}

void TOwnerDrawMemo::mousePressEvent(QMouseEvent* event) {
  TakeSnapshot();  // the typing at the last place is one step
  QPlainTextEdit::mousePressEvent(event);
}

void TOwnerDrawMemo::mouseMoveEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseMoveEvent(event);
  PointTo(cursorForPosition(event->pos()));
  const std::optional<int> position = CharacterAt(event->pos());
  const bool on_link = position && !document_.LinkAt(*position).isEmpty();
  viewport()->setCursor(on_link ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TOwnerDrawMemo::mouseReleaseEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (CollapseLoneLineEnd()) return;
  // A drag that ends on a link leaves a selection and must not open the link; a plain click does.
  const std::optional<int> position = textCursor().hasSelection() ? std::nullopt : CharacterAt(event->pos());
  if (const QString link = position ? document_.LinkAt(*position) : QString(); !link.isEmpty())
    OnURLClick(link);
}

// A selection of just a line end would join two lines at the next key typed, so it becomes the caret.
bool TOwnerDrawMemo::CollapseLoneLineEnd() {
  if (TextOf(Selection()) != kLineEnd) return false;
  Select({Selection().Start, Selection().Start});
  return true;
}

void TOwnerDrawMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  const std::optional<int> position = CharacterAt(event->pos());
  if (!position || event->button() != Qt::LeftButton) return;
  // The base class has already selected a word by Qt's rules. The engine's word replaces it,
  // unless there is none at this place.
  const TextRange word = WordAt(g_source.Text, document_.ToEnginePosition(*position));
  if (word.Length() > 0) Select(word);
}

void TOwnerDrawMemo::wheelEvent(QWheelEvent* event) {
  const bool selecting =
      event->modifiers().testFlag(Qt::ShiftModifier) || event->buttons().testFlag(Qt::LeftButton);
  // The modifiers are read above and then removed, so that the base class scrolls normally and
  // does not zoom with Ctrl.
  event->setModifiers(Qt::NoModifier);
  QPlainTextEdit::wheelEvent(event);
  const int start = Selection().Start;
  const int pointed = document_.ToEnginePosition(cursorForPosition(event->position().toPoint()).position());
  // After scrolling, the selection is stretched from its start to the text now under the pointer.
  // A pointer above the start changes nothing.
  if (selecting && pointed >= start) Select({start, pointed});
}

void TOwnerDrawMemo::contextMenuEvent(QContextMenuEvent* event) { OnPopup(event->globalPos()); }

void TOwnerDrawMemo::dropEvent(QDropEvent* event) {
  // Keeps what was typed before the drop as a step of its own.
  TakeSnapshot();
  QPlainTextEdit::dropEvent(event);
}

// Qt sends dropped text here, so it gets the same checks as typed text, and any formatting is left
// behind.
void TOwnerDrawMemo::insertFromMimeData(const QMimeData* data) { InsertChecked(data->text()); }

QMimeData* TOwnerDrawMemo::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  // A distributable program does not give its equations away.
  if (!g_mode.DistributableMode)
    data->setText(textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
  return data;
}

}  // namespace zor
