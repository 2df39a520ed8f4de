/*
 * Converts between the main program's array elements and a grid of cell texts, and writes such a
 * grid into the equation text as a block between two marker comments. KnownArrayCells reads the
 * grid from the variables; InsertArrayBlock checks it, words it as range or single equations, and
 * replaces the block that FindBlock locates by its markers. The markers are thus the only link to
 * an earlier block, and must be written exactly as they are searched for, apart from case.
 */
#include "engine/tables/array_block.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

bool IsElement(const VariableRec& variable) {
  return !variable.Name.starts_with('@') && Contains(variable.Name, '[');
}

// The row and column of A[2] or A[2,3], if the grid can hold them.
std::optional<std::pair<int, int>> PlaceOf(std::string_view element) {
  const size_t start = element.find('[') + 1;
  const auto parts = Split(element.substr(start, element.find(']') - start), g_separators.ListSeparator);
  // A subscript that is no plain integer becomes 0 and is refused by the range check below. With a
  // comma as the list separator, A[2,3] gives row 2, column 3, and A[2] gives row 2, column 1.
  const int row = ParsePlainInteger(parts[0]).value_or(0);
  const int column = parts.size() > 1 ? ParsePlainInteger(parts[1]).value_or(0) : 1;
  if (std::min(row, column) < 1 || std::max(row, column) > kMaxArrayGridSize) return {};
  return std::pair(row, column);
}

std::string ValueText(const VariableRec& variable) {
  const std::string text = FormatNumberUngrouped(variable.Format, variable.Value);
  return variable.IsString ? "'" + text + "'" : text;
}

// The first row speaks for all, since the rows of ArrayCells are equally long.
size_t ColumnCount(const ArrayBlock& block) { return block.Cells.empty() ? 0 : block.Cells.front().size(); }

// `column` counts from 0 and is written from 1: column 1 of a two-column block with the first
// subscript 1..3 gives A[1..3,2]. A block of one column is written with a single subscript.
std::string Subscripted(const ArrayBlock& block, std::string_view first_subscript, size_t column) {
  if (ColumnCount(block) == 1) return fmt::format("{}[{}]", block.Name, first_subscript);
  return fmt::format("{}[{}{}{}]", block.Name, first_subscript, g_separators.ListSeparator, column + 1);
}

std::string StartMarker(const ArrayBlock& block) { return "{Array " + block.Name + "}"; }
std::string EndMarker(const ArrayBlock& block) { return "{Array " + block.Name + " end}"; }

// One equation for each column, such as A[1..3,1]=[4,5,6]. A blank cell would leave a gap in the
// list, so InsertArrayBlock calls CheckAllFilled first.
std::vector<std::string> RangeLines(const ArrayBlock& block) {
  std::vector<std::string> lines = {StartMarker(block)};
  for (size_t column = 0; column < ColumnCount(block); ++column) {
    std::vector<std::string> values;
    for (const auto& row : block.Cells) values.emplace_back(Trim(row[column]));
    lines.push_back(fmt::format("{}=[{}]", Subscripted(block, fmt::format("1..{}", values.size()), column),
                                Join(values, std::string(1, g_separators.ListSeparator))));
  }
  return lines;
}

std::vector<std::string> ElementLines(const ArrayBlock& block) {
  std::vector<std::string> lines = {StartMarker(block)};
  for (size_t row = 0; row < block.Cells.size(); ++row) {
    for (size_t column = 0; column < ColumnCount(block); ++column) {
      const std::string_view value = Trim(block.Cells[row][column]);
      if (value.empty()) continue;
      const std::string equation =
          fmt::format("{}={}", Subscripted(block, std::to_string(row + 1), column), value);
      // The length is tested before the equation is added, so a line may pass LineLength by the
      // last equation put on it. The first equations share the line of the start marker.
      if (lines.back().size() > block.LineLength) {
        lines.push_back(equation);
      } else {
        lines.back() += fmt::format("{}  {}", g_separators.StatementSeparator, equation);
      }
    }
  }
  return lines;
}

// Counts rows and columns from 1, as the message names them, and reports the first blank cell in
// row order.
bool CheckAllFilled(const ArrayBlock& block) {
  for (int row = 1; row <= std::ssize(block.Cells); ++row) {
    for (size_t column = 1; column <= ColumnCount(block); ++column) {
      if (!Trim(block.Cells[row - 1][column - 1]).empty()) continue;
      return Fail(Msg::MissingDataInRow, row,
                  ColumnCount(block) == 1 ? "" : fmt::format(" column {}", column));
    }
  }
  return true;
}

