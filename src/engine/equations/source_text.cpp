/*
 * Changes the equation text in g_source and keeps highlights, colours and the selection on the
 * characters they belong to. An engine edit goes through RecordTypedEdit and then tells the view;
 * a typed edit ends there, since the view has it already. While no editor is set, the calls go to
 * a view that does nothing.
 */
#include "engine/equations/source_text.h"

#include <algorithm>

#include "engine/platform/text.h"

namespace zor {
namespace {

EquationView g_absent_view;
EquationView* g_view = &g_absent_view;

// Also puts a reversed range right: in a text of 10 characters, 12 to 5 becomes 10 to 10.
TextRange WithinText(TextRange range) {
  const int size = static_cast<int>(g_source.Text.size());
  const int start = std::clamp(range.Start, 0, size);
  return {start, std::clamp(range.End, start, size)};
}

// Text put in strictly inside a range joins it; at either edge it stays outside.
TextRange AfterEdit(TextRange range, TextRange edited, int new_length) {
  const int growth = new_length - edited.Length();
  if (range.Start >= edited.End) return {range.Start + growth, range.End + growth};
  if (range.End <= edited.Start) return range;
  // If 5 to 8 gives way to one character, a range 6 to 12 becomes 6 to 10, and 3 to 7 is trimmed
  // to 3 to 5.
  const int start = std::min(range.Start, edited.Start + new_length);
  const bool covers_edit = range.End >= edited.End;
  return {start, covers_edit ? range.End + growth : std::max(start, edited.Start)};
}

template <typename Mark>
void MoveWithText(std::vector<Mark>& marks, TextRange edited, int new_length) {
  for (Mark& mark : marks) mark.Range = AfterEdit(mark.Range, edited, new_length);
  // A mark that lay inside the replaced text and ended before it did is empty by now.
  std::erase_if(marks, [](const Mark& mark) { return mark.Range.Length() <= 0; });
}

}  // namespace

EquationView& TheEquationView() { return *g_view; }

void SetEquationView(EquationView* view) { g_view = view ? view : &g_absent_view; }

void SetEquationText(std::string_view text, std::vector<Highlight> highlights) {
  g_source = {.Text = NormalizeLineEnds(text), .Highlights = std::move(highlights)};
  g_view->TextReplaced();
}

void RecordTypedEdit(TextRange range, std::string_view replacement) {
  range = WithinText(range);
  const int new_length = static_cast<int>(replacement.size());
  g_source.Text.replace(range.Start, range.Length(), replacement);
  // A change of letter case moves nothing.
  if (new_length == range.Length()) return;
  MoveWithText(g_source.Highlights, range, new_length);
  MoveWithText(g_source.ColorSpans, range, new_length);
  g_source.Selection = AfterEdit(g_source.Selection, range, new_length);
}

void EditEquationText(TextRange range, std::string_view replacement) {
  // Clamped here as well, since the view must get the range as it stood before the text changed
  // length.
  range = WithinText(range);
  const std::string text = NormalizeLineEnds(replacement);
  RecordTypedEdit(range, text);
  g_view->TextEdited(range, text);
}

void SetColorSpans(std::vector<ColorSpan> spans) {
  if (spans == g_source.ColorSpans) return;
  g_source.ColorSpans = std::move(spans);
  g_view->ColorsChanged();
}

void SelectAndScroll(TextRange range) {
  g_source.Selection = WithinText(range);
  g_view->SelectionChanged();
}

}  // namespace zor
