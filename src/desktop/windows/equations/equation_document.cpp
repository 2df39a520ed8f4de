/*
 * Keeps a Qt text document equal to the engine's equation text and paints it with colours,
 * highlights, links and bold unmatched brackets. Typing reaches RecordChange through
 * contentsChange, which works out the change in engine positions, hands it to the engine and then
 * calls OnTyped. Changes made by the engine come in through Reload or ApplyEdit, which set
 * updating_ so that RecordChange does not send them back. Styles live in the layouts of the lines
 * and not in the text, and StyleLines sets them for the lines it is asked for.
 */
#include "desktop/windows/equations/equation_document.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>

#include "desktop/toolkit/links.h"
#include "desktop/toolkit/text.h"
#include "engine/core/settings.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/editing/text_places.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

using Formats = QList<QTextLayout::FormatRange>;

constexpr ColorRef kDirectiveColor = 0x808000;
constexpr ColorRef kInactiveColor = 0xC0C0C0;

// The values are compared with the numbers stored in the settings, so their order must not change.
enum CommentStyle { kPlain, kItalic, kBold, kUnderlined };

// Without its '\r' a line end is the single '\n' that Qt turns into a new block.
QString ToEditorText(std::string_view text) { return ToQString(RemoveAll(text, '\r')); }

QTextCharFormat FormatOf(TextClass text_class, const Paper& paper) {
  QTextCharFormat format;
  if (text_class == TextClass::Directive || text_class == TextClass::Inactive) {
    format.setForeground(
        paper.Ink(ToQColor(text_class == TextClass::Directive ? kDirectiveColor : kInactiveColor)));
    return format;
  }
  // The truth value serves as an index: 0 for ordinary comments, 1 for highlighted ones. Any class
  // that is not a directive or inactive text ends up here.
  const int kind = text_class == TextClass::HighlightedComment;
  format.setForeground(paper.Ink(GetRGBOfIndex(g_settings.Options.CommentColour[kind])));
  const int style = g_settings.Options.CommentStyle[kind];
  if (style == kItalic) format.setFontItalic(true);
  if (style == kBold) format.setFontWeight(QFont::Bold);
  if (style == kUnderlined) format.setFontUnderline(true);
  return format;
}

// The range is in engine positions; StyleLines turns it into columns of a line.
struct Stretch {
  TextRange Range;
  QTextCharFormat Format;
};

std::vector<Stretch> StretchesWithin(TextRange view, const Paper& paper) {
  // Ranges are half open, so one that merely touches the view is left out: 5 to 10 is not in a
  // view of 10 to 20.
  const auto in_view = [&](TextRange range) { return range.Start < view.End && range.End > view.Start; };
  std::vector<Stretch> stretches;
  for (const ColorSpan& span : g_source.ColorSpans) {
    if (in_view(span.Range)) stretches.push_back({span.Range, FormatOf(span.Class, paper)});
  }
  for (const Highlight& highlight : g_source.Highlights) {
    if (!in_view(highlight.Range)) continue;
    QTextCharFormat format;
    // On dark paper the highlight is mixed in at 0.3, so that light text stays readable on it.
    format.setBackground(Blend(paper.Background, ToQColor(highlight.Color), paper.IsDark() ? 0.3F : 1));
    stretches.push_back({highlight.Range, format});
  }
  return stretches;
}

void AddLinks(Formats& formats, const QString& line, const Paper& paper) {
  for (const QRegularExpressionMatch& link : FindLinks(line)) {
    QTextCharFormat format;
    format.setForeground(paper.Ink(Qt::blue));
    format.setFontUnderline(true);
    formats.push_back(
        {static_cast<int>(link.capturedStart()), static_cast<int>(link.capturedLength()), format});
  }
}

// Longer than any name, number or string that a model would hold.
constexpr int kLongestWord = 4096;

bool HasLongWord(const QString& text) {
  int run = 0;
  for (const QChar character : text) {
    // A line end is a space too, so the count starts again on each line. A word of 4096 characters
    // still passes; one more ends the search.
    run = character.isSpace() ? 0 : run + 1;
    if (run > kLongestWord) return true;
  }
  return false;
}

}  // namespace

EquationDocument::EquationDocument(QObject* parent) : QTextDocument(parent) {
  // QPlainTextEdit accepts no document with another kind of layout.
  setDocumentLayout(new QPlainTextDocumentLayout(this));
  // Undo is kept outside the document, by the UndoRing that the editors use, so Qt must not keep a
  // second history.
  setUndoRedoEnabled(false);
  connect(this, &QTextDocument::contentsChange, this, &EquationDocument::RecordChange);
}

