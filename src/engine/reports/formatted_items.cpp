/*
 * Splits equation text into items for display, in two lists: the main program and the blocks. A
 * first pass over the statements fills both lists and records the range of each block, while the
 * scanner gathers comments on the side. A second pass uses those ranges to place the quoted
 * comments, so it must wait until the scan is finished. Sorting by position then merges comments
 * with statements before the blocks are appended to the main program.
 */
#include "engine/reports/formatted_items.h"

#include <algorithm>

#include "engine/language/compiler/syntax.h"
#include "engine/language/reader/statement_scanner.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kBlockWords[] = {"MODULE", "SUBPROGRAM", "FUNCTION", "PROCEDURE"};

bool OpensBlock(std::string_view statement) {
  return std::ranges::any_of(kBlockWords,
                             [&](std::string_view word) { return StartsWithKeyword(statement, word); });
}

// Compares the whole statement, so a longer one that merely begins with END closes nothing.
bool ClosesBlock(std::string_view statement) {
  const std::string upper = ToUpper(Trim(statement));
  return upper == "END" || upper == "ENDMODULE" || upper == "ENDPROCEDURE" || upper == "ENDFUNCTION" ||
         upper == "ENDSUBPROGRAM";
}

// A comment in double quotes, without its quotes; empty for any other.
std::string_view QuotedComment(std::string_view comment) {
  if (comment.size() < 2 || !comment.starts_with('"')) return {};
  comment = comment.substr(1, comment.size() - 2);
  if (comment.starts_with('!')) comment.remove_prefix(1);
  return Trim(comment);
}

}  // namespace

std::vector<FormattedItem> FormattedItems(std::string_view source) {
  std::vector<ColorSpan> comments;
  StatementScanner scanner{std::string(source), &comments};
  std::vector<FormattedItem> main;
  std::vector<FormattedItem> blocks;
  std::vector<TextRange> block_spans;
  bool in_block = false;
  while (!scanner.AtEnd()) {
    const Statement statement = scanner.NextStatement();
    const std::string_view text = Trim(statement.Text);
    if (text.empty() || text.starts_with('$')) continue;
    // The closing line becomes no item; it just ends the block's range. back() exists because
    // in_block is set together with a push.
    if (in_block && ClosesBlock(text)) {
      in_block = false;
      block_spans.back().End = statement.Range.End;
      continue;
    }
    FormattedItem item{FormattedKind::Equation, std::string(text), statement.Range, ParseStatement(text)};
    // Setting in_block before the item is stored sends the header to the blocks. Inside a block,
    // another opening word is an ordinary statement.
    if (!in_block && OpensBlock(text)) {
      item.Kind = FormattedKind::Header;
      in_block = true;
      // The end is provisional: a block that is never closed runs to the end of the text.
      block_spans.push_back({statement.Range.Start, static_cast<int>(source.size())});
    }
    (in_block ? blocks : main).push_back(std::move(item));
  }

  // Each comment joins the statements of the part of the text in which it stands.
  for (const ColorSpan& span : comments) {
    const std::string_view text = QuotedComment(source.substr(span.Range.Start, span.Range.Length()));
    if (text.empty()) continue;
    FormattedItem item{FormattedKind::Comment, std::string(text), span.Range, {}};
    const bool in_block_text = std::ranges::any_of(block_spans, [&](const TextRange& block) {
      // Both bounds are strict: a comment starting exactly at the block's end belongs to the main
      // program.
      return block.Start < span.Range.Start && span.Range.Start < block.End;
    });
    (in_block_text ? blocks : main).push_back(std::move(item));
  }
  const auto by_place = [](const FormattedItem& a, const FormattedItem& b) {
    return a.Range.Start < b.Range.Start;
  };
  // Comments were appended after the statements, so the lists are out of order until here.
  std::ranges::stable_sort(main, by_place);
  std::ranges::stable_sort(blocks, by_place);
  main.insert(main.end(), std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
  return main;
}

}  // namespace zor
