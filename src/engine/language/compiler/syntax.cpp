#include "engine/language/compiler/syntax.h"

#include <algorithm>

#include "engine/core/separators.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// The closing quote of the literal that opens at `open`; the last character when it is never closed.
size_t EndOfLiteral(std::string_view text, size_t open) {
  return std::min(text.find('\'', open + 1), text.size() - 1);
}

template <class Predicate>
size_t FindTopLevelIf(std::string_view text, size_t from, Predicate matches_at) {
  int depth = 0;
  for (size_t i = from; i < text.size(); ++i) {
    if (depth == 0 && matches_at(i)) return i;
    switch (text[i]) {
      case '\'':
        i = EndOfLiteral(text, i);
        break;
      case '(':
      case '[':
        ++depth;
        break;
      case ')':
      case ']':
        --depth;
        break;
      default:
        break;
    }
  }
  return kNotFound;
}

// Comparisons and the polar sign part names too, though the translator does not take them for operators.
bool EndsName(char c) { return IsNameDelimiter(c) || c == '<' || c == '>' || c == kMiddleDot; }

// Whether the "[" at `open` begins the units of a number or of a parenthesis, and not a subscript or a list.
bool OpensUnits(std::string_view text, size_t open) {
  const std::string_view before = TrimRight(text.substr(0, open));
  if (before.empty() || before.back() == '=') return false;
  if (before.size() < open || before.back() == ')') return true;
  size_t start = open;
  while (start > 0 && !EndsName(text[start - 1]) && IsNumberChar(ToUpper(text[start - 1]))) --start;
  return IsDigitChar(text[start]) && (start == 0 || EndsName(text[start - 1]));
}

// The "T" of ",T=" and the "i" of ",i=" say what follows; they are not values.
bool IsIndicator(std::string_view before, std::string_view after) {
  return TrimRight(before).ends_with(g_separators.ListSeparator) && TrimLeft(after).starts_with('=');
}

}  // namespace

size_t FindClosing(std::string_view text, size_t open) {
  const char opening = text[open];
  const char closing = opening == '(' ? ')' : ']';
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '\'') {
      i = EndOfLiteral(text, i);
    } else if (text[i] == opening) {
      ++depth;
    } else if (text[i] == closing && --depth == 0) {
      return i;
    }
  }
  return kNotFound;
}

size_t FindTopLevel(std::string_view text, std::string_view characters, size_t from) {
  return FindTopLevelIf(text, from, [&](size_t i) { return Contains(characters, text[i]); });
}

size_t FindTopLevelWord(std::string_view text, std::string_view word, size_t from) {
  return FindTopLevelIf(text, from, [&](size_t i) {
    const size_t end = i + word.size();
    return i > 0 && end < text.size() && (text[i - 1] == ' ' || text[i - 1] == ')') &&
           (text[end] == ' ' || text[end] == '(') && StartsWithNoCase(text.substr(i), word);
  });
}

std::vector<std::string_view> SplitArguments(std::string_view text) {
  std::vector<std::string_view> arguments;
  if (text.empty()) return arguments;
  const char separator = g_separators.ListSeparator;
  for (size_t start = 0;;) {
    const size_t end = FindTopLevelIf(text, start, [&](size_t i) { return text[i] == separator; });
    arguments.push_back(text.substr(start, end - start));
    if (end == kNotFound) return arguments;
    start = end + 1;
  }
}

size_t FindInputOutputColon(std::string_view text) {
  int brackets = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ':' && brackets == 0) return i;
    if (text[i] == '[') ++brackets;
    if (text[i] == ']') --brackets;
    if (text[i] == '\'') i = EndOfLiteral(text, i);
  }
  return kNotFound;
}

bool StartsWithKeyword(std::string_view statement, std::string_view keyword) {
  if (!StartsWithNoCase(statement, keyword)) return false;
  const std::string_view rest = statement.substr(keyword.size());
  if (!rest.empty() && rest[0] != ' ' && rest[0] != '(') return false;
  const std::string_view next = TrimLeft(rest);
  return !next.starts_with('=') && !next.starts_with(":=");
}

size_t LabelLength(std::string_view text) {
  const size_t colon = text.find_first_not_of("0123456789 ");
  if (colon == 0 || colon == text.npos || text[colon] != ':' || text.substr(colon).starts_with(":="))
    return 0;
  return text.size() - TrimLeft(text.substr(colon + 1)).size();
}

bool IsWholeNameAt(std::string_view name, std::string_view text, size_t position) {
  const std::string_view before = text.substr(0, position);
  const std::string_view after = text.substr(position + name.size());
  return (before.empty() || EndsName(before.back()) || before.ends_with("..")) &&
         (after.empty() || (EndsName(after[0]) && after[0] != '[') || after.starts_with(".."));
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && text[0] == '\'' && text.find('\'', 1) == text.size() - 1;
}

std::string_view Unquoted(std::string_view text) {
  return IsQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

std::string Quoted(std::string_view text) { return '\'' + std::string(text) + '\''; }

bool IsAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

namespace {

// Calls `write(result, begins_index)` for every use of the loop index `name` in `text`, in place of the
// name; `begins_index` tells an index that opens a subscript or a range, where a sign cannot go astray.
template <class Writer>
std::string ReplaceIndexUses(std::string_view text, std::string_view name, Writer write) {
  if (name.empty()) return std::string(text);
  const char initial = ToUpper(name[0]);
  std::string result;
  result.reserve(text.size() + 16);
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      i = EndOfLiteral(text, i);
    } else if (text[i] == '[' && OpensUnits(text, i)) {
      i = std::min(text.find(']', i), text.size() - 1);
    } else if (ToUpper(text[i]) == initial && StartsWithNoCase(text.substr(i), name) &&
               IsWholeNameAt(name, text, i)) {
      const std::string_view before = text.substr(0, i);
      if (IsIndicator(before, text.substr(i + name.size()))) continue;
      result.append(text, copied, i - copied);
      write(result, before.ends_with('[') || before.ends_with(".."));
      copied = i + name.size();
      i = copied - 1;
    }
  }
  return result.append(text, copied);
}

}  // namespace

std::string SubstituteIndex(std::string_view text, std::string_view name, int value) {
  const std::string number = std::to_string(value);
  return ReplaceIndexUses(text, name, [&number, value](std::string& result, bool begins_index) {
    if (value >= 0 || begins_index) {
      result += number;
    } else {
      result.append("(").append(number).append(")");
    }
  });
}

std::string MarkIndexUses(std::string_view text, std::string_view name, char opening_mark, char other_mark) {
  return ReplaceIndexUses(text, name, [=](std::string& result, bool begins_index) {
    result += begins_index ? opening_mark : other_mark;
  });
}

}  // namespace zor