void EquationDocument::Reload() {
  const ScopedValue updating(updating_, true);
  // The marks are cursors into the old text and would point at nothing meaningful in the new one.
  brackets_.clear();
  const QString text = ToEditorText(g_source.Text);
  // A line is broken at the blank nearest the edge, and a word too long for the line where it must; but the
  // search for that place takes a time that grows with the square of the word, a minute for a word of a
  // million letters. Such a text is broken wherever the line is full, which takes a moment at any length.
  QTextOption option = defaultTextOption();
  option.setWrapMode(HasLongWord(text) ? QTextOption::WrapAnywhere
                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Set before the text, so that a text with a very long word is never laid out in the slow way.
  setDefaultTextOption(option);
  setPlainText(text);
}

void EquationDocument::ApplyEdit(TextRange old_range, std::string_view replacement) {
  const ScopedValue updating(updating_, true);
  // The old range is converted with the blocks of this document, which still holds the text from
  // before the edit. So each edit has to be followed before the next one is made.
  CursorFor(old_range).insertText(ToEditorText(replacement));
}

int EquationDocument::ToEnginePosition(int position) const {
  // Each line end before the position counts one more in the engine. In "ab\r\ncd" the c is at 3
  // here, in block 1, and therefore at 4 there.
  return position + findBlock(position).blockNumber();
}

int EquationDocument::FromEnginePosition(int position) const {
  int line = 0;
  // Halves the lines until one is left. The engine start of "line" is at or before the position
  // throughout, and that of "beyond" is after it or past the last block.
  for (int beyond = blockCount(); beyond - line > 1;) {
    const int middle = std::midpoint(line, beyond);
    (findBlockByNumber(middle).position() + middle <= position ? line : beyond) = middle;
  }
  const QTextBlock block = findBlockByNumber(line);
  // A position between '\r' and '\n', or past the end of the text, is held at the end of its line:
  // in "ab\r\ncd", 3 becomes 2.
  return std::min(position - line, block.position() + block.length() - 1);
}

TextRange EquationDocument::RangeOf(const QTextCursor& cursor) const {
  return {ToEnginePosition(cursor.selectionStart()), ToEnginePosition(cursor.selectionEnd())};
}

QTextCursor EquationDocument::CursorFor(TextRange range) {
  QTextCursor cursor(this);
  cursor.setPosition(FromEnginePosition(range.Start));
  cursor.setPosition(FromEnginePosition(range.End), QTextCursor::KeepAnchor);
  return cursor;
}

void EquationDocument::RecordChange(int position, int removed, int added) {
  if (updating_) return;
  // The reported stretch may be too long, even reach past the end, but it never misses any of the change.
  const int last = characterCount() - 1;
  QTextCursor cursor(this);
  cursor.setPosition(std::min(position, last));
  cursor.setPosition(std::min(position + added, last), QTextCursor::KeepAnchor);
  const std::string inserted = ToEngineText(cursor.selectedText().replace(QChar::ParagraphSeparator, "\r\n"));

  const int start = ToEnginePosition(cursor.selectionStart());
  int end = start;
  // The engine's text is still the old one here, so the removed characters can be measured in it.
  // A '\r' takes its '\n' along: three characters removed from "b\r\nc" are four in the engine.
  for (; removed > 0 && end < std::ssize(g_source.Text); --removed) end += g_source.Text[end] == '\r' ? 2 : 1;

  const TextChange change = NarrowChange({start, end}, inserted);
  // A report that leaves the text as it was must not count as an edit.
  if (change.Range.Length() == 0 && change.Replacement.empty()) return;
  // The engine gets the change first, because OnTyped promises that it already has it. OnTyped
  // must be set before an editor can type.
  RecordTypedEdit(change.Range, change.Replacement);
  OnTyped();
}

void EquationDocument::StyleLines(QTextBlock first, int count, const Paper& paper) {
  // Marking lines as dirty makes the document report a change, which RecordChange has to ignore.
  const ScopedValue updating(updating_, true);
  const QTextBlock last = findBlockByNumber(std::min(first.blockNumber() + count, blockCount()) - 1);
  const std::vector<Stretch> stretches = StretchesWithin(
      {ToEnginePosition(first.position()), ToEnginePosition(last.position()) + last.length()}, paper);

  for (QTextBlock line = first; line.isValid() && count > 0; line = line.next(), --count) {
    const int line_start = ToEnginePosition(line.position());
    Formats formats;
    for (const Stretch& stretch : stretches) {
      const int start = std::max(stretch.Range.Start - line_start, 0);
      // The length of a block includes its line end, which gets no style. For a line that starts
      // at 100 and has 20 characters, a stretch from 95 to 110 covers columns 0 to 10.
      const int end = std::min(stretch.Range.End - line_start, line.length() - 1);
      if (start < end) formats.push_back({start, end - start, stretch.Format});
    }
    AddLinks(formats, line.text(), paper);
    for (const QTextCursor& bracket : brackets_) {
      if (!bracket.hasSelection() || !line.contains(bracket.selectionStart())) continue;
      QTextCharFormat bold;
      bold.setFontWeight(QFont::Bold);
      formats.push_back({bracket.selectionStart() - line.position(), 1, bold});
    }
    // The editor calls this while painting. Marking an unchanged line would ask for another
    // painting, and so on without end.
    if (formats == line.layout()->formats()) continue;
    line.layout()->setFormats(formats);
    markContentsDirty(line.position(), line.length());
  }
}

// The mark of every other line stays until that line is matched again. A mark whose bracket was erased
// is dropped.
void EquationDocument::MatchBrackets(const QTextBlock& line) {
  // The old mark of this line goes first, which keeps it to one mark a line.
  std::erase_if(brackets_, [&](const QTextCursor& bracket) {
    return !bracket.hasSelection() || line.contains(bracket.selectionStart());
  });
  const std::optional<int> column = FindUnmatchedBracket(ToEngineText(line.text()));
  if (!column) return;
  // The mark is a selection of one character. Qt moves it along with edits elsewhere, and it
  // becomes empty when the bracket is erased, which is how the loops above tell that it is gone.
  QTextCursor& bracket = brackets_.emplace_back(line);
  bracket.setPosition(line.position() + *column);
  bracket.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
}

QString EquationDocument::LinkAt(int position) const {
  const QTextBlock line = findBlock(position);
  const int column = position - line.position();
  for (const QRegularExpressionMatch& link : FindLinks(line.text())) {
    // The end is not part of the link: one from 4 to 10 holds columns 4 to 9.
    if (column >= link.capturedStart() && column < link.capturedEnd()) return link.captured();
  }
  return {};
}

}  // namespace zor
