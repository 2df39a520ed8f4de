/*
 * Builds a Lookup table from lines of separated text. DelimitedReader splits the lines into
 * fields, makes a table to match, stores the values row by row and names the columns last. A file
 * that begins with its own counts brings its layout and table with it; for others the layout comes
 * from the caller, and may be corrected once when the first row has text in it. Either way, fields
 * stay as text in rows_ until they are stored, so a column can still turn into strings half way
 * down.
 */
#include "engine/tables/files/delimited_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"
#include "engine/tables/files/table_text.h"

namespace zor {
namespace {

using Fields = std::vector<std::string>;

bool IsQuote(char c) { return c == '\'' || c == '"'; }

size_t SkipBlanks(std::string_view line, size_t from) {
  return std::min(line.find_first_not_of(' ', from), line.size());
}

// Only a quote mark at the end of a field closes it, so that a text may hold one. Npos when none does.
size_t FindClosingQuote(std::string_view line, std::string_view separators) {
  // The line must begin with the quote mark. In 'it's', the mark before s is passed over, as no
  // separator follows it, and the last one closes. Inside double quotes a doubled mark is part of
  // the text.
  for (size_t at = line.find(line[0], 1); at != line.npos; at = line.find(line[0], at + 1)) {
    if (line[0] == '"' && line.substr(at).starts_with("\"\"")) {
      ++at;
      continue;
    }
    // When a blank is itself a separator it must follow the mark directly; otherwise blanks
    // between the mark and the separator are allowed.
    const size_t next = Contains(separators, ' ') ? at + 1 : SkipBlanks(line, at + 1);
    if (next == line.size() || Contains(separators, line[next])) return at;
  }
  return line.npos;
}

// A run of blanks is one separator.
Fields SplitFields(std::string_view line, char separator) {
  Fields fields;
  while (true) {
    line.remove_prefix(SkipBlanks(line, 0));
    // Blanks at the end of a blank-separated line add no field. With another separator the loop
    // goes on, so "a,b," split at commas has three fields, the last one empty.
    if (line.empty() && separator == ' ') return fields;
    const size_t close =
        !line.empty() && IsQuote(line[0]) ? FindClosingQuote(line, {&separator, 1}) : line.npos;
    // The search starts past the closing quote, so separators inside the quotes do not split the
    // field. A quote that is not closed is kept as plain text.
    const size_t end = line.find(separator, close == line.npos ? 0 : close + 1);
    if (close == line.npos) {
      fields.emplace_back(Trim(line.substr(0, end)));
    } else {
      const std::string_view inside = line.substr(1, close - 1);
      fields.push_back(line[0] == '"' ? ReplaceAll(inside, "\"\"", "\"") : std::string(inside));
    }
    if (end == line.npos) return fields;
    line.remove_prefix(end + 1);
  }
}

// The first tab or list separator outside quotes, else a blank.
char DetectSeparator(std::string_view line) {
  const char separators[] = {'\t', g_separators.ListSeparator, ' ', '\0'};
  for (size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\t' || line[at] == g_separators.ListSeparator) return line[at];
    // A quote opens a text just at the start or after a blank, so the apostrophe in a word such as
    // don't hides nothing.
    if (!IsQuote(line[at]) || (at > 0 && line[at - 1] != ' ')) continue;
    const size_t close = FindClosingQuote(line.substr(at), separators);
    if (close != line.npos) at += close;
  }
  return ' ';
}

// A separator that ends the first line begins a column only if a later line has something in it.
int64_t CountColumns(const std::vector<Fields>& rows) {
  if (rows.empty() || rows.front().empty()) return 0;
  // The first row sets the width: after "1,2" a later "3,4,5" loses its 5.
  const size_t count = rows.front().size();
  const bool last_used = std::any_of(rows.begin(), rows.end(), [&](const Fields& fields) {
    return fields.size() >= count && !fields[count - 1].empty();
  });
  return static_cast<int64_t>(last_used ? count : count - 1);
}

// Keeps a reference to the path and a view of the text, so both must outlive the reader.
class DelimitedReader {
 public:
  DelimitedReader(const Path& file, std::string_view text, TextLayout layout)
      : file_(file), text_(text), lines_(SplitLines(text)), layout_(layout) {}

  std::optional<TableRec> Read() {
    if (IsLookupText(file_, text_)) {
      // IsLookupText has already read the counts from this same first line, so they are there to
      // be taken.
      head_ = ReadLookupTextHead(lines_, *ReadCounts(lines_.front()));
      if (!head_) return {};
      layout_ = {.SkipRows = head_->LineCount};
    }
    if (!SplitRows()) return {};
    // The layout is corrected once at most. If the first row still has text after that and strings
    // are not allowed, StoreRow fails.
    if (!layout_.AllowStrings && FirstRowHasText() && !(CorrectLayout() && SplitRows())) return {};
    for (int row = 1; row <= table_->Rows; ++row) {
      if (!StoreRow(row)) return {};
    }
    NameColumns();
    return std::move(table_);
  }

