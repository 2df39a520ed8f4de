#include "engine/core/separators.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kNowhere = std::string_view::npos;

// Follows strings and comments through a text. Comments may run over line ends; strings do not.
class CodeScanner {
 public:
  // The line with blanks in the place of its comments and quote marks in the place of its strings.
  std::string CodeOf(std::string_view line) {
    std::string code(line);
    for (size_t i = 0; i < line.size(); ++i) {
      if (ReadsAsComment(line[i])) {
        code[i] = ' ';
      } else if (const size_t close = line[i] == '\'' ? line.find('\'', i + 1) : kNowhere;
                 close != kNowhere) {
        code.replace(i, close - i, close - i, '\'');
        i = close;
      }
    }
    return code;
  }

 private:
  bool ReadsAsComment(char c) {
    const bool was_inside = Inside();
    if (c == '"' && brace_depth_ == 0) in_quotes_ = !in_quotes_;
    if (c == '{' && !in_quotes_) ++brace_depth_;
    if (c == '}' && brace_depth_ > 0) --brace_depth_;
    return was_inside || Inside();
  }

  bool Inside() const { return in_quotes_ || brace_depth_ > 0; }

  int brace_depth_ = 0;
  bool in_quotes_ = false;
};

bool ColonsBelongToStatement(std::string_view code) {
  const std::string_view statement = TrimLeft(code);
  for (const std::string_view keyword : {"CALL", "PROCEDURE", "MODULE", "SUBPROGRAM", "$INTEGRALTABLE"}) {
    if (StartsWithNoCase(statement, keyword)) return true;
  }
  return ContainsNoCase(code, "$EXPORT");
}

size_t FindSeparatingColon(std::string_view code) {
  const size_t after_label = code.find_first_not_of("0123456789 \t");
  if (after_label == kNowhere || ColonsBelongToStatement(code)) return kNowhere;
  const size_t call = FindNoCase(code, "CALL ");
  for (size_t colon = code.find(':', after_label + 1); colon < call; colon = code.find(':', colon + 1)) {
    if (!code.substr(colon).starts_with(":=")) return colon;
  }
  return kNowhere;
}

// Whether the point or comma at `position` has the neighbours that it would have inside a number.
bool IsNumberSeparator(size_t position, std::string_view code) {
  const char before = position > 0 ? code[position - 1] : ' ';
  const char after = position + 1 < code.size() ? code[position + 1] : '\0';
  if (IsDigit(before)) return IsDigit(after) || after == '\0' || Contains("Ee+-", after);
  return IsDigit(after) && Contains("(=+-*/^;:, ", before);
}

// Where the part of a line begins that is a directive, whose arguments are not written like equations.
size_t DirectiveStart(std::string_view code) {
  return TrimLeft(code).starts_with('$') ? code.find('$') : code.find("[$");
}

// `line` is the text to rewrite and `code` its CodeScanner form.
void ConvertToDecimalPoint(char* line, std::string_view code) {
  code = code.substr(0, DirectiveStart(code));
  size_t separator = FindSeparatingColon(code);
  int depth = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '(') ++depth;
    if (code[i] == ')') --depth;
    if (code[i] == ',' && IsNumberSeparator(i, code)) line[i] = '.';
    if (code[i] == ';') line[i] = ',';
    if (i == separator) {
      if (depth <= 0) line[i] = ';';
      const size_t next = FindSeparatingColon(code.substr(i + 1));
      separator = next == kNowhere ? kNowhere : i + 1 + next;
    }
  }
}

void ConvertToDecimalComma(char* line, std::string_view code) {
  const size_t directive = DirectiveStart(code);
  // The integral directives take numbers and lists as equations do.
  if (directive != kNowhere && !StartsWithNoCase(code.substr(directive), "$INT"))
    code = code.substr(0, directive);
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '.' && IsNumberSeparator(i, code)) line[i] = ',';
    if (code[i] == ',') line[i] = ';';
    if (code[i] == ';') line[i] = ':';
  }
}

}  // namespace

void UseLocaleSeparators(std::string_view locale_decimal_separator) {
  g_separators = locale_decimal_separator == "." ? kDecimalPoint : kDecimalComma;
  if (locale_decimal_separator != "." && locale_decimal_separator != ",") {
    ShowMessageBox(MessageText(Msg::UnsupportedDecimalSeparator), MessageKind::Warning);
  }
}

bool IsDigitChar(char c) { return IsDigit(c) || c == g_separators.DecimalSeparator; }

bool IsNumberChar(char c) { return IsDigitChar(c) || c == 'E' || c == '+' || c == '-'; }

bool IsNameDelimiter(char c) {
  return c == '[' || c == ']' || (IsNameDelimiterNoBrackets(c) && c != g_separators.DecimalSeparator);
}

bool IsNameDelimiterNoBrackets(char c) { return Contains(" =+-*/^(){},:;\r\"", c); }

size_t FindStatementSeparator(std::string_view line, const Separators& separators) {
  if (!Contains(line, separators.StatementSeparator)) return kNowhere;
  const std::string code = CodeScanner().CodeOf(line);
  return separators.UsesDecimalComma() ? FindSeparatingColon(code) : code.find(separators.StatementSeparator);
}

std::string ConvertSeparators(std::string_view text, char document_decimal_separator) {
  std::string result(text);
  if ((document_decimal_separator == ',') == g_separators.UsesDecimalComma()) return result;

  const auto convert = g_separators.UsesDecimalComma() ? ConvertToDecimalComma : ConvertToDecimalPoint;
  CodeScanner scanner;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find_first_of(kLineEnd, start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (!line.starts_with("//")) convert(&result[start], scanner.CodeOf(line));
    start = end + 1;
  }
  return result;
}

}  // namespace zor
