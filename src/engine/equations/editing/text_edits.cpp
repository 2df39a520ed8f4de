/*
 * Changes g_source.Text for the editor's commands and keeps highlights and colour spans in step
 * with it. The text goes through EditEquationText; the marks are cut by Overlay when a range is
 * commented or highlighted, and carried over by AfterReplacing when matches are replaced in bulk.
 * Ranges are offsets into the present text and exclude their end, so an edit that changes the
 * length outdates the positions behind it. NarrowChange only works out a smaller edit and leaves
 * making it to its caller.
 */
#include "engine/equations/editing/text_edits.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"

namespace zor {
namespace {

constexpr int kBlanksBeforeUnits = 4;

// Cuts the range out of the marks, and puts `mark` there if one is given. They stay in text order.
template <typename Mark>
void Overlay(std::vector<Mark>& marks, TextRange range, std::optional<Mark> mark) {
  std::vector<Mark> kept;
  const auto keep = [&](Mark piece, TextRange part) {
    piece.Range = part;
    if (part.Length() > 0) kept.push_back(piece);
  };
  // A mark around the range is split in two: 2 to 10 cut by 4 to 6 leaves 2 to 4 and 6 to 10. For
  // a mark wholly on one side, the other piece has no positive length and is dropped.
  for (const Mark& old : marks) {
    keep(old, {old.Range.Start, std::min(old.Range.End, range.Start)});
    keep(old, {std::max(old.Range.Start, range.End), old.Range.End});
  }
  if (mark) keep(*mark, range);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Mark& a, const Mark& b) { return a.Range.Start < b.Range.Start; });
  marks = std::move(kept);
  TheEquationView().ColorsChanged();
}

// The marks after each match has grown by that much. An end inside a match goes to the match's start.
template <typename Mark>
std::vector<Mark> AfterReplacing(std::vector<Mark> marks, const std::vector<TextRange>& matches, int growth) {
  // Counts the matches that end at or before the position, by a binary search that needs them in
  // order and apart. With matches 4 to 6 and 10 to 12 and a growth of 3, 6 becomes 9, while 11
  // falls back to 10 and becomes 13.
  const auto moved = [&](int position) {
    const auto next = std::partition_point(matches.begin(), matches.end(),
                                           [&](TextRange match) { return match.End <= position; });
    if (next != matches.end()) position = std::min(position, next->Start);
    return position + growth * static_cast<int>(next - matches.begin());
  };
  for (Mark& mark : marks) mark.Range = {moved(mark.Range.Start), moved(mark.Range.End)};
  std::erase_if(marks, [](const Mark& mark) { return mark.Range.Length() <= 0; });
  return marks;
}

}  // namespace

std::string_view TextOf(TextRange range) {
  const std::string_view text = g_source.Text;
  // substr throws for a start past the end, so the clamp makes such a range an empty view.
  return text.substr(std::min<size_t>(range.Start, text.size()), range.Length());
}

TextRange WithoutTrailingLineEnds(TextRange range) {
  // If the range holds nothing but line ends, npos + 1 is 0 and an empty range at its start
  // remains.
  return {range.Start, range.Start + static_cast<int>(TextOf(range).find_last_not_of("\r\n") + 1)};
}

TextChange NarrowChange(TextRange range, std::string_view replacement) {
  std::string_view old = TextOf(range);
  const auto head =
      std::mismatch(old.begin(), old.end(), replacement.begin(), replacement.end()).first - old.begin();
  // The common start goes before the tail is measured, so the two cannot overlap: aa to aaa
  // becomes the insertion of one a at offset 2.
  old.remove_prefix(head);
  replacement.remove_prefix(head);
  const auto tail =
      std::mismatch(old.rbegin(), old.rend(), replacement.rbegin(), replacement.rend()).first - old.rbegin();
  replacement.remove_suffix(tail);
  const int start = range.Start + static_cast<int>(head);
  return {{start, start + static_cast<int>(std::ssize(old) - tail)}, replacement};
}