 private:
  bool SplitRows() {
    const size_t skipped = layout_.LinesBeforeData();
    // Skipping more lines than there are leaves no data, instead of a span that starts past the
    // end.
    const Lines data = Lines(lines_).subspan(std::min(skipped, lines_.size()));
    // The separator found is kept in the layout, so a second split uses it again unless the
    // corrected layout asks for detection anew.
    if (layout_.Separator == kAnySeparator && !data.empty())
      layout_.Separator = DetectSeparator(data.front());
    rows_.clear();
    for (const std::string& line : data) rows_.push_back(SplitFields(line, layout_.Separator));

    // The head's table fits just the lines that follow the head. If a corrected layout skips a
    // different number, a new table is made from the data.
    const bool head_holds = head_ && skipped == static_cast<size_t>(head_->LineCount);
    table_ = head_holds ? head_->Table : MakeTableFor(data, std::ssize(data), CountColumns(rows_));
    return table_.has_value();
  }

  // A row shorter than the first one reads as empty fields at its end.
  std::string_view Field(int row, int column) const {
    const Fields& fields = rows_[row - 1];
    return column <= std::ssize(fields) ? fields[column - 1] : std::string_view();
  }

  // Nothing means a text where a number is needed; an empty field is a blank cell, not a failure.
  // In a string column the result is the text's entry number.
  std::optional<Real> Value(int row, int column) const {
    const std::string_view text = Field(row, column);
    if (table_->Column(column).IsString) return FindOrAddName(text);
    return Trim(text).empty() ? kBlankCell : NumberInFile(text);
  }

  bool FirstRowHasText() const {
    for (int column = 1; column <= table_->ColumnCount(); ++column) {
      if (!Value(1, column)) return true;
    }
    return false;
  }

  // A batch run cannot ask: it reads the first row as the columns' names, as most such files mean.
  bool CorrectLayout() {
    std::optional<TextLayout> corrected;
    if (g_mode.BatchMode && !layout_.ReadHeaders) {
      corrected = layout_;
      corrected->ReadHeaders = true;
    } else if (!g_mode.BatchMode && g_correct_text_layout) {
      corrected = g_correct_text_layout(file_, text_, layout_);
    }
    if (!corrected) return Fail(Msg::LookupReadAborted, TextFromPath(file_));
    layout_ = *corrected;
    return true;
  }

  bool WantsStrings(int row, int column) const {
    // For the first row the layout has already settled the matter, so the question is put for
    // later rows alone.
    if (row == 1) return layout_.AllowStrings;
    const std::string question = MessageText(Msg::NonNumericPaste, fmt::format("'{}'", Field(row, column)),
                                             fmt::format("row {} column {}", row, column));
    return ShowMessageBox(question, MessageKind::WarningYesNo) == Answer::Yes;
  }

  bool StoreRow(int row) {
    for (int number = 1; number <= table_->ColumnCount(); ++number) {
      TableColumnRec& column = table_->Column(number);
      if (const std::optional<Real> value = Value(row, number)) {
        column.Cell(row).Value = *value;
        continue;
      }
      if (!WantsStrings(row, number)) return Fail(Msg::Cancelled);
      // The numbers above become texts too, spelt as the file has them.
      SetColumnFormat(column, {NumberStyle::String, column.Format.Digits});
      for (int above = 1; above <= row; ++above) column.Cell(above).Value = *Value(above, number);
    }
    return !Failed();
  }

  Fields Captions(bool present, int lines_before) const {
    Fields captions =
        present ? SplitFields(lines_[layout_.SkipRows + lines_before], layout_.Separator) : Fields();
    // One caption for each column, empty where the line is short or absent, so names and units can
    // be indexed together.
    captions.resize(table_->ColumnCount());
    return captions;
  }

  void NameColumns() {
    const Fields names = Captions(layout_.ReadHeaders, 0);
    const Fields units = Captions(layout_.ReadUnits, layout_.ReadHeaders ? 1 : 0);
    for (size_t at = 0; at < names.size(); ++at) {
      std::string& header = table_->Columns[at].Header;
      // With a line of units the name is taken as it stands and the units follow a carriage
      // return: P and kPa give "P\rkPa". Units without a name are added to the header that the
      // table already has.
      if (!names[at].empty()) header = units[at].empty() ? HeaderFromCaption(names[at]) : names[at];
      if (!units[at].empty()) header += '\r' + units[at];
    }
  }

  const Path& file_;
  const std::string_view text_;
  const std::vector<std::string> lines_;
  TextLayout layout_;
  std::optional<LookupTextHead> head_;
  std::vector<Fields> rows_;
  std::optional<TableRec> table_;
};

}  // namespace

bool IsLookupText(const Path& file, std::string_view text) {
  return HasExtension(file, ".TXT") && ReadCounts(text.substr(0, text.find_first_of("\r\n")));
}

std::optional<TableRec> ReadDelimitedText(const Path& file, std::string_view text, TextLayout layout) {
  return DelimitedReader(file, text, layout).Read();
}

}  // namespace zor