bool HasValue(const ArrayBlock& block) {
  return std::any_of(block.Cells.begin(), block.Cells.end(),
                     [](const auto& row) { return !Trim(Join(row, "")).empty(); });
}

// Passes over a marker in the middle of a line, and returns npos when none starts a line. The test
// for position 0 keeps text[at - 1] inside the text.
size_t FindAtLineStart(std::string_view text, std::string_view marker, size_t from) {
  size_t at = FindNoCase(text, marker, from);
  while (at != text.npos && at > 0 && text[at - 1] != '\n') at = FindNoCase(text, marker, at + 1);
  return at;
}

std::optional<TextRange> FindBlock(const ArrayBlock& block) {
  const std::string_view text = g_source.Text;
  const size_t start = FindAtLineStart(text, StartMarker(block), 0);
  // The end marker is sought from the start marker on. Without both there is no block, and
  // InsertArrayBlock appends a new one.
  const size_t last_line = start == text.npos ? start : FindAtLineStart(text, EndMarker(block), start);
  if (last_line == text.npos) return {};
  size_t end = last_line + EndMarker(block).size();
  // The line end after the end marker belongs to the block, so that removing the block leaves no
  // empty line behind.
  if (text.substr(end).starts_with(kLineEnd)) end += kLineEnd.size();
  return TextRange{static_cast<int>(start), static_cast<int>(end)};
}

}  // namespace

std::vector<std::string> ArrayNames() {
  // The key in upper case sorts the names and merges spellings that differ in case; the spelling
  // met first is the one returned.
  std::map<std::string, std::string> by_upper_name;
  for (const VariableRec& variable : MainModule().Variables) {
    const std::string_view name = ArrayBaseName(variable.Name);
    if (IsElement(variable)) by_upper_name.try_emplace(ToUpper(name), name);
  }
  std::vector<std::string> names;
  names.reserve(by_upper_name.size());
  for (auto& entry : by_upper_name) names.push_back(std::move(entry.second));
  return names;
}

ArrayCells KnownArrayCells(std::string_view name) {
  ArrayCells cells;
  size_t columns = 0;
  for (const VariableRec& variable : MainModule().Variables) {
    if (!IsElement(variable) || !EqualsNoCase(ArrayBaseName(variable.Name), name)) continue;
    const auto place = PlaceOf(variable.Name);
    if (!place) continue;
    columns = std::max<size_t>(columns, place->second);
    // The grid must grow before the reference to its row is taken, as resizing may move the rows.
    cells.resize(std::max<size_t>(cells.size(), place->first));
    std::vector<std::string>& row = cells[place->first - 1];
    // `columns` never falls, so this never cuts a row short. Rows last touched while it was
    // smaller are evened out at the end: after A[1,1] and A[2,3], row 1 still has one cell and
    // gets its other two there.
    row.resize(columns);
    // An element without a known value still enlarges the grid, but its cell stays empty.
    if (variable.State == kStateKnown) row[place->second - 1] = ValueText(variable);
  }
  for (auto& row : cells) row.resize(columns);
  return cells;
}

bool InsertArrayBlock(const ArrayBlock& block) {
  if (block.RangeNotation && !CheckAllFilled(block)) return false;
  std::string text;
  if (HasValue(block)) {
    text = JoinLines(block.RangeNotation ? RangeLines(block) : ElementLines(block)) +
           JoinLines({EndMarker(block)});
  }
  const std::optional<TextRange> old = FindBlock(block);
  // With nothing to remove and nothing to write, the equations are not marked as edited and the
  // solution is kept.
  if (!old && text.empty()) return true;
  // A new block must begin a line, or FindBlock would not find it the next time.
  if (!old && !g_source.Text.empty() && !g_source.Text.ends_with('\n')) text.insert(0, kLineEnd);

  const int end = static_cast<int>(g_source.Text.size());
  // The empty range at the end of the text makes this an insertion; an empty `text` over the old
  // range makes it a removal.
  EditEquationText(old.value_or(TextRange{end, end}), text);
  MarkEquationsEdited();
  ResetSolution(ResetMode::DisposeRoutines);
  return true;
}

}  // namespace zor