bool IsComment(TextRange range, CommentMarks marks) {
  const std::string_view text = TextOf(WithoutTrailingLineEnds(range));
  // The length test keeps a lone quote from counting as both the opening and the closing mark.
  return text.size() >= 2 && text.front() == marks.Opening && text.back() == marks.Closing;
}

TextRange ToggleComment(TextRange range, CommentMarks marks) {
  range = WithoutTrailingLineEnds(range);
  if (range.Length() == 0) return range;
  if (IsComment(range, marks)) {
    // The later mark is edited first, so that range.Start still holds for the second edit. {abc}
    // at 3 to 8 ends up as abc at 3 to 6.
    EditEquationText({range.End - 1, range.End}, "");
    EditEquationText({range.Start, range.Start + 1}, "");
    range.End -= 2;
    Overlay<ColorSpan>(g_source.ColorSpans, range, std::nullopt);
  } else {
    EditEquationText({range.End, range.End}, {&marks.Closing, 1});
    EditEquationText({range.Start, range.Start}, {&marks.Opening, 1});
    range.End += 2;
    Overlay<ColorSpan>(g_source.ColorSpans, range, ColorSpan{range, TextClass::Comment});
  }
  return range;
}

bool HasHighlight(TextRange range) {
  return std::any_of(g_source.Highlights.begin(), g_source.Highlights.end(), [&](const Highlight& mark) {
    return mark.Range.Start <= range.Start && range.Start < mark.Range.End;
  });
}

void SetHighlight(TextRange range, uint32_t color) {
  if (range.Length() <= 0) return;
  Overlay(g_source.Highlights, range,
          color == kNoHighlight ? std::nullopt : std::optional(Highlight{range, color}));
}

std::string UnitsToInsert(int position, std::string_view units) {
  // Takes one character more than the blanks allowed, so a "(" in front of four blanks is still
  // seen; behind five, the units get brackets.
  const std::string_view before = TextOf({std::max(0, position - kBlanksBeforeUnits - 1), position});
  const size_t last = before.find_last_not_of(' ');
  const bool is_argument =
      last != before.npos && (before[last] == '(' || before[last] == g_separators.ListSeparator);
  return is_argument ? std::string(units) : "[" + std::string(units) + "]";
}

std::optional<int> ReplaceAllMatches(int from, std::string_view pattern, std::string_view replacement,
                                     FindOptions options) {
  std::vector<TextRange> matches;
  while (const auto match = SearchText(g_source.Text, from, pattern, options)) {
    matches.push_back(*match);
    from = match->End;
  }
  if (matches.empty()) return std::nullopt;

  // As one edit: thousands of them, each moving the rest of the text and every mark, would take seconds.
  const TextRange whole{matches.front().Start, matches.back().End};
  std::string text;
  int copied = whole.Start;
  for (const TextRange match : matches) {
    text.append(TextOf({copied, match.Start})).append(replacement);
    copied = match.End;
  }
  const int growth = static_cast<int>(std::ssize(replacement) - std::ssize(pattern));
  // Worked out from positions in the old text, hence before the edit, and stored after it in place
  // of whatever the edit made of the marks.
  std::vector<Highlight> highlights = AfterReplacing(g_source.Highlights, matches, growth);
  std::vector<ColorSpan> spans = AfterReplacing(g_source.ColorSpans, matches, growth);
  EditEquationText(whole, text);
  g_source.Highlights = std::move(highlights);
  SetColorSpans(std::move(spans));
  return whole.Start + static_cast<int>(text.size());
}

void MarkEquationsEdited() {
  g_problem.EquationsCompiled = false;
  const std::optional<std::string>& unchanged = g_document.UnchangedEquations;
  // Typing back to the stored text makes the document unchanged again; with no stored text it
  // counts as changed.
  g_document.DocumentUnchanged = unchanged && g_source.Text == *unchanged;
  TheEquationView().EquationsChanged();
}

}  // namespace zor
